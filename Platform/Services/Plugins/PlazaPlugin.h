#pragma once
// The social network: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "plazaPlugin", receiver "KorvaPlazaSDKPlugin". Unless answers are scripted for it, iosInit is
// answered by OnInitComplete with no login, a frame later.
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& PlazaStandIn();

extern "C" {
void iosInit(int cookie, int logging, int status, int frictionlessRequests, const char* urlSchemeSuffix);
void iosLogin(const char* scope);
void iosLogout();
void iosSetShareDialogMode(int mode);
void iosFeedRequest(int requestId, const char* recipient, const char* link, const char* linkName, const char* linkCaption, const char* linkDescription, const char* picture, const char* mediaSource, const char* actionName, const char* actionLink, const char* reference);
void iosAppRequest(int requestId, const char* message, const char** recipients, int recipientCount, const char* filters, const char** excludeIds, int excludeCount, int hasMaxRecipients, int maxRecipients, const char* data, const char* title);
void iosPZSettingsPublishInstall(int requestId, const char* applicationId);
void iosPZAppEventsLogEvent(const char* eventName, double value, int parameterCount, const char** keys, const char** values);
void iosPZAppEventsLogPurchase(double amount, const char* currency, int parameterCount, const char** keys, const char** values);
void iosPZAppEventsSetLimitEventUsage(int limit);
void iosGetDeepLink();
}
