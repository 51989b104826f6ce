using KorvaEngine;

// Phase 10: the slot machine, paid with spin tickets (currency2). Armed, the screen waits for a
// spin; a spin sends request 3017 and waits for its result (message 4029), which the screen
// shows before the machine is armed again, or the next of a run of automatic spins starts.
public class SlotMachinePhase : SideGamePhase
{
    public PanelSlotMachine slotPanel;
    // Played when the player cannot pay a spin.
    public AudioClip[] noTicketClips = new AudioClip[0];
    // Automatic spins still to run after the current one.
    public int spinsLeft;

    public override void OnPhaseEnter()
    {
        Debug.Log("phase SlotMachinePhase entered (" + GetEnterCount() + ")");
        PlayerData.GetInstance().slotVisited = true;
        AchievementNotifier.SetShowing(true);
        OpenScreen(slotPanel);
        // Armed before the count is cleared: spins left from the last visit run one spin now.
        Arm();
        spinsLeft = 0;
        ServerConnectionManager.GetInstance().onSlotResult = OnResult;
        Debug.Log("slot machine: entered, " + PlayerData.GetInstance().currency2 + " tickets, mode " + GameModeState.GetInstance().mode);
    }

    public override void OnPhaseExit()
    {
        CloseScreen(slotPanel);
    }

    public void Arm()
    {
        if (spinsLeft != 0)
        {
            Spin();
            return;
        }
        AchievementNotifier.SetShowing(true);
        if (statusBar != null)
            statusBar.interactive = true;
        if (slotPanel != null)
            slotPanel.Open(OnSpinPressed);
        Debug.Log("slot machine: armed");
    }

    int CurrentOption()
    {
        if (PlayerData.GetInstance().freeSlotSpin)
            return 0;
        return slotPanel != null ? slotPanel.GetSelectedOption() : -1;
    }

    // count: the spins asked for; as many run as the tickets pay for.
    public void OnSpinPressed(int count)
    {
        int price = SlotMachineInfoManager.GetInstance().GetTicketValue((CommonDefine.SlotMachineTicketType)CurrentOption());
        if (price > 0)
            count = Mathf.Min(PlayerData.GetInstance().currency2 / price, count);
        Debug.Log("slot machine: " + count + " spins at " + price + " (option " + CurrentOption() + ")");
        if (count > 0)
        {
            spinsLeft = count;
            Spin();
            return;
        }
        ShopUI.OpenState6();
        SoundManager sound = SoundManager.GetInstance();
        if (sound == null || noTicketClips == null)
            return;
        foreach (AudioClip clip in noTicketClips)
        {
            if (clip != null)
                sound.PlayEffect(clip);
        }
    }

    public void Spin()
    {
        spinsLeft -= 1;
        AchievementNotifier.SetShowing(false);
        if (statusBar != null)
        {
            statusBar.RefreshTickets();
            statusBar.interactive = false;
        }
        int option = CurrentOption();
        if (slotPanel != null)
            slotPanel.BeginSpin();
        ServerConnectionManager.GetInstance().Request3017((byte)option);
    }

    // Message 4029; p1 is not used. The slot keeps this handler after the phase: a result that
    // comes later belongs to no screen and must not start the next spin from another phase.
    public void OnResult(bool ok, int p1, byte option, int p3, int p4, byte multiplier)
    {
        if (!IsActive())
        {
            Debug.LogWarning("slot machine: a result after leaving the machine is dropped");
            return;
        }
        Debug.Log("slot machine: result " + (ok ? "ok" : "refused") + ", option " + option + ", x" + multiplier);
        if (!ok)
        {
            Arm();
            return;
        }
        SlotMachineInfoManager table = SlotMachineInfoManager.GetInstance();
        int price = table.GetTicketValue((CommonDefine.SlotMachineTicketType)option);
        if (slotPanel != null)
            slotPanel.ShowResult(p3, price, multiplier, p4, OnResultShown);
        int kind = table.Evaluate(price, multiplier);
        table.SetLastResult(kind, p4 * multiplier);
        AnalyticsEvents.GetInstance().OnSlotMachine(((CommonDefine.SlotMachineTicketType)option).ToString());
        if (kind == 1)
            AchievementProgress.GetInstance().ReportKind24();
        else if (kind == 2)
            AchievementProgress.GetInstance().ReportKind25();
    }

    public void OnResultShown()
    {
        PlayerData.GetInstance().freeSlotSpin = false;
        Arm();
    }
}
