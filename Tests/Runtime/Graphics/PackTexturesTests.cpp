/*
 * Packs small textures with known bytes into one atlas and checks the returned rectangles, the
 * atlas size and format, and the copied texels. The fixture creates the sources and a 1 x 1 atlas,
 * which a successful pack resizes. Rectangles come back as fractions of the atlas, in the order of
 * the sources, so the tests multiply them by the atlas size to find where a source landed. Where a
 * source ends up is not fixed, so the tests look its position up instead of assuming it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Graphics/PackTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
// Owns each texture made through NewTexture, the atlas included, so a test may leave early on a
// failed assertion without cleaning up.
class PackTexturesTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // One test lowers this limit to 512, so it is set again before each test.
        gGraphicsCaps.maxTextureSize = 4096;
        m_Atlas = NewTexture(1, 1, kTexFormatARGB32, false);
    }
    void TearDown() override
    {
        // The atlas is in this list too and needs no deletion of its own.
        for (Texture2D* texture : m_Textures)
            DeleteObject(texture);
        GraphicsTest::TearDown();
    }

    // Every byte of the pixel storage is seed + its index (mod 256).
    Texture2D* NewTexture(int width, int height, int format, bool mipMaps, int seed = 0)
    {
        Texture2D* texture = CreateTexture2D(kMemTexture, kDefaultAwakeFromLoad);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(texture->InitTexture(width, height, format, mipMaps ? kTextureCreateMipMap : 0, 1));
        uint8_t* data = texture->GetRawImageData();
        for (int i = 0; i < texture->GetCompleteImageSize(); ++i)
            data[i] = uint8_t(seed + i);
        m_Textures.push_back(texture);
        return texture;
    }

    std::vector<Texture2D*> m_Textures;
    Texture2D* m_Atlas = nullptr;
};

// Turns rectangles into sorted number lists, so that a set of rectangles can be compared whatever
// order the packer placed them in.
std::vector<std::vector<float>> Sorted(const std::vector<Rectf>& rects)
{
    std::vector<std::vector<float>> values;
    for (const Rectf& r : rects)
        values.push_back({r.x, r.y, r.width, r.height});
    std::sort(values.begin(), values.end());
    return values;
}
}

TEST_F(PackTexturesTest, FourEqualTexturesTakeTheQuarters)
{
    std::vector<Texture2D*> sources;
    for (int i = 0; i < 4; ++i)
        sources.push_back(NewTexture(64, 64, kTexFormatARGB32, false, i * 40));
    std::vector<Rectf> rects;
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, sources, rects, 0, true, false));
    EXPECT_EQ(m_Atlas->GetDataWidth(), 128);
    EXPECT_EQ(m_Atlas->GetDataHeight(), 128);
    EXPECT_EQ(m_Atlas->GetTextureFormat(), kTexFormatARGB32);
    const std::vector<std::vector<float>> quarters = {
        {0, 0, 0.5f, 0.5f}, {0, 0.5f, 0.5f, 0.5f}, {0.5f, 0, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}};
    EXPECT_EQ(Sorted(rects), quarters);
    // Each source's pixels sit in its quarter.
    for (size_t i = 0; i < sources.size(); ++i)
    {
        // Fractions back to texels: 0.5 x 128 = 64, the start of the second half.
        const int x = int(rects[i].x * 128), y = int(rects[i].y * 128);
        // The first texel, one in the last row at (17, 63), and the last at (63, 63): a wrong
        // offset or row length shows in at least one.
        for (const int texel : {0, 63 * 64 + 17, 64 * 64 - 1})
        {
            const ColorRGBAf expected = sources[i]->GetPixel(0, texel % 64, texel / 64);
            const ColorRGBAf actual = m_Atlas->GetPixel(0, x + texel % 64, y + texel / 64);
            EXPECT_EQ(actual.r, expected.r) << "source " << i << " texel " << texel;
            EXPECT_EQ(actual.a, expected.a) << "source " << i << " texel " << texel;
        }
    }
}

TEST_F(PackTexturesTest, RepeatedAndMissingEntries)
{
    Texture2D* texture = NewTexture(16, 8, kTexFormatARGB32, false);
    Texture2D* other = NewTexture(8, 8, kTexFormatARGB32, false);
    std::vector<Rectf> rects;
    // A null entry keeps its place and gets an empty rectangle, so the results still line up with
    // the sources by index.
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {texture, nullptr, other, texture}, rects, 2, true, false));
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(rects[0], rects[3]) << "the same texture shares one rectangle";
    EXPECT_EQ(rects[1], Rectf(0, 0, 0, 0));
    EXPECT_NE(rects[0], rects[2]);
}

TEST_F(PackTexturesTest, LargeSourcesAreHalvedToTheMaximum)
{
    Texture2D* wide = NewTexture(2048, 512, kTexFormatDXT1, false);
    std::vector<Rectf> rects;
    // Only the side that is too long shrinks: 2048 is halved to 1024 while 512 stays, as the full
    // rectangle over a 1024 x 512 atlas shows.
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {wide}, rects, 0, false, false));
    EXPECT_EQ(m_Atlas->GetDataWidth(), 1024);
    EXPECT_EQ(m_Atlas->GetDataHeight(), 512);
    EXPECT_EQ(m_Atlas->GetTextureFormat(), kTexFormatARGB32) << "a reduced source is copied uncompressed";
    EXPECT_EQ(rects[0], Rectf(0, 0, 1, 1));

    gGraphicsCaps.maxTextureSize = 512;
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {wide}, rects, 0, false, false));
    EXPECT_EQ(m_Atlas->GetDataWidth(), 512) << "the device's maximum size limits the atlas";
}

TEST_F(PackTexturesTest, DXT1AndDXT5SourcesGiveADXT5Atlas)
{
    // Different seeds give the two sources different bytes, so a block copied from the wrong one
    // is noticed.
    Texture2D* dxt1 = NewTexture(8, 8, kTexFormatDXT1, true, 1);
    Texture2D* dxt5 = NewTexture(8, 8, kTexFormatDXT5, true, 101);
    std::vector<Rectf> rects;
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {dxt1, dxt5}, rects, 0, false, false));
    ASSERT_EQ(m_Atlas->GetTextureFormat(), kTexFormatDXT5);
    const int width = m_Atlas->GetDataWidth();
    const uint8_t* atlas = m_Atlas->GetRawImageData();
    // The DXT1 source's first block: an opaque alpha block, then its colour block.
    const int x = int(rects[0].x * float(width)), y = int(rects[0].y * float(m_Atlas->GetDataHeight()));
    // DXT data is stored in blocks of 4 x 4 texels, 16 bytes each in DXT5. In an atlas 16 texels
    // wide, a source at x = 8, y = 0 starts at block 2, byte 32.
    const uint8_t* block = atlas + (size_t(y / 4) * size_t(width / 4) + size_t(x / 4)) * 16;
    // With both alpha end points at 255 and all index bits set, each of the 16 texels takes index
    // 7, which means 255 in this mode.
    EXPECT_EQ(std::vector<uint8_t>(block, block + 8), std::vector<uint8_t>(8, 0xFF));
    // A DXT1 block is just the 8 colour bytes, which DXT5 keeps in the second half of its block.
    EXPECT_EQ(std::memcmp(block + 8, dxt1->GetRawImageData(), 8), 0);
    const int x5 = int(rects[1].x * float(width)), y5 = int(rects[1].y * float(m_Atlas->GetDataHeight()));
    const uint8_t* block5 = atlas + (size_t(y5 / 4) * size_t(width / 4) + size_t(x5 / 4)) * 16;
    EXPECT_EQ(std::memcmp(block5, dxt5->GetRawImageData(), 16), 0) << "DXT5 blocks are copied as they are";

    Texture2D* plain = NewTexture(8, 8, kTexFormatDXT1, false, 7);
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {dxt1, plain}, rects, 0, false, false));
    EXPECT_EQ(m_Atlas->GetTextureFormat(), kTexFormatARGB32) << "a source with mipmaps and one without";
}

TEST_F(PackTexturesTest, SourcesThatNeverFitGiveFalseAndLeaveTheAtlas)
{
    std::vector<Texture2D*> sources;
    // Five sources of 16 texels need 80, and an 8 x 8 atlas has 64, so no arrangement can work.
    for (int i = 0; i < 5; ++i)
        sources.push_back(NewTexture(4, 4, kTexFormatARGB32, false));
    std::vector<Rectf> rects;
    EXPECT_FALSE(PackTextures(*m_Atlas, 8, sources, rects, 0, true, false));
    EXPECT_EQ(m_Atlas->GetDataWidth(), 1) << "the atlas is left as it was";
    sources.pop_back();
    EXPECT_TRUE(PackTextures(*m_Atlas, 8, sources, rects, 0, true, false)) << "four fit in 8 x 8";
}

TEST_F(PackTexturesTest, AnUnreadableSourceLeavesItsAreaCleared)
{
    Texture2D* readable = NewTexture(8, 8, kTexFormatARGB32, false, 50);
    Texture2D* locked = NewTexture(8, 8, kTexFormatARGB32, false, 90);
    // From here on the pixels can't be read back on the CPU; the next line makes sure of it, or
    // the test would prove nothing.
    locked->Apply(false, true);
    ASSERT_EQ(locked->GetRawImageData(), nullptr);
    TestLogCapture log;
    std::vector<Rectf> rects;
    // An unreadable source does not fail the pack: it still gets its rectangle, and the loss is
    // logged once.
    ASSERT_TRUE(PackTextures(*m_Atlas, 1024, {readable, locked}, rects, 0, false, false));
    EXPECT_EQ(log.Count("Could not read texture data for texture"), 1);
    const int x = int(rects[1].x * float(m_Atlas->GetDataWidth())), y = int(rects[1].y * float(m_Atlas->GetDataHeight()));
    // The locked source's alpha bytes are 90 + 4 x n (mod 256), which is never 0, so a single
    // copied texel would be caught.
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(m_Atlas->GetPixel(0, x + column, y + row).a, 0.0f) << column << ", " << row;
}
