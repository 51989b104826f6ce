#include "Platform/Services/Plugins/PromoBoardPlugin.h"

PluginStandIn& PromoBoardStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("promoBoardPlugin", "PromoBoardManager", true, {
        {"_promoBoardInit", PluginResultKind::kNone},
        {"_promoBoardCacheInterstitial", PluginResultKind::kNone},
        {"_promoBoardHasCachedInterstitial", PluginResultKind::kBool},
        {"_promoBoardShowInterstitial", PluginResultKind::kNone},
        {"_promoBoardCacheMoreApps", PluginResultKind::kNone},
        {"_promoBoardHasCachedMoreApps", PluginResultKind::kBool},
        {"_promoBoardShowMoreApps", PluginResultKind::kNone},
        {"_promoBoardForceOrientation", PluginResultKind::kNone},
        {"_promoBoardPauseKorva", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void _promoBoardInit(const char* applicationId, const char* applicationSignature)
{
    PromoBoardStandIn().Call("_promoBoardInit", {PluginText(applicationId), PluginSecret(applicationSignature)});
}

void _promoBoardCacheInterstitial(const char* location)
{
    PromoBoardStandIn().Call("_promoBoardCacheInterstitial", {PluginText(location)});
}

int _promoBoardHasCachedInterstitial(const char* location)
{
    return PromoBoardStandIn().Call("_promoBoardHasCachedInterstitial", {PluginText(location)}).Bool();
}

void _promoBoardShowInterstitial(const char* location)
{
    PromoBoardStandIn().Call("_promoBoardShowInterstitial", {PluginText(location)});
}

void _promoBoardCacheMoreApps()
{
    PromoBoardStandIn().Call("_promoBoardCacheMoreApps", {});
}

int _promoBoardHasCachedMoreApps()
{
    return PromoBoardStandIn().Call("_promoBoardHasCachedMoreApps", {}).Bool();
}

void _promoBoardShowMoreApps()
{
    PromoBoardStandIn().Call("_promoBoardShowMoreApps", {});
}

void _promoBoardForceOrientation(const char* orientation)
{
    PromoBoardStandIn().Call("_promoBoardForceOrientation", {PluginText(orientation)});
}

void _promoBoardPauseKorva()
{
    PromoBoardStandIn().Call("_promoBoardPauseKorva", {});
}
}
