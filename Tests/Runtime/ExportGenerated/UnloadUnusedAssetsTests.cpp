// The collection of unused assets with the managed heap: what scripts hold survives, the rest
// goes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/UnloadUnusedAssets.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A material made here has no holder yet, so the next collection deletes it unless the caller
// first gives it one.
PhysicMaterial* NewMaterial(const char* name)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(
        Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetToDefaults();
    material->SetName(name);
    return material;
}

// Takes the identifier and not the pointer, because a deleted object can still be asked about by
// number.
bool Alive(int instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}

// Hands the asset's managed wrapper to a probe method that stores it. Given a behaviour, the call
// passes two arguments with the behaviour first, otherwise the asset alone.
void Hold(const char* method, Object* asset, MonoObject* probe = nullptr)
{
    void* one[] = {GetManagedWrapper(asset)};
    void* two[] = {probe, GetManagedWrapper(asset)};
    CallProbe("UnusedAssetsProbe", method, probe != nullptr ? two : one);
}

class UnloadUnusedAssetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // What earlier tests left unused goes first, so that the counts below are this test's.
        CollectUnusedAssets(true);
    }
    void TearDown() override
    {
        // The statics outlive the test, so whatever they still hold is released here for the next
        // test's first collection.
        CallProbe("UnusedAssetsProbe", "ReleaseStatics");
        if (probe != nullptr)
            DestroyObjectImmediate(probe);
    }

    // Null when the test made no probe or has already destroyed it; TearDown then leaves it alone.
    GameObject* probe = nullptr;
};
}

TEST_F(UnloadUnusedAssetsTest, WhatScriptsAndTheSceneHoldSurvivesAndTheRestIsDeleted)
{
    probe = CreateProbeObject("UnusedAssetsProbe");
    MonoObject* behaviour = GetManagedWrapper(probe->QueryComponent<MonoBehaviour>());

    // The deleted ones are known by their identifiers: their objects are gone afterwards.
    PhysicMaterial* onDestroyed = NewMaterial("on a destroyed object");
    const int onDestroyedID = onDestroyed->GetInstanceID();
    const int unreferenced = NewMaterial("unreferenced")->GetInstanceID();
    PhysicMaterial* inStatic = NewMaterial("in a static field");
    PhysicMaterial* nested = NewMaterial("in a static list of struct arrays");
    PhysicMaterial* inField = NewMaterial("in a behaviour's field");
    PhysicMaterial* inCoroutine = NewMaterial("in a coroutine's local");
    PhysicMaterial* dontSave = NewMaterial("don't save");
    PhysicMaterial* onCollider = NewMaterial("on a live collider");
    // With these flags the material survives without a holder, so the test has to delete it itself
    // at the end.
    dontSave->SetHideFlags(4);
    // Each of the four materials is reachable by one managed path only, so a path the collection
    // fails to follow shows up as that one material missing.
    Hold("HoldStatically", inStatic);
    Hold("HoldNested", nested);
    Hold("HoldInField", inField, behaviour);
    Hold("HoldInCoroutine", inCoroutine, behaviour);

    GameObject* live = CreateProbeObject("UnusedAssetsProbe");
    BoxCollider* liveCollider = static_cast<BoxCollider*>(AddComponentUnchecked(*live, BoxCollider::kClassID, nullptr));
    // Held from the native side alone: no script refers to this material, only a collider in the
    // scene.
    liveCollider->SetMaterial(onCollider);
    GameObject* doomed = CreateProbeObject("UnusedAssetsProbe");
    static_cast<BoxCollider*>(AddComponentUnchecked(*doomed, BoxCollider::kClassID, nullptr))->SetMaterial(onDestroyed);
    // Takes away the only user of its material and of its own script asset, which makes both
    // collectable.
    DestroyObjectImmediate(doomed);

    // The two materials, and the script asset only the destroyed object used.
    ConsoleCapture console;
    EXPECT_EQ(CollectUnusedAssets(true), 3);
    EXPECT_NE(console.Text().find("\nUnloading 3 unused Assets to reduce memory usage. Loaded Objects now: "), std::string::npos)
        << console.Text();
    // The search through static fields must not itself run the static initializer of a class that
    // nothing has used; that class would announce itself on the console.
    EXPECT_EQ(console.Text().find("UnusedAssetsUntouched was initialized"), std::string::npos) << console.Text();
    EXPECT_FALSE(Alive(onDestroyedID));
    EXPECT_FALSE(Alive(unreferenced));
    for (Object* kept : std::initializer_list<Object*>{inStatic, nested, inField, inCoroutine, dontSave, onCollider})
        EXPECT_TRUE(Alive(kept->GetInstanceID())) << kept->GetName();

    EXPECT_EQ(CollectUnusedAssets(true), 0) << "a second collection finds nothing";

    // Let go of the statics and end the coroutine's behaviour: those assets go, the rest stays.
    const int staticID = inStatic->GetInstanceID();
    const int nestedID = nested->GetInstanceID();
    const int fieldID = inField->GetInstanceID();
    const int coroutineID = inCoroutine->GetInstanceID();
    // Frees the static field's material and the nested one. The other two hang on the behaviour
    // and its coroutine, and go only with the probe destroyed next.
    CallProbe("UnusedAssetsProbe", "ReleaseStatics");
    DestroyObjectImmediate(probe);
    // Cleared so that TearDown does not destroy it a second time.
    probe = nullptr;
    // The live object has a script asset of its own, which stays in use and is not among the five.
    EXPECT_EQ(CollectUnusedAssets(true), 5) << "four materials and the behaviour's script asset";
    for (int gone : {staticID, nestedID, fieldID, coroutineID})
        EXPECT_FALSE(Alive(gone));
    EXPECT_TRUE(Alive(dontSave->GetInstanceID()));
    EXPECT_TRUE(Alive(onCollider->GetInstanceID()));
    // Without its object the collider's material is unused and the last collection takes it, while
    // the flagged one has to be deleted by hand.
    DestroyObjectImmediate(live);
    DeleteObject(dontSave);
    CollectUnusedAssets(true);
}

