/*
 * Stands in for the offer wall by logging each call and replying from the settings, with no ads,
 * balance or events kept here. Unlike a plugin with a fixed message receiver, this one learns its
 * receiver from the game through _SetCallbackHandler, and until then scripted messages are dropped
 * with a console line. Apart from that call, the entry points just format their arguments for
 * Call, and _QueryOfferPoints alone returns a value.
 */
#include "Platform/Services/Plugins/OfferlyPlugin.h"

PluginStandIn& OfferlyStandIn()
{
    // The null receiver means that there is no fixed one: Configure clears the name the game has
    // set, so after a new configuration _SetCallbackHandler has to be called again before messages
    // get through.
    static PluginStandIn* standIn = new PluginStandIn("offerlyPlugin", nullptr, true, {
        {"_SetCallbackHandler", PluginResultKind::kNone},
        {"_RequestOfferlyConnect", PluginResultKind::kNone},
        {"_SetFlagKeyValue", PluginResultKind::kNone},
        {"_EnableLogging", PluginResultKind::kNone},
        {"_ActionComplete", PluginResultKind::kNone},
        {"_SetUserID", PluginResultKind::kNone},
        {"_ShowOffers", PluginResultKind::kNone},
        {"_ShowOffersWithCurrencyID", PluginResultKind::kNone},
        {"_GetFullScreenAd", PluginResultKind::kNone},
        {"_GetFullScreenAdWithCurrencyID", PluginResultKind::kNone},
        {"_SetCurrencyMultiplier", PluginResultKind::kNone},
        {"_ShowFullScreenAd", PluginResultKind::kNone},
        {"_GetDailyRewardAd", PluginResultKind::kNone},
        {"_GetDailyRewardAdWithCurrencyID", PluginResultKind::kNone},
        {"_ShowDailyRewardAd", PluginResultKind::kNone},
        {"_ShowDefaultEarnedCurrencyAlert", PluginResultKind::kNone},
        {"_GetOfferPoints", PluginResultKind::kNone},
        {"_SpendOfferPoints", PluginResultKind::kNone},
        {"_AwardOfferPoints", PluginResultKind::kNone},
        {"_QueryOfferPoints", PluginResultKind::kInt},
        {"_GetDisplayAd", PluginResultKind::kNone},
        {"_ShowDisplayAd", PluginResultKind::kNone},
        {"_HideDisplayAd", PluginResultKind::kNone},
        {"_GetDisplayAdWithCurrencyID", PluginResultKind::kNone},
        {"_SetDisplayAdSize", PluginResultKind::kNone},
        {"_EnableDisplayAdAutoRefresh", PluginResultKind::kNone},
        {"_MoveDisplayAd", PluginResultKind::kNone},
        {"_SetTransitionEffect", PluginResultKind::kNone},
        {"_SendIAPEvent", PluginResultKind::kNone},
        {"_CreateEvent", PluginResultKind::kNone},
        {"_SendEvent", PluginResultKind::kNone},
        {"_ShowEvent", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void _SetCallbackHandler(const char* objectName)
{
    // The receiver is set before Call so that an answer scripted for this very entry point already
    // finds it. A null name becomes the empty name, which Send treats as no receiver, while the
    // log line below still shows null.
    OfferlyStandIn().SetReceiver(objectName != nullptr ? objectName : "");
    OfferlyStandIn().Call("_SetCallbackHandler", {PluginText(objectName)});
}

void _RequestOfferlyConnect(const char* applicationId, const char* secretKey)
{
    // The application id appears in the log; of the secret key the log shows just whether one was
    // passed. A connect outcome reaches the game only if an answer is scripted for this entry
    // point.
    OfferlyStandIn().Call("_RequestOfferlyConnect", {PluginText(applicationId), PluginSecret(secretKey)});
}

void _SetFlagKeyValue(const char* key, const char* value)
{
    OfferlyStandIn().Call("_SetFlagKeyValue", {PluginText(key), PluginText(value)});
}

void _EnableLogging(int enabled)
{
    // Flags arrive as an int, and whatever is not 0 is logged as true: 1 and 255 give the same
    // line.
    OfferlyStandIn().Call("_EnableLogging", {PluginBool(enabled)});
}

void _ActionComplete(const char* actionId)
{
    OfferlyStandIn().Call("_ActionComplete", {PluginText(actionId)});
}

void _SetUserID(const char* userId)
{
    OfferlyStandIn().Call("_SetUserID", {PluginText(userId)});
}

void _ShowOffers()
{
    OfferlyStandIn().Call("_ShowOffers", {});
}

void _ShowOffersWithCurrencyID(const char* currencyId, int showSelector)
{
    OfferlyStandIn().Call("_ShowOffersWithCurrencyID", {PluginText(currencyId), PluginBool(showSelector)});
}

void _GetFullScreenAd()
{
    OfferlyStandIn().Call("_GetFullScreenAd", {});
}

void _GetFullScreenAdWithCurrencyID(const char* currencyId)
{
    OfferlyStandIn().Call("_GetFullScreenAdWithCurrencyID", {PluginText(currencyId)});
}

void _SetCurrencyMultiplier(float multiplier)
{
    // Written in the shortest form that reads back as the same float, so 1.1f is logged as 1.1 and
    // not as 1.10000002.
    OfferlyStandIn().Call("_SetCurrencyMultiplier", {PluginSingle(multiplier)});
}

void _ShowFullScreenAd()
{
    OfferlyStandIn().Call("_ShowFullScreenAd", {});
}

void _GetDailyRewardAd()
{
    OfferlyStandIn().Call("_GetDailyRewardAd", {});
}

void _GetDailyRewardAdWithCurrencyID(const char* currencyId)
{
    OfferlyStandIn().Call("_GetDailyRewardAdWithCurrencyID", {PluginText(currencyId)});
}

void _ShowDailyRewardAd()
{
    OfferlyStandIn().Call("_ShowDailyRewardAd", {});
}

void _ShowDefaultEarnedCurrencyAlert()
{
    OfferlyStandIn().Call("_ShowDefaultEarnedCurrencyAlert", {});
}

void _GetOfferPoints()
{
    OfferlyStandIn().Call("_GetOfferPoints", {});
}

void _SpendOfferPoints(int amount)
{
    // The amount is logged and nothing is subtracted; a negative amount is logged with its sign.
    OfferlyStandIn().Call("_SpendOfferPoints", {PluginInt(amount)});
}

void _AwardOfferPoints(int amount)
{
    OfferlyStandIn().Call("_AwardOfferPoints", {PluginInt(amount)});
}

int _QueryOfferPoints()
{
    // Returns the scripted number, or 0 without one. Spending and awarding do not alter it: with
    // 100 scripted, the answer is still 100 after _AwardOfferPoints(10).
    return OfferlyStandIn().Call("_QueryOfferPoints", {}).Int();
}

void _GetDisplayAd()
{
    OfferlyStandIn().Call("_GetDisplayAd", {});
}

void _ShowDisplayAd()
{
    OfferlyStandIn().Call("_ShowDisplayAd", {});
}

void _HideDisplayAd()
{
    OfferlyStandIn().Call("_HideDisplayAd", {});
}

void _GetDisplayAdWithCurrencyID(const char* currencyId)
{
    OfferlyStandIn().Call("_GetDisplayAdWithCurrencyID", {PluginText(currencyId)});
}

void _SetDisplayAdSize(const char* size)
{
    OfferlyStandIn().Call("_SetDisplayAdSize", {PluginText(size)});
}

void _EnableDisplayAdAutoRefresh(int enabled)
{
    OfferlyStandIn().Call("_EnableDisplayAdAutoRefresh", {PluginBool(enabled)});
}

void _MoveDisplayAd(int x, int y)
{
    // Logged as passed, with no clamping to a screen.
    OfferlyStandIn().Call("_MoveDisplayAd", {PluginInt(x), PluginInt(y)});
}

void _SetTransitionEffect(int effect)
{
    OfferlyStandIn().Call("_SetTransitionEffect", {PluginInt(effect)});
}

void _SendIAPEvent(const char* productName, float price, int quantity, const char* currencyCode)
{
    // The order of this list is the order in the log line, so a log compared with an earlier one
    // depends on it: _SendIAPEvent("gem", 0.99, 2, "USD").
    OfferlyStandIn().Call("_SendIAPEvent", {PluginText(productName), PluginSingle(price), PluginInt(quantity), PluginText(currencyCode)});
}

void _CreateEvent(const char* eventId, const char* eventName, const char* parameter)
{
    // Creating an event registers nothing. _SendEvent and _ShowEvent accept an id that was never
    // created and simply log it.
    OfferlyStandIn().Call("_CreateEvent", {PluginText(eventId), PluginText(eventName), PluginText(parameter)});
}

void _SendEvent(const char* eventId)
{
    OfferlyStandIn().Call("_SendEvent", {PluginText(eventId)});
}

void _ShowEvent(const char* eventId)
{
    OfferlyStandIn().Call("_ShowEvent", {PluginText(eventId)});
}
}
