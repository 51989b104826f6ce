using KorvaEngine;

// Plays its clip when the widget kit clicks its object.
public class ClickSound : MonoBehaviour
{
    public AudioClip clip;

    void OnClick()
    {
        SoundManager manager = SoundManager.GetInstance();
        if (manager != null)
            manager.PlayEffect(clip);
    }
}
