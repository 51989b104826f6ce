using System.Collections.Generic;
using KorvaEngine;

// One currency product of a shop page: its icon by category and item, the store's price, the
// amount in the layout made for its text length, the best and discount marks, and the buy button.
public class ShopProductSlot : ShopBuySlot
{
    public const string DiscountFormatKey = "ShopDiscount";
    // The strike line reaches this far beyond the printed second amount.
    public const float StretchMargin = 8f;

    // Icon sprites of the four product categories (the product types 0 to 3), by the item's icon index.
    public static readonly string[][] IconNames =
    {
        new[] { "shop_gold_1", "shop_gold_2" },
        new[] { "shop_chips_1", "shop_chips_2" },
        new[] { "shop_ticket_1", "shop_ticket_2" },
        new[] { "shop_pack_1", "shop_pack_2" },
    };

    public UILabel priceLabel;
    public UISprite iconSprite;
    // In ascending key order.
    public List<ShopAmountLayout> amountLayouts = new List<ShopAmountLayout>();
    public GameObject bestMark;
    public GameObject discountBadge;
    public UILabel discountLabel;

    protected override string Kind { get { return "product"; } }

    // The product's fields as the shop table gives them: the discount is its new marker, the best
    // mark its first flag.
    public override void Set(CashShopInfo info)
    {
        if (!BindProduct(info))
            return;
        int discount = info.newMarker;
        SetActive(discountBadge, discount != 0);
        if (discount != 0)
        {
            if (discountLabel != null)
                discountLabel.text = Localization.instance.Format(DiscountFormatKey, discount);
            SetActive(bestMark, false);
        }
        else
        {
            SetActive(bestMark, info.flag1);
        }
        PackageItemInfo[] items = ShopInfoManager.GetInstance().GetPackageItems(info.packageId);
        if (items == null || items.Length == 0)
        {
            Debug.LogWarning(name + ": product " + info.id + " has no package items; no icon, price or amount");
            return;
        }
        PackageItemInfo item = items[0];
        SetIcon(item);
        if (priceLabel != null)
            priceLabel.text = ShopInfoManager.GetInstance().GetPriceText(info.storeProductId, info.price);
        SetAmounts(item.amount, item.value);
    }

    void SetIcon(PackageItemInfo item)
    {
        int category = (int)Product.productType;
        if (iconSprite == null || category < 0 || category >= IconNames.Length)
            return;
        string[] names = IconNames[category];
        iconSprite.spriteName = names[Mathf.Clamp(item.lastValue, 0, names.Length - 1)];
    }

    // The granted amount and the product's normal amount: a layout shows the plain amount when
    // there is no normal amount or it is not below the granted one, else both.
    public void SetAmounts(long amount, long normalAmount)
    {
        if (amountLayouts == null || amountLayouts.Count == 0)
            return;
        string a = WebRequestHelper.FormatShortNumber(amount, false);
        string b = WebRequestHelper.FormatShortNumber(normalAmount, false);
        int key = Mathf.Clamp(a.Length, amountLayouts[0].key, amountLayouts[amountLayouts.Count - 1].key);
        foreach (ShopAmountLayout layout in amountLayouts)
        {
            if (layout == null)
                continue;
            if (layout.key != key)
            {
                SetActive(layout.firstObject, false);
                SetActive(layout.secondObject, false);
                continue;
            }
            bool plain = normalAmount == 0 || amount <= normalAmount || layout.secondObject == null;
            SetActive(layout.firstObject, plain);
            SetActive(layout.secondObject, !plain);
            if (layout.amountLabel != null)
                layout.amountLabel.text = a;
            if (layout.secondAmountLabel != null)
            {
                layout.secondAmountLabel.text = b;
                if (layout.stretchTransform != null)
                {
                    Vector3 scale = layout.stretchTransform.localScale;
                    float width = LabelHelper.MeasureText(layout.secondAmountLabel, b).x;
                    layout.stretchTransform.localScale = new Vector3(width + StretchMargin, scale.y, scale.z);
                }
            }
            if (layout.amountLabelCopy != null)
                layout.amountLabelCopy.text = a;
        }
    }

    // The layout that shows now, -1 for none.
    public int GetShownLayout()
    {
        for (int i = 0; i < amountLayouts.Count; ++i)
        {
            ShopAmountLayout layout = amountLayouts[i];
            if (layout != null && ((layout.firstObject != null && layout.firstObject.activeSelf) ||
                                   (layout.secondObject != null && layout.secondObject.activeSelf)))
                return i;
        }
        return -1;
    }

    static void SetActive(GameObject target, bool active)
    {
        if (target != null)
            target.SetActive(active);
    }
}
