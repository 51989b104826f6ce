using KorvaEngine;

// A popup that sells cash products: while it listens, the shop's notices start afresh, a
// successful purchase closes it (unless it says otherwise), and the notices gathered go to the
// server when it stops listening.
public class PanelCashOfferBase : PanelBase
{
    bool listening;

    public bool IsListening() { return listening; }

    protected void StartListening()
    {
        ShopManager shop = ShopManager.GetInstance();
        shop.ClearNotices();
        if (!listening)
            shop.AttachPurchaseListener(OnPurchaseFinished);
        listening = true;
    }

    protected void StopListening()
    {
        ShopManager shop = ShopManager.GetInstance();
        if (listening)
            shop.DetachPurchaseListener(OnPurchaseFinished);
        listening = false;
        shop.FlushNotices();
    }

    // Any product's purchase counts, not only the one offered.
    public virtual void OnPurchaseFinished(bool success, CashShopInfo product)
    {
        if (success)
            Close();
    }

    // A popup destroyed while listening must not be called by the next purchase.
    protected virtual void OnDestroy()
    {
        if (listening)
            ShopManager.GetInstance().DetachPurchaseListener(OnPurchaseFinished);
        listening = false;
    }
}
