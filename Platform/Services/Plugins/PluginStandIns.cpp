#include "Platform/Services/Plugins/PluginStandIns.h"

#include "Platform/Services/Plugins/OfferlyPlugin.h"
#include "Platform/Services/Plugins/PlazaPlugin.h"
#include "Platform/Services/Plugins/TrackletPlugin.h"
#include "Platform/Services/Plugins/ReelImpactPlugin.h"
#include "Platform/Services/Plugins/PromoBoardPlugin.h"
#include "Platform/Services/Plugins/ClipcastPlugin.h"
#include "Platform/Services/Plugins/SharingPlugin.h"
#include "Platform/Services/Plugins/MurmurPlugin.h"
#include "Platform/Services/Plugins/StoreKitPlugin.h"

std::vector<PluginStandIn*> AllPluginStandIns()
{
    return {&OfferlyStandIn(), &PlazaStandIn(), &TrackletStandIn(), &ReelImpactStandIn(), &PromoBoardStandIn(), &ClipcastStandIn(), &SharingStandIn(), &MurmurStandIn(), &StoreKitStandIn()};
}
