using KorvaEngine;

// Tells the player a newer version is out; its button opens the application's store page.
public class PanelPopupUpdate : PanelBase
{
    public GameObject storeButton;
    // The store page of the application, a setting of the build.
    public string storeAddress = "";

    void Start()
    {
        if (storeButton != null)
            UIEventListener.Get(storeButton).onClick = OnClickStore;
    }

    void OnClickStore(GameObject clicked)
    {
        if (string.IsNullOrEmpty(storeAddress))
        {
            Debug.LogWarning(name + ": no store page address is set");
            return;
        }
        Application.OpenURL(storeAddress);
    }
}
