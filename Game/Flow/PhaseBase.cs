// The base of the game's phases: one scene component per phase, its object active only while the
// phase is current.
public abstract class PhaseBase : GameBehaviour
{
    // The phase is current.
    bool isActive;
    int enterCount;

    // The phase is being left; runs before its object is deactivated.
    public abstract void OnPhaseExit();
    // The phase has become current; runs after its object was activated.
    public abstract void OnPhaseEnter();
    // One-time set-up at the manager's start, while the phase object is still inactive.
    public abstract void OnPhaseInit();

    public void Init()
    {
        OnPhaseInit();
    }

    public void Enter()
    {
        isActive = true;
        enterCount += 1;
        OnPhaseEnter();
    }

    public void Exit()
    {
        OnPhaseExit();
        isActive = false;
    }

    public bool IsActive() { return isActive; }
    public int GetEnterCount() { return enterCount; }
}
