#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
std::vector<UInt8> ToVector(const DynamicArray<UInt8>& bytes)
{
    return std::vector<UInt8>(bytes.begin(), bytes.end());
}

GameObject* NewUnactivatedGameObject()
{
    EnsureSceneRuntime();
    return static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

bool InList(GameObjectList& list, const GameObject* gameObject)
{
    for (GameObjectList::Node* node = list.first(); node != list.end(); node = node->GetNext())
    {
        if (node->GetData() == gameObject)
            return true;
    }
    return false;
}

// The game objects of the list, in order, that are among the given ones.
std::vector<const GameObject*> ListOrderOf(GameObjectList& list, std::vector<const GameObject*> among)
{
    std::vector<const GameObject*> order;
    for (GameObjectList::Node* node = list.first(); node != list.end(); node = node->GetNext())
    {
        if (std::find(among.begin(), among.end(), node->GetData()) != among.end())
            order.push_back(node->GetData());
    }
    return order;
}

// A parent P with a child C with a child G, each active with one traced component.
class HierarchyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = NewGameObject("P");
        child = NewGameObject("C");
        grandchild = NewGameObject("G");
        AddTestComponent<TestComponent>(*parent, "p");
        AddTestComponent<TestComponent>(*child, "c");
        AddTestComponent<TestComponent>(*grandchild, "g");
        child->GetTransformPtr()->SetParent(parent->GetTransformPtr(), 0);
        grandchild->GetTransformPtr()->SetParent(child->GetTransformPtr(), 0);
        TakeTrace();
    }
    void TearDown() override
    {
        DestroyGameObjectHierarchy(parent);
        TakeTrace();
    }

    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* grandchild = nullptr;
};
}

TEST(GameObject, ComponentsAreFoundByClass)
{
    GameObject* gameObject = NewGameObject("Pin");
    TestBehaviour* behaviour = AddTestComponent<TestBehaviour>(*gameObject, "b");
    TestComponent* component = AddTestComponent<TestComponent>(*gameObject, "c");
    DerivedTestComponent* derived = AddTestComponent<DerivedTestComponent>(*gameObject, "d");
    Transform* transform = gameObject->GetTransformPtr();
    ASSERT_NE(transform, nullptr);

    struct Case { int classID; bool exact; Component* expected; };
    const Case cases[] = {
        {Behaviour::kClassID, false, behaviour}, {Behaviour::kClassID, true, nullptr},
        {Component::kClassID, false, transform}, {TestComponent::kClassID, false, component},
        {TestComponent::kClassID, true, component}, {DerivedTestComponent::kClassID, true, derived},
        {Transform::kClassID, true, transform}, {20, false, nullptr},
    };
    for (const Case& c : cases)
    {
        Component* found = c.exact ? gameObject->QueryComponentExactClassID(c.classID) : gameObject->QueryComponentByClassID(c.classID);
        EXPECT_EQ(found, c.expected) << c.classID << (c.exact ? " exact" : "");
    }
    EXPECT_EQ(gameObject->QueryComponent<Behaviour>(), behaviour);
    EXPECT_EQ(gameObject->CountDerivedComponents(Component::kClassID), 4);
    EXPECT_EQ(gameObject->CountDerivedComponents(TestComponent::kClassID), 2);
    EXPECT_EQ(gameObject->GetComponentIndex(derived), 3);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(3), DerivedTestComponent::kClassID);
    EXPECT_EQ(&derived->GetGameObject(), gameObject);

    // A component takes its name from its game object, and renames it.
    EXPECT_STREQ(component->GetName(), "Pin");
    component->SetName("Pin 7");
    EXPECT_STREQ(gameObject->GetName(), "Pin 7");

    gameObject->RemoveComponentAtIndex(2);
    EXPECT_EQ(component->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(gameObject->GetComponentIndex(component), -1);
    EXPECT_EQ(gameObject->GetComponentIndex(derived), 2);
    EXPECT_EQ(gameObject->QueryComponentByClassID(TestComponent::kClassID), derived);
    EXPECT_STREQ(component->GetName(), "TestComponent");
    component->SetName("ignored");
    DeleteObject(component);
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}

TEST(GameObject, AddedComponentsAreAwakenedAndAnnounced)
{
    GameObject* active = NewGameObject("Active");
    GameObject* inactive = NewGameObject("Inactive", false);
    AddTestComponent<TestComponent>(*active, "a");
    // The Transform now reports a listener of "OnTransformChanged": the mask becomes 8.
    EXPECT_EQ(TakeTrace(), "Awake:a:8 Msg:a:OnDidAddComponent:a Mask:a:8");
    AddTestComponent<TestComponent>(*active, "b");
    EXPECT_EQ(TakeTrace(), "Awake:b:8 Msg:a:OnDidAddComponent:b Msg:b:OnDidAddComponent:b");
    AddTestComponent<TestComponent>(*inactive, "c");
    EXPECT_EQ(TakeTrace(), "Awake:c:0 Msg:c:OnDidAddComponent:c Mask:c:8");

    // Hide flags pass to the components, present and added later.
    active->SetHideFlags(2);
    EXPECT_EQ(active->GetComponentAtIndex(1).GetHideFlags(), 2);
    EXPECT_EQ(AddTestComponent<TestComponent>(*active, "d")->GetHideFlags(), 2);
    DestroyGameObjectHierarchy(active);
    DestroyGameObjectHierarchy(inactive);
    TakeTrace();
}

TEST_F(HierarchyTest, DeactivatingAParentDeactivatesDescendantsFirst)
{
    EXPECT_TRUE(grandchild->IsActive());
    parent->Deactivate(kNormalDeactivate);
    EXPECT_EQ(TakeTrace(), "Deactivate:g:0 Deactivate:c:0 Deactivate:p:0");
    for (GameObject* gameObject : {parent, child, grandchild})
    {
        EXPECT_FALSE(gameObject->IsActive()) << gameObject->GetName();
        EXPECT_FALSE(InList(GetUntaggedActiveGameObjects(), gameObject)) << gameObject->GetName();
    }
    EXPECT_FALSE(parent->IsSelfActive());
    EXPECT_TRUE(child->IsSelfActive());

    // Already set under an inactive parent: nothing becomes active, nothing is awakened.
    child->Activate();
    EXPECT_FALSE(child->IsActive());
    EXPECT_EQ(TakeTrace(), "");

    // Children are handled before their parent; everything is awakened after the whole pass.
    // Each Transform awakened by the activation reports its change down its subtree.
    parent->Activate();
    EXPECT_EQ(TakeTrace(), "Msg:g:OnTransformChanged:11 Awake:g:8 Msg:c:OnTransformChanged:11 Msg:g:OnTransformChanged:11 Awake:c:8 "
                           "Msg:p:OnTransformChanged:11 Msg:c:OnTransformChanged:11 Msg:g:OnTransformChanged:11 Awake:p:8");
    EXPECT_EQ(ListOrderOf(GetUntaggedActiveGameObjects(), {parent, child, grandchild}),
              (std::vector<const GameObject*>{grandchild, child, parent}));
}

