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
// With KORVA_FUZZ_BUNDLE (a folder of a bundle's files and their files.txt, written by
// extract_bundle_files.py) the input is instead the bundle's file KORVA_FUZZ_FILE: after the first
// level the bundle is opened as a script opens it, from memory (KORVA_FUZZ_BUNDLE_FROM=memory) or
// from its entry in the bundle cache (=cache), then every asset it holds is loaded, or its level
// KORVA_FUZZ_BUNDLE_LEVEL, a frame runs and the bundle is unloaded with its objects.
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
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AsyncCachedKorvaWebStream.h"
#include "Runtime/Misc/Caching/Cache.h"
#include "Runtime/Misc/Caching/CacheFiles.h"
#include "Runtime/Misc/Caching/CachingManager.h"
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
#include "tools/WebStreamWriter/WebStreamWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
constexpr int kScreenSize = 64;

std::string gDataFolder;   // the player's data folder: the input beside links to the real files
std::string gInputName;    // the file of it the input replaces
std::vector<std::string> gLevelFiles;  // the later level's data and shared assets files
EGLTestContext* gContext = nullptr;

// The bundle cases: the bundle's files in order (the input takes the place of gInputName's).
struct BundleCase
{
    bool active = false;
    bool fromCache = false;
    std::string level;  // a level bundle's level to load; empty: load every asset
    std::vector<WebStreamFile> files;
};
BundleCase gBundle;
constexpr const char* kBundleURL = "http://127.0.0.1:9/bundles/fuzzed.korva3d";

