using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// What the shop sells, from six tables: the cash-shop products and their packages, the ball and
// pin-set offers bought with game currency, a small value table and the refill offers; and the
// sale end times the server announces for timed products.
public class ShopInfoManager
{
    public const string ProductTableFile = "shop_product_table.txt";
    public const string PackageTableFile = "shop_package_table.txt";
    public const string BallOfferTableFile = "shop_ball_table.txt";
    public const string PinOfferTableFile = "shop_pin_table.txt";
    public const string ItemValueTableFile = "shop_value_table.txt";
    public const string RefillTableFile = "shop_refill_table.txt";
    static readonly int[] ProductTypes = { 0, 1, 2, 3, 4, 5, 99 };
    // The product descriptions write a line break as this sequence.
    const string LineBreakMark = "\\n";
    const string PriceFormatKey = "Shop/PriceFormat";
    const string CurrencyText = "$";
    const int ItemKeyOfConfiguration = 100;

    static ShopInfoManager s_Instance;

    readonly Dictionary<int, List<CashShopInfo>> m_Products = new Dictionary<int, List<CashShopInfo>>();
    readonly Dictionary<int, List<PackageItemInfo>> m_Packages = new Dictionary<int, List<PackageItemInfo>>();
    readonly List<BallOfferInfo> m_BallOffers = new List<BallOfferInfo>();
    readonly List<PinOfferInfo> m_PinOffers = new List<PinOfferInfo>();
    readonly List<ItemValueInfo> m_ItemValues = new List<ItemValueInfo>();
    readonly Dictionary<int, DateTime> m_SaleEnds = new Dictionary<int, DateTime>();
    // Refills by id, and their ids in table order for the lookup by amount.
    readonly Dictionary<int, RefillInfo> m_Refills = new Dictionary<int, RefillInfo>();
    readonly List<RefillInfo> m_RefillOrder = new List<RefillInfo>();
    readonly List<string> m_StoreProductIds = new List<string>();

    public static ShopInfoManager GetInstance()
    {
        if (s_Instance == null)
            s_Instance = new ShopInfoManager();
        return s_Instance;
    }

    // Rows that do not convert, or repeat the id of an earlier row (which stays), are left out and
    // reported.
    public void LoadTables()
    {
        ReadCashShopTable();
        ReadPackageTable();
        ReadBallOfferTable();
        ReadPinOfferTable();
        ReadItemValueTable();
        ReadRefillTable();
    }

    static void RefuseRepeat(HashSet<int> seen, int id, string what)
    {
        if (!seen.Add(id))
            throw new TableRows.RowException(what + " " + id + " is listed twice");
    }

    void ReadCashShopTable()
    {
        m_StoreProductIds.Clear();
        m_Products.Clear();
        foreach (int type in ProductTypes)
            m_Products[type] = new List<CashShopInfo>();
        var seen = new HashSet<int>();
        CashShopInfo row = null;
        bool enabled = false;
        TableRows.ReadSkippingBadRows(ProductTableFile,
            () => { row = new CashShopInfo(); enabled = false; },
            (tag, value) =>
            {
                switch (tag)
                {
                    case "text1": row.text1 = value; break;
                    case "storeId": row.storeProductId = value; break;
                    case "text2": row.text2 = value.Replace(LineBreakMark, "\n"); break;
                    case "text3": row.text3 = value; break;
                    case "text4": row.text4 = value; break;
                    case "id": row.id = TableRows.Int(value); break;
                    case "type": row.productType = (CommonDefine.ProductType)TableRows.Int(value); break;
                    case "package": row.packageId = TableRows.Int(value); break;
                    case "repeatable": row.repeatable = TableRows.Bool(value); break;
                    case "saleKind": row.saleKind = TableRows.Int(value); break;
                    case "saleHours": row.saleSeconds = TableRows.Float(value) * 60f * 60f; break;
                    case "reference": row.referenceAmount = TableRows.Float(value) * 0.01f; break;
                    case "price": row.price = TableRows.Float(value) * 0.01f; break;
                    case "number": row.number = TableRows.Float(value); break;
                    case "flag1": row.flag1 = TableRows.Bool(value); break;
                    case "order": row.order = TableRows.Int(value); break;
                    case "onSale": row.onSale = TableRows.Bool(value); break;
                    case "new": row.newMarker = TableRows.Int(value); break;
                    case "enable": enabled = DisplayUtil.ListHasOne(value); break;
                }
            },
            () =>
            {
                List<CashShopInfo> list;
                if (!enabled || !m_Products.TryGetValue((int)row.productType, out list))
                    return;
                RefuseRepeat(seen, row.id, "product");
                list.Add(row);
                m_StoreProductIds.Add(row.storeProductId);
            });
    }

