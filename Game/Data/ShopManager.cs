using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The purchase of cash-shop products through the platform store, the grant of a bought product's
// package, and the shop's bookkeeping that its screens share: the notice codes that tell the server
// which shop sections changed while the shop was open, products bought once and purchase counts.
// Created on first use.
public class ShopManager
{
    // Notice sections: general, balls, keyed counters, pin sets.
    public const byte NoticeGeneral = 0;
    public const byte NoticeBalls = 1;
    public const byte NoticeCounters = 2;
    public const byte NoticePins = 3;

    static ShopManager sInstance;

    readonly List<byte> notices = new List<byte>();
    readonly List<int> boughtOnce = new List<int>();
    readonly Dictionary<int, int> purchaseCounts = new Dictionary<int, int>();

    // The currency text of the purchase reports to the attribution service.
    public const string ReportCurrency = "USD";
    // The keyed counter whose current value always reads 0 when a package adds to it.
    public const int UnreadCounterKey = 100;

    CashShopInfo pendingProduct;
    long pendingExtra;
    Action<bool, CashShopInfo> purchaseListener;

    ShopManager()
    {
        PurchaseManager.AddPurchaseFinishedListener(OnStoreFinished);
    }

    public void AttachPurchaseListener(Action<bool, CashShopInfo> listener) { purchaseListener += listener; }

    public void DetachPurchaseListener(Action<bool, CashShopInfo> listener) { purchaseListener -= listener; }

    public bool IsPurchasing() { return pendingProduct != null; }

    public void Buy(int productId) { Buy(productId, 0); }

    // A second purchase while one is pending is refused: the store's answer would grant the
    // second product for the first one's payment.
    public void Buy(int productId, long extraAmount)
    {
        CashShopInfo product = ShopInfoManager.GetInstance().FindCashShopInfoById(productId);
        if (product == null)
        {
            Debug.LogWarning("ShopManager: no product " + productId + " to buy");
            return;
        }
        if (pendingProduct != null)
        {
            Debug.LogWarning("ShopManager: product " + productId + " is not bought while the purchase of product " +
                             pendingProduct.id + " waits for the store");
            return;
        }
        pendingProduct = product;
        pendingExtra = extraAmount;
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.ShowWaiting();
        // The start may fail at once, answering before it returns.
        PurchaseManager.GetInstance().StartPurchase(PlayerData.GetInstance().loginId, extraAmount, product.storeProductId);
    }

    void OnStoreFinished(bool success, int code, string replyText)
    {
        OnPurchaseResult(success);
    }

