#include <gtest/gtest.h>

#include <cstring>

#include "PlatformDependent/iPhonePlayer/PlatformHelpers.h"

namespace
{
KorvaGUID FromBytes(const uint8_t (&bytes)[16])
{
    KorvaGUID guid;
    std::memcpy(guid.data, bytes, 16);
    return guid;
}
}

TEST(GUIDTest, TextGivesEachByteLowDigitFirst)
{
    struct Case { int byteIndex; uint8_t value; const char* text; };
    const Case cases[] = {
        {0, 0xA1, "1a000000000000000000000000000000"},
        {4, 0x0F, "00000000f00000000000000000000000"},
        {15, 0x3C, "000000000000000000000000000000c3"},
    };
    for (const Case& c : cases)
    {
        uint8_t bytes[16] = {};
        bytes[c.byteIndex] = c.value;
        EXPECT_EQ(GUIDToString(FromBytes(bytes)), c.text) << c.byteIndex;
    }
}

TEST(GUIDTest, CreatedIdentifiersDiffer)
{
    const KorvaGUID a = CreateGUID(), b = CreateGUID();
    EXPECT_NE(std::memcmp(a.data, b.data, 16), 0);
    EXPECT_EQ(GUIDToString(a).size(), 32u);
    EXPECT_NE(GUIDToString(a), GUIDToString(b));
}
