#pragma once
// Interstitial and more-apps ads: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "promoBoardPlugin", receiver "PromoBoardManager".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& PromoBoardStandIn();

extern "C" {
void _promoBoardInit(const char* applicationId, const char* applicationSignature);
void _promoBoardCacheInterstitial(const char* location);
int _promoBoardHasCachedInterstitial(const char* location);
void _promoBoardShowInterstitial(const char* location);
void _promoBoardCacheMoreApps();
int _promoBoardHasCachedMoreApps();
void _promoBoardShowMoreApps();
void _promoBoardForceOrientation(const char* orientation);
void _promoBoardPauseKorva();
}
