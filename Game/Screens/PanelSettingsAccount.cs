using KorvaEngine;

// The settings' social-account line: the linked account's name, or the link button and the
// not-linked text; it follows a link made while the screen is open.
public class PanelSettingsAccount : MonoBehaviour
{
    public const string NotLinkedKey = "SettingsNotLinked";

    public UILabel nameLabel;
    public GameObject linkButton;

    bool linked;

    void Start()
    {
        if (linkButton != null)
            UIEventListener.Get(linkButton).onClick = OnClick;
    }

    void OnEnable()
    {
        Refresh();
    }

    void Update()
    {
        if (PlayerData.GetInstance().IsSocialLinked() != linked)
            Refresh();
    }

    public void Refresh()
    {
        linked = PlayerData.GetInstance().IsSocialLinked();
        if (linkButton != null)
            linkButton.SetActive(!linked);
        if (nameLabel != null)
            nameLabel.text = linked ? SocialManager.GetInstance().userName : Localization.instance.Get(NotLinkedKey);
    }

    void OnClick(GameObject clicked)
    {
        if (clicked != linkButton)
            return;
        SocialRequests.RequestFriends(ok =>
        {
            if (ok)
                PopupController.GetInstance().ShowDailyPopup();
        });
    }
}
