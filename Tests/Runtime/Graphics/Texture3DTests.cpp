/*
 * Checks the memory side of Texture3D: limits on shape, format and total size, the layout of mip
 * levels, and loading from a stream. The pixels of all levels sit in one block, each level stored
 * as an image whose rows run through the slices in turn. Tests write through the pixel setters or
 * the raw memory and look at the bytes, since this device takes no volume textures. The fixture
 * owns the textures and destroys them before the base fixture shuts down.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Graphics/Texture3D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
class Texture3DTest : public GraphicsTest
{
protected:
    Texture3D* NewTexture()
    {
        // Made by class ID through the object system, so TearDown can destroy it by instance ID.
        Texture3D* texture = static_cast<Texture3D*>(
            Object::CreateInstanceOfClass(Texture3D::kClassID, 0, kMemTexture, kCreateObjectDefault));
        m_Textures.push_back(texture);
        return texture;
    }
    void TearDown() override
    {
        for (Texture3D* texture : m_Textures)
            DestroyObjectByInstanceID(texture->GetInstanceID());
        GraphicsTest::TearDown();
    }
    std::vector<Texture3D*> m_Textures;
};
}

TEST_F(Texture3DTest, InitChecksShapeFormatAndRange)
{
    Texture3D* texture = NewTexture();
    struct Case { int width, height, depth, format; const char* message; };
    // Each row expects one message. The first combines a width of 3 with the format number 20 and
    // expects the complaint about the size.
    const Case cases[] = {
        {3, 4, 4, 20, "Texture3D has non-power of two size"},
        {4, 4, 4, kTexFormatDXT1, "Invalid texture foramt for Texture3D"},
        {2048, 1, 1, kTexFormatAlpha8, "Texture3D has out of range widht / height / depth"},
    };
    for (const Case& c : cases)
    {
        TestLogCapture log;
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.depth, c.format, false));
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // 1024^3 texels of 4 bytes with mips do not fit the 32-bit size: refused, nothing allocated short.
    TestLogCapture log;
    // 2^30 texels of 4 bytes are 2^32 bytes, one more than 32 bits can hold, even before the mip
    // levels are added.
    EXPECT_FALSE(texture->InitTexture(1024, 1024, 1024, kTexFormatRGBA32, true));
    EXPECT_EQ(texture->GetImageData(), nullptr);

    ASSERT_TRUE(texture->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    // The sides halve from 4 to 2 to 1, which makes three levels.
    EXPECT_EQ(texture->CountMipmaps(), 3);
    EXPECT_EQ(texture->GetDataSize(), 292u) << "(64 + 8 + 1) x 4";
}

TEST_F(Texture3DTest, LevelsAreWrittenAsSliceStacks)
{
    Texture3D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 4, 4, kTexFormatRGBA32, true));
    // Level 1 is a 2 x 4 image: two rows per slice, two slices.
    std::vector<ColorRGBAf> colors(8, ColorRGBAf(1, 0, 0, 1));
    // Index 7 is the last texel: column 1, row 1 of slice 1, or row 3 of the 2 x 4 image. Its own
    // colour shows that the second slice is stored too.
    colors[7] = ColorRGBAf(0, 0, 1, 1);
    texture->SetPixels(8, colors.data(), 1);
    // Level 1 follows the 64 texels of level 0, at 64 x 4 = 256 bytes.
    const uint8_t* level1 = texture->GetImageData() + texture->GetLevelOffset(1);
    EXPECT_EQ(texture->GetLevelOffset(1), 256u);
    EXPECT_EQ(level1[0], 255);
    // Texel 7 starts at byte 28, and its third byte is blue.
    EXPECT_EQ(level1[7 * 4 + 2], 255);
    std::vector<ColorRGBAf> read(8);
    ASSERT_TRUE(texture->GetPixels(read.data(), 1));
    EXPECT_EQ(read[7].b, 1.0f);
    TestLogCapture log;
    // Levels 0 to 2 exist, so 3 is the first number past the end.
    EXPECT_FALSE(texture->GetPixels(read.data(), 3));
    EXPECT_TRUE(log.Contains("Invalid mip level"));
    texture->Apply(true);
    EXPECT_FALSE(texture->IsUploaded()) << "the OpenGL ES device has no volume textures";
}

TEST_F(Texture3DTest, StoredSizesThatDisagreeWithTheBytesAreRefused)
{
    Texture3D* source = NewTexture();
    ASSERT_TRUE(source->InitTexture(2, 2, 2, kTexFormatAlpha8, false));
    for (int i = 0; i < 8; ++i)
        source->GetImageData()[i] = uint8_t(i + 1);
    // The source holds 1 to 8, none of them zero, so a copy that was merely allocated and cleared
    // would not pass.
    DynamicArray<UInt8> bytes;
    WriteObjectToVector(*source, bytes, 0);
    Texture3D* copy = NewTexture();
    ReadObjectFromVector(*copy, bytes, 0);
    ASSERT_EQ(copy->GetDataSize(), 8u);
    EXPECT_EQ(copy->GetImageData()[7], 8);

    // The width stored as 4 would make 32 bytes of 8.
    const size_t widthAt = bytes.size() - (8 + 4) - 16 - 4 - 4 - 4 - 4 - 4 - 4;
    // The offset is counted back over the pixel bytes and the fields behind the width. If the
    // layout changes, this stops the test before another field is altered.
    ASSERT_EQ(bytes[widthAt], 2);
    bytes[widthAt] = 4;
    Texture3D* forged = NewTexture();
    TestLogCapture log;
    ReadObjectFromVector(*forged, bytes, 0);
    // A refused load keeps no pixels at all, not a shortened picture.
    EXPECT_EQ(forged->GetImageData(), nullptr);
    EXPECT_TRUE(log.Contains("does not match its size and format"));
}
