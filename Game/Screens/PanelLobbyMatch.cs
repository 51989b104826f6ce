// The lobby's match screen: its play button starts the online match of the mode the home screen
// chose (random, the second kind, or the invited friend) on the screen's stage.
public class PanelLobbyMatch : PanelLobbyEntry
{
    bool option;

    protected override CommonDefine.Phase EntryPhase { get { return CommonDefine.Phase.MatchReady; } }

    public void SetOption(bool value) { option = value; }
    public bool GetOption() { return option; }
}
