using KorvaEngine;

// An achievement of the table: a goal of a kind with its reward; progress holds the player's
// count while it is in progress.
public class AchievementInfo
{
    public const string TextKeyFormat = "Achievement_{0}";
    const string LocalizedFormatKey = "AchievementText";

    public string id;
    public CommonDefine.AchievementType kind;
    public string textKey;
    public int goal;
    public int rewardKind;
    public int rewardAmount;
    public int rewardExtra;
    public string name;
    public string description;
    public int order;
    public bool flagA;
    public bool announce;
    public bool rewardNotice;
    public int progress;

    public AchievementInfo(string id, CommonDefine.AchievementType kind, string textKey, int goal, int rewardKind,
                           int rewardAmount, int rewardExtra, string name, string description, int order, bool flagA,
                           bool announce, bool rewardNotice)
    {
        this.id = id;
        this.kind = kind;
        this.textKey = textKey;
        this.goal = goal;
        this.rewardKind = rewardKind;
        this.rewardAmount = rewardAmount;
        this.rewardExtra = rewardExtra;
        this.name = name;
        this.description = description;
        this.order = order;
        this.flagA = flagA;
        this.announce = announce;
        this.rewardNotice = rewardNotice;
    }

    public string GetLocalizedText()
    {
        return string.Format(Localization.instance.Get(LocalizedFormatKey), textKey);
    }
}
