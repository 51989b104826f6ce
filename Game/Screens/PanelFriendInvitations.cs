using System.Collections.Generic;
using KorvaEngine;

// The social friends' screen in one scrolling table: the friends who play (to challenge), the
// friends who do not play yet (to invite, with a search field and select-all), above them the link
// state and the numbers of invitations and friends. The search applies at most every 2 seconds.
public class PanelFriendInvitations : PanelBase
{
    public const float FilterInterval = 2f;
    public const string InviteCountFormatKey = "FriendsInvited";
    public const string FriendCountFormatKey = "FriendsCount";

    public UIDraggablePanel scrollPanel;
    public UITable table;
    public GameObject friendTemplate;
    public GameObject inviteTemplate;
    public GameObject milestoneTemplate;
    public UIGrid friendGrid;
    public UIGrid inviteGrid;
    public UIGrid milestoneGrid;
    public GameObject friendHeader;
    public GameObject inviteHeader;
    public UIInput searchField;
    public GameObject selectAllButton;
    public GameObject firstTabButton;
    public GameObject secondTabButton;
    public GameObject linkButton;
    public GameObject popupButton;
    // Shown while not linked with the social-reward switch on (two), with it off (the third).
    public GameObject[] linkStateObjects = new GameObject[3];
    public GameObject switchOnObject;
    public GameObject switchOffObject;
    public UILabel inviteCountLabel;
    public UILabel friendCountLabel;
    public PanelBase connectedFriendsPopup;

    readonly List<GameObject> friendSlots = new List<GameObject>();
    readonly List<GameObject> inviteSlots = new List<GameObject>();
    readonly List<GameObject> milestoneSlots = new List<GameObject>();
    string searchText = "";
    bool selectAll;
    float lastFilterTime;
    int inviteCount;