[[noreturn]] void Fail(const std::string& what)
{
    if (gDataFolder.empty())
        fprintf(stderr, "player load fuzzer: %s\n", what.c_str());
    else
        fprintf(stderr, "player load fuzzer: %s (the run's folder, kept: %s)\n", what.c_str(),
                RemoveLastPathComponent(gDataFolder).c_str());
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
    std::string pattern = TemporaryPattern("korva-player-load");
    if (mkdtemp(pattern.data()) == nullptr)
        Fail("cannot make a folder");
    const std::string bundle = pattern;
    gDataFolder = JoinPath(bundle, "Data");
    // Gone at a clean end (the links, the input and the bundle cases' cache); a failing run keeps
    // it for a look, so where it is is said first (a crash ends the run with no word of it).
    std::atexit([] { DeleteRecursive(RemoveLastPathComponent(gDataFolder)); });
    fprintf(stderr, "player load fuzzer: the run's folder is %s (removed at a clean end, kept when a case fails)\n",
            bundle.c_str());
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

void ReadBundleFiles(const std::string& folder)
{
    gBundle.active = true;
    const std::string from = Environment("KORVA_FUZZ_BUNDLE_FROM", "memory");
    if (from != "memory" && from != "cache")
        Fail("KORVA_FUZZ_BUNDLE_FROM must be memory or cache");
    gBundle.fromCache = from == "cache";
    gBundle.level = Environment("KORVA_FUZZ_BUNDLE_LEVEL", "");
    std::string list;
    if (!ReadStringFromFile(&list, JoinPath(folder, "files.txt")))
        Fail("cannot read " + JoinPath(folder, "files.txt"));
    bool inputListed = false;
    size_t start = 0;
    while (start < list.size())
    {
        size_t end = list.find('\n', start);
        if (end == std::string::npos)
            end = list.size();
        WebStreamFile file;
        file.name = list.substr(start, end - start);
        start = end + 1;
        if (file.name.empty())
            continue;
        inputListed = inputListed || file.name == gInputName;
        std::string bytes;
        if (!ReadStringFromFile(&bytes, JoinPath(folder, file.name)))
            Fail("cannot read the bundle's file " + file.name);
        file.data.assign(bytes.begin(), bytes.end());
        gBundle.files.push_back(std::move(file));
    }
    if (!inputListed)
        Fail("the bundle in " + folder + " holds no file " + gInputName);
}

void StartOnce()
{
    gInputName = Environment("KORVA_FUZZ_FILE", "mainData");
    const std::string source = Environment("KORVA_FUZZ_DATA", "");
    if (source.empty() || !DirectoryExists(JoinPath(source, "Managed")))
        Fail("KORVA_FUZZ_DATA must name a player data folder with its Managed folder");
    const std::string bundleFolder = Environment("KORVA_FUZZ_BUNDLE", "");
    if (!bundleFolder.empty())
        ReadBundleFiles(bundleFolder);
    MakeDataFolder(source);
    // The bundle cache lives beside the data folder, so that no case sees another run's entries.
    if (gBundle.active)
        setenv("XDG_CACHE_HOME", JoinPath(RemoveLastPathComponent(gDataFolder), "caches").c_str(), 1);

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

// The bundle's files with the input in its file's place.
std::vector<WebStreamFile> BundleFilesWithInput(const uint8_t* data, size_t size)
{
    std::vector<WebStreamFile> files = gBundle.files;
    for (WebStreamFile& file : files)
    {
        if (file.name == gInputName)
            file.data.assign(data, data + size);
    }
    return files;
}

// The bundle as a script opens it from bytes (AssetBundle.CreateFromMemory): null when refused.
AssetBundle* OpenFromMemory(const std::vector<WebStreamFile>& files)
{
    std::vector<uint8_t> web;
    std::string error;
    WebStreamWriteOptions options;
    options.compressed = false;
    if (!WriteWebStream(files, options, web, error))
        Fail("cannot write the bundle: " + error);
    AssetBundleCreateRequest* request = AssetBundleCreateRequest::CreateFromMemory(web.data(), web.size());
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    if (!request->IsDone())
        Fail("the bundle's opening never ended");
    AssetBundle* bundle = request->GetAssetBundle();
    request->Release();
    return bundle;
}

// The bundle as a cached request opens it after an earlier run stored it: its files in its entry
// of the current cache, with the entry's information file.
AssetBundle* OpenFromCache(const std::vector<WebStreamFile>& files)
{
    Cache& cache = GetCachingManager().GetCurrentCache();
    cache.WaitUntilReady();
    const std::string folder = cache.GetEntryPath(GetEntryFolderName(kBundleURL, 1), true);
    if (folder.empty())
        Fail("cannot make the cache entry");
    std::vector<std::string> names;
    for (const WebStreamFile& file : files)
    {
        if (!WriteBytesToFile(file.data.data(), int(file.data.size()), JoinPath(folder, file.name)))
            Fail("cannot write the cache entry's " + file.name);
        names.push_back(file.name);
    }
    if (WriteEntryInfo(folder, names, GetCacheCurrentTime(), kBundleURL) == 0)
        Fail("cannot write the cache entry's information");
    AsyncCachedKorvaWebStream* load = QueueCachedLoad(kBundleURL, 1, 0);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    if (!load->IsDone())
        Fail("the cached bundle's opening never ended");
    Object* object = Object::IDToPointer(load->GetBundleInstanceID());
    load->Release();
    return object != nullptr && object->GetClassID() == AssetBundle::kClassID ? static_cast<AssetBundle*>(object) : nullptr;
}

// Opens the fuzzed bundle, loads its level or every asset, runs a frame and unloads it with its
// objects. True when the level loaded or some asset did.
bool UseBundle(const uint8_t* data, size_t size)
{
    const std::vector<WebStreamFile> files = BundleFilesWithInput(data, size);
    AssetBundle* bundle = gBundle.fromCache ? OpenFromCache(files) : OpenFromMemory(files);
    if (bundle == nullptr)
        return false;
    const int bundleID = bundle->GetInstanceID();
    bool used = false;
    if (!gBundle.level.empty())
    {
        std::string name = gBundle.level, dataFile, sharedAssetsFile;
        int foundIndex = -1;
        if (GetLevelFileNames(name, -1, dataFile, sharedAssetsFile, foundIndex))
        {
            gLevelFiles = {dataFile, sharedAssetsFile};
            PreloadLevelOperation* operation = QueueLevelLoadOperation(dataFile, sharedAssetsFile, foundIndex,
                                                                       PreloadLevelOperation::kLoadLevel, true);
            GetPreloadManager().WaitForAllAsyncOperationsToComplete();
            operation->Release();
            used = GetLoadedLevelName() == gBundle.level;
        }
    }
    else
    {
        used = !bundle->LoadAllAssets(Object::GetClassIDStatic()).empty();
    }
    PlayerLoop(nullptr, true, nullptr);
    // A script may have destroyed it meanwhile.
    if (Object* object = Object::IDToPointer(bundleID); object != nullptr && object->GetClassID() == AssetBundle::kClassID)
        UnloadAssetBundleFile(static_cast<AssetBundle*>(object), true);
    return used;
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
    static bool first = true;
    if (gBundle.active)
    {
        LoadAsThePlayerDoes();
        if (!UseBundle(data, size) && first)
            Fail("the unchanged bundle file " + gInputName + (gBundle.level.empty() ? " gave no asset" : " loaded no level"));
    }
    else
    {
        if (!WriteBytesToFile(data, int(size), JoinPath(gDataFolder, gInputName)))
            Fail("cannot write the input");
        LoadAsThePlayerDoes();
        if (first)
            CheckTheSeedLoaded();
    }
    first = false;
    CleanUpAsThePlayerDoes();
    return 0;
}
