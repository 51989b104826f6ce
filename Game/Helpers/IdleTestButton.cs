using KorvaEngine;

// A development button without an action, for trying taps and layouts.
public class IdleTestButton : GameBehaviour
{
    void Awake()
    {
        DevelopmentOnly.Allows(this);
    }

    void OnGUI()
    {
        GUI.Button(new Rect(0f, 0f, 100f, 100f), "Idle button");
    }
}
