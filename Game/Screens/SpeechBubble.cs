using KorvaEngine;

// A card's speech bubble: a localized text for a number of seconds of game time, with its sound.
public class SpeechBubble : GameBehaviour
{
    public UILabel textLabel;
    public AudioClip bubbleSound;
    public float hideTime;

    public void Show(string textKey, float seconds)
    {
        SetActive(true);
        if (textLabel != null)
            textLabel.text = Localization.instance.Get(textKey);
        hideTime = GetTime() + seconds;
        SoundManager.PlayOnce(bubbleSound);
    }

    public void Hide()
    {
        SetActive(false);
    }

    void Update()
    {
        if (GetTime() > hideTime)
            Hide();
    }
}
