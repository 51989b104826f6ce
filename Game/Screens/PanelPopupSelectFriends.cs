using System.Collections;
using System.Collections.Generic;
using KorvaEngine;

// The bulk invitation: up to 50 friends drawn at random among those not invited yet, all
// checked, and one invitation to the checked ones; with rewards on, the invitation count and the
// milestones. The list is built over a few frames, one slot a frame.
public class PanelPopupSelectFriends : PanelBase
{
    public const int MaxSlots = 50;
    // How many friends from a random start are examined for an earlier invitation.
    public const int ExaminedWindow = 80;
    public const string InviteCountFormatKey = PanelFriendInvitations.InviteCountFormatKey;
    public const string FriendCountFormatKey = PanelFriendInvitations.FriendCountFormatKey;
    public const string InvitationMessageKey = PanelPopupChipsNeeded.InvitationMessageKey;

    public GameObject rewardsBlock;
    public GameObject noRewardsBlock;
    public UILabel invitedCountLabel;
    public UILabel friendsCountLabel;
    public GameObject hintA;
    public GameObject hintB;
    public GameObject selectAllButton;
    public UICheckbox selectAllCheck;
    public GameObject inviteButton;
    public GameObject friendSlotPrefab;
    public UIGrid friendGrid;
    public GameObject rewardSlotPrefab;
    public UIGrid rewardGrid;

    readonly List<GameObject> friendSlots = new List<GameObject>();
    readonly List<GameObject> rewardSlots = new List<GameObject>();
    int shownInviteCount;
    bool building;

    public List<GameObject> FriendSlots { get { return friendSlots; } }
    public List<GameObject> RewardSlots { get { return rewardSlots; } }
    public bool IsBuilding() { return building; }

    public override void OnOpen(bool firstTime)
    {
        if (selectAllButton != null)
            UIEventListener.Get(selectAllButton).onClick = OnClickButton;
        if (inviteButton != null)
            UIEventListener.Get(inviteButton).onClick = OnClickButton;
        if (firstTime)
        {
            SetActive(hintA, false);
            SetActive(hintB, false);
            SetActive(friendSlotPrefab, false);
            SetActive(rewardSlotPrefab, false);
        }
        bool rewards = GameConfig.GetInstance().RewardsEnabled;
        SetActive(rewardsBlock, rewards);
        SetActive(noRewardsBlock, !rewards);
        if (rewards)
        {
            shownInviteCount = PlayerData.GetInstance().invitesCounted;
            ShowCounts();
            ScreenSlots.BuildMilestones(rewardSlots, rewardSlotPrefab, rewardGrid, name);
        }
        StopAllCoroutines();
        StartCoroutine(BuildList());
    }

    public override void OnClose()
    {
        StopAllCoroutines();
        building = false;
    }

    void ShowCounts()
    {
        Localization texts = Localization.instance;
        if (invitedCountLabel != null)
            invitedCountLabel.text = texts.Format(InviteCountFormatKey, texts.Format(LabelHelper.CountFormatKey, shownInviteCount));
        if (friendsCountLabel != null)
            friendsCountLabel.text = texts.Format(FriendCountFormatKey, SocialManager.GetInstance().PlayingFriends.Count);
    }

    // The candidates: copies of the invitable friends and of the invited ids, the friends of the
    // examined window whose ids were invited taken out of the copies only.
    public static List<SocialFriend> Candidates()
    {
        var friends = new List<SocialFriend>(SocialManager.GetInstance().InvitableFriends);
        var invited = new List<string>(PlayerData.GetInstance().invitedSocialIds);
        int start = friends.Count > ExaminedWindow ? KorvaEngine.Random.Range(0, friends.Count - ExaminedWindow) : 0;
        int index = start;
        for (int examined = 0; examined < ExaminedWindow && index < friends.Count; ++examined)
        {
            int at = invited.IndexOf(friends[index].userId);
            if (at >= 0)
            {
                friends.RemoveAt(index);
                invited.RemoveAt(at);
            }
            else
            {
                ++index;
            }
        }
        return friends;
    }

    public IEnumerator BuildList()
    {
        building = true;
        ScreenSlots.Clear(friendSlots);
        yield return null;
        List<SocialFriend> candidates = Candidates();
        yield return null;
        if (friendGrid != null)
            friendGrid.sortByName = false;
        int count = System.Math.Min(MaxSlots, candidates.Count);
        for (int i = 0; i < count; ++i)
        {
            int pick = KorvaEngine.Random.Range(0, candidates.Count);
            SocialFriend friend = candidates[pick];
            candidates.RemoveAt(pick);
            GameObject slot = ScreenSlots.Make(friendSlotPrefab, friendGrid, name);
            if (slot == null)
                break;
            PanelPopupSelectFriendsSlot row = slot.GetComponent<PanelPopupSelectFriendsSlot>();
            if (row == null)
            {
                Debug.LogError(name + ": the friend template has no PanelPopupSelectFriendsSlot");
                DestroyImmediate(slot);
                break;
            }
            row.SetData(friend, this);
            friendSlots.Add(slot);
            ScreenSlots.Reposition(friendGrid, false);
            yield return null;
        }
        ScreenSlots.SetChecked(selectAllCheck, true);
        SetAllChecked(true);
        building = false;
    }

    public void SetAllChecked(bool value)
    {
        foreach (PanelPopupSelectFriendsSlot row in Rows())
            row.SetChecked(value);
    }

    public void UpdateSelectAll()
    {
        bool all = true;
        foreach (PanelPopupSelectFriendsSlot row in Rows())
        {
            if (!row.IsChecked())
                all = false;
        }
        ScreenSlots.SetChecked(selectAllCheck, all);
    }

    List<PanelPopupSelectFriendsSlot> Rows()
    {
        var rows = new List<PanelPopupSelectFriendsSlot>();
        foreach (GameObject slot in friendSlots)
        {
            PanelPopupSelectFriendsSlot row = slot != null ? slot.GetComponent<PanelPopupSelectFriendsSlot>() : null;
            if (row != null)
                rows.Add(row);
        }
        return rows;
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == null)
            return;
        if (clicked == selectAllButton)
        {
            SetAllChecked(ScreenSlots.IsChecked(selectAllCheck));
            return;
        }
        if (clicked != inviteButton)
            return;
        var ids = new List<string>();
        foreach (PanelPopupSelectFriendsSlot row in Rows())
        {
            if (row.IsChecked())
                ids.Add(row.GetFriendId());
        }
        if (ids.Count == 0)
            return;
        SocialRequests.SendInvitationTo(Localization.instance.Get(InvitationMessageKey), ids.ToArray(), (ok, recipients) =>
        {
            if (this != null && gameObject.activeSelf)
                Close();
        });
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
