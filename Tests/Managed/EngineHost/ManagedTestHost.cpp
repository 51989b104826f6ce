// Runs the NUnit-attributed C# tests of one assembly inside the engine host: the real embedded
// runtime with the engine's internal calls, the engine assembly and the test assembly loaded.
// Usage: korva_managed_test_host <engine assembly> <runner assembly> <test assembly> [<assembly>...];
// the further assemblies (the game's, the libraries it uses) load after the engine's.
// Ends with "N passed, N failed"; the exit status is 0 only when tests ran and none failed.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <mono/metadata/object.h>

#include "Classes/Plugins/PluginEntryPoints.h"
#include "Platform/AudioKit/AudioKit.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/UnloadUnusedAssets.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Managed/EngineHost/HostInternalCalls.h"
#include "Tests/Managed/EngineHost/HostPluginCalls.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "Tests/Support/TestFonts.h"

namespace
{
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The player's audio manager on the kit's default output (a null device whose clock follows the
// frames), so that scripts' sources play as in the player.
void InstallAudioManager()
{
    audiokit::SetOutputConfiguration(audiokit::OutputConfiguration{});
    Object* audio = Object::CreateInstanceOfClass(AudioManager::kClassID, 0, kMemManager, kCreateObjectDefault);
    audio->ResetToDefaults();
    SetManagerByIndex(kAudioManagerSlot, audio);
    audio->AwakeFromLoad(0);
}

// The player always has its network manager and master-server client (made with their defaults
// when its data holds none); the networking calls reach them unchecked.
void InstallNetworkManagers()
{
    const std::pair<int, int> managers[] = {{kNetworkManagerSlot, NetworkManager::kClassID},
                                            {kMasterServerInterfaceSlot, MasterServerInterface::kClassID}};
    for (const auto& [slot, classID] : managers)
    {
        Object* manager = Object::CreateInstanceOfClass(classID, 0, kMemManager, kCreateObjectDefault);
        manager->ResetToDefaults();
        SetManagerByIndex(slot, manager);
        manager->AwakeFromLoad(0);
    }
}

// The loading thread joins the scripting runtime on its first start and stays. The player starts
// it with its first level, before any script runs; started later, after managed threads have come
// and gone, its attach crashes in the runtime's collector (a finished thread's record is taken for
// its own). So the host starts it the same way: one unused-asset unload, as after a level load.
bool StartLoadingThread()
{
    // The thread runs the unload on its own time: a loaded machine may take seconds, so the wait
    // is bounded by the clock, not by a count of frames.
    UnloadUnusedAssetsOperation* operation = QueueUnloadUnusedAssetsOperation();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!operation->IsDone() && std::chrono::steady_clock::now() < deadline)
    {
        RunHostFrame(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const bool done = operation->IsDone();
    operation->Release();
    if (!done)
        std::fprintf(stderr, "managed test host: the loading thread's first unload did not complete\n");
    return done;
}

// The run's caches and documents go to folders of its own inside the ones the environment names
// (else $TMPDIR or /tmp): two runs at once (ctest's parallel jobs, two fixtures started by hand)
// would otherwise share the table cache and the saved files, and each would overwrite the other's.
// Empty when no folder could be made.
std::string UseRunFolder(const char* variable)
{
    const char* named = std::getenv(variable);
    const char* temporary = std::getenv("TMPDIR");
    std::string parent = named != nullptr && named[0] == '/' ? named
                       : temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp";
    std::string pattern = JoinPath(parent, "korva-test-run-XXXXXX");
    if (!CreateDirectoryRecursive(parent) || mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "managed test host: no folder of the run's own for %s could be made in %s\n", variable, parent.c_str());
        return std::string();
    }
    setenv(variable, pattern.c_str(), 1);
    return pattern;
}

std::string WithoutExtension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}
}

int main(int argc, char** argv)
{
    UseTestFonts();
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s <engine assembly> <runner assembly> <test assembly> [<assembly>...]\n", argv[0]);
        return 2;
    }
    const std::string cachesFolder = UseRunFolder("XDG_CACHE_HOME");
    const std::string documentsFolder = UseRunFolder("XDG_DATA_HOME");
    if (cachesFolder.empty() || documentsFolder.empty())
        return 1;
    InitializeEngineRuntime();
    if (ReportMissingPluginEntryPoints() != 0)
    {
        DeleteRecursive(cachesFolder);
        DeleteRecursive(documentsFolder);
        return 1;
    }
    const std::string runnerFile = FileNameOf(argv[2]);
    const std::string testsFile = FileNameOf(argv[3]);
    std::string dataFolder;
    int passed = 0;
    int failed = 0;
    std::vector<HostAssembly> assemblies = {{argv[1], "KorvaEngine.dll"}};
    for (int i = 4; i < argc; ++i)
        assemblies.push_back({argv[i], FileNameOf(argv[i])});
    assemblies.push_back({argv[2], runnerFile});
    assemblies.push_back({argv[3], testsFile});
    if (StartScriptingTestHost(assemblies, dataFolder, KORVA_BUILTIN_RESOURCES) && StartLoadingThread())
    {
        RegisterTestHostInternalCalls();
        RegisterTestHostPluginCalls();
        InstallAudioManager();
        InstallNetworkManagers();
        MonoClass* runner = GetMonoManager().FindClassInAssembly(runnerFile, "KorvaEngine.TestRunner", "ManagedTestRunner");
        void* arguments[] = {CreateManagedStringFromStd(WithoutExtension(testsFile)), &passed, &failed};
        if (runner != nullptr)
            CallStaticMethodInClass(runner, "Run", arguments);
        else
            failed = 1;
    }
    else
        failed = 1;
    if (!dataFolder.empty())
        DeleteRecursive(dataFolder);
    DeleteRecursive(cachesFolder);
    DeleteRecursive(documentsFolder);
    std::printf("%d passed, %d failed\n", passed, failed);
    std::fflush(stdout);
    return passed > 0 && failed == 0 ? 0 : 1;
}
