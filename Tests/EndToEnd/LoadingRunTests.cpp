// The real player on a data folder of two levels, a Resources table and a script that loads
// resources and levels, takes a screenshot and quits. Arguments: the player program, the data
// folder and the PNG comparer (Loading/Tools/compare_png.py).
#include <gtest/gtest.h>

#include <cstdio>

#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"

namespace
{
std::string gPlayer;
std::string gData;
std::string gComparePng;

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

// A folder of its own for the run's documents (the screenshot goes there).
class LoadingRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/korva-loading-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { RunProcess("rm -rf '" + folder + "'"); }

    std::string folder;
};

TEST_F(LoadingRun, ResourcesAndLevelsLoadByNameAndQuitEndsThePlayerAfterTheFrame)
{
    const ProcessRun run = RunProcess("XDG_DATA_HOME='" + folder + "' '" + gPlayer + "' --data '" + gData +
                                      "' --frames 200 --screenshot '" + folder + "/frame.png'");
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
    // The level load unloads what nothing uses any more: the material, the prefab's game object,
    // transform and collider the first level's script loaded, and both levels' preload lists.
    const size_t unloading = run.output.find("\nUnloading 6 unused Assets to reduce memory usage. Loaded Objects now: ");
    EXPECT_NE(unloading, std::string::npos) << run.output;
    EXPECT_LT(run.output.find("LevelLoader: after LoadLevel still 0"), unloading) << run.output;
    EXPECT_GT(run.output.find("LevelLoader: start level 1"), unloading) << run.output;
    EXPECT_NE(run.output.find("Level 'Missing' (-1) couldn't be loaded because it has not been added to the build "
                              "settings.\nTo add a level to the build settings use the menu File->Build Settings..."),
              std::string::npos)
        << run.output;

    // The second level's screenshot at twice the size: RGB, 8 bits, the frame's pixels.
    EXPECT_NE(run.output.find("Screenshot file name '../escaped.png' is not a plain file name"), std::string::npos)
        << run.output;
    const ProcessRun compared = RunProcess("python3 '" + gComparePng + "' '" + folder + "/Korva/korva-player/shot.png' '" +
                                           folder + "/frame.png' 2");
    ASSERT_EQ(compared.status, 0) << compared.output;
    int width = 0, height = 0, depth = 0, colourType = 0, frameWidth = 0, frameHeight = 0;
    char verdict[64] = {};
    ASSERT_EQ(std::sscanf(compared.output.c_str(), "%d %d %d %d frame %d %d %63s", &width, &height, &depth, &colourType,
                          &frameWidth, &frameHeight, verdict),
              7)
        << compared.output;
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(colourType, 2) << "no alpha channel";
    EXPECT_EQ(width, 2 * frameWidth);
    EXPECT_EQ(height, 2 * frameHeight);
    EXPECT_STREQ(verdict, "match") << compared.output;
}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s <player> <data folder> <compare_png.py>\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    gComparePng = argv[3];
    return RUN_ALL_TESTS();
}
