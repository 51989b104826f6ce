namespace FlowLevel
{
    // The level's phase 0: the menu's phase.
    public class BootPhase : PhaseBase
    {
        public override void OnPhaseInit() { FlowProbe.Report("BootPhase init"); }
        public override void OnPhaseEnter() { FlowProbe.Report("BootPhase enter " + GetEnterCount()); }
        public override void OnPhaseExit() { FlowProbe.Report("BootPhase exit"); }
    }
}
