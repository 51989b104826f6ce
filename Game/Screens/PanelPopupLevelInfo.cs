using System.Globalization;
using KorvaEngine;

// The player's level, the next one and the next bonus level with how far it is and its reward.
public class PanelPopupLevelInfo : PanelBase
{
    public const string RewardKey = "LevelReward";
    public const string NextIsBonusKey = "LevelNextIsBonus";
    public const string DistanceKey = "LevelDistance";
    public const string NoteNextKey = "LevelBonusNoteNext";
    public const string NoteKey = "LevelBonusNote";

    public UILabel distanceLabel;
    public UILabel currentLevelLabel;
    public UILabel nextLevelLabel;
    public UILabel bonusLevelLabel;
    public GameObject farBonusObject;
    public LevelRewardView reward;
    public UILabel bonusNoteLabel;

    public override void OnOpen(bool firstTime)
    {
        AccountInfoManager levels = AccountInfoManager.GetInstance();
        int level = PlayerData.GetInstance().level;
        int nextBonus = levels.FindNextBonusLevel(level);
        int distance = nextBonus - level;
        Localization texts = Localization.instance;
        SetText(distanceLabel, distance < 2 ? texts.Get(NextIsBonusKey) : texts.Format(DistanceKey, distance));
        SetText(currentLevelLabel, Decimal(level));
        SetText(nextLevelLabel, Decimal(level + 1));
        SetText(bonusLevelLabel, Decimal(nextBonus));
        if (farBonusObject != null)
            farBonusObject.SetActive(distance > 1);
        if (reward != null)
            reward.Show(nextBonus, RewardKey);
        SetText(bonusNoteLabel, nextBonus < 1 ? "" :
            texts.Format(distance == 1 ? NoteNextKey : NoteKey, nextBonus, levels.GetLevelMultiplier(nextBonus)));
        Debug.Log("level info: level " + level + ", bonus level " + nextBonus + " x" + levels.GetLevelMultiplier(nextBonus));
    }

    static string Decimal(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text;
    }
}
