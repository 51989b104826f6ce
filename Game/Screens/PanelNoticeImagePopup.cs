using KorvaEngine;

// A notice picture; its button closes it and, when the notice names a lobby action, hands that
// action to the lobby.
public class PanelNoticeImagePopup : PanelBase
{
    public const int NoAction = -1;

    public GameObject okButton;
    public UITexture image;

    int action = NoAction;

    void Start()
    {
        if (okButton != null)
            UIEventListener.Get(okButton).onClick = OnClick;
    }

    public void SetNotice(Texture texture, int noticeAction)
    {
        if (image != null)
            image.mainTexture = texture;
        action = noticeAction;
    }

    // A notice without an action closes too: otherwise its popup could never be dismissed.
    void OnClick(GameObject clicked)
    {
        if (clicked != okButton)
            return;
        if (action != NoAction)
            LobbyPhase.SetPendingAction(action);
        Close();
    }
}
