using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// A shop page of currency products: one slot per visible product of its product type, in table
// order, rebuilt on every opening, with the video offer above them where the page has one.
public class PanelShopProductList : PanelBase
{
    // Orders of up to six digits sort as text in their numeric order.
    public const string SlotNameFormat = "product-{0:D6}";

    public ShopVideoOfferSlot videoOfferSlot;
    public GameObject slotTemplate;
    public UITable table;
    public int productType;

    readonly List<GameObject> slots = new List<GameObject>();

    public List<GameObject> Slots { get { return slots; } }

    // A copy of the template, named, with its slot component; none (logged, the copy destroyed)
    // when the template has no such component.
    public static T MakeSlot<T>(GameObject template, string slotName) where T : Component
    {
        var slotObject = (GameObject)Instantiate(template);
        T slot = slotObject.GetComponent<T>();
        if (slot == null)
        {
            Debug.LogError("shop: the slot template " + template.name + " has no " + typeof(T).Name);
            DestroyImmediate(slotObject);
            return null;
        }
        slotObject.name = slotName;
        return slot;
    }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && slotTemplate != null)
            slotTemplate.SetActive(false);
        Rebuild();
    }

    public void Rebuild()
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
        if (videoOfferSlot != null)
        {
            VideoAdManager videos = ShopVideoOfferSlot.Videos();
            if (GameConfig.GetInstance().VideoRewardsEnabled && videos != null && videos.CanShowVideo())
                videoOfferSlot.Show();
            else
                videoOfferSlot.Hide();
        }
        if (slotTemplate == null || table == null)
        {
            Debug.LogError(name + ": the product list has no slot template or table");
            return;
        }
        foreach (CashShopInfo product in ShopInfoManager.GetInstance().GetProducts((CommonDefine.ProductType)productType))
        {
            if (!product.onSale)
                continue;
            ShopProductSlot slot = MakeSlot<ShopProductSlot>(slotTemplate, string.Format(CultureInfo.InvariantCulture, SlotNameFormat, product.order));
            if (slot == null)
                return;
            slot.Set(product);
            GameObject slotObject = slot.gameObject;
            slotObject.SetActive(true);
            GameUtil.SetParentKeepLocal(slotObject.transform, table.transform);
            slots.Add(slotObject);
        }
        table.repositionPending = true;
        table.Reposition();
    }
}
