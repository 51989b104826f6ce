#pragma once
// Rewarded video ads: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "reelImpactPlugin".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& ReelImpactStandIn();

extern "C" {
void init(const char* gameId, int testMode, int debugMode, const char* objectName, int useNativeInterface);
int showImpact(const char* zoneId, const char* rewardItemKey, const char* options);
void hideImpact();
int isSupported();
char* getSDKVersion();
int canShowCampaigns();
int canShowImpact();
void stopAll();
int hasMultipleRewardItems();
char* getRewardItemKeys();
char* getDefaultRewardItemKey();
char* getCurrentRewardItemKey();
int setRewardItemKey(const char* key);
void setDefaultRewardItemAsRewardItem();
char* getRewardItemDetailsWithKey(const char* key);
char* getRewardItemDetailsKeys();
}
