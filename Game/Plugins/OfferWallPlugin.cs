using System;
using System.Collections.Generic;
using System.Globalization;
using KorvaEngine;

// The offer wall's receiver and static API: its messages become events, its placement events are
// kept in a registry by identifier. Every call goes to the native half but inside the editor.
public class OfferWallPlugin : MonoBehaviour
{
    static readonly string[] sDisplayAdSizes = { "320x50", "300x250", "728x90" };
    static readonly Dictionary<string, OfferWallEvent> sEvents = new Dictionary<string, OfferWallEvent>();

    // Events named as their messages carry "Event" after the name: the receiver method has it.
    public static event Action ConnectSucceeded;
    public static event Action ConnectFailed;
    public static event Action<int> PointsLoaded;
    public static event Action PointsLoadFailed;
    public static event Action<int> PointsSpent;
    public static event Action PointsSpendFailed;
    public static event Action PointsAwarded;
    public static event Action PointsAwardFailed;
    public static event Action<int> CurrencyEarnedEvent;
    public static event Action FullScreenAdLoadedEvent;
    public static event Action FullScreenAdFailed;
    public static event Action DailyRewardAdLoadedEvent;
    public static event Action DailyRewardAdFailed;
    public static event Action ShowOffersFailed;
    public static event Action DisplayAdLoadedEvent;
#pragma warning disable 67 // the native half sends no message for it
    public static event Action DisplayAdFailed;
#pragma warning restore 67
    public static event Action VideoAdStarted;
    public static event Action VideoAdCompleted;
    public static event Action VideoAdFailed;
    public static event Action<OfferlyViewType> ViewOpenedEvent;
    public static event Action<OfferlyViewType> ViewClosedEvent;

    static bool Live { get { return !Application.isEditor; } }

    void Awake()
    {
        gameObject.name = typeof(OfferWallPlugin).Name;
        SetCallbackHandler(gameObject.name);
        DontDestroyOnLoad(gameObject);
    }

    // ---- the API ----

    public static void SetCallbackHandler(string objectName) { if (Live) OfferlyPluginIOS._SetCallbackHandler(objectName); }
    public static void RequestConnect(string applicationId, string secretKey) { if (Live) OfferlyPluginIOS._RequestOfferlyConnect(applicationId, secretKey); }

    public static void RequestConnect(string applicationId, string secretKey, Dictionary<string, string> options)
    {
        if (!Live)
            return;
        if (options != null)
        {
            foreach (KeyValuePair<string, string> option in options)
                OfferlyPluginIOS._SetFlagKeyValue(option.Key, option.Value);
        }
        OfferlyPluginIOS._RequestOfferlyConnect(applicationId, secretKey);
    }

    public static void EnableLogging(bool enabled) { if (Live) OfferlyPluginIOS._EnableLogging(enabled); }
    public static void ActionComplete(string actionId) { if (Live) OfferlyPluginIOS._ActionComplete(actionId); }
    public static void SetUserID(string userId) { if (Live) OfferlyPluginIOS._SetUserID(userId); }
    public static void ShowOffers() { if (Live) OfferlyPluginIOS._ShowOffers(); }
    public static void ShowOffersWithCurrencyID(string currencyId, bool showSelector) { if (Live) OfferlyPluginIOS._ShowOffersWithCurrencyID(currencyId, showSelector); }
    public static void GetOfferPoints() { if (Live) OfferlyPluginIOS._GetOfferPoints(); }
    public static void SpendOfferPoints(int amount) { if (Live) OfferlyPluginIOS._SpendOfferPoints(amount); }
    public static void AwardOfferPoints(int amount) { if (Live) OfferlyPluginIOS._AwardOfferPoints(amount); }
    public static int QueryOfferPoints() { return Live ? OfferlyPluginIOS._QueryOfferPoints() : 0; }
    public static void ShowDefaultEarnedCurrencyAlert() { if (Live) OfferlyPluginIOS._ShowDefaultEarnedCurrencyAlert(); }
    public static void GetDisplayAd() { if (Live) OfferlyPluginIOS._GetDisplayAd(); }
    public static void ShowDisplayAd() { if (Live) OfferlyPluginIOS._ShowDisplayAd(); }
    public static void HideDisplayAd() { if (Live) OfferlyPluginIOS._HideDisplayAd(); }
    public static void GetDisplayAdWithCurrencyID(string currencyId) { if (Live) OfferlyPluginIOS._GetDisplayAdWithCurrencyID(currencyId); }

    // Code 1 and 2 the second and third size, any other the first.
    public static void SetDisplayAdSize(int sizeCode)
    {
        if (Live)
            OfferlyPluginIOS._SetDisplayAdSize(sDisplayAdSizes[sizeCode == 1 || sizeCode == 2 ? sizeCode : 0]);
    }

