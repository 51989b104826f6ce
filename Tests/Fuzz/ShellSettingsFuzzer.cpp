// Arbitrary text as the data folder's ShellSettings.txt: every line is applied or refused, and
// whatever is applied stays inside the ranges the shell promises.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Platform/Shell/ShellOptions.h"
#include "Runtime/Utilities/EngineRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = (InitializeEngineRuntime(), true);
    (void)initialized;
    ShellOptions options;
    ApplyShellSettings(std::string(reinterpret_cast<const char*>(data), size), options);
    if (options.screenWidth < 1 || options.screenWidth > 4096 || options.screenHeight < 1 ||
        options.screenHeight > 4096 || !(options.screenScale >= 1.0f && options.screenScale <= 4.0f) ||
        options.deviceModel.find_first_of(" \t") != std::string::npos ||
        options.language.find_first_of(" \t") != std::string::npos)
        std::abort();
    return 0;
}
