// One item of a cash-shop product's package.
public class PackageItemInfo
{
    public int packageId;
    // 0 to 5, as the purchase flow grants them.
    public int itemType;
    public int itemId;
    public long value;
    public long amount;
    public int lastValue;
}
