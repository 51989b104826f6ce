#include "Runtime/Misc/LevelLoading.h"

#include <time.h>

#include <algorithm>
#include <set>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "PlatformDependent/iPhonePlayer/KeyboardOnScreen.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Dynamics/Cloth.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/VideoTexture.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectMessages.h"
#include "Runtime/Misc/GlobalManagers.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Misc/UnloadUnusedAssets.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/SystemInfo.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Hide flag that keeps an object through a level unload.
constexpr int kDontSaveHideFlag = 4;

LoadedLevelRecord gLoadedLevel;

void CollectHierarchy(GameObject& root, std::set<int>& instanceIDs)
{
    WalkGameObjectHierarchy(
        root,
        [&instanceIDs](GameObject& gameObject) {
            instanceIDs.insert(gameObject.GetInstanceID());
            for (int i = 0; i < gameObject.GetComponentCount(); ++i)
                instanceIDs.insert(gameObject.GetComponentAtIndex(i).GetInstanceID());
            return true;
        },
        [](GameObject&) {});
}

bool HasDontSave(const Object& object)
{
    return (object.GetHideFlags() & kDontSaveHideFlag) != 0;
}

// Mode 3: the objects were read apart from the instance-ID map and are integrated now.
void LoadLevelFileObjects(AwakeFromLoadQueue& queue)
{
    queue.AwakeAll(kDidLoadThreaded);
}

// The end of every load: the physics settings reach the (possibly new) world again, the calls
// waiting for a load run, and the quality level is applied again.
void FinishLevelLoad()
{
    if (Object* physics = GetManagerByIndexIfExists(kPhysicsManagerSlot))
        physics->AwakeFromLoad(kAwakeFromLoadInactive);
    if (Object* manager = GetManagerByIndexIfExists(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->Update(kAfterLoadingCompleted);
    if (QualitySettings* quality = GetQualitySettingsIfExists())
        quality->ApplySettings(-1, false);
}

const char* LightmapsModeName(int mode)
{
    switch (mode)
    {
        case kSingleLightmapsMode:
            return "Single Lightmaps";
        case kDualLightmapsMode:
            return "Dual Lightmaps";
        default:
            return "Directional Lightmaps";
    }
}

// The additively loaded level's lightmaps join the current ones: its renderers' indices move past
// the current lightmaps, its lightmap settings are appended and then destroyed.
void MergeLoadedLightmaps(const AwakeFromLoadQueue& queue)
{
    LightmapSettings* current = static_cast<LightmapSettings*>(GetManagerByIndexIfExists(kLightmapSettingsSlot));
    LightmapSettings* loaded = nullptr;
    for (const AwakeFromLoadQueue::Item& item : queue.GetItems(AwakeFromLoadQueue::kManagersQueue))
    {
        Object* object = Object::IDToPointer(item.objectInstanceID);
        if (object != nullptr && object != current && object->GetClassID() == LightmapSettings::kClassID)
            loaded = static_cast<LightmapSettings*>(object);
    }
    if (loaded == nullptr || current == nullptr || loaded->GetLightmaps().empty())
        return;
    if (loaded->GetLightmapsMode() != current->GetLightmapsMode())
        LogString(FormatString("The loaded level has a different lightmaps mode than the current one. Current: %s. Loaded: "
                               "%s. Will use: %s.",
                               LightmapsModeName(current->GetLightmapsMode()), LightmapsModeName(loaded->GetLightmapsMode()),
                               LightmapsModeName(current->GetLightmapsMode())));
    const int offset = int(current->GetLightmaps().size());
    for (const AwakeFromLoadQueue::Item& item : queue.GetItems(AwakeFromLoadQueue::kGameObjectAndComponentQueue))
    {
        Object* object = Object::IDToPointer(item.objectInstanceID);
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), Renderer::kClassID))
            continue;
        BaseRenderer& renderer = *static_cast<Renderer*>(object);
        if (renderer.IsLightmappedWithTexture())
            renderer.SetLightmapIndexInt(renderer.GetLightmapIndex() + offset);
    }
    for (const AwakeFromLoadQueue::Item& item : queue.GetItems(AwakeFromLoadQueue::kMonoBehaviourQueue))
    {
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(Object::IDToPointer(item.objectInstanceID));
        if (behaviour == nullptr || behaviour->GetScriptClassName() != "Terrain")
            continue;
        if (ScriptingMethod* method = behaviour->FindMethod("ShiftLightmapIndex"))
        {
            int value = offset;
            behaviour->CallMethod(method, mono_value_box(mono_domain_get(), mono_get_int32_class(), &value));
        }
    }
    current->AppendLightmaps(loaded->GetLightmaps());
    DestroyObjectImmediate(loaded);
}

