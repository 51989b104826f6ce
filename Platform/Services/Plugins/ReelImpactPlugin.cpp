#include "Platform/Services/Plugins/ReelImpactPlugin.h"

PluginStandIn& ReelImpactStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("reelImpactPlugin", nullptr, true, {
        {"init", PluginResultKind::kNone},
        {"showImpact", PluginResultKind::kBool},
        {"hideImpact", PluginResultKind::kNone},
        {"isSupported", PluginResultKind::kBool},
        {"getSDKVersion", PluginResultKind::kText},
        {"canShowCampaigns", PluginResultKind::kBool},
        {"canShowImpact", PluginResultKind::kBool},
        {"stopAll", PluginResultKind::kNone},
        {"hasMultipleRewardItems", PluginResultKind::kBool},
        {"getRewardItemKeys", PluginResultKind::kText},
        {"getDefaultRewardItemKey", PluginResultKind::kText},
        {"getCurrentRewardItemKey", PluginResultKind::kText},
        {"setRewardItemKey", PluginResultKind::kBool},
        {"setDefaultRewardItemAsRewardItem", PluginResultKind::kNone},
        {"getRewardItemDetailsWithKey", PluginResultKind::kText},
        {"getRewardItemDetailsKeys", PluginResultKind::kText},
    });
    return *standIn;
}

extern "C" {
void init(const char* gameId, int testMode, int debugMode, const char* objectName, int useNativeInterface)
{
    // Only the first call counts.
    if (ReelImpactStandIn().Receiver().empty())
        ReelImpactStandIn().SetReceiver(objectName != nullptr ? objectName : "");
    ReelImpactStandIn().Call("init", {PluginText(gameId), PluginBool(testMode), PluginBool(debugMode), PluginText(objectName), PluginBool(useNativeInterface)});
}

int showImpact(const char* zoneId, const char* rewardItemKey, const char* options)
{
    return ReelImpactStandIn().Call("showImpact", {PluginText(zoneId), PluginText(rewardItemKey), PluginText(options)}).Bool();
}

void hideImpact()
{
    ReelImpactStandIn().Call("hideImpact", {});
}

int isSupported()
{
    return ReelImpactStandIn().Call("isSupported", {}).Bool();
}

char* getSDKVersion()
{
    return ReelImpactStandIn().Call("getSDKVersion", {}).Text();
}

int canShowCampaigns()
{
    return ReelImpactStandIn().Call("canShowCampaigns", {}).Bool();
}

int canShowImpact()
{
    return ReelImpactStandIn().Call("canShowImpact", {}).Bool();
}

void stopAll()
{
    ReelImpactStandIn().Call("stopAll", {});
}

int hasMultipleRewardItems()
{
    return ReelImpactStandIn().Call("hasMultipleRewardItems", {}).Bool();
}

char* getRewardItemKeys()
{
    return ReelImpactStandIn().Call("getRewardItemKeys", {}).Text();
}

char* getDefaultRewardItemKey()
{
    return ReelImpactStandIn().Call("getDefaultRewardItemKey", {}).Text();
}

char* getCurrentRewardItemKey()
{
    return ReelImpactStandIn().Call("getCurrentRewardItemKey", {}).Text();
}

int setRewardItemKey(const char* key)
{
    return ReelImpactStandIn().Call("setRewardItemKey", {PluginText(key)}).Bool();
}

void setDefaultRewardItemAsRewardItem()
{
    ReelImpactStandIn().Call("setDefaultRewardItemAsRewardItem", {});
}

char* getRewardItemDetailsWithKey(const char* key)
{
    return ReelImpactStandIn().Call("getRewardItemDetailsWithKey", {PluginText(key)}).Text();
}

char* getRewardItemDetailsKeys()
{
    return ReelImpactStandIn().Call("getRewardItemDetailsKeys", {}).Text();
}
}
