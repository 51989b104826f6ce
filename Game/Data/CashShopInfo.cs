// One cash-shop product, bought with real money through the platform store.
public class CashShopInfo
{
    public string text1 = "";
    public string storeProductId = "";
    public string text2 = "";
    public string text3 = "";
    public string text4 = "";
    public int id;
    public CommonDefine.ProductType productType;
    public int packageId;
    // False: bought once, then no more.
    public bool repeatable;
    // 0 always on sale; 2 for a time from the player's start date; else until the server's end time.
    public int saleKind;
    public float saleSeconds;
    public float referenceAmount;
    public float price;
    public float number;
    public bool flag1;
    public int order;
    public bool onSale;
    public int newMarker;
}
