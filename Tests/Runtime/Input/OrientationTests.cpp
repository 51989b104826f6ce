/*
 * Checks with tables how a vector turns into the screen's frame and how engine orientations
 * convert to platform numbers, bits and masks.
 */
#include <gtest/gtest.h>

#include "Platform/Shell/Orientation.h"

TEST(Orientation, AccelerationTurnsIntoTheScreenFrame)
{
    struct Case { int orientation; float in[3]; float out[3]; };
    const Case cases[] = {
        {3, {1, 0, 0}, {0, 1, 0}},
        {1, {1, 2, 3}, {1, 2, 3}},
        {2, {1, 2, 3}, {-1, -2, 3}},
        {4, {1, 2, 3}, {2, -1, 3}},
        {5, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        // Copied into locals because the function turns the three values in place.
        float x = c.in[0], y = c.in[1], z = c.in[2];
        CompensateForOrientation(c.orientation, x, y, z);
        EXPECT_EQ(x, c.out[0]) << c.orientation;
        EXPECT_EQ(y, c.out[1]) << c.orientation;
        EXPECT_EQ(z, c.out[2]) << c.orientation;
    }
}

TEST(Orientation, ConversionTables)
{
    struct Case { int engine; int platform; unsigned bit; unsigned mask; };
    // For orientation n the bit is 1 << (n - 1) and the mask 1 << n, so 3 gives 4 and 8. Values
    // outside 1 to 4, here 0 and 7, are treated as 1.
    const Case cases[] = {{1, 1, 1, 2}, {2, 2, 2, 4}, {3, 3, 4, 8}, {4, 4, 8, 16}, {0, 1, 1, 2}, {7, 1, 1, 2}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(EngineToPlatformOrientation(c.engine), c.platform) << c.engine;
        EXPECT_EQ(AllowedRotationBit(c.engine), c.bit) << c.engine;
        EXPECT_EQ(PlatformOrientationMask(c.engine), c.mask) << c.engine;
    }
    unsigned bit = 0;
    EXPECT_EQ(PlatformToEngineOrientation(9, &bit), 1);
    EXPECT_EQ(bit, 1u);
    EXPECT_EQ(PlatformToEngineOrientation(4, &bit), 4);
    EXPECT_EQ(bit, 8u);
    // Each allowed bit moves up by one place: 1, 4 and 8 become 2, 8 and 16.
    EXPECT_EQ(PlatformMaskFromAllowedBits(1 | 4 | 8), 2u | 8u | 16u);
}
