// Dynamic fonts' faces and glyphs against FreeType read independently, the system font map
// against fontconfig, and the order in which a font looks for a character's face.
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

namespace
{
// One glyph as the reference program prints it. The members stand in the order of the printed
// columns, which the reading loop follows.
struct ReferenceGlyph
{
    int code = 0;
    int advance = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int rows = 0;
    std::string coverage; // hex, "-" when empty
};

// Runs the reference program once for all codes and parses one glyph per line. Reading stops at
// the first record that does not parse, so callers compare the number of results with the number
// of codes before using them.
std::vector<ReferenceGlyph> ReferenceGlyphs(const std::string& path, int size, const std::vector<int>& codes)
{
    // The path is quoted so that one with spaces stays a single argument.
    std::string arguments = "glyphs '" + path + "' " + std::to_string(size);
    for (int code : codes)
    {
        arguments += ' ';
        arguments += std::to_string(code);
    }
    std::istringstream lines(RunFontReference(arguments));
    std::vector<ReferenceGlyph> glyphs;
    ReferenceGlyph glyph;
    // Extraction skips white space, so a blank coverage would swallow the next line's code; the
    // "-" placeholder keeps the columns in step.
    while (lines >> glyph.code >> glyph.advance >> glyph.left >> glyph.top >> glyph.width >> glyph.rows >> glyph.coverage)
        glyphs.push_back(glyph);
    return glyphs;
}

// Writes two digits per pixel, high half first, so 0x5A becomes "5a". Rows start pitch bytes
// apart, which can be more than the width, and bytes past the width are left out. An image without
// pixels gives "-", as in the reference.
std::string Hex(const UInt8* rows, int width, int height, int pitch)
{
    static const char* const kDigits = "0123456789abcdef";
    std::string hex;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const UInt8 value = rows[ptrdiff_t(y) * pitch + x];
            hex += kDigits[value >> 4];
            hex += kDigits[value & 15];
        }
    }
    return hex.empty() ? "-" : hex;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class DynamicFontFaceTest : public DynamicFontTest
{
};

TEST_F(DynamicFontFaceTest, GlyphImagesAndMetricsMatchFreeTypeRegularAndBold)
{
    // Besides plain letters there are a descender, a comma, a space that has no image, and two
    // characters outside ASCII.
    const std::vector<int> codes = {'A', 'g', 'W', 'j', '%', ',', ' ', 0xE9, 0x20AC};
    struct Style
    {
        int style;
        const char* pattern;
    };
    const Style styles[] = {{0, "DejaVu Sans"}, {kFontStyleBold, "DejaVu Sans:bold"}};
    for (const Style& style : styles)
    {
        const OSFontFile file = MatchFont(style.pattern);
        ASSERT_TRUE(FileExists(file.path)) << style.pattern;
        for (int size : {12, 16, 32})
        {
            // The font is given only the family name. Bold is asked for through the style argument
            // of RenderGlyph, so this also tests that the right file is chosen.
            Font& font = *NewDynamicFont({"DejaVu Sans"}, size);
            const std::vector<ReferenceGlyph> expected = ReferenceGlyphs(file.path, size, codes);
            // Stops here if a record is missing, since the loop below would otherwise quietly
            // check fewer glyphs.
            ASSERT_EQ(expected.size(), codes.size());
            for (const ReferenceGlyph& reference : expected)
            {
                SCOPED_TRACE(testing::Message() << style.pattern << " size " << size << " code " << reference.code);
                RenderedGlyph glyph;
                // Size 0 stands for the font's own size, which is why the metrics can be compared
                // with a reference made at that size.
                const UInt8* rows = font.RenderGlyph(reference.code, 0, style.style, glyph);
                EXPECT_EQ(glyph.advance, float(reference.advance));
                EXPECT_EQ(glyph.width, reference.width);
                EXPECT_EQ(glyph.rows, reference.rows);
                // A glyph such as the space has an advance but no pixels: the result is null, and
                // there is neither a rectangle nor coverage to compare.
                if (reference.width * reference.rows == 0)
                {
                    EXPECT_EQ(rows, nullptr);
                    continue;
                }
                ASSERT_NE(rows, nullptr);
                // The rectangle starts at the top edge and has a negative height, because y points
                // up while rows run down. A top of 12 with 12 rows reaches down to 0.
                EXPECT_EQ(glyph.vert, Rectf(float(reference.left), float(reference.top), float(reference.width),
                                            -float(reference.rows)));
                EXPECT_EQ(Hex(rows, glyph.width, glyph.rows, glyph.pitch), reference.coverage);
            }
        }
    }
}

