// Phase 1: opens the start screen, whose opening moves on to the title.
public class StartPhase : PhaseBase
{
    public PanelBase startPanel;

    public override void OnPhaseInit() { }
    public override void OnPhaseExit() { }

    public override void OnPhaseEnter()
    {
        if (startPanel != null && !startPanel.IsActiveSelf())
            PanelManager.OpenPanel(startPanel);
    }
}
