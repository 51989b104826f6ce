using System.Collections.Generic;
using KorvaEngine;

// The shop's bookkeeping that its screens share: the notice codes that tell the server which shop
// sections changed while the shop was open, products bought once and purchase counts. Created on
// first use.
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

    public static ShopManager GetInstance()
    {
        if (sInstance == null)
            sInstance = new ShopManager();
        return sInstance;
    }

    // Forgets everything (log-out, tests).
    public static void Discard()
    {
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

    static void PlayShopSounds()
    {
        ShopUI shop = ShopUI.GetInstance();
        if (shop == null)
            return;
        ShopUI.PlayClip(shop.purchaseSound);
        ShopUI.PlayClip(shop.balanceSound);
    }
}
