// The lobby's stage screen: its play button starts the single-player game on the screen's stage.
public class PanelLobbyStage : PanelLobbyEntry
{
    protected override CommonDefine.Phase EntryPhase { get { return CommonDefine.Phase.StageReady; } }
}
