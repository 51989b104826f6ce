// Opening it sends the game back to the title phase.
public class PanelReturnToTitle : PanelBase
{
    public override void OnOpen(bool firstTime)
    {
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Title);
    }
}
