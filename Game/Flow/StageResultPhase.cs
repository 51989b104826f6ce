using System.Collections.Generic;
using KorvaEngine;

// Phase 9: shows the stage game's outcome and the result menu, then the post-game popups the game
// earned (invitation, level up, bonus level); the wait popup's reply leaves to the lobby.
public class StageResultPhase : PhaseBase
{
    // The bonus-level popup opens when the next bonus level is at most this many levels away.
    const int BonusLevelReach = 2;
    // The hot-deal location of the stage result.
    const int HotDealLocation = 1;

    public PanelBase outcomePanel;
    public PanelBase outcomeSidePanel;
    public PanelBase menuPanel;
    public PanelReplyPopup waitPopup;
    public PanelStageCompanion stagePanel;
    public PanelBase extraPanel;
    // Sparks at every touch while the result menu is open.
    public PanelBase touchEffectPanel;
    public PanelBase levelUpPanel;
    public PanelBase bonusLevelPanel;
    public PanelBase invitationPanel;
    bool leaving;
    bool popupsShown;

    public override void OnPhaseInit() { }

    public override void OnPhaseEnter()
    {
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
        {
            notifier.announceEnabled = true;
            notifier.rewardEnabled = false;
        }
        if (waitPopup != null)
            waitPopup.onReply += Leave;
        popupsShown = false;
        if (TurnController.Instance != null)
            MatchReadyPhase.RegisterLocalPlayer(TurnController.Instance, 0);
        if (stagePanel != null)
            stagePanel.stageId = StageSelection.GetInstance().GetSelectedStageId();
        if (outcomePanel != null)
            PanelManager.OpenPanel(outcomePanel, Present(outcomeSidePanel));
        if (menuPanel != null)
            PanelManager.OpenPanel(menuPanel, Present(waitPopup, stagePanel, extraPanel, touchEffectPanel));
        leaving = false;
        // The record of the game played is the item controller's; a scene without the lane has none.
        InGameItemController items = InGameItemController.GetInstance();
        if (items != null)
            Debug.Log("stage result: total " + items.localScore);
        else
            Debug.LogWarning("stage result: no game record in the scene, no total to show");
    }

    // The companions the scene gives, in order.
    static PanelBase[] Present(params PanelBase[] panels)
    {
        var given = new List<PanelBase>();
        foreach (PanelBase panel in panels)
        {
            if (panel != null)
                given.Add(panel);
        }
        return given.ToArray();
    }

    void Update()
    {
        if (leaving && (menuPanel == null || !menuPanel.IsActiveSelf()))
        {
            PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Lobby);
            return;
        }
        if (!popupsShown && menuPanel != null && menuPanel.IsIdleOpen())
            ShowPostGamePopups();
    }

    void ShowPostGamePopups()
    {
        popupsShown = true;
        MatchInvite invite = MatchInvite.GetInstance();
        if (!invite.IsValid() && invite.Partner != null && invitationPanel != null)
            PanelManager.ShowPanel(invitationPanel);
        PlayerSnapshot snapshot = PlayerSnapshot.GetInstance();
        Debug.Log("stage result: level " + snapshot.level + " (was " + snapshot.previousLevel + ")");
        if (snapshot.level > snapshot.previousLevel)
        {
            if (levelUpPanel != null)
                PanelManager.ShowPanel(levelUpPanel);
            if (AccountInfoManager.GetInstance().IsBonusLevelNear(snapshot.level, BonusLevelReach) && bonusLevelPanel != null)
                PanelManager.OpenPanel(bonusLevelPanel);
            AchievementProgress.GetInstance().ReportKind21(snapshot.level);
        }
        AchievementNotifier notifier = AchievementNotifier.GetInstance();
        if (notifier != null)
            notifier.rewardEnabled = true;
        if (HotDealManager.Instance != null)
            HotDealManager.Instance.QueueDeals(HotDealLocation);
    }

    // The wait popup's reply.
    public void Leave()
    {
        if (leaving)
            return;
        ServerConnectionManager.GetInstance().Request3005();
        if (menuPanel != null)
            menuPanel.Close();
        leaving = true;
        Debug.Log("stage result: leaving to the lobby");
    }

    public override void OnPhaseExit()
    {
        if (waitPopup != null)
            waitPopup.onReply -= Leave;
        PanelBase[] panels = { outcomePanel, outcomeSidePanel, menuPanel, waitPopup, stagePanel, extraPanel, touchEffectPanel };
        foreach (PanelBase panel in panels)
        {
            if (panel != null)
                panel.CloseImmediately();
        }
    }
}