    public static void EnableDisplayAdAutoRefresh(bool enabled) { if (Live) OfferlyPluginIOS._EnableDisplayAdAutoRefresh(enabled); }
    public static void MoveDisplayAd(int x, int y) { if (Live) OfferlyPluginIOS._MoveDisplayAd(x, y); }
    public static void SetTransitionEffect(int effect) { if (Live) OfferlyPluginIOS._SetTransitionEffect(effect); }
    public static void GetFullScreenAd() { if (Live) OfferlyPluginIOS._GetFullScreenAd(); }
    public static void ShowFullScreenAd() { if (Live) OfferlyPluginIOS._ShowFullScreenAd(); }
    public static void GetFullScreenAdWithCurrencyID(string currencyId) { if (Live) OfferlyPluginIOS._GetFullScreenAdWithCurrencyID(currencyId); }
    public static void GetDailyRewardAd() { if (Live) OfferlyPluginIOS._GetDailyRewardAd(); }
    public static void ShowDailyRewardAd() { if (Live) OfferlyPluginIOS._ShowDailyRewardAd(); }
    public static void GetDailyRewardAdWithCurrencyID(string currencyId) { if (Live) OfferlyPluginIOS._GetDailyRewardAdWithCurrencyID(currencyId); }
    public static void SetCurrencyMultiplier(float multiplier) { if (Live) OfferlyPluginIOS._SetCurrencyMultiplier(multiplier); }

    public static void SendIAPEvent(string name, float price, int quantity, string currencyCode)
    {
        if (Live)
            OfferlyPluginIOS._SendIAPEvent(name, price, quantity, currencyCode);
    }

    // A fresh identifier for the event, registered before the native half hears of it.
    public static string CreateEvent(OfferWallEvent placement, string name, string parameter)
    {
        if (!Live)
            return null;
        string identifier;
        do
            identifier = Guid.NewGuid().ToString();
        while (sEvents.ContainsKey(identifier));
        sEvents.Add(identifier, placement);
        OfferlyPluginIOS._CreateEvent(identifier, name, parameter);
        return identifier;
    }

    public static void SendEvent(string identifier) { OfferlyPluginIOS._SendEvent(identifier); }
    public static void ShowEvent(string identifier) { if (Live) OfferlyPluginIOS._ShowEvent(identifier); }

    // ---- the receiver ----

    static void Raise(Action handlers) { if (handlers != null) handlers(); }

    // A payload that is no decimal int is logged and raises the failure event of its kind, if any.
    static void RaiseNumber(string method, string payload, Action<int> handlers, Action failed)
    {
        int value;
        if (!int.TryParse(payload, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value))
        {
            Debug.LogError("OfferWallPlugin: " + method + " came with \"" + payload + "\", which is no decimal number");
            Raise(failed);
            return;
        }
        if (handlers != null)
            handlers(value);
    }

    static void RaiseView(string method, string payload, Action<OfferlyViewType> handlers)
    {
        int value;
        if (!int.TryParse(payload, NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture, out value))
        {
            Debug.LogError("OfferWallPlugin: " + method + " came with \"" + payload + "\", which is no view number");
            return;
        }
        if (handlers != null)
            handlers((OfferlyViewType)value);
    }

    void OfferlyConnectSuccess(string unused) { Raise(ConnectSucceeded); }
    void OfferlyConnectFail(string unused) { Raise(ConnectFailed); }
    void OfferPointsLoaded(string payload) { RaiseNumber("OfferPointsLoaded", payload, PointsLoaded, PointsLoadFailed); }
    void OfferPointsLoadedError(string unused) { Raise(PointsLoadFailed); }
    void OfferPointsSpent(string payload) { RaiseNumber("OfferPointsSpent", payload, PointsSpent, PointsSpendFailed); }
    void OfferPointsSpendError(string unused) { Raise(PointsSpendFailed); }
    void OfferPointsAwarded(string unused) { Raise(PointsAwarded); }
    void OfferPointsAwardError(string unused) { Raise(PointsAwardFailed); }
    void CurrencyEarned(string payload) { RaiseNumber("CurrencyEarned", payload, CurrencyEarnedEvent, null); }
    void FullScreenAdLoaded(string unused) { Raise(FullScreenAdLoadedEvent); }
    void FullScreenAdError(string unused) { Raise(FullScreenAdFailed); }
    void DailyRewardAdLoaded(string unused) { Raise(DailyRewardAdLoadedEvent); }
    void DailyRewardAdError(string unused) { Raise(DailyRewardAdFailed); }
    void ShowOffersError(string unused) { Raise(ShowOffersFailed); }
    void DisplayAdLoaded(string unused) { Raise(DisplayAdLoadedEvent); }
    void VideoAdStart(string unused) { Raise(VideoAdStarted); }
    void VideoAdComplete(string unused) { Raise(VideoAdCompleted); }
    void VideoAdError(string unused) { Raise(VideoAdFailed); }
    void ViewOpened(string payload) { RaiseView("ViewOpened", payload, ViewOpenedEvent); }
    void ViewClosed(string payload) { RaiseView("ViewClosed", payload, ViewClosedEvent); }

    static OfferWallEvent Find(string identifier)
    {
        OfferWallEvent placement;
        if (identifier != null && sEvents.TryGetValue(identifier, out placement) && placement.handler != null)
            return placement;
        return null;
    }

    void SendEventCompleteWithContent(string identifier)
    {
        OfferWallEvent placement = Find(identifier);
        if (placement != null)
            placement.handler.SendEventCompleted(placement, true);
    }

    void SendEventComplete(string identifier)
    {
        OfferWallEvent placement = Find(identifier);
        if (placement != null)
            placement.handler.SendEventCompleted(placement, false);
    }

    void SendEventFail(string identifier)
    {
        OfferWallEvent placement = Find(identifier);
        if (placement != null)
            placement.handler.SendEventFailed(placement, 0);
    }

    void ContentWillAppear(string unused) { }
    void ContentDidAppear(string unused) { }
    void ContentWillDisappear(string unused) { }
    void ContentDidDisappear(string unused) { }
    void DidRequestAction(string unused) { }
}
