/*
 * Runs a script through real player-loop frames and checks the clocks it saw from its fixed steps
 * and its updates. The probe notes each callback as a line of text; TakeRecords fetches what has
 * gathered since the last take and sorts it into two lists. A test therefore sets the time
 * controls, runs a frame, takes the records and compares them with the frame before. Those
 * controls belong to the runtime and not to the fixture, so a test that changes them has to put
 * them back.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
struct FixedRecord
{
    float time, deltaTime, fixedTime;
};

struct UpdateRecord
{
    float time, deltaTime;
    int frameCount, renderedFrameCount;
    float realtimeSinceStartup, timeSinceLevelLoad;
};

struct FrameRecords
{
    std::vector<FixedRecord> fixedSteps;
    std::vector<UpdateRecord> updates;
};

FrameRecords TakeRecords()
{
    FrameRecords records;
    std::istringstream lines(CallProbeString("TimeProbe", "Take"));
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        char kind = 0;
        // The first character tells the kind and the rest are numbers in the order of the record's
        // fields: "F 0.02 0.02 0.02" becomes a fixed step, and a line with another letter is read
        // as an update.
        fields >> kind;
        if (kind == 'F')
        {
            // Zeroed first, so a line with too few numbers leaves zeros and not leftover memory.
            FixedRecord fixed{};
            fields >> fixed.time >> fixed.deltaTime >> fixed.fixedTime;
            records.fixedSteps.push_back(fixed);
        }
        else
        {
            UpdateRecord update{};
            fields >> update.time >> update.deltaTime >> update.frameCount >> update.renderedFrameCount >>
                update.realtimeSinceStartup >> update.timeSinceLevelLoad;
            records.updates.push_back(update);
        }
    }
    return records;
}

// A game object with the TimeProbe script, active, past its first frame.
class TimeOverFrames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_GameObject = CreateProbeObject("TimeProbe");
        RunScriptApiFrame(0.05);
        // Throws away the first frame's records, so a test sees only the frames it runs itself.
        TakeRecords();
    }
    // Destroyed at once, so that this probe records nothing during the next test's frames.
    void TearDown() override { DestroyObjectImmediate(m_GameObject); }

    GameObject* m_GameObject = nullptr;
};

float FixedDeltaTime()
{
    // The result is unboxed directly, so the probe must return a boxed float and never null.
    return *static_cast<float*>(mono_object_unbox(CallProbe("TimeProbe", "GetFixedDeltaTime")));
}
}

TEST_F(TimeOverFrames, FrameClockAdvancesByRealTimeScaledAndCappedWhileRealTimeAlwaysAdvances)
{
    struct Step
    {
        double seconds;
        float timeScale;
        int captureFramerate;
        // Scaled game time: 0.1 s at scale 0.5 gives 0.05. With a capture rate of 10 the frame
        // counts as 1/10 s whatever the real time, so scale 2 gives 0.2.
        float expectedDeltaTime;
    };
    const Step steps[] = {
        {0.09, 1.0f, 0, 0.09f},
        {0.1, 0.5f, 0, 0.05f},
        {0.1, 0.0f, 0, 0.0f},
        {0.1, 0.0f, 0, 0.0f},
        {1.0, 1.0f, 0, 1.0f / 3.0f},  // capped by the default maximum step
        {0.001, 1.0f, 10, 0.1f},      // a capture frame rate ignores the real time
        {0.001, 2.0f, 10, 0.2f},
    };
    CallProbe("TimeProbe", "Take");
    RunScriptApiFrame(0.05);
    // The baseline for the first step; at() throws if the frame recorded no update.
    UpdateRecord previous = TakeRecords().updates.at(0);
    for (const Step& step : steps)
    {
        // Copied out of the constant table because the argument array takes pointers to non-const.
        float scale = step.timeScale;
        int rate = step.captureFramerate;
        void* scaleArgument[] = {&scale};
        void* rateArgument[] = {&rate};
        CallProbe("TimeProbe", "SetTimeScale", scaleArgument);
        CallProbe("TimeProbe", "SetCaptureFramerate", rateArgument);
        RunScriptApiFrame(step.seconds);

        const FrameRecords records = TakeRecords();
        ASSERT_EQ(records.updates.size(), 1u) << step.seconds;
        const UpdateRecord& update = records.updates[0];
        EXPECT_NEAR(update.deltaTime, step.expectedDeltaTime, 1e-6) << step.seconds << " x " << scale;
        EXPECT_NEAR(update.time, previous.time + step.expectedDeltaTime, 1e-5) << step.seconds << " x " << scale;
        // Real time grows by the full seconds, also while the scale is 0, the step is capped or a
        // capture rate is set.
        EXPECT_NEAR(update.realtimeSinceStartup, previous.realtimeSinceStartup + step.seconds, 1e-5);
        EXPECT_EQ(update.frameCount, previous.frameCount + 1);
        EXPECT_EQ(update.renderedFrameCount, previous.renderedFrameCount + 1);
        // No level was loaded: the time since the level load is the time itself.
        EXPECT_EQ(update.timeSinceLevelLoad, update.time);
        // Each step is measured from the one before, so rounding does not pile up over the table.
        previous = update;
    }
    // Back to scale 1 and no capture rate, as later tests share the same time manager.
    float one = 1.0f;
    int none = 0;
    void* oneArgument[] = {&one};
    void* noneArgument[] = {&none};
    CallProbe("TimeProbe", "SetTimeScale", oneArgument);
    CallProbe("TimeProbe", "SetCaptureFramerate", noneArgument);
}

TEST_F(TimeOverFrames, FixedStepsSeeTheFixedClockAndCatchUpWithTheFrame)
{
    const float fixedDeltaTime = FixedDeltaTime();
    ASSERT_GT(fixedDeltaTime, 0.0f);
    RunScriptApiFrame(0.09);
    const FrameRecords records = TakeRecords();
    ASSERT_EQ(records.updates.size(), 1u);
    // How many steps fit depends on where the fixed clock stood: at a step of 0.02 s, 0.09 s
    // covers four and a half, so four or five run.
    ASSERT_GE(records.fixedSteps.size(), 4u);
    for (size_t i = 0; i < records.fixedSteps.size(); ++i)
    {
        const FixedRecord& fixed = records.fixedSteps[i];
        EXPECT_EQ(fixed.deltaTime, fixedDeltaTime) << i;
        // Inside a fixed step the script's time and deltaTime are those of the fixed clock, not
        // the frame's.
        EXPECT_EQ(fixed.time, fixed.fixedTime) << i;
        if (i > 0)
        {
            EXPECT_NEAR(fixed.fixedTime - records.fixedSteps[i - 1].fixedTime, fixedDeltaTime, 1e-5) << i;
        }
    }
    // The steps stop once the next one would pass the frame's time.
    const float frameTime = records.updates[0].time;
    // The last step lies no later than the frame's time, and one more would lie beyond it. The
    // small margin allows for float rounding.
    EXPECT_LE(records.fixedSteps.back().fixedTime, frameTime + 1e-6f);
    EXPECT_GT(records.fixedSteps.back().fixedTime + fixedDeltaTime, frameTime);
    // By the update, deltaTime is the frame's again, although the steps before it saw the fixed
    // one.
    EXPECT_NEAR(records.updates[0].deltaTime, 0.09f, 1e-6);
}

TEST(RefusedValues, ATimeScaleOutOfRangeAndAZeroLookDirectionAreLogged)
{
    TestLogCapture log;
    CallProbe("DebugProbe", "RefusedValues");
    EXPECT_EQ(log.Count("Time.timeScale is out of range. Needs to be between 0 and 100."), 1);
    // Straight up with the default up vector falls back to the shortest turn, silently.
    EXPECT_EQ(log.Count("Look rotation viewing vector is zero"), 1);
}
