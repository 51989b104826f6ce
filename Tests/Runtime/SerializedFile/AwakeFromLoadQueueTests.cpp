#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Tests/Runtime/SerializedFile/SerializedFileTestSupport.h"

namespace
{
const int kGameObject = 1;
const int kTexture2D = 28;
const int kRigidbody = 54;
const int kMonoBehaviour = 114;
const int kTerrainData = 156;

// Stands in for an object of any engine class: it reports the class ID it was made with.
class StandIn : public Object
{
public:
    explicit StandIn(int classID) : Object(kMemBaseObject, kCreateObjectDefault), m_StandInClassID(classID) {}
    int GetClassID() const override { return m_StandInClassID; }
    void AwakeFromLoad(int awakeMode) override
    {
        AwakeLog().push_back(GetInstanceID());
        lastAwakeMode = awakeMode;
    }

    int m_StandInClassID;
    int lastAwakeMode = -1;
    int executionOrder = 0;
};

class AwakeFromLoadQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterSerializedFileTestClasses();
        AwakeLog().clear();
    }
    void TearDown() override
    {
        // The callback set in this suite casts its argument to StandIn, so it must not stay in
        // place for code that runs later with other objects.
        SetScriptExecutionOrderFunction(nullptr);
        // Each pointer here must still be alive: a test that deletes one itself has to take it out
        // of m_Objects first.
        for (StandIn* object : m_Objects)
            DeleteObject(object);
    }
    // Made at run time: each one has a lower instance ID than the one before.
    StandIn& Make(int classID)
    {
        StandIn* object = NewObjectWithLabel<StandIn>(kMemBaseObject, classID);
        Object::AllocateInstanceID(object);
        m_Objects.push_back(object);
        return *object;
    }

    std::vector<StandIn*> m_Objects;
};
}

TEST_F(AwakeFromLoadQueueTest, AwakeAllGoesByKindThenByInstanceID)
{
    // The behaviour is made and added first yet awakens last, and the manager is made and added
    // last yet awakens first, so the order of adding cannot pass for the right result.
    StandIn& behaviour = Make(kMonoBehaviour);
    StandIn& gameObject = Make(kGameObject);
    StandIn& rigidbody = Make(kRigidbody);
    StandIn& texture = Make(kTexture2D);
    StandIn& component = Make(kTestComponentClassID);  // lower ID than the game object
    StandIn& terrain = Make(kTerrainData);
    StandIn& manager = Make(kTestManagerClassID);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    for (StandIn* object : {&behaviour, &gameObject, &rigidbody, &texture, &component, &terrain, &manager})
        queue.Add(*object);
    queue.AwakeAll(kDidLoadThreaded);

    // Kind outranks ID: the rigidbody precedes the component although its ID is higher. Between
    // the component and the game object, the lower ID goes first.
    const std::vector<int> expected = {manager.GetInstanceID(), texture.GetInstanceID(), rigidbody.GetInstanceID(),
                                       component.GetInstanceID(), gameObject.GetInstanceID(), terrain.GetInstanceID(),
                                       behaviour.GetInstanceID()};
    EXPECT_EQ(AwakeLog(), expected);
    EXPECT_EQ(behaviour.lastAwakeMode, kDidLoadThreaded);
}

TEST_F(AwakeFromLoadQueueTest, CreationOrderKeepsTheOrderAddedAndSortsBehavioursByExecutionOrder)
{
    SetScriptExecutionOrderFunction([](Object& behaviour) { return static_cast<StandIn&>(behaviour).executionOrder; });
    StandIn& late = Make(kMonoBehaviour);
    late.executionOrder = 10;
    StandIn& early = Make(kMonoBehaviour);
    early.executionOrder = -5;
    StandIn& tiedFirst = Make(kMonoBehaviour);   // higher ID of the two ties
    StandIn& tiedSecond = Make(kMonoBehaviour);
    StandIn& firstAsset = Make(kTexture2D);
    StandIn& secondAsset = Make(kTexture2D);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    for (StandIn* object : {&tiedSecond, &late, &secondAsset, &firstAsset, &early, &tiedFirst})
        queue.Add(*object);
    queue.AwakeAllInCreationOrder(kActivateAwakeFromLoad);

    // The assets stay as added, second before first. The behaviours run -5, 0, 0, 10, and the tie
    // goes to the higher ID, which was made earlier, although tiedSecond was added first.
    const std::vector<int> expected = {secondAsset.GetInstanceID(), firstAsset.GetInstanceID(), early.GetInstanceID(),
                                       tiedFirst.GetInstanceID(), tiedSecond.GetInstanceID(), late.GetInstanceID()};
    EXPECT_EQ(AwakeLog(), expected);
    EXPECT_EQ(late.lastAwakeMode, kActivateAwakeFromLoad);
}

TEST_F(AwakeFromLoadQueueTest, ObjectsDestroyedAfterQueueingAreSkipped)
{
    StandIn& kept = Make(kTexture2D);
    StandIn* destroyed = &Make(kTexture2D);
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(kept);
    queue.Add(*destroyed);
    // The destroyed object was made last, so pop_back removes exactly its pointer and TearDown
    // does not delete it again.
    m_Objects.pop_back();
    DeleteObject(destroyed);
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(AwakeLog(), std::vector<int>{kept.GetInstanceID()});
}

TEST_F(AwakeFromLoadQueueTest, RegisteringEntersObjectsReadOffTheMainThread)
{
    const int instanceID = 900002;
    // A TestAsset is used here because it comes from the class factory. In this creation mode it
    // has its ID but cannot be looked up by it until the queue registers it.
    Object* object = Object::CreateInstanceOfClass(TestAsset::kClassID, instanceID, kMemBaseObject, kCreateObjectFromNonMainThread);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(Object::IDToPointer(instanceID), nullptr);
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(*object);
    EXPECT_EQ(queue.GetItems(AwakeFromLoadQueue::kAssetQueue).size(), 1u);
    queue.RegisterObjectsInIDMap();
    EXPECT_EQ(Object::IDToPointer(instanceID), object);
    queue.AwakeAll(kDidLoadThreaded);
    EXPECT_EQ(static_cast<TestAsset*>(object)->awakeModes, std::vector<int>{kDidLoadThreaded});
    // Make did not create this object, so the fixture does not know it and the test deletes it.
    DeleteObject(object);
}
