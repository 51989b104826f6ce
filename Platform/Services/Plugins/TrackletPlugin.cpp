#include "Platform/Services/Plugins/TrackletPlugin.h"

PluginStandIn& TrackletStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("trackletPlugin", nullptr, false, {
        {"UploadRegistrationEvent_", PluginResultKind::kNone},
        {"UploadPurchaseEvent_", PluginResultKind::kNone},
        {"UploadPurchaseEventNoPrice_", PluginResultKind::kNone},
        {"UploadCustomEvent_", PluginResultKind::kNone},
        {"SetTrackletClientID_", PluginResultKind::kNone},
        {"SetAppTrackingEnabled_", PluginResultKind::kNone},
        {"IsAppTrackingEnabled_", PluginResultKind::kBool},
    });
    return *standIn;
}

extern "C" {
void UploadRegistrationEvent_(const char* username)
{
    TrackletStandIn().Call("UploadRegistrationEvent_", {PluginText(username)});
}

void UploadPurchaseEvent_(const char* username, double price, const char* currency)
{
    TrackletStandIn().Call("UploadPurchaseEvent_", {PluginText(username), PluginDouble(price), PluginText(currency)});
}

void UploadPurchaseEventNoPrice_(const char* username, const char* currency)
{
    TrackletStandIn().Call("UploadPurchaseEventNoPrice_", {PluginText(username), PluginText(currency)});
}

void UploadCustomEvent_()
{
    TrackletStandIn().Call("UploadCustomEvent_", {});
}

void SetTrackletClientID_(const char* clientId)
{
    TrackletStandIn().Call("SetTrackletClientID_", {PluginText(clientId)});
}

void SetAppTrackingEnabled_(int enabled)
{
    TrackletStandIn().Call("SetAppTrackingEnabled_", {PluginBool(enabled)});
}

int IsAppTrackingEnabled_()
{
    return TrackletStandIn().Call("IsAppTrackingEnabled_", {}).Bool();
}
}
