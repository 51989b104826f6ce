using System;
using KorvaEngine;

// The lobby's top bar: the home button on the home screen, the back button on the others, which
// calls the lobby's back callback.
public class PanelLobbyTop : PanelBase
{
    public GameObject homeButton;
    public GameObject backButton;

    public Action backCallback;

    void Start()
    {
        if (backButton == null)
            Debug.LogError(name + ": the top bar has no back button");
        else
            UIEventListener.Get(backButton).onClick = OnClickBack;
    }

    void OnClickBack(GameObject clicked)
    {
        RaiseBack();
    }

    void RaiseBack()
    {
        Action callback = backCallback;
        if (callback != null)
            callback();
    }

    public void ShowHomeButton() { SetButtons(true); }
    public void ShowBackButton() { SetButtons(false); }

    void SetButtons(bool home)
    {
        if (homeButton != null)
            homeButton.SetActive(home);
        if (backButton != null)
            backButton.SetActive(!home);
    }
}
