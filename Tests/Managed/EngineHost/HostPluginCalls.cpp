/*
 * Lets managed tests poll the ad plugin's shared instance for its banner's state, through a name
 * bound at registration.
 */
#include "Tests/Managed/EngineHost/HostPluginCalls.h"

#include <memory>

#include "Classes/Plugins/AdletPlugin.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"

namespace
{
int ServiceHost_BannerCode()
{
    // The local shared_ptr keeps the view alive from the null test through hidden().
    std::shared_ptr<AdNetworkBannerView> banner = AdletPlugin::pluginSharedInstance().bannerView();
    if (!banner)
        return 0;
    return banner->hidden() ? 1 : 2;
}
}

void RegisterTestHostPluginCalls()
{
    static const InternalCall kPluginCalls[] = {
        KORVA_ICALL("KorvaEngine.Tests.ServiceHost::BannerCode", ServiceHost_BannerCode),
    };
    RegisterInternalCalls(kPluginCalls);
}
