using KorvaEngine;
using VMNetworkFrameworkCS;

// The one or two rewards of a ranking history record, with the place reached and the share block.
public class PanelRewardSharePopup : PanelSharePopupBase
{
    public const string AmountFormatKey = "ShareRewardAmount";
    public const string ShareFormatKey = "ShareRewardText";
    public const string OwnRequestKey = "ShareRewardRequest";

    // Reward kinds 1, 2, 3 and 5 have icons.
    public static readonly int[] IconKinds = { 1, 2, 3, 5 };

    [System.Serializable]
    public class RewardGroup
    {
        public GameObject[] kindIcons = new GameObject[4];
        public UILabel amountLabel;
    }

    public GameObject closeButton;
    public GameObject oneRewardLayout;
    public UILabel onePlaceLabel;
    public RewardGroup oneGroup = new RewardGroup();
    public GameObject twoRewardLayout;
    public UILabel twoPlaceLabel;
    public RewardGroup firstGroup = new RewardGroup();
    public RewardGroup secondGroup = new RewardGroup();

    CRankingUserHistory record;
    CRankingUserHistory takenFromController;

    public CRankingUserHistory Record
    {
        get { return record; }
        set { record = value; }
    }

    void Start()
    {
        RegisterShareButtons();
        if (closeButton != null)
            UIEventListener.Get(closeButton).onClick = clicked => Close();
    }

    protected override string ShareText() { return record != null ? Localization.instance.Format(ShareFormatKey, record.unread6) : ""; }

    protected override string RequestTextKey() { return OwnRequestKey; }

    protected override bool IsOtherPost(object response) { return IsSharersPost(response); }

    public override void OnOpen(bool firstTime)
    {
        // The popup controller's history queue hands its record over this way.
        PopupController popups = PopupController.FindExisting();
        if (popups != null && popups.ShownHistory != null && popups.ShownHistory != takenFromController)
            record = takenFromController = popups.ShownHistory;
        if (record == null)
        {
            Debug.LogWarning(name + ": no ranking record to show; the popup closes");
            Close();
            return;
        }
        bool two = record.reward2 != null && (int)record.reward2.rewardType != 0;
        SetActive(twoRewardLayout, two);
        SetActive(oneRewardLayout, !two);
        if (two)
        {
            SetText(twoPlaceLabel, PlaceText(record.unread6));
            ShowReward(firstGroup, record.reward2);
            ShowReward(secondGroup, record.reward1);
        }
        else
        {
            SetText(onePlaceLabel, PlaceText(record.unread6));
            ShowReward(oneGroup, record.reward1);
        }
        OpenShareBlock();
    }

    static void ShowReward(RewardGroup group, CReward reward)
    {
        if (group == null || reward == null)
            return;
        int kind = (int)reward.rewardType;
        for (int i = 0; i < IconKinds.Length && group.kindIcons != null && i < group.kindIcons.Length; ++i)
            SetActive(group.kindIcons[i], IconKinds[i] == kind);
        SetText(group.amountLabel, Localization.instance.Format(AmountFormatKey, reward.amount));
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
