using KorvaEngine;

// The cash product offered after a match, with the match's value it is bought for.
public class PanelMatchOfferPopup : PanelCashOfferBase
{
    public const string ValueFormatKey = "OfferValue";

    public UILabel matchValueLabel;
    public UILabel firstValueLabel;
    public UILabel secondValueLabel;
    public GameObject buyButton;

    CashShopInfo product;

    public CashShopInfo Product { get { return product; } }

    void Start()
    {
        if (buyButton != null)
            UIEventListener.Get(buyButton).onClick = OnClickBuy;
    }

    void OnEnable() { StartListening(); }

    void OnDisable() { StopListening(); }

    static long MatchValue()
    {
        InGameItemController items = InGameItemController.GetInstance();
        return items != null ? items.gameValueA : 0;
    }

    // The product as the shop tables hold it now, looked up by the given one's id.
    public void SetProduct(CashShopInfo info)
    {
        product = info != null ? ShopInfoManager.GetInstance().FindCashShopInfoById(info.id) : null;
        if (product == null)
        {
            Debug.LogWarning(name + ": no such cash product to offer");
            return;
        }
        Localization texts = Localization.instance;
        if (matchValueLabel != null)
            matchValueLabel.text = texts.Format(LabelHelper.CountFormatKey, MatchValue());
        if (firstValueLabel != null)
            firstValueLabel.text = texts.Format(ValueFormatKey, product.referenceAmount.ToString("0.0", System.Globalization.CultureInfo.InvariantCulture));
        if (secondValueLabel != null)
            secondValueLabel.text = texts.Format(ValueFormatKey, product.price.ToString("0.0", System.Globalization.CultureInfo.InvariantCulture));
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked == buyButton && product != null)
            ShopManager.GetInstance().Buy(product.id, MatchValue());
    }
}
