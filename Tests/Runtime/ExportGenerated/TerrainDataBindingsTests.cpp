// KorvaEngine.TerrainData and TerrainCollider.terrainData driven from a script: height map
// sizes, heights in and out with their quantisation and region checks, delayed level of detail,
// users, and the trees (validation, following the ground, removal).
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
std::vector<double> Numbers(const std::string& line)
{
    std::istringstream stream(line);
    std::string word;
    stream >> word;
    std::vector<double> numbers;
    for (double value; stream >> value;)
        numbers.push_back(value);
    return numbers;
}

void ExpectNumbers(const std::vector<std::string>& lines, const std::string& key, const std::vector<double>& expected, double tolerance)
{
    const std::vector<double> numbers = Numbers(Find(lines, key));
    ASSERT_EQ(numbers.size(), expected.size()) << key << ": " << Find(lines, key);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(numbers[i], expected[i], tolerance) << key << " " << i;
}

// A stored sample read back: floor(v * 32766 + 0.5) clamped, over 32766.
double Stored(double value)
{
    const double h = std::floor(value * 32766.0 + 0.5);
    return std::min(std::max(h, 0.0), 32766.0) / 32766.0;
}

class TerrainScripts : public ::testing::Test
{
protected:
    void SetUp() override { CallProbe("TerrainProbe", "Clear"); }
    void TearDown() override { CallProbe("TerrainProbe", "Clear"); }
};
}

TEST_F(TerrainScripts, HeightMapFromScript)
{
    const std::vector<std::string> lines = Lines(CallProbeString("TerrainProbe", "HeightMap"));
    EXPECT_EQ(Find(lines, "created"), "created 33 33 33") << ::testing::PrintToString(lines);
    EXPECT_EQ(Find(lines, "adjusted"), "adjusted 33 33 33 129 513 1025");
    ExpectNumbers(lines, "scale", {2, 10, 1}, 0);
    ExpectNumbers(lines, "size", {64, 10, 32}, 0);
    ExpectNumbers(lines, "flat", {0, 0, 1, 0}, 0);
    // [y, x]: row 0 is y 0. 1.5 stores the top, -0.2 the floor.
    ExpectNumbers(lines, "read", {2, 3, Stored(0.25), 1, 0, Stored(0.5), Stored(0.75), 1}, 1e-6);
    ExpectNumbers(lines, "world", {10, 0, 10}, 1e-5);
    EXPECT_EQ(Find(lines, "setOutside"), "setOutside Exception X or Y base out of bounds. Setting up to 34x2 while map size is 33x33");
    EXPECT_EQ(Find(lines, "readWhole"), "readWhole 1089");
    EXPECT_EQ(Find(lines, "readOutside"), "readOutside KorvaException Trying to access out-of-bounds terrain height information.");
    EXPECT_EQ(Find(lines, "readNegative"), "readNegative KorvaException Trying to access out-of-bounds terrain height information.");
    EXPECT_EQ(Find(lines, "setNull").rfind("setNull NullReferenceException", 0), 0u) << Find(lines, "setNull");
    // Sample (0, 0) lies in the first fine patch and the one coarse patch.
    EXPECT_EQ(Find(lines, "delayed"), "delayed 0,4");
    EXPECT_EQ(Find(lines, "again"), "again 0");
    EXPECT_EQ(Find(lines, "resized"), "resized 129 129 0");
}

TEST_F(TerrainScripts, UsersAndTheColliderFromScript)
{
    const std::vector<std::string> lines = Lines(CallProbeString("TerrainProbe", "Users"));
    EXPECT_EQ(Find(lines, "added"), "added True") << ::testing::PrintToString(lines);
    EXPECT_EQ(Find(lines, "removed"), "removed False");
    EXPECT_EQ(Find(lines, "null"), "null True False");
    EXPECT_EQ(Find(lines, "collider "), "collider True");
    EXPECT_EQ(Find(lines, "colliderSet"), "colliderSet True True");
    // (0 - -10) / 40 and (10 - 5) / 20.
    EXPECT_EQ(Find(lines, "textureCoord"), "textureCoord True 0.25 0.25");
    EXPECT_EQ(Find(lines, "colliderCleared"), "colliderCleared True");
    EXPECT_EQ(Find(lines, "destroyed").rfind("destroyed NullReferenceException", 0), 0u) << Find(lines, "destroyed");
}

TEST_F(TerrainScripts, TreesFromScript)
{
    TestLogCapture log;
    const std::vector<std::string> lines = Lines(CallProbeString("TerrainProbe", "Trees"));
    EXPECT_EQ(Find(lines, "empty"), "empty False 0 0") << ::testing::PrintToString(lines);
    EXPECT_EQ(Find(lines, "newPrototype"), "newPrototype 0");
    // Copied when assigned: the later change to the first record does not reach the terrain.
    EXPECT_EQ(Find(lines, "prototypes"), "prototypes Oak:0 null:0.25 Oak:0.5");
    EXPECT_EQ(Find(lines, "prototypeNull"), "prototypeNull NullReferenceException (null)");
    // Positions clamped to 0..1, indices into the three prototypes; the scratch distance kept.
    EXPECT_EQ(Find(lines, "validated"), "validated (1 0 0.5 2 3 2 3.25) (0.25 0.5 0.25 0 0 0 0)");
    // (2, -1, 0.5, 1) as bytes 255, 0, 127, 255.
    ExpectNumbers(lines, "color", {1, 0, 127.0 / 255.0, 1}, 1e-7);
    EXPECT_EQ(Find(lines, "instancesNull"), "instancesNull NullReferenceException (null)");
    // On the ramp the height fraction is the stored x / 32.
    ExpectNumbers(lines, "followed", {1, Stored(0.25)}, 1e-6);
    EXPECT_EQ(Find(lines, "added "), "added True 3");
    ExpectNumbers(lines, "addedTree", {0.5, Stored(0.5), 0.75, 0, 0, 1, 0}, 1e-6);
    EXPECT_EQ(Find(lines, "removeNone"), "removeNone 0");
    EXPECT_EQ(Find(lines, "removeOther"), "removeOther 0");
    EXPECT_EQ(Find(lines, "removeExact"), "removeExact 1");
    EXPECT_EQ(Find(lines, "removeAll"), "removeAll 2");
    EXPECT_EQ(Find(lines, "left"), "left 0 ");
    EXPECT_EQ(Find(lines, "prototypesKept"), "prototypesKept 3");
    EXPECT_TRUE(log.Contains("only implemented in editor"));
}
