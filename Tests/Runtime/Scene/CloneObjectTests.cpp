/*
 * Clones small object graphs and checks which references follow the copy, which stay, and when the
 * copy awakes. The cloning tests share the Rack fixture, whose component points both into and out
 * of the cloned hierarchy; each test destroys its own copies, because they are not part of the
 * fixture. The remaining tests cover the pieces around cloning: the instance ID remap table, the
 * block-wise memory writer with its reader, and delayed destruction. The last one swaps in its own
 * time and delayed-call managers and has to put the previous ones back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/CachedStreamReader.h"
#include "Runtime/Serialize/CachedStreamWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// The cast is unchecked, so the object must be a game object. Null stays null, which lets the
// callers test the result afterwards.
GameObject* GameObjectOf(Object* object)
{
    return static_cast<GameObject*>(object);
}

// A rack with two pins under a parent; the rack's component refers to the second pin inside the
// hierarchy and to an asset outside it.
struct Rack
{
    Rack()
    {
        // The rack gets a parent of its own so that a test can tell whether the copy keeps it.
        holder = NewGameObject("Holder");
        rack = NewGameObject("Rack");
        rack->GetTransformPtr()->SetParent(holder->GetTransformPtr(), 0);
        // The three scale factors are equal, which is why the copy is expected to report a uniform
        // scale type.
        rack->GetTransformPtr()->SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(), Vector3f(2, 2, 2));
        pin1 = NewGameObject("Pin1");
        pin2 = NewGameObject("Pin2");
        pin1->GetTransformPtr()->SetParent(rack->GetTransformPtr(), 0);
        pin2->GetTransformPtr()->SetParent(rack->GetTransformPtr(), 0);
        pin2->GetTransformPtr()->SetLocalPosition(Vector3f(0, 0, 7));
        asset = static_cast<TestAsset*>(Object::CreateInstanceOfClass(TestAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetName("Ball");
        references = static_cast<ReferenceComponent*>(Object::CreateInstanceOfClass(ReferenceComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The target lies inside the hierarchy and must be remapped in a copy; the asset lies
        // outside it and must stay the same.
        references->m_Target = pin2->GetTransformPtr();
        references->m_Other = asset;
        references->m_Number = 42;
        rack->AddComponentInternal(references);
    }
    ~Rack()
    {
        // Destroying the holder takes the rack, the pins and the component with it. The asset
        // belongs to no game object and is deleted separately.
        DestroyGameObjectHierarchy(holder);
        DeleteObject(asset);
        TakeTrace();
    }

    GameObject* holder;
    GameObject* rack;
    GameObject* pin1;
    GameObject* pin2;
    TestAsset* asset;
    ReferenceComponent* references;
};
}

// Cloning the rack copies everything below it but nothing above it.
TEST(CloneObject, GameObjectHierarchyIsCopiedWithInternalReferencesRemapped)
{
    Rack source;
    GameObject* copy = GameObjectOf(CloneObject(*source.rack));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Rack(Clone)");
    Transform* copyTransform = copy->GetTransformPtr();
    ASSERT_NE(copyTransform, nullptr);
    // The source hangs under the holder, yet the copy is a root with the same local position.
    EXPECT_EQ(copyTransform->GetParent(), nullptr);
    EXPECT_EQ(copyTransform->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(copyTransform->GetLocalTransformType(), kUniformScaleTransform);
    ASSERT_EQ(copyTransform->GetChildCount(), 2);
    Transform& copyPin1 = copyTransform->GetChild(0);
    Transform& copyPin2 = copyTransform->GetChild(1);
    EXPECT_STREQ(copyPin1.GetName(), "Pin1");
    EXPECT_STREQ(copyPin2.GetName(), "Pin2");
    EXPECT_NE(&copyPin2, source.pin2->GetTransformPtr());
    EXPECT_EQ(copyPin2.GetParent(), copyTransform);
    EXPECT_EQ(copyPin2.GetLocalPosition(), Vector3f(0, 0, 7));
    // The copy is active and awakened as code-created objects are.
    EXPECT_TRUE(copy->IsActive());
    EXPECT_TRUE(copyPin2.GetGameObject().IsActive());

    ReferenceComponent* copyReferences = copy->QueryComponent<ReferenceComponent>();
    ASSERT_NE(copyReferences, nullptr);
    EXPECT_NE(copyReferences, source.references);
    EXPECT_EQ(copyReferences->GetGameObjectPtr(), copy);
    // Comparing IDs shows that the reference moved from the source's second pin to the copy's
    // second pin.
    EXPECT_EQ(copyReferences->m_Target.GetInstanceID(), copyPin2.GetInstanceID());
    // The asset was not cloned, so the copy shares it with the source.
    EXPECT_EQ(copyReferences->m_Other.GetInstanceID(), source.asset->GetInstanceID());
    EXPECT_EQ(copyReferences->m_Number, 42);
    EXPECT_EQ(copyReferences->m_AwakeMode, kDefaultAwakeFromLoad);
    // The source is untouched.
    EXPECT_EQ(source.references->m_Target.GetInstanceID(), source.pin2->GetTransformPtr()->GetInstanceID());
    // Still two children: the copied pins went under the copy and not under the source.
    EXPECT_EQ(source.rack->GetTransformPtr()->GetChildCount(), 2);
    DestroyGameObjectHierarchy(copy);
}

// Cloning a component clones the game object that carries it, children included, and returns the
// matching component of the copy.
TEST(CloneObject, ComponentCopiesItsWholeGameObject)
{
    Rack source;
    ReferenceComponent* copy = static_cast<ReferenceComponent*>(CloneObject(*source.references));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, source.references);
    GameObject* copyGameObject = copy->GetGameObjectPtr();
    ASSERT_NE(copyGameObject, nullptr);
    EXPECT_STREQ(copyGameObject->GetName(), "Rack(Clone)");
    EXPECT_EQ(copyGameObject->GetComponentCount(), source.rack->GetComponentCount());
    EXPECT_EQ(copyGameObject->GetTransformPtr()->GetChildCount(), 2);
    // Destroying the game object also removes the returned component, so that is not deleted by
    // itself.
    DestroyGameObjectHierarchy(copyGameObject);
}

TEST(CloneObject, SingleAssetIsCopiedAlone)
{
    Rack source;
    // The asset refers to the rack, but this does not pull the rack into the copy: the ID is
    // expected unchanged.
    source.asset->m_Reference = source.rack;
    source.asset->m_Number = 7;
    TestAsset* copy = static_cast<TestAsset*>(CloneObject(*source.asset));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source.asset);
    EXPECT_STREQ(copy->GetName(), "Ball(Clone)");
    EXPECT_EQ(copy->m_Number, 7);
    EXPECT_EQ(copy->m_Reference.GetInstanceID(), source.rack->GetInstanceID());
    DeleteObject(copy);
}

TEST(CloneObject, InstantiatePlacesTheCopyBeforeItAwakes)
{
    Rack source;
    // A half turn about y: the y part is sin 90° = 1 and the w part is cos 90° = 0.
    const Quaternionf halfTurnY(0, 1, 0, 0);
    GameObject* copy = GameObjectOf(InstantiateObject(*source.rack, Vector3f(4, 5, 6), halfTurnY));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Rack(Clone)");
    EXPECT_EQ(copy->GetTransformPtr()->GetPosition(), Vector3f(4, 5, 6));
    EXPECT_EQ(copy->GetTransformPtr()->GetRotation(), halfTurnY);
    ReferenceComponent* copyReferences = copy->QueryComponent<ReferenceComponent>();
    ASSERT_NE(copyReferences, nullptr);
    // The component noted its position when it awoke. Finding the requested one shows that the
    // pose was set before that, not after.
    EXPECT_EQ(copyReferences->m_AwakePosition, Vector3f(4, 5, 6));

    // With the pose variant nothing is awake until the caller says so.
    TempRemapTable table;
    GameObject* pending = GameObjectOf(CloneObjectWithPose(*source.rack, Vector3f(0, 1, 0), Quaternionf(), table));
    ASSERT_NE(pending, nullptr);
    ReferenceComponent* pendingReferences = pending->QueryComponent<ReferenceComponent>();
    // The value -1 means that the component has not been awakened yet.
    EXPECT_EQ(pendingReferences->m_AwakeMode, -1);
    EXPECT_EQ(table.size(), 7u);  // three game objects, their Transforms and the rack's component
    // The table filled by the cloning call names the new objects, so the same table has to be
    // passed on here to wake them.
    AwakeClonedObjects(table);
    EXPECT_EQ(pendingReferences->m_AwakeMode, kDefaultAwakeFromLoad);
    EXPECT_EQ(pendingReferences->m_AwakePosition, Vector3f(0, 1, 0));
    DestroyGameObjectHierarchy(copy);
    DestroyGameObjectHierarchy(pending);
}

// Keys are kept in ascending signed order, and a repeated key does not overwrite its first value:
// five inserts leave four pairs, with -12 still mapped to -102 and not to -106.
TEST(CloneObject, RemapTableIsSortedAndKeepsTheFirstPair)
{
    TempRemapTable table;
    const SInt32 pairs[][2] = {{-20, -100}, {-12, -102}, {40, -104}, {-12, -106}, {-30, -108}};
    for (const auto& pair : pairs)
        table.insert(pair[0], pair[1]);
    std::vector<TempRemapTable::Pair> stored(table.begin(), table.end());
    const std::vector<TempRemapTable::Pair> expected = {{-30, -108}, {-20, -100}, {-12, -102}, {40, -104}};
    EXPECT_EQ(stored, expected);

    RemapFunctorTempRemapTable functor(table);
    EXPECT_EQ(functor.GenerateInstanceID(-12, 0), -102);
    EXPECT_EQ(functor.GenerateInstanceID(40, kStrongPPtrMask), -104);
    // The key -14 falls between the stored -20 and -12. A search that settled for the nearest
    // neighbour would give a wrong ID; a missing key must come back unchanged, as must 0.
    EXPECT_EQ(functor.GenerateInstanceID(-14, 0), -14);
    EXPECT_EQ(functor.GenerateInstanceID(0, 0), 0);
}

// Writes 600 bytes over several blocks, reads them back, then reuses the same writer for 4 bytes.
TEST(BlockMemoryCacheWriter, WritesAndReadsBackAcrossBlocks)
{
    BlockMemoryCacheWriter writer(kMemSerializationTemp);
    std::vector<UInt8> bytes(600);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<UInt8>(i * 7);
    {
        CachedStreamWriter stream;
        stream.InitWrite(writer);
        stream.Write(bytes.data(), bytes.size());
        // Completing the write must come before the writer's length and blocks are looked at; the
        // inner scope also ends the stream by then.
        ASSERT_TRUE(stream.CompleteWriting());
    }
    EXPECT_EQ(writer.GetFileLength(), 600u);
    EXPECT_EQ(writer.GetBlockCount(), 3u);  // 600 / 256 + 1
    EXPECT_EQ(writer.GetLockCount(), 0);
    EXPECT_EQ(writer.GetPathName(), "MemoryStream");

    // The reader needs the exact length and the writer's block size, as the last block holds only
    // 600 - 2 * 256 = 88 bytes of data.
    MemoryCacherReadBlocks reader(writer.GetBlocks(), writer.GetFileLength(), BlockMemoryCacheWriter::kBlockSize);
    CachedStreamReader stream;
    stream.Init(reader, 0, writer.GetFileLength());
    std::vector<UInt8> readBack(600);
    stream.Read(readBack.data(), readBack.size());
    // Reading exactly up to the end does not count as out of bounds.
    EXPECT_FALSE(stream.IsOutOfBounds());
    EXPECT_EQ(readBack, bytes);

    // Reused from position 0 for a shorter object, then trimmed on completion.
    {
        CachedStreamWriter shorter;
        shorter.InitWrite(writer);
        shorter.Write32(0xABCDu);
        ASSERT_TRUE(shorter.CompleteWriting());
    }
    EXPECT_EQ(writer.GetFileLength(), 4u);
    // By the same rule as before, 4 / 256 + 1 = 1, so the two other blocks are gone.
    EXPECT_EQ(writer.GetBlockCount(), 1u);
    UInt32 word = 0;
    std::memcpy(&word, writer.GetBlocks()[0], 4);
    EXPECT_EQ(word, 0xABCDu);

    // The capture has to exist before the call whose message it counts.
    TestLogCapture log;
    EXPECT_EQ(writer.GetAddressOfMemory(), nullptr);
    EXPECT_EQ(log.Count("GetAddressOfMemory called on CacheWriterBase which does not support it"), 1);
}

namespace
{
// IDs in order of destruction. It is global because the destroy hook is a plain function pointer
// and cannot carry state.
std::vector<int> gDestroyed;

bool RecordAndDestroy(Object* object, bool skipDependencyCheck)
{
    EXPECT_FALSE(skipDependencyCheck);
    // The ID is recorded first, since the object cannot be asked once it is deleted.
    gDestroyed.push_back(object->GetInstanceID());
    DeleteObject(object);
    return true;
}
}

// A delayed destruction waits for its time and for a matching point of the frame, and is dropped
// quietly if its object has gone already.
TEST(DestroyObjectDelayed, DestroysAtTheFirstPointOnceDue)
{
    EnsureSceneRuntime();
    // The current managers are remembered because the slots are shared with other tests.
    Object* savedTime = GetManagerByIndexOrNull(kTimeManagerSlot);
    Object* savedCalls = GetManagerByIndexOrNull(kDelayedCallManagerSlot);
    TimeManager* time = static_cast<TimeManager*>(Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(Object::CreateInstanceOfClass(DelayedCallManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    SetManagerByIndex(kTimeManagerSlot, time);
    SetManagerByIndex(kDelayedCallManagerSlot, calls);
    SetDestroyObjectImmediateFunction(&RecordAndDestroy);
    gDestroyed.clear();

    Object* later = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* next = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    Object* gone = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // The IDs are taken now because the frame table and the final query need them after the
    // objects are destroyed.
    const int laterID = later->GetInstanceID();
    const int nextID = next->GetInstanceID();
    DestroyObjectDelayed(later, 2.0f);
    // A negative delay is due at once, so this object goes in the first frame.
    DestroyObjectDelayed(next, -100.0f);
    DestroyObjectDelayed(gone, 1.0f);
    // Its call would be due at 1.0, but the frame at 1.5 expects no destruction, as nothing is
    // left to destroy.
    DeleteObject(gone);

    // Frame times and what is destroyed by each frame's points.
    struct Frame { double time; std::vector<int> destroyed; };
    // The 2.0 delay falls between the frames at 1.5 and 2.5, so the object goes at 2.5, the first
    // frame to reach it. The last frame shows that no call repeats.
    const Frame frames[] = {{0.5, {nextID}}, {1.5, {}}, {2.5, {laterID}}, {3.5, {}}};
    for (const Frame& frame : frames)
    {
        gDestroyed.clear();
        time->Update();
        // Set after the update, so that the delayed calls see the table's time.
        time->SetTime(frame.time);
        // These points do not run destructions, even in frames where one is already due.
        calls->Update(kRunStartupFrame | kEndOfFrame);
        EXPECT_TRUE(gDestroyed.empty()) << frame.time;
        calls->Update(kRunDynamicFrameRate);
        EXPECT_EQ(gDestroyed, frame.destroyed) << frame.time;
    }
    EXPECT_FALSE(calls->HasDelayedCall(PPtr<Object>::FromInstanceID(laterID), &DelayedDestroyCallback));

    SetDestroyObjectImmediateFunction(nullptr);
    // The slots get their earlier managers back before the temporary ones are deleted, so neither
    // slot is left pointing at a deleted object.
    SetManagerByIndex(kTimeManagerSlot, savedTime);
    SetManagerByIndex(kDelayedCallManagerSlot, savedCalls);
    DeleteObject(calls);
    DeleteObject(time);
}
