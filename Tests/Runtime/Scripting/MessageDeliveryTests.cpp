/*
 * Sends engine messages to a game object that carries a probe script and compares the calls the
 * script recorded with the expected text. The fixture tests go through Send, which delivers one
 * message and takes the record at once, so an expectation sees what that message caused. The tests
 * without the fixture build their own objects, empty the record where earlier calls would show up,
 * and destroy the objects at the end. Refusals and exceptions are checked through a log capture,
 * which has to exist before the step that logs.
 */
#include <mono/metadata/appdomain.h>

#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr double kShortFrame = 0.005;

class MessageDeliveryTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override { StartProbe("MessageProbe", kLongFixedStep); }

    // Calls recorded before the message and not yet taken come back in the result as well.
    std::string Send(const MessageIdentifier& message, MessageData data)
    {
        gameObject->SendMessageToComponents(message, data);
        return TakeCalls();
    }

    // The object travels in scriptParameter; the constructor's own value stays 0.
    static MessageData ManagedObject(MonoObject* object)
    {
        MessageData data(kManagedObjectMessageParameter, 0);
        data.scriptParameter = object;
        return data;
    }
};
}

TEST_F(MessageDeliveryTest, EachParameterKindArrivesAsItsManagedValue)
{
    int value = 7;
    struct Case
    {
        const MessageIdentifier& message;
        MessageData data;
        const char* calls;
    };
    // The managed string of the last case is held only from this array on the stack, which the
    // collector scans.
    const Case cases[] = {
        {kOnBecameVisible, MessageData(), "OnBecameVisible"},
        {kOnApplicationPause, MessageData::FromBool(true), "OnApplicationPause:True"},
        {kOnLevelWasLoaded, MessageData::FromInt(3), "OnLevelWasLoaded:3"},
        {kOnJointBreak, MessageData::FromFloat(2.5f), "OnJointBreak:2.5"},
        {kOnParticleCollision, MessageData::FromObject(GameObject::kClassID, gameObject), "OnParticleCollision:Probe"},
        {kOnControllerColliderHit, ManagedObject(reinterpret_cast<MonoObject*>(CreateManagedString("hit"))),
         "OnControllerColliderHit:hit"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.message, c.data), c.calls) << c.message.messageName;

    TestLogCapture log;
    // A boxed Int32 goes to a handler that takes a String: the mismatch is caught before the
    // handler runs, so nothing is recorded and one error names both types.
    EXPECT_EQ(Send(kOnControllerColliderHit, ManagedObject(mono_value_box(mono_domain_get(), mono_get_int32_class(), &value))), "");
    EXPECT_EQ(log.Count("OnControllerColliderHit couldn't be called because the expected parameter String doesn't match Int32."), 1);
}

TEST_F(MessageDeliveryTest, AnExceptionOfAHandlerTakingAnObjectIsLoggedAndTheNextMessageArrives)
{
    TestLogCapture log;
    // This text makes the handler throw, and nothing is recorded.
    EXPECT_EQ(Send(kOnControllerColliderHit, ManagedObject(reinterpret_cast<MonoObject*>(CreateManagedString("refused")))), "");
    EXPECT_EQ(log.Count("InvalidOperationException: the hit was refused"), 1);
    EXPECT_NE(log.StackTraceOf("the hit was refused").find("MessageProbe.OnControllerColliderHit"), std::string::npos);
    // An exception does not disable the behaviour, so the next send still reaches the same
    // handler.
    EXPECT_TRUE(behaviour->GetEnabled());
    EXPECT_EQ(Send(kOnControllerColliderHit, ManagedObject(reinterpret_cast<MonoObject*>(CreateManagedString("hit")))),
              "OnControllerColliderHit:hit");
}

TEST_F(MessageDeliveryTest, AHandlerReturningAnEnumeratorRunsAsACoroutine)
{
    // The coroutine runs up to its first yield inside the send itself, which gives focus:0; the
    // rest waits for the next frame. No frame has run yet, so that frame records Start before
    // focus:1.
    EXPECT_EQ(Send(kOnApplicationFocus, MessageData::FromBool(true)), "focus:0");
    EXPECT_EQ(Frame(kShortFrame), "Start focus:1");
}

