/*
 * Runs Texture2D against a live GL context: size and format checks, device sizes, pixel access,
 * block-compressed reads, the serialized form, reload after a lost context and GL textures made
 * elsewhere. Most tests fill the pixel memory directly or through the setters, upload it and
 * compare what is drawn or read back. The fixture records each texture it creates and destroys
 * them all in TearDown, before the base fixture shuts down. Device limits are read from the global
 * gGraphicsCaps, so a test that depends on them sets them before InitTexture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"

namespace
{
class Texture2DTest : public GraphicsTest
{
protected:
    // The fixture keeps ownership. A test that destroys a texture itself must also take it off the
    // list, or TearDown would use a dead pointer.
    Texture2D* NewTexture()
    {
        Texture2D* texture = CreateTexture2D(kMemTexture, 4);
        m_Textures.push_back(texture);
        return texture;
    }
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            DestroyObjectByInstanceID(texture->GetInstanceID());
        GraphicsTest::TearDown();
    }
    std::vector<Texture2D*> m_Textures;
};

// Cuts one texel of four bytes out of a tightly packed image whose row 0 is the bottom row. With
// width 4, the texel (3, 1) starts at byte (1 x 4 + 3) x 4 = 28. The coordinates must lie inside
// the image.
std::vector<uint8_t> Pixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = (size_t(y) * width + x) * 4;
    return std::vector<uint8_t>(pixels.begin() + at, pixels.begin() + at + 4);
}

// A DXT1 block of one solid colour (both end colours equal, every index 0).
void SolidDXT1Block(uint8_t* block, uint16_t rgb565)
{
    // DXT1 stores its colours low byte first: red, 0xF800, becomes 00 F8, and green, 0x07E0,
    // becomes E0 07.
    block[0] = block[2] = uint8_t(rgb565);
    block[1] = block[3] = uint8_t(rgb565 >> 8);
    std::memset(block + 4, 0, 4);
}
}

TEST_F(Texture2DTest, InitTextureChecksSizeAndFormat)
{
    Texture2D* texture = NewTexture();
    struct Case { int width, height, format; const char* message; };
    // 10001 is one past the largest accepted side. The texts are compared with the logged ones
    // letter by letter, spelling included.
    const Case cases[] = {
        {10001, 1, kTexFormatRGBA32, "Texture has out of range widht / height"},
        {-1, 4, kTexFormatRGBA32, "Texture has out of range widht / height"},
        // 10000 x 10000 passes the size check: the format is looked at next.
        {10000, 10000, 20, "TextureFormat is invalid!"},
        {4, 4, 20, "TextureFormat is invalid!"},
    };
    // A valid 2 x 2 image comes first, so that each refused call has storage it could wrongly
    // lose.
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatRGB24));
    for (const Case& c : cases)
    {
        TestLogCapture log;
        EXPECT_FALSE(texture->InitTexture(c.width, c.height, c.format)) << c.width;
        EXPECT_TRUE(log.Contains(c.message)) << c.width << " " << testing::PrintToString(log.GetMessages());
        EXPECT_EQ(texture->GetDataWidth(), 2) << "a failed initialisation keeps the old storage";
        EXPECT_NE(texture->GetRawImageData(), nullptr);
    }
}

TEST_F(Texture2DTest, DeviceSizeFollowsNonPowerOfTwoSupport)
{
    struct Case { int npot; bool mipMap; int glWidth, glHeight, wrap; };
    // For 100 x 60, level 0 rounds up to the powers of two 128 x 64. Level 1 keeps the size only
    // without mipmaps, and then forces clamping. Level 2 keeps both the size and the repeat mode,
    // even with mipmaps.
    const Case cases[] = {{0, false, 128, 64, kTexWrapRepeat}, {1, false, 100, 60, kTexWrapClamp},
                          {1, true, 128, 64, kTexWrapRepeat}, {2, true, 100, 60, kTexWrapRepeat}};
    for (const Case& c : cases)
    {
        // Set before InitTexture, which works out the device size. Each case takes a new texture,
        // so a wrap mode forced by one case cannot leak into the next.
        gGraphicsCaps.npot = c.npot;
        Texture2D* texture = NewTexture();
        ASSERT_TRUE(texture->InitTexture(100, 60, kTexFormatRGBA32, c.mipMap ? kTextureCreateMipMap : 0));
        EXPECT_EQ(texture->GetGLWidth(), c.glWidth) << "npot " << c.npot;
        EXPECT_EQ(texture->GetGLHeight(), c.glHeight) << "npot " << c.npot;
        EXPECT_EQ(texture->GetWrapMode(), c.wrap) << "npot " << c.npot;
        // The texel size follows the device width, so a picture 100 wide gets 1/128 when it is
        // stretched to 128.
        EXPECT_FLOAT_EQ(texture->GetTexelSizeX(), 1.0f / c.glWidth);
    }
}

TEST_F(Texture2DTest, UploadedPixelsDrawOnTheDevice)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32));
    // With nearest sampling each probed point shows one pure texel; bilinear filtering would blend
    // neighbours and break the exact comparisons.
    texture->SetFilterMode(kTexFilterNearest);
    // Row 0 is the bottom row: red, green; top: blue, white (ARGB32 bytes A, R, G, B).
    const uint8_t argb[16] = {255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255};
    std::memcpy(texture->GetRawImageData(), argb, 16);
    texture->Apply(false, false);
    ASSERT_TRUE(texture->IsUploaded());
    const std::vector<uint8_t> target = DrawTexture(texture->GetTextureID());
    // Positions 10 and 50 fall into different halves of the target, so the four probes hit the
    // four texels. The target is read as RGBA: the alpha byte that came first in the source is
    // last here.
    EXPECT_EQ(Pixel(target, kSize, 10, 10), (std::vector<uint8_t>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(target, kSize, 50, 10), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(target, kSize, 10, 50), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(Pixel(target, kSize, 50, 50), (std::vector<uint8_t>{255, 255, 255, 255}));
}

// After a lost context the reload forgets the texture's old GL name instead of deleting it: the
// new context may already have given that name to something else.
TEST_F(Texture2DTest, AReloadAfterALostContextDeletesNoNameOfTheNewContext)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(2, 2, kTexFormatARGB32));
    texture->SetFilterMode(kTexFilterNearest);
    // All bytes are 255, so the picture is opaque white whatever the channel order.
    std::memset(texture->GetRawImageData(), 255, 16);
    texture->Apply(false, false);
    ASSERT_TRUE(texture->IsUploaded());
    // Remembered while the old context is alive; after the reload the map holds the new name.
    const unsigned oldName = TextureIDMap::QueryNativeTexture(texture->GetTextureID());
    ASSERT_NE(oldName, 0u);

    // Destroying the context takes its GL objects along, while the Texture2D still holds a name
    // from it.
    m_Context.Destroy();
    ASSERT_TRUE(m_Context.Create(kSize, kSize));
    // The new context hands out names from the start again, the old one among them.
    std::vector<GLuint> names(oldName);
    // Asks for as many names as the old name's value: if it was 3, three names are made, which
    // covers 3 when numbering starts at 1. The assertion below stops the test if the old name is
    // not among them.
    glGenTextures(GLsizei(names.size()), names.data());
    // glGenTextures only reserves names. glIsTexture answers true only after a name has been
    // bound, so without this loop the later check would fail even if nothing was deleted.
    for (GLuint name : names)
        glBindTexture(GL_TEXTURE_2D, name);
    ASSERT_TRUE(std::find(names.begin(), names.end(), oldName) != names.end());

    // The texture class's start-up wires the reload, as the player's start does.
    const GfxResourceReloadHooks savedHooks = GetGfxResourceReloadHooks();
    // Start-up writes to the global reload hooks, which is why they were copied first and are put
    // back right after the reload; later tests then find them as they were.
    GetClassCallbacks(Texture::kClassID)->initialize();
    GetGfxDevice().ReleaseAllResources();
    GetGfxResourceReloadHooks() = savedHooks;
    EXPECT_TRUE(glIsTexture(oldName)) << "the reload deleted a texture of the new context";
    const unsigned newName = TextureIDMap::QueryNativeTexture(texture->GetTextureID());
    EXPECT_NE(newName, 0u);
    // The texture must get a name of its own, not one the test already holds in the new context.
    EXPECT_TRUE(std::find(names.begin(), names.end(), newName) == names.end());
    const std::vector<uint8_t> target = DrawTexture(texture->GetTextureID());
    EXPECT_EQ(Pixel(target, kSize, 10, 10), (std::vector<uint8_t>{255, 255, 255, 255})) << "reloaded";
    glDeleteTextures(GLsizei(names.size()), names.data());
}

TEST_F(Texture2DTest, SizesTheDeviceCannotTakeGetAScaledAndAPaddedCopy)
{
    // Without support for other sizes, the 3 x 1 picture needs a device texture 4 wide.
    gGraphicsCaps.npot = 0;
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(3, 1, kTexFormatRGBA32));
    const uint8_t rgba[12] = {10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255};
    std::memcpy(texture->GetRawImageData(), rgba, 12);
    texture->UpdateImageDataDontTouchMipmap();
    ASSERT_TRUE(texture->IsAlternateUploaded());
    // GetTextureID answers with the padded copy once it exists; the stretched one is reached
    // through GetUnscaledTextureID.
    EXPECT_EQ(texture->GetTextureID(), texture->GetAlternateTextureID());
    // The padded copy: the picture in the corner, its last column repeated.
    const std::vector<uint8_t> padded = ReadTexture(texture->GetAlternateTextureID(), 4, 1);
    EXPECT_EQ(padded, (std::vector<uint8_t>{10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 30, 0, 0, 255}));
    // The main copy: stretched to 4 wide in 16.16 steps of 0xAAAA; the last column samples
    // 0x1FFFE, 30 weighted 0xFFFE against 20.
    const std::vector<uint8_t> scaled = ReadTexture(texture->GetUnscaledTextureID(), 4, 1);
    EXPECT_EQ(scaled[0], 10);
    // 20 + 10 x 0xFFFE / 0x10000 is about 29.9997, and the fraction is cut off, not rounded: 29.
    // The first column samples position 0 and stays 10.
    EXPECT_EQ(scaled[12], 29);
}

TEST_F(Texture2DTest, PixelsRoundTripAndWrap)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 2, kTexFormatRGBA32));
    std::vector<ColorRGBAf> colors(8);
    for (int i = 0; i < 8; ++i)
        colors[i] = ColorRGBAf(i / 7.0f, 0.5f, 1.0f, 1.0f);
    // The 8 is the number of colours handed over, which matches the 4 x 2 rectangle.
    texture->SetPixels(0, 0, 4, 2, 8, colors.data(), 0);
    std::vector<ColorRGBAf> read(8);
    ASSERT_TRUE(texture->GetPixels(0, 0, 4, 2, 0, read.data()));
    for (int i = 0; i < 8; ++i)
    {
        // Storing in 8 bits rounds to the nearest of 255 steps, so a value may come back up to
        // half a step away.
        EXPECT_NEAR(read[i].r, i / 7.0f, 0.5f / 255) << i;
        EXPECT_FLOAT_EQ(read[i].g, 128 / 255.0f) << "0.5 is written as 128";
    }
    // Repeat addressing: x = -1 reads column 3; clamp reads column 0.
    EXPECT_FLOAT_EQ(texture->GetPixel(0, -1, 0).r, read[3].r);
    texture->SetWrapMode(kTexWrapClamp);
    EXPECT_FLOAT_EQ(texture->GetPixel(0, -1, 0).r, read[0].r);

    std::vector<ColorRGBA32> pixels32(8);
    ASSERT_TRUE(texture->GetPixels32(0, pixels32.data()));
    EXPECT_EQ(pixels32[7], ColorRGBA32(255, 128, 255, 255));
    texture->Apply(false, false);
    // Texel (3, 1) is index 1 x 4 + 3 = 7, the last colour written, so the device copy is checked
    // against the same texel as pixels32[7].
    EXPECT_EQ(Pixel(ReadTexture(texture->GetTextureID(), 4, 2), 4, 3, 1), (std::vector<uint8_t>{255, 128, 255, 255}));
}

TEST_F(Texture2DTest, AccessErrorsAreReported)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(4, 4, kTexFormatRGBA32));
    ColorRGBAf colors[16];
    {
        TestLogCapture log;
        texture->SetPixel(1, 0, 0, ColorRGBAf(0, 0, 0, 0));
        EXPECT_TRUE(log.Contains("SetPixel called on an undefined image (valid values are 0 - 0"));
        EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 1, colors));
        // The counts run on within this one capture, so every further refused call must raise the
        // number by exactly one.
        EXPECT_EQ(log.Count("Invalid mip level"), 1u);
        // A level the texture does not have: the 2x2 pixels of level 1 would lie past the image.
        const std::vector<uint8_t> before(texture->GetRawImageData(), texture->GetRawImageData() + 64);
        // Level 0 fills all 64 bytes (4 x 4 x 4). A level 1 would start at byte 64, so an
        // unchecked write of these four pixels would leave the buffer.
        ColorRGBA32 level1[4] = {};
        texture->SetPixels32(1, level1, 4);
        EXPECT_EQ(log.Count("Invalid mip level"), 2u);
        EXPECT_FALSE(texture->GetPixels32(1, level1));
        EXPECT_EQ(log.Count("Invalid mip level"), 3u);
        ImageReference image;
        EXPECT_FALSE(texture->GetImageReference(&image, 0, 1));
        EXPECT_EQ(std::vector<uint8_t>(texture->GetRawImageData(), texture->GetRawImageData() + 64), before);
        // The refusal must leave the texture as it was: the calls below still work on the 4 x 4
        // RGBA32 image.
        EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT5, false));
        EXPECT_TRUE(log.Contains("Can't resize to a compressed texture format"));
        // Both coordinates are negative, yet the message names -2, the y value.
        EXPECT_FALSE(texture->GetPixels(-1, -2, 2, 2, 0, colors));
        EXPECT_TRUE(log.Contains("Texture rectangle is out of bounds (-2 < 0)")) << "the y check comes last";
    }
    // The second argument gives up the CPU copy after the upload. Everything below tests access to
    // a texture without pixels in memory.
    texture->Apply(false, true);
    EXPECT_EQ(texture->GetRawImageData(), nullptr) << "not readable: the pixels live only on the device";
    TestLogCapture log;
    // A read that is not possible answers opaque white, so the four channels add up to 4.
    const ColorRGBAf white = texture->GetPixel(0, 0, 0);
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    EXPECT_TRUE(log.Contains("is not readable, the texture memory can not be accessed from scripts"));
    std::vector<uint8_t> png;
    EXPECT_FALSE(texture->EncodeToPNG(png));
    // No run-time compressor: Compress only reports a texture that is not readable.
    texture->Compress(true);
    EXPECT_TRUE(log.Contains("is not readable, Compress will not work."));
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatRGBA32);
}

TEST_F(Texture2DTest, DXTReadsFindTheBlocksOfWidthsThatAreNotMultiplesOfFour)
{
    Texture2D* texture = NewTexture();
    // Six texels need two blocks across and eight need two down: four blocks of 8 bytes, 32 in
    // all.
    ASSERT_TRUE(texture->InitTexture(6, 8, kTexFormatDXT1));
    // Two blocks per block row: red, green / blue, white.
    const uint16_t colors[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
    for (int block = 0; block < 4; ++block)
        SolidDXT1Block(texture->GetRawImageData() + block * 8, colors[block]);
    // (5, 5) lies in block column 1 of block row 1: 1 x 2 + 1 = 3. Dividing the width without
    // rounding up would give one block per row and pick 1 x 1 + 1 = 2, the blue block.
    const ColorRGBAf topRight = texture->GetPixel(0, 5, 5);
    EXPECT_EQ(topRight.r + topRight.g + topRight.b, 3.0f) << "block 3 (white), not block 2 (blue)";
    const ColorRGBAf second = texture->GetPixel(0, 4, 0);
    EXPECT_EQ(second.g, 1.0f);
    EXPECT_EQ(second.r, 0.0f);
    ColorRGBAf block[4];
    // The 2 x 2 rectangle at (3, 3) straddles the corner where all four blocks meet, so each of
    // its texels is decoded from a different block.
    ASSERT_TRUE(texture->GetPixels(3, 3, 2, 2, 0, block));
    EXPECT_EQ(block[0].r, 1.0f) << "(3, 3) lies in the red block";
    EXPECT_EQ(block[3].b + block[3].g + block[3].r, 3.0f) << "(4, 4) lies in the white block";
}

TEST_F(Texture2DTest, SerializedFormRoundTripsAndRejectsMismatchedByteCounts)
{
    Texture2D* source = NewTexture();
    ASSERT_TRUE(source->InitTexture(2, 2, kTexFormatRGBA32, kTextureCreateMipMap));
    for (int i = 0; i < source->GetCompleteImageSize(); ++i)
        source->GetRawImageData()[i] = uint8_t(i * 3);
    // The pixels were filled with multiples of 3, which do not repeat within 20 bytes, so a
    // shifted or shortened copy would show in the comparison.
    DynamicArray<UInt8> bytes;
    WriteObjectToVector(*source, bytes, 0);

    Texture2D* copy = NewTexture();
    ReadObjectFromVector(*copy, bytes, 0);
    ASSERT_NE(copy->GetRawImageData(), nullptr);
    EXPECT_EQ(copy->GetCompleteImageSize(), 20) << "16 bytes of level 0 and 4 of level 1";
    EXPECT_TRUE(copy->HasMipMap());
    EXPECT_EQ(std::memcmp(copy->GetRawImageData(), source->GetRawImageData(), 20), 0);

    // A stored size that claims more than the picture holds: refused, no pixels kept.
    const size_t completeSizeAt = bytes.size() - 4 - 20 - 52 + 8;
    // The position is counted back from the end of the stream and depends on the field layout.
    // This assertion stops the test if the layout changes, before a wrong byte is altered.
    ASSERT_EQ(bytes[completeSizeAt], 20) << "m_CompleteImageSize in the stream";
    // One byte is enough: the stream now claims 200 bytes while it still carries 20.
    bytes[completeSizeAt] = 200;
    Texture2D* forged = NewTexture();
    TestLogCapture log;
    ReadObjectFromVector(*forged, bytes, 0);
    EXPECT_EQ(forged->GetRawImageData(), nullptr);
    EXPECT_EQ(forged->GetCompleteImageSize(), 0);
    EXPECT_TRUE(log.Contains("does not match its size and format"));
    // Uploading after the refused load has to cope with the missing pixels and leave no device
    // texture.
    forged->UploadTexture(false);
    EXPECT_FALSE(forged->IsUploaded());
}

TEST_F(Texture2DTest, NativeTexturesAreCheckedAndNeverDeleted)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    // The bind turns the reserved name into a real texture object; the checks with glIsTexture
    // rely on that.
    glBindTexture(GL_TEXTURE_2D, name);
    const uint8_t texel[4] = {1, 2, 3, 4};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);

    Texture2D* texture = NewTexture();
    {
        TestLogCapture log;
        // Neither value names a texture: one lies 1000 past the only name made here, the other is
        // negative. Each refusal logs once, hence the count of 2.
        EXPECT_FALSE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, intptr_t(name) + 1000)) << "not a texture";
        EXPECT_FALSE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, -5));
        EXPECT_EQ(log.Count("is not a texture of the graphics device"), 2);
    }
    ASSERT_TRUE(texture->InitTexture(1, 1, kTexFormatRGBA32, 0, 1, intptr_t(name)));
    EXPECT_EQ(texture->GetNativeTexturePtr(), intptr_t(name));
    // Destroyed here and not in TearDown, because the GL name must be checked afterwards. The
    // pop_back then keeps TearDown away from the dead object.
    DestroyObjectByInstanceID(texture->GetInstanceID());
    m_Textures.pop_back();
    EXPECT_TRUE(glIsTexture(name)) << "the engine did not make it, so it does not delete it";
    // The name belongs to the test, which must delete it itself.
    glDeleteTextures(1, &name);
}
