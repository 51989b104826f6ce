// The dynamic font texture: block sizes, placement of the first characters, turned images,
// rebuild with the characters of this frame, growth, and the requests' markup.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

namespace
{
// Requests text from a dynamic font and checks the character records, the texture's size and the
// layout cache that result. Request passes UTF-16 text and optional markup to the font, Letters
// supplies enough distinct characters to overflow a texture, and Find looks up the record for a
// code, size and style. Expected places are computed from glyphs rendered directly with
// RenderGlyph. Characters requested since the last NextFrame count as this frame's, so the order
// of requests and frame steps decides what a rebuild keeps.
class FontTextureTest : public DynamicFontTest
{
protected:
    bool Request(Font& font, const std::u16string& text, int size = 0, int style = 0,
                 const std::vector<RichTextTag>& changes = {})
    {
        // The length is counted in UTF-16 units, not in bytes.
        return font.CacheFontForText(reinterpret_cast<const UInt16*>(text.data()), int(text.size()), size, style, changes);
    }
    // Takes a character code, while records store the code minus the start offset. Size and style
    // must equal those requested: text requested with size 0 is found under 0, not under the
    // font's real size. The result points into the font's own list, so look it up after the last
    // request.
    const CharacterInfo* Find(const Font& font, int code, int size = 0, int style = 0)
    {
        for (const CharacterInfo& info : font.GetCharacterInfos())
        {
            if (info.index == unsigned(code - font.GetAsciiStartOffset()) && info.size == size && info.style == style)
                return &info;
        }
        return nullptr;
    }
    // Distinct letters DejaVu Sans has: Latin, Greek and Cyrillic.
    static std::u16string Letters(int count)
    {
        // The ranges run in order until count is reached: 26 + 26 Latin, 24 Greek and 64 Cyrillic,
        // 140 at most. Letters(30) is therefore A to Z and a to d, and a count above 140 yields
        // 140.
        std::u16string text;
        for (char16_t c = u'A'; c <= u'Z' && int(text.size()) < count; ++c)
            text += c;
        for (char16_t c = u'a'; c <= u'z' && int(text.size()) < count; ++c)
            text += c;
        // 0x3A2 lies inside the Greek capitals but has no character assigned, so it is left out.
        for (char16_t c = 0x391; c <= 0x3A9 && int(text.size()) < count; ++c)
            if (c != 0x3A2)
                text += c;
        for (char16_t c = 0x410; c <= 0x44F && int(text.size()) < count; ++c)
            text += c;
        return text;
    }
};

TEST_F(FontTextureTest, SixteenPixelFontStartsWithFourBlocksAndPlacesTheFirstCharactersAtTheCorners)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    EXPECT_EQ(font.GetTexWidth(), 256u);
    EXPECT_EQ(font.GetTexHeight(), 256u);
    // Blocks of 128 in a 256 x 256 texture make two by two, the four of the test's name.
    EXPECT_EQ(font.GetBlockSize(), 128u);
    Texture2D* texture = static_cast<Texture2D*>(static_cast<Texture*>(font.GetTexture()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 256);
    EXPECT_EQ(texture->GetTextureFormat(), kTexFormatAlpha8);

    RenderedGlyph first;
    RenderedGlyph second;
    ASSERT_NE(font.RenderGlyph('H', 16, 0, first), nullptr);
    ASSERT_NE(font.RenderGlyph('i', 16, 0, second), nullptr);
    // A glyph wider than tall would be stored turned, so the expectations below hold only for an
    // upright H.
    ASSERT_LE(first.width, first.rows);
    ASSERT_TRUE(Request(font, u"Hi"));

    const CharacterInfo* h = Find(font, 'H');
    const CharacterInfo* i = Find(font, 'i');
    ASSERT_NE(h, nullptr);
    ASSERT_NE(i, nullptr);
    // H at (0, 0); i at the first corner in (x + y, x) order: (H's cell width, 0).
    EXPECT_EQ(h->uv, Rectf(0.0f, float(first.rows) / 256, float(first.width) / 256, -float(first.rows) / 256));
    // With no padding a cell is one pixel larger than its image. The uv starts at the image's last
    // row and has a negative height, which is why y is rows / 256 and not 0.
    const int cellWidth = first.width + 1;
    EXPECT_EQ(i->uv, Rectf(float(cellWidth) / 256, float(second.rows) / 256, float(second.width) / 256,
                           -float(second.rows) / 256));
    EXPECT_EQ(h->width, first.advance);
    EXPECT_EQ(h->vert, first.vert);
    EXPECT_FALSE(h->flipped);
    EXPECT_EQ(h->lastUsedFrame, Frame());
    EXPECT_TRUE(font.HasCharacterInTexture('H', 0, 0));
}

TEST_F(FontTextureTest, WideGlyphsAreStoredTurnedAndSpacesTakeOneCell)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    font.SetCharacterPadding(2);
    // The padding changes the cell size, so the texture is reset before the first character is
    // placed.
    ASSERT_TRUE(font.ResetCachedTexture());
    RenderedGlyph dash;
    ASSERT_NE(font.RenderGlyph(0x2014, 16, 0, dash), nullptr);
    ASSERT_GT(dash.width, dash.rows);
    RenderedGlyph space;
    // A glyph without an image gives null, but its advance is still filled in and is compared
    // below.
    EXPECT_EQ(font.RenderGlyph(' ', 16, 0, space), nullptr);
    // The space goes first so that its small cell fixes where the dash can stand.
    ASSERT_TRUE(Request(font, u" \u2014"));