TEST_F(UnloadUnusedAssetsTest, ScriptsQueueTheCollectionAndItIsDoneAfterTheLoadingThreadReachesIt)
{
    // Only the identifier is kept, so that nothing refers to the material when the queued
    // collection runs.
    const int unreferenced = NewMaterial("unreferenced")->GetInstanceID();
    MonoObject* wrapper = CallProbe("UnusedAssetsQueue", "Queue");
    ASSERT_NE(wrapper, nullptr);
    // Drives the work as well as waiting for it: each turn updates the preload manager, then gives
    // the loading thread 5 ms. After 2000 turns, some ten seconds, it gives up and the check below
    // fails instead of the test hanging.
    for (int i = 0; i < 2000 && CallProbeString("UnusedAssetsQueue", "State") != "True 1"; ++i)
    {
        GetPreloadManager().Update();
        Thread::Sleep(0.005);
    }
    EXPECT_EQ(CallProbeString("UnusedAssetsQueue", "State"), "True 1");
    EXPECT_FALSE(Alive(unreferenced));
}

// The loading thread starts, attaches to the runtime and does the queued work after a managed
// thread has ended. In a process of its own, as a fault takes the process down, and so that
// the loading thread is not yet running when the test begins.
TEST(LoadingThread, AttachesAfterAManagedThreadHasEnded)
{
    const TemporaryFolderForChildren childFolders;
    // This style starts the test program afresh for the child instead of only forking, which is
    // what gives the child a process whose loading thread has not started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child exits with 0 only if the thread ran, the work was queued and it finished. A code
    // of 2 means one of these failed, and the line on stderr tells which; a crash ends the child
    // without either.
    EXPECT_EXIT(
        {
            const bool ran = CallProbeString("UnusedAssetsQueue", "RunAThreadToItsEnd") == "ran";
            const bool queued = CallProbe("UnusedAssetsQueue", "Queue") != nullptr;
            for (int i = 0; i < 2000 && CallProbeString("UnusedAssetsQueue", "State") != "True 1"; ++i)
            {
                GetPreloadManager().Update();
                Thread::Sleep(0.005);
            }
            const bool done = CallProbeString("UnusedAssetsQueue", "State") == "True 1";
            std::fprintf(stderr, "thread ran %d, queued %d, done %d\n", ran, queued, done);
            std::exit(ran && queued && done ? 0 : 2);
        },
        ::testing::ExitedWithCode(0), "");
}

