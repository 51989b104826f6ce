// The real player on a data folder of two levels, a Resources table and a script that loads
// resources and levels and quits. Arguments: the player program and the data folder.
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"

namespace
{
std::string gPlayer;
std::string gData;

std::vector<std::string> ScriptLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "LevelLoader: ";
    for (size_t start = 0; start < output.size();)
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
        start = end + 1;
    }
    return lines;
}
}

TEST(LoadingRun, ResourcesAndLevelsLoadByNameAndQuitEndsThePlayerAfterTheFrame)
{
    const ProcessRun run = RunProcess("'" + gPlayer + "' --data '" + gData + "' --frames 200");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<std::string> expected = {
        "start level 0 First of 2",
        "resource Heavy Pin",
        "prefab component Pin SphereCollider",
        "folder 1 all 2",
        "missing level null",
        // The level is replaced at the next frame's loading step.
        "after LoadLevel still 0",
        "start level 1 Second of 2",
        "quit",
        "OnApplicationQuit",
    };
    EXPECT_EQ(ScriptLines(run.output), expected) << run.output;
    EXPECT_NE(run.output.find("Level 'Missing' (-1) couldn't be loaded because it has not been added to the build "
                              "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              std::string::npos)
        << run.output;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <player> <data folder>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    return RUN_ALL_TESTS();
}
