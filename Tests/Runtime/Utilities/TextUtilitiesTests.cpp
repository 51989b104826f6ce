/*
 * Checks the text helpers for formatting, comparing, converting and hashing against fixed expected
 * values. Most tests walk a table and name the failing input. The expected values pin down edge
 * behaviour that callers can come to depend on, such as where formatting cuts, which sign a
 * comparison gives and how many characters a number parser uses up.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Utilities/TextUtilities.h"

namespace
{
TEST(TextUtilitiesTest, FormatStringFormatsAndCutsAt10239Characters)
{
    EXPECT_EQ(FormatString("%d-%s-%.2f", 42, "pin", 1.5), "42-pin-1.50");

    std::string expansion;
    // The text is longer than the limit, and its repeating alphabet lets the comparison below
    // notice skipped or shifted characters, not just a wrong length.
    for (int i = 0; i < 20000; ++i)
        expansion += static_cast<char>('a' + i % 26);
    std::string formatted = FormatString("%s", expansion.c_str());
    EXPECT_EQ(formatted.size(), 10239u);
    EXPECT_EQ(formatted, expansion.substr(0, 10239));
}

TEST(TextUtilitiesTest, ComparisonsFollowCStringOrder)
{
    struct Case
    {
        const char* first;
        const char* second;
        int ignoringCase;
        int exact;
    };
    // The result is the difference between the first two characters that differ, not just a sign.
    // "ABC" and "abd" differ at the third letter when case is ignored, giving 'c' - 'd' = -1, but
    // at the first when compared exactly, giving 'A' - 'a' = -32. Byte 0xe9 counts as -0x17.
    const Case cases[] = {
        {"ABC", "abd", 'c' - 'd', 'A' - 'a'},
        {"cvs", "CVS", 0, 'c' - 'C'},
        {"same", "same", 0, 0},
        {"abc", "ab", 'c', 'c'},
        {"ab", "abc", -'c', -'c'},
        {"a\xe9", "a\x41", -0x17 - 'a', -0x17 - 0x41},  // bytes above 127 compare as negative
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CompareIgnoreCase(c.first, c.second), c.ignoringCase) << c.first << " / " << c.second;
        EXPECT_EQ(CompareCStrings(c.first, c.second), c.exact) << c.first << " / " << c.second;
    }
}

TEST(TextUtilitiesTest, CaseAndPrefixHelpersTouchOnlyAscii)
{
    // The last two bytes encode an accented capital in UTF-8 and must come through unchanged.
    EXPECT_EQ(ToLower("Strike AND Spare 10\xc3\x89"), "strike and spare 10\xc3\x89");
    EXPECT_TRUE(BeginsWith("library/korva default resources", "library/"));
    EXPECT_TRUE(BeginsWith("abc", ""));
    EXPECT_FALSE(BeginsWith("ab", "abc"));
    EXPECT_FALSE(BeginsWith("Library/x", "library/"));
    EXPECT_EQ(ConcatStrings("sharedassets", "0.assets"), "sharedassets0.assets");
}

TEST(TextUtilitiesTest, IntegerConversions)
{
    EXPECT_EQ(IntToString(-7), "-7");
    EXPECT_EQ(IntToString(2147483647), "2147483647");
    // Leading spaces are skipped and reading stops at the first character that is no digit; with
    // no number at the start the result is 0.
    EXPECT_EQ(StringToInt("  42 pins"), 42);
    EXPECT_EQ(StringToInt("-13"), -13);
    EXPECT_EQ(StringToInt("x1"), 0);
}

TEST(TextUtilitiesTest, SimpleStringToFloatReadsSignDigitsAndFraction)
{
    struct Case
    {
        const char* text;
        float value;
        int consumed;
    };
    // Unlike StringToInt, leading spaces are not skipped, and exponents are not read: "7e3" gives
    // 7 with one character used. A sign and a final dot count as used, so "+3." uses three.
    const Case cases[] = {
        {"-12.5x", -12.5f, 5}, {"+3.", 3.0f, 3}, {"0.25", 0.25f, 4}, {"7e3", 7.0f, 1},
        {".5", 0.5f, 2},       {"abc", 0.0f, 0}, {" 1", 0.0f, 0},    {"1,5", 1.0f, 1},
    };
    for (const Case& c : cases)
    {
        // Starting from -1 shows whether the count is written even when nothing was read.
        int consumed = -1;
        EXPECT_FLOAT_EQ(SimpleStringToFloat(c.text, &consumed), c.value) << c.text;
        EXPECT_EQ(consumed, c.consumed) << c.text;
    }
    EXPECT_FLOAT_EQ(SimpleStringToFloat("2.75", nullptr), 2.75f);
}

TEST(TextUtilitiesTest, HexStringToBytesDecodesPairs)
{
    // The count passed is in bytes, so it takes ten hex digits, in either case.
    uint8_t bytes[5] = {};
    HexStringToBytes("00ff7a10C9", 5, bytes);
    const uint8_t expected[5] = {0x00, 0xff, 0x7a, 0x10, 0xc9};
    EXPECT_EQ(memcmp(bytes, expected, sizeof(bytes)), 0);
}

TEST(TextUtilitiesTest, VersionStringToNumberPacksEngineVersions)
{
    struct Case
    {
        const char* text;
        uint32_t expected;
    };
    // Each decimal digit fills one hex digit: two for the major number, one each for minor and
    // patch, one for the release letter and three for the build. "4.2.1f4" gives 04, 2, 1, 8, 004.
    // The letters d, a, b and f map to 2, 4, 6 and 8, R counts like f, and an unknown letter gives
    // 0. Build 1234 keeps just its first three digits.
    const Case cases[] = {
        {"4.2.1f4", 0x04218004u}, {"4.2.1b2", 0x04216002u}, {"4.2", 0x04208000u},  {"", 0u},
        {"4", 0x04008000u},       {"3.5.7a12", 0x03574012u}, {"10.1.0f3", 0x10108003u}, {"2.6.1d123", 0x02612123u},
        {"4.2.1R1234", 0x04218123u}, {"5.0.0x1", 0x05000001u}, {"4.2.1F4", 0x04218004u}, {"4.2.1B2", 0x04216002u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStringToNumber(c.text), c.expected) << c.text;
    // The packing lets plain integer comparison order versions: the letter outranks the build, and
    // the minor number outranks everything after it.
    EXPECT_GT(VersionStringToNumber("4.2.1f4"), VersionStringToNumber("4.2.1b2"));
    EXPECT_GT(VersionStringToNumber("4.3.0a1"), VersionStringToNumber("4.2.9f9"));
}

TEST(TextUtilitiesTest, MurmurHash2AMatchesReferenceValues)
{
    // Computed with an independent implementation of the published MurmurHash2A.
    struct Case
    {
        const char* text;
        uint32_t seed;
        uint32_t expected;
    };
    // The hash takes four bytes at a time, so texts of one to five characters cover each length of
    // leftover tail, with and without a full word before it.
    const Case cases[] = {
        {"", 0x00000000u, 0x00000000u},
        {"a", 0x00000000u, 0x0803888bu},
        {"ab", 0x00000000u, 0x618515afu},
        {"abc", 0x00000000u, 0x11589f67u},
        {"abcd", 0x00000000u, 0x5c193c47u},
        {"abcde", 0x00000000u, 0x3254454du},
        {"The quick brown fox jumps over the lazy dog", 0x00000000u, 0x53e1b5e5u},
        {"The quick brown fox jumps over the lazy dog", 0x9747b28cu, 0xe5809c92u},
        {"Hello, world!", 0x000004d2u, 0x4397e2e9u},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MurmurHash2A(c.text, strlen(c.text), c.seed), c.expected) << c.text;
}
}
