using KorvaEngine;

// The equipment page of the shop, with a ball tab and a pin-set tab.
public class PanelShopBall : PanelBase
{
    // The two tabs' lists.
    public GameObject ballList;
    public GameObject pinList;
    public UICheckbox ballTab;
    public UICheckbox pinTab;

    void Start()
    {
        if (ballTab != null)
            UIEventListener.Get(ballTab.gameObject).onClick = OnClickTab;
        if (pinTab != null)
            UIEventListener.Get(pinTab.gameObject).onClick = OnClickTab;
    }

    void OnClickTab(GameObject clicked)
    {
        if (ballTab != null && clicked == ballTab.gameObject)
            SelectTab(0);
        else if (pinTab != null && clicked == pinTab.gameObject)
            SelectTab(1);
    }

    public void SelectTab(int tab)
    {
        if (ballList != null)
            ballList.SetActive(tab == 0);
        if (pinList != null)
            pinList.SetActive(tab == 1);
        if (ballTab != null)
            ballTab.isChecked = tab == 0;
        if (pinTab != null)
            pinTab.isChecked = tab == 1;
    }
}