TEST_F(DynamicFontFaceTest, GlyphsSitRelativeToTheAscent)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    const std::vector<ReferenceGlyph> expected = ReferenceGlyphs(MatchFont("DejaVu Sans").path, 16, {'A'});
    ASSERT_EQ(expected.size(), 1u);
    // The ascent is subtracted from the glyph's top: with a top of 12, y would be 12 - 15 = -3.
    font.SetAscent(15.0f);
    RenderedGlyph glyph;
    ASSERT_NE(font.RenderGlyph('A', 16, 0, glyph), nullptr);
    EXPECT_EQ(glyph.vert.y, float(expected[0].top) - 15.0f);
}

TEST_F(DynamicFontFaceTest, SystemFontMapHoldsTheFacesFontconfigMatches)
{
    const OSFontMap& map = GetOSFontMap();
    struct Case
    {
        const char* family;
        int style;
        const char* pattern;
    };
    const Case cases[] = {
        {"DejaVu Sans", kFontStyleBold, "DejaVu Sans:bold"},
        {"DejaVu Sans", 0, "DejaVu Sans"},
        {"DejaVu Sans", kFontStyleItalic, "DejaVu Sans:italic"},
        {"DejaVu Sans", kFontStyleBold | kFontStyleItalic, "DejaVu Sans:bold:italic"},
        // Names of the fallback list this system lacks stand in for faces fontconfig picks.
        {"Arial", 0, "Arial"},
        {"Arial", kFontStyleBold, "Arial:bold"},
        {"Gulim", 0, "Gulim:lang=ko"},
        {"Heiti TC", 0, "Heiti TC:lang=zh-tw"},
    };
    // The face index is compared as well as the path, because one collection file can hold several
    // faces.
    for (const Case& c : cases)
    {
        const OSFontFile expected = MatchFont(c.pattern);
        auto found = map.find(FontFaceKey{c.family, c.style});
        // Must stop the test on a miss, as the lines after it dereference the iterator.
        ASSERT_NE(found, map.end()) << c.pattern;
        EXPECT_EQ(found->second.path, expected.path) << c.pattern;
        EXPECT_EQ(found->second.faceIndex, expected.faceIndex) << c.pattern;
    }
}

TEST_F(DynamicFontFaceTest, MissingFamilyFallsBackThroughTheFallbackList)
{
    // No installed family has this name, so a face can come only from the fallback fonts.
    Font& font = *NewDynamicFont({"Korva Missing Family"}, 16);
    FontFaceCache& cache = font.GetFaceCache();
    struct Case
    {
        int code;
        const char* fallbackName; // the first fallback name whose face has the character
        const char* family;       // that face's family, as FreeType names it
    };
    const Case cases[] = {
        {'A', "Arial", "DejaVu Sans"},
        // DejaVu Sans lacks Hangul; the first stand-in further down the list that has it is the
        // Simplified Chinese face of "Microsoft YaHei".
        {0xAC00, "Microsoft YaHei", "Noto Sans CJK SC"},
    };
    for (const Case& c : cases)
    {
        // The same cache is passed for both characters, so the second search starts with the faces
        // the first one left there.
        FT_Face face = font.FindFaceForCharacter(cache, font.GetFontNames(), font.GetFallbackFonts(), 0, c.code);
        ASSERT_NE(face, nullptr) << c.code;
        EXPECT_STREQ(face->family_name, c.family) << c.code;
        // The key is the name that was looked up, not the family of the face found: "Arial" leads
        // to a face that calls itself "DejaVu Sans". find is used because indexing would insert an
        // empty entry.
        auto cached = cache.find(FontFaceKey{c.fallbackName, 0});
        ASSERT_NE(cached, cache.end()) << c.code;
        EXPECT_EQ(cached->second, face) << c.code;
    }
    // A family the system does not know is not remembered as a face.
    EXPECT_EQ(cache.count(FontFaceKey{"Korva Missing Family", 0}), 0u);
}

TEST_F(DynamicFontFaceTest, StyledNamesAreShortenedAndMissingStylesSynthesised)
{
    Font& font = *NewDynamicFont({"DejaVu Sans Bold"}, 32);
    FontFaceCache& cache = font.GetFaceCache();
    // Style 0 is requested, so the bold bit can come only from the font's name.
    FT_Face face = font.FindFaceForCharacter(cache, font.GetFontNames(), font.GetFallbackFonts(), 0, 'A');
    ASSERT_NE(face, nullptr);
    // "DejaVu Sans Bold" is no family: "DejaVu Sans" with the bold bit is found instead.
    EXPECT_NE(face->style_flags & FT_STYLE_FLAG_BOLD, 0);
    // The cache key carries the shortened name together with the style bit taken from it.
    EXPECT_EQ(cache.count(FontFaceKey{"DejaVu Sans", kFontStyleBold}), 1u);

    // A family with a regular face only gets bold and italic by transform: widened by 1.25 and
    // sheared by 0.25, so the images grow while the advance stays the face's own.
    Font& single = *NewDynamicFont({"DejaVu Math TeX Gyre"}, 32);
    RenderedGlyph regular;
    RenderedGlyph synthetic;
    ASSERT_NE(single.RenderGlyph('M', 0, 0, regular), nullptr);
    ASSERT_NE(single.RenderGlyph('M', 0, kFontStyleBold | kFontStyleItalic, synthetic), nullptr);
    EXPECT_EQ(synthetic.advance, regular.advance);
    // The limit is a little under the 1.25 widening, which leaves room for rounding to whole
    // pixels.
    EXPECT_GT(float(synthetic.width), float(regular.width) * 1.2f);
    // Widening and shearing both act along x, so the number of rows must not change.
    EXPECT_EQ(synthetic.rows, regular.rows);
}

