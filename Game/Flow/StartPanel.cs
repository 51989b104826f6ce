// The start screen: each opening moves on to the title phase.
public class StartPanel : PanelBase
{
    public override void OnOpen(bool firstTime)
    {
        PhaseManager.GetInstance().ChangePhase((int)CommonDefine.Phase.Title);
    }
}
