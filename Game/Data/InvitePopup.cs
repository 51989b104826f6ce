using KorvaEngine;

// The panels of the invitation flow: the inviter's waiting screen with its three companions (the
// third a reply popup whose answer ends the wait), and the small notice of a received invitation
// shown over a game in play.
public class InvitePopup : MonoBehaviour
{
    static InvitePopup sInstance;

    public PanelBase waitingScreen;
    public PanelBase firstCompanion;
    public PanelBase secondCompanion;
    public PanelReplyPopup replyCompanion;
    public PanelBase friendProfilePopup;
    public PanelBase incomingNotice;

    public static InvitePopup GetInstance()
    {
        if (sInstance == null)
            sInstance = (InvitePopup)FindObjectOfType(typeof(InvitePopup));
        return sInstance;
    }

    // The scene's invitation popup shown; a scene without one is reported.
    public static void ShowScenePopup()
    {
        InvitePopup popup = GetInstance();
        if (popup != null)
            popup.Show();
        else
            Debug.LogError("InvitePopup: no invitation popup in the scene");
    }

    public static void SetInstance(InvitePopup instance)
    {
        sInstance = instance;
    }

    void Awake()
    {
        sInstance = this;
    }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    public void Show()
    {
        if (waitingScreen == null)
        {
            Debug.LogError("InvitePopup: no waiting screen is set");
            return;
        }
        // Closing the reply popup drops its subscribers: shown again while it shows, the flow would
        // keep a reply that does nothing, so the handler goes on once the open panels are closed.
        PanelManager.CloseAllPanels();
        if (replyCompanion != null)
        {
            replyCompanion.onReply -= OnReply;
            replyCompanion.onReply += OnReply;
        }
        PanelManager.OpenPanel(waitingScreen, new PanelBase[] { firstCompanion, secondCompanion, replyCompanion });
    }

    public void CloseAll()
    {
        if (replyCompanion != null)
        {
            replyCompanion.onReply -= OnReply;
            replyCompanion.Close();
        }
        Close(secondCompanion);
        Close(firstCompanion);
        Close(waitingScreen);
        // Opened beside the game's screens, the challenge notice would outlast the game it came in.
        Close(incomingNotice);
    }

    void OnReply()
    {
        MatchInvite.GetInstance().Clear();
        LobbyPhase.SetPendingScreen(0);
        CloseAll();
    }

    public bool IsShown()
    {
        return waitingScreen != null && waitingScreen.gameObject.activeSelf;
    }

    // Over a game in play only, by itself: the game's open panels stay open.
    public void ShowIncomingNotice()
    {
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases == null || incomingNotice == null)
            return;
        int phase = phases.GetCurrentPhase();
        if (phase == (int)CommonDefine.Phase.MatchPlay || phase == (int)CommonDefine.Phase.StagePlay)
            incomingNotice.Open();
    }

    public void CloseIncomingNotice()
    {
        Close(incomingNotice);
    }

    // The waiting screen's list and the friend profile, as the server's messages change them.

    // The friend's row, by the friend's user key.
    public void RemoveEntry(string key)
    {
        PanelFriendInvitations list = WaitingList();
        if (list != null)
            list.RemoveFriend(string.Format(FriendRequestSlot.NameFormat, key));
    }

    public void RefreshEntries()
    {
        PanelFriendInvitations list = WaitingList();
        if (list != null)
            list.RefreshLists();
    }

    // A friend came into the game: the open screen's rows are drawn again with the friend present.
    public void ShowFriendNotice(SocialFriend friend)
    {
        Debug.Log("invitation: " + friend.userId + " has come in");
        if (IsShown())
            RefreshEntries();
    }

    public void SetEntry(FriendEntry entry, bool flag)
    {
        PanelFriendInvitations list = WaitingList();
        if (list != null)
            list.UpdateInviteSlot(entry, flag);
    }

    public void ShowFriendProfile(FriendEntry friend)
    {
        var profile = friendProfilePopup as PanelPlayerPicture;
        if (profile == null)
            Debug.LogError("InvitePopup: no friend profile popup is set");
        else
            profile.Show(friend);
    }

    PanelFriendInvitations WaitingList()
    {
        var list = waitingScreen as PanelFriendInvitations;
        if (list == null)
            Debug.LogError("InvitePopup: the waiting screen holds no friend list");
        return list;
    }

    static void Close(PanelBase panel)
    {
        if (panel != null)
            panel.Close();
    }
}
