#pragma once
// The offer wall: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "offerlyPlugin".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& OfferlyStandIn();

extern "C" {
// Call this before expecting messages: a message that falls due while no object is named is
// dropped, not kept for later.
void _SetCallbackHandler(const char* objectName);
void _RequestOfferlyConnect(const char* applicationId, const char* secretKey);
void _SetFlagKeyValue(const char* key, const char* value);
void _EnableLogging(int enabled);
void _ActionComplete(const char* actionId);
void _SetUserID(const char* userId);
void _ShowOffers();
void _ShowOffersWithCurrencyID(const char* currencyId, int showSelector);
void _GetFullScreenAd();
void _GetFullScreenAdWithCurrencyID(const char* currencyId);
void _SetCurrencyMultiplier(float multiplier);
void _ShowFullScreenAd();
void _GetDailyRewardAd();
void _GetDailyRewardAdWithCurrencyID(const char* currencyId);
void _ShowDailyRewardAd();
void _ShowDefaultEarnedCurrencyAlert();
void _GetOfferPoints();
void _SpendOfferPoints(int amount);
void _AwardOfferPoints(int amount);
// Answers at once from the settings, independently of _GetOfferPoints.
int _QueryOfferPoints();
void _GetDisplayAd();
void _ShowDisplayAd();
void _HideDisplayAd();
void _GetDisplayAdWithCurrencyID(const char* currencyId);
void _SetDisplayAdSize(const char* size);
void _EnableDisplayAdAutoRefresh(int enabled);
void _MoveDisplayAd(int x, int y);
void _SetTransitionEffect(int effect);
void _SendIAPEvent(const char* productName, float price, int quantity, const char* currencyCode);
void _CreateEvent(const char* eventId, const char* eventName, const char* parameter);
void _SendEvent(const char* eventId);
void _ShowEvent(const char* eventId);
}
