using KorvaEngine;

// The strike popup: one object and one sound per streak length, the last of them for every
// longer streak.
public class PanelStrikePopup : PanelBase
{
    public GameObject[] streakObjects = new GameObject[0];
    public AudioClip[] streakSounds = new AudioClip[0];

    public virtual void Show(int streak)
    {
        int count = streakObjects.Length;
        int index = Mathf.Min(streak, count) - 1;
        for (int i = 0; i < count; ++i)
        {
            if (streakObjects[i] != null)
                streakObjects[i].SetActive(i == index);
        }
        if (index >= 0 && index < streakSounds.Length && streakSounds[index] != null)
            SoundManager.PlayOnce(streakSounds[index]);
        Open();
    }
}