TEST_F(HierarchyTest, SetActiveRecursivelySetsEveryOwnFlag)
{
    parent->SetActiveRecursively(false);
    EXPECT_EQ(TakeTrace(), "Deactivate:g:0 Deactivate:c:0 Deactivate:p:0");
    EXPECT_FALSE(grandchild->IsSelfActive());
    parent->Activate();
    EXPECT_EQ(TakeTrace(), "Msg:p:OnTransformChanged:11 Msg:c:OnTransformChanged:11 Msg:g:OnTransformChanged:11 Awake:p:8");
    EXPECT_FALSE(child->IsActive());
    parent->SetActiveRecursively(true);
    EXPECT_EQ(TakeTrace(), "Msg:g:OnTransformChanged:11 Awake:g:8 Msg:c:OnTransformChanged:11 Msg:g:OnTransformChanged:11 Awake:c:8");
    EXPECT_TRUE(grandchild->IsActive());
}

TEST_F(HierarchyTest, ReparentingFollowsTheNewParentsState)
{
    GameObject* inactiveRoot = NewGameObject("R", false);
    grandchild->GetTransformPtr()->SetParent(inactiveRoot->GetTransformPtr(), 0);
    EXPECT_EQ(TakeTrace(), "Msg:g:OnTransformChanged:43 Deactivate:g:0");
    EXPECT_FALSE(grandchild->IsActive());
    grandchild->GetTransformPtr()->SetParent(nullptr, 0);
    EXPECT_EQ(TakeTrace(), "Msg:g:OnTransformChanged:43 Msg:g:OnTransformChanged:11 Awake:g:8");
    EXPECT_TRUE(grandchild->IsActive());
    EXPECT_EQ(child->GetTransformPtr()->GetChildCount(), 0);

    // A parent inside the transform's own subtree is refused.
    EXPECT_FALSE(parent->GetTransformPtr()->SetParent(child->GetTransformPtr(), 0));
    EXPECT_FALSE(parent->GetTransformPtr()->SetParent(parent->GetTransformPtr(), 0));
    EXPECT_EQ(child->GetTransformPtr()->GetParent(), parent->GetTransformPtr());
    DestroyGameObjectHierarchy(inactiveRoot);
    DestroyGameObjectHierarchy(grandchild);
    TakeTrace();
}

TEST_F(HierarchyTest, ActivationPassRefusesToBeReentered)
{
    TestComponent& component = static_cast<TestComponent&>(child->GetComponentAtIndex(1));
    component.m_OnDeactivate = [this](TestComponent&) {
        // Both refused: the child is in its pass, and the hierarchy cannot change meanwhile.
        child->SetActiveRecursively(true);
        grandchild->GetTransformPtr()->SetParent(nullptr, 0);
    };
    TestLogCapture log;
    parent->Deactivate(kNormalDeactivate);
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1);
    EXPECT_EQ(log.Count("Cannot change GameObject hierarchy while activating or deactivating the parent."), 1);
    EXPECT_EQ(TakeTrace(), "Deactivate:g:0 Deactivate:c:0 Deactivate:p:0");
    EXPECT_EQ(grandchild->GetTransformPtr()->GetParent(), child->GetTransformPtr());
}

TEST(GameObject, TagsChooseTheActiveListAndAreFound)
{
    GameObject* first = NewGameObject("First");
    GameObject* second = NewGameObject("Second");
    GameObject* other = NewGameObject("Other");
    AddTestComponent<TestComponent>(*first, "f");
    TakeTrace();
    EXPECT_TRUE(InList(GetUntaggedActiveGameObjects(), first));
    EXPECT_EQ(FindGameObjectWithTag(5), nullptr);

    second->SetTag(5);
    other->SetTag(7);
    first->SetTag(5);
    EXPECT_EQ(TakeTrace(), "Msg:f:OnLayersChanged");
    EXPECT_FALSE(InList(GetUntaggedActiveGameObjects(), first));
    EXPECT_EQ(ListOrderOf(GetTaggedActiveGameObjects(), {first, second, other}),
              (std::vector<const GameObject*>{second, other, first}));
    EXPECT_EQ(FindGameObjectWithTag(5), second);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(5, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{second, first}));

    second->Deactivate(kNormalDeactivate);
    EXPECT_EQ(FindGameObjectWithTag(5), first);
    first->SetTag(0);
    EXPECT_TRUE(InList(GetUntaggedActiveGameObjects(), first));
    EXPECT_EQ(FindGameObjectWithTag(5), nullptr);
    for (GameObject* gameObject : {first, second, other})
        DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}

TEST(GameObject, LayerAndName)
{
    GameObject* gameObject = NewGameObject("Lane");
    AddTestComponent<TestComponent>(*gameObject, "l");
    TakeTrace();
    TestLogCapture log;
    gameObject->SetLayer(31);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(TakeTrace(), "Msg:l:OnLayersChanged");
    gameObject->SetLayer(32);
    EXPECT_EQ(gameObject->GetLayer(), 31u);
    EXPECT_EQ(log.Count("A game object can only be in one layer. The layer needs to be in the range [0...31]"), 1);
    EXPECT_EQ(TakeTrace(), "");

    gameObject->SetName("");
    EXPECT_STREQ(gameObject->GetName(), "Lane");
    gameObject->ResetToDefaults();
    EXPECT_EQ(gameObject->GetLayer(), 0u);
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}

// A handler that destroys its own game object at once ends the message there: the loop over the
// components must not read the freed object, whose memory the next game object made may take
// (the handler makes one with components of its own, which must not get the message). An add
// whose "OnDidAddComponent" handler does so reads nothing of it after either (its mask count
// would tell the new components of a mask).
TEST(GameObject, AHandlerThatDestroysItsGameObjectEndsTheMessage)
{
    struct Case
    {
        const char* name;
        void (*send)(GameObject& gameObject);
    };
    const Case cases[] = {
        {"a layer change", [](GameObject& gameObject) { gameObject.SetLayer(4); }},
        {"an add", [](GameObject& gameObject) { AddTestComponent<TestComponent>(gameObject, "c"); }},
    };
    for (const Case& c : cases)
    {
        GameObject* gameObject = NewGameObject("Pin");
        TestComponent* first = AddTestComponent<TestComponent>(*gameObject, "a");
        TestComponent* second = AddTestComponent<TestComponent>(*gameObject, "b");
        const int gameObjectID = gameObject->GetInstanceID(), secondID = second->GetInstanceID();
        // Static, not captured: the handler's own captures go with the component it destroys.
        static GameObject* made;
        made = nullptr;
        first->m_OnMessage = [](TestComponent& component) {
            DestroyGameObjectHierarchy(component.GetGameObjectPtr());
            made = NewGameObject("Made");
            for (const char* label : {"x", "y", "z", "w"})
                AddTestComponent<TestComponent>(*made, label)->m_Mask = 64;
            TakeTrace();
        };
        TakeTrace();
        c.send(*gameObject);
        EXPECT_EQ(TakeTrace(), "") << c.name;
        EXPECT_EQ(Object::IDToPointer(gameObjectID), nullptr) << c.name;
        EXPECT_EQ(Object::IDToPointer(secondID), nullptr) << c.name;
        DestroyGameObjectHierarchy(made);
        TakeTrace();
    }
}