    void ReadPackageTable()
    {
        m_Packages.Clear();
        PackageItemInfo row = null;
        TableRows.ReadSkippingBadRows(PackageTableFile,
            () => row = new PackageItemInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "package": row.packageId = TableRows.Int(value); break;
                    case "itemType": row.itemType = TableRows.Int(value); break;
                    case "itemId": row.itemId = TableRows.Int(value); break;
                    case "value": row.value = TableRows.Long(value); break;
                    case "amount": row.amount = TableRows.Long(value); break;
                    case "last": row.lastValue = TableRows.Int(value); break;
                }
            },
            () =>
            {
                List<PackageItemInfo> items;
                if (!m_Packages.TryGetValue(row.packageId, out items))
                    m_Packages[row.packageId] = items = new List<PackageItemInfo>();
                items.Add(row);
            });
    }

    void ReadBallOfferTable()
    {
        m_BallOffers.Clear();
        var seen = new HashSet<int>();
        BallOfferInfo row = null;
        TableRows.ReadSkippingBadRows(BallOfferTableFile,
            () => row = new BallOfferInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "name": row.name = value; break;
                    case "id": row.id = TableRows.Int(value); break;
                    case "ballId": row.ballId = TableRows.Int(value); break;
                    case "level": row.levelThreshold = TableRows.Int(value); break;
                    case "currencyBelow": row.currencyBelow = TableRows.Int(value); break;
                    case "priceBelow": row.priceBelow = TableRows.Int(value); break;
                    case "currencyFrom": row.currencyFrom = TableRows.Int(value); break;
                    case "priceFrom": row.priceFrom = TableRows.Int(value); break;
                    case "order": row.order = TableRows.Int(value); break;
                    case "onSale": row.onSale = TableRows.Int(value); break;
                    case "new": row.newMarker = TableRows.Int(value); break;
                }
            },
            () =>
            {
                RefuseRepeat(seen, row.id, "ball offer");
                m_BallOffers.Add(row);
            });
    }

    void ReadPinOfferTable()
    {
        m_PinOffers.Clear();
        var seen = new HashSet<int>();
        PinOfferInfo row = null;
        TableRows.ReadSkippingBadRows(PinOfferTableFile,
            () => row = new PinOfferInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "name": row.name = value; break;
                    case "id": row.id = TableRows.Int(value); break;
                    case "pinSetId": row.pinSetId = TableRows.Int(value); break;
                    case "currency": row.currency = TableRows.Int(value); break;
                    case "price": row.price = TableRows.Int(value); break;
                    case "onSale": row.onSale = TableRows.Bool(value); break;
                    case "order": row.order = TableRows.Int(value); break;
                    case "new": row.newMarker = TableRows.Int(value); break;
                }
            },
            () =>
            {
                RefuseRepeat(seen, row.id, "pin-set offer");
                m_PinOffers.Add(row);
            });
    }

    void ReadItemValueTable()
    {
        m_ItemValues.Clear();
        var seen = new HashSet<int>();
        ItemValueInfo row = null;
        TableRows.ReadSkippingBadRows(ItemValueTableFile,
            () => row = new ItemValueInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": row.id = TableRows.Int(value); break;
                    case "itemKey": row.itemKey = TableRows.Int(value); break;
                    case "value1": row.value1 = TableRows.Int(value); break;
                    case "value2": row.value2 = TableRows.Int(value); break;
                }
            },
            () =>
            {
                RefuseRepeat(seen, row.id, "value");
                m_ItemValues.Add(row);
            });
    }

    void ReadRefillTable()
    {
        m_Refills.Clear();
        m_RefillOrder.Clear();
        RefillInfo row = null;
        TableRows.ReadSkippingBadRows(RefillTableFile,
            () => row = new RefillInfo(),
            (tag, value) =>
            {
                switch (tag)
                {
                    case "id": row.id = TableRows.Int(value); break;
                    case "lower": row.lowerBound = TableRows.Long(value); break;
                    case "upper": row.upperBound = TableRows.Long(value); break;
                    case "offer": row.offer = TableRows.Int(value); break;
                }
            },
            () =>
            {
                if (m_Refills.ContainsKey(row.id))
                    throw new TableRows.RowException("refill " + row.id + " is listed twice");
                m_Refills.Add(row.id, row);
                m_RefillOrder.Add(row);
            });
    }

    public CashShopInfo[] GetProducts(CommonDefine.ProductType type)
    {
        List<CashShopInfo> list;
        return m_Products.TryGetValue((int)type, out list) ? list.ToArray() : new CashShopInfo[0];
    }

    public CashShopInfo FindCashShopInfoById(int id)
    {
        foreach (int type in ProductTypes)
        {
            List<CashShopInfo> list;
            if (!m_Products.TryGetValue(type, out list))
                continue;
            CashShopInfo found = list.Find(product => product.id == id);
            if (found != null)
                return found;
        }
        return null;
    }

    public CashShopInfo FindCashShopInfo(string storeProductId)
    {
        foreach (int type in ProductTypes)
        {
            List<CashShopInfo> list;
            if (!m_Products.TryGetValue(type, out list))
                continue;
            CashShopInfo found = list.Find(product => product.storeProductId == storeProductId);
            if (found != null)
                return found;
        }
        return null;
    }

    public PackageItemInfo[] GetPackageItems(int packageId)
    {
        List<PackageItemInfo> items;
        return m_Packages.TryGetValue(packageId, out items) ? items.ToArray() : null;
    }

    public PackageItemInfo GetFirstPackageItem(int packageId)
    {
        List<PackageItemInfo> items;
        return m_Packages.TryGetValue(packageId, out items) && items.Count > 0 ? items[0] : null;
    }

    public BallOfferInfo[] GetBallOffers() { return m_BallOffers.ToArray(); }

    // An offer after the table's, as a test level's fixture gives it.
    public void AddBallOffer(BallOfferInfo offer)
    {
        if (offer != null)
            m_BallOffers.Add(offer);
    }
    public void AddPinOffer(PinOfferInfo offer)
    {
        if (offer != null)
            m_PinOffers.Add(offer);
    }

    // A product after the table's, with its package's items, as a test level's fixture gives it.
    public void AddProduct(CashShopInfo product, params PackageItemInfo[] items)
    {
        if (product == null)
            return;
        List<CashShopInfo> list;
        if (!m_Products.TryGetValue((int)product.productType, out list))
            m_Products[(int)product.productType] = list = new List<CashShopInfo>();
        list.Add(product);
        m_StoreProductIds.Add(product.storeProductId);
        foreach (PackageItemInfo item in items)
        {
            List<PackageItemInfo> package;
            if (!m_Packages.TryGetValue(item.packageId, out package))
                m_Packages[item.packageId] = package = new List<PackageItemInfo>();
            package.Add(item);
        }
    }

    public PinOfferInfo[] GetPinOffers() { return m_PinOffers.ToArray(); }
    public string[] GetStoreProductIds() { return m_StoreProductIds.ToArray(); }

    // Item 100's value is the configuration's, whatever the table says.
    public int GetItemValue(int itemKey)
    {
        if (itemKey == ItemKeyOfConfiguration)
            return GameConfig.GetInstance().Item100Value;
        ItemValueInfo row = m_ItemValues.Find(value => value.itemKey == itemKey);
        return row != null ? row.value2 : 0;
    }

    // The store's localized price, else the amount in the default price format.
    public string GetPriceText(string storeProductId, float amount)
    {
        PurchaseManager purchases = PurchaseManager.GetInstance();
        string text = purchases != null ? purchases.GetProductText(storeProductId) : null;
        if (!string.IsNullOrEmpty(text))
            return text;
        return Localization.instance.Format(PriceFormatKey, CurrencyText, amount.ToString("0.00", CultureInfo.InvariantCulture));
    }

    public void SetProductEndTime(int productId, double seconds)
    {
        DateTime now = GameUtil.Now;
        // Held to the calendar: the server's seconds may be anything.
        double latest = (DateTime.MaxValue - now).TotalSeconds - 1, earliest = -(now - DateTime.MinValue).TotalSeconds + 1;
        if (double.IsNaN(seconds))
            seconds = 0;
        m_SaleEnds[productId] = now.AddSeconds(Math.Max(earliest, Math.Min(latest, seconds)));
    }

    public bool IsTimedProduct(int productId)
    {
        CashShopInfo product = FindCashShopInfoById(productId);
        return product != null && product.saleKind != 0;
    }

    public bool IsOnSale(int productId)
    {
        CashShopInfo product = FindCashShopInfoById(productId);
        if (product == null)
            return false;
        if (product.saleKind == 0)
            return true;
        if (product.saleKind == 2)
            return product.saleSeconds >= PlayerData.GetInstance().GetTimeSinceAccountTime().TotalSeconds;
        DateTime end;
        return !m_SaleEnds.TryGetValue(productId, out end) || GameUtil.Now <= end;
    }

    public bool GetSaleRemaining(CashShopInfo product, out TimeSpan remaining)
    {
        remaining = TimeSpan.Zero;
        if (product == null)
            return false;
        if (product.saleKind == 2)
        {
            remaining = TimeSpan.FromSeconds(product.saleSeconds) - PlayerData.GetInstance().GetTimeSinceAccountTime();
            return true;
        }
        DateTime end;
        if (!m_SaleEnds.TryGetValue(product.id, out end))
            return false;
        remaining = end - GameUtil.Now;
        return true;
    }

    public RefillInfo FindRefill(long amount)
    {
        return m_RefillOrder.Find(refill => refill.lowerBound <= amount && amount <= refill.upperBound);
    }

    public RefillInfo GetRefill(int id)
    {
        RefillInfo refill;
        return m_Refills.TryGetValue(id, out refill) ? refill : null;
    }
}
