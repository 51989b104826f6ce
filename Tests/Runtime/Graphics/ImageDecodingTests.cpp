/*
 * Loads picture files from the fixture folder into a texture and compares the pixels with a raw
 * RGBA file stored beside each picture, named after it with .rgba added. Other tests cover what
 * the texture holds after bad or cut-off data, when its storage is reused and where the JPEG
 * library's messages go. Encoding is checked the other way round: a small texture is written as
 * PNG and a Python script reads it. All of them share one texture that is made for each test once
 * the device is up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/Graphics/ImageDecoding.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

namespace
{
// A file that cannot be opened gives an empty vector and no error, so some callers check for that
// before they use the bytes.
std::vector<uint8_t> ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(KORVA_TEST_FIXTURES) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The texture lives inside the device's lifetime: it is created after the base SetUp and destroyed
// before the base TearDown.
class ImageDecodingTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        m_Texture = CreateTexture2D(kMemTexture, 4);
    }
    void TearDown() override
    {
        DestroyObjectByInstanceID(m_Texture->GetInstanceID());
        GraphicsTest::TearDown();
    }
    // The texture's pixels as RGBA, top row first (the file's row order).
    std::vector<uint8_t> TopDownRGBA()
    {
        std::vector<uint8_t> rgba;
        // The texture stores its bottom row first, so counting y down gives the order of the
        // reference files.
        for (int y = m_Texture->GetDataHeight() - 1; y >= 0; --y)
            for (int x = 0; x < m_Texture->GetDataWidth(); ++x)
            {
                // GetPixel returns floats. Adding a half before truncating restores the stored
                // byte: 64 / 255 comes back as about 64.5 and becomes 64.
                const ColorRGBAf c = m_Texture->GetPixel(0, x, y);
                for (float v : {c.r, c.g, c.b, c.a})
                    rgba.push_back(uint8_t(v * 255.0f + 0.5f));
            }
        return rgba;
    }
    Texture2D* m_Texture = nullptr;
};
}

TEST_F(ImageDecodingTest, PNGsDecodeToPillowsPixels)
{
    struct Case { const char* name; int width, height; };
    // One texture takes all the pictures in turn, so each load also has to replace the previous
    // size.
    const Case cases[] = {
        {"rgb.png", 5, 3}, {"rgba.png", 4, 3}, {"palette_trns.png", 3, 2}, {"gray16_trns.png", 3, 2},
        {"interlaced.png", 9, 9},
    };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> bytes = ReadFixture(c.name);
        ASSERT_FALSE(bytes.empty()) << c.name;
        EXPECT_TRUE(LoadImageIntoTexture(*m_Texture, bytes.data(), bytes.size(), 0, false)) << c.name;
        // ARGB32 is the result for each of these PNGs, even for rgb.png.
        EXPECT_EQ(m_Texture->GetTextureFormat(), kTexFormatARGB32) << c.name;
        EXPECT_EQ(m_Texture->GetDataWidth(), c.width) << c.name;
        EXPECT_EQ(m_Texture->GetDataHeight(), c.height) << c.name;
        EXPECT_EQ(TopDownRGBA(), ReadFixture(std::string(c.name) + ".rgba")) << c.name;
        EXPECT_TRUE(m_Texture->IsUploaded()) << c.name;
    }
}

TEST_F(ImageDecodingTest, AGammaChunkIsCorrectedTowardsAScreenGammaOfTwo)
{
    // The expected pixels are the exact power law; the library's tables round within one step.
    const std::vector<uint8_t> bytes = ReadFixture("gamma_palette.png");
    ASSERT_TRUE(LoadImageIntoTexture(*m_Texture, bytes.data(), bytes.size(), 0, false));
    const std::vector<uint8_t> expected = ReadFixture("gamma_palette.png.rgba");
    const std::vector<uint8_t> decoded = TopDownRGBA();
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < decoded.size(); ++i)
        EXPECT_NEAR(decoded[i], expected[i], 1) << "byte " << i;
    // This is the red of the second pixel. The comparison above would still pass if the reference
    // file itself held uncorrected values; this line would not.
    EXPECT_NE(decoded[4], 64) << "64 is the uncorrected palette value";
}

TEST_F(ImageDecodingTest, JPEGsDecodeToPillowsPixelsWithinASmallTolerance)
{
    for (const char* name : {"color.jpg", "gray.jpg"})
    {
        const std::vector<uint8_t> bytes = ReadFixture(name);
        ASSERT_TRUE(LoadImageIntoTexture(*m_Texture, bytes.data(), bytes.size(), 0, false)) << name;
        // The gray picture is widened to RGB24 too.
        EXPECT_EQ(m_Texture->GetTextureFormat(), kTexFormatRGB24) << name;
        const std::vector<uint8_t> expected = ReadFixture(std::string(name) + ".rgba");
        const std::vector<uint8_t> decoded = TopDownRGBA();
        ASSERT_EQ(decoded.size(), expected.size()) << name;
        // JPEG decoders may round differently, so the largest difference over all bytes counts and
        // up to 2 is accepted.
        int worst = 0;
        for (size_t i = 0; i < decoded.size(); ++i)
            worst = std::max(worst, std::abs(int(decoded[i]) - int(expected[i])));
        EXPECT_LE(worst, 2) << name;
    }
}

TEST_F(ImageDecodingTest, SameSizeAndFormatReusesTheStorage)
{
    const std::vector<uint8_t> bytes = ReadFixture("rgb.png");
    ASSERT_TRUE(LoadImageIntoTexture(*m_Texture, bytes.data(), bytes.size(), 0, false));
    const uint8_t* storage = m_Texture->GetRawImageData();
    ASSERT_TRUE(LoadImageIntoTexture(*m_Texture, bytes.data(), bytes.size(), 0, false));
    // An equal pointer shows that the second load wrote into the memory it found.
    EXPECT_EQ(m_Texture->GetRawImageData(), storage);
}

TEST_F(ImageDecodingTest, JunkAndCutOffDataReportFailure)
{
    const uint8_t junk[] = "neither a JPEG nor a PNG";
    // Data that cannot be decoded makes the load fail, yet the texture does not keep its old
    // content: it gets an 8 x 8 RGB24 picture, 8 * 8 * 3 = 192 bytes.
    EXPECT_FALSE(LoadImageIntoTexture(*m_Texture, junk, sizeof(junk), 0, false));
    ASSERT_EQ(m_Texture->GetTextureFormat(), kTexFormatRGB24);
    ASSERT_EQ(m_Texture->GetCompleteImageSize(), 192) << "the 8 x 8 question-mark picture";
    const uint8_t* pixels = m_Texture->GetRawImageData();
    // The picture is red and white only, so a green byte of 0 marks red. Pixel (2, 7) is tested at
    // byte (7 * 8 + 2) * 3 + 1 = 175.
    auto isRed = [&](int x, int y) { return pixels[(y * 8 + x) * 3 + 1] == 0; };
    // Stored row 7 (the top) is W W R R R R W W; row 2 is all white; row 0 W W W R R W W W.
    EXPECT_TRUE(!isRed(1, 7) && isRed(2, 7) && isRed(5, 7) && !isRed(6, 7));
    for (int x = 0; x < 8; ++x)
        EXPECT_FALSE(isRed(x, 2)) << x;
    EXPECT_TRUE(isRed(3, 0) && isRed(4, 0) && !isRed(2, 0));
    EXPECT_TRUE(m_Texture->IsUploaded()) << "the error picture is uploaded";

    EXPECT_FALSE(LoadImageIntoTexture(*m_Texture, nullptr, 0, 0, false));

    const std::vector<uint8_t> cut = ReadFixture("truncated.jpg");
    TestLogCapture log;
    // A JPEG that ends early also reports failure but keeps the part that was decoded, so the
    // width is the picture's 16 and not the error picture's 8.
    EXPECT_FALSE(LoadImageIntoTexture(*m_Texture, cut.data(), cut.size(), 0, false));
    EXPECT_EQ(m_Texture->GetDataWidth(), 16) << "the rows the data held are kept";
    EXPECT_TRUE(log.Contains("The JPEG data ends before the picture does"));

    const std::vector<uint8_t> png = ReadFixture("rgb.png");
    // A PNG cut short by 20 bytes keeps nothing and ends with the error picture.
    EXPECT_FALSE(LoadImageIntoTexture(*m_Texture, png.data(), png.size() - 20, 0, false)) << "a cut-off PNG";
    EXPECT_EQ(m_Texture->GetCompleteImageSize(), 192);
}

TEST_F(ImageDecodingTest, EncodedPNGsReadBackInPillow)
{
    // The check needs Python with Pillow, so it is skipped where either is absent.
    if (access("/usr/bin/python3", X_OK) != 0 || std::system("/usr/bin/python3 -c 'import PIL' 2>/dev/null") != 0)
        GTEST_SKIP() << "Pillow is not installed";
    struct Case { int format; std::vector<uint8_t> bottomRow, topRow; const char* mode; const char* topDownHex; };
    // The hex lists the top row first, while the stored rows start at the bottom. In the RGB565
    // case the top row is 0x07E0 and 0: six green bits of 63 shifted up by two give fc, and a full
    // five-bit channel gives f8, so the low bits are left at zero.
    const Case cases[] = {
        // Alpha8 becomes RGBA with black colour; RGB565 0xF800 (red) and 0x001F (blue) become RGB.
        {kTexFormatAlpha8, {0x10, 0x20}, {0x30, 0x40}, "RGBA", "000000300000004000000010" "00000020"},
        {kTexFormatRGB565, {0x00, 0xF8, 0x1F, 0x00}, {0xE0, 0x07, 0x00, 0x00}, "RGB", "00fc00000000f8000000" "00f8"},
    };
    for (const Case& c : cases)
    {
        ASSERT_TRUE(m_Texture->InitTexture(2, 2, c.format));
        std::vector<uint8_t> stored = c.bottomRow;
        stored.insert(stored.end(), c.topRow.begin(), c.topRow.end());
        std::copy(stored.begin(), stored.end(), m_Texture->GetRawImageData());
        std::vector<uint8_t> png;
        ASSERT_TRUE(m_Texture->EncodeToPNG(png)) << c.format;
        // The folder object stays in scope until the script has read the file.
        const TemporaryFolder folder("korva-png");
        ASSERT_FALSE(folder.Path().empty());
        const std::string path = folder.File("encoded.png");
        ASSERT_TRUE(WriteBytesToFile(png.data(), int(png.size()), path));
        const std::string command = std::string("/usr/bin/python3 ") + KORVA_TEST_FIXTURES + "/check_png.py " + path +
                                    " " + c.mode + " 2 2 " + c.topDownHex;
        // The script's exit status is the verdict, and 0 means that mode, size and pixels matched.
        EXPECT_EQ(std::system(command.c_str()), 0) << "format " << c.format;
    }
}

// The JPEG library's messages reach the engine's log, never stderr; telling a PNG from a JPEG and
// the end of the data (reported by the load itself) log nothing of the library's.
TEST_F(ImageDecodingTest, JPEGLibraryMessagesGoToTheLogOnly)
{
    // FF D8 is the marker that starts a JPEG, so the data is taken for one, and the library then
    // meets text where the next marker should be.
    const std::vector<uint8_t> corrupt = {0xFF, 0xD8, 'n', 'o', 't', ' ', 'a', ' ', 'm', 'a', 'r', 'k', 'e', 'r'};
    struct Case { const char* name; std::vector<uint8_t> bytes; bool libraryLogs; };
    const Case cases[] = {
        {"a PNG", ReadFixture("rgb.png"), false},
        {"a cut-off JPEG", ReadFixture("truncated.jpg"), false},
        {"a JPEG start with junk after it", corrupt, true},
    };
    for (const Case& c : cases)
    {
        ASSERT_FALSE(c.bytes.empty()) << c.name;
        TestLogCapture log;
        testing::internal::CaptureStderr();
        // The result is ignored because only the messages matter here; both captures are already
        // running when the load starts.
        LoadImageIntoTexture(*m_Texture, c.bytes.data(), c.bytes.size(), 0, false);
        // Ends the capture before the checks, so their own failure output is not swallowed.
        const std::string stderrText = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stderrText, "") << c.name;
        EXPECT_EQ(log.Contains("JPEG: "), c.libraryLogs) << c.name;
        EXPECT_FALSE(log.Contains("Not a JPEG file")) << c.name;
    }
}
