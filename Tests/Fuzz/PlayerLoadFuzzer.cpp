// The player's load path on fuzzed bytes: the input becomes one file of a data folder (mainData
// unless KORVA_FUZZ_FILE names another, such as "sharedassets0.assets"), and the player's start is
// run on it as far as the first level and one frame: the early global managers, the graphics start, every
// global manager, then the first level read on the loading thread and integrated, so every
// stored class's transfer and AwakeFromLoad run on what the file holds. Then the clean-up the
// player runs at exit destroys every object and manager. The scripting runtime, the graphics
// device and the class tables start once (the runtime cannot start twice in a process).
// KORVA_FUZZ_DATA names the data folder whose other files (the managed assemblies, the shared
// assets, the built-in resources) sit beside the input. With KORVA_FUZZ_LEVEL a level of that
// index is then loaded as scripts load one, and runs a frame (the input is then a level file).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

namespace
{
constexpr int kScreenSize = 64;

std::string gDataFolder;   // the player's data folder: the input beside links to the real files
std::string gInputName;    // the file of it the input replaces
std::vector<std::string> gLevelFiles;  // the later level's data and shared assets files
EGLTestContext* gContext = nullptr;

[[noreturn]] void Fail(const std::string& what)
{
    fprintf(stderr, "player load fuzzer: %s\n", what.c_str());
    std::abort();
}

std::string Environment(const char* name, const char* fallback)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

// bundle/Data holds links to every file of the source folder but the input.
void MakeDataFolder(const std::string& source)
{
    char pattern[] = "/tmp/korva-player-load-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        Fail("cannot make a folder");
    const std::string bundle = pattern;
    gDataFolder = JoinPath(bundle, "Data");
    if (!CreateDirectoryAtPath(gDataFolder))
        Fail("cannot make " + gDataFolder);
    std::set<std::string> entries;
    if (!ListDirectory(source, entries))
        Fail("cannot list " + source);
    for (const std::string& target : entries)
    {
        const std::string name = GetLastPathComponent(target);
        if (name != gInputName && symlink(target.c_str(), JoinPath(gDataFolder, name).c_str()) != 0)
            Fail("cannot link " + target);
    }
}

void StartOnce()
{
    gInputName = Environment("KORVA_FUZZ_FILE", "mainData");
    const std::string source = Environment("KORVA_FUZZ_DATA", "");
    if (source.empty() || !DirectoryExists(JoinPath(source, "Managed")))
        Fail("KORVA_FUZZ_DATA must name a player data folder with its Managed folder");
    MakeDataFolder(source);

    EngineStaticInitialize();
    const std::string managed = JoinPath(gDataFolder, "Managed");
    SetRegisterEngineInternalCalls(&RegisterEngineInternalCalls);
    if (!InitializeScriptingRuntime({managed}, managed))
        Fail("the scripting runtime did not start");
    // As PlayerInitEngineNoGraphics does, once.
    CreatePersistentManager();
    SetCurrentDirectoryString(gDataFolder);
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/korva default resources", JoinPath(gDataFolder, "korva default resources"));
    persistent.SetPathRemap(ToLower("Resources/korva_builtin_extra"), "Resources/korva_builtin_extra");
    InitializeEngine();

    gContext = new EGLTestContext();
    if (!gContext->Create(kScreenSize, kScreenSize))
        Fail("no headless OpenGL ES context");
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = kScreenSize;
        return true;
    };
    if (!InitializeGfxDevice())
        Fail("the graphics device did not start");
}

// The player's start on the data folder, as far as the first level and its first frame.
void LoadAsThePlayerDoes()
{
    std::string error;
    PreloadGlobalManagers(error, "mainData");
    if (!error.empty())
        return;
    InitializeEngineGraphics();
    PlayerLoadGlobalManagers(error, "mainData");
    if (!error.empty())
        return;
    PlayerLoadFirstLevel();
    PlayerLoop(nullptr, true, nullptr);
    // A level file as the scripts' LoadLevel reads it, after the first level.
    const int level = atoi(Environment("KORVA_FUZZ_LEVEL", "0").c_str());
    if (level <= 0)
        return;
    std::string name, dataFile, sharedAssetsFile;
    int foundIndex = -1;
    if (!GetLevelFileNames(name, level, dataFile, sharedAssetsFile, foundIndex))
        Fail("the build has no level " + std::to_string(level));
    gLevelFiles = {dataFile, sharedAssetsFile};
    PreloadLevelOperation* operation =
        QueueLevelLoadOperation(dataFile, sharedAssetsFile, foundIndex, PreloadLevelOperation::kLoadLevel, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    PlayerLoop(nullptr, true, nullptr);
}

// The first case is the unchanged file: when it no longer loads a scene, every other case tests
// nothing but the refusal of broken files.
void CheckTheSeedLoaded()
{
    std::vector<int> gameObjects;
    Object::FindAllDerivedObjectIDs(GameObject::kClassID, &gameObjects, true);
    if (gameObjects.empty())
        Fail("the unchanged " + gInputName + " of " + Environment("KORVA_FUZZ_DATA", "") + " loaded no game object");
    const int level = atoi(Environment("KORVA_FUZZ_LEVEL", "0").c_str());
    if (level > 0 && GetLoadedLevel() != level)
        Fail("the unchanged " + gInputName + " did not load as level " + std::to_string(level));
}

// What PlayerCleanup does at exit, but for ending the scripting runtime and the engine's class
// state, which the next case needs: every object and manager is destroyed and the files closed.
void CleanUpAsThePlayerDoes()
{
    NotifyPlayerQuit(true);
    DestroyPreloadManager();
    CleanupAllObjects(false);
    PersistentManager& persistent = GetPersistentManager();
    persistent.UnloadNonDirtyStreams();
    for (const char* name : {"mainData", "sharedassets0.assets", "korva default resources"})
        persistent.UnloadStream(name);
    for (const std::string& name : gLevelFiles)
        persistent.UnloadStream(name);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (StartOnce(), true);
    (void)started;
    if (!WriteBytesToFile(data, int(size), JoinPath(gDataFolder, gInputName)))
        Fail("cannot write the input");
    LoadAsThePlayerDoes();
    static bool first = true;
    if (first)
        CheckTheSeedLoaded();
    first = false;
    CleanUpAsThePlayerDoes();
    return 0;
}
