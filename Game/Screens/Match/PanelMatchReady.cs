// The versus panel under the names the match-ready phase calls its steps by.
public class PanelMatchReady : PanelMatchVersus
{
    public void ShowLocalPlayer() { ShowLocal(); }

    // The last step: the stakes are revealed and the panel closes, after which the phase tells
    // the server it is ready.
    public void ShowVersus() { ShowResult(); }

    public void Leave() { Cancel(); }
}
