using KorvaEngine;
using VMNetworkFrameworkCS;

// Phase 11: the roulette, paid with currency0. The screen sends the spin request itself; the
// result comes as message 4058. A run of several spins goes on by itself, also across visits.
public class RoulettePhase : SideGamePhase
{
    public PanelRoulette roulettePanel;
    // Spins still to run after the current one; kept from the last visit.
    public int spinsLeft;

    public override void OnPhaseEnter()
    {
        Debug.Log("phase RoulettePhase entered (" + GetEnterCount() + ")");
        AchievementNotifier.SetShowing(true);
        OpenScreen(roulettePanel);
        Arm();
        ServerConnectionManager.GetInstance().onRouletteResult = OnResult;
        Debug.Log("roulette: entered, " + PlayerData.GetInstance().currency0 + " to spend");
    }

    public override void OnPhaseExit()
    {
        CloseScreen(roulettePanel);
    }

    public void Arm()
    {
        if (spinsLeft == 0)
        {
            AchievementNotifier.SetShowing(true);
            if (statusBar != null)
                statusBar.interactive = true;
            if (roulettePanel != null)
                roulettePanel.SetSpinHandler(OnSpinPressed);
            return;
        }
        if (statusBar != null)
            statusBar.RefreshBalances();
        if (roulettePanel != null)
            roulettePanel.SetSpinHandler(OnSpinPressed);
        OnSpinPressed(spinsLeft);
    }

    public void OnSpinPressed(int count)
    {
        long price = GameConfig.GetInstance().LotteryDrawCost;
        if (PlayerData.GetInstance().currency0 < price)
        {
            spinsLeft = 0;
            ShopUI.OpenState3();
            return;
        }
        spinsLeft = count - 1;
        AchievementNotifier.SetShowing(false);
        if (statusBar != null)
            statusBar.interactive = false;
        if (roulettePanel != null)
            roulettePanel.StartSpin(OnSpinStarted);
        AnalyticsEvents.GetInstance().OnRoulette();
    }

    public void OnSpinStarted()
    {
        if (roulettePanel != null)
            roulettePanel.ShowResult(OnSpinDone);
        Debug.Log("roulette: landed");
    }

    public void OnSpinDone()
    {
        Arm();
    }

    // Message 4058: only a result of type 1 is shown; a ball won joins the player's balls. The
    // slot keeps this handler after the phase: a late result re-arms no screen but its ball counts.
    public void OnResult(RouletteResultType resultType, CReward reward)
    {
        if (!IsActive())
        {
            Debug.LogWarning("roulette: a result after leaving the roulette is shown nowhere");
            if ((int)resultType == 1 && reward != null && reward.rewardType == RewardType.Ball)
                PlayerEquipment.GetInstance().AddBall(reward.itemId);
            return;
        }
        Debug.Log("roulette: result " + (int)resultType + (reward != null ? ", reward " + (int)reward.rewardType + " " + reward.itemId : ""));
        if ((int)resultType != 1)
        {
            Arm();
            return;
        }
        if (roulettePanel != null)
            roulettePanel.SetResult(resultType, reward);
        if (reward != null && reward.rewardType == RewardType.Ball)
            PlayerEquipment.GetInstance().AddBall(reward.itemId);
    }
}
