using KorvaEngine;

// Offers one fixed cash-shop package, named by its store product id: what it grants and its
// price, and a buy button. Without the product in the shop tables the popup closes as it opens;
// any successful cash purchase while it is enabled closes it.
public class PanelPopupCashPackage : PanelCashOfferBase
{
    public const string AmountFormatKey = "CashPackageAmount";

    // The shop catalogue's store product id of the offered package.
    public string storeProductId = "bowling.chips.package";
    public UILabel AmountLabel;
    public UILabel PriceLabel;
    public GameObject BuyButton;

    CashShopInfo product;

    public CashShopInfo Product { get { return product; } }

    void Start()
    {
        if (BuyButton != null)
            UIEventListener.Get(BuyButton).onClick = OnClickBuy;
    }

    void OnEnable() { StartListening(); }

    void OnDisable() { StopListening(); }

    public override void OnOpen(bool firstTime)
    {
        ShopInfoManager shop = ShopInfoManager.GetInstance();
        product = shop.FindCashShopInfo(storeProductId);
        if (product == null)
        {
            Debug.LogWarning(name + ": the shop has no product " + storeProductId + "; the popup closes");
            Close();
            return;
        }
        PackageItemInfo item = shop.GetFirstPackageItem(product.packageId);
        if (AmountLabel != null)
        {
            if (item != null)
                AmountLabel.text = Localization.instance.Format(AmountFormatKey, item.amount);
            else
                Debug.LogWarning(name + ": package " + product.packageId + " has no item to show");
        }
        if (PriceLabel != null)
            PriceLabel.text = shop.GetPriceText(product.storeProductId, product.price);
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked == BuyButton && product != null)
            ShopManager.GetInstance().Buy(product.id);
    }
}
