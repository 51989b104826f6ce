using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The shop page of packages (product type 4): one slot per visible package on sale, rebuilt on
// every opening. Closing it cancels the web queue's requests, the slots' pictures among them.
public class PanelShopPackageList : PanelBase
{
    public const int PackageProductType = 4;
    public const string SlotNameFormat = "package-{0:D6}";

    public GameObject slotTemplate;
    public UIGrid grid;

    readonly List<GameObject> slots = new List<GameObject>();

    public List<GameObject> Slots { get { return slots; } }

    public override void OnOpen(bool firstTime)
    {
        if (firstTime && slotTemplate != null)
            slotTemplate.SetActive(false);
        Rebuild();
    }

    public override void OnClose()
    {
        WWWManager queue = WWWManager.GetInstance();
        if (queue != null)
            queue.CancelAll();
    }

    public void Rebuild()
    {
        foreach (GameObject slot in slots)
        {
            if (slot != null)
                DestroyImmediate(slot);
        }
        slots.Clear();
        if (slotTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the package list has no slot template or grid");
            return;
        }
        ShopInfoManager shop = ShopInfoManager.GetInstance();
        foreach (CashShopInfo product in shop.GetProducts((CommonDefine.ProductType)PackageProductType))
        {
            if (!shop.IsOnSale(product.id) || !product.onSale)
                continue;
            ShopPackageSlot slot = PanelShopProductList.MakeSlot<ShopPackageSlot>(slotTemplate,
                string.Format(CultureInfo.InvariantCulture, SlotNameFormat, product.order));
            if (slot == null)
                return;
            slot.Set(product);
            GameObject slotObject = slot.gameObject;
            slotObject.SetActive(true);
            GameUtil.SetParentKeepLocal(slotObject.transform, grid.transform);
            slots.Add(slotObject);
        }
        grid.repositionPending = true;
        grid.Reposition();
    }
}