// A handler that destroys some other game object leaves the message going on to the next
// component; one whose message, sent on from it, destroys the first game object ends the first
// message too, after the inner one returns.
TEST(GameObject, OnlyDestroyingItsOwnGameObjectEndsAMessageAlsoFromANestedMessage)
{
    GameObject* first = NewGameObject("First");
    TestComponent* a = AddTestComponent<TestComponent>(*first, "a");
    AddTestComponent<TestComponent>(*first, "b");
    GameObject* other = NewGameObject("Other");
    AddTestComponent<TestComponent>(*other, "o");
    static GameObject* destroyed;
    destroyed = other;
    a->m_OnMessage = [](TestComponent&) {
        DestroyGameObjectHierarchy(destroyed);
        destroyed = nullptr;
    };
    TakeTrace();
    first->SetLayer(4);
    EXPECT_EQ(TakeTrace(), "Msg:a:OnLayersChanged Deactivate:o:3 Destroying:o Msg:b:OnLayersChanged");

    GameObject* inner = NewGameObject("Inner");
    TestComponent* i = AddTestComponent<TestComponent>(*inner, "i");
    static GameObject* sendTo;
    static GameObject* destroyFromInner;
    sendTo = inner;
    destroyFromInner = first;
    a->m_OnMessage = [](TestComponent&) { sendTo->SetLayer(5); };
    i->m_OnMessage = [](TestComponent&) { DestroyGameObjectHierarchy(destroyFromInner); };
    const int firstID = first->GetInstanceID();
    TakeTrace();
    first->SetLayer(6);
    EXPECT_EQ(TakeTrace(), "Msg:a:OnLayersChanged Msg:i:OnLayersChanged Deactivate:a:3 Deactivate:b:3 Destroying:a Destroying:b");
    EXPECT_EQ(Object::IDToPointer(firstID), nullptr);
    i->m_OnMessage = nullptr;
    DestroyGameObjectHierarchy(inner);
    TakeTrace();
}

// A handler may change the list or the message's table; the message goes on by index through
// the list as the handler left it, each class's bit read as it stands: a removed component is
// not reached, one added (the list growing into new storage) is, and a class switched off is
// passed over from then on while a class derived from it still hears the message.
TEST(GameObject, AMessageGoesOnThroughTheListAndTheTableAsEachHandlerLeftThem)
{
    struct Case
    {
        const char* name;
        bool thirdDerived;
        void (*onFirst)(GameObject& gameObject, TestComponent& second);
        const char* trace;
    };
    const Case cases[] = {
        {"the next removed", false, [](GameObject&, TestComponent& second) { DestroyComponent(&second); },
         "Msg:a:OnLayersChanged Deactivate:b:0 Msg:c:OnLayersChanged"},
        {"one added", false, [](GameObject& gameObject, TestComponent&) { AddTestComponent<TestComponent>(gameObject, "d"); },
         "Msg:a:OnLayersChanged Awake:d:8 Msg:a:OnDidAddComponent:d Msg:b:OnDidAddComponent:d Msg:c:OnDidAddComponent:d "
         "Msg:d:OnDidAddComponent:d Msg:b:OnLayersChanged Msg:c:OnLayersChanged Msg:d:OnLayersChanged"},
        {"its class switched off", true,
         [](GameObject&, TestComponent&) { GetMessageHandler().SetMessageCallbackEnabled(TestComponent::kClassID, kOnLayersChanged, false); },
         "Msg:a:OnLayersChanged Msg:c:OnLayersChanged"},
    };
    for (const Case& c : cases)
    {
        GameObject* gameObject = NewGameObject("Pin");
        TestComponent* first = AddTestComponent<TestComponent>(*gameObject, "a");
        TestComponent* second = AddTestComponent<TestComponent>(*gameObject, "b");
        if (c.thirdDerived)
            AddTestComponent<DerivedTestComponent>(*gameObject, "c");
        else
            AddTestComponent<TestComponent>(*gameObject, "c");
        ASSERT_EQ(gameObject->GetComponentCount(), 4) << c.name;
        // Once: the nested messages an add sends reach the first component too.
        bool done = false;
        first->m_OnMessage = [&](TestComponent&) {
            if (!std::exchange(done, true))
                c.onFirst(*gameObject, *second);
        };
        TakeTrace();
        gameObject->SetLayer(4);
        EXPECT_EQ(TakeTrace(), c.trace) << c.name;
        GetMessageHandler().SetMessageCallbackEnabled(TestComponent::kClassID, kOnLayersChanged, true);
        first->m_OnMessage = nullptr;
        DestroyGameObjectHierarchy(gameObject);
        TakeTrace();
    }
}

TEST(GameObject, HandledMessageMaskCombinesTheComponents)
{
    GameObject* gameObject = NewGameObject("Ball");
    TestComponent* transformListener = NewTestComponent<TestComponent>("t");
    transformListener->m_Mask = kTransformChangedMask;
    TestComponent* velocityListener = NewTestComponent<TestComponent>("v");
    velocityListener->m_Mask = kDidVelocityChangeMask;

    gameObject->AddComponentInternal(transformListener);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 8);
    gameObject->AddComponentInternal(velocityListener);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0x28);
    gameObject->RemoveComponentAtIndex(gameObject->GetComponentIndex(transformListener));
    // v's class handles "OnTransformChanged" too, so the Transform keeps bit 8.
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0x28);
    gameObject->UpdateHandledMessageMask();
    EXPECT_EQ(TakeTrace(), "Awake:t:8 Msg:t:OnDidAddComponent:t Mask:t:8 "
                           "Awake:v:8 Msg:t:OnDidAddComponent:v Msg:v:OnDidAddComponent:v Mask:t:40 Mask:v:40");

    // Once the game object is being destroyed the mask stays 0.
    gameObject->WillDestroyGameObject();
    EXPECT_EQ(TakeTrace(), "Destroying:v");
    gameObject->UpdateHandledMessageMask();
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0);
    EXPECT_EQ(TakeTrace(), "");
    DeleteObject(transformListener);
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}