TEST_F(DynamicFontFaceTest, EmbeddedFaceServesItsFamilyUnderItsStyleAndRegular)
{
    const std::string path = MatchFont("DejaVu Sans:bold").path;
    // A negative length is raised to 0 before the cast, which would otherwise turn it into an
    // enormous size. The empty buffer then fails the next assertion with the path shown.
    std::vector<UInt8> data(size_t(std::max(GetFileLength(path), 0)));
    ASSERT_TRUE(!data.empty() && ReadFileIntoBuffer(path, data.data(), int(data.size()))) << path;
    Texture2D* texture = NewTexture();
    // Set up step by step, because the font data and names have to be in place before
    // AwakeFromLoad, whose results are checked below.
    Font& font = *Keep(static_cast<Font*>(Object::CreateInstanceOfClass(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault)));
    font.ResetToDefaults();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    font.SetFontNames({"Arial"});
    font.SetFontData(data);
    font.SetTexture(PPtr<Texture>(texture));
    font.AwakeFromLoad(kDefaultAwakeFromLoad);
    // The family read from the embedded data goes in front of the names that were set.
    EXPECT_EQ(font.GetFontNames(), (std::vector<std::string>{"DejaVu Sans", "Arial"}));
    FontFaceCache& cache = font.GetFaceCache();
    // Both keys are confirmed first, since indexing the cache below would create a missing entry
    // instead of failing.
    ASSERT_EQ(cache.count(FontFaceKey{"DejaVu Sans", kFontStyleBold}), 1u);
    ASSERT_EQ(cache.count(FontFaceKey{"DejaVu Sans", 0}), 1u);
    const FontFaceKey bold{"DejaVu Sans", kFontStyleBold};
    const FontFaceKey regular{"DejaVu Sans", 0};
    // The two styles must be separate face objects, even though both come from the same data.
    EXPECT_NE(cache[bold], cache[regular]);

    TestLogCapture log;
    Font& broken = *NewDynamicFont({"Arial"}, 16);
    // 64 equal bytes do not form a font, so loading has to fail with one message and leave the
    // names as they were.
    broken.SetFontData(std::vector<UInt8>(64, 0x5A));
    broken.LoadFontData();
    EXPECT_EQ(log.Count("Failed to load font from memory"), 1);
    EXPECT_EQ(broken.GetFontNames(), std::vector<std::string>{"Arial"});
}

TEST_F(DynamicFontFaceTest, RenderingModesChooseTheLoadFlags)
{
    EXPECT_EQ(GetFreeTypeLoadFlags(0), FT_LOAD_NO_HINTING);
    EXPECT_EQ(GetFreeTypeLoadFlags(1), FT_LOAD_DEFAULT);
    EXPECT_EQ(GetFreeTypeLoadFlags(2), FT_LOAD_TARGET_MONO);
    // Mode 3 maps to the same flag as mode 0.
    EXPECT_EQ(GetFreeTypeLoadFlags(3), FT_LOAD_NO_HINTING);
    TestLogCapture log;
    // An unknown mode is logged and treated like mode 0.
    EXPECT_EQ(GetFreeTypeLoadFlags(7), FT_LOAD_NO_HINTING);
    EXPECT_EQ(log.Count("Unknown font rendering mode."), 1);

    // Monochrome glyphs are converted: every pixel is 0 or 255.
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    // Mode 2 is the monochrome one. FreeType packs such bitmaps eight pixels to a byte, so they
    // must be expanded before they can be read one byte per pixel as below.
    font.SetFontRenderingMode(2);
    RenderedGlyph glyph;
    const UInt8* rows = font.RenderGlyph('A', 0, 0, glyph);
    ASSERT_NE(rows, nullptr);
    int covered = 0;
    for (int y = 0; y < glyph.rows; ++y)
    {
        for (int x = 0; x < glyph.width; ++x)
        {
            const UInt8 value = rows[ptrdiff_t(y) * glyph.pitch + x];
            EXPECT_TRUE(value == 0 || value == 255);
            covered += value == 255;
        }
    }
    // An entirely blank image would also pass the test for 0 or 255, so at least one pixel has to
    // be set.
    EXPECT_GT(covered, 0);
}
}
