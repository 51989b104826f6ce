using KorvaEngine;

// The client's side of friend-match invitations: the one the player sent (whom, which stage, until
// when), the one received (from whom, with which values, until when) and a copy of the last
// received one that the server withdrew. Times are seconds of real time since start-up.
public class MatchInvite
{
    static MatchInvite sInstance;

    InviteInfo partner;
    InviteInfo incoming;
    InviteInfo lastDismissed;
    InviteInfo chosenRequest;
    string message = "";
    bool sent;
    int stageId;
    bool incomingPending;
    double incomingExpiry;
    int incomingStageId;
    int incomingValue1;
    bool incomingFlag;
    int incomingValue2;
    double outgoingExpiry;
    bool subscribed;

    public static MatchInvite GetInstance()
    {
        if (sInstance == null)
            sInstance = new MatchInvite();
        return sInstance;
    }

    public static void Discard()
    {
        sInstance = null;
    }

    public InviteInfo Partner { get { return partner; } }
    public InviteInfo Incoming { get { return incoming; } }
    public InviteInfo LastDismissed { get { return lastDismissed; } }
    // A friend the player chose to invite on a screen other than the lobby's; the lobby sends
    // the invitation on its next entry.
    public InviteInfo ChosenRequest { get { return chosenRequest; } }
    public string Message { get { return message; } }
    public bool Sent { get { return sent; } }
    public int StageId { get { return stageId; } }
    public bool IncomingPending { get { return incomingPending; } }
    public int IncomingStageId { get { return incomingStageId; } }
    public int IncomingValue1 { get { return incomingValue1; } }
    public bool IncomingFlag { get { return incomingFlag; } }
    public int IncomingValue2 { get { return incomingValue2; } }

    // The expiries are kept in double precision: a float sum of the clock and a lifetime rounds, so
    // an invitation of 30 s could show 31 s left at its start, or lapse a little early.
    static double Now() { return Time.realtimeSinceStartup; }

    // Listens to the server's friend-match requests; once.
    public void Subscribe()
    {
        if (subscribed)
            return;
        subscribed = true;
        ServerConnectionManager.GetInstance().OnChallengeReceived += OnIncoming;
    }

    public void SetOutgoing(string partnerName, int number, string text1, string text2, string text3)
    {
        sent = true;
        partner = new InviteInfo(partnerName, number, text1, text2, text3);
        lastDismissed = null;
        chosenRequest = null;
    }

    public void ChooseRequest(InviteInfo request)
    {
        chosenRequest = request;
    }

    public void StartOutgoing(int stage)
    {
        sent = true;
        stageId = stage;
        outgoingExpiry = Now() + GameConfig.GetInstance().InviteLifetimeSeconds;
        ResetIncoming();
    }

    // A received request: the record's fields as the server's message gives them.
    public void OnIncoming(string partnerName, int number, string text1, string text2, string text3, int stage,
                           int lifetimeSeconds, int value1, bool flag, string text, int value2)
    {
        // The two players invited each other: the own invitation stands.
        if (partner != null && partner.name == partnerName)
        {
            Debug.Log("MatchInvite: the request of " + partnerName + ", whom the player is inviting, is ignored");
            return;
        }
        incomingPending = true;
        incoming = new InviteInfo(partnerName, number, text1, text2, text3);
        incomingStageId = stage;
        incomingExpiry = Now() + lifetimeSeconds;
        incomingValue1 = value1;
        incomingFlag = flag;
        incomingValue2 = value2;
        message = text ?? "";
        lastDismissed = null;
        InvitePopup popup = InvitePopup.GetInstance();
        if (popup != null)
            popup.ShowIncomingNotice();
    }

    public void AcceptIncoming()
    {
        if (!incomingPending)
            return;
        sent = false;
        partner = incoming != null ? incoming.Copy() : null;
        stageId = incomingStageId;
        ResetIncoming();
    }

    // The server withdrew the received invitation.
    public void DismissIncoming()
    {
        if (incoming != null)
            lastDismissed = incoming.Copy();
        ResetIncoming();
    }

    public void ResetIncoming()
    {
        incomingPending = false;
        incoming = null;
        incomingStageId = 0;
        incomingExpiry = 0.0;
        incomingValue1 = 0;
        incomingFlag = false;
        incomingValue2 = 0;
        message = "";
    }

    public void Clear()
    {
        partner = null;
        lastDismissed = null;
        stageId = 0;
    }

    public void CancelAll()
    {
        if (sent)
            Clear();
        ResetIncoming();
    }

    public bool IsValid() { return incomingPending && Now() < incomingExpiry; }

    public float GetIncomingRemaining() { return (float)System.Math.Max(0.0, incomingExpiry - Now()); }

    public float GetOutgoingRemaining() { return (float)System.Math.Max(0.0, outgoingExpiry - Now()); }

    public bool HasMessage() { return !string.IsNullOrEmpty(message); }
}