// Random sequences that restart with every level, so that a level plays the same each time.
void ReseedRandomGenerators()
{
    Cloth::ReseedRandom();
    ReseedLegacyParticleRandom();
}
}

LoadedLevelRecord& GetLoadedLevelRecord()
{
    return gLoadedLevel;
}

void ResetLoadedLevelRecord(int levelIndex)
{
    gLoadedLevel = LoadedLevelRecord();
    gLoadedLevel.levelIndex = levelIndex;
}

void PlayerLoadFirstLevel()
{
    ResetLoadedLevelRecord(0);
    AwakeFromLoadQueue queue(kMemSerialization);
    LinkLevelGameManagers(queue);
    PreloadLevelOperation* operation = QueueLevelLoadOperation("mainData", "sharedassets0.assets", 0,
                                                               PreloadLevelOperation::kLoadMainData, true);
    GetPreloadManager().WaitForAllAsyncOperationsToComplete();
    operation->Release();
    if (Object* timeManager = GetManagerByIndexIfExists(kTimeManagerSlot))
        static_cast<TimeManager*>(timeManager)->ResetTime();
}

bool IsBundleLevelLoaded(const std::string& name)
{
    return GetPersistentManager().InsertPathName(FormatString("BuildPlayer-%s", name.c_str()).c_str(), false) != -1;
}

bool GetLevelFileNames(std::string& name, int levelIndex, std::string& dataFile, std::string& sharedAssetsFile,
                       int& foundIndex)
{
    dataFile.clear();
    sharedAssetsFile.clear();
    foundIndex = -1;
    if (levelIndex == -1 && IsBundleLevelLoaded(name))
    {
        dataFile = FormatString("BuildPlayer-%s", name.c_str());
        sharedAssetsFile = dataFile + ".sharedAssets";
        gLoadedLevel.pendingName = name;
        return true;
    }
    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    if (levelIndex == -1)
        levelIndex = buildSettings != nullptr ? buildSettings->FindLevelIndexByName(name) : -1;
    const std::string fileName = buildSettings != nullptr ? buildSettings->GetLevelFileName(levelIndex) : std::string();
    if (!fileName.empty() && FileExists(PathToAbsolutePath(fileName)))
    {
        dataFile = fileName;
        foundIndex = levelIndex;
        sharedAssetsFile = FormatString("sharedassets%d.assets", levelIndex);
        return true;
    }
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), levelIndex));
    return false;
}

void LoadLevel(int levelIndex, const std::string& path, AwakeFromLoadQueue& queue)
{
    KeyboardOnScreen::HideKeyboard();
    std::vector<int>& marked = gLoadedLevel.dontDestroyOnLoad;
    std::set<int> survivors;
    for (size_t i = 0; i < marked.size();)
    {
        Object* object = Object::IDToPointer(marked[i]);
        if (object == nullptr)
        {
            marked[i] = marked.back();
            marked.pop_back();
            continue;
        }
        if (object->GetClassID() == GameObject::kClassID)
            CollectHierarchy(static_cast<GameObject&>(*object), survivors);
        else if (Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID) &&
                 static_cast<Component*>(object)->GetGameObjectPtr() != nullptr)
            CollectHierarchy(static_cast<Component*>(object)->GetGameObject(), survivors);
        else
            survivors.insert(object->GetInstanceID());
        ++i;
    }
    // Instance IDs: a marked child of a scene object goes with its parent in the unload.
    std::vector<int> flagged;
    for (int instanceID : survivors)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object != nullptr && !HasDontSave(*object))
        {
            object->SetHideFlags(object->GetHideFlags() | kDontSaveHideFlag);
            flagged.push_back(instanceID);
        }
    }
    BaseVideoTexture::PauseVideoTextures();
    UnloadLevel();
    for (int instanceID : flagged)
    {
        if (Object* object = Object::IDToPointer(instanceID))
            object->SetHideFlags(object->GetHideFlags() & ~kDontSaveHideFlag);
    }

    gLoadedLevel.levelIndex = levelIndex;
    gLoadedLevel.fromAssetBundle = false;
    if (levelIndex < 0)
    {
        gLoadedLevel.fromAssetBundle = true;
        gLoadedLevel.levelName = gLoadedLevel.pendingName;
        gLoadedLevel.pendingName.clear();
    }

    queue.RegisterObjectsInIDMap();
    LinkLevelGameManagers(queue);
    LoadLevelFileObjects(queue);
    PostLevelLoad();

    MessageData data = MessageData::FromInt(levelIndex);
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, data);
    ReseedRandomGenerators();
    if (Object* timeManager = GetManagerByIndexIfExists(kTimeManagerSlot))
        static_cast<TimeManager*>(timeManager)->DidLoadLevel();
}

