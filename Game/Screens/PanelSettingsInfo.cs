using System;
using KorvaEngine;

// The settings' information lines: the version, a popup whose first showing the server hears of
// (marker 33) and the support page, which is opened for the player's login id. The id authorises purchases through the web API, so it goes into the
// address escaped and only over https.
public class PanelSettingsInfo : MonoBehaviour
{
    public const string VersionKey = "SettingsVersion";

    public UILabel versionLabel;
    public UILabel secondLabel;
    public GameObject popupButton;
    public GameObject supportButton;

    void Start()
    {
        if (versionLabel != null)
            versionLabel.text = Localization.instance.Format(VersionKey, TitlePhase.ClientVersion, TableDownloader.GetInstance().GetVersion());
        if (secondLabel != null)
            secondLabel.text = "";
        if (popupButton != null)
            UIEventListener.Get(popupButton).onClick = OnClick;
        if (supportButton != null)
            UIEventListener.Get(supportButton).onClick = OnClick;
    }

    // The support page's address for a login id; null (and an error logged) unless the prefix is
    // an https address.
    public static string SupportAddress(string prefix, string loginId, string suffix)
    {
        if (string.IsNullOrEmpty(prefix) || !prefix.StartsWith("https://", StringComparison.OrdinalIgnoreCase))
        {
            Debug.LogError("settings: the support page prefix \"" + prefix + "\" is not an https address; the page is not opened");
            return null;
        }
        return prefix + Uri.EscapeDataString(loginId ?? "") + (suffix ?? "");
    }

    void OnClick(GameObject clicked)
    {
        if (clicked == popupButton)
        {
            PopupController.GetInstance().ShowMarkedPopupC();
            return;
        }
        if (clicked != supportButton)
            return;
        GameSetup setup = GameSetup.Current;
        string address = SupportAddress(setup.GetText(GameSetup.SupportPagePrefix), PlayerData.GetInstance().loginId,
                                         setup.GetText(GameSetup.SupportPageSuffix));
        if (address != null)
            Application.OpenURL(address);
    }
}