TEST(GameObject, StreamHoldsComponentsLayerNameTagAndFlag)
{
    GameObject* gameObject = NewGameObject("Pin");
    TestComponent* component = AddTestComponent<TestComponent>(*gameObject, "c");
    gameObject->SetLayer(3);
    gameObject->SetTag(5);
    const int transformID = gameObject->GetTransformPtr()->GetInstanceID();
    StreamBuilder expected;
    expected.Int(2).Int(4).Reference(transformID).Int(TestComponent::kClassID).Reference(component->GetInstanceID());
    expected.Int(3).String("Pin").Short(5).Byte(1);

    DynamicArray<UInt8> written;
    WriteObjectToVector(*gameObject, written, 0);
    EXPECT_EQ(ToVector(written), ToVector(expected.Bytes()));

    GameObject* copy = NewUnactivatedGameObject();
    ReadObjectFromVector(*copy, written, 0);
    EXPECT_STREQ(copy->GetName(), "Pin");
    EXPECT_EQ(copy->GetLayer(), 3u);
    EXPECT_EQ(copy->GetTag(), 5u);
    EXPECT_TRUE(copy->IsSelfActive());
    EXPECT_EQ(copy->GetComponentCount(), 2);
    EXPECT_EQ(copy->QueryComponentExactClassID(TestComponent::kClassID), component);
    EXPECT_EQ(copy->GetComponentClassIDAtIndex(0), Transform::kClassID);

    // In-memory copies leave the component list out.
    DynamicArray<UInt8> cloned;
    WriteObjectToVector(*gameObject, cloned, kPerformCloneCopy);
    StreamBuilder clonedExpected;
    clonedExpected.Int(3).String("Pin").Short(5).Byte(1);
    EXPECT_EQ(ToVector(cloned), ToVector(clonedExpected.Bytes()));

    TypeTree tree;
    GenerateTypeTree(*gameObject, tree, 0);
    EXPECT_EQ(tree.m_Type, "GameObject");
    EXPECT_EQ(tree.m_Version, 4);
    struct Case { const char* path; const char* type; };
    const Case cases[] = {
        {"m_Component", "vector"}, {"m_Component.Array.data", "pair"}, {"m_Component.Array.data.first", "SInt32"},
        {"m_Component.Array.data.second", "PPtr<Component>"}, {"m_Layer", "UInt32"}, {"m_Name", "string"},
        {"m_Tag", "UInt16"}, {"m_IsActive", "bool"},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = FindTypeTreeNode(tree, c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(node->m_Type, c.type) << c.path;
    }
    EXPECT_EQ(FindTypeTreeNode(tree, "m_Component")->m_MetaFlag & 0x10041, 0x10041u);

    // A component's own stream holds its game object's reference.
    DynamicArray<UInt8> componentStream;
    WriteObjectToVector(*component, componentStream, 0);
    StreamBuilder componentExpected;
    componentExpected.Reference(gameObject->GetInstanceID());
    EXPECT_EQ(ToVector(componentStream), ToVector(componentExpected.Bytes()));

    DeleteObject(copy);
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();
}

TEST(GameObject, CheckConsistencyRepairsALoadedComponentList)
{
    GameObject* owner = NewGameObject("Owner");
    TestComponent* foreign = AddTestComponent<TestComponent>(*owner, "foreign");
    TestComponent* orphan = NewTestComponent<TestComponent>("orphan");
    const int missingID = -9998;

    StreamBuilder stream;
    stream.Int(3);
    stream.Int(TestComponent::kClassID).Reference(orphan->GetInstanceID());
    stream.Int(TestComponent::kClassID).Reference(missingID);
    stream.Int(TestComponent::kClassID).Reference(foreign->GetInstanceID());
    stream.Int(0).String("Loaded").Short(0).Byte(1);
    GameObject* loaded = NewUnactivatedGameObject();
    ReadObjectFromVector(*loaded, stream.Bytes(), 0);

    TestLogCapture log;
    loaded->CheckConsistency();
    EXPECT_EQ(log.Count("Component TestComponent could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(log.Count("Component (TestComponent) has a broken GameObject reference. Fixing!"), 1);
    EXPECT_EQ(log.Count("Failed to load component (TestComponent)! Removing it!"), 1);
    EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);
    ASSERT_EQ(loaded->GetComponentCount(), 2);
    EXPECT_EQ(&loaded->GetComponentAtIndex(0), orphan);
    EXPECT_EQ(orphan->GetGameObjectPtr(), loaded);
    EXPECT_EQ(loaded->GetComponentClassIDAtIndex(1), Transform::kClassID);
    EXPECT_EQ(foreign->GetGameObjectPtr(), owner);
    EXPECT_EQ(foreign->GetHideFlags(), 13);

    // A component that names a game object which does not list it enters itself.
    TestComponent* unlisted = NewTestComponent<TestComponent>("unlisted");
    StreamBuilder componentStream;
    componentStream.Reference(owner->GetInstanceID());
    ReadObjectFromVector(*unlisted, componentStream.Bytes(), 0);
    unlisted->CheckConsistency();
    EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component TestComponent. Fixing."), 1);
    EXPECT_EQ(owner->GetComponentIndex(unlisted), 2);

    DestroyGameObjectHierarchy(loaded);
    DestroyGameObjectHierarchy(owner);
    TakeTrace();
}

// A damaged file's component list can name any component under any class; lookups cast by the
// class the list gives. Such an entry is never handed out, and a loaded level drops it before
// anything is awoken.
TEST(GameObject, AComponentListedUnderAnotherClassIsNeverCastToIt)
{
    TestComponent* collider = NewTestComponent<TestComponent>("collider");
    StreamBuilder stream;
    stream.Int(2);
    stream.Int(Transform::kClassID).Reference(collider->GetInstanceID());
    stream.Int(TestComponent::kClassID).Reference(collider->GetInstanceID());
    stream.Int(0).String("Damaged").Short(0).Byte(1);
    GameObject* loaded = NewUnactivatedGameObject();
    ReadObjectFromVector(*loaded, stream.Bytes(), 0);
    StreamBuilder colliderStream;
    colliderStream.Reference(loaded->GetInstanceID());
    ReadObjectFromVector(*collider, colliderStream.Bytes(), 0);

    TestLogCapture log;
    const std::string notUsed = "The game object \"Damaged\" lists a TestComponent as a Transform: the entry is not used";
    EXPECT_EQ(loaded->GetTransformPtr(), nullptr);
    EXPECT_EQ(loaded->QueryComponentByClassID(Transform::kClassID), nullptr);
    EXPECT_EQ(log.Count(notUsed), 2);
    EXPECT_EQ(loaded->QueryComponent<TestComponent>(), collider);

    AwakeFromLoadQueue queue(kMemSerializationTemp);
    queue.Add(*loaded);
    queue.Add(*collider);
    queue.AwakeAll(kDidLoadFromDisk);
    EXPECT_EQ(log.Count("The game object \"Damaged\" lists a TestComponent as a Transform: the entry is dropped"), 1);
    EXPECT_EQ(log.Count(notUsed), 2);
    // The list keeps the component under its own class and gains the Transform it lacked.
    ASSERT_EQ(loaded->GetComponentCount(), 2);
    EXPECT_EQ(&loaded->GetComponentAtIndex(0), collider);
    EXPECT_EQ(loaded->GetComponentClassIDAtIndex(0), TestComponent::kClassID);
    ASSERT_NE(loaded->GetTransformPtr(), nullptr);
    EXPECT_EQ(loaded->GetTransformPtr()->GetClassID(), Transform::kClassID);

    DestroyGameObjectHierarchy(loaded);
    TakeTrace();
}

namespace
{
// A game object's stream: its (class ID, component) entries, layer 0, the name, tag 0, active.
DynamicArray<UInt8> LoadedGameObjectStream(std::initializer_list<std::pair<int, SInt32>> entries, const char* name)
{
    StreamBuilder stream;
    stream.Int(SInt32(entries.size()));
    for (auto [classID, component] : entries)
        stream.Int(classID).Reference(component);
    stream.Int(0).String(name).Short(0).Byte(1);
    return stream.Bytes();
}

// A temporary folder as the current directory, with the persistent manager, for a file of
// hand-built objects written and then read back object by object.
class TemporaryAssetFolder
{
public:
    TemporaryAssetFolder() : m_OwnManager(!IsPersistentManagerCreated()), m_Previous(GetCurrentDirectoryString())
    {
        if (m_OwnManager)
            CreatePersistentManager();
        m_Made = mkdtemp(m_Root.data()) != nullptr;
        if (m_Made)
            SetCurrentDirectoryString(m_Root);
    }
    ~TemporaryAssetFolder()
    {
        SetCurrentDirectoryString(m_Previous);
        if (m_Made)
            DeleteRecursive(m_Root);
        if (m_OwnManager)
            DestroyPersistentManager();
    }
    bool Made() const { return m_Made; }
    // Writes the objects under local identifiers 1, 2, ... and deletes them.
    bool Write(const std::string& fileName, const std::vector<Object*>& objects) const
    {
        SerializedFileWriter writer;
        bool written = true;
        for (size_t i = 0; i < objects.size(); ++i)
            written = written && writer.AddObject(*objects[i], SInt32(i + 1));
        written = written && writer.WriteToFile(JoinPath(m_Root, fileName));
        for (Object* object : objects)
            DeleteObject(object);
        return written;
    }

private:
    bool m_OwnManager;
    std::string m_Previous;
    std::string m_Root = TemporaryPattern("korva-gameobject-load");
    bool m_Made = false;
};

// How a test file's objects come in: object by object from one of them, that one read and its
// objects then reloaded from disk, or the whole file read on a loading thread and integrated
// object by object while it waits, as the preload manager's loads are.
struct FileLoad
{
    const char* name;
    SInt32 first;                 // local identifier read first; 0: the loading thread reads all
    SInt32 reloaded;              // local identifier reloaded from disk afterwards, or 0
};

void LoadOnTheLoadingThread(const std::string& fileName)
{
    struct Load
    {
        std::string fileName;
        std::atomic<bool> done{false};
    } load{fileName};
    Thread thread;
    thread.Run(
        [](void* data) -> void* {
            Load& load = *static_cast<Load*>(data);
            LoadProgress progress;
            GetPersistentManager().LoadFileCompletelyThreaded(load.fileName, nullptr, nullptr, -1, false, progress);
            GetPersistentManager().WaitForIntegration();
            load.done.store(true, std::memory_order_release);
            return nullptr;
        },
        &load);
    while (!load.done.load(std::memory_order_acquire))
    {
        GetPersistentManager().IntegrateThreadedObjects(1.0);
        Thread::Sleep(0.001);
    }
    thread.WaitForExit(false);
}

void Load(const std::string& fileName, const FileLoad& how)
{
    PersistentManager& persistent = GetPersistentManager();
    const auto idOf = [&](SInt32 local) { return persistent.GetInstanceIDFromPathAndFileID(fileName, local); };
    if (how.first == 0)
        LoadOnTheLoadingThread(fileName);
    else
    {
        EXPECT_NE(static_cast<Object*>(PPtr<Object>::FromInstanceID(idOf(how.first))), nullptr);
    }
    if (how.reloaded != 0)
    {
        Object* reloaded = Object::IDToPointer(idOf(how.reloaded));
        ASSERT_NE(reloaded, nullptr);
        EXPECT_TRUE(persistent.ReloadFromDisk(reloaded));
    }
}

size_t CountAwakes(const std::string& trace)
{
    size_t awakes = 0;
    for (size_t at = trace.find("Awake:"); at != std::string::npos; at = trace.find("Awake:", at + 1))
        ++awakes;
    return awakes;
}
}

// A damaged level, as the player-load fuzzing found one: a pin's list names a component in its
// Transform's place and its Transform nowhere, while that Transform, its child's and its
// parent's all name each other. The list's repair and the components' own must agree whatever
// order the loader checks them in: a second Transform made for the pin hid the child from the
// pin's destruction, which freed the pin under the child's components.
TEST(GameObject, ALoadedListThatLeavesOutItsTransformKeepsThatTransform)
{
    EnsureSceneRuntime();
    const auto newTransform = [] {
        return static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    };
    // The queue takes objects by instance ID: the pin is checked before its Transform, then after.
    for (bool pinFirst : {true, false})
    {
        SCOPED_TRACE(pinFirst ? "the pin checked first" : "its Transform checked first");
        GameObject* pins = NewUnactivatedGameObject();
        Transform* pinsTransform = newTransform();
        GameObject* pin = NewUnactivatedGameObject();
        Transform* pinTransform = newTransform();
        if ((pin->GetInstanceID() < pinTransform->GetInstanceID()) != pinFirst)
        {
            DeleteObject(pin);
            DeleteObject(pinTransform);
            pinTransform = newTransform();
            pin = NewUnactivatedGameObject();
        }
        TestComponent* collider = NewTestComponent<TestComponent>("collider");
        GameObject* body = NewUnactivatedGameObject();
        Transform* bodyTransform = newTransform();
        TestComponent* renderer = NewTestComponent<TestComponent>("renderer");
        ASSERT_EQ(pin->GetInstanceID() < pinTransform->GetInstanceID(), pinFirst);
        const SInt32 pinsID = pins->GetInstanceID(), pinID = pin->GetInstanceID(), bodyID = body->GetInstanceID();
        const SInt32 pinTransformID = pinTransform->GetInstanceID(), rendererID = renderer->GetInstanceID();

        ReadObjectFromVector(*pins, LoadedGameObjectStream({{Transform::kClassID, pinsTransform->GetInstanceID()}}, "Pins"), 0);
        ReadObjectFromVector(*pinsTransform, TransformStream(pinsID, {pinTransformID}, 0), 0);
        ReadObjectFromVector(*pin, LoadedGameObjectStream({{Transform::kClassID, collider->GetInstanceID()}}, "Pin 2"), 0);
        ReadObjectFromVector(*pinTransform,
                             TransformStream(pinID, {bodyTransform->GetInstanceID()}, pinsTransform->GetInstanceID()), 0);
        StreamBuilder colliderStream;
        colliderStream.Reference(pinID);
        ReadObjectFromVector(*collider, colliderStream.Bytes(), 0);
        ReadObjectFromVector(*body,
                             LoadedGameObjectStream({{Transform::kClassID, bodyTransform->GetInstanceID()},
                                                     {TestComponent::kClassID, rendererID}},
                                                    "Body"),
                             0);
        ReadObjectFromVector(*bodyTransform, TransformStream(bodyID, {}, pinTransformID), 0);
        StreamBuilder rendererStream;
        rendererStream.Reference(bodyID);
        ReadObjectFromVector(*renderer, rendererStream.Bytes(), 0);

        TestLogCapture log;
        AwakeFromLoadQueue queue(kMemSerializationTemp);
        for (Object* object : std::initializer_list<Object*>{pins, pinsTransform, pin, pinTransform, collider, body,
                                                             bodyTransform, renderer})
            queue.Add(*object);
        queue.AwakeAll(kDidLoadFromDisk);
        EXPECT_EQ(log.Count("The game object \"Pin 2\" lists a TestComponent as a Transform: the entry is dropped"), 1);
        EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component Transform. Fixing."), 1);
        EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 0);

        // The pin has its own Transform, once, and under it the body.
        ASSERT_EQ(pin->GetComponentCount(), 1);
        EXPECT_EQ(&pin->GetComponentAtIndex(0), pinTransform);
        EXPECT_EQ(pin->GetTransformPtr(), pinTransform);
        EXPECT_EQ(pinTransform->GetGameObjectPtr(), pin);
        EXPECT_EQ(pinTransform->GetParent(), pinsTransform);
        EXPECT_EQ(bodyTransform->GetParent(), pinTransform);
        // The component the list named wrongly is in no list, and names no game object.
        EXPECT_EQ(collider->GetGameObjectPtr(), nullptr);
        EXPECT_TRUE(collider->IsRefusedByLoad());

        // Destroying the top destroys all below it: nothing is left pointing at a freed pin.
        DestroyGameObjectHierarchy(pins);
        EXPECT_EQ(Object::IDToPointer(pinID), nullptr);
        EXPECT_EQ(Object::IDToPointer(bodyID), nullptr);
        EXPECT_EQ(Object::IDToPointer(rendererID), nullptr);
        DeleteObject(collider);
        TakeTrace();
    }
}

// The same damaged pin in a file read object by object, as resources and bundles are: each
// object's check reads what it names, so the pin is read and checked while its Transform, which
// named it, still waits for its own check. Loading from the top or from the body below the pin
// reaches the pin only through its Transform; a bundle asking for the pin itself reads it before
// anything names it; a reload gives it its stored list again; the loading thread's objects are
// integrated in file order, the pin before its Transform.
TEST(GameObject, AFileReadObjectByObjectKeepsTheTransformItsListLeavesOut)
{
    EnsureSceneRuntime();
    const TemporaryAssetFolder folder;
    ASSERT_TRUE(folder.Made());
    const auto newTransform = [] {
        return static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    };
    // Local identifiers in the file: 1 the top, 2 its Transform, 3 the pin, 4 the pin's unlisted
    // Transform, 5 the component its list names as its Transform, 6 to 8 the body.
    const FileLoad loads[] = {
        {"loaded from the top", 1, 0},
        {"loaded from the body", 6, 0},
        {"the pin read first", 3, 0},
        {"the pin reloaded from disk", 1, 3},
        {"read by the loading thread", 0, 0},
    };
    for (const FileLoad& how : loads)
    {
        SCOPED_TRACE(how.name);
        const std::string fileName = "pins" + std::to_string(&how - loads) + ".assets";
        {
            GameObject* pins = NewUnactivatedGameObject();
            Transform* pinsTransform = newTransform();
            GameObject* pin = NewUnactivatedGameObject();
            Transform* pinTransform = newTransform();
            TestComponent* collider = NewTestComponent<TestComponent>("collider");
            GameObject* body = NewUnactivatedGameObject();
            Transform* bodyTransform = newTransform();
            TestComponent* renderer = NewTestComponent<TestComponent>("renderer");
            const SInt32 pinID = pin->GetInstanceID(), bodyID = body->GetInstanceID();
            ReadObjectFromVector(*pins, LoadedGameObjectStream({{Transform::kClassID, pinsTransform->GetInstanceID()}}, "Pins"), 0);
            ReadObjectFromVector(*pinsTransform, TransformStream(pins->GetInstanceID(), {pinTransform->GetInstanceID()}, 0), 0);
            ReadObjectFromVector(*pin, LoadedGameObjectStream({{Transform::kClassID, collider->GetInstanceID()}}, "Pin 2"), 0);
            ReadObjectFromVector(*pinTransform,
                                 TransformStream(pinID, {bodyTransform->GetInstanceID()}, pinsTransform->GetInstanceID()), 0);
            StreamBuilder colliderStream;
            colliderStream.Reference(pinID);
            ReadObjectFromVector(*collider, colliderStream.Bytes(), 0);
            ReadObjectFromVector(*body,
                                 LoadedGameObjectStream({{Transform::kClassID, bodyTransform->GetInstanceID()},
                                                         {TestComponent::kClassID, renderer->GetInstanceID()}},
                                                        "Body"),
                                 0);
            ReadObjectFromVector(*bodyTransform, TransformStream(bodyID, {}, pinTransform->GetInstanceID()), 0);
            StreamBuilder rendererStream;
            rendererStream.Reference(bodyID);
            ReadObjectFromVector(*renderer, rendererStream.Bytes(), 0);
            ASSERT_TRUE(folder.Write(fileName, {pins, pinsTransform, pin, pinTransform, collider, body, bodyTransform, renderer}));
        }
        PersistentManager& persistent = GetPersistentManager();
        const auto idOf = [&](SInt32 local) { return persistent.GetInstanceIDFromPathAndFileID(fileName, local); };
        // Every object is read by the load itself: each check reads what it names.
        const auto loaded = [&](SInt32 local) { return Object::IDToPointer(idOf(local)); };

        TestLogCapture log;
        TakeTrace();
        Load(fileName, how);
        GameObject* pins = dynamic_cast<GameObject*>(loaded(1));
        Transform* pinsTransform = dynamic_cast<Transform*>(loaded(2));
        GameObject* pin = dynamic_cast<GameObject*>(loaded(3));
        Transform* pinTransform = dynamic_cast<Transform*>(loaded(4));
        TestComponent* collider = dynamic_cast<TestComponent*>(loaded(5));
        GameObject* body = dynamic_cast<GameObject*>(loaded(6));
        Transform* bodyTransform = dynamic_cast<Transform*>(loaded(7));
        TestComponent* renderer = dynamic_cast<TestComponent*>(loaded(8));
        ASSERT_TRUE(pins != nullptr && pinsTransform != nullptr && pin != nullptr && pinTransform != nullptr &&
                    collider != nullptr && body != nullptr && bodyTransform != nullptr && renderer != nullptr);
        const int readings = how.reloaded != 0 ? 2 : 1;
        EXPECT_EQ(log.Count("The game object \"Pin 2\" lists a TestComponent as a Transform: the entry is dropped"), readings);
        // The file's Transform is entered at each reading of the pin's list, and none is made.
        EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component Transform. Fixing."), readings);
        EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 0);

        // Each game object's list and its components agree: one Transform each, the pin's its own.
        ASSERT_EQ(pin->GetComponentCount(), 1);
        EXPECT_EQ(&pin->GetComponentAtIndex(0), pinTransform);
        EXPECT_EQ(pin->GetTransformPtr(), pinTransform);
        EXPECT_EQ(pinTransform->GetGameObjectPtr(), pin);
        EXPECT_EQ(pinTransform->GetParent(), pinsTransform);
        EXPECT_EQ(bodyTransform->GetParent(), pinTransform);
        ASSERT_EQ(pins->GetComponentCount(), 1);
        EXPECT_EQ(pins->GetTransformPtr(), pinsTransform);
        ASSERT_EQ(body->GetComponentCount(), 2);
        EXPECT_EQ(body->GetTransformPtr(), bodyTransform);
        EXPECT_EQ(body->QueryComponent<TestComponent>(), renderer);
        EXPECT_EQ(renderer->GetGameObjectPtr(), body);
        EXPECT_EQ(collider->GetGameObjectPtr(), nullptr);
        // The two stored components were awoken once each, at their reading.
        const std::string trace = TakeTrace();
        EXPECT_EQ(CountAwakes(trace), 2u) << trace;

        // Destroying the top destroys all below it: nothing is left pointing at a freed pin.
        DestroyGameObjectHierarchy(pins);
        for (SInt32 local : {1, 2, 3, 4, 6, 7, 8})
            EXPECT_EQ(Object::IDToPointer(idOf(local)), nullptr) << local;
        DeleteObject(collider);
        persistent.UnloadStream(fileName);
        TakeTrace();
    }
}

