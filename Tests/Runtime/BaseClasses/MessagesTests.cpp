/*
 * Checks how messages are numbered, which classes handle which message, and how sending and
 * switching follow that. The scene runtime's handler is shared by most of these tests, so a test
 * that switches a callback off switches it on again before it ends; one test builds tables in
 * handlers of its own. Tests that send messages compare the text the components leave in a trace.
 * TakeTrace hands that text over and empties it, so it is also called to drop what set-up or
 * destruction left behind.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Scene/SceneTestSupport.h"

namespace
{
// Counts entries equal to the whole text, so an expected 1 fails both when the report is absent
// and when it is repeated.
int StartupLogCount(const std::string& text)
{
    const std::vector<std::string>& log = SceneStartupLog();
    return static_cast<int>(std::count(log.begin(), log.end(), text));
}

// Serves objects of given classes under positive IDs, as files would, and counts the reads.
class ClassPersistence : public ObjectPersistence
{
public:
    // Installs itself as the process-wide persistence for as long as it lives, and the destructor
    // leaves none installed. Two at once would therefore disturb each other: the later one
    // replaces the earlier, and whichever goes first clears the setting.
    explicit ClassPersistence(std::map<int, int> classByID) : m_ClassByID(std::move(classByID)) { SetObjectPersistence(this); }
    ~ClassPersistence() override { SetObjectPersistence(nullptr); }

    // The ID is noted before the lookup, so a request for an unknown ID is counted too and then
    // gets null. The object is created under the requested ID but not reset or named.
    Object* ReadObject(int instanceID) override
    {
        reads.push_back(instanceID);
        auto found = m_ClassByID.find(instanceID);
        return found != m_ClassByID.end()
                   ? Object::CreateInstanceOfClass(found->second, instanceID, kMemBaseObject, kCreateObjectDefault)
                   : nullptr;
    }
    // Never supplies an object, so one that does arrive came through ReadObject and was counted.
    Object* LoadObjectThreaded(int) override { return nullptr; }
    void MakeObjectUnpersistent(int, int) override {}
    // Answers from the map alone, so asking about an ID does not count as a read.
    bool IsObjectAvailable(int instanceID) override { return m_ClassByID.count(instanceID) != 0; }
    void InstanceIDToLocalIdentifier(int, LocalObjectIdentifier&) override {}
    void LocalIdentifierToInstanceID(const LocalObjectIdentifier&, int&) override {}

    // IDs in the order they were asked for, with repeats kept.
    std::vector<int> reads;

private:
    std::map<int, int> m_ClassByID;
};
}

TEST(Messages, NumberedByNameExceptTheUndispatched)
{
    EnsureSceneRuntime();
    struct Case { const MessageIdentifier* message; int index; };
    // The numbers follow the byte order of the names, not the order of this list:
    // OnCollision2DEnter (9) comes before OnCollisionEnter (12) because '2' sorts before 'E'.
    // OnDestroyedComponent takes no number, so OnControllerColliderHit (16) is followed directly
    // by OnDidAddComponent (17). A new message moves each name sorted after it up by one, and this
    // list has to follow.
    const Case cases[] = {
        {&kOnTriggerEnter, 44}, {&kOnTriggerExit, 45}, {&kOnTriggerStay, 46}, {&kOnCollisionEnter, 12},
        {&kOnCollisionExit, 13}, {&kOnCollisionStay, 14}, {&kOnCollision2DEnter, 9}, {&kOnCollision2DExit, 10},
        {&kOnCollision2DStay, 11}, {&kOnJointBreak, 31}, {&kOnTransformChanged, 43}, {&kOnParticleCollision, 35},
        {&kOnDidModifyMeshValidity, 24}, {&kOnDidModifyMeshDelete, 23}, {&kOnDidModifyMeshBounds, 22},
        {&kOnDidModifyMesh, 20}, {&kOnDidModifyMeshBlendShapeCount, 21}, {&kOnLayersChanged, 32},
        {&kOnDestroyedComponent, -1}, {&kOnDidAddComponent, 17}, {&kOnBecameVisible, 8}, {&kOnBecameInvisible, 7},
        {&kOnWillRenderObject, 47}, {&kOnPreCull, 39}, {&kOnPostRender, 38}, {&kOnPreRender, 40},
        {&kOnControllerColliderHit, 16}, {&kOnAnimatorMove, 2}, {&kOnAnimatorMoveBuiltin, 3}, {&kOnAnimatorIK, 1},
        {&kForceRecreateCollider, 0}, {&kShiftLightmapIndex, 49}, {&kOnServerInitialized, 41},
        {&kOnPlayerConnected, 36}, {&kOnConnectedToServer, 15}, {&kOnPlayerDisconnected, 37},
        {&kOnDisconnectedFromServer, 28}, {&kOnFailedToConnect, 29}, {&kOnFailedToConnectToMasterServer, 30},
        {&kOnDisconnectedFromMasterServer, 27}, {&kOnMasterServerEvent, 34}, {&kOnLevelWasLoaded, 33},
        {&kOnApplicationPause, 5}, {&kOnApplicationFocus, 4}, {&kOnApplicationQuit, 6}, {&kOnTerrainChanged, 42},
        {&kSetLightmapIndex, 48}, {&kOnDidModifyAnimatorController, 18}, {&kOnDidModifyMotion, 25},
        {&kOnDidVelocityChange, 26}, {&kOnDidModifyAvatar, 19},
    };
    const MessageHandler& handler = GetMessageHandler();
    // The numbers run from 0 to 49; the list has 51 rows because the undispatched message is in it
    // with -1.
    EXPECT_EQ(handler.GetMessageCount(), 50);
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.message->messageID, c.index) << c.message->messageName;
        // A message numbered -1 has no entry to look up by index.
        if (c.index >= 0)
        {
            EXPECT_STREQ(handler.MessageIDToName(c.index), c.message->messageName);
            EXPECT_EQ(handler.MessageIDToParameter(c.index), c.message->parameterClassID);
        }
    }
    EXPECT_EQ(handler.MessageNameToIndex("OnDestroyedComponent"), -1);
    EXPECT_STREQ(handler.MessageIDToMessageIdentifier(41).scriptParameterName, "NetworkPlayer");
}

TEST(Messages, ConflictingDefinitionsAreReportedAndTheFirstStays)
{
    EnsureSceneRuntime();
    EXPECT_EQ(StartupLogCount("There are conflicting definitions of the message: OnLayersChanged. The parameter of one "
                              "message has to be the same across all definitions of that message."),
              1);
    EXPECT_EQ(StartupLogCount("There are conflicting options of the message: OnBecameVisible"), 1);
    // The definition met first is the one in force, so the conflicting one changes neither the
    // parameter nor the options.
    EXPECT_EQ(GetMessageHandler().MessageIDToParameter(kOnLayersChanged.messageID), 0);
    EXPECT_EQ(GetMessageHandler().MessageIDToMessageIdentifier(kOnBecameVisible.messageID).options, 1);
}

TEST(Messages, TablesFollowRegistrationInheritanceAndParameterTypes)
{
    EnsureSceneRuntime();
    const MessageHandler& handler = GetMessageHandler();
    struct Case { int classID; const MessageIdentifier* message; bool handled; };
    // The last row asks about a message whose number is -1: the answer has to be a plain false,
    // not a read before the start of the table.
    const Case cases[] = {
        // Own callbacks.
        {TestComponent::kClassID, &kOnLayersChanged, true},
        {TestComponent::kClassID, &kOnTransformChanged, true},
        {TestComponent::kClassID, &kOnCollisionEnter, false},
        // Inherited from the base class.
        {DerivedTestComponent::kClassID, &kOnDidAddComponent, true},
        {DerivedTestComponent::kClassID, &kOnTransformChanged, true},
        // A declared parameter that differs from the message's excludes the pair.
        {MismatchedComponent::kClassID, &kOnTransformChanged, false},
        {MismatchedComponent::kClassID, &kOnLayersChanged, true},
        // The class-wide callback takes the messages sent to scripts.
        {TestBehaviour::kClassID, &kOnCollisionEnter, true},
        {TestBehaviour::kClassID, &kOnBecameVisible, true},
        {TestBehaviour::kClassID, &kOnWillRenderObject, true},
        {TestBehaviour::kClassID, &kOnDidAddComponent, false},
        {TestBehaviour::kClassID, &kOnLayersChanged, false},
        {Transform::kClassID, &kOnLayersChanged, false},
        {Behaviour::kClassID, &kOnCollisionEnter, false},
        {TestComponent::kClassID, &kOnDestroyedComponent, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(handler.HasMessageCallback(c.classID, *c.message), c.handled) << c.classID << " " << c.message->messageName;
    // Leaving a pair out is not silent: set-up reports the class and both parameter types, once.
    EXPECT_EQ(StartupLogCount("The message: OnTransformChanged in the class with classID: 214 uses a parameter type that is "
                              "different from the message's parameter type: 100001 != 100000."),
              1);
}

TEST(Messages, SwitchedOnAgainAsTheRegistryBuiltThePair)
{
    EnsureSceneRuntime();
    MessageHandler& handler = GetMessageHandler();
    // The field built is what the handler answers for the pair before anything is switched.
    struct Case { int classID; const MessageIdentifier* message; bool built; };
    const Case cases[] = {
        {TestComponent::kClassID, &kOnTransformChanged, true},        // own callback
        {TestBehaviour::kClassID, &kOnCollisionEnter, true},          // class-wide callback
        {MismatchedComponent::kClassID, &kOnTransformChanged, false}, // refused: declares a bool
        {TestComponent::kClassID, &kOnCollisionEnter, false},         // no callback
    };
    for (const Case& c : cases)
    {
        handler.SetMessageCallbackEnabled(c.classID, *c.message, false);
        EXPECT_FALSE(handler.HasMessageCallback(c.classID, *c.message)) << c.classID << " " << c.message->messageName;
        // Switching on restores the built state; it does not force the answer to true.
        // MismatchedComponent was refused this message when the table was built, so it still
        // answers false here. The pairs that were on end up on again, which leaves the shared
        // handler as the other tests expect it.
        handler.SetMessageCallbackEnabled(c.classID, *c.message, true);
        EXPECT_EQ(handler.HasMessageCallback(c.classID, *c.message), c.built) << c.classID << " " << c.message->messageName;
    }
}

TEST(Messages, ClassesSwitchedTogetherComeBackAsTheRegistryBuiltEachAndOthersStayAsTheyWere)
{
    EnsureSceneRuntime();
    MessageHandler& handler = GetMessageHandler();
    // A class ID outside the table is passed over.
    const std::vector<int> classes = {TestComponent::kClassID, MismatchedComponent::kClassID, -1, 1 << 30};
    // MismatchedComponent has nothing to switch off for this message. It is in the list so that
    // switching on again can show that it gains nothing either.
    handler.SetMessageCallbacksEnabled(classes, kOnTransformChanged, false);
    EXPECT_FALSE(handler.HasMessageCallback(TestComponent::kClassID, kOnTransformChanged));
    EXPECT_FALSE(handler.HasMessageCallback(MismatchedComponent::kClassID, kOnTransformChanged));
    // Another message of the same classes and another class are left alone.
    EXPECT_TRUE(handler.HasMessageCallback(MismatchedComponent::kClassID, kOnLayersChanged));
    EXPECT_TRUE(handler.HasMessageCallback(TestBehaviour::kClassID, kOnCollisionEnter));
    handler.SetMessageCallbacksEnabled(classes, kOnTransformChanged, true);
    EXPECT_TRUE(handler.HasMessageCallback(TestComponent::kClassID, kOnTransformChanged));
    EXPECT_FALSE(handler.HasMessageCallback(MismatchedComponent::kClassID, kOnTransformChanged));
}

namespace
{
// Never expected to run: its address only serves as a callback that is not null, which marks the
// message as handled.
void IgnoreMessage(Object*, int, MessageData&) {}

// A table of classCount classes in which the listeners have their own OnTransformChanged callback
// and class 3 its own OnLayersChanged as well.
std::vector<ClassMessageCallbacks> ListenersTable(int classCount, std::initializer_list<int> listeners)
{
    // Rows are indexed by class ID without a check, so classCount has to be above 3 and above each
    // listener. The smallest table built below has 40 rows for a highest listener of 35.
    std::vector<ClassMessageCallbacks> classes(static_cast<size_t>(classCount));
    const auto give = [&classes](int classID, const MessageIdentifier& message) {
        ClassMessageCallbacks& record = classes[static_cast<size_t>(classID)];
        // The row grows to reach the message's number but never shrinks. For class 3,
        // OnTransformChanged (43) makes 44 entries; OnLayersChanged (32) needs only 33, and the
        // maximum keeps 44. Resizing to 33 would drop the callback just stored at 43. The message
        // must already be numbered, since -1 gives no valid index.
        const size_t count = std::max(record.callbacks.size(), static_cast<size_t>(message.messageID) + 1);
        record.callbacks.resize(count, nullptr);
        // Kept as long as the callbacks. The 0 left for OnTransformChanged does not exclude the
        // pair, as the checks on classes 3 and 35 show.
        record.parameterClasses.resize(count, 0);
        record.callbacks[static_cast<size_t>(message.messageID)] = &IgnoreMessage;
    };
    for (int classID : listeners)
        give(classID, kOnTransformChanged);
    give(3, kOnLayersChanged);
    return classes;
}
}

// A set of classes gathered for one table switches the same classes in a table built anew with
// another count of classes (its rows in other words), and in another handler's.
TEST(Messages, AGatheredSwitchFollowsItsHandlerBuiltAnewAndAnotherHandler)
{
    EnsureSceneRuntime();
    // Numbering the messages again gives each the number the scene's handler gave it.
    MessageHandler first;
    MessageHandler second;
    first.InitializeMessageIdentifiers();
    second.InitializeMessageIdentifiers();
    // Class 36 has no callback; -1 and a class past the table are passed over.
    MessageClassSwitch classes({3, 35, 36, -1, 1 << 30}, kOnTransformChanged);
    struct Build
    {
        MessageHandler* handler;
        int classCount;
    };
    // The same switch goes through all three builds. Going from 40 to 300 classes in one handler
    // makes any position remembered from the first table stale, and the 97-class table belongs to
    // a handler the switch has not met before.
    for (const Build& build : {Build{&first, 40}, Build{&first, 300}, Build{&second, 97}})
    {
        std::vector<ClassMessageCallbacks> table = ListenersTable(build.classCount, {3, 7, 35});
        build.handler->Initialize(table);
        const MessageHandler& handler = *build.handler;
        // The second off and on use the switch on a table it has already been applied to, where
        // the first pair meets a freshly built one.
        for (bool enabled : {false, true, false, true})
        {
            build.handler->SetMessageCallbacksEnabled(classes, enabled);
            EXPECT_EQ(handler.HasMessageCallback(3, kOnTransformChanged), enabled) << build.classCount;
            EXPECT_EQ(handler.HasMessageCallback(35, kOnTransformChanged), enabled) << build.classCount;
            // Class 36 is in the switch but has no callback, so it stays off even when enabled is
            // true.
            EXPECT_FALSE(handler.HasMessageCallback(36, kOnTransformChanged)) << build.classCount;
            // Another class of the message and another message of a switched class stay on.
            EXPECT_TRUE(handler.HasMessageCallback(7, kOnTransformChanged)) << build.classCount;
            EXPECT_TRUE(handler.HasMessageCallback(3, kOnLayersChanged)) << build.classCount;
        }
    }
}

TEST(Messages, SentToTheComponentsThatHandleThem)
{
    GameObject* gameObject = NewGameObject("Ball");
    TestComponent* component = AddTestComponent<TestComponent>(*gameObject, "a");
    TestBehaviour* behaviour = AddTestComponent<TestBehaviour>(*gameObject, "b");
    // Names the messages this behaviour's script defines; the others that its class could take are
    // not handled.
    behaviour->m_ScriptMethods = {"OnApplicationPause"};
    AddTestComponent<DerivedTestComponent>(*gameObject, "d");
    TakeTrace();

    MessageData none;
    // Components receive the message in the order they were added. The behaviour is skipped, as
    // its class-wide callback does not take OnLayersChanged.
    gameObject->SendMessageToComponents(kOnLayersChanged, none);
    EXPECT_EQ(TakeTrace(), "Msg:a:OnLayersChanged Msg:d:OnLayersChanged");
    // The 43 in the trace is this payload (0x2B is 2 * 16 + 11). That it equals the number of
    // OnTransformChanged is a coincidence.
    MessageData mask = MessageData::FromInt(0x2B);
    // Sending through one component reaches the whole game object, even though the sender does not
    // handle the message itself.
    behaviour->SendMessageToGameObject(kOnTransformChanged, mask);
    EXPECT_EQ(TakeTrace(), "Msg:a:OnTransformChanged:43 Msg:d:OnTransformChanged:43");
    MessageData paused = MessageData::FromBool(true);
    gameObject->SendMessageToComponents(kOnApplicationPause, paused);
    EXPECT_EQ(TakeTrace(), "Msg:b:OnApplicationPause");
    // A message without a number reaches nobody, and sending it is harmless.
    gameObject->SendMessageToComponents(kOnDestroyedComponent, none);
    EXPECT_EQ(TakeTrace(), "");

    // Sent to one object, the message goes no further: the Transform does not handle it, and its
    // siblings hear nothing.
    SendMessageToObject(*gameObject->GetTransformPtr(), kOnLayersChanged, none);
    EXPECT_EQ(TakeTrace(), "");
    SendMessageToObject(*component, kOnLayersChanged, none);
    EXPECT_EQ(TakeTrace(), "Msg:a:OnLayersChanged");

    // A script class handles only what its script defines.
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnApplicationPause));
    // The class table says yes for TestBehaviour and OnBecameVisible, but the script defines only
    // OnApplicationPause, so the answer for this game object is no.
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnBecameVisible));
    EXPECT_TRUE(gameObject->WillHandleMessage(kOnLayersChanged));
    EXPECT_FALSE(gameObject->WillHandleMessage(kOnDidVelocityChange));
    DestroyGameObjectHierarchy(gameObject);
    TakeTrace();

    // A class deriving from a script-like class asks its base's test too.
    GameObject* derivedOwner = NewGameObject("Pin");
    DerivedTestBehaviour* derived = AddTestComponent<DerivedTestBehaviour>(*derivedOwner, "e");
    derived->m_ScriptMethods = {"OnApplicationPause"};
    EXPECT_TRUE(derivedOwner->WillHandleMessage(kOnApplicationPause));
    EXPECT_FALSE(derivedOwner->WillHandleMessage(kOnBecameVisible));
    // Drops what adding the component may have traced, so that the next comparison sees the sent
    // message alone.
    TakeTrace();
    derivedOwner->SendMessageToComponents(kOnApplicationPause, paused);
    EXPECT_EQ(TakeTrace(), "Msg:e:OnApplicationPause");
    DestroyGameObjectHierarchy(derivedOwner);
    TakeTrace();
}

TEST(Messages, ComponentsThatDoNotHandleAMessageAreNotLoadedForIt)
{
    EnsureSceneRuntime();
    const int transformID = 4002;
    const int componentID = 4004;
    // Has to be in place before the message is sent, since the component is read through it at
    // that point. It is also still installed while the objects are deleted at the end.
    ClassPersistence persistence({{transformID, Transform::kClassID}, {componentID, TestComponent::kClassID}});
    // A game object read from a file: its list holds IDs that resolve on first use.
    StreamBuilder stream;
    // Two components follow, each as a class ID and a reference. With the class ID beside the
    // reference, a sender can tell whether a component handles a message without loading it.
    stream.Int(2).Int(Transform::kClassID).Reference(transformID).Int(TestComponent::kClassID).Reference(componentID);
    stream.Int(0).String("Loaded").Short(0).Byte(0);
    GameObject* loaded = static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*loaded, stream.Bytes(), 0);

    MessageData none;
    loaded->SendMessageToComponents(kOnLayersChanged, none);
    // Only the component that handles the message was read; the Transform was passed over by its
    // class ID.
    EXPECT_EQ(persistence.reads, (std::vector<int>{componentID}));
    // The name between the colons is empty because the component was created by ReadObject, which
    // gives it none.
    EXPECT_EQ(TakeTrace(), "Msg::OnLayersChanged");

    for (int id : {transformID, componentID})
        DeleteObject(Object::IDToPointer(id));
    DeleteObject(loaded);
}
