using System.Collections.Generic;
using KorvaEngine;

// Friends invited one by one: up to 50 friends not invited yet, each with its invite button,
// and, while rewards are on, the invitation count and the six milestones, refreshed as they
// change (one milestone change a frame).
public class PanelPopupInviteFriends : PanelBase
{
    public const int MaxSlots = 50;

    public GameObject rewardsBody;
    public GameObject alternativeBody;
    public UILabel invitationCountLabel;
    public UILabel friendCountLabel;
    public GameObject friendSlotPrefab;
    public GameObject milestoneSlotPrefab;
    public UIGrid friendGrid;
    public UIGrid milestoneGrid;

    readonly List<GameObject> friendSlots = new List<GameObject>();
    readonly List<GameObject> milestoneSlots = new List<GameObject>();
    readonly bool[] canReceive = new bool[6];
    readonly int[] milestoneTypes = { 4, 5, 6, 7, 8, 9 };
    int lastInvitationCount;
    bool rewards;

    public List<GameObject> FriendSlots { get { return friendSlots; } }
    public List<GameObject> MilestoneSlots { get { return milestoneSlots; } }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime)
        {
            SetActive(friendSlotPrefab, false);
            SetActive(milestoneSlotPrefab, false);
        }
        rewards = GameConfig.GetInstance().RewardsEnabled;
        SetActive(rewardsBody, rewards);
        SetActive(alternativeBody, !rewards);
        if (rewards)
        {
            lastInvitationCount = PlayerData.GetInstance().invitesCounted;
            for (int i = 0; i < milestoneTypes.Length; ++i)
                canReceive[i] = CanReceive(i);
            UpdateCounts();
            BuildMilestones();
        }
        BuildFriendList();
    }

    public override void OnUpdate()
    {
        if (!rewards)
            return;
        int count = PlayerData.GetInstance().invitesCounted;
        if (count != lastInvitationCount)
        {
            lastInvitationCount = count;
            UpdateCounts();
        }
        for (int i = 0; i < milestoneTypes.Length; ++i)
        {
            bool now = CanReceive(i);
            if (now != canReceive[i])
            {
                canReceive[i] = now;
                BuildMilestones();
                break;
            }
        }
    }

    bool CanReceive(int index)
    {
        AccountRewardManager manager = AccountRewardManager.GetInstance();
        AccountRewardInfo row = manager.GetRewardInfo((CommonDefine.RewardType)milestoneTypes[index]);
        return row != null && manager.CanReceive((CommonDefine.RewardType)row.rewardType);
    }

    void UpdateCounts()
    {
        Localization texts = Localization.instance;
        if (invitationCountLabel != null)
            invitationCountLabel.text = texts.Format(PanelFriendInvitations.InviteCountFormatKey,
                                                     texts.Format(LabelHelper.CountFormatKey, lastInvitationCount));
        if (friendCountLabel != null)
            friendCountLabel.text = texts.Format(PanelFriendInvitations.FriendCountFormatKey, SocialManager.GetInstance().PlayingFriends.Count);
    }

    void BuildMilestones()
    {
        ScreenSlots.BuildMilestones(milestoneSlots, milestoneSlotPrefab, milestoneGrid, name);
    }

    void BuildFriendList()
    {
        ScreenSlots.Clear(friendSlots);
        foreach (SocialFriend friend in PanelFreeChips.Uninvited(MaxSlots))
        {
            GameObject slot = ScreenSlots.Make(friendSlotPrefab, friendGrid, name);
            if (slot == null)
                break;
            PanelPopupInviteFriendsSlot row = slot.GetComponent<PanelPopupInviteFriendsSlot>();
            if (row == null)
            {
                Debug.LogError(name + ": the friend template has no PanelPopupInviteFriendsSlot");
                DestroyImmediate(slot);
                break;
            }
            row.SetData(friend, this);
            friendSlots.Add(slot);
        }
        ScreenSlots.Reposition(friendGrid, true);
    }

    public void RemoveFriendSlot(string friendId)
    {
        if (ScreenSlots.Remove(friendSlots, friendId))
            ScreenSlots.Reposition(friendGrid, true);
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
