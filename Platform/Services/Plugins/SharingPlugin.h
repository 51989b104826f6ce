#pragma once
// Sharing: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "sharingPlugin", receiver "SharingManager".
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& SharingStandIn();

extern "C" {
void _sharingShareItems(const char* items, const char* excludedActivityTypes);
}
