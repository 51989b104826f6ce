using System.Collections;
using System.Globalization;
using KorvaEngine;

// A received friend-match invitation: who invites, to which stage, its prize and entry fee, both
// players' cards and a countdown, with accept and decline. The invitation comes from MatchInvite;
// one that lapses while shown closes the invitation panels and says so (message 1801).
public class PanelMatchInvitation : PanelBase
{
    public const int ExpiredMessageCode = 1801;
    public const string InviterFormatKey = "InvitationFrom";
    public const string PrizeFormatKey = LabelHelper.CountFormatKey;
    public const string EntryFeeFormatKey = "InvitationEntryFee";
    public const string StageValueFormatKey = "InvitationStageValue";
    public const string CountdownFormatKey = "InvitationCountdown";

    public GameObject acceptButton;
    public GameObject declineButton;
    public UILabel inviterLabel;
    public UILabel prizeLabel;
    public UILabel entryFeeLabel;
    public UILabel stageValueLabel;
    public UILabel countdownLabel;
    public InvitePlayerCard localCard;
    public InvitePlayerCard inviterCard;
    public AudioClip invitationSound;

    bool answered;
    StageInfo stage;

    public bool Answered { get { return answered; } }

    void Start()
    {
        if (acceptButton != null)
            UIEventListener.Get(acceptButton).onClick = OnClickButton;
        if (declineButton != null)
            UIEventListener.Get(declineButton).onClick = OnClickButton;
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == acceptButton)
            Accept();
        else if (clicked == declineButton)
            Decline();
    }

    public override void OnOpen(bool firstTime)
    {
        MatchInvite invite = MatchInvite.GetInstance();
        InviteInfo inviter = invite.Incoming;
        stage = StageInfoManager.GetInstance().FindStage(invite.IncomingStageId);
        if (inviter == null || stage == null)
        {
            Debug.LogWarning("PanelMatchInvitation: " + (inviter == null ? "no invitation" : "no stage " + invite.IncomingStageId) + " to show");
            invite.DismissIncoming();
            answered = true;
            Close();
            return;
        }
        Localization texts = Localization.instance;
        SetText(inviterLabel, texts.Format(InviterFormatKey, inviter.text1));
        SetText(prizeLabel, texts.Format(PrizeFormatKey, stage.amount2));
        SetText(entryFeeLabel, texts.Format(EntryFeeFormatKey, stage.requiredBalance));
        SetText(stageValueLabel, texts.Format(StageValueFormatKey, stage.value1));
        PlayerData player = PlayerData.GetInstance();
        if (localCard != null)
            localCard.Setup(true, player.IsSocialLinked(), player.displayName, player.socialId, (int)player.GetGrade());
        if (inviterCard != null)
            inviterCard.Setup(false, inviter.text2.Length > 0, inviter.text1, inviter.text2, GradeOf(inviter.text3));
        ShopUI.PlayClip(invitationSound);
        PauseMusic(true);
        answered = false;
    }

    // The record's grade text; one that is no number reads as no grade.
    static int GradeOf(string text)
    {
        int grade;
        return int.TryParse(text, NumberStyles.Integer, CultureInfo.InvariantCulture, out grade) ? grade : -1;
    }

    public override void OnClose()
    {
        PauseMusic(false);
    }

    static void PauseMusic(bool pause)
    {
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.PauseMusic(pause);
    }

    public override void OnUpdate()
    {
        if (answered)
            return;
        MatchInvite invite = MatchInvite.GetInstance();
        if (!invite.IsValid())
        {
            answered = true;
            CloseInvitationPanels();
            PopupController.GetInstance().ShowPopupWithArgs(ExpiredMessageCode, null);
            return;
        }
        float remaining = invite.GetIncomingRemaining();
        SetText(countdownLabel, Localization.instance.Format(CountdownFormatKey, (int)Mathf.Ceil(remaining)));
        if (remaining <= 0f)
            CloseInvitationPanels();
        else if (!PanelManager.IsBlocking() && TouchInput.IsBackKeyDown() && IsShown())
            Decline();
    }

    // Without the entry fee in chips, the chips page of the shop, and the popup stays.
    public void Accept()
    {
        if (answered || stage == null)
            return;
        if (PlayerData.GetInstance().money < stage.requiredBalance)
        {
            ShopUI.OpenState4();
            return;
        }
        answered = true;
        MatchInvite invite = MatchInvite.GetInstance();
        // The port comes from the server's message: one that is no port is not cut to 16 bits
        // (that would move to some other port), and the inviter hears the invitation refused.
        if (invite.IncomingFlag && (invite.IncomingValue2 < 1 || invite.IncomingValue2 > ushort.MaxValue))
        {
            Debug.LogError("match invitation: the server move's port " + invite.IncomingValue2 + " is no port; the invitation is refused");
            Refuse();
            return;
        }
        StartCoroutine(AcceptRoutine());
    }

    IEnumerator AcceptRoutine()
    {
        MatchInvite invite = MatchInvite.GetInstance();
        ServerConnectionManager server = ServerConnectionManager.GetInstance();
        int stageId = invite.IncomingStageId;
        if (invite.IncomingFlag)
            server.CarryOutServerMove(invite.Message, (ushort)invite.IncomingValue2);
        while (!server.IsLoggedIn())
            yield return null;
        CloseInvitationPanels();
        StageSelection.GetInstance().SelectStage(stageId);
        GameModeState.GetInstance().SetMode((int)CommonDefine.GameMode.FriendMatch);
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)CommonDefine.Phase.MatchReady);
    }

    public void Decline()
    {
        if (answered)
            return;
        answered = true;
        Refuse();
    }

    void Refuse()
    {
        MatchInvite invite = MatchInvite.GetInstance();
        InviteInfo inviter = invite.Incoming;
        if (inviter != null)
            ServerConnectionManager.GetInstance().Request3034(inviter.name, invite.IncomingValue1, invite.IncomingStageId);
        invite.DismissIncoming();
        CloseInvitationPanels();
    }

    // The invitation panels with their companions where the scene has them, else this popup.
    void CloseInvitationPanels()
    {
        InvitePanels panels = InvitePanels.GetInstance();
        if (panels != null)
            panels.CloseAll();
        Close();
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
