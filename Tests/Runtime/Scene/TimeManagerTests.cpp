// The time manager's loaded settings and script setters: a value that is no number takes the
// default, so that the fixed step always catches up with the frame's time.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The three floats as stored: "Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale".
TimeManager* LoadTimeManager(float fixedStep, float maximumStep, float timeScale)
{
    const float values[] = {fixedStep, maximumStep, timeScale};
    DynamicArray<UInt8> bytes(kMemDefault);
    bytes.resize(sizeof(values));
    std::memcpy(bytes.data(), values, sizeof(values));
    TimeManager* time =
        static_cast<TimeManager*>(Object::CreateInstanceOfClass(TimeManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    ReadObjectFromVector(*time, bytes, 0);
    AwakeLoadedObject(*time, kDidLoadFromDisk);
    return time;
}
}

TEST(TimeManager, LoadedSettingsThatAreNoNumberTakeTheirDefaults)
{
    struct Case
    {
        float fixedStep, maximumStep, timeScale;
        float expectedFixed, expectedMaximum, expectedScale;
    };
    const Case cases[] = {
        {0.01f, 0.5f, 2.0f, 0.01f, 0.5f, 2.0f},
        {kNaN, 0.5f, 1.0f, 0.02f, 0.5f, 1.0f},
        {kInfinity, 0.5f, 1.0f, 0.02f, 0.5f, 1.0f},
        {0.02f, kNaN, 1.0f, 0.02f, 1.0f / 3.0f, 1.0f},
        {0.02f, 0.5f, kNaN, 0.02f, 0.5f, 1.0f},
        {0.02f, 0.5f, -1.0f, 0.02f, 0.5f, 1.0f},
        {0.02f, 0.5f, 1000.0f, 0.02f, 0.5f, 1.0f},
        // In range after the clamp of a number.
        {1e-9f, 0.5f, 1.0f, 0.0001f, 0.5f, 1.0f},
        {20.0f, 0.5f, 1.0f, 10.0f, 10.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        TimeManager* time = LoadTimeManager(c.fixedStep, c.maximumStep, c.timeScale);
        EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), c.expectedFixed) << c.fixedStep << " " << c.maximumStep << " " << c.timeScale;
        EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), c.expectedMaximum) << c.fixedStep << " " << c.maximumStep;
        EXPECT_FLOAT_EQ(time->GetTimeScale(), c.expectedScale) << c.timeScale;
        DeleteObject(time);
    }
}

TEST(TimeManager, FixedStepsOfALoadedNaNStepCatchUpWithTheFrame)
{
    TimeManager* time = LoadTimeManager(kNaN, 0.5f, 1.0f);
    time->SetTime(1.0);
    int steps = 0;
    while (time->StepFixedTime() && steps < 1000)
        ++steps;
    // The first step after a reset, then one per 0.02 s up to the frame's time.
    EXPECT_EQ(steps, 51);
    DeleteObject(time);
}

TEST(TimeManager, ScriptSettersRefuseNaN)
{
    TimeManager* time = LoadTimeManager(0.02f, 0.5f, 1.0f);
    TestLogCapture log;
    time->SetFixedDeltaTime(kNaN);
    time->SetMaximumDeltaTime(kNaN);
    time->SetTimeScale(kNaN);
    EXPECT_FLOAT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(time->GetMaximumDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(time->GetTimeScale(), 1.0f);
    EXPECT_EQ(log.Size(), 3u);
    DeleteObject(time);
}
