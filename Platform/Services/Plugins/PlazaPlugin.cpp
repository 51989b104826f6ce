/*
 * Stands in for the social network: each call is logged with its arguments, and replies travel
 * back as messages some frames later, since no entry point here returns a value. Scripted replies
 * come from Call. Initialisation is the exception that also replies without a script, so a game
 * waiting for it can go on.
 */
#include "Platform/Services/Plugins/PlazaPlugin.h"

PluginStandIn& PlazaStandIn()
{
    // All kinds are kNone, so Configure refuses a "result" setting for this plugin and accepts
    // only "answer" settings.
    static PluginStandIn* standIn = new PluginStandIn("plazaPlugin", "KorvaPlazaSDKPlugin", true, {
        {"iosInit", PluginResultKind::kNone},
        {"iosLogin", PluginResultKind::kNone},
        {"iosLogout", PluginResultKind::kNone},
        {"iosSetShareDialogMode", PluginResultKind::kNone},
        {"iosFeedRequest", PluginResultKind::kNone},
        {"iosAppRequest", PluginResultKind::kNone},
        {"iosPZSettingsPublishInstall", PluginResultKind::kNone},
        {"iosPZAppEventsLogEvent", PluginResultKind::kNone},
        {"iosPZAppEventsLogPurchase", PluginResultKind::kNone},
        {"iosPZAppEventsSetLimitEventUsage", PluginResultKind::kNone},
        {"iosGetDeepLink", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void iosInit(int cookie, int logging, int status, int frictionlessRequests, const char* urlSchemeSuffix)
{
    PluginStandIn& standIn = PlazaStandIn();
    // Call has already scheduled the scripted answers when the check below runs. The default
    // message therefore replaces nothing; it is left out when a script exists, so that the game
    // does not get two completions.
    standIn.Call("iosInit", {PluginBool(cookie), PluginBool(logging), PluginBool(status), PluginBool(frictionlessRequests), PluginText(urlSchemeSuffix)});
    // The network's initialisation always completes (without a login held) unless the settings
    // script its answer.
    if (!standIn.AnswersScripted("iosInit"))
        standIn.SendAfter(1, "OnInitComplete", "");
}

void iosLogin(const char* scope)
{
    // Sends no reply of its own: a game waiting for the login outcome waits on unless an answer to
    // iosLogin is scripted.
    PlazaStandIn().Call("iosLogin", {PluginText(scope)});
}

void iosLogout()
{
    PlazaStandIn().Call("iosLogout", {});
}

void iosSetShareDialogMode(int mode)
{
    PlazaStandIn().Call("iosSetShareDialogMode", {PluginInt(mode)});
}

void iosFeedRequest(int requestId, const char* recipient, const char* link, const char* linkName, const char* linkCaption, const char* linkDescription, const char* picture, const char* mediaSource, const char* actionName, const char* actionLink, const char* reference)
{
    // The request id is logged, but a scripted payload is fixed text. A reply that must name its
    // request needs the id written into the setting, matching the number the game will pass.
    PlazaStandIn().Call("iosFeedRequest", {PluginInt(requestId), PluginText(recipient), PluginText(link), PluginText(linkName), PluginText(linkCaption), PluginText(linkDescription), PluginText(picture), PluginText(mediaSource), PluginText(actionName), PluginText(actionLink), PluginText(reference)});
}

void iosAppRequest(int requestId, const char* message, const char** recipients, int recipientCount, const char* filters, const char** excludeIds, int excludeCount, int hasMaxRecipients, int maxRecipients, const char* data, const char* title)
{
    // The counts are logged beside the lists because a list ends early at a null element: a count
    // of 3 with a null in second place shows one text and the number 3. The maximum is logged even
    // when hasMaxRecipients is 0.
    PlazaStandIn().Call("iosAppRequest", {PluginInt(requestId), PluginText(message), PluginTextArray(recipients, recipientCount), PluginInt(recipientCount), PluginText(filters), PluginTextArray(excludeIds, excludeCount), PluginInt(excludeCount), PluginBool(hasMaxRecipients), PluginInt(maxRecipients), PluginText(data), PluginText(title)});
}

void iosPZSettingsPublishInstall(int requestId, const char* applicationId)
{
    PlazaStandIn().Call("iosPZSettingsPublishInstall", {PluginInt(requestId), PluginText(applicationId)});
}

void iosPZAppEventsLogEvent(const char* eventName, double value, int parameterCount, const char** keys, const char** values)
{
    // Keys and values are separate arrays sharing one count, paired by index. Each must hold at
    // least parameterCount elements or have a null element before that, as both are read up to
    // there.
    PlazaStandIn().Call("iosPZAppEventsLogEvent", {PluginText(eventName), PluginDouble(value), PluginInt(parameterCount), PluginTextArray(keys, parameterCount), PluginTextArray(values, parameterCount)});
}

void iosPZAppEventsLogPurchase(double amount, const char* currency, int parameterCount, const char** keys, const char** values)
{
    PlazaStandIn().Call("iosPZAppEventsLogPurchase", {PluginDouble(amount), PluginText(currency), PluginInt(parameterCount), PluginTextArray(keys, parameterCount), PluginTextArray(values, parameterCount)});
}

void iosPZAppEventsSetLimitEventUsage(int limit)
{
    PlazaStandIn().Call("iosPZAppEventsSetLimitEventUsage", {PluginBool(limit)});
}

void iosGetDeepLink()
{
    PlazaStandIn().Call("iosGetDeepLink", {});
}
}
