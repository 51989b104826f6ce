#include "Runtime/Mono/ScriptingRuntime.h"

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/threads.h>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Kept for the platform-assembly test, freed at shutdown.
std::vector<std::string>* gSearchPaths = nullptr;
MonoDomain* gRootDomain = nullptr;

// The runtime version the installed framework provides: this Mono has only the 4.5 profile.
const char kRuntimeVersion[] = "v4.0.30319";

mono_bool PlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssemblyPath(imageName) ? 1 : 0;
}
}

bool InitializeScriptingRuntime(const std::vector<std::string>& searchPaths, const std::string& configPath)
{
    if (gRootDomain != nullptr)
        return true;
    delete gSearchPaths;
    gSearchPaths = new std::vector<std::string>(searchPaths);

    for (size_t i = 0; i < searchPaths.size(); ++i)
        ConsolePrintf("Mono path[%d] = '%s'\n", int(i), searchPaths[i].c_str());
    ConsolePrintf("Mono config path = '%s'\n", configPath.c_str());

    // The framework (mscorlib and the rest) is the installed runtime's, not part of the data
    // folder: its own directories stay the runtime's defaults, and the game's folder is searched
    // for everything else.
    mono_set_dirs(nullptr, nullptr);
    std::string joined;
    for (const std::string& path : searchPaths)
    {
        if (!joined.empty())
            joined += ':';
        joined += path;
    }
    mono_set_assemblies_path(joined.empty() ? nullptr : joined.c_str());
    mono_config_parse(nullptr);
    mono_set_defaults(0, mono_parse_default_optimizations(nullptr));

    gRootDomain = mono_jit_init_version("Korva Root Domain", kRuntimeVersion);
    if (gRootDomain == nullptr)
        return false;
    mono_thread_set_main(mono_thread_current());
    // The unhandled-exception policy switch is not exported by this runtime: its default policy
    // stays, and the managed handler installed after the assemblies load reports exceptions.
    mono_security_set_core_clr_platform_callback(&PlatformAssemblyCallback);

    RegisterAllInternalCalls();
    return true;
}

void CleanupScriptingRuntime()
{
    SetScriptingLogCallback(nullptr, false);
    if (gRootDomain != nullptr)
    {
        mono_runtime_set_shutting_down();
        // The thread-pool and thread-suspension steps of the shutdown are not exported here;
        // mono_jit_cleanup runs them itself.
        mono_jit_cleanup(mono_get_root_domain());
        gRootDomain = nullptr;
    }
    delete gSearchPaths;
    gSearchPaths = nullptr;
}

bool IsScriptingRuntimeInitialized()
{
    return gRootDomain != nullptr;
}

const std::vector<std::string>& GetScriptingSearchPaths()
{
    static const std::vector<std::string> kNone;
    return gSearchPaths != nullptr ? *gSearchPaths : kNone;
}

bool IsPlatformAssemblyPath(const char* path)
{
    std::string normalized = path != nullptr ? path : "";
    for (char& c : normalized)
    {
        if (c == '\\')
            c = '/';
    }
    const size_t slash = normalized.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : normalized.substr(0, slash);
    bool isPlatform = false;
    for (const std::string& searchPath : GetScriptingSearchPaths())
        isPlatform = isPlatform || searchPath == directory;
    ConsolePrintf(isPlatform ? "Platform assembly: %s (this message is harmless)\n"
                             : "Non platform assembly: %s (this message is harmless)\n",
                  normalized.c_str());
    return isPlatform;
}
