using KorvaEngine;

// The lobby's home menu: its mode buttons record the kind of game and the lobby screen that
// prepares it (the lobby opens that screen once no popup covers it); the invitation button opens
// the friend invitation.
public class PanelLobbyPlayMenu : PanelBase
{
    public GameObject firstModeButton;
    public GameObject secondModeButton;
    public GameObject invitationButton;
    public GameObject thirdModeButton;

    public override void OnOpen(bool firstTime)
    {
        if (!firstTime)
            return;
        foreach (GameObject button in new[] { firstModeButton, secondModeButton, invitationButton, thirdModeButton })
        {
            if (button == null)
                Debug.LogError(name + ": the play menu misses one of its buttons");
            else
                UIEventListener.Get(button).onClick = OnClickButton;
        }
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == firstModeButton)
            Choose(CommonDefine.GameMode.RandomMatch, 1);
        else if (clicked == secondModeButton)
            Choose(CommonDefine.GameMode.SecondMatch, 2);
        else if (clicked == invitationButton)
            InvitePopup.ShowScenePopup();
        else if (clicked == thirdModeButton)
            Choose(CommonDefine.GameMode.SecondMatch, 1);
    }

    static void Choose(CommonDefine.GameMode mode, int screen)
    {
        GameModeState.GetInstance().mode = (int)mode;
        LobbyPhase.SetPendingScreen(screen);
    }
}
