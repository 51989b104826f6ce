// The bowling lane level run headless by the real player: one frame of bowling, a straight
// throw at the head pin and then a throw into the gutter, scored by the level's script.
// Arguments: the player program and the lane's data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"

namespace
{
std::string gPlayer;
std::string gLaneData;

struct LaneRun
{
    ProcessRun process;
    std::vector<int> pinsDown;        // per throw
    std::vector<std::string> report;  // the script's lines, positions included
};

LaneRun RunLane(int frames)
{
    LaneRun run;
    run.process = RunProcess("'" + gPlayer + "' --data '" + gLaneData + "' --frames " + std::to_string(frames));
    const std::string& output = run.process.output;
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind("pins down: ", 0) == 0)
            run.pinsDown.push_back(std::stoi(line.substr(11)));
        if (line.rfind("pins down: ", 0) == 0 || line.rfind("LaneBowler: ", 0) == 0)
            run.report.push_back(line);
        start = end + 1;
    }
    return run;
}

// Both throws and their counts fit: 30 frames before the first, at most 10 s (600 frames) per
// throw and 30 frames between them.
const int kFrames = 1320;
}

TEST(LaneRun, AStraightThrowKnocksDownMostPinsTheGutterBallNoneAndRunsRepeat)
{
    const LaneRun first = RunLane(kFrames);
    ASSERT_EQ(first.process.status, 0) << first.process.output;
    ASSERT_EQ(first.pinsDown.size(), 2u) << first.process.output;
    EXPECT_GE(first.pinsDown[0], 7) << first.process.output;
    EXPECT_EQ(first.pinsDown[1], 0) << first.process.output;
    EXPECT_NE(first.process.output.find("LaneBowler: frame over"), std::string::npos) << first.process.output;
    // Nothing was logged as an error or a warning (each entry ends with its source line).
    EXPECT_EQ(first.process.output.find("(Filename:"), std::string::npos) << first.process.output;

    // The same counts, at the same frames, with every pin at the same place.
    const LaneRun second = RunLane(kFrames);
    ASSERT_EQ(second.process.status, 0) << second.process.output;
    EXPECT_EQ(second.report, first.report);
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3)
    {
        fprintf(stderr, "usage: %s <player> <lane data folder>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gLaneData = argv[2];
    return RUN_ALL_TESTS();
}
