/*
 * Checks the byte-level image helpers on arrays small enough to work out by hand, without creating
 * a texture. Texel coordinates are wrapped first, then single texels are read and written in each
 * layout, then samples and whole blocks are built from such texels. Refused calls are checked
 * twice over: by the message they log and by the target bytes, which must stay as they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/Graphics/ImagePixelAccess.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// A 4 x 2 Alpha8 image whose alpha counts up by 40 per texel: alpha = 40 x (y x 4 + x).
std::vector<uint8_t> AlphaRamp()
{
    // 40 x 7 = 280 does not fit a byte and is stored as 24, so the cases that expect an exact
    // alpha rest on the texels before it.
    std::vector<uint8_t> pixels(8);
    for (int i = 0; i < 8; ++i)
        pixels[i] = uint8_t(40 * i);
    return pixels;
}
}

TEST(ImagePixelAccessTest, CoordinatesOutsideTheImageClampOrRepeat)
{
    struct Case { int value; bool clamp; int expected; };
    // The image size is 4 in each case. Repeat must give a remainder that is never negative: -5 is
    // -2 x 4 + 3, so it lands on 3, where the C++ remainder alone would be -1.
    const Case cases[] = {
        {-1, false, 3}, {-5, false, 3}, {9, false, 1}, {-1, true, 0}, {9, true, 3}, {2, false, 2},
        // Far ends of an int: repeat keeps the remainder instead of overflowing on the way.
        {INT_MIN, false, 0}, {INT_MIN + 1, false, 1}, {INT_MAX, false, 3}, {INT_MIN, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapTexelCoordinate(c.value, 4, c.clamp), c.expected) << c.value << (c.clamp ? " clamp" : " repeat");
    // A size that is not a power of two, so masking the low bits could not give this answer.
    EXPECT_EQ(WrapTexelCoordinate(INT_MIN, 3, false), 1) << "-2147483648 = -715827883 x 3 + 1";
    // An empty image has no texel to name; the answer is 0, with no division by the size.
    EXPECT_EQ(WrapTexelCoordinate(5, 0, false), 0);
}

TEST(ImagePixelAccessTest, TexelsReadAndWriteInTheirFormatsLayout)
{
    uint8_t alpha = 7;
    EXPECT_EQ(GetImagePixel(&alpha, 1, 1, kTexFormatAlpha8, true, 0, 0), ColorRGBA32(255, 255, 255, 7));
    const uint8_t rgb[3] = {1, 2, 3};
    EXPECT_EQ(GetImagePixel(rgb, 1, 1, kTexFormatRGB24, true, 0, 0), ColorRGBA32(1, 2, 3, 255));
    // The same four bytes under two layouts: BGRA32 takes 1 as blue and 4 as alpha, ARGB32 takes 1
    // as alpha and 4 as blue.
    const uint8_t bgra[4] = {1, 2, 3, 4};
    EXPECT_EQ(GetImagePixel(bgra, 1, 1, kTexFormatBGRA32, true, 0, 0), ColorRGBA32(3, 2, 1, 4));
    EXPECT_EQ(GetImagePixel(bgra, 1, 1, kTexFormatARGB32, true, 0, 0), ColorRGBA32(2, 3, 4, 1));

    // Float to byte: 1 -> 255, 0.5 -> 128, below 0 -> 0, above 1 -> 255; ARGB32 stores alpha first.
    uint8_t argb[4] = {};
    SetImagePixel(ImageReference(kTexFormatARGB32, 1, 1, 4, argb), 0, 0, true, ColorRGBAf(1.0f, 0.5f, -0.2f, 2.0f));
    EXPECT_EQ(std::vector<uint8_t>(argb, argb + 4), (std::vector<uint8_t>{255, 255, 128, 0}));

    TestLogCapture log;
    uint16_t rgb565 = 0x1234;
    // The writer refuses this format and must leave both bytes alone; a zero colour would
    // otherwise have cleared them.
    SetImagePixel(ImageReference(kTexFormatRGB565, 1, 1, 2, reinterpret_cast<uint8_t*>(&rgb565)), 0, 0, true,
                  ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(rgb565, 0x1234);
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"));
    // The reader answers an unsupported format with opaque white, and its message lists more
    // formats than the writer's.
    EXPECT_EQ(GetImagePixel(reinterpret_cast<uint8_t*>(&rgb565), 1, 1, kTexFormatRGB565, true, 0, 0),
              ColorRGBA32(255, 255, 255, 255));
    EXPECT_TRUE(log.Contains("Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8 or DXT"));
}

TEST(ImagePixelAccessTest, BilinearSamplesWeighTheFourTexelsWithoutAHalfTexelOffset)
{
    const std::vector<uint8_t> ramp = AlphaRamp();
    struct Case { float u, v; bool clamp; float alpha; const char* what; };
    // The sample position is u x width and v x height. For u = 0.5 / 4 that is column 0.5, so
    // alphas 0 and 40 blend to 20; a half-texel offset would shift each of these results.
    const Case cases[] = {
        {0.0f, 0.0f, false, 0.0f, "texel (0, 0) unblended"},
        {0.5f / 4, 0.0f, false, 20.0f, "columns 0 and 1 half and half"},
        {1.0f, 0.0f, false, 0.0f, "column 4 repeats to column 0"},
        {1.0f, 0.0f, true, 120.0f, "column 4 clamps to column 3"},
        {0.25f, 0.25f, true, 120.0f, "(1, 0.5): alphas 40 and 200 half and half"},
        {-0.25f, 0.0f, false, 120.0f, "column -1 repeats to column 3"},
        // A script may pass anything: NaN samples at 0 instead of answering NaN.
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, false, 0.0f, "NaN u"},
        {0.0f, std::numeric_limits<float>::quiet_NaN(), true, 0.0f, "NaN v"},
    };
    for (const Case& c : cases)
    {
        const ColorRGBAf sample = GetImagePixelBilinear(ramp.data(), 4, 2, kTexFormatAlpha8, c.clamp, c.u, c.v);
        EXPECT_NEAR(sample.a * 255.0f, c.alpha, 1e-3f) << c.what;
        // Alpha8 texels read as white, so blending them must leave red at 1 whatever the alpha.
        EXPECT_FLOAT_EQ(sample.r, 1.0f) << c.what;
    }
    // These positions are far outside the range of an int. Which texel they hit is left open; the
    // result only has to be finite and within 0 to 1.
    for (const float far : {1e30f, -1e30f, std::numeric_limits<float>::infinity()})
    {
        const ColorRGBAf sample = GetImagePixelBilinear(ramp.data(), 4, 2, kTexFormatAlpha8, false, far, 0.0f);
        EXPECT_TRUE(std::isfinite(sample.a) && sample.a >= 0.0f && sample.a <= 1.0f) << far;
    }
}

TEST(ImagePixelAccessTest, BlockWritesCheckInOrderAndWriteNothingOnFailure)
{
    const ColorRGBAf half(0.5f, 0.5f, 0.5f, 0.5f);
    const std::vector<ColorRGBAf> colors(4, half);
    // The count is passed apart from the colours, so a case can claim 3 while the array really
    // holds 4.
    struct Case { int format; int x, y, w, h, count; const char* message; };
    const char* const unsupported = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";
    // The order of the checks is format, positive size, array size, bounds. The third case breaks
    // both of the last two, with 3 colours for 2 x 2 and x = -1, and must report the array size.
    const Case cases[] = {
        // A compressed format is refused before the size is looked at.
        {kTexFormatDXT1, 0, 0, 0, 0, 0, unsupported},
        {kTexFormatRGBA32, 0, 0, 0, 1, 4, "Width and height must be positive"},
        {kTexFormatRGBA32, -1, 0, 2, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGBA32, -1, 0, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGBA32, 1, 0, 2, 1, 4, "Texture rectangle is out of bounds"},
        {kTexFormatBGRA32, 0, 0, 1, 1, 4, unsupported},
        {kTexFormatRGB565, 0, 0, 1, 1, 4, unsupported},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pixels(2 * 2 * 4, 0xEE);
        // A new capture for each case, so the count of 1 below covers this call alone.
        TestLogCapture log;
        EXPECT_FALSE(SetImagePixelBlock(pixels.data(), 2, 2, c.format, c.x, c.y, c.w, c.h, c.count, colors.data()))
            << c.message;
        EXPECT_EQ(log.Count(c.message), 1u) << c.message << " for format " << c.format;
        EXPECT_EQ(pixels, std::vector<uint8_t>(16, 0xEE)) << c.message;
    }
    // Colour r x width + c lands on texel (x + c, y + r).
    std::vector<uint8_t> rgb(2 * 2 * 3, 0);
    const ColorRGBAf ramp[2] = {ColorRGBAf(1, 0, 0, 1), ColorRGBAf(0, 0, 1, 1)};
    // A block one texel wide and two high at (1, 0): red goes to texel (1, 0) at byte 3, blue to
    // texel (1, 1) at byte 9, whose blue byte is 11.
    ASSERT_TRUE(SetImagePixelBlock(rgb.data(), 2, 2, kTexFormatRGB24, 1, 0, 1, 2, 2, ramp));
    EXPECT_EQ(rgb, (std::vector<uint8_t>{0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 255}));

    // The block reader takes BGRA32, which the writer refuses.
    const uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    ColorRGBAf read[2];
    ASSERT_TRUE(GetImagePixelBlock(bgra, 2, 1, kTexFormatBGRA32, 0, 0, 2, 1, read));
    EXPECT_NEAR(read[1].r * 255.0f, 70.0f, 1e-3f);
    EXPECT_NEAR(read[1].b * 255.0f, 50.0f, 1e-3f);
    EXPECT_NEAR(read[1].a * 255.0f, 80.0f, 1e-3f);
}
