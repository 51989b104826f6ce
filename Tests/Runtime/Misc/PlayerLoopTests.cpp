/*
 * Runs PlayerLoop frame by frame on a clock moved by hand and checks what ran, and in which order.
 * The behaviour, the delayed calls and the test renderer write short marks into one shared loop
 * trace, which TakeLoopTrace returns as a line and empties. The fixture puts a time manager and a
 * delayed call manager into their slots, activates one game object and runs two frames, so that
 * tests start after the reset frame. Tests needing further managers add and delete them
 * themselves. The last test stands apart and checks the frame rate callback.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"

namespace
{
// The user data is read as a C string when the call fires, not when it is scheduled, so it must
// live until then.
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
        // Drops the marks of the two frames above, so that a test compares only frames it ran
        // itself.
        TakeLoopTrace();
    }
    void TearDown() override
    {
        // The game object is destroyed while both managers still exist.
        DestroyObjectImmediate(gameObject);
        DeleteObject(delayedCalls);
        DeleteObject(time);
        TakeLoopTrace();
    }
    // Adds to the clock before the pass, so the frame sees realSeconds as elapsed. Tests that call
    // PlayerLoop directly leave the clock where it was.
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

// Counts its runs and, when asked, calls PlayerLoop from inside the pass. The nested call passes
// no callback, so it cannot come back here.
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

// A renderer with bounds at the origin that traces its became-invisible notice.
class TracingRenderer : public BaseRenderer
{
public:
    TracingRenderer() : BaseRenderer(kRendererUnknown)
    {
        // The bounds are filled in by hand and both dirty flags cleared, so that they count as
        // current and need not be computed from a transform, which this renderer is not given.
        m_TransformInfo.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformDirty = m_BoundsDirty = false;
    }
    void Render(int, const ChannelAssigns&) override {}
    void RenderMultiple(const BatchInstance*, int, const ChannelAssigns&) override {}
    void RendererBecameInvisible() override { AddLoopTrace("Invisible"); }
};

// Accepts every node, so that the callback never decides what a cull sees.
bool AcceptAll(void*, const SceneNode&, const AABB&, float)
{
    return true;
}
}

TEST_F(PlayerLoopTest, FixedStepsComeBeforeUpdateAndLateUpdateWithDelayedCallsBetween)
{
    static char fixed[] = "D1", dynamic[] = "D2", startup[] = "D4";
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, fixed, 0.0f, nullptr, kRunFixedFrameRate);
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, dynamic, 0.0f, nullptr, kRunDynamicFrameRate);
    ScheduleDelayedCall(&TraceDelayedCall, behaviour, 0.0f, startup, 0.0f, nullptr, kRunStartupFrame);

    // 0.05 has room for two steps of 0.02 but not for a third, which would need 0.06. D4 runs
    // ahead of the first fixed step, D1 after the first F and not again after the second, and D2
    // between Update and LateUpdate. The next frame shows none of them, so each ran once.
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
    // A whole real second scaled by zero is no game time, so no fixed step falls due, while Update
    // and LateUpdate still run.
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
    // The pass runs the callback twice, and each run tries to re-enter, hence two messages. The
    // single "U L" shows that neither nested call ran a frame.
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

    // With build settings in their slot the same PlayerPause(true) takes effect; the call above,
    // made without them, left the state at running.
    Object* build = Object::CreateInstanceOfClass(BuildSettings::kClassID, 0, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kBuildSettingsSlot, build);
    time->SetTimeScale(0.5f);
    PlayerPause(true);
    EXPECT_EQ(GetPlayerPauseState(), kPlayerPaused);
    PlayerPause(false);
    EXPECT_EQ(GetPlayerPauseState(), kPlayerRunning);
    RunFrame(5.0);
    // The five real seconds since the pause are not counted: the frame gets one fixed step times
    // the time scale, 0.02 * 0.5 = 0.01.
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);
    time->SetTimeScale(1.0f);
    DeleteObject(build);
}

TEST_F(PlayerLoopTest, WhatTheLastRenderedFrameNoLongerSawIsToldBeforeTheNextUpdate)
{
    TracingRenderer renderer;
    Scene& scene = GetScene();
    const int handle = scene.AddRenderer(&renderer);
    CullingParameters everything;
    // All 32 bits are set, so the mask excludes no layer.
    everything.cullingMask = 0xFFFFFFFFu;
    // This cull stands in for a camera that saw the renderer. The first pass below still traces
    // only "U L", because the loss shows once that frame has rendered without it; the second pass
    // reports it ahead of Update, and the third has nothing left to tell. PlayerLoop is called
    // directly because RunFrame passes false as the second argument.
    scene.CullScene(everything, &AcceptAll, nullptr, nullptr);  // seen by frame n's camera

    PlayerLoop(nullptr, true, nullptr);  // frame n + 1 sees nothing
    EXPECT_EQ(TakeLoopTrace(), "U L");
    PlayerLoop(nullptr, true, nullptr);
    EXPECT_EQ(TakeLoopTrace(), "Invisible U L");
    PlayerLoop(nullptr, true, nullptr);
    EXPECT_EQ(TakeLoopTrace(), "U L") << "told once";
    // The renderer lives on the stack, so the scene must let go of it before the test returns.
    scene.RemoveRenderer(handle);
}

TEST_F(PlayerLoopTest, ThePointerOnTheScreenIsNotedAtTheFrameStartAndPausingTakesItOff)
{
    InputManager* input = static_cast<InputManager*>(
        Object::CreateInstanceOfClass(InputManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    SetManagerByIndex(kInputManagerSlot, input);
    ScreenManagerIPhone& screen = GetScreenManager();
    // The screen manager is not the fixture's own, so its size is kept here and put back at the
    // end.
    const int width = screen.GetWidth(), height = screen.GetHeight();
    screen.SetScreenSize(100, 50);
    const struct
    {
        float x, y;
        bool inside;
    } cases[] = {{10, 10, true}, {0, 0, true}, {100, 50, true}, {100.5f, 10, false}, {10, 50.5f, false}, {-0.5f, 10, false}, {10, -1, false}};
    // Both edges count as inside: (0, 0) and (100, 50) are on the screen, while 100.5 across, 50.5
    // up or any negative coordinate is off it.
    for (const auto& c : cases)
    {
        // Starts from the opposite of the expected value, so that a frame which left the flag
        // alone would fail the case.
        screen.SetCursorInsideWindow(!c.inside);
        input->mousePosition[0] = c.x;
        input->mousePosition[1] = c.y;
        RunFrame(0.005);
        EXPECT_EQ(screen.GetCursorInsideWindow(), c.inside) << c.x << ", " << c.y;
    }

    Object* build = Object::CreateInstanceOfClass(BuildSettings::kClassID, 0, kMemManager, kCreateObjectDefault);
    SetManagerByIndex(kBuildSettingsSlot, build);
    // Puts the pointer back inside, since the last case left it outside and the pause could then
    // show no change.
    input->mousePosition[0] = input->mousePosition[1] = 10;
    RunFrame(0.005);
    ASSERT_TRUE(screen.GetCursorInsideWindow());
    PlayerPause(true);
    EXPECT_FALSE(screen.GetCursorInsideWindow());
    PlayerPause(false);
    TakeLoopTrace();

    DeleteObject(build);
    // The slot is emptied before the manager is deleted, so that nothing can reach a deleted
    // object through it.
    SetManagerByIndex(kInputManagerSlot, nullptr);
    DeleteObject(input);
    screen.SetScreenSize(width, height);
}

TEST(PlayerTargetFrameRate, SettingItTellsTheShell)
{
    // Static because the callback is a plain function: a lambda without captures can still use a
    // static local.
    static int reported = 0;
    SetTargetFrameRateChangedCallback([](int rate) { reported = rate; });
    SetTargetFrameRate(45);
    EXPECT_EQ(GetTargetFrameRate(), 45);
    EXPECT_EQ(reported, 45);
    // The callback is taken away first, so that setting the rate back is not reported to it.
    SetTargetFrameRateChangedCallback(nullptr);
    SetTargetFrameRate(-1);
}
