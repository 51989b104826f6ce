using KorvaEngine;

// The strike popup with a voice and an effect per streak length: the streak's image, its voice
// (the base's streak sounds) and its effect; a longer streak than there are images keeps the
// last image, and a streak beyond the clips it has plays none of them.
public class PanelStrikeStreakPopup : PanelStrikePopup
{
    public AudioClip[] effectClips = new AudioClip[0];

    public static int ImageIndex(int imageCount, int streak)
    {
        return Mathf.Min(imageCount - 1, streak - 1);
    }

    public override void Show(int streak)
    {
        int index = ImageIndex(streakObjects.Length, streak);
        if (index >= 0 && index < effectClips.Length)
            SoundManager.PlayOnce(effectClips[index]);
        base.Show(streak);
    }
}
