using System.Globalization;
using KorvaEngine;

// One entry of the item book: the item's downloaded picture, its name and second text (on the
// long labels when the short ones are too narrow), its progress towards completion and its reward.
// The items are the achievements: the goal is the required amount, flagA says the item counts
// progress, rewardNotice that it gives a reward, rewardAmount the ball of a ball reward and
// rewardExtra a currency reward's amount.
public class ItemCollectionSlot : MonoBehaviour
{
    public const float ShortLabelWidth = 290f;
    public const string NameFormat = "item{0:D8}";
    public const string ProgressFormatKey = "ItemProgress";
    public const string NoProgressKey = "ItemNoProgress";
    public const string RewardFormatKey = "ItemReward";
    public const int BallKind = 4;
    static readonly string[] KindSprites = { "reward_kind0", "reward_kind2", "reward_kind_other" };

    public UITexture picture;
    public UILabel shortNameLabel;
    public UILabel longNameLabel;
    public UILabel shortSecondLabel;
    public UILabel longSecondLabel;
    public GameObject completedMark;
    public UISprite progressGauge;
    public UIWidget gaugeFrame;
    public UILabel progressLabel;
    public GameObject ballReward;
    public UITexture ballIcon;
    public GameObject currencyReward;
    public UISprite rewardKindIcon;
    public UILabel rewardAmountLabel;
    public GameObject rewardFrame;

    public static string GetKindSpriteName(AchievementInfo item)
    {
        return item.rewardKind == 0 ? KindSprites[0] : item.rewardKind == 2 ? KindSprites[1] : KindSprites[2];
    }

    // The picture's request key.
    public string SetItem(AchievementInfo item)
    {
        string address = item.GetLocalizedText();
        if (picture != null)
            picture.gameObject.SetActive(false);
        WWWManager requests = WWWManager.GetInstance();
        if (requests != null)
            requests.RequestTexture(address, request => ProfileItemSlot.ShowDownloaded(picture, request));
        else
            Debug.LogWarning("item book: no request queue for the picture of item " + item.id);
        Place(shortNameLabel, longNameLabel, item.name);
        Place(shortSecondLabel, longSecondLabel, item.description);
        Refresh(item);
        gameObject.name = string.Format(CultureInfo.InvariantCulture, NameFormat, -item.order);
        return WWWManager.MakeRequestKey(address);
    }

    // The short label while the text's printed width fits in it, the long one beyond.
    public static bool Place(UILabel shortLabel, UILabel longLabel, string text)
    {
        if (shortLabel != null)
        {
            shortLabel.gameObject.SetActive(true);
            shortLabel.text = text;
        }
        if (longLabel != null)
            longLabel.gameObject.SetActive(false);
        if (shortLabel == null || LabelHelper.MeasureText(shortLabel, text).x <= ShortLabelWidth)
            return false;
        shortLabel.gameObject.SetActive(false);
        if (longLabel != null)
        {
            longLabel.gameObject.SetActive(true);
            longLabel.text = text;
        }
        return true;
    }

    public void Refresh(AchievementInfo item)
    {
        AchievementProgress inventory = AchievementProgress.GetInstance();
        bool completed = inventory.IsCompleted(item.id);
        SetActive(progressGauge != null ? progressGauge.gameObject : null, !completed);
        SetActive(gaugeFrame != null ? gaugeFrame.gameObject : null, !completed);
        SetActive(progressLabel != null ? progressLabel.gameObject : null, !completed);
        SetActive(completedMark, completed);
        bool hasReward = item.rewardNotice;
        SetActive(ballReward, hasReward && !completed && item.rewardKind == BallKind);
        SetActive(currencyReward, hasReward && !completed && item.rewardKind >= 0 && item.rewardKind <= 2);
        SetActive(rewardFrame, hasReward || completed);
        if (completed)
            return;
        int progress = inventory.GetProgress(item.id);
        if (item.flagA)
        {
            if (progressGauge != null)
                progressGauge.fillAmount = item.goal != 0 ? (float)progress / item.goal : 0f;
            if (progressLabel != null)
                progressLabel.text = Localization.instance.Format(ProgressFormatKey, WebRequestHelper.FormatShortNumberPlain(progress),
                                                                  WebRequestHelper.FormatShortNumberPlain(item.goal));
        }
        else
        {
            if (progressGauge != null)
                progressGauge.fillAmount = 0f;
            if (progressLabel != null)
                progressLabel.text = Localization.instance.Get(NoProgressKey);
        }
        if (!hasReward)
            return;
        if (item.rewardKind >= 0 && item.rewardKind <= 2)
        {
            if (rewardKindIcon != null)
                rewardKindIcon.spriteName = GetKindSpriteName(item);
            if (rewardAmountLabel != null)
                rewardAmountLabel.text = Localization.instance.Format(RewardFormatKey, WebRequestHelper.FormatShortNumberPlain(item.rewardExtra));
        }
        else if (item.rewardKind == BallKind && ballIcon != null)
        {
            Texture ball = BallPicture.Load(item.rewardAmount);
            if (ball != null)
                ballIcon.mainTexture = ball;
        }
        if (rewardKindIcon != null)
            rewardKindIcon.MakePixelPerfect();
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
