using KorvaEngine;

// The shop's waiting panel, with the purchase text or the shop's other waiting text.
public class PanelShopWaiting : PanelBase
{
    public const string PurchaseKey = "ShopWaitingPurchase";
    public const string OtherKey = "ShopWaitingOther";

    public UILabel label;

    public void ShowPurchase() { ShowWith(PurchaseKey); }

    public void ShowOther() { ShowWith(OtherKey); }

    void ShowWith(string key)
    {
        if (label != null)
            label.text = Localization.instance.Get(key);
        PanelManager.ShowPanel(this);
    }
}
