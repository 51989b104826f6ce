using KorvaEngine;

// The shape the slot machine and the roulette share: their screen opens with the status bar and
// a reply popup, and both the popup's reply and the back button return to the lobby's home screen.
public abstract class SideGamePhase : PhaseBase
{
    // Its reply goes back to the lobby.
    public PanelReplyPopup backPopup;
    public PanelStatusBar statusBar;
    public GameObject backButton;

    public override void OnPhaseInit()
    {
        if (backButton != null)
            UIEventListener.Get(backButton).onClick = OnBackButton;
    }

    protected void OpenScreen(PanelBase screen)
    {
        PanelManager.OpenPanel(screen, new PanelBase[] { statusBar, backPopup });
        if (backPopup != null)
            backPopup.onReply += BackToLobby;
    }

    protected void CloseScreen(PanelBase screen)
    {
        if (backPopup != null)
            backPopup.onReply -= BackToLobby;
        foreach (PanelBase panel in new PanelBase[] { screen, backPopup, statusBar })
        {
            if (panel != null)
                panel.Close();
        }
    }

    public void BackToLobby()
    {
        LobbyPhase.SetPendingScreen(0);
        PhaseManager phases = PhaseManager.GetInstance();
        if (phases != null)
            phases.ChangePhase((int)CommonDefine.Phase.Lobby);
    }

    public void OnBackButton(GameObject button)
    {
        if (button == backButton)
            BackToLobby();
    }
}
