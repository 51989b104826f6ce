#include "Runtime/Mono/ScriptingRuntime.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <mono/jit/jit.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/mono-config.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/threads.h>

#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/ScriptWarmUp.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

// Exported by the runtime, left out of its installed headers.
extern "C" uint32_t mono_parse_default_optimizations(const char* optimizations);
extern "C" void mono_set_defaults(int verboseLevel, uint32_t optimizations);
// The Boehm collector's table of threads, exported by the runtime and left out of its headers.
extern "C" void* GC_call_with_alloc_lock(void* (*function)(void*), void* data);
extern "C" void* GC_lookup_thread(pthread_t thread);
extern "C" void GC_delete_thread(pthread_t thread);

namespace
{
// Kept for the platform-assembly test, freed at shutdown.
std::vector<std::string>* gSearchPaths = nullptr;
MonoDomain* gRootDomain = nullptr;
MonoMethod* gCollectMethod = nullptr;  // System.GC.Collect()

// The collector's record of a thread as this runtime lays it out: its id and its flags. The
// layout is checked against the main thread's record at start-up.
constexpr size_t kThreadRecordIdOffset = 8;
constexpr size_t kThreadRecordFlagsOffset = 0x28;
constexpr uint16_t kThreadRecordFinished = 1;
constexpr uint16_t kThreadRecordMainThread = 4;
bool gThreadRecordsReadable = false;

bool ReadThreadRecord(const void* record, pthread_t& id, uint16_t& flags)
{
    if (record == nullptr)
        return false;
    std::memcpy(&id, static_cast<const unsigned char*>(record) + kThreadRecordIdOffset, sizeof id);
    std::memcpy(&flags, static_cast<const unsigned char*>(record) + kThreadRecordFlagsOffset, sizeof flags);
    return true;
}

// Run under the collector's lock. A record of an ended thread with the caller's id is of a
// thread whose stack the caller now occupies: nothing of it is left to scan or to join.
void* ForgetEndedThreadRecordsOfCaller(void*)
{
    const pthread_t self = pthread_self();
    pthread_t id;
    uint16_t flags;
    while (ReadThreadRecord(GC_lookup_thread(self), id, flags) && pthread_equal(id, self) &&
           (flags & kThreadRecordFinished) != 0)
        GC_delete_thread(self);
    return nullptr;
}

void* CheckMainThreadRecord(void*)
{
    const pthread_t self = pthread_self();
    pthread_t id;
    uint16_t flags;
    gThreadRecordsReadable = ReadThreadRecord(GC_lookup_thread(self), id, flags) && pthread_equal(id, self) &&
                             (flags & (kThreadRecordMainThread | kThreadRecordFinished)) == kThreadRecordMainThread;
    return nullptr;
}

// The runtime version the installed framework provides: this Mono has only the 4.5 profile.
const char kRuntimeVersion[] = "v4.0.30319";

mono_bool PlatformAssemblyCallback(const char* imageName)
{
    return IsPlatformAssemblyPath(imageName) ? 1 : 0;
}

// The collector starts a marking thread for every processor online, whether or not the process
// may run on it: confined to fewer (a CPU set, a pinned run), the extra markers only take turns
// on the allowed ones at every collection. It gets one per allowed processor unless told
// otherwise from outside.
void LimitCollectorMarkersToAllowedCores()
{
    if (std::getenv("GC_MARKERS") != nullptr)
        return;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        return;
    const int count = CPU_COUNT(&allowed);
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (count <= 0 || count >= online)
        return;
    setenv("GC_MARKERS", std::to_string(count).c_str(), 0);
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
    mono_set_defaults(0, mono_parse_default_optimizations("-float32"));  // float arithmetic in double, rounded on store

    // Internal calls run as plain native code that allocates managed objects and raises managed
    // exceptions; the runtime's default (hybrid) suspension would run them in its blocking state,
    // where a collection started by such an allocation aborts the process.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 1);
    LimitCollectorMarkersToAllowedCores();
    // Symbol files beside the assemblies give script stack traces their files and lines.
    mono_debug_init(MONO_DEBUG_FORMAT_MONO);
    gRootDomain = mono_jit_init_version("Korva Root Domain", kRuntimeVersion);
    if (gRootDomain == nullptr)
        return false;
    GC_call_with_alloc_lock(&CheckMainThreadRecord, nullptr);
    if (!gThreadRecordsReadable)
        ErrorString("The collector's thread records are not laid out as expected: a native thread attached on the "
                    "stack of an ended script thread may crash");
    // The base library's configuration (the web request's prefixes, for one) needs the domain to
    // name a configuration file; none need exist, the machine's settings then hold.
    if (!configPath.empty())
        mono_domain_set_config(gRootDomain, configPath.c_str(), (configPath + "/Korva.config").c_str());
    mono_thread_set_main(mono_thread_current());
    // The unhandled-exception policy switch is not exported by this runtime: its default policy
    // stays, and the managed handler installed after the assemblies load reports exceptions.
    mono_security_set_core_clr_platform_callback(&PlatformAssemblyCallback);

    RegisterAllInternalCalls();
    InstallScriptingWrapperHooks();
    return true;
}

void CleanupScriptingRuntime()
{
    // Its thread compiles into the runtime.
    StopBackgroundWarmUps();
    FreeManagedOwnedValues();
    SetScriptingLogCallback(nullptr, false);
    // The script log hook calls into the runtime, which is about to go.
    SetLogPreprocessHook(nullptr);
    if (gRootDomain != nullptr)
    {
        // The runtime's own clean-up (mono_jit_cleanup) waits in this build for threads that
        // never park, two seconds on every exit, and ends with a misleading timeout line; the
        // runtime cannot be started again in the process anyway. The engine's side is done
        // here, and what the runtime holds goes with the process.
        mono_runtime_set_shutting_down();
        gRootDomain = nullptr;
        gCollectMethod = nullptr;
    }
    delete gSearchPaths;
    gSearchPaths = nullptr;
}

bool IsScriptingRuntimeInitialized()
{
    return gRootDomain != nullptr;
}

MonoThread* AttachThreadToRuntime(MonoDomain* domain)
{
    if (gThreadRecordsReadable)
        GC_call_with_alloc_lock(&ForgetEndedThreadRecordsOfCaller, nullptr);
    return mono_thread_attach(domain);
}

void CollectManagedGarbage()
{
    if (gRootDomain == nullptr)
        return;
    // The runtime's native collect entry aborts in this build (it enters the collector in the
    // wrong thread state); the managed System.GC.Collect() does the same full collection.
    if (gCollectMethod == nullptr)
    {
        MonoClass* gc = mono_class_from_name(mono_get_corlib(), "System", "GC");
        gCollectMethod = gc != nullptr ? mono_class_get_method_from_name(gc, "Collect", 0) : nullptr;
    }
    if (gCollectMethod == nullptr)
        return;
    MonoObject* exception = nullptr;
    mono_runtime_invoke(gCollectMethod, nullptr, nullptr, &exception);
    if (exception != nullptr)
        ErrorString("The managed garbage collection failed");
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
