using KorvaEngine;

// The title's notice picture with an OK button: the button, as a tap on the picture does, closes
// it and, when the notice names a lobby action, hands that action to the lobby. A notice without
// an action closes too: otherwise its popup could never be dismissed.
public class PanelNoticeImagePopup : PanelNotice
{
    public const int NoAction = -1;

    public GameObject okButton;

    void Start()
    {
        if (okButton != null)
            UIEventListener.Get(okButton).onClick = OnClickOk;
    }

    void OnClickOk(GameObject clicked)
    {
        if (clicked == okButton)
            Follow();
    }
}