TEST_F(MessageDeliveryTest, DisabledBehavioursMissOnlyTheMessagesMarkedSo)
{
    behaviour->SetEnabled(false);
    // The empty result also shows that the probe records nothing for being disabled, as Send would
    // return that too.
    EXPECT_EQ(Send(kOnWillRenderObject, MessageData()), "");
    EXPECT_EQ(Send(kOnBecameVisible, MessageData()), "OnBecameVisible");
    behaviour->SetEnabled(true);
    EXPECT_EQ(Send(kOnWillRenderObject, MessageData()), "OnWillRenderObject");
}

TEST_F(MessageDeliveryTest, TheHandledMessageMaskNamesTheCollisionAndRenderHandlers)
{
    // OnCollisionStay 1, OnCollisionEnter 2, OnWillRenderObject 16.
    EXPECT_EQ(behaviour->GetHandledMessageMask(), 1 | 2 | 16);
}

TEST_F(MessageDeliveryTest, TheRenderObjectCallRunsTheStartCallFirst)
{
    // Called directly with no frame run before it, so Start is still pending and has to come
    // first.
    behaviour->CallRenderObject();
    EXPECT_EQ(TakeCalls(), "Start OnRenderObject");
}

TEST(MessageMethods, HandlersWithUnsuitableParametersAreReportedOnceAndNeverCalled)
{
    TestLogCapture log;
    // The reports are written by the time the script exists: they are counted below before any
    // object carries it.
    MonoScript* script = CreateTestScript("RefusedMessages");
    const char* reports[] = {
        "Script error: OnApplicationPause\nThis message parameter has to be of type: \nThe message will be ignored.",
        "Script error: OnCollisionEnter\nThis message parameter has to be of type: Collision\nThe message will be ignored.",
        "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored.",
        "Script error: OnLevelWasLoaded\nThe message must have 0 or 1 parameters.\nThe message will be ignored.",
    };
    for (const char* report : reports)
        EXPECT_EQ(log.Count(report), 1) << report;
    GameObject* gameObject = CreateTestGameObject("Refused");
    MonoBehaviour* behaviour = AddScript(*gameObject, script);
    gameObject->Activate();
    MessageData paused = MessageData::FromBool(true);
    gameObject->SendMessageToComponents(kOnApplicationPause, paused);
    // The refused OnCollisionEnter leaves its bit, 2, out of the mask.
    EXPECT_EQ(behaviour->GetHandledMessageMask(), 0);
    // Still the four reports from above: neither adding the script nor sending it a refused
    // message logs again.
    EXPECT_EQ(log.ErrorCount(), 4);
    DestroyObjectImmediate(gameObject);
}

TEST(ScriptObjects, AScriptObjectIsDisabledBeforeItIsUnloadedAndABehaviourIsNot)
{
    CreateTestScript("DisablingAsset");
    MonoObject* asset = CreateScriptableObjectByName("DisablingAsset");
    ASSERT_NE(asset, nullptr);
    TakeCalls();
    MonoBehaviour* native = ManagedWrapperToNative<MonoBehaviour>(asset);
    EXPECT_TRUE(native->DisableScriptableObject());
    EXPECT_EQ(TakeCalls(), "OnDisable OnDisableINTERNAL");
    DestroyObjectImmediate(native);
    TakeCalls();

    GameObject* gameObject = CreateTestGameObject("Behaviour");
    MonoBehaviour* behaviour = AddScript(*gameObject, CreateTestScript("MessageRecorder"));
    gameObject->Activate();
    TakeCalls();
    // The call returns true for a behaviour as well, so only the empty record tells that no
    // OnDisable ran.
    EXPECT_TRUE(behaviour->DisableScriptableObject());
    EXPECT_EQ(TakeCalls(), "");
    DestroyObjectImmediate(gameObject);
    TakeCalls();
}
