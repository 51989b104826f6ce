#include "Runtime/Misc/Player.h"

#include "Runtime/Graphics/ProceduralMaterial/ProceduralClasses.h"

#include <cstdlib>
#include <vector>

#include "PlatformDependent/iPhonePlayer/HardwareStatistics.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/CursorManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/MeshClasses.h"
#include "Runtime/Filters/Misc/FontClasses.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GraphicsClasses.h"
#include "Runtime/Graphics/VideoTexture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/PlayerClasses.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptWarmUp.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/ShaderClasses.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/ApplicationFolders.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
bool gEngineStaticInitialized = false;
bool gEngineGraphicsInitialized = false;
void (*gSavePreferences)() = nullptr;

constexpr int kDontSaveHideFlag = 4;

bool HasDontSave(const Object& object)
{
    return (object.GetHideFlags() & kDontSaveHideFlag) != 0;
}

bool IsGameManager(const Object& object)
{
    return Object::IsDerivedFromClassID(object.GetClassID(), GameManager::kClassID);
}

// Classes a kept clean-up still deletes: behaviours, script classes and asset bundles.
bool IsDeletedEvenWhenKept(const Object& object)
{
    constexpr int kBehaviourClassID = 8, kMonoScriptClassID = 115, kAssetBundleClassID = 142;
    const int classID = object.GetClassID();
    return Object::IsDerivedFromClassID(classID, kBehaviourClassID) ||
           Object::IsDerivedFromClassID(classID, kMonoScriptClassID) ||
           Object::IsDerivedFromClassID(classID, kAssetBundleClassID);
}

std::vector<int> CollectInstanceIDs(int classID)
{
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjectIDs(classID, &instanceIDs, true);
    return instanceIDs;
}

template <class ShouldDelete>
void DeleteObjectsWhere(int classID, ShouldDelete shouldDelete)
{
    for (int instanceID : CollectInstanceIDs(classID))
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && shouldDelete(*object))
            DeleteObject(object);
    }
}
}

void EngineStaticInitialize()
{
    if (gEngineStaticInitialized)
        return;
    gEngineStaticInitialized = true;
    InitializeEngineRuntime();
}

void EngineStaticCleanup()
{
    if (!gEngineStaticInitialized)
        return;
    gEngineStaticInitialized = false;
    ShutdownEngineRuntime();
}