    const CharacterInfo* spaceInfo = Find(font, ' ');
    ASSERT_NE(spaceInfo, nullptr);
    EXPECT_EQ(spaceInfo->width, space.advance);
    EXPECT_GT(spaceInfo->width, 0.0f);
    // The space's cell is 1 + 2 x 2 on each side; of its corners (5, 0) and (0, 5) the one with
    // the smaller x comes first, so the dash stands above it, turned (its rows make its width).
    const CharacterInfo* dashInfo = Find(font, 0x2014);
    ASSERT_NE(dashInfo, nullptr);
    EXPECT_TRUE(dashInfo->flipped);
    EXPECT_EQ(dashInfo->uv.x, 0.0f);
    // The space's cell takes 5 rows and the turned dash takes its width plus 2 pixels of padding
    // at both ends. A dash 16 wide and 1 high would give y = (5 + 16 + 4) / 256 = 25 / 256.
    EXPECT_EQ(dashInfo->uv.y, float(5 + dash.width + 4) / 256);
    EXPECT_EQ(dashInfo->uv.width, float(dash.rows + 4) / 256);
    EXPECT_EQ(dashInfo->uv.height, -float(dash.width + 4) / 256);
    // The vertex rectangle is not turned. Its height is negative, so adding 2 to y and taking 4
    // from the height widens it by 2 on both sides, just as x and width do.
    EXPECT_EQ(dashInfo->vert, Rectf(dash.vert.x - 2, dash.vert.y + 2, dash.vert.width + 4, dash.vert.height - 4));
}

TEST_F(FontTextureTest, OverflowRebuildsWithThisFramesCharactersThenGrows)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 64);
    EXPECT_EQ(font.GetBlockSize(), 256u);
    ASSERT_TRUE(Request(font, u"0123"));
    // Separates the digits from xyz: the digits now belong to an earlier frame and may be dropped
    // by a rebuild.
    NextFrame();
    ASSERT_TRUE(Request(font, u"xyz"));
    // A cached layout and a text mesh hear of the rebuild.
    const UTF16String label("xyz");
    TextMeshGenerator::Get(label, &font, 0, 0, 0, 4, 1, false, false, ColorRGBA32(255, 255, 255, 255), 0, 0);
    // Makes sure there is a cached layout to lose, otherwise the count of 0 after the rebuild
    // would prove nothing.
    ASSERT_EQ(TextMeshGenerator::GetCacheSize(), 1);

    // Far more 64-pixel letters than a 256 x 256 texture holds: the rebuild at the same size
    // overflows again, and only then does the texture grow.
    const std::u16string many = Letters(30);
    ASSERT_TRUE(Request(font, many));
    EXPECT_EQ(font.GetTexWidth(), 256u);
    // One step of growth doubles the height and leaves the width.
    EXPECT_EQ(font.GetTexHeight(), 512u);
    Texture2D* texture = static_cast<Texture2D*>(static_cast<Texture*>(font.GetTexture()));
    EXPECT_EQ(texture->GetDataHeight(), 512);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 0);
    for (char16_t c : many)
        EXPECT_NE(Find(font, c), nullptr) << int(c);
    // The characters of this frame survived; those of the frame before did not.
    for (char16_t c : std::u16string(u"xyz"))
        EXPECT_NE(Find(font, c), nullptr) << char(c);
    for (char16_t c : std::u16string(u"0123"))
        EXPECT_EQ(Find(font, c), nullptr) << char(c);
    // Letters(30) ends at d, so it shares nothing with xyz and the sum is 30 + 3 = 33.
    EXPECT_EQ(font.GetCharacterInfos().size(), many.size() + 3);
}

TEST_F(FontTextureTest, RebuildRequestsKeptCharactersByCodeWhenTheFontHasAnOffset)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 64);
    // With this offset x (120) is stored as index 88, which is also the code of X. A rebuild that
    // passed the index on as a code would ask for the wrong letter.
    font.SetAsciiStartOffset(32);
    NextFrame();
    ASSERT_TRUE(Request(font, u"x"));
    // Thirty letters at size 64 overflow the texture, which forces the rebuild while x is still of
    // this frame.
    ASSERT_TRUE(Request(font, Letters(30)));
    const CharacterInfo* x = Find(font, 'x');
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->index, unsigned('x' - 32));
    EXPECT_TRUE(font.HasCharacterInTexture('x', 0, 0));
    // The index itself ('x' - 32 is 'X') was not what the rebuild asked for.
    int count = 0;
    for (const CharacterInfo& info : font.GetCharacterInfos())
        count += info.index == unsigned('X' - 32);
    // The single X comes from Letters(30) itself.
    EXPECT_EQ(count, 1);
}

