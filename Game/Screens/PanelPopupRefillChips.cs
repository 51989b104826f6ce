using KorvaEngine;

// Offers a chips refill for inviting friends through the social network. Without a linked account
// its invite button starts the social login and friend list only; linked, it sends the app request
// with the refill kind's texts, and a sent one tells the server (3023) and closes the popup. A
// cancelled or failed request leaves it open.
public class PanelPopupRefillChips : PanelBase
{
    public const string TitleKey = "RefillTitle";
    public const string AmountKey = "RefillAmount";
    public const string InvitationTitleKey = "RefillInvitationTitle";
    public const string InvitationCaptionKey = "RefillInvitationCaption";
    // Per refill kind 1 and 2: the message and the amount format.
    public static readonly string[] MessageKeys = { "RefillKind1Message", "RefillKind2Message" };
    public static readonly string[] AmountFormatKeys = { "RefillKind1Amount", "RefillKind2Amount" };
    public const CommonDefine.RewardType PeriodicRewardType = (CommonDefine.RewardType)3;

    public UILabel titleLabel;
    public UILabel amountTextLabel;
    public UILabel amountNumberLabel;
    public UILabel periodicRewardLabel;
    public GameObject inviteButton;

    public override void OnOpen(bool firstTime)
    {
        Localization texts = Localization.instance;
        int amount = SlotMachineInfoManager.GetInstance().RefillAmount;
        SetText(titleLabel, texts.Get(TitleKey));
        SetText(amountTextLabel, texts.Format(AmountKey, amount));
        SetText(amountNumberLabel, texts.Format(LabelHelper.CountFormatKey, amount));
        AccountRewardInfo periodic = AccountRewardManager.GetInstance().GetRewardInfo(PeriodicRewardType);
        if (periodic != null)
            SetText(periodicRewardLabel, texts.Format(LabelHelper.CountFormatKey, periodic.amount));
        if (inviteButton != null)
            UIEventListener.Get(inviteButton).onClick = OnClickInvite;
        else
            Debug.LogError(name + ": the refill popup has no invite button");
    }

    void OnClickInvite(GameObject clicked)
    {
        if (clicked != inviteButton)
            return;
        PlayerData player = PlayerData.GetInstance();
        if (!player.IsSocialLinked())
        {
            SocialRequests.RequestFriends(null);
            return;
        }
        Localization texts = Localization.instance;
        SlotMachineInfoManager refill = SlotMachineInfoManager.GetInstance();
        string message = "", amountText = "", caption = "";
        int kind = refill.RefillKind;
        if (kind == 1 || kind == 2)
        {
            message = texts.Get(MessageKeys[kind - 1]);
            amountText = texts.Format(AmountFormatKeys[kind - 1], refill.RefillAmount);
            caption = texts.Get(InvitationCaptionKey);
        }
        SocialRequests.SendAppRequest(texts.Get(InvitationTitleKey), message, amountText, caption, player.socialId, OnInvitationSent);
    }

    void OnInvitationSent(bool sent)
    {
        if (!sent)
            return;
        ServerConnectionManager.GetInstance().Request3023();
        if (this != null && gameObject.activeSelf)
            Close();
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
