using System.Collections.Generic;
using KorvaEngine;

// Announces completed achievements one after another in the popup panel, then offers the
// rewards of those that ask for it in the reward panel. The screens call it the item-notice
// controller: their items are the achievements, the item share popup is the reward panel (it
// reads the current reward on opening and calls OnRewardClosed on closing), the item panel is
// the list panel.
public class AchievementNotifier : MonoBehaviour
{
    static AchievementNotifier sInstance;

    public PanelBase popupPanel;
    public PanelBase rewardPanel;
    public PanelBase listPanel;
    public AudioClip popupSound;
    public Queue<AchievementInfo> toAnnounce = new Queue<AchievementInfo>();
    public Queue<AchievementInfo> toReward = new Queue<AchievementInfo>();
    public Queue<AchievementInfo> announced = new Queue<AchievementInfo>();
    public AchievementInfo currentReward;
    public bool announceEnabled;
    public bool rewardEnabled;
    public bool rewardShowing;

    public static AchievementNotifier GetInstance() { return sInstance; }

    void Awake() { sInstance = this; }

    void OnDestroy()
    {
        if (sInstance == this)
            sInstance = null;
    }

    public void Enqueue(AchievementInfo row)
    {
        if (GameConfig.GetInstance().RewardsEnabled || row.rewardNotice)
            toAnnounce.Enqueue(row);
    }

    public void SetAnnounceEnabled(bool enabled) { announceEnabled = enabled; }

    public void SetRewardEnabled(bool enabled) { rewardEnabled = enabled; }

    // Announcements and rewards together, on the scene's notifier when there is one.
    public static void SetShowing(bool enabled)
    {
        AchievementNotifier notifier = GetInstance();
        if (notifier == null)
            return;
        notifier.announceEnabled = enabled;
        notifier.rewardEnabled = enabled;
    }

    public void OnRewardClosed()
    {
        currentReward = null;
        rewardShowing = false;
    }

    public void ShowList()
    {
        if (listPanel == null)
        {
            Debug.LogError("AchievementNotifier: no item list panel to open");
            return;
        }
        PanelManager.ShowPanel(listPanel);
        AchievementProgress.GetInstance().ReportIfTracked(CommonDefine.AchievementType.AchievementListOpened);
    }

    // The item buttons of the lobby and the profile: the scene's item list.
    public static void OpenItemPanel()
    {
        AchievementNotifier notifier = GetInstance();
        if (notifier == null)
            Debug.LogError("AchievementNotifier: the scene has none to open the item list");
        else
            notifier.ShowList();
    }

    public AchievementInfo GetCurrentReward() { return currentReward; }

    // An item notice is given the row it announces; another popup shows what it finds itself.
    void Update()
    {
        if (announceEnabled && popupPanel != null)
        {
            if (!popupPanel.gameObject.activeSelf && toAnnounce.Count > 0)
            {
                AchievementInfo row = toAnnounce.Dequeue();
                announced.Enqueue(row);
                PanelItemNotice notice = popupPanel as PanelItemNotice;
                if (notice != null)
                    notice.Show(row);
                else
                    PanelManager.ShowPanel(popupPanel);
                SoundManager sound = SoundManager.GetInstance();
                if (sound != null && popupSound != null)
                    sound.PlayEffect(popupSound);
            }
            if (toAnnounce.Count == 0)
            {
                while (announced.Count > 0)
                {
                    AchievementInfo row = announced.Dequeue();
                    if (row.announce)
                        toReward.Enqueue(row);
                }
            }
        }
        if (rewardEnabled && !rewardShowing && toReward.Count > 0 && rewardPanel != null)
        {
            rewardShowing = true;
            currentReward = toReward.Dequeue();
            PanelManager.ShowPanel(rewardPanel);
        }
    }
}
