#include <gtest/gtest.h>

#include "Runtime/Scene/TimeManager.h"
#include "Tests/Support/TestLogCapture.h"
#include "Tests/Runtime/Misc/PlayerTestEnvironment.h"

namespace
{
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        time = ManualClockTimeManager::Create();
        time->realTime = 100.0;
    }
    void TearDown() override { DeleteObject(time); }

    int CountFixedSteps()
    {
        int steps = 0;
        while (time->StepFixedTime())
            ++steps;
        return steps;
    }
    // Past the reset frame and the frame after it, with the fixed clock caught up.
    void ReachSteadyState()
    {
        time->Update();
        CountFixedSteps();
        time->Update();
        CountFixedSteps();
        ASSERT_EQ(time->GetFixedTime(), time->GetCurTime());
    }
    void RunFrame(double realSeconds)
    {
        time->realTime += realSeconds;
        time->Update();
    }

    ManualClockTimeManager* time = nullptr;
};
}

TEST_F(TimeManagerTest, FixedStepsPerFrameFollowTheClampedScaledDelta)
{
    struct Case
    {
        float timeScale;
        double frameSeconds;
        float expectedDelta;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 1.0, 0.33333334f, 16},  // a 1 s frame is clamped to the maximum step
        {0.0f, 1.0, 0.0f, 0},          // time stands still
        {1.0f, 0.05, 0.05f, 2},        // real time taken as it is
        {2.0f, 1.0, 0.6666667f, 33},   // the clamped real time times the scale
        {1.0f, 0.01, 0.01f, 0},        // shorter than the fixed step
        {1.0f, 0.000005, 0.00001f, 0}, // below the minimum frame step
    };
    for (const Case& c : cases)
    {
        // A fresh manager per case; the fixture's own one is deleted first, or it would outlive
        // the test and a later test would find two time managers.
        TearDown();
        SetUp();
        ReachSteadyState();
        const double fixedBefore = time->GetFixedTime();
        time->SetTimeScale(c.timeScale);
        RunFrame(c.frameSeconds);
        EXPECT_FLOAT_EQ(time->GetDeltaTime(), c.expectedDelta) << c.timeScale << " " << c.frameSeconds;
        EXPECT_EQ(CountFixedSteps(), c.expectedSteps) << c.timeScale << " " << c.frameSeconds;
        EXPECT_NEAR(time->GetFixedTime() - fixedBefore, c.expectedSteps * 0.02, 1e-6);
    }
}

TEST_F(TimeManagerTest, ResetPauseAndCaptureFramesAdvanceByFixedAmounts)
{
    time->realTime += 5.0;
    time->Update();
    EXPECT_EQ(time->GetCurTime(), 0.0);  // the frame after a reset
    EXPECT_TRUE(time->StepFixedTime());  // the first fixed step runs at 0
    EXPECT_EQ(time->GetFixedTime(), 0.0);
    EXPECT_FALSE(time->StepFixedTime());

    time->SetTimeScale(0.5f);
    RunFrame(3.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);  // 0.02 x time scale after the reset's pause flag
    time->SetPaused();
    RunFrame(7.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.01f);

    time->SetTimeScale(1.0f);
    time->SetCaptureFramerate(25);
    RunFrame(2.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.04f);
    EXPECT_EQ(time->GetFrameCount(), 4);
}

TEST_F(TimeManagerTest, LevelLoadRestartsTheLevelClock)
{
    ReachSteadyState();
    RunFrame(0.1);
    time->DidLoadLevel();
    EXPECT_DOUBLE_EQ(time->GetTimeSinceLevelLoad(), 0.0);
    const double before = time->GetCurTime();
    RunFrame(1.0);
    EXPECT_EQ(time->GetCurTime(), before);
    RunFrame(1.0);
    EXPECT_FLOAT_EQ(time->GetDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, SettersClampTheSteps)
{
    struct Case
    {
        float fixedStep;
        float expectedFixed;
        float expectedMaximum;
    };
    const Case cases[] = {{0.0f, 0.0001f, 1.0f / 3.0f}, {20.0f, 10.0f, 10.0f}, {0.5f, 0.5f, 0.5f}, {0.01f, 0.01f, 1.0f / 3.0f}};
    for (const Case& c : cases)
    {
        time->SetFixedDeltaTime(0.02f);
        time->SetMaximumDeltaTime(1.0f / 3.0f);
        time->SetFixedDeltaTime(c.fixedStep);
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.expectedFixed) << c.fixedStep;
        EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), c.expectedMaximum) << c.fixedStep;
    }
    time->SetFixedDeltaTime(0.02f);
    time->SetMaximumDeltaTime(0.001f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.02f);
}

TEST_F(TimeManagerTest, TimeScaleOutsideItsRangeIsRefused)
{
    time->SetTimeScale(100.0f);
    EXPECT_EQ(time->GetTimeScale(), 100.0f);
    for (float refused : {100.5f, -1.0f})
    {
        TestLogCapture log;
        time->SetTimeScale(refused);
        EXPECT_EQ(time->GetTimeScale(), 100.0f);
        EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 1) << refused;
    }
}

// The audio of a paused game mixes by this clock: a single-precision reading after a day of play
// moves in steps of 7.8 ms.
TEST_F(TimeManagerTest, RealtimeSinceStartupKeepsAMillisecondAfterADay)
{
    time->realTime = 86400.0;  // the manager was reset at 0
    const double before = time->GetRealtimeSinceStartup();
    EXPECT_EQ(before, 86400.0);
    time->realTime += 0.001;
    EXPECT_NEAR(time->GetRealtimeSinceStartup() - before, 0.001, 1e-9);
}

TEST_F(TimeManagerTest, SteppedRealTimeGivesEveryFrameItsStepWhateverTheWallClockDoes)
{
    ReachSteadyState();
    const float realBefore = time->GetRealtimeSinceStartup();
    const double gameBefore = time->GetCurTime();
    time->SetSteppedRealTime(1.0 / 60.0);
    EXPECT_FLOAT_EQ(time->GetRealtimeSinceStartup(), realBefore) << "switching clocks keeps the reading";
    // (wall-clock seconds the frame really took)
    for (double wall : {0.0, 5.0, 0.001, 0.5})
    {
        const double gameStart = time->GetCurTime();
        RunFrame(wall);
        EXPECT_NEAR(time->GetDeltaTime(), 1.0 / 60.0, 1e-6) << wall;
        EXPECT_NEAR(time->GetCurTime() - gameStart, 1.0 / 60.0, 1e-9) << wall;
    }
    EXPECT_NEAR(time->GetRealtimeSinceStartup() - realBefore, 4.0 / 60.0, 1e-5);
    EXPECT_NEAR(time->GetCurTime() - gameBefore, 4.0 / 60.0, 1e-9);
    time->SetTimeScale(0.5f);
    RunFrame(3.0);
    EXPECT_NEAR(time->GetDeltaTime(), 0.5 / 60.0, 1e-6) << "game time follows the scale";

    time->SetSteppedRealTime(0.0);
    const float realAtSwitch = time->GetRealtimeSinceStartup();
    RunFrame(0.25);
    EXPECT_NEAR(time->GetRealtimeSinceStartup() - realAtSwitch, 0.25, 1e-5) << "the wall clock again";
}
