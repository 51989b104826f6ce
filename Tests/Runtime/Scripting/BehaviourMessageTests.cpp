#include <gtest/gtest.h>

#include <vector>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Tests/Support/FreshStart.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

// A frame with one fixed step of 0.02 seconds, and one too short for a fixed step.
constexpr double kFrameWithFixedStep = 0.03;
constexpr double kFrameWithoutFixedStep = 0.005;

TEST(BehaviourMessages, ArriveInTheLoopOrderAndEndWithOnDisableAndOnDestroy)
{
    GameObject* gameObject = CreateTestGameObject("Recorder");
    MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    EXPECT_EQ(TakeCalls(), "");  // the game object is not active yet

    gameObject->Activate();
    EXPECT_EQ(TakeCalls(), "Awake OnEnable");
    RunFrame(kFrameWithFixedStep);
    EXPECT_EQ(TakeCalls(), "Start FixedUpdate Update LateUpdate");
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "Update LateUpdate");

    // Re-enabling calls OnEnable again, never Awake or Start.
    behaviour->SetEnabled(false);
    EXPECT_EQ(TakeCalls(), "OnDisable");
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "");
    behaviour->SetEnabled(true);
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "OnEnable Update LateUpdate");

    DestroyObjectImmediate(gameObject);
    EXPECT_EQ(TakeCalls(), "OnDisable OnDestroy");
}

TEST(BehaviourMessages, StartRunsBeforeTheFirstUpdateOfABehaviourAddedToAnActiveObject)
{
    GameObject* gameObject = CreateTestGameObject("Late");
    gameObject->Activate();
    AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    EXPECT_EQ(TakeCalls(), "Awake OnEnable");
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "Start Update LateUpdate");
    DestroyObjectImmediate(gameObject);
    TakeCalls();
}

TEST(BehaviourMessages, AStartThatIsAnEnumeratorRunsItsFirstStepAtTheStartCall)
{
    GameObject* gameObject = CreateTestGameObject("Enumerator");
    AddScript(*gameObject, CreateTestScript("EnumeratorStart"));
    gameObject->Activate();
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "Start:first Update");
    DestroyObjectImmediate(gameObject);
}

TEST(BehaviourMessages, AnExceptionInUpdateIsLoggedOncePerCallAndTheLoopGoesOn)
{
    TestLogCapture log;
    GameObject* gameObject = CreateTestGameObject("Thrower");
    AddScript(*gameObject, CreateTestScript("ThrowingUpdate"));
    gameObject->Activate();
    RunFrame(kFrameWithoutFixedStep);
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "Update LateUpdate Update LateUpdate");
    EXPECT_EQ(log.Count("InvalidOperationException: thrown in Update"), 2);
    // The trace names the script's method, file and line (the runtime reads the symbol file).
    EXPECT_NE(log.StackTraceOf("thrown in Update").find("ThrowingUpdate.Update"), std::string::npos);
    EXPECT_NE(log.StackTraceOf("thrown in Update").find("ThrowingUpdate.cs:9"), std::string::npos)
        << log.StackTraceOf("thrown in Update");
    DestroyObjectImmediate(gameObject);
}

TEST(BehaviourMessages, AnExceptionInAwakeDisablesTheBehaviour)
{
    TestLogCapture log;
    GameObject* gameObject = CreateTestGameObject("AwakeThrower");
    MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript("ThrowingAwake"));
    gameObject->Activate();
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_FALSE(behaviour->GetEnabled());
    EXPECT_EQ(log.Count("thrown in Awake"), 1);
    DestroyObjectImmediate(gameObject);
}

TEST(BehaviourMessages, MethodsWithRefusedSignaturesAreReportedOnceAndNeverCalled)
{
    TestLogCapture log;
    MonoScript* script = CreateTestScript("RefusedMethods");
    EXPECT_EQ(log.Count("Script error: Update() can not take parameters."), 1);
    EXPECT_EQ(log.Count("Script error: OnEnable() can not be a coroutine."), 1);
    GameObject* gameObject = CreateTestGameObject("Refused");
    AddScript(*gameObject, script);
    gameObject->Activate();
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "LateUpdate");
    EXPECT_EQ(log.Count("Script error:"), 2);
    DestroyObjectImmediate(gameObject);
}

TEST(BehaviourMessages, ABehaviourDestroyingItsGameObjectInUpdateGetsNoFurtherCalls)
{
    GameObject* gameObject = CreateTestGameObject("SelfDestroying");
    AddScript(*gameObject, CreateTestScript("SelfDestroying"));
    gameObject->Activate();
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "Update OnDisable OnDestroy");
    RunFrame(kFrameWithoutFixedStep);
    EXPECT_EQ(TakeCalls(), "");
}

TEST(BehaviourMessages, ScriptsThatCannotBackABehaviourAreReportedAndGetNoInstance)
{
    struct Case
    {
        const char* className;
        const char* message;
    };
    const Case cases[] = {
        {"NotABehaviour",
         "The class defined in the script file named 'NotABehaviour' is not derived from MonoBehaviour or ScriptableObject!"},
        {"NoSuchClass", "The class defined in script file named 'NoSuchClass' does not match the file name!"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        GameObject* gameObject = CreateTestGameObject(c.className);
        MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript(c.className));
        EXPECT_EQ(log.Count(c.message), 1) << c.className;
        EXPECT_EQ(behaviour->GetInstance(), nullptr) << c.className;
        gameObject->Activate();
        RunFrame(kFrameWithoutFixedStep);
        // Awakening the behaviour does not build the instance (and report the script) again.
        EXPECT_EQ(log.Count(c.message), 1) << c.className;
        DestroyObjectImmediate(gameObject);
    }
}

