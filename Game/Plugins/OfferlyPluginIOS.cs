using System.Runtime.InteropServices;

// The offer wall's native entry points; its answers go to the object named by _SetCallbackHandler.
public partial class OfferlyPluginIOS
{
    [DllImport("__Internal")]
    public static extern void _SetCallbackHandler(string objectName);

    [DllImport("__Internal")]
    public static extern void _RequestOfferlyConnect(string applicationId, string secretKey);

    [DllImport("__Internal")]
    public static extern void _SetFlagKeyValue(string key, string value);

    [DllImport("__Internal")]
    public static extern void _EnableLogging(bool enabled);

    [DllImport("__Internal")]
    public static extern void _ActionComplete(string actionId);

    [DllImport("__Internal")]
    public static extern void _SetUserID(string userId);

    [DllImport("__Internal")]
    public static extern void _ShowOffers();

    [DllImport("__Internal")]
    public static extern void _ShowOffersWithCurrencyID(string currencyId, bool showSelector);

    [DllImport("__Internal")]
    public static extern void _GetFullScreenAd();

    [DllImport("__Internal")]
    public static extern void _GetFullScreenAdWithCurrencyID(string currencyId);

    [DllImport("__Internal")]
    public static extern void _SetCurrencyMultiplier(float multiplier);

    [DllImport("__Internal")]
    public static extern void _ShowFullScreenAd();

    [DllImport("__Internal")]
    public static extern void _GetDailyRewardAd();

    [DllImport("__Internal")]
    public static extern void _GetDailyRewardAdWithCurrencyID(string currencyId);

    [DllImport("__Internal")]
    public static extern void _ShowDailyRewardAd();

    [DllImport("__Internal")]
    public static extern void _ShowDefaultEarnedCurrencyAlert();

    [DllImport("__Internal")]
    public static extern void _GetOfferPoints();

    [DllImport("__Internal")]
    public static extern void _SpendOfferPoints(int amount);

    [DllImport("__Internal")]
    public static extern void _AwardOfferPoints(int amount);

    [DllImport("__Internal")]
    public static extern int _QueryOfferPoints();

    [DllImport("__Internal")]
    public static extern void _GetDisplayAd();

    [DllImport("__Internal")]
    public static extern void _ShowDisplayAd();

    [DllImport("__Internal")]
    public static extern void _HideDisplayAd();

    [DllImport("__Internal")]
    public static extern void _GetDisplayAdWithCurrencyID(string currencyId);

    [DllImport("__Internal")]
    public static extern void _SetDisplayAdSize(string size);

    [DllImport("__Internal")]
    public static extern void _EnableDisplayAdAutoRefresh(bool enabled);

    [DllImport("__Internal")]
    public static extern void _MoveDisplayAd(int x, int y);

    [DllImport("__Internal")]
    public static extern void _SetTransitionEffect(int effect);

    [DllImport("__Internal")]
    public static extern void _SendIAPEvent(string productName, float price, int quantity, string currencyCode);

    [DllImport("__Internal")]
    public static extern void _CreateEvent(string eventId, string eventName, string parameter);

    [DllImport("__Internal")]
    public static extern void _SendEvent(string eventId);

    [DllImport("__Internal")]
    public static extern void _ShowEvent(string eventId);
}
