using KorvaEngine;

// The shop page of packages (product type 4): one slot per visible package on sale, rebuilt on
// every opening. Closing it cancels the web queue's requests, the slots' pictures among them.
public class PanelShopPackageList : PanelShopSlotList
{
    public const int PackageProductType = 4;
    public const string SlotNameFormat = "package-{0:D6}";

    public UIGrid grid;

    public override void OnClose()
    {
        WWWManager queue = WWWManager.GetInstance();
        if (queue != null)
            queue.CancelAll();
    }

    public override void Rebuild()
    {
        ClearSlots();
        if (slotTemplate == null || grid == null)
        {
            Debug.LogError(name + ": the package list has no slot template or grid");
            return;
        }
        ShopInfoManager shop = ShopInfoManager.GetInstance();
        if (!AddSlots<ShopPackageSlot>(shop.GetProducts((CommonDefine.ProductType)PackageProductType),
                                       product => shop.IsOnSale(product.id) && product.onSale, SlotNameFormat, grid.transform))
            return;
        grid.repositionPending = true;
        grid.Reposition();
    }
}
