using System;
using System.Collections.Generic;
using KorvaEngine;

// Gifts for friends who play the game but have not played for the idle days: one row each,
// unless the friend was given a gift within the gift interval; the reward for sending one.
public class PanelFriendGiftPopup : PanelBase
{
    // Shared with the game's other share requests.
    public const string ShareTitleKey = "ShareRequestTitle";
    public const string ShareCaptionKey = "ShareRequestCaption";
    public const string RewardFormatKey = "FriendGiftReward";
    public const int GiftRewardType = 13;

    public GameObject slotPrefab;
    public UIGrid grid;
    public UILabel rewardLabel;
    public UILabel rewardAmountLabel;

    readonly List<GameObject> slots = new List<GameObject>();

    public List<GameObject> Slots { get { return slots; } }

    void Start()
    {
        if (slotPrefab != null)
            slotPrefab.SetActive(false);
    }

    // The friends who play, last played at least the idle days ago (or at an unknown time), and
    // may be given a gift now.
    public static List<SocialFriend> Candidates()
    {
        var candidates = new List<SocialFriend>();
        DateTime now = GameUtil.Now;
        int idleDays = GameConfig.GetInstance().IdleFriendDays;
        SocialManager social = SocialManager.GetInstance();
        foreach (SocialFriend friend in FriendManager.GetInstance().friendsById.Values)
        {
            if (!friend.installed)
                continue;
            double days = (now.Ticks - friend.timestamp) / (double)TimeSpan.TicksPerDay;
            if ((days >= idleDays || double.IsNaN(days)) && social.CanSendGift(friend.userId))
                candidates.Add(friend);
        }
        return candidates;
    }

    public override void OnOpen(bool firstTime)
    {
        Rebuild(Candidates());
        AccountRewardInfo reward = AccountRewardManager.GetInstance().GetRewardInfo((CommonDefine.RewardType)GiftRewardType);
        if (reward == null)
        {
            Debug.LogWarning(name + ": no reward row " + GiftRewardType + " for a gift; the reward texts stay as they are");
            return;
        }
        Localization texts = Localization.instance;
        if (rewardLabel != null)
            rewardLabel.text = texts.Format(RewardFormatKey, reward.amount);
        if (rewardAmountLabel != null)
            rewardAmountLabel.text = texts.Format(LabelHelper.CountFormatKey, reward.amount);
    }

    void Rebuild(List<SocialFriend> candidates)
    {
        ScreenSlots.Clear(slots);
        foreach (SocialFriend friend in candidates)
        {
            GameObject slot = ScreenSlots.Make(slotPrefab, grid, name);
            if (slot == null)
                break;
            FriendGiftSlot row = slot.GetComponent<FriendGiftSlot>();
            if (row == null)
            {
                Debug.LogError(name + ": the gift template has no FriendGiftSlot");
                DestroyImmediate(slot);
                break;
            }
            row.Set(friend, this);
            slots.Add(slot);
        }
        ScreenSlots.Reposition(grid, false);
    }

    public void RemoveSlot(string slotName)
    {
        if (ScreenSlots.Remove(slots, slotName))
            ScreenSlots.Reposition(grid, false);
    }
}
