#include <cmath>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/DelayedScriptCallFixture.h"

namespace
{
// Frames without a fixed step under the long fixed step.
constexpr double kShortFrame = 0.005;
// From the clocks aligned with the default fixed step: one fixed step.
constexpr double kOneFixedStep = 0.03;

bool ReturnedTrue(MonoObject* result)
{
    return result != nullptr && *static_cast<bool*>(mono_object_unbox(result));
}

class InvokeTest : public DelayedScriptCallTest
{
protected:
    void SetUp() override { StartProbe("InvokeProbe", kLongFixedStep); }

    void Invoke(const char* method, float time) { CallProbe("CallInvoke", {method}, {time}); }
    // The KorvaException's message, or "" when the call was accepted.
    std::string InvokeRepeating(const char* method, float time, float rate)
    {
        return ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("CallInvokeRepeating", {method}, {time, rate})));
    }
    bool IsInvoking(const char* method) { return ReturnedTrue(CallProbe("CallIsInvoking", {method})); }
    bool IsInvokingAny() { return ReturnedTrue(CallProbe("CallIsInvokingAll")); }
};
}

TEST_F(InvokeTest, AZeroDelayRunsAtTheNextPassNeverInsideTheCallingCode)
{
    Invoke("Ping", 0.0f);
    EXPECT_EQ(TakeCalls(), "");
    EXPECT_TRUE(IsInvoking("Ping"));
    EXPECT_EQ(Frame(kShortFrame), "Update Ping LateUpdate");
    EXPECT_FALSE(IsInvoking("Ping"));

    // From Update: in the pass right after the update behaviours of the same frame.
    SetScriptStatic("InvokeProbe", "InvokeInUpdate", CreateManagedString("Ping"));
    EXPECT_EQ(Frame(kShortFrame), "Update invoked Ping LateUpdate");
}

TEST_F(InvokeTest, ACallDueDuringAFixedStepRunsAfterTheFixedBehaviours)
{
    DestroyObjectImmediate(gameObject);
    StartProbe("InvokeProbe", kDefaultFixedStep);
    Invoke("Ping", -1.0f);
    EXPECT_EQ(Frame(kOneFixedStep), "FixedUpdate Ping Update LateUpdate");
}

TEST_F(InvokeTest, InvokeRepeatingRunsAtEachPassAfterItsPeriodUntilCancelled)
{
    EXPECT_EQ(InvokeRepeating("Ping", 0.012f, 0.01f), "");
    const char* frames[] = {"Update LateUpdate",      "Update LateUpdate", "Update Ping LateUpdate", "Update LateUpdate",
                            "Update Ping LateUpdate", "Update LateUpdate", "Update Ping LateUpdate"};
    for (const char* expected : frames)
        EXPECT_EQ(Frame(kShortFrame), expected);
    EXPECT_TRUE(IsInvoking("Ping"));
    CallProbe("CallCancelInvoke", {"Ping"});
    EXPECT_FALSE(IsInvoking("Ping"));
    EXPECT_EQ(Frame(0.05), "Update LateUpdate");
}

TEST_F(InvokeTest, TheRepeatRateIsZeroOrAboveTheSmallestPeriod)
{
    const char* refused = "Invoke repeat rate has to be larger than 0.00001F)";
    struct Case
    {
        float rate;
        bool accepted;
    };
    const Case cases[] = {
        {0.0f, true}, {-1.0f, false}, {0.00001f, false}, {std::nextafter(0.00001f, 1.0f), true}, {NAN, false}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(InvokeRepeating("Ping", 1.0f, c.rate), c.accepted ? "" : refused) << c.rate;
        EXPECT_EQ(IsInvoking("Ping"), c.accepted) << c.rate;
        CallProbe("CallCancelInvokeAll");
    }
    // Rate 0 is a single call.
    InvokeRepeating("Ping", 0.0f, 0.0f);
    EXPECT_EQ(Frame(kShortFrame), "Update Ping LateUpdate");
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
}

TEST_F(InvokeTest, CancellingByNameIsExactAndCancellingAllLeavesCoroutinesAndOtherBehaviours)
{
    GameObject* other = CreateTestGameObject("Other");
    MonoBehaviour* otherProbe = AddScript(*other, CreateTestScript("InvokeProbe"));
    other->Activate();
    otherProbe->InvokeDelayed("Pong", 0.0f, 0.0f);
    Invoke("Ping", 0.0f);
    Invoke("Pong", 0.0f);
    CallProbe("CallCancelInvoke", {"ping"});
    EXPECT_TRUE(IsInvoking("Ping"));
    CallProbe("CallCancelInvoke", {"Ping"});
    EXPECT_FALSE(IsInvoking("Ping"));
    EXPECT_TRUE(IsInvoking("Pong"));

    behaviour->StartCoroutineManaged("ReturnsEnumerator", nullptr);
    CallProbe("CallCancelInvokeAll");
    EXPECT_FALSE(IsInvokingAny());
    EXPECT_EQ(TakeCalls(), "called enumerator:0");
    // Update of both probes, the other's Pong and this one's coroutine, in their queue order.
    EXPECT_EQ(Frame(kShortFrame), "Update Update Pong enumerator:1 LateUpdate LateUpdate");
    DestroyObjectImmediate(other);
}

TEST_F(InvokeTest, EveryCallByNameRefusesANullName)
{
    const std::string answers = ManagedStringToUtf8(reinterpret_cast<MonoString*>(CallProbe("CallEachWithANullName")));
    EXPECT_EQ(answers, "(null) (null) (null) (null) (null) (null)");
    EXPECT_FALSE(IsInvokingAny());
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");
}

TEST_F(InvokeTest, DueCallsIgnoreTheEnabledStateAndSkipWhatCannotBeCalled)
{
    // Disabled and inactive behaviours still get their calls.
    behaviour->SetEnabled(false);
    Invoke("Ping", 0.0f);
    EXPECT_EQ(Frame(kShortFrame), "Ping");
    gameObject->Deactivate(kNormalDeactivate);
    Invoke("Ping", 0.0f);
    EXPECT_EQ(Frame(kShortFrame), "Ping");
    gameObject->Activate();
    behaviour->SetEnabled(true);

    // A misspelt name and a method with a parameter are queued, then do nothing; a returned
    // enumerator is not started.
    for (const char* method : {"Pnig", "WithParameter", "ReturnsEnumerator"})
        Invoke(method, 0.0f);
    EXPECT_TRUE(IsInvoking("Pnig"));
    EXPECT_EQ(Frame(kShortFrame), "Update called LateUpdate");
    EXPECT_FALSE(IsInvokingAny());
    EXPECT_EQ(Frame(kShortFrame), "Update LateUpdate");

    // A destroyed behaviour's call is dropped.
    Invoke("Ping", 0.0f);
    DestroyObjectImmediate(gameObject);
    gameObject = nullptr;
    EXPECT_EQ(Frame(kShortFrame), "");
}