// A component read after its game object was read and checked, which that game object's list
// leaves out: its own check enters it into the list, and the load awakes it once, as it awakes
// every object it reads (an add's awake as well built a collider's shape twice). Reloading the
// game object gives it its stored list again, which still leaves the component out: the
// component stays listed, not awoken again, and is destroyed with its game object.
TEST(GameObject, AComponentReadAfterItsGameObjectIsEnteredAndAwokenOnce)
{
    EnsureSceneRuntime();
    const TemporaryAssetFolder folder;
    ASSERT_TRUE(folder.Made());
    // Local identifiers: 1 the game object, 2 its Transform, 3 the component it does not list.
    const FileLoad loads[] = {
        {"the game object read first", 1, 0},
        {"the game object reloaded from disk", 1, 1},
        {"read by the loading thread", 0, 0},
    };
    for (const FileLoad& how : loads)
    {
        SCOPED_TRACE(how.name);
        const std::string fileName = "late" + std::to_string(&how - loads) + ".assets";
        {
            GameObject* owner = NewUnactivatedGameObject();
            Transform* transform =
                static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            TestComponent* late = NewTestComponent<TestComponent>("late");
            ReadObjectFromVector(*owner, LoadedGameObjectStream({{Transform::kClassID, transform->GetInstanceID()}}, "Owner"), 0);
            ReadObjectFromVector(*transform, TransformStream(owner->GetInstanceID(), {}, 0), 0);
            StreamBuilder lateStream;
            lateStream.Reference(owner->GetInstanceID());
            ReadObjectFromVector(*late, lateStream.Bytes(), 0);
            ASSERT_TRUE(folder.Write(fileName, {owner, transform, late}));
        }
        PersistentManager& persistent = GetPersistentManager();
        const auto idOf = [&](SInt32 local) { return persistent.GetInstanceIDFromPathAndFileID(fileName, local); };
        const auto resolved = [&](SInt32 local) { return static_cast<Object*>(PPtr<Object>::FromInstanceID(idOf(local))); };
        TestLogCapture log;
        TakeTrace();
        Component* added = nullptr;
        if (how.first == 0)
            LoadOnTheLoadingThread(fileName);
        else
        {
            GameObject* owner = dynamic_cast<GameObject*>(resolved(1));
            ASSERT_NE(owner, nullptr);
            ASSERT_EQ(owner->GetComponentCount(), 1);
            EXPECT_EQ(CountAwakes(TakeTrace()), 0u);
            ASSERT_NE(resolved(3), nullptr);
            if (how.reloaded != 0)
            {
                // One added at run time is no damage: the reload keeps it listed, unreported.
                added = AddComponentUnchecked(*owner, TestComponent::kClassID, nullptr);
                ASSERT_NE(added, nullptr);
                EXPECT_TRUE(persistent.ReloadFromDisk(owner));
            }
        }

        GameObject* owner = dynamic_cast<GameObject*>(resolved(1));
        Component* transform = dynamic_cast<Transform*>(resolved(2));
        Component* late = dynamic_cast<TestComponent*>(resolved(3));
        ASSERT_TRUE(owner != nullptr && transform != nullptr && late != nullptr);
        EXPECT_EQ(log.Count("CheckConsistency: GameObject does not reference component"), how.reloaded != 0 ? 2 : 1);
        EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 0);
        ASSERT_EQ(owner->GetComponentCount(), added != nullptr ? 3 : 2);
        EXPECT_EQ(owner->GetTransformPtr(), transform);
        EXPECT_EQ(&owner->GetComponentAtIndex(1), late);
        EXPECT_EQ(late->GetGameObjectPtr(), owner);
        if (added != nullptr)
        {
            EXPECT_EQ(&owner->GetComponentAtIndex(2), added);
        }
        const std::string trace = TakeTrace();
        EXPECT_EQ(CountAwakes(trace), added != nullptr ? 2u : 1u) << trace;

        DestroyGameObjectHierarchy(owner);
        for (SInt32 local : {1, 2, 3})
            EXPECT_EQ(Object::IDToPointer(idOf(local)), nullptr) << local;
        persistent.UnloadStream(fileName);
        TakeTrace();
    }
}