bool PlayerInitEngineNoGraphics(const std::string& dataPath, const std::string& /*bundlePath*/)
{
    if (!FileExists(JoinPath(dataPath, "mainData")))
    {
        ConsolePrintf("No mainData file was found, quitting player!\n");
        return false;
    }
    // The built-in resources belong to the data folder (--data may put it away from the program);
    // without them shaders, fonts and skins would come back null much later in some script.
    const std::string builtinPath = JoinPath(dataPath, "korva default resources");
    if (!FileExists(builtinPath))
    {
        ConsolePrintf("The built-in resources file %s was not found, quitting player!\n", builtinPath.c_str());
        return false;
    }
    CreatePersistentManager();
    SetCurrentDirectoryString(dataPath);
    // Scripts find the folder the player runs on (Application.dataPath), the --data one included.
    SetDataFolder(dataPath);
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRemap("library/korva default resources", builtinPath);
    persistent.SetPathRemap(ToLower("Resources/korva_builtin_extra"), "Resources/korva_builtin_extra");

    InitializeEngine();

    std::string error;
    PreloadGlobalManagers(error, "mainData");
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool InitializeEngine()
{
    SetCurrentThreadAsMainThread();
    RegisterInputClasses();
    RegisterScriptingClasses();
    RegisterPlayerClasses();
    RegisterGraphicsClasses();
    RegisterMeshClasses();
    RegisterFontClasses();
    RegisterShaderClasses();
    RegisterProceduralClasses();
    RegisterAnimationClasses();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    RunClassInitializers();
    // Delayed destruction (scripts' Destroy) ends in the immediate one.
    SetDestroyObjectImmediateFunction([](Object* object, bool) {
        DestroyObjectImmediate(object);
        return true;
    });
    return true;
}

bool PlayerInitEngineGraphics()
{
    InitializeEngineGraphics();
    SendHardwareStatistics();
    std::string error;
    PlayerLoadGlobalManagers(error, "mainData");
    if (!error.empty())
    {
        ConsolePrintf("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    return true;
}

namespace
{
// "-jobworkers N" sets the scheduler's worker count (0: every job on the thread that submits it),
// so that a run can be compared with and without workers.
void CreatePlayerJobScheduler()
{
    const std::string value = GetFirstCommandLineValue("jobworkers");
    if (!HasCommandLineFlag("jobworkers"))
        return CreateJobScheduler();
    char* end = nullptr;
    const long workers = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || workers < 0 || workers > JobScheduler::kMaxWorkerThreads)
    {
        WarningString(FormatString("-jobworkers takes a number of workers from 0 to %d, not '%s': using the default",
                                   JobScheduler::kMaxWorkerThreads, value.c_str()));
        return CreateJobScheduler();
    }
    CreateJobScheduler(int(workers));
}
}

bool InitializeEngineGraphics()
{
    if (gEngineGraphicsInitialized)
        return true;
    ConsolePrintf("Initialize engine version: %s\n", kKorvaVersion);
    CreatePlayerJobScheduler();
    ConsolePrintf("Job scheduler: %d workers\n", GetJobScheduler().GetWorkerThreadCount());
    RunClassPostInitializers();
    GameObject::InitializeMessageHandler();
    // The table names objects of the built-in file, which only a persistent manager can find.
    if (IsPersistentManagerCreated())
        InitBuiltinResources();
    InitGUIManager();
    gEngineGraphicsInitialized = true;
    return true;
}

void SetSavePreferencesFunction(void (*savePreferences)())
{
    gSavePreferences = savePreferences;
}

bool PlayerCleanup(bool cleanupEngine, bool forced)
{
    // The display-link steps do nothing during the shutdown.
    SetPlayerPauseState(kPlayerPaused);
    if (!NotifyPlayerQuit(forced))
    {
        SetPlayerPauseState(kPlayerRunning);
        return false;
    }
    DestroyPreloadManager();
    if (gSavePreferences != nullptr)
        gSavePreferences();
    // What each area holds after the run, before the cleanup gives it back.
    if (HasCommandLineFlag("logmemory"))
    {
        MemoryReportString text;
        text += "Memory at exit\n";
        GetMemoryManager().AppendMemoryAreas(text);
        LogMessage(text.c_str(), 0, "", __LINE__, kLogPlain, 0, 0);
    }
    if (cleanupEngine)
    {
        // Its thread compiles scripts' code: not alongside the engine's clean-up.
        StopBackgroundWarmUps();
        CleanupEngine();
        CleanupScriptingRuntime();
        // Coroutine handles finalized since the last frame queued their records' release.
        Coroutine::ProcessPendingWrapperReleases();
        // Objects that stay alive still resolve their references through it.
        DestroyPersistentManager();
    }
    ReleaseHardwareStatisticsRequest();
    return true;
}

bool NotifyPlayerQuit(bool forced)
{
    if (GetPlayerSettingsIfExists() == nullptr)
        return true;
    InputManager* input = GetInputManagerIfExists();
    if (input != nullptr)
        input->QuitApplication();
    MessageData data;
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, data);
    if (!forced && input != nullptr && !input->ShouldQuit())
        return false;
    BaseVideoTexture::StopVideoTextures();
    for (int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        if (Object* manager = GetManagerByIndexIfExists(slot))
            static_cast<GameManager*>(manager)->NetworkReset();
    }
    // The cursor is given back shown and free.
    ScreenManagerIPhone& screen = GetScreenManager();
    screen.SetShowCursor(true);
    screen.SetCursorInsideWindow(false);
    screen.SetLockCursor(false);
    StopPreloadManager();
    return true;
}

void CleanupEngine()
{
    // No glFinish: a frame still queued is needed by nothing (a captured frame was read back
    // when it was presented), and deleting GL objects does not wait for the draws that use them.
    TextMeshGenerator::FlushCache();
    CleanupAllObjects(false);
    CleanupGUIManager();
    MessageIdentifier::ClearRegisteredMessages();
    RunClassCleanups();
    DestroyJobScheduler();
    CursorManager::Cleanup();
    gEngineGraphicsInitialized = false;
}

void CleanupAllObjects(bool keepDontSave)
{
    WaitForScreenshotWriter();
    // Game objects made at run time, those kept through level loads after the others.
    for (bool includeDontSave : {false, true})
    {
        for (int instanceID : CollectInstanceIDs(GameObject::kClassID))
        {
            Object* object = Object::IDToPointer(instanceID);
            if (object != nullptr && !object->IsPersistent() && (includeDontSave || !HasDontSave(*object)))
                DestroyObjectImmediate(object);
        }
    }
    // Cached text layouts own meshes that the deletions below would otherwise take from them.
    TextMeshGenerator::FlushCache();

    DeleteObjectsWhere(Object::kClassID, [](Object& object) { return !IsGameManager(object) && !HasDontSave(object); });
    DeleteObjectsWhere(Object::kClassID, [keepDontSave](Object& object) {
        return !IsGameManager(object) && (!keepDontSave || IsDeletedEvenWhenKept(object));
    });

    // The player settings (slot 0) are left for last.
    for (int slot = kManagerSlotCount - 1; slot >= 1; --slot)
    {
        Object* manager = GetManagerByIndexIfExists(slot);
        if (manager == nullptr)
            continue;
        GetPersistentManager().MakeObjectUnpersistent(manager->GetInstanceID(), 0);
        DeleteObject(manager);
        SetManagerByIndex(slot, nullptr);
    }
    DeleteObjectsWhere(Object::kClassID, [keepDontSave](Object& object) { return !keepDontSave || !HasDontSave(object); });
    SetManagerByIndex(kPlayerSettingsSlot, nullptr);
}
