using KorvaEngine;

namespace GameStart
{
    // Stands in for a phase whose screens are not in the game yet: it logs its entry and exit so
    // that a run shows the flow reaching it, and does nothing else.
    public abstract class PlaceholderPhase : PhaseBase
    {
        public override void OnPhaseInit() { }
        public override void OnPhaseEnter() { Debug.Log("phase " + GetType().Name + " entered (" + GetEnterCount() + ")"); }
        public override void OnPhaseExit() { Debug.Log("phase " + GetType().Name + " left"); }
    }
}
