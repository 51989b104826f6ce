/*
 * Checks the image code on buffers of a few pixels whose results can be worked out by hand:
 * channel masks, layout conversion, scaling, clearing, flipping, clipping, mip chains and block
 * padding. Each test keeps its pixels in a local vector or array, passes a view of it to the
 * function and compares the bytes afterwards. Many destinations start with a filler value, so
 * bytes that were skipped or written by mistake show up in the comparison. No graphics device is
 * involved.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Graphics/Image/Blitter.h"
#include "Runtime/Graphics/Image/Image.h"
#include "Runtime/Graphics/Image/ImageClearFlip.h"
#include "Runtime/Graphics/Image/PixelFormatDescriptor.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// One pixel in the source layout and the bytes it must become in the destination layout. The
// length of expected also sets the size of the destination buffer.
struct ConversionCase
{
    int sourceFormat;
    std::vector<uint8_t> source;
    int destinationFormat;
    std::vector<uint8_t> expected;
};
#include "Tests/Runtime/Graphics/Image/BlitCases.inc"

// The view borrows the vector's memory, so the vector must outlive it and must not be resized
// meanwhile. Rows are as long as the format's own row size for that width.
ImageReference View(int format, int width, int height, std::vector<uint8_t>& pixels)
{
    return ImageReference(format, width, height, GetRowBytesFromWidthAndFormat(width, format), pixels.data());
}
}

TEST(PixelFormatDescriptorTest, ChannelMasksAndEquality)
{
    struct Case { uint32_t mask; int count, top; };
    // 0xF800 covers bits 11 to 15, which makes five bits with 15 on top; 0x7E0 covers bits 5 to
    // 10. An empty mask has no top bit and reports 255.
    const Case cases[] = {{0xF800, 5, 15}, {0x7E0, 6, 10}, {0xFF000000u, 8, 31}, {0, 0, 255}};
    for (const Case& c : cases)
    {
        uint8_t count = 0, top = 0;
        AnalyzeChannelMask(c.mask, count, top);
        EXPECT_EQ(count, c.count) << std::hex << c.mask;
        EXPECT_EQ(top, c.top) << std::hex << c.mask;
    }
    const PixelFormatDescriptor alpha8 = GetPixelFormatDescriptor(kTexFormatAlpha8);
    EXPECT_TRUE(alpha8.IsLuminance());
    EXPECT_EQ(alpha8.GetLuminanceMask(), 0u);
    EXPECT_EQ(alpha8.alphaMask, 0xFFu);
    EXPECT_EQ(alpha8.topBits[kSlotRed], 0) << "a luminance layout's colour slots hold 0, not 255";
    EXPECT_TRUE(PixelFormatDescriptor::Equals(GetPixelFormatDescriptor(3), GetPixelFormatDescriptor(8)));
    EXPECT_FALSE(PixelFormatDescriptor::Equals(GetPixelFormatDescriptor(4), GetPixelFormatDescriptor(5)));
    EXPECT_FALSE(PixelFormatDescriptor::Equals(GetPixelFormatDescriptor(4), GetPixelFormatDescriptor(37)));
    // Equality does not depend on this bit count: a copy with the count altered still equals the
    // original.
    PixelFormatDescriptor changedCounts = GetPixelFormatDescriptor(4);
    changedCounts.bitCounts[0] = 1;
    EXPECT_TRUE(PixelFormatDescriptor::Equals(changedCounts, GetPixelFormatDescriptor(4)));
    EXPECT_FALSE(GetPixelFormatDescriptor(6).HasFlag(kPixelFormatInteger));
    // Block-compressed formats have no size per pixel, so 0 is the answer callers have to expect.
    EXPECT_EQ(GetPixelFormatDescriptor(kTexFormatDXT1).GetBitsPerPixel(), 0);
}

TEST(BlitterTest, ConversionsMatchTheIndependentTable)
{
    for (const ConversionCase& c : kConversionCases)
    {
        // The table is const and View needs writable memory, hence the copy.
        std::vector<uint8_t> source = c.source;
        // A byte the blit fails to write keeps 0x5A and so differs from the expected one.
        std::vector<uint8_t> destination(c.expected.size(), 0x5A);
        BlitImage(View(c.destinationFormat, 1, 1, destination), View(c.sourceFormat, 1, 1, source), kBlitScaleNone);
        EXPECT_EQ(destination, c.expected) << "format " << c.sourceFormat << " to " << c.destinationFormat;
    }
}

TEST(BlitterTest, WhiteIntoAnEightBitLuminanceLayoutGives254)
{
    PixelFormatDescriptor luminance;
    // One byte per pixel, all of it luminance, with an empty alpha mask.
    luminance.InitLuminanceAlpha(8, 0xFF, 0, kPixelFormatInteger);
    uint8_t white[3] = {255, 255, 255};
    uint8_t out = 0;
    BlitSurfaces(BlitSurface(1, 1, 1, luminance, &out), BlitSurface(1, 1, 3, GetPixelFormatDescriptor(3), white),
                 kBlitScaleNone);
    EXPECT_EQ(out, kWhiteLuminance);
    // Fixing the number as well keeps the constant and the conversion from drifting together
    // unnoticed.
    EXPECT_EQ(kWhiteLuminance, 254);
}

TEST(BlitterTest, BilinearSamplesAtTheFixedPointPositions)
{
    std::vector<uint8_t> source = {0, 100, 200, 255, 255, 50, 0, 0};
    std::vector<uint8_t> up(16, 0);
    BlitImage(View(kTexFormatRGBA32, 4, 1, up), View(kTexFormatRGBA32, 2, 1, source), kBlitScaleBilinear);
    // 0x5555 is 21845, just under a third of 65536. Three such steps add up to 65535, so four
    // samples reach from the first source column to just short of the second.
    EXPECT_EQ(kUpscaleStep, 0x5555u);
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(up[k * 4 + c], kUpscaled[k][c]) << "pixel " << k << " channel " << c;

    // Red runs 0, 100, 200, 40 across the columns. The single output pixel lies between 100 and
    // 200, whose mean is 150, and the outer columns take no part.
    std::vector<uint8_t> wide = {0, 0, 0, 0, 100, 0, 0, 0, 200, 0, 0, 0, 40, 0, 0, 0};
    std::vector<uint8_t> one(4, 0);
    BlitImage(View(kTexFormatRGBA32, 1, 1, one), View(kTexFormatRGBA32, 4, 1, wide), kBlitScaleBilinear);
    EXPECT_EQ(std::vector<uint8_t>(one.begin(), one.end()),
              std::vector<uint8_t>(kDownscaled, kDownscaled + 4)) << "halfway between the two middle columns";

    // An exact halving averages 2 x 2 blocks (known layout BGRA32 and general RGB24 alike).
    for (int format : {kTexFormatBGRA32, kTexFormatRGB24})
    {
        // Only the first byte of each pixel is set, so the same check serves both pixel sizes: (0
        // + 40 + 80 + 120) / 4 = 60.
        const int bpp = GetBytesPerPixel(format);
        std::vector<uint8_t> block(size_t(4 * bpp), 0);
        for (int p = 0; p < 4; ++p)
            block[size_t(p * bpp)] = uint8_t(p * 40); // 0, 40, 80, 120
        std::vector<uint8_t> half(size_t(bpp), 0);
        BlitImage(View(format, 1, 1, half), View(format, 2, 2, block), kBlitScaleBilinear);
        EXPECT_EQ(half[0], 60) << format;
    }
}

TEST(BlitterTest, UnscaledCopiesTouchOnlyTheSharedArea)
{
    std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6};          // 3 x 2 Alpha8
    std::vector<uint8_t> destination(2 * 3, 0xEE);             // 2 x 3
    // The two images share 2 x 2 pixels. Source row 0 gives 1, 2 and row 1 gives 4, 5; the third
    // source column is dropped and the third destination row keeps its filler.
    BlitImage(View(kTexFormatAlpha8, 2, 3, destination), View(kTexFormatAlpha8, 3, 2, source), kBlitScaleNone);
    EXPECT_EQ(destination, (std::vector<uint8_t>{1, 2, 4, 5, 0xEE, 0xEE}));

    // Point scaling samples the pixel under each centre.
    std::vector<uint8_t> wide = {10, 20, 30, 40};
    // Halving the width puts the two centres at 0.5 * 2 = 1 and 1.5 * 2 = 3, so columns 1 and 3
    // are taken, not 0 and 2.
    std::vector<uint8_t> narrow(2, 0);
    BlitImage(View(kTexFormatAlpha8, 2, 1, narrow), View(kTexFormatAlpha8, 4, 1, wide), kBlitScalePoint);
    EXPECT_EQ(narrow, (std::vector<uint8_t>{20, 40}));
}

TEST(BlitterTest, FloatLayoutsAreRefusedOutsideSameLayoutCopies)
{
    std::vector<uint8_t> floats(16 * 4, 7);
    std::vector<uint8_t> copy(16 * 4, 0);
    const PixelFormatDescriptor floatFormat = GetPixelFormatDescriptor(kTexFormatARGBFloat);
    // Between equal layouts the pixels are moved as plain bytes, so it does not matter what floats
    // the filler value 7 would make.
    BlitSurfaces(BlitSurface(2, 2, 32, floatFormat, copy.data()), BlitSurface(2, 2, 32, floatFormat, floats.data()),
                 kBlitScaleNone);
    EXPECT_EQ(copy, floats) << "same layout: rows copied 16 bytes per pixel";

    TestLogCapture log;
    std::vector<uint8_t> rgba(16, 0x33);
    // Any conversion out of a float layout logs the message and returns with the destination as it
    // was.
    BlitSurfaces(BlitSurface(2, 2, 8, GetPixelFormatDescriptor(4), rgba.data()),
                 BlitSurface(2, 2, 32, floatFormat, floats.data()), kBlitScaleNone);
    EXPECT_TRUE(log.Contains("Float blitting is not supported in the standalone player"));
    EXPECT_EQ(rgba, std::vector<uint8_t>(16, 0x33));
}

TEST(ImageClearTest, WritesOnlyTheSelectedChannels)
{
    struct Case { int format; ColorRGBA32 color; int flags; std::vector<uint8_t> before, after; };
    // Flag value 2 selects alpha alone, so it leaves RGB24 untouched and changes only the last
    // byte of RGBA32; 3 selects colour and alpha. Packed formats are stored low byte first: red in
    // RGB565 is 0xF800, stored as 00 F8, and the ARGB4444 case is 0xFF80, stored as 80 FF.
    const Case cases[] = {
        {kTexFormatRGB565, ColorRGBA32(255, 0, 0, 255), 3, {0x12, 0x34}, {0x00, 0xF8}},
        {kTexFormatRGB24, ColorRGBA32(9, 9, 9, 9), 2, {1, 2, 3}, {1, 2, 3}},
        {kTexFormatRGBA32, ColorRGBA32(9, 9, 9, 200), 2, {1, 2, 3, 4}, {1, 2, 3, 200}},
        {kTexFormatAlpha8, ColorRGBA32(255, 255, 255, 128), 3, {0}, {0x80}},
        {kTexFormatARGB4444, ColorRGBA32(255, 128, 0, 255), 3, {0, 0}, {0x80, 0xFF}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pixels = c.before;
        ClearImage(View(c.format, 1, 1, pixels), c.color, c.flags);
        EXPECT_EQ(pixels, c.after) << "format " << c.format;
    }
    TestLogCapture log;
    std::vector<uint8_t> floats(16, 1);
    // Float images cannot be cleared: the call logs and writes nothing.
    ClearSurface(BlitSurface(1, 1, 16, GetPixelFormatDescriptor(6), floats.data()), 0, 3);
    EXPECT_TRUE(log.Contains("Clearing float images not supported in player"));
    EXPECT_EQ(floats, std::vector<uint8_t>(16, 1));
}

TEST(ImageFlipTest, RowsExchangePlaces)
{
    std::vector<uint8_t> pixels = {1, 1, 1, 2, 2, 2, 3, 3, 3}; // 1 x 3 RGB24
    FlipImageY(View(kTexFormatRGB24, 1, 3, pixels));
    EXPECT_EQ(pixels, (std::vector<uint8_t>{3, 3, 3, 2, 2, 2, 1, 1, 1})) << "the middle row stays";
    // With a height of 1 there is no other row to exchange with.
    std::vector<uint8_t> single = {5, 6};
    FlipImageY(View(kTexFormatAlpha8, 2, 1, single));
    EXPECT_EQ(single, (std::vector<uint8_t>{5, 6}));
}

TEST(ImageTest, ViewsCarryPixelsOnlyForImageFormats)
{
    uint8_t pixels[64] = {};
    // The view drops the pointer it is given when the format is not an image format or a side is
    // 0, so a null data pointer is the sign of an unusable view.
    EXPECT_EQ(ImageReference(kTexFormatAlpha16, 2, 2, 4, pixels).data, nullptr);
    EXPECT_EQ(ImageReference(kTexFormatDXT1, 4, 4, 8, pixels).data, nullptr);
    EXPECT_EQ(ImageReference(kTexFormatRGBA32, 0, 4, 0, pixels).data, nullptr);
    const ImageReference view(kTexFormatRGBA32, 4, 4, 16, pixels);
    // The 10 x 10 request is cut to what remains of 4 x 4: width 4 - 1 = 3 and height 4 - 2 = 2.
    // The data moves on by one pixel and two rows, 4 + 2 * 16 = 36 bytes.
    const ImageReference clipped = view.ClipImage(1, 2, 10, 10);
    EXPECT_EQ(clipped.width, 3);
    EXPECT_EQ(clipped.height, 2);
    EXPECT_EQ(clipped.data, pixels + 4 + 2 * 16);
    // A start beyond the right edge gives an empty view instead of a negative width.
    const ImageReference outside = view.ClipImage(5, 0, 2, 2);
    EXPECT_EQ(outside.width, 0);
    EXPECT_EQ(outside.data, nullptr);
}

TEST(ImageTest, SetImageKeepsOrReplacesMemory)
{
    Image image(8, 8, kTexFormatRGBA32);
    uint8_t* const original = image.data;
    ASSERT_NE(original, nullptr);
    // 4 x 4 RGBA32 needs 64 of the 256 bytes held, so the memory stays and only the dimensions and
    // row size change.
    image.SetImage(4, 4, kTexFormatRGBA32, false);
    EXPECT_EQ(image.data, original) << "smaller without exact: kept";
    EXPECT_EQ(image.rowBytes, 16);
    image.SetImage(2, 2, kTexFormatRGBA32, true);
    // An exact request may be given any address by the allocator, so the test asks only that there
    // is memory.
    EXPECT_NE(image.data, nullptr);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.rowBytes, 8);
    // A format that carries no image keeps no pixels, though its size of 0 would fit.
    image.SetImage(4, 4, kTexFormatDXT1, false);
    EXPECT_EQ(image.data, nullptr);

    Image source(2, 1, kTexFormatRGBA32);
    const uint8_t texels[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    std::memcpy(source.data, texels, 8);
    // The size stays the same and each pixel's alpha moves to the front: 10, 20, 30, 40 becomes
    // 40, 10, 20, 30.
    source.Reformat(2, 1, kTexFormatARGB32, kBlitScaleNone);
    EXPECT_EQ(source.format, kTexFormatARGB32);
    EXPECT_EQ(std::vector<uint8_t>(source.data, source.data + 8), (std::vector<uint8_t>{40, 10, 20, 30, 80, 50, 60, 70}));
}

TEST(ImageTest, MipChainsAverageEachLevel)
{
    // 4 x 1 Alpha8: levels 2 x 1 and 1 x 1 follow level 0.
    std::vector<uint8_t> chain = {0, 100, 200, 40, 0xEE, 0xEE, 0xEE};
    // The buffer must hold the whole chain, 4 + 2 + 1 = 7 bytes. Level 1 is (0 + 100) / 2 = 50 and
    // (200 + 40) / 2 = 120, and level 2 averages those two to 85.
    CreateMipMap(chain.data(), 4, 1, 1, kTexFormatAlpha8);
    EXPECT_EQ(chain, (std::vector<uint8_t>{0, 100, 200, 40, 50, 120, 85}));
    std::vector<uint8_t> single = {9, 0xEE};
    CreateMipMap(single.data(), 1, 1, 1, kTexFormatAlpha8);
    EXPECT_EQ(single[1], 0xEE) << "a 1 x 1 image has no further level";
    // 2 x 2 x 2 volume: the next level averages the two slices' averages.
    std::vector<uint8_t> volume = {0, 0, 0, 0, 100, 100, 100, 100, 0xEE};
    // The slices average 0 and 100, so the single texel after the eight of level 0 becomes 50.
    CreateMipMap(volume.data(), 2, 2, 2, kTexFormatAlpha8);
    EXPECT_EQ(volume[8], 50);
}

TEST(ImageTest, EdgesRepeatAndBlocksPad)
{
    std::vector<uint8_t> pixels = {1, 2, 0, 3, 4, 0, 0, 0, 0}; // 3 x 3 Alpha8, content 2 x 2
    // Column 2 repeats column 1, then row 2 repeats row 1 with its extension, which fills the
    // corner with 4.
    ReplicateImageEdges(View(kTexFormatAlpha8, 3, 3, pixels), 2, 2);
    EXPECT_EQ(pixels, (std::vector<uint8_t>{1, 2, 2, 3, 4, 4, 3, 4, 4}));

    std::vector<uint8_t> block(8, 0xAB);
    std::vector<uint8_t> padded(2 * 2 * 8, 0xEE);
    // 8 x 8 DXT1 is four blocks of 8 bytes. The source fills the first and the remaining 24 bytes
    // are zeroed, not left as filler.
    PadCompressedImage(kTexFormatDXT1, block.data(), 4, 4, padded.data(), 8, 8, 1);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin(), padded.begin() + 8), block);
    EXPECT_EQ(std::vector<uint8_t>(padded.begin() + 8, padded.end()), std::vector<uint8_t>(24, 0));

    std::vector<uint8_t> dxt5(16, 0);
    // A DXT5 block is 8 bytes of alpha followed by a DXT1-style colour block. With all alpha bytes
    // 0xFF both endpoints are 255 and every index is 7, which also means 255, so the block is
    // opaque.
    ConvertDXT1BlocksToDXT5(block.data(), 4, 4, dxt5.data(), 4);
    EXPECT_EQ(std::vector<uint8_t>(dxt5.begin(), dxt5.begin() + 8), std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(std::vector<uint8_t>(dxt5.begin() + 8, dxt5.end()), block);
}