// A file read from disk is closed by the collection even while one of its objects lives on; an
// object of it not read yet reads from the file opened again. A file loaded explicitly stays.
TEST_F(UnloadUnusedAssetsTest, TheCollectionClosesTheFilesReadFromDiskAndTheyOpenAgainWhenAsked)
{
    const TemporaryFolder temporary("korva-unused-streams");
    const std::string folder = temporary.Path();
    ASSERT_FALSE(folder.empty());
    const std::string lazy = "korva unused streams lazy.assets", kept = "korva unused streams kept.assets";
    PersistentManager& persistent = GetPersistentManager();
    for (const std::string& name : {lazy, kept})
    {
        PhysicMaterial* first = NewMaterial("first");
        PhysicMaterial* second = NewMaterial("second");
        SerializedFileWriter writer;
        // The number is the object's identifier inside the file, by which it is looked up further
        // down.
        ASSERT_TRUE(writer.AddObject(*first, 1));
        ASSERT_TRUE(writer.AddObject(*second, 2));
        ASSERT_TRUE(writer.WriteToFile(JoinPath(folder, name)));
        // The originals go before anything is loaded, so the objects found later can only come
        // from the files.
        DestroyObjectImmediate(first);
        DestroyObjectImmediate(second);
        // The manager knows the file by its bare name, and the remap leads that name to the
        // temporary folder.
        persistent.SetPathRemap(name, JoinPath(folder, name));
    }
    // Only this file is loaded explicitly; the other is opened on demand by the lookup that
    // follows.
    ASSERT_TRUE(persistent.LoadExternalStream(kept, JoinPath(folder, kept)));

    // Resolving the reference reads object 1 and opens its file. Object 2 is left unread on
    // purpose, to be asked for once the file is closed.
    PhysicMaterial* held = PPtr<PhysicMaterial>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID(lazy, 1));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetName(), std::string("first"));
    // Keeps the object through the collection, so the file is seen to close while something read
    // from it lives on.
    Hold("HoldStatically", held);
    ASSERT_TRUE(persistent.IsStreamLoaded(lazy));

    ConsoleCapture console;
    CollectUnusedAssets(true);
    EXPECT_NE(console.Text().find(" Unused Serialized files (Serialized files now loaded: "), std::string::npos) << console.Text();
    EXPECT_FALSE(persistent.IsStreamLoaded(lazy));
    EXPECT_TRUE(persistent.IsStreamLoaded(kept));
    EXPECT_TRUE(Alive(held->GetInstanceID())) << "a script holds it";

    // Object 2 was never in memory, so finding it means the closed file was opened again.
    PhysicMaterial* later = PPtr<PhysicMaterial>::FromInstanceID(persistent.GetInstanceIDFromPathAndFileID(lazy, 2));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetName(), std::string("second"));
    EXPECT_TRUE(persistent.IsStreamLoaded(lazy));

    CallProbe("UnusedAssetsProbe", "ReleaseStatics");
    CollectUnusedAssets(true);
    // The collection leaves an explicitly loaded file open, so it has to be unloaded by name.
    persistent.UnloadStream(kept);
    for (const std::string& name : {lazy, kept})
        persistent.SetPathRemap(name, std::string());
}
