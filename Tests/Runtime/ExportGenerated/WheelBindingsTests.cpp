// The wheel collider's scripting API driven from scripts, with real frames of the player loop.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ExportGenerated/iPhonePlayer/WheelColliderBindings.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// Splits at whitespace, so "height 0.59" gives two words. An empty line gives none, and a caller
// that then indexes [1] would read past the end.
std::vector<std::string> Words(const std::string& line)
{
    std::istringstream stream(line);
    std::vector<std::string> words;
    for (std::string word; stream >> word;)
        words.push_back(word);
    return words;
}

class WheelScripts : public ProbeScriptsTest
{
protected:
    WheelScripts() : ProbeScriptsTest("WheelProbe") {}
    static void Frames(int count)
    {
        // Every frame is given one fixed timestep, so the tests count frames rather than
        // wall-clock time.
        for (int i = 0; i < count; ++i)
            RunScriptApiFrame(GetTimeManager().GetFixedDeltaTime());
    }
};
}

TEST_F(WheelScripts, ManagedRecordsMatchTheEngineLayouts)
{
    EXPECT_TRUE(CheckWheelRecordLayouts());
}

TEST_F(WheelScripts, SettingsFromScript)
{
    const std::vector<std::string> lines = Lines(CallProbeString("WheelProbe", "Settings"));
    EXPECT_EQ(Find(lines, "mass"), "mass 1E-05") << ::testing::PrintToString(lines);
    // Stops the test before the next line indexes the words of a missing "steer" line. The angle
    // is compared as a number because its text need not be exactly 30.
    ASSERT_FALSE(Find(lines, "steer").empty());
    EXPECT_NEAR(std::stof(Words(Find(lines, "steer"))[1]), 30.0f, 1e-4f);
    EXPECT_EQ(Find(lines, "torques"), "torques 7 3 0");
    EXPECT_EQ(Find(lines, "curve"), "curve 1 20000 2 10000 1");
    EXPECT_EQ(Find(lines, "sideways"), "sideways 0.5 1");
    EXPECT_EQ(Find(lines, "center"), "center -0.2");
    EXPECT_EQ(Find(lines, "hitFields"), "hitFields 2 0.25 0");
    EXPECT_EQ(Find(lines, "alone"), "alone 0 False 0");
    EXPECT_EQ(Find(lines, "destroyed"), "destroyed thrown");
}

TEST_F(WheelScripts, CarRestsOnItsWheelsAndAirborneHitsStayUntouched)
{
    float height = 5.0f;
    // Holds the address of height, not its value, so changing height to 0.6 later is enough to
    // give the second BuildCar call a new argument.
    void* arguments[] = {&height};
    CallProbe("WheelProbe", "BuildCar", arguments);
    Frames(1);
    std::vector<std::string> lines = Lines(CallProbeString("WheelProbe", "Report"));
    // In the air: not grounded, GetGroundHit false and the script's record keeps its slip of 5.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Words(Find(lines, "wheel Wheel" + std::to_string(i))), (std::vector<std::string>{"wheel", "Wheel" + std::to_string(i), "False", "False", "0", "5", "null", "0"}));

    CallProbe("WheelProbe", "Clear");
    height = 0.6f;
    CallProbe("WheelProbe", "BuildCar", arguments);
    // Gives the car time to come to rest, which the checks below rely on: 4 * 9.81 / 4 = 9.81 of
    // force per wheel, and a height of 0.6 - 39.24 / 4000 = 0.59019.
    Frames(250);
    lines = Lines(CallProbeString("WheelProbe", "Report"));
    for (int i = 0; i < 4; ++i)
    {
        const std::vector<std::string> words = Words(Find(lines, "wheel Wheel" + std::to_string(i)));
        // The checks below index up to words[7], so a short or missing line has to end the test
        // here.
        ASSERT_EQ(words.size(), 8u) << ::testing::PrintToString(lines);
        EXPECT_EQ(words[2], "True");
        EXPECT_EQ(words[3], "True");
        // A quarter of m g, within the rays' 1e-4 against a box times k.
        EXPECT_NEAR(std::stof(words[4]), 4.0f * 9.81f / 4.0f, 0.25f);
        EXPECT_EQ(words[6], "Floor");
        EXPECT_NEAR(std::stof(words[7]), 1.0f, 1e-5f);
    }
    // Compressed m g / (4 k) below full extension.
    EXPECT_NEAR(std::stof(Words(Find(lines, "height"))[1]), 0.6f - 4.0f * 9.81f / 4000.0f, 1e-3f);
}
