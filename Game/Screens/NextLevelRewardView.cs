using KorvaEngine;

// The reward of the next level that pays one, on the lobby: its kind's picture with the amount
// in short form and the level it needs, or the maximum-level text when no level above pays one.
public class NextLevelRewardView : MonoBehaviour
{
    public const string LevelKey = "NextLevelRewardLevel";
    public const string MaxLevelKey = "NextLevelRewardMax";

    // Kinds 0, 1 and 2: the level row's first, second and third amount.
    public GameObject[] kindObjects = new GameObject[3];
    public UILabel[] amountLabels = new UILabel[3];
    public GameObject badgeObject;
    public UILabel levelLabel;

    int lastLevel = -1;

    void Update()
    {
        int level = PlayerData.GetInstance().level;
        if (level == lastLevel)
            return;
        lastLevel = level;
        int rewardLevel, kind;
        long amount;
        bool found = AccountInfoManager.GetInstance().FindLevelReward(level, out rewardLevel, out kind, out amount);
        if (found)
        {
            bool known = kind >= 0 && kind < 3;
            SetActive(badgeObject, known);
            for (int k = 0; k < 3; ++k)
            {
                SetActive(kindObjects != null && k < kindObjects.Length ? kindObjects[k] : null, k == kind);
                if (k == kind && amountLabels != null && k < amountLabels.Length && amountLabels[k] != null)
                    amountLabels[k].text = WebRequestHelper.FormatShortNumberPlain(amount);
            }
        }
        else
        {
            SetActive(badgeObject, false);
        }
        if (levelLabel != null)
            levelLabel.text = found ? Localization.instance.Format(LevelKey, rewardLevel) : Localization.instance.Get(MaxLevelKey);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
