using System.Collections;
using System.Globalization;
using KorvaEngine;

// The local player's level on the result screen: the experience gained, the level before the
// match and the next one with its rewards, and the level bar, which waits 3.0 s and then fills
// over 0.65 s from the experience before the match to the experience now (to full when a level
// was gained).
public class PanelResultLevel : MonoBehaviour
{
    public const float BarDelay = 3.0f;
    public const float BarSeconds = 0.65f;
    public const string GainKey = "ResultExperienceGain";

    public UILabel experienceLabel;
    public UISprite levelBar;
    public UILabel levelBeforeLabel;
    public UILabel nextLevelLabel;
    public GameObject[] rewardObjects = new GameObject[3];
    public AudioClip startClip;
    public AudioClip[] endClips = new AudioClip[0];
    public AudioClip fillClip;
    public float startTime;
    public int levelBefore;

    public void Show()
    {
        gameObject.SetActive(true);
        PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
        if (experienceLabel != null)
            experienceLabel.text = Localization.instance.Format(GainKey, snapshot.GetExpGain());
        levelBefore = PlayerData.GetInstance().level - snapshot.GetLevelGain();
        if (levelBeforeLabel != null)
            levelBeforeLabel.text = levelBefore.ToString(CultureInfo.InvariantCulture);
        if (nextLevelLabel != null)
            nextLevelLabel.text = (levelBefore + 1).ToString(CultureInfo.InvariantCulture);
        startTime = GameBehaviour.GetTime();
        int a, b, c;
        AccountInfoManager.GetInstance().GetLevelRewards(levelBefore + 1, out a, out b, out c);
        int[] amounts = { a, b, c };
        for (int i = 0; i < rewardObjects.Length && i < amounts.Length; ++i)
        {
            if (rewardObjects[i] != null)
                rewardObjects[i].SetActive(amounts[i] > 0);
        }
        StartCoroutine(AnimateBar());
    }

    public float Fraction(float time)
    {
        float p = Mathf.Clamp01((time - (startTime + BarDelay)) / BarSeconds);
        float need = AccountInfoManager.GetInstance().GetLevelValue(levelBefore);
        // A level the table gives no experience for (the first level's row) has no fraction to
        // move through: the bar stays empty, as the lobby's experience bar shows it, rather than
        // full beside a gain of nothing.
        if (need <= 0f)
            return 0f;
        PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
        float end = snapshot.GetLevelGain() > 0 ? need : PlayerData.GetInstance().levelExp;
        float gain = snapshot.GetExpGain();
        float from = (end - gain) / need;
        return from + p * (end / need - from);
    }

    public IEnumerator AnimateBar()
    {
        SoundManager.PlayOnce(startClip);
        bool filling = false;
        while (GameBehaviour.GetTime() <= startTime + BarDelay + BarSeconds)
        {
            float now = GameBehaviour.GetTime();
            if (levelBar != null)
                levelBar.fillAmount = Fraction(now);
            if (!filling && now - startTime > BarDelay)
            {
                filling = true;
                SoundManager.PlayOnce(fillClip);
            }
            yield return null;
        }
        float fraction = Fraction(GameBehaviour.GetTime());
        if (levelBar != null)
            levelBar.fillAmount = fraction;
        Debug.Log("result level: bar at " + fraction.ToString("0.000", CultureInfo.InvariantCulture) + ", level " + levelBefore);
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null && fillClip != null)
            sound.Stop(fillClip);
        foreach (AudioClip clip in endClips)
            SoundManager.PlayOnce(clip);
    }

    void OnDisable()
    {
        StopAllCoroutines();
    }
}