TEST(BehaviourMessages, SettingNoScriptAgainRepeatsTheMissingScriptWarning)
{
    GameObject* gameObject = CreateTestGameObject("NoScript");
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(*gameObject, MonoBehaviour::kClassID, nullptr));
    TestLogCapture log;
    behaviour->SetScript(0);
    behaviour->SetScript(0);
    EXPECT_EQ(log.Count("The referenced script on this Behaviour is missing!"), 2);
    DestroyObjectImmediate(gameObject);
}

// A behaviour given another script asks at once for the messages the new class handles, and for
// no more those only the old one did: senders test the game object's mask (contact reports, cull
// callbacks), whoever changed the script.
TEST(BehaviourMessages, ABehaviourGivenAnotherScriptChangesItsGameObjectsMessagesAtOnce)
{
    constexpr int kCollisionsAndWillRender = 1 | 2 | 16;
    for (const bool active : {true, false})
    {
        GameObject* gameObject = CreateTestGameObject("Switched");
        MonoScript* recorder = CreateTestScript("MessageRecorder");
        MonoBehaviour* behaviour = AddScript(*gameObject, recorder);
        if (active)
            gameObject->Activate();
        EXPECT_EQ(gameObject->GetSupportedMessages(), 0) << active;

        behaviour->SetScript(*CreateTestScript("MessageProbe"));
        EXPECT_EQ(gameObject->GetSupportedMessages() & kCollisionsAndWillRender, kCollisionsAndWillRender) << active;
        behaviour->SetScript(recorder->GetInstanceID());
        EXPECT_EQ(gameObject->GetSupportedMessages(), 0) << active;
        DestroyObjectImmediate(gameObject);
        TakeCalls();
    }

    // A new class that destroys its behaviour as it is enabled leaves the game object without it.
    GameObject* gameObject = CreateTestGameObject("Gone");
    const int behaviourID = AddScript(*gameObject, CreateTestScript("MessageRecorder"))->GetInstanceID();
    gameObject->Activate();
    TakeCalls();
    static_cast<MonoBehaviour*>(Object::IDToPointer(behaviourID))->SetScript(*CreateTestScript("DestroyedOnEnable"));
    EXPECT_EQ(TakeCalls(), "OnDisable OnEnable");
    EXPECT_EQ(Object::IDToPointer(behaviourID), nullptr);
    EXPECT_EQ(gameObject->GetSupportedMessages(), 0);
    DestroyObjectImmediate(gameObject);
}

// Deeper than the stack would take as one native frame per level: the search for components
// below a game object and destruction's marking and collecting are loops. Linked directly, as cloning links a copy.
TEST(BehaviourMessages, AChainOfTwoHundredThousandGameObjectsIsActivatedAndDestroyed)
{
    constexpr int kLevels = 200000;
    GameObject* root = CreateTestGameObject("Deep");
    Transform* leaf = root->GetTransformPtr();
    std::vector<int> ids{root->GetInstanceID()};
    for (int i = 1; i < kLevels; ++i)
    {
        GameObject* gameObject = CreateTestGameObject("Deep");
        Transform* transform = gameObject->GetTransformPtr();
        transform->SetParentInternal(leaf);
        leaf->GetChildrenInternal().push_back(transform);
        leaf = transform;
        ids.push_back(gameObject->GetInstanceID());
    }
    // Left inactive: activating awakens each level's Transform, which dirties all below it.
    ComponentTypeMatch transforms;
    transforms.classID = Transform::kClassID;
    std::vector<Component*> found;
    FindComponents(*root, transforms, true, true, found);
    ASSERT_EQ(found.size(), size_t(kLevels));
    EXPECT_EQ(found.back(), leaf);
    EXPECT_TRUE(DestroyObjectImmediate(root));
    for (int id : ids)
        ASSERT_EQ(Object::IDToPointer(id), nullptr);
}

// Loading the script assemblies again while behaviours live (reported: the player loads them once)
// leaves the behaviours without instances. Their game objects then ask for none of their messages:
// the contact reports and cull callbacks are not made for them, and an animator whose script had
// OnAnimatorMove moves its object itself again, where it waited for a script that no longer runs.
TEST(BehaviourMessages, BehavioursLeftWithoutInstancesByAReloadAskForNoMessages)
{
    ExpectPassesInAFreshStart([] {
        GameObject* gameObject = CreateTestGameObject("Reloaded");
        MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript("MessageProbe"));
        gameObject->Activate();
        constexpr int kCollisionsAndWillRender = 1 | 2 | 16;
        EXPECT_EQ(gameObject->GetSupportedMessages() & kCollisionsAndWillRender, kCollisionsAndWillRender);
        EXPECT_TRUE(gameObject->WillHandleMessage(kOnControllerColliderHit));

        TestLogCapture log;
        MonoManager& manager = GetMonoManager();
        DynamicBitset selection;
        selection.Resize(manager.GetAssemblyNames().size(), true);
        selection.SetBit(MonoManager::kEditorAssemblySlot, false);
        EXPECT_EQ(manager.ReloadAssembly(selection), MonoManager::kEverythingLoaded);
        EXPECT_EQ(log.Count("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0"), 1);
        EXPECT_EQ(behaviour->GetInstance(), nullptr);
        EXPECT_EQ(gameObject->GetSupportedMessages(), 0);
        EXPECT_FALSE(gameObject->WillHandleMessage(kOnControllerColliderHit));
    });
}
