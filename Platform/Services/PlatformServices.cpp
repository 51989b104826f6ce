/*
 * Hands the same settings object to the services one after another, before returning to the
 * caller. The notification centre starts again from its defaults each time, so a second call
 * replaces its configuration rather than adding to it.
 */
#include "Platform/Services/PlatformServices.h"

#include "Platform/Services/AdFramework.h"
#include "Platform/Services/AdNetwork.h"
#include "Platform/Services/AuthorizationPrompt.h"
#include "Platform/Services/CaptureSession.h"
#include "Platform/Services/GameService.h"
#include "Platform/Services/NotificationCentre.h"
#include "Platform/Services/ServiceSettings.h"
#include "Platform/Services/URLOpening.h"

void ConfigurePlatformServices(const ServiceSettings& settings)
{
    GameService::Get().Configure(settings);
    AuthorizationPrompt::Get().Configure(settings);
    NotificationCentre::Get().Configure(settings);
    AdNetwork::Get().Configure(settings);
    ConfigureInstalledApplications(settings);
    CaptureDevices::Get().Configure(settings);
    PlatformAdFramework::Get().Configure(settings);
}