// A stored game object that has no Transform anywhere in its file still gains one at its check,
// once: the file's other Transform, read or not, is not taken for it, and a reload does not add a
// second one beside the one it gained.
TEST(GameObject, AStoredGameObjectWithoutAStoredTransformGainsOneOnce)
{
    EnsureSceneRuntime();
    const TemporaryAssetFolder folder;
    ASSERT_TRUE(folder.Made());
    // Local identifiers: 1 the game object with an empty list, 2 another one, 3 the other's Transform.
    const FileLoad loads[] = {
        {"read first", 1, 0},
        {"read after the other one", 2, 0},
        {"reloaded from disk", 1, 1},
        {"read by the loading thread", 0, 0},
    };
    for (const FileLoad& how : loads)
    {
        SCOPED_TRACE(how.name);
        const std::string fileName = "loose" + std::to_string(&how - loads) + ".assets";
        {
            GameObject* loose = NewUnactivatedGameObject();
            GameObject* other = NewUnactivatedGameObject();
            Transform* otherTransform =
                static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            ReadObjectFromVector(*loose, LoadedGameObjectStream({}, "Loose"), 0);
            ReadObjectFromVector(*other, LoadedGameObjectStream({{Transform::kClassID, otherTransform->GetInstanceID()}}, "Other"), 0);
            ReadObjectFromVector(*otherTransform, TransformStream(other->GetInstanceID(), {}, 0), 0);
            ASSERT_TRUE(folder.Write(fileName, {loose, other, otherTransform}));
        }
        PersistentManager& persistent = GetPersistentManager();
        const auto idOf = [&](SInt32 local) { return persistent.GetInstanceIDFromPathAndFileID(fileName, local); };
        const auto resolved = [&](SInt32 local) { return static_cast<Object*>(PPtr<Object>::FromInstanceID(idOf(local))); };
        TestLogCapture log;
        Load(fileName, how);
        GameObject* loose = dynamic_cast<GameObject*>(resolved(1));
        GameObject* other = dynamic_cast<GameObject*>(resolved(2));
        Transform* otherTransform = dynamic_cast<Transform*>(resolved(3));
        ASSERT_TRUE(loose != nullptr && other != nullptr && otherTransform != nullptr);
        EXPECT_EQ(log.Count("Transform component could not be found on game object. Adding one!"), 1);
        ASSERT_EQ(loose->GetComponentCount(), 1);
        Transform* gained = loose->GetTransformPtr();
        ASSERT_NE(gained, nullptr);
        EXPECT_NE(gained, otherTransform);
        EXPECT_EQ(gained->GetGameObjectPtr(), loose);
        ASSERT_EQ(other->GetComponentCount(), 1);
        EXPECT_EQ(other->GetTransformPtr(), otherTransform);
        EXPECT_EQ(otherTransform->GetGameObjectPtr(), other);

        const int gainedID = gained->GetInstanceID();
        DestroyGameObjectHierarchy(loose);
        DestroyGameObjectHierarchy(other);
        for (int instanceID : {idOf(1), idOf(2), idOf(3), gainedID})
            EXPECT_EQ(Object::IDToPointer(instanceID), nullptr) << instanceID;
        persistent.UnloadStream(fileName);
        TakeTrace();
    }
}

