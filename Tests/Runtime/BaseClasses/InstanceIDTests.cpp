/*
 * Checks how objects get their instance IDs, enter and leave the ID map, load on demand through
 * the persistence interface, and tell listeners and scripting hooks when they are destroyed. The
 * ID map is shared by the whole process, so each test works with its own explicit IDs and deletes
 * what it creates; the death test instead counts IDs in a process of its own. Two fakes install
 * themselves as the global hooks on construction and uninstall on destruction, so one must stay in
 * scope until the calls it observes are done.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Threads/Thread.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Passing 0 asks for a generated ID, which is negative; any other value is used as given. The
// caller owns the object and has to destroy it.
Object* CreateExtension(int instanceID = 0, ObjectCreationMode mode = kCreateObjectDefault)
{
    return Object::CreateInstanceOfClass(EditorExtension::kClassID, instanceID, kMemBaseObject, mode);
}

// Stands in for the persistent manager: serves a fixed set of positive IDs and counts its calls.
class FakePersistence : public ObjectPersistence
{
public:
    // The destructor sets the hook to null instead of restoring an earlier one, so two of these
    // must not overlap.
    FakePersistence() { SetObjectPersistence(this); }
    ~FakePersistence() override { SetObjectPersistence(nullptr); }

    // The count goes up before the ID is compared, so failed reads count too. The default creation
    // mode enters the object in the ID map, which is why a second lookup of the same ID does not
    // come back here.
    Object* ReadObject(int instanceID) override
    {
        ++reads;
        return instanceID == loadableID ? CreateExtension(instanceID) : nullptr;
    }
    // Called on the looking-up thread, so the object is created in the mode that leaves the ID map
    // untouched.
    Object* LoadObjectThreaded(int instanceID) override
    {
        ++threadedReads;
        return instanceID == loadableID ? CreateExtension(instanceID, kCreateObjectFromNonMainThread) : nullptr;
    }
    void MakeObjectUnpersistent(int instanceID, int mode) override { unpersisted.push_back({instanceID, mode}); }
    bool IsObjectAvailable(int instanceID) override { return instanceID == loadableID; }
    void InstanceIDToLocalIdentifier(int, LocalObjectIdentifier&) override {}
    void LocalIdentifierToInstanceID(const LocalObjectIdentifier&, int&) override {}

    int loadableID = 0;
    int reads = 0;
    // Atomic because it is incremented on a worker thread and read by the test's thread.
    std::atomic<int> threadedReads{0};
    std::vector<std::pair<int, int>> unpersisted;
};

struct EventLog
{
    std::vector<std::pair<char, int>> calls;  // (listener, event type)
    // Starts at a value no generated ID can have, since those are negative, so a destroy event
    // that never arrives fails the comparison.
    int idAtDestroy = 1;
};

void ListenerA(void* userData, void* sender, int eventType)
{
    static_cast<EventLog*>(userData)->calls.push_back({'A', eventType});
}

void ListenerB(void* userData, void* sender, int eventType)
{
    EventLog* log = static_cast<EventLog*>(userData);
    log->calls.push_back({'B', eventType});
    if (eventType == kWillDestroyEvent)
        log->idAtDestroy = static_cast<Object*>(sender)->GetInstanceID();
}
}

// Death-test style "threadsafe" runs the body in a fresh process, where no object exists yet.
TEST(InstanceIDDeathTest, RunTimeIDsCountDownFromMinus12)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Generated IDs go down in steps of 2: -12, then -14. The first reservation moves the next ID
    // to -10002; the second does not jump again, so the ID after it is just -10004. The body
    // prints to stderr because that is the stream the expected pattern is matched against.
    EXPECT_EXIT(
        {
            const int first = CreateExtension()->GetInstanceID();
            const int second = CreateExtension()->GetInstanceID();
            Object::ReserveInstanceIDRange();
            const int reserved = CreateExtension()->GetInstanceID();
            Object::ReserveInstanceIDRange();
            const int next = CreateExtension()->GetInstanceID();
            fprintf(stderr, "ids %d %d %d %d\n", first, second, reserved, next);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "ids -12 -14 -10002 -10004");
}

TEST(InstanceID, GivenIDsAndCreationModes)
{
    Object* mapped = CreateExtension(1000, kCreateObjectDefault);
    EXPECT_EQ(Object::IDToPointer(1000), mapped);
    EXPECT_EQ(mapped->GetCachedClassID(), EditorExtension::kClassID);

    // An object created in this mode has its ID but cannot be found by it until
    // RegisterLoadedInstance enters it, which is done with the map lock held.
    Object* loaded = CreateExtension(1002, kCreateObjectFromNonMainThread);
    EXPECT_EQ(Object::IDToPointer(1002), nullptr);
    LockObjectIDMap();
    Object::RegisterLoadedInstance(loaded);
    UnlockObjectIDMap();
    EXPECT_EQ(Object::IDToPointer(1002), loaded);

    LockObjectIDMap();
    Object* noLock = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefaultNoLock);
    UnlockObjectIDMap();
    EXPECT_EQ(Object::IDToPointerLocked(noLock->GetInstanceID()), noLock);

    // The array is edited in place: 1000 and 1002 belong to loaded objects and become 0, while
    // 1004 has no object and is kept.
    int ids[] = {1000, 1004, 1002, 0};
    Object::ClearLoadedInstanceIDs(ids, 4);
    EXPECT_EQ(ids[0], 0);
    EXPECT_EQ(ids[1], 1004);
    EXPECT_EQ(ids[2], 0);

    DeleteObject(mapped);
    DeleteObject(loaded);
    DeleteObject(noLock);
    EXPECT_EQ(Object::IDToPointer(1000), nullptr);
    // Null must be accepted; getting past this call is the whole check.
    DeleteObject(nullptr);
}

// A second object given a taken ID is refused the entry with an error; destroying it leaves the
// first object's entry in place.
TEST(InstanceID, ATakenIDKeepsItsObject)
{
    Object* first = CreateExtension(1010, kCreateObjectDefault);
    // Capture starts after the first object exists, so only the conflicts are counted: one from
    // creating the second object, one from registering the loaded one.
    TestLogCapture log;
    Object* second = CreateExtension(1010, kCreateObjectDefault);
    EXPECT_TRUE(log.Contains("Instance ID 1010 is already taken by another object"));
    EXPECT_EQ(Object::IDToPointer(1010), first);
    Object* loaded = CreateExtension(1010, kCreateObjectFromNonMainThread);
    LockObjectIDMap();
    Object::RegisterLoadedInstance(loaded);
    UnlockObjectIDMap();
    EXPECT_EQ(log.Count("Instance ID 1010 is already taken by another object"), 2);
    // Both refused objects carry ID 1010 without owning its entry, so removing the entry by ID
    // alone would unmap the first object.
    DeleteObject(second);
    DeleteObject(loaded);
    EXPECT_EQ(Object::IDToPointer(1010), first);
    // Entering an object again under its own ID is no conflict.
    Object::InsertInIDMapLocked(first);
    EXPECT_EQ(log.Count("already taken"), 2);
    DeleteObject(first);
    EXPECT_EQ(Object::IDToPointer(1010), nullptr);
}

// Each way into the map, with an ID above every one entered before, is seen by the check that
// clears loaded IDs; the ID just above it is not loaded.
TEST(InstanceID, ClearingLoadedIDsSeesEveryWayIntoTheMap)
{
    // Has to stay above the explicit IDs of the other tests, otherwise an insertion would not
    // raise the highest ID seen and the case would prove nothing.
    const int base = 50000000;
    std::vector<Object*> created;
    for (int way = 0; way < 3; ++way)
    {
        const int instanceID = base + 2 * way;
        Object* object = nullptr;
        if (way == 0)
            object = CreateExtension(instanceID, kCreateObjectDefault);
        // Way 0 creates its object before the lock is taken; ways 1 and 2 use calls made with it
        // held.
        LockObjectIDMap();
        if (way == 1)
            object = CreateExtension(instanceID, kCreateObjectDefaultNoLock);
        if (way == 2)
        {
            object = CreateExtension(instanceID, kCreateObjectFromNonMainThread);
            Object::RegisterLoadedInstance(object);
        }
        UnlockObjectIDMap();
        created.push_back(object);
        // For way 1 this is 50000002, 50000004 and 49999998: only the first is loaded, and its
        // neighbours on both sides must survive.
        int ids[] = {instanceID, instanceID + 2, base - 2};
        Object::ClearLoadedInstanceIDs(ids, 3);
        EXPECT_EQ(ids[0], 0) << way;
        EXPECT_EQ(ids[1], instanceID + 2) << way;
        EXPECT_EQ(ids[2], base - 2) << way;
    }
    for (Object* object : created)
        DeleteObject(object);
    int ids[] = {base, base + 2, base + 4};
    Object::ClearLoadedInstanceIDs(ids, 3);
    EXPECT_EQ(ids[0], base) << "deleted objects are not loaded";
    EXPECT_EQ(ids[2], base + 4);
}

TEST(InstanceID, FindObjectsOfTypeSortsByInstanceID)
{
    // Explicit and generated IDs are mixed out of order, so returning objects in creation order
    // would fail the sort check.
    std::vector<Object*> created = {CreateExtension(2010), CreateExtension(), CreateExtension(2006), CreateExtension()};
    std::vector<Object*> found;
    const int count = Object::FindObjectsOfType(EditorExtension::kClassID, &found, true);
    EXPECT_EQ(count, static_cast<int>(found.size()));
    EXPECT_TRUE(std::is_sorted(found.begin(), found.end(),
                               [](Object* a, Object* b) { return a->GetInstanceID() < b->GetInstanceID(); }));
    // Looks for its own objects instead of expecting exactly four, so other live objects of the
    // class do no harm.
    for (Object* object : created)
        EXPECT_NE(std::find(found.begin(), found.end(), object), found.end());
    // The two generated IDs are negative, so in ascending order one of them, or another negative
    // ID, comes first.
    EXPECT_LT(found.front()->GetInstanceID(), 0);

    std::vector<int> ids;
    EXPECT_EQ(Object::FindAllDerivedObjectIDs(EditorExtension::kClassID, &ids, true), count);
    // A null output list only counts. No object is created or deleted between the queries, so the
    // totals must agree.
    EXPECT_EQ(Object::FindAllDerivedObjectIDs(EditorExtension::kClassID, nullptr, false), count);
    EXPECT_EQ(Object::FindObjectsOfType(130, nullptr, false), 0);
    for (Object* object : created)
        DeleteObject(object);
}

TEST(InstanceID, UnmappedIDsResolveThroughThePersistentManagerOnlyWhenPositive)
{
    FakePersistence persistence;
    persistence.loadableID = 3000;
    EXPECT_EQ(ReadObjectFromPersistentManager(0), nullptr);
    EXPECT_EQ(ReadObjectFromPersistentManager(-12), nullptr);
    EXPECT_EQ(InstanceIDToObject(-14), nullptr);
    EXPECT_EQ(persistence.reads, 0);

    // Answered by IsObjectAvailable without loading anything, so the read count is still 0 before
    // the next lookup.
    EXPECT_TRUE(Object::InstanceIDExists(3000));
    EXPECT_FALSE(Object::InstanceIDExists(3002));
    Object* loaded = InstanceIDToObject(3000);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(persistence.reads, 1);
    // The first lookup missed the map and read the object, taking the count from 0 to 1; this one
    // finds it in the map and leaves the count at 1.
    EXPECT_EQ(InstanceIDToObject(3000), loaded);
    EXPECT_EQ(persistence.reads, 1);

    // Marking the object persistent makes its deletion report to the persistent manager, recorded
    // as (3000, 1). Destroying by ID below reports mode 0, even for an object never marked.
    loaded->SetIsPersistent(true);
    DeleteObject(loaded);
    ASSERT_EQ(persistence.unpersisted.size(), 1u);
    EXPECT_EQ(persistence.unpersisted[0], std::make_pair(3000, 1));

    Object* other = CreateExtension();
    const int otherID = other->GetInstanceID();
    DestroyObjectByInstanceID(otherID);
    EXPECT_EQ(Object::IDToPointer(otherID), nullptr);
    EXPECT_EQ(persistence.unpersisted.back(), std::make_pair(otherID, 0));
}

TEST(InstanceID, LookupFromAnotherThread)
{
    FakePersistence persistence;
    persistence.loadableID = 4000;
    Object* mapped = CreateExtension();
    struct Lookup
    {
        int mappedID;
        Object* mappedResult = nullptr;
        Object* loadedResult = nullptr;
        // A non-null dummy, never dereferenced, so the null result proves that the lookup really
        // ran and wrote it.
        Object* missingResult = reinterpret_cast<Object*>(1);
    } lookup{mapped->GetInstanceID()};

    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            Lookup* lookup = static_cast<Lookup*>(data);
            lookup->mappedResult = InstanceIDToObjectThreadSafe(lookup->mappedID);
            lookup->loadedResult = InstanceIDToObjectThreadSafe(4000);
            lookup->missingResult = InstanceIDToObjectThreadSafe(-99998);
            return nullptr;
        },
        &lookup);
    // The worker writes into a struct on this stack, so it must have finished before the results
    // are read or the scope ends.
    thread.WaitForExit();

    EXPECT_EQ(lookup.mappedResult, mapped);
    EXPECT_NE(lookup.loadedResult, nullptr);
    EXPECT_EQ(lookup.missingResult, nullptr);
    // Only 4000 reached the loader: the mapped object came from the map, and the negative ID was
    // turned down without a read.
    EXPECT_EQ(persistence.threadedReads.load(), 1);
    EXPECT_EQ(persistence.reads, 0);
    // Read on the loading thread: not in the map until the main thread enters it.
    EXPECT_EQ(Object::IDToPointer(4000), nullptr);
    DeleteObject(lookup.loadedResult);
    DeleteObject(mapped);
}

TEST(ObjectEvents, NewestListenerFirstAndDestroyEventBeforeDestruction)
{
    Object* object = CreateExtension();
    const int instanceID = object->GetInstanceID();
    EventLog log;
    object->AddEvent(&ListenerA, &log);
    object->AddEvent(&ListenerB, &log);
    object->InvokeEvent(kBecameVisibleEvent);
    EXPECT_EQ(log.calls, (std::vector<std::pair<char, int>>{{'B', 0}, {'A', 0}}));

    object->RemoveEvent(&ListenerA, &log);
    object->InvokeEvent(kBecameInvisibleEvent);
    // Adding A again makes it the newest listener, so the order flips from B, A to A, B. Clearing
    // the log then leaves just the destroy events to compare.
    object->AddEvent(&ListenerA, &log);
    log.calls.clear();
    DeleteObject(object);
    EXPECT_EQ(log.calls, (std::vector<std::pair<char, int>>{{'A', 2}, {'B', 2}}));
    // The listeners ran while the object was still registered under its ID.
    EXPECT_EQ(log.idAtDestroy, instanceID);
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
}

namespace
{
// Stands in for the scripting runtime: hands out handles and records what is released.
class FakeScriptingRuntime : public ScriptingWrapperHooks
{
public:
    FakeScriptingRuntime() { SetScriptingWrapperHooks(this); }
    ~FakeScriptingRuntime() override { SetScriptingWrapperHooks(nullptr); }
    uint32_t CreatePinnedGCHandle(void* wrapper) override { return ++lastHandle; }
    void FreeGCHandle(uint32_t handle) override { freedHandles.push_back(handle); }
    void ClearNativeObjectPointer(void* wrapper) override { clearedWrappers.push_back(wrapper); }

    // Incremented before use, so the first handle given out is 41.
    uint32_t lastHandle = 40;
    std::vector<uint32_t> freedHandles;
    std::vector<void*> clearedWrappers;
};
}

TEST(ObjectWrapper, CachedWrapperIsPinnedAndReleasedWithTheObject)
{
    FakeScriptingRuntime scripting;
    // Only the address serves as the wrapper's identity; the fake never reads through it.
    int wrapper = 0;
    Object* object = CreateExtension();
    object->SetCachedScriptingObject(&wrapper);
    EXPECT_EQ(object->GetCachedScriptingObject(), &wrapper);
    EXPECT_EQ(object->GetCachedGCHandle(), 41u);

    DeleteObject(object);
    EXPECT_EQ(scripting.freedHandles, std::vector<uint32_t>{41});
    EXPECT_EQ(scripting.clearedWrappers, std::vector<void*>{&wrapper});
}

TEST(ObjectWrapper, ASecondWrapperIsRefusedAndTheFirstStaysReleasable)
{
    FakeScriptingRuntime scripting;
    int first = 0;
    int second = 0;
    Object* object = CreateExtension();
    object->SetCachedScriptingObject(&first);
    // Setting the same wrapper again must not leave a second handle to release: a single one is
    // freed at the end.
    object->SetCachedScriptingObject(&first);
    TestLogCapture log;
    object->SetCachedScriptingObject(&second);
    EXPECT_TRUE(log.Contains("already has a scripting wrapper"));
    EXPECT_EQ(object->GetCachedScriptingObject(), &first);
    // Only the first wrapper is cleared, so the refused one left no trace on the object.
    DeleteObject(object);
    EXPECT_EQ(scripting.freedHandles.size(), 1u);
    EXPECT_EQ(scripting.clearedWrappers, std::vector<void*>{&first});
}
