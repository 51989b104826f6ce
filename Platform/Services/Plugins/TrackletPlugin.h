#pragma once
// Install attribution: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "trackletPlugin".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& TrackletStandIn();

extern "C" {
void UploadRegistrationEvent_(const char* username);
void UploadPurchaseEvent_(const char* username, double price, const char* currency);
void UploadPurchaseEventNoPrice_(const char* username, const char* currency);
void UploadCustomEvent_();
void SetTrackletClientID_(const char* clientId);
void SetAppTrackingEnabled_(int enabled);
int IsAppTrackingEnabled_();
}
