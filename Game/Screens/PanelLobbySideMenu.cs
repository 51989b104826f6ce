using System;
using KorvaEngine;

// The lobby's side menu: the back button (in place of the special-shop button on screens that
// lead back), the item list, the shop and the lobby's popup. The back key raises the back action while the back
// button is visible.
public class PanelLobbySideMenu : PanelBase
{
    public GameObject specialShopButton;
    public GameObject backButton;
    public GameObject itemButton;
    public GameObject shopButton;
    public GameObject popupButton;

    Action backAction;

    public override void OnOpen(bool firstTime)
    {
        if (!firstTime)
            return;
        if (ListenToClicks(OnClickButton, specialShopButton, backButton, itemButton, shopButton, popupButton) > 0)
            Debug.LogError(name + ": the side menu misses one of its buttons");
    }

    public override void OnUpdate()
    {
        if (backButton != null && backButton.activeSelf && !PanelManager.IsBlocking() &&
            TouchInput.IsBackKeyDown() && IsShown())
            RaiseBack();
    }

    public void ShowBack()
    {
        SetActive(specialShopButton, false);
        SetActive(backButton, true);
    }

    public void ShowShop()
    {
        SetActive(specialShopButton, true);
        SetActive(backButton, false);
    }

    public void SetBackAction(Action action)
    {
        backAction = action;
    }

    void RaiseBack()
    {
        if (backAction != null)
            backAction();
    }

    void OnClickButton(GameObject clicked)
    {
        if (clicked == backButton)
            RaiseBack();
        else if (clicked == specialShopButton)
            ShopEntryController.Open();
        else if (clicked == itemButton)
            AchievementNotifier.OpenItemPanel();
        else if (clicked == shopButton)
            ShopUI.OpenState0();
        else if (clicked == popupButton && PopupController.GetInstance() != null)
            PopupController.GetInstance().ShowPopupA();
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
