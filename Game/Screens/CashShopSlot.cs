using KorvaEngine;

// One cash-shop product in a slot: its name and description, what its package's first item
// gives, its price and, for a product with a bonus, the bonus badge; the slot's buy button starts
// the store purchase.
public class CashShopSlot : MonoBehaviour
{
    public const string AmountFormatKey = "CashSlotAmount";
    public const string BonusFormatKey = "CashSlotBonus";

    public UILabel nameLabel;
    public UILabel descriptionLabel;
    public UILabel amountLabel;
    public UILabel priceLabel;
    public GameObject bonusBadge;
    public UILabel bonusLabel;
    public GameObject buyButton;

    CashShopInfo product;

    public CashShopInfo Product { get { return product; } }

    void Start()
    {
        if (buyButton != null)
            UIEventListener.Get(buyButton).onClick = OnClickBuy;
    }

    public void SetProduct(CashShopInfo info)
    {
        product = info;
        if (info == null)
        {
            Debug.LogWarning(name + ": no product to show");
            return;
        }
        // The table's number is the product's bonus (a percentage), 0 for none.
        bool bonus = info.number > 0f;
        if (bonusBadge != null)
            bonusBadge.SetActive(bonus);
        Localization texts = Localization.instance;
        if (bonus && bonusLabel != null)
            bonusLabel.text = texts.Format(BonusFormatKey, info.number);
        SetText(nameLabel, info.text1);
        SetText(descriptionLabel, info.text2);
        PackageItemInfo item = ShopInfoManager.GetInstance().GetFirstPackageItem(info.packageId);
        SetText(amountLabel, item != null ? texts.Format(AmountFormatKey, item.amount) : "");
        SetText(priceLabel, ShopInfoManager.GetInstance().GetPriceText(info.storeProductId, info.price));
    }

    void OnClickBuy(GameObject clicked)
    {
        if (clicked != buyButton)
            return;
        if (product == null)
        {
            Debug.LogWarning(name + ": buy pressed without a product");
            return;
        }
        ShopManager.GetInstance().Buy(product.id);
    }

    static void SetText(UILabel label, string text)
    {
        if (label != null)
            label.text = text ?? "";
    }
}
