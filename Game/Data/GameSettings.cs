using KorvaEngine;

// The player's three switches: sound, the lobby's automatic popups (the settings screen's local
// notifications: the reminders go by it too) and the one the game server keeps as well (setting
// type 0). Saved as 0 for on and 1 for off, so a fresh install has all on.
public class GameSettings : MonoBehaviour
{
    public const string SoundPreference = "SettingSound";
    public const string PopupsPreference = "SettingPopups";
    public const string ServerSwitchPreference = "SettingServerSwitch";
    public const byte ServerSwitchType = 0;

    public static GameSettings Instance;

    public PanelBase settingsPanel;
    public PanelBase companionPanel;
    public PanelShopNoticePopup framePanel;
    public bool soundOn;
    public bool popupsOn;
    public bool serverSwitch;

    public static GameSettings GetInstance()
    {
        return Instance;
    }

    void Awake()
    {
        Instance = this;
        Load();
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }

    public void Load()
    {
        soundOn = PlayerPrefs.GetInt(SoundPreference, 0) == 0;
        popupsOn = PlayerPrefs.GetInt(PopupsPreference, 0) == 0;
        serverSwitch = PlayerPrefs.GetInt(ServerSwitchPreference, 0) == 0;
    }

    static void Store(string key, bool on)
    {
        PlayerPrefs.SetInt(key, on ? 0 : 1);
    }

    public void ApplySoundSetting()
    {
        SetSound(soundOn);
    }

    public void SetSound(bool on)
    {
        SoundManager sound = SoundManager.GetInstance();
        if (sound != null)
        {
            sound.SetMusicEnabled(on);
            sound.SetEffectsEnabled(on);
        }
        else
        {
            Debug.LogWarning("No sound manager to switch the sound " + (on ? "on" : "off"));
        }
        soundOn = on;
        Store(SoundPreference, on);
    }

    public void SetPopups(bool on)
    {
        popupsOn = on;
        Store(PopupsPreference, on);
    }

    // A change from the screen is reported to the game server; one taken from the server is not.
    public void SetServerSwitch(bool on, bool notify)
    {
        if (serverSwitch == on)
            return;
        serverSwitch = on;
        Store(ServerSwitchPreference, on);
        if (notify)
            ServerConnectionManager.GetInstance().Request3056(ServerSwitchType, on ? "True" : "False");
    }

    // One entry of the login reply's settings list; unknown types and values are ignored.
    public void ApplyServerSetting(int type, string value)
    {
        if (type != ServerSwitchType)
            return;
        bool on;
        if (!bool.TryParse((value ?? "").Trim(), out on))
        {
            Debug.LogWarning("The server's setting " + type + " is no boolean text: " + value);
            return;
        }
        SetServerSwitch(on, false);
    }

    public void ShowSettings()
    {
        PanelManager.ShowPanel(settingsPanel, new PanelBase[] { companionPanel, framePanel });
        framePanel.onClose -= CloseSettings;
        framePanel.onClose += CloseSettings;
    }

    public void CloseSettings()
    {
        framePanel.onClose -= CloseSettings;
        settingsPanel.Close();
        companionPanel.Close();
        framePanel.Close();
    }

    public bool IsSoundOn() { return soundOn; }

    public bool IsPopupsOn() { return popupsOn; }

    public bool IsServerSwitchOn() { return serverSwitch; }
}
