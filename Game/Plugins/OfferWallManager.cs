using System.Collections.Generic;
using KorvaEngine;

// The game's side of the offer wall: connects with the caller's application id and secret (from
// the game setup), hands the publisher's user id on once connected, and shows what it loaded.
// With a currency id set the offer wall and its ads use that currency and the default
// currency's points events are not listened to.
public class OfferWallManager : MonoBehaviour
{
    const string ConnectOptionKey = "TJC_OPTION_ENABLE_LOGGING";
    const string ConnectOptionValue = "false";

    public string currencyId = "";
    string m_UserId;
    bool m_PointsSubscribed;

    public static OfferWallManager Create(Transform parent)
    {
        var holder = new GameObject();
        holder.transform.parent = parent;
        holder.AddComponent<OfferWallPlugin>();
        return holder.AddComponent<OfferWallManager>();
    }

    public string UserId { get { return m_UserId; } }

    public void Connect(string applicationId, string secretKey, string userId)
    {
        // The engine's only player is the phone's (the other platform's plain connect has no player).
        if (Application.platform == RuntimePlatform.IPhonePlayer)
            OfferWallPlugin.RequestConnect(applicationId, secretKey, new Dictionary<string, string> { { ConnectOptionKey, ConnectOptionValue } });
        m_UserId = userId;
        if (string.IsNullOrEmpty(currencyId))
            OfferWallPlugin.GetOfferPoints();
    }

    public void ShowOffers()
    {
        if (string.IsNullOrEmpty(currencyId))
            OfferWallPlugin.ShowOffers();
        else
            OfferWallPlugin.ShowOffersWithCurrencyID(currencyId, false);
    }

    public void GetFullScreenAd()
    {
        OfferWallPlugin.GetFullScreenAd();
    }

    public void GetFullScreenAdWithCurrency()
    {
        if (!string.IsNullOrEmpty(currencyId))
            OfferWallPlugin.GetFullScreenAdWithCurrencyID(currencyId);
    }

    void OnEnable()
    {
        OfferWallPlugin.ConnectSucceeded += OnConnectSucceeded;
        OfferWallPlugin.ConnectFailed += Ignore;
        OfferWallPlugin.FullScreenAdLoadedEvent += OnFullScreenAdLoaded;
        OfferWallPlugin.FullScreenAdFailed += Ignore;
        OfferWallPlugin.DisplayAdFailed += Ignore;
        OfferWallPlugin.VideoAdStarted += Ignore;
        OfferWallPlugin.VideoAdCompleted += Ignore;
        OfferWallPlugin.VideoAdFailed += Ignore;
        OfferWallPlugin.ViewOpenedEvent += IgnoreView;
        OfferWallPlugin.ViewClosedEvent += IgnoreView;
        m_PointsSubscribed = string.IsNullOrEmpty(currencyId);
        if (!m_PointsSubscribed)
            return;
        OfferWallPlugin.PointsLoaded += IgnoreAmount;
        OfferWallPlugin.PointsLoadFailed += Ignore;
        OfferWallPlugin.PointsSpent += IgnoreAmount;
        OfferWallPlugin.PointsSpendFailed += Ignore;
        OfferWallPlugin.PointsAwarded += Ignore;
        OfferWallPlugin.PointsAwardFailed += Ignore;
        OfferWallPlugin.CurrencyEarnedEvent += OnCurrencyEarned;
    }

    void OnDisable()
    {
        OfferWallPlugin.ConnectSucceeded -= OnConnectSucceeded;
        OfferWallPlugin.ConnectFailed -= Ignore;
        OfferWallPlugin.FullScreenAdLoadedEvent -= OnFullScreenAdLoaded;
        OfferWallPlugin.FullScreenAdFailed -= Ignore;
        OfferWallPlugin.DisplayAdFailed -= Ignore;
        OfferWallPlugin.VideoAdStarted -= Ignore;
        OfferWallPlugin.VideoAdCompleted -= Ignore;
        OfferWallPlugin.VideoAdFailed -= Ignore;
        OfferWallPlugin.ViewOpenedEvent -= IgnoreView;
        OfferWallPlugin.ViewClosedEvent -= IgnoreView;
        // What was subscribed at enabling, whatever the currency id became since.
        if (!m_PointsSubscribed)
            return;
        OfferWallPlugin.PointsLoaded -= IgnoreAmount;
        OfferWallPlugin.PointsLoadFailed -= Ignore;
        OfferWallPlugin.PointsSpent -= IgnoreAmount;
        OfferWallPlugin.PointsSpendFailed -= Ignore;
        OfferWallPlugin.PointsAwarded -= Ignore;
        OfferWallPlugin.PointsAwardFailed -= Ignore;
        OfferWallPlugin.CurrencyEarnedEvent -= OnCurrencyEarned;
        m_PointsSubscribed = false;
    }

    void OnConnectSucceeded()
    {
        if (!string.IsNullOrEmpty(m_UserId))
            OfferWallPlugin.SetUserID(m_UserId);
    }

    void OnFullScreenAdLoaded()
    {
        OfferWallPlugin.ShowFullScreenAd();
    }

    void OnCurrencyEarned(int amount)
    {
        OfferWallPlugin.ShowDefaultEarnedCurrencyAlert();
    }

    static void Ignore() { }
    static void IgnoreAmount(int value) { }
    static void IgnoreView(OfferlyViewType view) { }
}
