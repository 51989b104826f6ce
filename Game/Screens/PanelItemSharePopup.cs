using KorvaEngine;

// A newly completed item to share: its picture from the web, its name, its reward and the share
// block. The item is the item-notice controller's current reward (the achievement notifier's);
// closing hands it back, so that the controller may show its next one. The items are the
// achievements: rewardAmount names a ball reward's ball, rewardExtra a reward's amount.
public class PanelItemSharePopup : PanelSharePopupBase
{
    public const string ShareFormatKey = "ShareItemText";
    public const string OwnRequestKey = "ShareItemRequest";

    public UITexture itemPicture;
    public UILabel nameLabel;
    public GameObject ballBlock;
    public UITexture ballIcon;
    public UILabel ballAmountLabel;
    public GameObject kind1Block;
    public UILabel kind1AmountLabel;
    // Kinds 0 and 2, each with its icon.
    public GameObject currencyBlock;
    public GameObject kind0Icon;
    public GameObject kind2Icon;
    public UILabel currencyAmountLabel;

    AchievementInfo item;
    string pictureKey;

    public AchievementInfo Item { get { return item; } }
    public string PictureKey { get { return pictureKey; } }

    protected override string ShareText()
    {
        return item != null ? Localization.instance.Format(ShareFormatKey, item.name) : "";
    }

    protected override string CaptionText()
    {
        return item != null ? base.CaptionText() : "";
    }

    protected override string RequestTextKey() { return OwnRequestKey; }

    public override void OnOpen(bool firstTime)
    {
        RegisterShareButtons();
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        item = notifier != null ? notifier.GetCurrentReward() : null;
        if (itemPicture != null)
            itemPicture.gameObject.SetActive(false);
        if (item == null)
        {
            Debug.LogWarning(name + ": no item to show");
            SetText(nameLabel, "");
        }
        else
        {
            string address = item.GetLocalizedText();
            pictureKey = WWWManager.MakeRequestKey(address);
            WWWManager requests = WWWManager.GetInstance();
            if (requests == null || !requests.RequestTexture(address, OnPicture))
                Debug.LogWarning(name + ": the item's picture was not requested: " + address);
            SetText(nameLabel, item.name);
            ShowReward(item);
        }
        OpenShareBlock();
    }

    // A picture that arrives after closing, or for an earlier opening, is not shown.
    void OnPicture(WWWManager.WWWObject request)
    {
        if (this == null || !gameObject.activeSelf || request == null || request.GetKey() != pictureKey)
            return;
        if (!ProfileItemSlot.ShowDownloaded(itemPicture, request))
            Debug.LogWarning(name + ": the item's picture did not download: " + request.GetUrl());
        else
            Debug.Log("item share: picture " + pictureKey + " shown");
    }

    public override void OnClose()
    {
        base.OnClose();
        if (pictureKey != null)
        {
            WWWManager requests = WWWManager.GetInstance();
            if (requests != null)
                requests.CancelRequest(pictureKey);
            pictureKey = null;
        }
        item = null;
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
            notifier.OnRewardClosed();
    }

    void ShowReward(AchievementInfo shown)
    {
        Localization texts = Localization.instance;
        string reward = texts.Format(ItemCollectionSlot.RewardFormatKey, texts.Format(LabelHelper.CountFormatKey, shown.rewardExtra));
        Debug.Log("item share: " + shown.id + " (" + shown.name + "), reward kind " + shown.rewardKind + " " + reward);
        switch (shown.rewardKind)
        {
            case 0:
            case 2:
                SetActive(currencyBlock, true);
                SetActive(kind0Icon, shown.rewardKind == 0);
                SetActive(kind2Icon, shown.rewardKind == 2);
                SetActive(ballBlock, false);
                SetActive(kind1Block, false);
                SetText(currencyAmountLabel, reward);
                break;
            case 1:
                SetActive(kind1Block, true);
                SetActive(ballBlock, false);
                SetActive(currencyBlock, false);
                SetText(kind1AmountLabel, reward);
                break;
            case ItemCollectionSlot.BallKind:
                SetActive(ballBlock, true);
                SetActive(kind1Block, false);
                SetActive(currencyBlock, false);
                Texture ball = BallPicture.Load(shown.rewardAmount);
                if (ball != null && ballIcon != null)
                    ballIcon.mainTexture = ball;
                SetText(ballAmountLabel, reward);
                break;
        }
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
