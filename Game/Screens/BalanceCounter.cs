using KorvaEngine;

// The second balance's change as the lobby's counters show it: the increase or decrease clip with
// the idle clip queued behind it, and the label counting from the old value to the new.
public static class BalanceCounter
{
    public const float EndSeconds = 1.616f;

    public static string ClipFor(long from, long to, string increaseClip, string decreaseClip)
    {
        return to < from ? decreaseClip : increaseClip;
    }

    public static void PlayClip(Animation animation, string clip, string idleClip)
    {
        if (animation == null || string.IsNullOrEmpty(clip))
            return;
        if (animation.GetClip(clip) == null)
        {
            Debug.LogWarning(animation.name + ": no balance clip named " + clip);
            return;
        }
        animation.Play(clip);
        if (!string.IsNullOrEmpty(idleClip) && animation.GetClip(idleClip) != null)
            animation.PlayQueued(idleClip);
    }

    public static void PlayIdle(Animation animation, string idleClip)
    {
        if (animation != null && !string.IsNullOrEmpty(idleClip) && animation.GetClip(idleClip) != null)
            animation.Play(idleClip);
    }

    public static void Show(UILabel label, long value)
    {
        if (label != null)
            label.text = Localization.instance.Format(LabelHelper.CountFormatKey, value);
    }
}