TEST_F(FontTextureTest, TextureBeyondTheDeviceMaximumFailsWithTheMessage)
{
    const int savedMaximum = gGraphicsCaps.maxTextureSize;
    // The limit is global, so it is put back right after the request, before the checks. At 256
    // the texture cannot take the step to 512 that thirty letters of this size already need.
    gGraphicsCaps.maxTextureSize = 256;
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 64);
    TestLogCapture log;
    EXPECT_FALSE(Request(font, Letters(100)));
    gGraphicsCaps.maxTextureSize = savedMaximum;
    EXPECT_EQ(log.Count("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                        "single texture. Try using less text or a smaller font size."),
              1);
    // A failed request leaves the texture at its former size.
    EXPECT_EQ(font.GetTexWidth(), 256u);
    EXPECT_EQ(font.GetTexHeight(), 256u);
}

TEST_F(FontTextureTest, MarkupIsSkippedAndItsStylesAndSizesApply)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    const std::u16string text = u"a<b>c</b><size=20>d</size>";
    const UTF16String units(reinterpret_cast<const uint16_t*>(text.data()), int(text.size()));
    std::vector<RichTextTag> tags;
    ParseRichTextTags(units, tags);
    // Opening and closing tags count separately: two for bold and two for size.
    ASSERT_EQ(tags.size(), 4u);
    ASSERT_TRUE(Request(font, text, 0, 0, tags));
    EXPECT_NE(Find(font, 'a'), nullptr);
    EXPECT_NE(Find(font, 'c', 0, kFontStyleBold), nullptr);
    EXPECT_NE(Find(font, 'd', 20, 0), nullptr);
    // The c exists in bold only, since a record belongs to one combination of code, size and
    // style.
    EXPECT_EQ(Find(font, 'c'), nullptr);
    EXPECT_EQ(Find(font, 'b'), nullptr);
    EXPECT_EQ(Find(font, '<'), nullptr);
    EXPECT_EQ(font.GetCharacterInfos().size(), 3u);
    // Control characters are never rendered.
    ASSERT_TRUE(Request(font, u"\n\t"));
    // The request succeeds although it adds no record.
    EXPECT_EQ(font.GetCharacterInfos().size(), 3u);
}

TEST_F(FontTextureTest, CharacterNoFaceRendersIsRecordedOnceWithoutImage)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    // Every face the font could use has failed to open.
    FontFaceCache& cache = font.GetFaceCache();
    // A null entry stands for a face that failed to open. The entries are set before the first
    // request, for the named font and its fallbacks alike.
    cache[FontFaceKey{"DejaVu Sans", 0}] = nullptr;
    for (const std::string& name : GetFallbackFontNames())
        cache[FontFaceKey{name, 0}] = nullptr;
    ASSERT_TRUE(Request(font, u"A"));
    // The second request must find the empty record from the first instead of adding another.
    ASSERT_TRUE(Request(font, u"A"));
    ASSERT_EQ(font.GetCharacterInfos().size(), 1u);
    const CharacterInfo& info = font.GetCharacterInfos()[0];
    EXPECT_EQ(info.width, 0.0f);
    EXPECT_EQ(info.vert, Rectf());
    // A record without an image still counts as present in the texture.
    EXPECT_TRUE(font.HasCharacterInTexture('A', 0, 0));
}

TEST_F(FontTextureTest, SameNamesKeepTheTextureAndNewNamesRebuildIt)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    ASSERT_TRUE(Request(font, u"abc"));
    // Setting equal names must not throw away the three characters already placed.
    font.SetFontNames({"DejaVu Sans"});
    EXPECT_EQ(font.GetCharacterInfos().size(), 3u);
    font.SetFontNames({"DejaVu Serif"});
    EXPECT_TRUE(font.GetCharacterInfos().empty());
    // The list of records is empty here, so this answer cannot come from a character already in
    // the texture.
    EXPECT_TRUE(font.HasCharacter('a'));
    EXPECT_FALSE(font.HasCharacter(31));
}

TEST_F(FontTextureTest, DynamicFontWithoutTextureFailsEveryRequest)
{
    Font& font = *NewDynamicFont({"DejaVu Sans"}, 16);
    font.SetTexture(PPtr<Texture>());
    TestLogCapture log;
    EXPECT_FALSE(Request(font, u"abc"));
    // The request fails quietly: no message is logged.
    EXPECT_EQ(log.Size(), 0u);
}
}
