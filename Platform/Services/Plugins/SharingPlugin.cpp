#include "Platform/Services/Plugins/SharingPlugin.h"

PluginStandIn& SharingStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("sharingPlugin", "SharingManager", true, {
        {"_sharingShareItems", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void _sharingShareItems(const char* items, const char* excludedActivityTypes)
{
    SharingStandIn().Call("_sharingShareItems", {PluginText(items), PluginText(excludedActivityTypes)});
}
}