void LoadLevelAdditive(const std::string& path, AwakeFromLoadQueue& queue)
{
    queue.RegisterObjectsInIDMap();
    LoadLevelFileObjects(queue);
    MergeLoadedLightmaps(queue);
}

void LoadMainDataLevel(AwakeFromLoadQueue& queue)
{
    DestroyLevelManagers();
    queue.RegisterObjectsInIDMap();
    LinkLevelGameManagers(queue);
    LoadLevelFileObjects(queue);
    FinishLevelLoad();
}

void UnloadLevel()
{
    const double start = GetTimeSinceStartup();
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfType(GameObject::kClassID, &gameObjects, false);
    std::vector<int> sceneObjects;
    for (Object* object : gameObjects)
    {
        if (!HasDontSave(*object) && !object->IsPersistent())
            sceneObjects.push_back(object->GetInstanceID());
    }
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int instanceID : sceneObjects)
        {
            Object* object = Object::IDToPointer(instanceID);
            if (object == nullptr)
                continue;
            Transform* transform = static_cast<GameObject*>(object)->GetTransformPtr();
            if (pass == 1 || transform == nullptr || transform->GetParent() == nullptr)
                DestroyObjectImmediate(object);
        }
    }
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        Object* manager = GetManagerByIndexIfExists(slot);
        if (manager != nullptr && Object::IsDerivedFromClassID(manager->GetClassID(), LevelGameManager::kClassID))
            DeleteObject(manager);
    }
    // The level's bodies are gone: the physics world starts afresh.
    if (Object* physics = GetManagerByIndexIfExists(kPhysicsManagerSlot))
        static_cast<GameManager*>(physics)->RecreateWorld();
    ConsolePrintf("UnloadTime: %f ms\n", (GetTimeSinceStartup() - start) * 1000.0);
}

void PostLevelLoad()
{
    CollectUnusedAssets(true);
    TextMeshGenerator::FlushCache();
    if (IsGfxDeviceCreated())
    {
        // The back buffer becomes the target again; textures are made anew when next drawn to.
        RenderTexture::ReleaseAll();
        GetGfxDevice().InvalidateState();
    }
    // The old level's managed wrappers are garbage now.
    CollectManagedGarbage();
    // The new level's particle systems and legacy emitters take one update before its first frame,
    // and every renderer they (or the load) queued joins or leaves the culling scene by it.
    ParticleSystem::BeginUpdateAll();
    ParticleEmitter::UpdateAllParticleSystems();
    ParticleSystem::EndUpdateAll();
    Renderer::UpdateAllRenderers();
    FinishLevelLoad();
}

void MarkDontDestroyOnLoad(Object* object)
{
    // Scripts mark the same object every frame; one entry each keeps the list (and every load's
    // walk over it) as long as the marked objects.
    const int instanceID = object != nullptr ? object->GetInstanceID() : 0;
    std::vector<int>& marked = gLoadedLevel.dontDestroyOnLoad;
    if (std::find(marked.begin(), marked.end(), instanceID) == marked.end())
        marked.push_back(instanceID);
}

int GetLoadedLevel()
{
    return gLoadedLevel.levelIndex;
}

std::string GetLoadedLevelName()
{
    if (gLoadedLevel.levelIndex >= 0)
    {
        BuildSettings* buildSettings = GetBuildSettingsIfExists();
        return buildSettings != nullptr ? buildSettings->GetLevelName(gLoadedLevel.levelIndex) : std::string();
    }
    return gLoadedLevel.fromAssetBundle ? gLoadedLevel.levelName : std::string();
}

int GetLevelCount()
{
    BuildSettings* buildSettings = GetBuildSettingsIfExists();
    return buildSettings != nullptr ? buildSettings->GetLevelCount() : 0;
}

bool IsLoadingLevel()
{
    PreloadManager* preload = GetPreloadManagerIfExists();
    return preload != nullptr && preload->IsLoadingOrQueued();
}

void PlayerSleepBriefly()
{
    const timespec duration{0, 20000000};
    nanosleep(&duration, nullptr);
}
