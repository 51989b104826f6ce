// Arbitrary text as the data folder's ServiceSettings.txt: parsed, then read by every service
// stand-in of the platform layer (game service, authorization prompt, notifications, ad network,
// installed applications, capture devices, ad framework), each keeping what it accepts and
// reporting the rest. The plugins' stand-ins are left out: their call log is a file the settings
// name, which random text must not create.
#include <cstdint>
#include <string>

#include "Platform/Services/PlatformServices.h"
#include "Platform/Services/ServiceSettings.h"
#include "Runtime/Utilities/EngineRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    ServiceSettings settings;
    settings.Parse(std::string(reinterpret_cast<const char*>(data), size));
    ConfigurePlatformServices(settings);
    return 0;
}
