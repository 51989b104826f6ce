/*
 * Runs the preload manager on small serialized files in a temporary folder and checks what gets
 * loaded, integrated and reported. A test writes its files, queues operations and then usually
 * drives the main-thread step itself with PumpUntil or PumpFrames, while the loading thread works
 * beside it. Watch makes completion visible by adding callback and cleanup entries to the shared
 * loop trace. An operation handed to a test carries a reference that the test gives back with
 * Release. TearDown undoes the process-wide changes, so that the next test can reuse the same file
 * names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/TextAsset.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Tests/Runtime/BaseClasses/ObjectModelTestSupport.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "Tests/Runtime/Misc/ScopedGfxDevice.h"
#include "Tests/Support/AddressSpaceCap.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// Completion is seen through the coroutine cleanup, which runs for every finished operation.
void TraceCallback(Object*, void* userData)
{
    // The user data is the name given to Watch. Only the pointer is kept, so the string must
    // outlive the operation; the tests pass literals.
    LoopTrace().push_back(std::string("callback ") + static_cast<const char*>(userData));
}
void TraceCleanup(void* userData)
{
    LoopTrace().push_back(std::string("cleanup ") + static_cast<const char*>(userData));
}

// A data folder of real serialized files, made the engine's current directory. The preload
// manager is destroyed after every test, so each one starts without a loading thread.
class PreloadManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = TemporaryPattern("korva-preload");
        // mkdtemp writes the real folder name into the buffer it is given, so the pattern is
        // copied to m_Folder only after this call. A failed assertion here ends SetUp, and gtest
        // then skips the test body but still runs TearDown.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Folder = pattern;
        // Read before the switch below, because TearDown has to return to it.
        m_PreviousDirectory = GetCurrentDirectoryString();
        SetCurrentDirectoryString(m_Folder);
        m_Label = NewResetObject<TextAsset>();
        // The ID is kept beside the pointer: if the label has been destroyed by the time of
        // TearDown, the pointer dangles and only the ID can still be looked up.
        m_LabelID = m_Label->GetInstanceID();
        // Remembers which slots were empty, so that TearDown removes just the managers that
        // arrived during the test and leaves the engine's own in place.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
            m_SlotWasEmpty[slot] = GetManagerByIndexIfExists(slot) == nullptr;
        // Called for its side effect: entries left from before are dropped, so the test's first
        // comparison starts from an empty trace.
        TakeLoopTrace();
    }
    void TearDown() override
    {
        // Comes first, so that no loading is under way while the objects, streams and files below
        // are taken away.
        DestroyPreloadManager();
        // A level load fills the empty manager slots with default managers.
        for (int slot = 0; slot < kManagerSlotCount; ++slot)
        {
            Object* manager = GetManagerByIndexIfExists(slot);
            if (m_SlotWasEmpty[slot] && manager != nullptr)
            {
                // The slot is cleared before the manager is deleted, so it does not point to a
                // freed object in between.
                SetManagerByIndex(slot, nullptr);
                DeleteObject(manager);
            }
        }
        for (Object* object : SceneGameObjects())
        {
            if (Object::IDToPointer(object->GetInstanceID()) != nullptr)
                DestroyObjectImmediate(object);
        }
        PersistentManager& persistent = GetPersistentManager();
        for (const std::string& name : m_Files)
        {
            // The IDs are collected before the first deletion, so the loop walks a list of its own
            // that deleting objects does not change.
            std::set<int> loaded;
            persistent.CollectLoadedObjectsOfPath(name, loaded);
            for (int instanceID : loaded)
                DeleteObject(Object::IDToPointer(instanceID));
            // Objects go first, then the stream, then the identifiers. File names come back in
            // other tests ("level7" is written by three of them), so nothing known about this file
            // may stay behind for the next one of that name.
            persistent.UnloadStream(name);
            persistent.ForgetFileIdentifiers(name);
        }
        if (Object::IDToPointer(m_LabelID) != nullptr)
            DeleteObject(m_Label);
        // The process leaves the folder before the folder is deleted.
        SetCurrentDirectoryString(m_PreviousDirectory);
        DeleteRecursive(m_Folder);
        // Clears what a level load recorded, such as the 1 that GetLoadedLevel returns at the end
        // of the first test.
        ResetLoadedLevelRecord(-1);
        TakeLoopTrace();
    }

    // Game objects with a transform each, under the names given, from local identifier 1 on.
    void WriteLevel(const std::string& name, const std::vector<std::string>& gameObjectNames)
    {
        SerializedFileWriter writer;
        std::vector<GameObject*> written;
        // Each game object takes two identifiers, its own and its transform's: for {"Lane",
        // "Ball"}, Lane is 1, its transform 2, Ball 3 and its transform 4.
        SInt32 identifier = 1;
        for (const std::string& gameObjectName : gameObjectNames)
        {
            GameObject* gameObject = NewResetObject<GameObject>();
            gameObject->SetName(gameObjectName.c_str());
            AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
            // Activated before it is written, since SceneNames lists active game objects only.
            gameObject->Activate();
            writer.AddObject(*gameObject, identifier++);
            writer.AddObject(gameObject->GetComponentAtIndex(0), identifier++);
            written.push_back(gameObject);
        }
        // The objects stay alive until the file is written, as the writer was handed references to
        // them. They are destroyed right after, so that whatever a test finds under these names
        // later came from the file.
        Write(writer, name);
        for (GameObject* gameObject : written)
            DestroyObjectImmediate(gameObject);
    }
    // Text assets from local identifier 2 on; with preload data at 1 listing all of them.
    void WriteAssets(const std::string& name, const std::vector<std::string>& texts, bool withPreloadData)
    {
        SerializedFileWriter writer;
        std::vector<Object*> written;
        // Created in both cases but written only on request. Without it identifier 1 stays unused,
        // and the assets begin at 2 either way.
        PreloadData* preload = NewResetObject<PreloadData>();
        written.push_back(preload);
        for (size_t i = 0; i < texts.size(); ++i)
        {
            TextAsset* asset = NewResetObject<TextAsset>();
            asset->AssignScriptText(texts[i]);
            // For {"lane texture", "pin mesh"} the first text gets identifier 2 and the second 3,
            // the numbers the tests pass to AssetID.
            writer.AddObject(*asset, SInt32(i + 2));
            preload->m_Assets.push_back(asset);
            written.push_back(asset);
        }
        if (withPreloadData)
            writer.AddObject(*preload, 1);
        Write(writer, name);
        for (Object* object : written)
            DeleteObject(object);
    }
    void Write(SerializedFileWriter& writer, const std::string& name)
    {
        // A failure ends this helper only: the test is marked as failed and the caller goes on.
        // The name is recorded after a successful write, for TearDown to clear the file's objects
        // and stream.
        ASSERT_TRUE(writer.WriteToFile(JoinPath(m_Folder, name)));
        m_Files.push_back(name);
    }
    int AssetID(const std::string& file, SInt32 localIdentifier)
    {
        // Works whether or not the object is loaded, so the ID can be used to queue a load as well
        // as to show that an asset is absent.
        return GetPersistentManager().GetInstanceIDFromPathAndFileID(file, localIdentifier);
    }
    static std::string LoadedText(int instanceID)
    {
        // Looks in the ID map and starts no load itself, unlike the PPtr look-up used further
        // down, so checking an asset does not bring it in. The cast requires that the ID belongs
        // to a TextAsset.
        Object* object = Object::IDToPointer(instanceID);
        return object != nullptr ? static_cast<TextAsset*>(object)->GetScript() : "(not loaded)";
    }
    static std::vector<Object*> SceneGameObjects()
    {
        std::vector<Object*> gameObjects;
        Object::FindObjectsOfType(GameObject::kClassID, &gameObjects, true);
        // Persistent objects, the ones that belong to a file, are filtered out; what remains are
        // the objects of the scene.
        gameObjects.erase(std::remove_if(gameObjects.begin(), gameObjects.end(),
                                         [](Object* object) { return object->IsPersistent(); }),
                          gameObjects.end());
        return gameObjects;
    }
    // Sorted names of the scene's active game objects.
    static std::string SceneNames()
    {
        std::vector<std::string> names;
        for (Object* object : SceneGameObjects())
        {
            if (static_cast<GameObject*>(object)->IsActive())
                names.push_back(object->GetName());
        }
        // Sorted so that the result does not depend on the order in which objects are found.
        // Expected strings must therefore be alphabetical, not in the order of the file.
        std::sort(names.begin(), names.end());
        std::string joined;
        for (const std::string& name : names)
            joined += (joined.empty() ? "" : " ") + name;
        return joined;
    }
    // The player loop's main-thread step, frame after frame, until the condition holds (at most
    // ten seconds).
    static bool PumpUntil(const std::function<bool()>& condition)
    {
        // 5000 frames with a pause of 2 ms each make up the ten seconds.
        for (int frame = 0; frame < 5000; ++frame)
        {
            // Checked before the step, so a condition that already holds runs no further step.
            if (condition())
                return true;
            GetPreloadManager().UpdatePreloading(false);
            // Gives the loading thread time to work between two steps.
            Thread::Sleep(0.002);
        }
        // Looks once more, since the last step of the loop may have been the one that fulfilled
        // the condition.
        return condition();
    }
    // Frames that pass without the condition changing anything the test looks at.
    static void PumpFrames(int frames)
    {
        for (int frame = 0; frame < frames; ++frame)
        {
            GetPreloadManager().UpdatePreloading(false);
            // At 10 ms a frame, the 20 frames that some tests ask for leave the loading thread
            // about 200 ms in which progress that must not happen would show.
            Thread::Sleep(0.01);
        }
    }
    void Watch(PreloadManagerOperation& operation, const char* name, Object* callbackObject = nullptr)
    {
        // The callback is tied to an object, and a test passes its own when it wants to delete
        // that object before completion. The const_cast only fits the parameter type: neither
        // trace function writes through the pointer.
        operation.SetCoroutineCallback(&TraceCallback, callbackObject != nullptr ? callbackObject : m_Label,
                                       const_cast<char*>(name), &TraceCleanup);
    }
    static PreloadLevelOperation* QueueAssetLoad(const std::vector<int>& instanceIDs)
    {
        // Empty names and level index -1: the operation has no level to load, just the assets
        // listed in it.
        PreloadLevelOperation* operation =
            new PreloadLevelOperation("", "", -1, PreloadLevelOperation::kLoadAssetBundle, false);
        // The list is filled before the operation is queued, because from then on the loading
        // thread may read it.
        for (int instanceID : instanceIDs)
            operation->GetPreloadAssets().push_back(instanceID);
        GetPreloadManager().AddToQueue(operation);
        // The caller must call Release on the result; the queue holds a reference of its own and
        // gives it back when it is finished with the operation.
        return operation;
    }

    std::string m_Folder;
    bool m_SlotWasEmpty[kManagerSlotCount] = {};
    std::string m_PreviousDirectory;
    std::vector<std::string> m_Files;
    TextAsset* m_Label = nullptr;  // a live object for the coroutine callbacks
    int m_LabelID = 0;
};
}

// Follows one full level load: queued, held at the point of activation, activated, and finally let
// go by the loading thread.
TEST_F(PreloadManagerTest, LevelLoadsWithThePreloadedAssetsOfItsSharedFile)
{
    // The preload data at identifier 1 lists both texts, and that is what gets them loaded: no
    // object in the level refers to them.
    WriteAssets("sharedassets1.assets", {"lane texture", "pin mesh"}, true);
    WriteLevel("level1", {"Lane", "Ball"});

    PreloadLevelOperation* operation =
        QueueLevelLoadOperation("level1", "sharedassets1.assets", 1, PreloadLevelOperation::kLoadLevel, false);
    // Read before the first pumped step. The priority is below normal once the load is done, so
    // the two checks together pin down that it changes in between.
    EXPECT_EQ(GetPreloadManager().GetThreadPriority(), Thread::kNormalPriority);
    EXPECT_TRUE(IsLoadingLevel());
    // Held before the level replaces the scene: the preloaded assets are in by then.
    operation->SetAllowSceneActivation(false);
    // A held operation reports exactly 0.9f, so comparing the floats with == is a usable signal
    // that everything before activation is finished.
    ASSERT_TRUE(PumpUntil([&] { return operation->GetProgress() == 0.9f; }));
    EXPECT_EQ(LoadedText(AssetID("sharedassets1.assets", 2)), "lane texture");
    EXPECT_EQ(LoadedText(AssetID("sharedassets1.assets", 3)), "pin mesh");
    operation->SetAllowSceneActivation(true);
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));

    EXPECT_EQ(GetPreloadManager().GetThreadPriority(), Thread::kBelowNormalPriority) << "set when the thread starts";
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(SceneNames(), "Ball Lane");
    EXPECT_EQ(GetLoadedLevel(), 1);
    // Nothing in this level refers to them: the level load unloads them again.
    EXPECT_EQ(LoadedText(AssetID("sharedassets1.assets", 2)), "(not loaded)");
    EXPECT_EQ(LoadedText(AssetID("sharedassets1.assets", 3)), "(not loaded)");
    // The operation is done before the loading thread has let go of it.
    EXPECT_TRUE(PumpUntil([] { return !IsLoadingLevel(); }));
    // Released last, since the checks above still read the operation and this may be the final
    // reference to it.
    operation->Release();
}

// A marked root keeps its hierarchy through the load and loses the unload's keep flag again; a
// marked child of a scene object goes with its parent (it was written after being freed).
TEST_F(PreloadManagerTest, ObjectsMarkedToSurviveALoadKeepTheirHierarchyAndMarkedSceneChildrenGo)
{
    WriteLevel("level7", {"Lane"});
    GameObject* keeper = NewGameObjectWithTransform("Keeper", true);
    GameObject* keeperChild = NewGameObjectWithTransform("Keeper Child", true);
    ASSERT_TRUE(keeperChild->GetTransformPtr()->SetParent(keeper->GetTransformPtr(), 0));
    GameObject* scene = NewGameObjectWithTransform("Scene", true);
    GameObject* sceneChild = NewGameObjectWithTransform("Scene Child", true);
    ASSERT_TRUE(sceneChild->GetTransformPtr()->SetParent(scene->GetTransformPtr(), 0));
    // The IDs are taken before the load. The scene child is destroyed by it, and afterwards only
    // its ID can be asked about.
    const int keeperChildID = keeperChild->GetInstanceID();
    const int sceneChildID = sceneChild->GetInstanceID();
    MarkDontDestroyOnLoad(keeper);
    MarkDontDestroyOnLoad(sceneChild);

    PreloadLevelOperation* operation = QueueLevelLoadOperation("level7", "", 7, PreloadLevelOperation::kLoadLevel, false);
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));
    operation->Release();

    // Three names, not four words: "Keeper", "Keeper Child" and "Lane". Both "Scene" and "Scene
    // Child" are gone.
    EXPECT_EQ(SceneNames(), "Keeper Keeper Child Lane");
    EXPECT_EQ(Object::IDToPointer(sceneChildID), nullptr);
    ASSERT_NE(Object::IDToPointer(keeperChildID), nullptr);
    EXPECT_EQ(keeper->GetHideFlags(), 0);
    EXPECT_EQ(Object::IDToPointer(keeperChildID)->GetHideFlags(), 0);
}

// A script marking itself (a component) keeps its whole game object with its children, as
// marking the game object would; an unmarked scene object beside it goes.
TEST_F(PreloadManagerTest, AMarkedComponentKeepsItsGameObjectAndItsChildren)
{
    WriteLevel("level7", {"Lane"});
    GameObject* holder = NewGameObjectWithTransform("Holder", true);
    GameObject* holderChild = NewGameObjectWithTransform("Holder Child", true);
    ASSERT_TRUE(holderChild->GetTransformPtr()->SetParent(holder->GetTransformPtr(), 0));
    GameObject* scene = NewGameObjectWithTransform("Scene", true);
    const int holderChildID = holderChild->GetInstanceID();
    const int sceneID = scene->GetInstanceID();
    // The transform stands in for the script here; the game object itself is not passed.
    MarkDontDestroyOnLoad(holder->GetTransformPtr());

    PreloadLevelOperation* operation = QueueLevelLoadOperation("level7", "", 7, PreloadLevelOperation::kLoadLevel, false);
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));
    operation->Release();

    EXPECT_EQ(SceneNames(), "Holder Holder Child Lane");
    EXPECT_EQ(Object::IDToPointer(sceneID), nullptr);
    ASSERT_NE(Object::IDToPointer(holderChildID), nullptr);
    EXPECT_EQ(holder->GetHideFlags(), 0);
    EXPECT_EQ(holder->GetTransformPtr()->GetHideFlags(), 0);
}

// A script marking its object every frame leaves one entry for it, which the load still keeps.
TEST_F(PreloadManagerTest, AnObjectMarkedEveryFrameHasOneEntryAndStillSurvivesTheLoad)
{
    WriteLevel("level7", {"Lane"});
    GameObject* keeper = NewGameObjectWithTransform("Keeper", true);
    // A reference to the live list, not a copy, so the later checks see both the added marks and
    // what the load removes.
    const std::vector<int>& marked = GetLoadedLevelRecord().dontDestroyOnLoad;
    // The list may already hold entries, so the test counts from its present size.
    const size_t before = marked.size();
    for (int frame = 0; frame < 1000; ++frame)
    {
        MarkDontDestroyOnLoad(keeper);
        MarkDontDestroyOnLoad(nullptr);
    }
    // 2000 calls add two entries: the keeper's ID once, and 0 once for the null object.
    EXPECT_EQ(marked.size(), before + 2);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), keeper->GetInstanceID()), 1);
    EXPECT_EQ(std::count(marked.begin(), marked.end(), 0), 1);

    PreloadLevelOperation* operation = QueueLevelLoadOperation("level7", "", 7, PreloadLevelOperation::kLoadLevel, false);
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));
    operation->Release();

    EXPECT_EQ(SceneNames(), "Keeper Lane");
    EXPECT_EQ(keeper->GetHideFlags(), 0);
    // The keeper's entry stays in the list after the load it survived.
    EXPECT_EQ(std::count(marked.begin(), marked.end(), keeper->GetInstanceID()), 1);
    // The null entry matched no object and was dropped by the load.
    EXPECT_EQ(std::count(marked.begin(), marked.end(), 0), 0);
}

// A reference resolved off the main thread (as the loading thread does while it reads) reads the
// object for the main thread's integration: awoken there, it could wait for the loads that wait
// for it, as the script manager's awake does.
TEST_F(PreloadManagerTest, AnObjectReadOffTheMainThreadIsIntegratedByTheMainThread)
{
    WriteAssets("offthread.assets", {"pin sound"}, false);
    const int instanceID = AssetID("offthread.assets", 2);
    Object* read = nullptr;
    std::thread reader([&] { read = PPtr<TextAsset>::FromInstanceID(instanceID).Get(); });
    // Joining first makes the write to the captured pointer visible here, so it needs no lock.
    reader.join();
    ASSERT_NE(read, nullptr);
    // The reading thread got an object, yet the ID map does not know it: it has been read but not
    // integrated. The persistent manager still keeps track of it, as the next check shows.
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr) << "integrated on the reading thread";
    EXPECT_TRUE(GetPersistentManager().IsThreadLoadedOrLoading(instanceID));
    // The main thread's own look-up integrates it.
    EXPECT_EQ(PPtr<TextAsset>::FromInstanceID(instanceID).Get(), read);
    // The map now holds the very pointer the other thread received, so integration took the object
    // already read and not a second copy.
    EXPECT_EQ(Object::IDToPointer(instanceID), read);
    EXPECT_EQ(LoadedText(instanceID), "pin sound");
}

// A level file that exists but cannot be read is named, once, instead of loading as an empty
// level without a word.
TEST_F(PreloadManagerTest, AnUnreadableLevelFileIsNamedOnce)
{
    // This good file only supplies bytes. The cases take none of them, the first half and the
    // first 12.
    WriteLevel("level3", {"Lane", "Ball"});
    std::string whole;
    ASSERT_TRUE(ReadStringFromFile(&whole, JoinPath(m_Folder, "level3")));
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {{"level4", ""}, {"level5", whole.substr(0, whole.size() / 2)}, {"level6", whole.substr(0, 12)}};
    // The report is once a file name for the process: each run of this test names its own files.
    static int run = 0;
    ++run;
    for (const auto& c : cases)
    {
        // The first run writes "level4-1", "level5-1" and "level6-1"; if gtest repeats the test in
        // the same process, the second run ends its names in "-2".
        const std::string name = FormatString("%s-%d", c.name, run);
        ASSERT_TRUE(WriteBytesToFile(c.bytes.data(), int(c.bytes.size()), JoinPath(m_Folder, name)));
        // Recorded by hand, because these files are not written through Write and TearDown would
        // not know them.
        m_Files.push_back(name);
        // A new capture for each file, so the count covers both loads of that name and nothing
        // from the cases before it.
        TestLogCapture log;
        for (int load = 0; load < 2; ++load)
        {
            PreloadLevelOperation* operation =
                QueueLevelLoadOperation(name, "", 4, PreloadLevelOperation::kLoadLevelAdditive, false);
            // An unreadable file must still let its operation finish: a load that stayed pending
            // would run into the time limit here.
            ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); })) << name;
            operation->Release();
        }
        EXPECT_EQ(log.Count(FormatString("The file '%s' could not be read: it is empty, truncated or damaged.", name.c_str())), 1)
            << name;
    }
}

// Loads a level with its own lightmap settings on top of a current one. The current settings
// object stays and takes in the loaded entries, and the loaded renderers' indices move by the
// number of entries that were there before.
TEST_F(PreloadManagerTest, AdditiveLoadAppendsItsLightmapsAndShiftsItsRenderers)
{
    // The level: dual lightmaps (two entries), and renderers with lightmap 1, 254 (lit without
    // a texture) and none.
    {
        SerializedFileWriter writer;
        LightmapSettings* lightmaps = NewResetObject<LightmapSettings>();
        lightmaps->SetLightmapsMode(kDualLightmapsMode);
        lightmaps->SetLightmaps(std::vector<LightmapData>(2));
        writer.AddObject(*lightmaps, 1);
        std::vector<GameObject*> written;
        // The settings use identifier 1. Each game object then takes three, for itself, its
        // transform and its renderer: "Lit 1" has 2 to 4, "Lit 254" 5 to 7 and "Lit -1" 8 to 10.
        SInt32 identifier = 2;
        for (int index : {1, 254, -1})
        {
            GameObject* gameObject = NewResetObject<GameObject>();
            gameObject->SetName(("Lit " + std::to_string(index)).c_str());
            AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
            MeshRenderer& renderer = static_cast<MeshRenderer&>(*AddComponentUnchecked(*gameObject, MeshRenderer::kClassID, nullptr));
            renderer.SetLightmapIndexInt(index);
            gameObject->Activate();
            writer.AddObject(*gameObject, identifier++);
            writer.AddObject(gameObject->GetComponentAtIndex(0), identifier++);
            writer.AddObject(renderer, identifier++);
            written.push_back(gameObject);
        }
        Write(writer, "level6");
        for (GameObject* gameObject : written)
            DestroyObjectImmediate(gameObject);
        // Deleted before the load, because the test later expects to find a single settings
        // object.
        DeleteObject(lightmaps);
    }
    // The current level: single lightmaps, three entries.
    LightmapSettings* previous = static_cast<LightmapSettings*>(GetManagerByIndexIfExists(kLightmapSettingsSlot));
    LightmapSettings* current = NewResetObject<LightmapSettings>();
    current->SetLightmapsMode(kSingleLightmapsMode);
    current->SetLightmaps(std::vector<LightmapData>(3));
    // Fills the slot with the test's own settings, so the load has a current object to merge into.
    // The previous content is kept above and put back at the end.
    SetManagerByIndex(kLightmapSettingsSlot, current);

    TestLogCapture log;
    PreloadLevelOperation* level =
        QueueLevelLoadOperation("level6", "", 6, PreloadLevelOperation::kLoadLevelAdditive, false);
    ASSERT_TRUE(PumpUntil([&] { return level->IsDone(); }));
    level->Release();

    // The modes differ, so one warning is due, and the current mode wins.
    EXPECT_EQ(log.Count("The loaded level has a different lightmaps mode than the current one. Current: Single Lightmaps. "
                        "Loaded: Dual Lightmaps. Will use: Single Lightmaps."),
              1);
    EXPECT_EQ(GetManagerByIndexIfExists(kLightmapSettingsSlot), current);
    // The 3 current entries plus the 2 loaded ones.
    EXPECT_EQ(current->GetLightmaps().size(), 5u);
    EXPECT_EQ(current->GetLightmapsMode(), kSingleLightmapsMode);
    std::vector<Object*> settings;
    Object::FindObjectsOfType(LightmapSettings::kClassID, &settings, false);
    EXPECT_EQ(settings.size(), 1u) << "the loaded settings are destroyed";
    struct Case
    {
        const char* name;
        int index;
    };
    // Index 1 becomes 1 + 3 = 4, since the level's entries now follow the three current ones. 254
    // and -1 refer to no entry and must stay as they are.
    for (const Case& c : {Case{"Lit 1", 4}, Case{"Lit 254", 254}, Case{"Lit -1", -1}})
    {
        GameObject* found = nullptr;
        for (Object* object : SceneGameObjects())
            if (object->GetName() == std::string(c.name))
                found = static_cast<GameObject*>(object);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(found->QueryComponent<MeshRenderer>()->GetLightmapIndexInt(), c.index) << c.name;
    }
    // The slot gets its old content back before the test's settings are deleted, so it does not
    // keep a pointer to them.
    SetManagerByIndex(kLightmapSettingsSlot, previous);
    DeleteObject(current);
}

// Queues a held level and an asset load behind it, and shows that the second does not start until
// the first is activated. The trace at the end also covers a callback whose object has been
// deleted.
TEST_F(PreloadManagerTest, SceneActivationOffHoldsTheOperationAndEveryLaterOne)
{
    WriteLevel("level2", {"Pins"});
    WriteAssets("extra.assets", {"score font"}, false);
    TextAsset* gone = NewResetObject<TextAsset>();

    PreloadLevelOperation* level =
        QueueLevelLoadOperation("level2", "", 2, PreloadLevelOperation::kLoadLevelAdditive, false);
    level->SetAllowSceneActivation(false);
    PreloadLevelOperation* assets = QueueAssetLoad({AssetID("extra.assets", 2)});
    Watch(*level, "level");
    Watch(*assets, "assets", gone);

    ASSERT_TRUE(PumpUntil([&] { return level->GetProgress() == 0.9f; }));
    // Goes on for 20 more frames, so that an activation or a start of the next load that ignores
    // the hold has time to show.
    PumpFrames(20);
    EXPECT_FALSE(level->IsDone());
    EXPECT_FLOAT_EQ(level->GetProgress(), 0.9f);
    EXPECT_EQ(SceneNames(), "");
    EXPECT_FALSE(assets->IsDone());
    EXPECT_EQ(LoadedText(AssetID("extra.assets", 2)), "(not loaded)") << "the next operation has not started";
    EXPECT_EQ(TakeLoopTrace(), "");

    // The callback's object is gone by the time the assets complete: only the cleanup runs.
    DeleteObject(gone);
    level->SetAllowSceneActivation(true);
    // Also waits for the manager to be idle, because an operation reports that it is done before
    // the loading thread has let go of it.
    ASSERT_TRUE(PumpUntil([&] { return assets->IsDone() && !GetPreloadManager().IsLoadingOrQueued(); }));
    // One step more, so that the trace of the last operation is complete before it is compared.
    PumpFrames(1);
    EXPECT_EQ(SceneNames(), "Pins");
    EXPECT_EQ(LoadedText(AssetID("extra.assets", 2)), "score font");
    // The level has both entries because its callback object, the label, is alive. The assets have
    // the cleanup alone.
    EXPECT_EQ(TakeLoopTrace(), "callback level cleanup level cleanup assets");
    level->Release();
    assets->Release();
}

namespace
{
// The level's textures by name, among the mapped objects.
std::vector<Texture2D*> MappedTexturesNamed(const char* name)
{
    std::vector<Object*> textures;
    // Finds integrated objects only, so a texture that the loading thread has read but the main
    // thread has not yet integrated does not appear.
    Object::FindObjectsOfType(Texture2D::kClassID, &textures, true);
    std::vector<Texture2D*> named;
    for (Object* texture : textures)
        if (texture->GetName() == std::string(name))
            named.push_back(static_cast<Texture2D*>(texture));
    return named;
}
}

// A texture read on the loading thread is uploaded by the main thread's step before its object
// integrates: a level held back from activation already has its textures on the device, and
// its awake does not upload them again.
TEST_F(PreloadManagerTest, ALevelsTexturesReachTheDeviceWhileItWaitsForActivation)
{
    // Lives until the end of the test body, so the texture is written, uploaded and deleted while
    // the device exists.
    ScopedGfxDevice device;
    ASSERT_TRUE(device.Created()) << "no headless EGL context";
    {
        SerializedFileWriter writer;
        Texture2D* texture = CreateTexture2D(kMemTexture, 4);
        ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32));
        texture->SetName("Lane Wood");
        writer.AddObject(*texture, 1);
        Write(writer, "level11");
        // Deleted before the totals are read below, so the original is not part of the baseline.
        DeleteObject(texture);
    }
    size_t countBefore = 0;
    const size_t bytesBefore = GetExternalAllocationTotal(countBefore);

    PreloadLevelOperation* level =
        QueueLevelLoadOperation("level11", "", 11, PreloadLevelOperation::kLoadLevelAdditive, false);
    level->SetAllowSceneActivation(false);
    ASSERT_TRUE(PumpUntil([&] { return level->GetProgress() == 0.9f; }));
    PumpFrames(2);
    ASSERT_FALSE(level->IsDone());
    EXPECT_TRUE(MappedTexturesNamed("Lane Wood").empty()) << "integrated before activation";
    size_t countHeld = 0;
    const size_t bytesHeld = GetExternalAllocationTotal(countHeld);
    // One more allocation of 4 x 4 pixels at 4 bytes, 64 bytes in all, although the texture was
    // not yet among the mapped objects a moment ago. The upload therefore came before integration.
    EXPECT_EQ(countHeld, countBefore + 1);
    EXPECT_EQ(bytesHeld - bytesBefore, 4u * 4u * 4u);

    level->SetAllowSceneActivation(true);
    ASSERT_TRUE(PumpUntil([&] { return level->IsDone(); }));
    const std::vector<Texture2D*> loaded = MappedTexturesNamed("Lane Wood");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_TRUE(loaded[0]->IsUploaded());
    size_t countAwake = 0;
    // The same total and count as while the level was held: a second upload at awake would have to
    // show here.
    EXPECT_EQ(GetExternalAllocationTotal(countAwake), bytesHeld);
    EXPECT_EQ(countAwake, countHeld);
    level->Release();
    DeleteObject(loaded[0]);
    size_t countAfter = 0;
    // Deleting the one loaded texture brings the total back to the baseline. The count is passed
    // because the call needs somewhere to write it.
    EXPECT_EQ(GetExternalAllocationTotal(countAfter), bytesBefore);
}

TEST_F(PreloadManagerTest, HighestPriorityQueuedWhenTheThreadChoosesRunsFirst)
{
    struct Case
    {
        const char* name;
        int priority;
    };
    // The two entries with priority 5 test the tie: the one queued first must run first.
    const Case queued[] = {{"low", 0}, {"high", 5}, {"high later", 5}, {"middle", 2}};
    std::vector<PreloadLevelOperation*> operations;
    for (const Case& entry : queued)
    {
        // The operations load nothing, as only their order matters here.
        operations.push_back(QueueAssetLoad({}));
        // Set after queueing. The expected order holds only if the thread picks its first
        // operation once all four have their priority.
        operations.back()->SetPriority(entry.priority);
        Watch(*operations.back(), entry.name);
    }
    ASSERT_TRUE(PumpUntil([&] {
        // Being done is not enough: the queue must be idle too, or the reference counts checked
        // below could still include its own.
        return std::all_of(operations.begin(), operations.end(), [](AsyncOperation* op) { return op->IsDone(); }) &&
               !GetPreloadManager().IsLoadingOrQueued();
    }));
    PumpFrames(1);
    EXPECT_EQ(TakeLoopTrace(), "callback high cleanup high callback high later cleanup high later "
                               "callback middle cleanup middle callback low cleanup low");
    for (PreloadLevelOperation* operation : operations)
    {
        // The one that remains is the test's reference, which the next line gives back.
        EXPECT_EQ(operation->GetRetainCount(), 1) << "the queue gave its reference back";
        operation->Release();
    }
}

TEST_F(PreloadManagerTest, MustCompleteMakesTheNextStepWaitForEverythingQueued)
{
    WriteLevel("level3", {"Gutter"});
    WriteLevel("level4", {"Scoreboard"});
    // Queued first, and not allowed to activate: the wait integrates it regardless.
    PreloadLevelOperation* held =
        QueueLevelLoadOperation("level3", "", 3, PreloadLevelOperation::kLoadLevelAdditive, false);
    held->SetAllowSceneActivation(false);
    // The last argument marks this load as one that must complete. It is the later of the two, so
    // the held level has to finish first.
    PreloadLevelOperation* urgent =
        QueueLevelLoadOperation("level4", "", 4, PreloadLevelOperation::kLoadLevelAdditive, true);

    // A single call instead of PumpUntil: both levels must be finished when it returns.
    GetPreloadManager().Update();
    EXPECT_TRUE(held->IsDone());
    EXPECT_TRUE(urgent->IsDone());
    EXPECT_EQ(SceneNames(), "Gutter Scoreboard");
    held->Release();
    urgent->Release();
}

// A loading thread that could not start left the queued loads waiting: a load the next step must
// complete held the main thread in its wait for ever. They are given up with an error, done. In a
// fresh start under a cap on the address space that leaves no room for the thread's stack; the
// exit code says what failed, and an alarm ends a wait that never returns.
TEST_F(PreloadManagerTest, ALoadingThreadThatCannotStartGivesTheQueuedLoadsUp)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Ends the test here in such builds; nothing below is run.
    GTEST_SKIP() << "the sanitizers' allocators abort on a refused allocation";
#endif
    WriteLevel("level9", {"Pinsetter"});
    const TemporaryFolderForChildren childFolders;
    // The style is a process-wide flag, so it is saved here and restored at the end for other
    // death tests.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    // With this style the child starts the test program anew and runs this test up to the
    // statement, instead of continuing from a fork that keeps only the calling thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Exit codes: 6 means other threads were still running, 2 that the cap could not be set, 3
    // that the load was not done, 4 that the error was not logged exactly once, 5 that objects
    // were in the scene, and 0 that all held. The scheduler and the substance system are shut down
    // first to leave one thread. If the alarm fires, its signal ends the child and the expected
    // exit code is missed.
    EXPECT_EXIT(
        {
            alarm(30);
            PreloadLevelOperation* load =
                QueueLevelLoadOperation("level9", "", 9, PreloadLevelOperation::kLoadLevelAdditive, true);
            TestLogCapture log;
            DestroyJobScheduler();
            DestroySubstanceSystem();
            if (CountThreadsOfThisProcess() != 1)
                std::_Exit(6);
            if (!CapAddressSpace(size_t(256) << 10))
                std::_Exit(2);
            GetPreloadManager().Update();
            if (!load->IsDone())
                std::_Exit(3);
            if (log.Count("The loading thread could not start: 1 queued loads are given up") != 1)
                std::_Exit(4);
            std::_Exit(SceneNames().empty() ? 0 : 5);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

// Stops the manager with one operation waiting for activation and two behind it. The first is
// carried through to the end, the others are dropped without ever being done.
TEST_F(PreloadManagerTest, StoppingFinishesTheCurrentOperationAndDropsTheQueuedOnes)
{
    WriteLevel("level5", {"Rack"});
    PreloadLevelOperation* current =
        QueueLevelLoadOperation("level5", "", 5, PreloadLevelOperation::kLoadLevelAdditive, false);
    // Holding the first operation keeps the other two in the queue, so it is certain which one is
    // current when Stop is called.
    current->SetAllowSceneActivation(false);
    PreloadLevelOperation* first = QueueAssetLoad({});
    PreloadLevelOperation* second = QueueAssetLoad({});
    Watch(*current, "current");
    Watch(*first, "first");
    Watch(*second, "second");
    ASSERT_TRUE(PumpUntil([&] { return current->GetProgress() == 0.9f; }));

    // Returns with the current level integrated, although its activation was never allowed.
    GetPreloadManager().Stop();
    EXPECT_TRUE(current->IsDone());
    EXPECT_EQ(SceneNames(), "Rack");
    EXPECT_FALSE(first->IsDone());
    EXPECT_FALSE(second->IsDone());
    // The dropped operations get their cleanup but no callback, so what belongs to their user data
    // can still be let go.
    EXPECT_EQ(TakeLoopTrace(), "callback current cleanup current cleanup first cleanup second");
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    for (PreloadLevelOperation* operation : {current, first, second})
    {
        // Finished or dropped, each operation is back to the test's own reference.
        EXPECT_EQ(operation->GetRetainCount(), 1);
        operation->Release();
    }

    // A stopped manager starts its thread again for new work.
    PreloadLevelOperation* later = QueueAssetLoad({});
    EXPECT_TRUE(PumpUntil([&] { return later->IsDone(); }));
    later->Release();
}

TEST_F(PreloadManagerTest, ThePreloadLockKeepsTheThreadFromPerforming)
{
    WriteAssets("locked.assets", {"lane"}, false);
    PreloadManager& preload = GetPreloadManager();
    // Taken before anything is queued; otherwise the thread could begin the load ahead of the
    // lock.
    preload.LockPreloading();
    PreloadLevelOperation* operation = QueueAssetLoad({AssetID("locked.assets", 2)});
    PumpFrames(20);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(LoadedText(AssetID("locked.assets", 2)), "(not loaded)");
    // The locked operation is not lost: it still counts as queued work.
    EXPECT_TRUE(preload.IsLoadingOrQueued());

    // Must come before the wait below, which would otherwise run out its time.
    preload.UnlockPreloading();
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));
    // Done at the end of Perform: the asset is integrated by then.
    EXPECT_EQ(LoadedText(AssetID("locked.assets", 2)), "lane");
    operation->Release();
}

// Neither of the two files named here is written. The load has to finish with full progress and an
// unchanged scene, so a caller waiting for it is not left hanging.
TEST_F(PreloadManagerTest, LevelWithoutFilesLoadsNothingAndStillCompletes)
{
    PreloadLevelOperation* operation =
        QueueLevelLoadOperation("level9", "sharedassets9.assets", 9, PreloadLevelOperation::kLoadLevelAdditive, false);
    ASSERT_TRUE(PumpUntil([&] { return operation->IsDone(); }));
    EXPECT_FLOAT_EQ(operation->GetProgress(), 1.0f);
    EXPECT_EQ(SceneNames(), "");
    operation->Release();
    // Waits until the manager is idle, so the last check of this test cannot be upset by the load
    // before it.
    ASSERT_TRUE(PumpUntil([] { return !GetPreloadManager().IsLoadingOrQueued(); }));

    PreloadLevelOperation* completed = CreateCompletedPreloadOperation();
    EXPECT_TRUE(completed->IsDone());
    EXPECT_FLOAT_EQ(completed->GetProgress(), 1.0f);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued()) << "never queued";
    completed->Release();
}

// The file names are not passed on: the call below finds "mainData" and "sharedassets0.assets" by
// itself, so the test must use exactly these.
TEST_F(PreloadManagerTest, StartUpWaitsForTheFirstLevelSoTheFirstFrameSeesItAwake)
{
    WriteLevel("mainData", {"Main Camera"});
    WriteAssets("sharedassets0.assets", {"ui atlas"}, true);
    PlayerLoadFirstLevel();
    // No step is pumped between the call and this check, so the level has to be active when the
    // call returns.
    EXPECT_EQ(SceneNames(), "Main Camera");
    // Unlike the shared assets of level 1 in the first test, this one is still loaded after the
    // level, though no object refers to it here either.
    EXPECT_EQ(LoadedText(AssetID("sharedassets0.assets", 2)), "ui atlas");
    EXPECT_EQ(GetLoadedLevel(), 0);
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
}
