using KorvaEngine;

// A shop page of currency products: one slot per visible product of its product type, in table
// order, rebuilt on every opening, with the video offer above them where the page has one.
public class PanelShopProductList : PanelShopSlotList
{
    // Orders of up to six digits sort as text in their numeric order.
    public const string SlotNameFormat = "product-{0:D6}";

    public ShopVideoOfferSlot videoOfferSlot;
    public UITable table;
    public int productType;

    public override void Rebuild()
    {
        ClearSlots();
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
        if (!AddSlots<ShopProductSlot>(ShopInfoManager.GetInstance().GetProducts((CommonDefine.ProductType)productType),
                                       product => product.onSale, SlotNameFormat, table.transform))
            return;
        table.repositionPending = true;
        table.Reposition();
    }
}
