using KorvaEngine;

// The settings' three on/off pairs (sound, local notifications, server notifications), saved by
// the game settings; turning the server's one changes it on the server too.
public class PanelSettingsGameOptions : MonoBehaviour
{
    public UICheckbox soundOn;
    public UICheckbox soundOff;
    public UICheckbox localPushOn;
    public UICheckbox localPushOff;
    public UICheckbox serverPushOn;
    public UICheckbox serverPushOff;
    public GameObject popupButton;

    void Start()
    {
        if (popupButton != null)
            UIEventListener.Get(popupButton).onClick = OnClick;
    }

    void OnEnable()
    {
        GameSettings settings = GameSettings.GetInstance();
        if (settings == null)
        {
            Debug.LogError("settings: no game settings to show");
            return;
        }
        Check(soundOn, soundOff, settings.IsSoundOn());
        Check(localPushOn, localPushOff, settings.IsPopupsOn());
        Check(serverPushOn, serverPushOff, settings.IsServerSwitchOn());
        if (soundOn != null)
            soundOn.onStateChange += OnSound;
        if (localPushOn != null)
            localPushOn.onStateChange += OnLocalPush;
        if (serverPushOn != null)
            serverPushOn.onStateChange += OnServerPush;
    }

    void OnDisable()
    {
        if (soundOn != null)
            soundOn.onStateChange -= OnSound;
        if (localPushOn != null)
            localPushOn.onStateChange -= OnLocalPush;
        if (serverPushOn != null)
            serverPushOn.onStateChange -= OnServerPush;
    }

    static void Check(UICheckbox on, UICheckbox off, bool value)
    {
        if (on != null)
            on.isChecked = value;
        if (off != null)
            off.isChecked = !value;
    }

    void OnSound(bool state)
    {
        GameSettings settings = GameSettings.GetInstance();
        if (settings != null)
            settings.SetSound(state);
    }

    void OnLocalPush(bool state)
    {
        GameSettings settings = GameSettings.GetInstance();
        if (settings != null)
            settings.SetPopups(state);
    }

    void OnServerPush(bool state)
    {
        GameSettings settings = GameSettings.GetInstance();
        if (settings != null)
            settings.SetServerSwitch(state, true);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == popupButton)
            PopupController.GetInstance().ShowPopupE();
    }
}
