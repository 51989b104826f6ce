using KorvaEngine;

// A development button that loads the current level again.
public class ReloadLevelButton : MonoBehaviour
{
    void Awake()
    {
        DevelopmentOnly.Allows(this);
    }

    void OnGUI()
    {
        if (GUI.Button(new Rect(0f, 0f, 100f, 100f), "Restart"))
            Application.LoadLevel(Application.loadedLevelName);
    }
}
