using KorvaEngine;

// Plays a clip on the game's effect channels on a chosen button event.
public class UIButtonSound : MonoBehaviour
{
    public enum Trigger
    {
        OnClick,
        OnMouseOver,
        OnMouseOut,
        OnPress,
        OnRelease,
    }

    public AudioClip audioClip;
    public Trigger trigger = Trigger.OnClick;

    void OnHover(bool isOver)
    {
        if (enabled && ((isOver && trigger == Trigger.OnMouseOver) || (!isOver && trigger == Trigger.OnMouseOut)))
            Play();
    }

    void OnPress(bool isPressed)
    {
        if (enabled && ((isPressed && trigger == Trigger.OnPress) || (!isPressed && trigger == Trigger.OnRelease)))
            Play();
    }

    void OnClick()
    {
        if (enabled && trigger == Trigger.OnClick)
            Play();
    }

    void Play()
    {
        SoundManager manager = SoundManager.GetInstance();
        if (manager == null)
        {
            Debug.LogWarning("UIButtonSound on " + name + ": the scene has no SoundManager to play " + (audioClip != null ? audioClip.name : "its clip"));
            return;
        }
        manager.PlayEffect(audioClip);
    }
}
