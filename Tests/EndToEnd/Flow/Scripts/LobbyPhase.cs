namespace FlowLevel
{
    // The level's phase 3, with its music: counts its label from 0 to 1000 in a second.
    public class LobbyPhase : PhaseBase
    {
        public UILabel counter;

        public override void OnPhaseInit() { FlowProbe.Report("LobbyPhase init"); }

        public override void OnPhaseEnter()
        {
            FlowProbe.Report("LobbyPhase enter " + GetEnterCount());
            StartCoroutine(LabelHelper.CountUp(counter, 0.5f, 1.5f, 0, 1000, true));
        }

        public override void OnPhaseExit() { FlowProbe.Report("LobbyPhase exit"); }
    }
}
