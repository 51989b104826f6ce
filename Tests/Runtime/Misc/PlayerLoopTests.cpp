#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

namespace
{
void TraceDelayedCall(Object*, void* userData)
{
    LoopTrace().push_back(static_cast<const char*>(userData));
}

class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = ManualClockTimeManager::Create();
        SetManagerByIndex(kTimeManagerSlot, time);
        delayedCalls = static_cast<DelayedCallManager*>(
            Object::CreateInstanceOfClass(DelayedCallManager::kClassID, 0, kMemManager, kCreateObjectDefault));
        SetManagerByIndex(kDelayedCallManagerSlot, delayedCalls);

        gameObject = static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->ResetToDefaults();
        AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
        behaviour = static_cast<TracingBehaviour*>(AddComponentUnchecked(*gameObject, TracingBehaviour::kClassID, nullptr));
        gameObject->Activate();
        // The reset frame and the one after it.
        PlayerLoop(nullptr, false, nullptr);
        PlayerLoop(nullptr, false, nullptr);
        TakeLoopTrace();
    }
    void TearDown() override
    {
        DestroyObjectImmediate(gameObject);
        DeleteObject(delayedCalls);
        DeleteObject(time);
        TakeLoopTrace();
    }
    void RunFrame(double realSeconds, PlayerLoopCallback* callback = nullptr)
    {
        time->realTime += realSeconds;
        PlayerLoop(nullptr, false, callback);
    }

    ManualClockTimeManager* time = nullptr;
    DelayedCallManager* delayedCalls = nullptr;
    GameObject* gameObject = nullptr;
    TracingBehaviour* behaviour = nullptr;
};

class CountingCallback : public PlayerLoopCallback
{
public:
    void Run() override
    {
        ++calls;
        if (reenter)
            PlayerLoop(nullptr, false, nullptr);
    }
    int calls = 0;
    bool reenter = false;
};
}

TEST_F(PlayerLoopTest, FixedStepsComeBeforeUpdateAndLateUpdateWithDelayedCallsBetween)
{
    static char fixed[] = "D1", dynamic[] = "D2", startup[] = "D4";
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, fixed, 0.0f, nullptr, kRunFixedFrameRate);
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, dynamic, 0.0f, nullptr, kRunDynamicFrameRate);
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, startup, 0.0f, nullptr, kRunStartupFrame);

    RunFrame(0.05);  // two fixed steps of 0.02
    EXPECT_EQ(TakeLoopTrace(), "D4 F D1 F U D2 L");
    EXPECT_EQ(GetFrameProfilerTotals().fixedUpdateCount, 2);

    RunFrame(0.005);  // shorter than the fixed step: no fixed step, Update still runs once
    EXPECT_EQ(TakeLoopTrace(), "U L");
    EXPECT_EQ(GetFrameProfilerTotals().fixedUpdateCount, 0);
}

TEST_F(PlayerLoopTest, TimeScaleZeroRunsNoFixedStep)
{
    time->SetTimeScale(0.0f);
    RunFrame(1.0);
    EXPECT_EQ(TakeLoopTrace(), "U L");
    EXPECT_EQ(time->GetDeltaTime(), 0.0f);
    time->SetTimeScale(1.0f);
}

TEST_F(PlayerLoopTest, ReentryIsRefusedAndTheOuterPassGoesOn)
{
    CountingCallback callback;
    callback.reenter = true;
    TestLogCapture log;
    RunFrame(0.005, &callback);
    EXPECT_EQ(callback.calls, 2);
    EXPECT_EQ(log.Count("PlayerLoop called recursively!"), 2);
    EXPECT_EQ(TakeLoopTrace(), "U L");

    // The guard is released after the pass.
    RunFrame(0.005);
    EXPECT_EQ(TakeLoopTrace(), "U L");
}

TEST_F(PlayerLoopTest, ResumingMakesTheNextFrameAFixedStepLong)
{
    PlayerPause(true);
    EXPECT_EQ(GetPlayerPauseState(), kPlayerRunning);  // before the engine started: nothing

    Object* build = Object::CreateInstanceOfClass(BuildSettings::kClassID, 0, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kBuildSettingsSlot, build);
    time->SetTimeScale(0.5f);
    PlayerPause(true);
    EXPECT_EQ(GetPlayerPauseState(), kPlayerPaused);
    PlayerPause(false);
    EXPECT_EQ(GetPlayerPauseState(), kPlayerRunning);
    RunFrame(5.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);
    time->SetTimeScale(1.0f);
    DeleteObject(build);
}

TEST(PlayerTargetFrameRate, SettingItTellsTheShell)
{
    static int reported = 0;
    SetTargetFrameRateChangedCallback([](int rate) { reported = rate; });
    SetTargetFrameRate(45);
    EXPECT_EQ(GetTargetFrameRate(), 45);
    EXPECT_EQ(reported, 45);
    SetTargetFrameRateChangedCallback(nullptr);
    SetTargetFrameRate(-1);
}