// A hierarchy's depth comes from loaded data: asking a leaf far down whether it is active must
// not take a native frame per level. On a 128 KB stack, 20,000 levels would not fit a frame each.
TEST(GameObject, ActivityOfADeepChainIsAnsweredWithoutRecursion)
{
    constexpr int kDepth = 20000;
    std::vector<GameObject*> chain;
    chain.reserve(kDepth);
    for (int i = 0; i < kDepth; ++i)
    {
        // One inactive link halfway: the links below it were never active.
        chain.push_back(NewGameObject("L", i != kDepth / 2));
        if (i > 0)
            chain[i]->GetTransformPtr()->SetParent(chain[i - 1]->GetTransformPtr(), 0);
    }
    // Parenting asked the new parents. Read back, as from a file, no link knows its answer, so
    // the leaf asks the whole chain.
    for (GameObject* link : chain)
    {
        DynamicArray<UInt8> bytes(kMemSerializationTemp);
        WriteObjectToVector(*link, bytes, 0);
        ReadObjectFromVector(*link, bytes, 0);
    }
    struct Answers
    {
        const std::vector<GameObject*>* chain;
        bool leaf = true, aboveTheInactiveLink = false;
    } answers{&chain};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 128 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, [](void* data) -> void* {
        Answers& answers = *static_cast<Answers*>(data);
        answers.leaf = answers.chain->back()->IsActive();
        answers.aboveTheInactiveLink = (*answers.chain)[kDepth / 2 - 1]->IsActive();
        return nullptr;
    }, &answers), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_FALSE(answers.leaf);
    EXPECT_TRUE(answers.aboveTheInactiveLink);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        DestroyGameObjectHierarchy(*it);
}

