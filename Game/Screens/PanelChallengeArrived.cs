using KorvaEngine;

// A friend's match challenge that arrived during a game: who sent it, and either leave the game
// for the lobby, where the invitation waits, or let it go and play on. Shown for the pending
// challenge, else for the one the server withdrew; with neither there is nothing to show.
public class PanelChallengeArrived : PanelBase
{
    public const string TextFormatKey = "ChallengeArrivedText";

    public UILabel textLabel;
    public GameObject leaveButton;
    public GameObject acceptButton;

    void Start()
    {
        ListenToClicks(OnClickButton, leaveButton, acceptButton);
    }

    public override void OnOpen(bool firstTime)
    {
        MatchInvite invite = MatchInvite.GetInstance();
        InviteInfo sender = invite.IncomingPending ? invite.Incoming : invite.LastDismissed;
        if (sender == null)
        {
            Debug.LogWarning(name + ": no challenge to show");
            Close();
            return;
        }
        string shown = string.IsNullOrEmpty(sender.text1) ? sender.name : sender.text1;
        if (textLabel != null)
            textLabel.text = Localization.instance.Format(TextFormatKey, shown);
        Debug.Log("challenge arrived: from " + shown + (invite.IncomingPending ? "" : " (withdrawn)"));
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == leaveButton)
            Leave();
        else if (clicked == acceptButton)
            Accept();
    }

    // To the lobby, giving up a random match or a friend match first.
    void Leave()
    {
        int mode = GameModeState.GetInstance().GetMode();
        if (mode == 0 || mode == 4)
            ServerConnectionManager.GetInstance().Request3005();
        Debug.Log("challenge arrived: leaving the game for the lobby");
        Close();
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Lobby);
    }

    // Plays on: a pending challenge is answered and dismissed, a withdrawn one only forgotten.
    void Accept()
    {
        MatchInvite invite = MatchInvite.GetInstance();
        InviteInfo sender = invite.Incoming;
        if (invite.IncomingPending && sender != null)
        {
            ServerConnectionManager.GetInstance().Request3034(sender.name, invite.IncomingValue1, invite.IncomingStageId);
            invite.DismissIncoming();
            Debug.Log("challenge arrived: " + sender.name + "'s challenge answered, the game goes on");
        }
        else
        {
            invite.Clear();
            Debug.Log("challenge arrived: the withdrawn challenge is let go, the game goes on");
        }
        Close();
    }
}