    public void OnPurchaseResult(bool success)
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.HideWaiting();
        CashShopInfo product = pendingProduct;
        long extra = pendingExtra;
        pendingProduct = null;
        pendingExtra = 0;
        if (product == null)
        {
            Debug.LogWarning("ShopManager: a store answer (" + (success ? "success" : "failure") + ") with no purchase pending is ignored");
            return;
        }
        if (!success)
        {
            PopupController.GetInstance().ShowMessageC(null);
            Tell(false, product);
            return;
        }
        Grant(product, extra, true);
        if (shop != null)
            ShopUI.PlayClip(shop.GetPurchaseSound(product));
        Tell(true, product);
        // Once per purchase: the revenue is the product's price, whatever its package holds.
        string price = product.price.ToString(CultureInfo.InvariantCulture);
        AnalyticsEvents.GetInstance().OnPurchase(price);
        // Through decimal: the table's price in single precision would widen to 4.98999977 for 4.99.
        Tracklet.UploadPurchaseEvent(PlayerData.GetInstance().loginId, (double)(decimal)product.price, ReportCurrency);
    }

    void Tell(bool success, CashShopInfo product)
    {
        Action<bool, CashShopInfo> listener = purchaseListener;
        if (listener != null)
            listener(success, product);
    }

    // The package's items in their order; a product without items grants nothing and is not counted.
    public void Grant(CashShopInfo product, long extraAmount, bool recordNotices)
    {
        PackageItemInfo[] items = ShopInfoManager.GetInstance().GetPackageItems(product.packageId);
        if (items == null || items.Length == 0)
        {
            Debug.LogWarning("ShopManager: product " + product.id + " has no package items; nothing is granted");
            return;
        }
        PlayerData player = PlayerData.GetInstance();
        foreach (PackageItemInfo item in items)
        {
            int section = GrantItem(player, item, extraAmount);
            if (recordNotices && section >= 0)
                AddNotice((byte)section);
        }
        if (!product.repeatable)
            RecordBoughtOnce(product.id);
        CountPurchase(product.id);
        Debug.Log("shop: product " + product.id + " granted");
    }

    // The notice section of the item's type, -1 for none.
    static int GrantItem(PlayerData player, PackageItemInfo item, long extraAmount)
    {
        switch (item.itemType)
        {
            case 0:
                player.currency0 += item.amount;
                return NoticeGeneral;
            case 1:
                player.SetMoney(player.money + item.amount);
                return NoticeGeneral;
            case 2:
                player.currency2 += unchecked((int)item.amount);
                return NoticeGeneral;
            case 3:
            {
                var key = (CommonDefine.InGameItem)item.itemId;
                int current = item.itemId == UnreadCounterKey ? 0 : player.GetItemCount(key);
                player.SetIntValue(key, current + unchecked((int)item.amount));
                return NoticeCounters;
            }
            case 4:
                PlayerEquipment.GetInstance().AddBall(item.itemId);
                return NoticeBalls;
            case 5:
                player.SetMoney(player.money + extraAmount);
                return NoticeGeneral;
            default:
                Debug.LogWarning("ShopManager: package " + item.packageId + " holds an item of unknown type " + item.itemType);
                return -1;
        }
    }

    public static ShopManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new ShopManager();
        return sInstance;
    }

    // Forgets everything (log-out, tests).
    public static void Discard()
    {
        if (sInstance != null)
            PurchaseManager.RemovePurchaseFinishedListener(sInstance.OnStoreFinished);
        sInstance = null;
    }

    public byte[] GetNotices() { return notices.ToArray(); }

    public void ClearNotices()
    {
        notices.Clear();
    }

    // Reports the collected sections to the server (call 3016) when there are any.
    public void FlushNotices()
    {
        if (notices.Count > 0)
        {
            var values = new int[notices.Count];
            for (int i = 0; i < values.Length; ++i)
                values[i] = notices[i];
            ServerConnectionManager.GetInstance().Request3016(values);
        }
        notices.Clear();
    }

    // A section code once, in the order of the changes.
    public void AddNotice(byte section)
    {
        if (!notices.Contains(section))
            notices.Add(section);
    }

    // The web API's refusal of an equipment purchase for a balance below the price.
    public const int ShortBalanceCode = 23;

    // The end of an equipment purchase through the web API: the waiting panel closes; a refusal
    // for a short balance opens the page of the price's currency, another is only logged; a
    // success's balances (the login's member names) become the player's. True on success.
    public static bool TakeEquipmentReply(bool success, int code, string text, int currency, string what)
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            shop.HideWaiting();
        if (!success)
        {
            if (code == ShortBalanceCode)
                OpenCurrencyShop(currency);
            else
                Debug.LogWarning("ShopManager: the purchase of " + what + " was refused (code " + code + ")");
            return false;
        }
        var reply = JsonCodec.Parse(text) as Dictionary<string, object>;
        PlayerData player = PlayerData.GetInstance();
        long value;
        if (TryGetBalance(reply, TitlePhase.LoginKeys.Currency0, out value))
            player.currency0 = value;
        if (TryGetBalance(reply, TitlePhase.LoginKeys.Money, out value))
            player.SetMoney(value);
        return true;
    }

    // A balance of a web-API reply: a whole number never below zero; another is logged and not taken.
    static bool TryGetBalance(Dictionary<string, object> reply, string key, out long value)
    {
        if (reply == null || !JsonCodec.TryGetLong(reply, key, out value))
        {
            value = 0;
            return false;
        }
        if (value >= 0)
            return true;
        Debug.LogWarning("ShopManager: the reply's member " + key + " is out of range: " + value + "; the balance is kept");
        return false;
    }

    // The shop's page of a price's currency: state 3 for currency 0, state 4 for the other.
    public static void OpenCurrencyShop(int currency)
    {
        if (currency == 0)
            ShopUI.OpenState3();
        else
            ShopUI.OpenState4();
    }

    public void OnBallBought()
    {
        AddNotice(NoticeBalls);
        AddNotice(NoticeGeneral);
        PlayShopSounds();
    }

    public void OnBallEquipped()
    {
        AddNotice(NoticeBalls);
        ShopUI shop = ShopUI.GetInstance();
        if (shop != null)
            ShopUI.PlayClip(shop.changeSound);
    }

    public void OnPinSetBought()
    {
        AddNotice(NoticePins);
        AddNotice(NoticeGeneral);
        PlayShopSounds();
    }

    public void OnPinSetEquipped()
    {
        AddNotice(NoticePins);
    }

    // The login reply's list of bought products replaces the one before.
    public void ClearBoughtProducts()
    {
        boughtOnce.Clear();
    }

    public void RecordBoughtOnce(int id)
    {
        if (!boughtOnce.Contains(id))
            boughtOnce.Add(id);
    }

    public bool WasBoughtOnce(int id) { return boughtOnce.Contains(id); }

    public void SetPurchaseCount(int id, int count)
    {
        purchaseCounts[id] = count;
    }

    public int GetPurchaseCount(int id)
    {
        int count;
        return purchaseCounts.TryGetValue(id, out count) ? count : 0;
    }

    public void CountPurchase(int id)
    {
        purchaseCounts[id] = GetPurchaseCount(id) + 1;
    }

    // The purchases of every product of the type.
    public int GetTypePurchaseCount(CommonDefine.ProductType type)
    {
        int sum = 0;
        foreach (CashShopInfo product in ShopInfoManager.GetInstance().GetProducts(type))
            sum += GetPurchaseCount(product.id);
        return sum;
    }

    // Badges of the lobby: the ball and pin-set offers on sale, not owned and payable now.
    public int CountAffordableOffers()
    {
        return CountAffordableBallOffers() + CountAffordablePinOffers();
    }

    public int CountAffordableBallOffers()
    {
        PlayerData player = PlayerData.GetInstance();
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        int count = 0;
        foreach (BallOfferInfo offer in ShopInfoManager.GetInstance().GetBallOffers())
        {
            if (offer.onSale != 1 || equipment.HasBall(offer.ballId))
                continue;
            bool below = player.level < offer.levelThreshold;
            if (CanPay(player, below ? offer.currencyBelow : offer.currencyFrom, below ? offer.priceBelow : offer.priceFrom))
                ++count;
        }
        return count;
    }

    public int CountAffordablePinOffers()
    {
        PlayerData player = PlayerData.GetInstance();
        PlayerEquipment equipment = PlayerEquipment.GetInstance();
        int count = 0;
        foreach (PinOfferInfo offer in ShopInfoManager.GetInstance().GetPinOffers())
        {
            if (offer.onSale && !equipment.HasPin(offer.pinSetId) && CanPay(player, offer.currency, offer.price))
                ++count;
        }
        return count;
    }

    static bool CanPay(PlayerData player, int currency, int price)
    {
        return currency == 0 ? (long)price <= player.currency0 : (long)price <= player.money;
    }

    // Something new on sale: a cash product of types 0 to 3 or a ball offer with a new marker.
    public bool HasNewProducts()
    {
        for (int type = 0; type <= 3; ++type)
        {
            if (HasDiscount((CommonDefine.ProductType)type))
                return true;
        }
        return HasNewBallOffers();
    }

    public bool HasNewBallOffers()
    {
        foreach (BallOfferInfo offer in ShopInfoManager.GetInstance().GetBallOffers())
        {
            if (offer.newMarker != 0)
                return true;
        }
        return false;
    }

    // A product of the type with a discount (the table's new marker).
    public bool HasDiscount(CommonDefine.ProductType type)
    {
        foreach (CashShopInfo product in ShopInfoManager.GetInstance().GetProducts(type))
        {
            if (product.newMarker != 0)
                return true;
        }
        return false;
    }

    public bool HasNewPinOffers()
    {
        foreach (PinOfferInfo offer in ShopInfoManager.GetInstance().GetPinOffers())
        {
            if (offer.newMarker != 0)
                return true;
        }
        return false;
    }

    // The soonest end of a timed sale of the type-4 products still running.
    public bool GetNextSaleEnd(out TimeSpan remaining)
    {
        remaining = TimeSpan.Zero;
        bool found = false;
        ShopInfoManager shop = ShopInfoManager.GetInstance();
        foreach (CashShopInfo product in shop.GetProducts((CommonDefine.ProductType)4))
        {
            TimeSpan left;
            if (!shop.GetSaleRemaining(product, out left) || left <= TimeSpan.Zero)
                continue;
            if (!found || left < remaining)
                remaining = left;
            found = true;
        }
        return found;
    }

    // The lobby's shop button: a new mark, else the count of offers the balances afford, and the
    // end of the soonest timed sale.
    public bool HasNewMark() { return HasNewProducts() || HasNewPinOffers(); }

    public int GetNoticeCount() { return CountAffordableOffers(); }

    public bool TryGetOfferEndTime(out DateTime end)
    {
        TimeSpan remaining;
        bool found = GetNextSaleEnd(out remaining);
        end = found ? GameUtil.Now.ToUniversalTime() + remaining : DateTime.MinValue;
        return found;
    }

    static void PlayShopSounds()
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop == null)
            return;
        ShopUI.PlayClip(shop.purchaseSound);
        ShopUI.PlayClip(shop.balanceSound);
    }
}