// Loaded data can lead a game object's parents back to the object without a cycle among the
// transforms' parents: here the object's first transform has a second transform of the same
// object as its parent. Asking whether it is active used to go round for ever.
TEST(GameObject, ParentsLeadingBackToTheObjectMakeItInactive)
{
    GameObject* looped = NewGameObject("Looped");
    Transform* first = looped->GetTransformPtr();
    Transform* second =
        static_cast<Transform*>(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    second->ResetToDefaults();
    looped->AppendComponentNoAwake(second);
    ASSERT_TRUE(first->SetParent(second, 0));
    ASSERT_EQ(looped->GetTransformPtr(), first);
    // Read back, as from a file: nothing knows its answer.
    DynamicArray<UInt8> bytes(kMemSerializationTemp);
    WriteObjectToVector(*looped, bytes, 0);
    ReadObjectFromVector(*looped, bytes, 0);

    TestLogCapture log;
    EXPECT_FALSE(looped->IsActive());
    EXPECT_EQ(log.Count("The game object's parents lead back to it: it is taken as inactive"), 1);
    EXPECT_FALSE(looped->IsActive()) << "the answer is kept";
    EXPECT_EQ(log.ErrorCount(), 1);

    first->SetParent(nullptr, 0);
    looped->RemoveComponentAtIndex(looped->GetComponentCount() - 1);
    DeleteObject(second);
    DestroyGameObjectHierarchy(looped);
    TakeTrace();
}

namespace
{
// Holds the main thread's stack to a size for its lifetime: a walk taking a native frame per
// level of a deep chain then runs out of it at any depth the test can afford.
class StackLimit
{
public:
    explicit StackLimit(rlim_t bytes)
    {
        m_Set = getrlimit(RLIMIT_STACK, &m_Previous) == 0;
        if (!m_Set)
            return;
        rlimit lowered = m_Previous;
        lowered.rlim_cur = m_Previous.rlim_cur == RLIM_INFINITY ? bytes : std::min(bytes, m_Previous.rlim_cur);
        m_Set = setrlimit(RLIMIT_STACK, &lowered) == 0;
    }
    ~StackLimit()
    {
        if (m_Set)
            setrlimit(RLIMIT_STACK, &m_Previous);
    }
    bool Set() const { return m_Set; }

private:
    rlimit m_Previous{};
    bool m_Set = false;
};
}

// A file's hierarchy is as deep as the file makes it: a chain of game objects, each Transform the
// only child of the one above, read object by object (each check reads what it names, from the
// top or from the bottom) and as a level is (all read, then checked and awoken through the
// queue). Read one check inside another, it took native frames per level and ran out of stack.
// Each load of the chain stays quadratic in its depth (every Transform's check walks its fathers,
// its awake its subtree), so the chain is held short and the stack made small instead.
TEST(GameObject, ADeepStoredChainIsLoadedAndDestroyedWithoutRecursion)
{
    EnsureSceneRuntime();
    const TemporaryAssetFolder folder;
    ASSERT_TRUE(folder.Made());
    constexpr SInt32 kDepth = 4000;
    // Local identifiers: 2i + 1 the game object of level i (0 the root), 2i + 2 its Transform.
    const FileLoad loads[] = {
        {"read object by object from the root", 1, 0},
        {"read object by object from the leaf", 2 * kDepth - 1, 0},
        {"read as a level", 0, 0},
    };
    for (const FileLoad& how : loads)
    {
        SCOPED_TRACE(how.name);
        const std::string fileName = "chain" + std::to_string(&how - loads) + ".assets";
        {
            std::vector<Object*> objects;
            objects.reserve(2 * kDepth);
            for (SInt32 i = 0; i < kDepth; ++i)
            {
                objects.push_back(NewUnactivatedGameObject());
                objects.push_back(Object::CreateInstanceOfClass(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            }
            const auto idAt = [&](SInt32 local) { return local >= 1 && local <= 2 * kDepth ? objects[local - 1]->GetInstanceID() : 0; };
            for (SInt32 i = 0; i < kDepth; ++i)
            {
                const SInt32 gameObject = 2 * i + 1, transform = 2 * i + 2;
                ReadObjectFromVector(*objects[gameObject - 1],
                                     LoadedGameObjectStream({{Transform::kClassID, idAt(transform)}}, "Link"), 0);
                const DynamicArray<UInt8> stream = i + 1 < kDepth ? TransformStream(idAt(gameObject), {idAt(transform + 2)}, idAt(transform - 2))
                                                                  : TransformStream(idAt(gameObject), {}, idAt(transform - 2));
                ReadObjectFromVector(*objects[transform - 1], stream, 0);
            }
            ASSERT_TRUE(folder.Write(fileName, objects));
        }
        PersistentManager& persistent = GetPersistentManager();
        const auto idOf = [&](SInt32 local) { return persistent.GetInstanceIDFromPathAndFileID(fileName, local); };
        TestLogCapture log;
        {
            const StackLimit limit(512 * 1024);
            ASSERT_TRUE(limit.Set());
            if (how.first != 0)
            {
                EXPECT_NE(static_cast<Object*>(PPtr<Object>::FromInstanceID(idOf(how.first))), nullptr);
            }
            else
            {
                LoadProgress progress;
                EXPECT_FALSE(persistent.LoadFileCompletelyThreaded(fileName, nullptr, nullptr, -1, false, progress));
                persistent.IntegrateAllThreadedObjects();
            }
        }
        EXPECT_EQ(log.Count("Transform"), 0);

        GameObject* root = dynamic_cast<GameObject*>(Object::IDToPointer(idOf(1)));
        Transform* leaf = dynamic_cast<Transform*>(Object::IDToPointer(idOf(2 * kDepth)));
        ASSERT_TRUE(root != nullptr && leaf != nullptr);
        ASSERT_EQ(root->GetTransformPtr(), Object::IDToPointer(idOf(2)));
        // Every level was read and linked: the leaf's fathers lead to the root in kDepth - 1 steps.
        int depth = 0;
        const Transform* top = leaf;
        for (; top->GetParent() != nullptr; top = top->GetParent())
            ++depth;
        EXPECT_EQ(depth, kDepth - 1);
        EXPECT_EQ(top, root->GetTransformPtr());
        EXPECT_EQ(&leaf->GetRoot(), root->GetTransformPtr());
        EXPECT_EQ(leaf->GetGameObjectPtr(), Object::IDToPointer(idOf(2 * kDepth - 1)));

        {
            const StackLimit limit(512 * 1024);
            DestroyGameObjectHierarchy(root);
        }
        for (SInt32 local : {1, 2, kDepth, kDepth + 1, 2 * kDepth - 1, 2 * kDepth})
            EXPECT_EQ(Object::IDToPointer(idOf(local)), nullptr) << local;
        persistent.UnloadStream(fileName);
        TakeTrace();
    }
}
