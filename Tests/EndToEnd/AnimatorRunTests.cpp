// The real player on a level holding an animator controller built by the content builder from a
// JSON graph (its constant read back when the level loads) and a script that samples a clip onto
// its hierarchy. Arguments: the player program, the data folder and the Python reference of the
// clip's positions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Tests/Support/ProcessRun.h"
#include "Tests/Support/TestFonts.h"

namespace
{
std::string gPlayer;
std::string gData;
std::string gReference;

std::vector<std::string> ScriptLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string prefix = "AnimatorCheck: ";
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        if (line.rfind(prefix, 0) == 0)
            lines.push_back(line.substr(prefix.size()));
    return lines;
}
}

TEST(AnimatorRun, TheBuiltControllerLoadsAndTheClipSamplesOntoTheHierarchy)
{
    const ProcessRun player = RunProcess("cd '" + gData + "' && '" + gPlayer + "' --data '" + gData + "' --frames 600");
    EXPECT_EQ(player.status, 0) << player.output;
    EXPECT_EQ(player.output.find("is invalid"), std::string::npos) << player.output;
    const std::vector<std::string> lines = ScriptLines(player.output);
    ASSERT_EQ(lines.size(), 5u) << player.output;
    EXPECT_EQ(lines[0], "controller Walk");

    const ProcessRun reference = RunProcess("/usr/bin/python3 '" + gReference + "' 0.25 0.5 0.8 1.0");
    ASSERT_EQ(reference.status, 0) << reference.output;
    std::istringstream expected(reference.output);
    for (size_t i = 1; i < lines.size(); ++i)
    {
        std::istringstream actual(lines[i]);
        std::string word;
        float time = 0, x = 0, y = 0, z = 0;
        ASSERT_TRUE(actual >> word >> time >> x >> y >> z) << lines[i];
        EXPECT_EQ(word, "sample");
        float t = 0, ex = 0, ey = 0, ez = 0;
        ASSERT_TRUE(expected >> t >> ex >> ey >> ez) << reference.output;
        EXPECT_FLOAT_EQ(time, t);
        EXPECT_NEAR(x, ex, 1e-5) << lines[i];
        EXPECT_NEAR(y, ey, 1e-5) << lines[i];
        EXPECT_NEAR(z, ez, 1e-5) << lines[i];
    }
}

int main(int argc, char** argv)
{
    UseTestFonts();
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s PLAYER DATA_FOLDER REFERENCE\n", argv[0]);
        return 2;
    }
    gPlayer = argv[1];
    gData = argv[2];
    gReference = argv[3];
    return RUN_ALL_TESTS();
}