    public List<GameObject> FriendSlots { get { return friendSlots; } }
    public List<GameObject> InviteSlots { get { return inviteSlots; } }
    public List<GameObject> MilestoneSlots { get { return milestoneSlots; } }
    public string SearchText { get { return searchText; } }
    public bool SelectAll { get { return selectAll; } }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
        {
            ListenToClicks(OnClickButton, selectAllButton, firstTabButton, secondTabButton, linkButton, popupButton);
        }
        SetActive(friendTemplate, false);
        SetActive(inviteTemplate, false);
        SetActive(milestoneTemplate, false);
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        SetActive(switchOnObject, rewards);
        SetActive(switchOffObject, !rewards);
        inviteCount = PlayerData.GetInstance().invitesCounted;
        selectAll = false;
        lastFilterTime = GameBehaviour.GetTime();
        searchText = "";
        if (searchField != null)
            searchField.text = "";
        RefreshLists();
    }

    public override void OnPrepare()
    {
        RefreshHeader();
    }

    public override void OnClose()
    {
        if (scrollPanel != null)
            scrollPanel.ResetPosition();
    }

    // The search applies while the field is selected, at most every FilterInterval seconds; the
    // last text typed applies on the first frame after the interval.
    public override void OnUpdate()
    {
        if (searchField == null || !searchField.selected)
            return;
        string typed = searchField.text ?? "";
        if (typed == searchText || GameBehaviour.GetTime() - lastFilterTime < FilterInterval)
            return;
        lastFilterTime = GameBehaviour.GetTime();
        searchText = typed;
        BuildInvites();
        if (scrollPanel != null)
            scrollPanel.ResetPosition();
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == selectAllButton)
        {
            selectAll = !selectAll;
            foreach (GameObject slot in inviteSlots)
                slot.GetComponent<FriendSlot>().Refresh(selectAll, null);
        }
        else if (clicked == firstTabButton || clicked == secondTabButton)
        {
            if (!PlayerData.GetInstance().IsSocialLinked())
                SocialRequests.RequestFriends(OnLinked);
            else if (connectedFriendsPopup != null)
                PanelManager.ShowPanel(connectedFriendsPopup);
        }
        else if (clicked == linkButton)
        {
            SocialRequests.RequestFriends(OnLinked);
        }
        else if (clicked == popupButton)
        {
            PopupController.GetInstance().ShowPopupF();
        }
    }

    // Whatever the answer, the link button goes: a second request waits for the next opening.
    void OnLinked(bool ok)
    {
        if (ok)
            RefreshHeader();
        SetActive(linkButton, false);
    }

    // Milestones 4 to 7 with the plain open mark, 8 and 9 with the variant's; a type without a
    // reward row has no milestone.
    void BuildMilestones()
    {
        Clear(milestoneSlots);
        AccountRewardManager rewards = AccountRewardManager.GetInstance();
        for (int type = (int)CommonDefine.RewardType.Invited3; type <= (int)CommonDefine.RewardType.Invited40; ++type)
        {
            AccountRewardInfo row = rewards.GetRewardInfo((CommonDefine.RewardType)type);
            if (row == null)
                continue;
            GameObject slot = MakeSlot(milestoneTemplate, milestoneGrid);
            if (slot == null)
                break;
            PeriodicRewardSlot milestone = slot.GetComponent<PeriodicRewardSlot>();
            if (milestone == null)
            {
                Debug.LogError(name + ": the milestone template has no PeriodicRewardSlot");
                DestroyImmediate(slot);
                break;
            }
            milestone.Bind(row, type >= (int)CommonDefine.RewardType.Invited30);
            milestoneSlots.Add(slot);
        }
        Reposition(milestoneGrid);
    }

    void BuildFriends()
    {
        Clear(friendSlots);
        var playing = new List<FriendEntry>();
        // A friend already asked (the first state) has left the list.
        foreach (FriendEntry friend in FriendManager.GetInstance().GetFriends())
        {
            if (!friend.invitable && !friend.firstState)
                playing.Add(friend);
        }
        SetActive(friendHeader, playing.Count > 0);
        foreach (FriendEntry friend in playing)
        {
            GameObject slot = MakeSlot(friendTemplate, friendGrid);
            if (slot == null)
                break;
            slot.GetComponent<FriendRequestSlot>().SetEntry(friend);
            friendSlots.Add(slot);
        }
        Reposition(friendGrid);
    }

    void BuildInvites()
    {
        Clear(inviteSlots);
        var matching = new List<FriendEntry>();
        foreach (FriendEntry friend in FriendManager.GetInstance().GetFriends())
        {
            if (friend.invitable && (searchText.Length == 0 ||
                friend.displayName.IndexOf(searchText, System.StringComparison.OrdinalIgnoreCase) >= 0))
                matching.Add(friend);
        }
        // Nobody matching leaves the header as it was.
        if (matching.Count == 0)
            return;
        SetActive(inviteHeader, true);
        foreach (FriendEntry friend in matching)
        {
            GameObject slot = MakeSlot(inviteTemplate, inviteGrid);
            if (slot == null)
                break;
            slot.GetComponent<FriendSlot>().SetEntry(friend);
            inviteSlots.Add(slot);
        }
        Reposition(inviteGrid);
    }

    GameObject MakeSlot(GameObject template, UIGrid grid)
    {
        if (template == null || grid == null)
        {
            Debug.LogError(name + ": a friend list has no template or grid");
            return null;
        }
        var slot = (GameObject)Instantiate(template);
        slot.SetActive(true);
        GameUtil.SetParentKeepLocal(slot.transform, grid.transform);
        return slot;
    }

    void RefreshHeader()
    {
        PlayerData player = PlayerData.GetInstance();
        bool linked = player.IsSocialLinked();
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        SetActive(linkButton, !linked);
        if (linkStateObjects != null && linkStateObjects.Length >= 3)
        {
            SetActive(linkStateObjects[0], rewards && !linked);
            SetActive(linkStateObjects[1], rewards && !linked);
            SetActive(linkStateObjects[2], !rewards);
        }
        inviteCount = player.invitesCounted;
        Localization texts = Localization.instance;
        if (inviteCountLabel != null)
            inviteCountLabel.text = texts.Format(InviteCountFormatKey, texts.Format(LabelHelper.CountFormatKey, inviteCount));
        if (friendCountLabel != null)
            friendCountLabel.text = texts.Format(FriendCountFormatKey, SocialManager.GetInstance().friends.Count);
        if (rewards)
            BuildMilestones();
    }

    public void RemoveFriend(string friendName)
    {
        GameObject found = friendSlots.Find(slot => slot != null && slot.name == friendName);
        if (found == null)
            return;
        friendSlots.Remove(found);
        DestroyImmediate(found);
        Reposition(friendGrid);
        if (friendSlots.Count == 0)
            SetActive(friendHeader, false);
        Reposition(table);
        LogRows();
    }

    public void RefreshInvites()
    {
        BuildInvites();
        RefreshHeader();
        LogRows();
    }

    // Both lists again, as the game server's friend messages change them.
    public void RefreshLists()
    {
        BuildFriends();
        RefreshInvites();
        Reposition(table);
    }

    // The rows by their names (which carry the friends' states), for the game's log.
    void LogRows()
    {
        var names = new List<string>();
        foreach (GameObject slot in friendSlots)
        {
            FriendEntry entry = slot.GetComponent<FriendRequestSlot>().Entry;
            names.Add(slot.name + (entry != null && entry.secondState ? " set" : ""));
        }
        foreach (GameObject slot in inviteSlots)
            names.Add(slot.name);
        Debug.Log("invitation: rows [" + string.Join(", ", names.ToArray()) + "]");
    }

    public void UpdateInviteSlot(FriendEntry friend, bool flag)
    {
        if (friend == null)
            return;
        foreach (GameObject slot in inviteSlots)
        {
            FriendSlot friendSlot = slot.GetComponent<FriendSlot>();
            if (friendSlot.Entry != null && friendSlot.Entry.id == friend.id)
            {
                friend.firstState = flag;
                friendSlot.Refresh(selectAll, friend);
                break;
            }
        }
        // A friend who plays shows the second state on its row's marks.
        foreach (GameObject slot in friendSlots)
        {
            FriendRequestSlot row = slot.GetComponent<FriendRequestSlot>();
            if (row.Entry != null && row.Entry.id == friend.id)
            {
                row.Entry.secondState = friend.secondState;
                row.SetEntry(row.Entry);
            }
        }
        Reposition(inviteGrid);
        LogRows();
    }

    static void Clear(List<GameObject> slots)
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
    }

    static void Reposition(UIGrid grid)
    {
        if (grid != null)
        {
            grid.sortByName = true;
            grid.Reposition();
        }
    }

    static void Reposition(UITable layout)
    {
        if (layout != null)
            layout.Reposition();
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
