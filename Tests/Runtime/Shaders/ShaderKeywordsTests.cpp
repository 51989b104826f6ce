/*
 * Checks the table that turns keyword names into indices, and the 64-bit set that stores one bit
 * per index. Names are registered on first use, through Create or through the global enable and
 * disable calls, and they take the next free index after the built-in ones. The table is shared by
 * the whole process, so the exact indices expected here hold only from a clean start.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Support/TestLogCapture.h"

class ShaderKeywords : public ::testing::Test
{
protected:
    // Without this reset, names left by an earlier test would shift the index 19 that the tests
    // expect for their first new name.
    void SetUp() override { CleanupShaderKeywords(); }
    void TearDown() override { CleanupShaderKeywords(); }
};

TEST_F(ShaderKeywords, BuiltinsComeFirstAndNewNamesFollow)
{
    EXPECT_EQ(ShaderKeyword::Create("SPOT"), 0);
    EXPECT_EQ(GetShaderKeywordCount(), 19);
    EXPECT_EQ(ShaderKeyword::Create("POINT_COOKIE"), 4);
    EXPECT_EQ(ShaderKeyword::Create("HDR_LIGHT_PREPASS_ON"), 18);
    EXPECT_EQ(ShaderKeyword::Create("BOWLING_SHINY"), 19);
    EXPECT_EQ(ShaderKeyword::Create("BOWLING_SHINY"), 19);
    EXPECT_EQ(ShaderKeyword::Create("spot"), 20) << "names are case-sensitive";
    EXPECT_EQ(ShaderKeyword::Create(""), 21);
    EXPECT_EQ(GetShaderKeywordCount(), 22);
}

TEST_F(ShaderKeywords, TheSixtyFifthNameIsRefusedWithOneWarning)
{
    TestLogCapture log;
    // Fills the 45 free places, indices 19 to 63, without a warning.
    for (int i = kBuiltinKeywordCount; i < kMaxShaderKeywords; ++i)
        EXPECT_EQ(ShaderKeyword::Create(("KEYWORD_" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(log.Size(), 0u);
    // A refused name gets 64, one past the last valid index, and not a negative value.
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(ShaderKeyword::Create("ONE_TOO_MANY"), 64);
    EXPECT_EQ(GetShaderKeywordCount(), 64);
    EXPECT_EQ(log.Count("ONE_TOO_MANY"), 1);
    EXPECT_EQ(ShaderKeyword::Create("KEYWORD_40"), 40) << "known names still resolve";

    ShaderKeywordSet set;
    set.Enable(ShaderKeyword::Create("ONE_TOO_MANY"));
    // The set ignores index 64, so a caller may pass on a refused index without checking it.
    EXPECT_EQ(set.GetMask(), 0u);
    EXPECT_FALSE(set.IsEnabled(64));
}

TEST(ShaderKeywordSet, BitsFollowIndices)
{
    ShaderKeywordSet set;
    set.Enable(31);
    EXPECT_EQ(set.GetLow(), 0x80000000u);
    EXPECT_EQ(set.GetHigh(), 0u);
    set.Enable(32);
    EXPECT_EQ(set.GetHigh(), 1u);
    set.Disable(5);
    EXPECT_EQ(set.GetLow(), 0x80000000u) << "disabling a keyword that is off changes nothing";
    set.Enable(-1);
    set.Enable(100);
    // Indices -1 and 100 are ignored. Bits 31 and 32 together give 0x80000000 + 0x100000000.
    EXPECT_EQ(set.GetMask(), 0x180000000ull);

    ShaderKeywordSet other;
    other.Enable(63);
    other |= set;
    EXPECT_TRUE(other.IsEnabled(63));
    EXPECT_TRUE(other.IsEnabled(31));
    EXPECT_TRUE(other.IsEnabled(32));
    set.Disable(31);
    EXPECT_EQ(set.GetLow(), 0u);
}

TEST_F(ShaderKeywords, GlobalKeywordsAddNamesWhenNew)
{
    ShaderKeywordSet saved = GlobalShaderKeywords();
    EnableGlobalShaderKeyword("GLOBAL_TEST_ON");
    const int index = ShaderKeyword::Create("GLOBAL_TEST_ON");
    EXPECT_EQ(index, 19);
    EXPECT_TRUE(GlobalShaderKeywords().IsEnabled(index));
    DisableGlobalShaderKeyword("GLOBAL_TEST_ON");
    EXPECT_FALSE(GlobalShaderKeywords().IsEnabled(index));
    // Disabling an unknown name still registers it, which is why it holds index 20 below.
    DisableGlobalShaderKeyword("GLOBAL_TEST_NEVER_ON");
    EXPECT_EQ(ShaderKeyword::Create("GLOBAL_TEST_NEVER_ON"), 20);
    GlobalShaderKeywords() = saved;
}
