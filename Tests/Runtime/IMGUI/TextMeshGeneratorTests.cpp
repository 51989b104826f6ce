// The text layout with a static font of known metrics: the cache and its ageing, line breaks,
// wrapping, alignment with pixel correction, tabs, cursor positions and markup.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"

namespace
{
class TextMeshGeneratorTest : public FontTest
{
protected:
    // Every printable ASCII character 10 wide with an 8 x 12 quad hanging from the pen; the space 5.
    Font& MonoFont(float advance = 10.0f)
    {
        Font& font = *NewStaticFont();
        std::vector<CharacterInfo> infos;
        for (unsigned code = 32; code < 127; ++code)
        {
            CharacterInfo info;
            info.index = code;
            info.vert = Rectf(1, 0, 8, -12);
            info.uv = Rectf(0, 0, 0.1f, 0.1f);
            info.width = code == ' ' ? 5.0f : advance;
            infos.push_back(info);
        }
        font.SetCharacterInfos(infos);
        font.SetFontSize(16);
        font.SetLineSpacing(20.0f);
        return font;
    }
    TextMeshGenerator* Layout(Font& font, const char* text, int alignment = 0, float wrap = 0.0f, bool pixel = false,
                              bool rich = true, float tab = 4.0f)
    {
        return TextMeshGenerator::Get(UTF16String(text), &font, 0, alignment, wrap, tab, 1.0f, rich, pixel,
                                      ColorRGBA32(255, 255, 255, 255), 0, 0);
    }
};

TEST_F(TextMeshGeneratorTest, SameSettingsShareOneLayoutAndIdleLayoutsAreDropped)
{
    Font& font = MonoFont();
    TextMeshGenerator* label = Layout(font, "label");
    EXPECT_EQ(Layout(font, "label"), label);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1);
    TextMeshGenerator* changed = Layout(font, "labels");
    EXPECT_NE(changed, label);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 2);
    // Any anchor matches the wildcard.
    EXPECT_EQ(TextMeshGenerator::Get(UTF16String("label"), &font, TextMeshGenerator::kAnyAnchor, 0, 0, 4, 1, true, false,
                                     ColorRGBA32(255, 255, 255, 255), 0, 0),
              label);

    for (int frame = 0; frame < 6; ++frame)
    {
        NextFrame();
        label->MarkUsed();
        TextMeshGenerator::GarbageCollect();
    }
    // The one drawn every frame stays; the other was last used more than five frames ago.
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1);
    EXPECT_EQ(Layout(font, "label"), label);
}

// A label looked up once and then only drawn (a screen text's layout) is kept by its drawing;
// only the font's submesh is drawn.
TEST_F(TextMeshGeneratorTest, DrawingALayoutKeepsItInTheCache)
{
    MesaDevice device(16, 16);
    ASSERT_TRUE(device.IsReady()) << "no headless EGL device";
    Font& font = MonoFont();
    TextMeshGenerator* drawn = Layout(font, "drawn");
    Layout(font, "measured");
    ChannelAssigns channels;
    for (int frame = 0; frame < 7; ++frame)
    {
        NextFrame();
        drawn->Render(channels);
        TextMeshGenerator::GarbageCollect();
    }
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), 1);
    EXPECT_EQ(Layout(font, "drawn"), drawn);
}

// Each setting a layout depends on makes a layout of its own, found again among all the others;
// a wrap width of -0 is the one of 0; dropping idle layouts keeps the others findable.
TEST_F(TextMeshGeneratorTest, EverySettingKeysItsOwnLayoutAmongMany)
{
    Font& font = MonoFont();
    Font& other = MonoFont(12.0f);
    struct Settings
    {
        const char* text;
        Font* font;
        int anchor, alignment;
        float wrap, tab, spacing;
        bool rich, pixel;
        ColorRGBA32 color;
    };
    const ColorRGBA32 white(255, 255, 255, 255);
    const Settings cases[] = {
        {"label", &font, 0, 0, 0, 4, 1, true, false, white},   {"label", &other, 0, 0, 0, 4, 1, true, false, white},
        {"label", &font, 4, 1, 0, 4, 1, true, false, white},   {"label", &font, 0, 0, 30, 4, 1, true, false, white},
        {"label", &font, 0, 0, 0, 8, 1, true, false, white},   {"label", &font, 0, 0, 0, 4, 2, true, false, white},
        {"label", &font, 0, 0, 0, 4, 1, false, false, white},  {"label", &font, 0, 0, 0, 4, 1, true, true, white},
        {"label", &font, 0, 0, 0, 4, 1, true, false, ColorRGBA32(255, 0, 0, 255)},
        {"labe", &font, 0, 0, 0, 4, 1, true, false, white},    {"", &font, 0, 0, 0, 4, 1, true, false, white},
    };
    auto get = [](const Settings& c, float wrap) {
        return TextMeshGenerator::Get(UTF16String(c.text), c.font, c.anchor, c.alignment, wrap, c.tab, c.spacing, c.rich,
                                      c.pixel, c.color, 0, 0);
    };
    std::vector<TextMeshGenerator*> made;
    for (const Settings& c : cases)
        made.push_back(get(c, c.wrap));
    for (size_t i = 0; i < made.size(); ++i)
    {
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(made[i], made[j]) << "cases " << i << " and " << j;
        EXPECT_EQ(get(cases[i], cases[i].wrap), made[i]) << "case " << i;
    }
    EXPECT_EQ(get(cases[0], -0.0f), made[0]);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), int(made.size()));

    for (int frame = 0; frame < 6; ++frame)
    {
        NextFrame();
        for (size_t i = 0; i < made.size(); i += 2)
            made[i]->MarkUsed();
        TextMeshGenerator::GarbageCollect();
    }
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), int((made.size() + 1) / 2));
    for (size_t i = 0; i < made.size(); i += 2)
        EXPECT_EQ(get(cases[i], cases[i].wrap), made[i]) << "kept case " << i;
    get(cases[1], cases[1].wrap);
    EXPECT_EQ(TextMeshGenerator::GetCacheSize(), int((made.size() + 1) / 2) + 1) << "a dropped layout is made again";
}

TEST_F(TextMeshGeneratorTest, LinesBreakAtNewlinesAndCursorsFollowTheText)
{
    Font& font = MonoFont();
    TextMeshGenerator* layout = Layout(font, "ab\nc");
    const std::vector<Vector2f>& cursors = layout->GetCursorPositions();
    ASSERT_EQ(cursors.size(), 5u);
    const Vector2f expected[] = {{0, 0}, {10, 0}, {20, 0}, {0, 20}, {10, 20}};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(cursors[i], expected[i]) << i;
    EXPECT_EQ(layout->GetTextRect(), Rectf(0, 0, 20, 40));
    // The quad of b: from the pen at 10 moved by its left bearing 1, 8 wide, 12 down.
    std::vector<Vector3f> vertices(size_t(layout->GetMesh()->GetVertexCount()));
    layout->GetMesh()->ExtractVertexArray(vertices.data());
    EXPECT_EQ(vertices[4], Vector3f(11, 0, 0));
    EXPECT_EQ(vertices[6], Vector3f(19, 12, 0));
    // c is on the second line.
    EXPECT_EQ(vertices[12], Vector3f(1, 20, 0));
}

TEST_F(TextMeshGeneratorTest, KerningPairsMoveThePenBeforeTheSecondCharacter)
{
    Font& font = MonoFont();
    // Pairs match by the characters' low bytes: 0x161 pairs like 'a' (0x61).
    font.SetKerningValues({{{UInt16('a'), UInt16('v')}, -3.0f}});
    for (const char* text : {"av", "va"})
    {
        const std::vector<Vector2f>& cursors = Layout(font, text)->GetCursorPositions();
        // The pen moves before the glyph; the cursor after "a" still stands at its advance.
        std::vector<Vector3f> vertices(size_t(Layout(font, text)->GetMesh()->GetVertexCount()));
        Layout(font, text)->GetMesh()->ExtractVertexArray(vertices.data());
        const float expected = std::string(text) == "av" ? 10.0f - 3.0f + 1.0f : 11.0f;
        EXPECT_EQ(vertices[4].x, expected) << text;
        EXPECT_EQ(cursors[1].x, 10.0f) << text;
    }
    const std::u16string wide = u"\u0161v";
    const UTF16String units(reinterpret_cast<const uint16_t*>(wide.data()), 2);
    TextMeshGenerator* layout = TextMeshGenerator::Get(units, &font, 0, 0, 0, 4, 1, true, false,
                                                       ColorRGBA32(255, 255, 255, 255), 0, 0);
    std::vector<Vector3f> vertices(size_t(layout->GetMesh()->GetVertexCount()));
    layout->GetMesh()->ExtractVertexArray(vertices.data());
    // The font has no 0x161: it draws nothing and advances nothing, but still pairs as 'a'.
    EXPECT_EQ(vertices[4].x, -3.0f + 1.0f);
}

TEST_F(TextMeshGeneratorTest, NegativeWrapWidthPutsEveryCharacterOnItsOwnLine)
{
    Font& font = MonoFont();
    const std::vector<Vector2f>& cursors = Layout(font, "abc", 0, -5.0f)->GetCursorPositions();
    ASSERT_EQ(cursors.size(), 4u);
    // No character fits any line: each is cut onto a line of its own, at its start.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(cursors[i], Vector2f(0, 20.0f * float(i + 1))) << i;
}

TEST_F(TextMeshGeneratorTest, WordsWrapWholeAndTrailingSpacesDoNotCount)
{
    Font& font = MonoFont();
    // "ab cd" at wrap 35: "ab" (20) + space (5) + "cd" does not fit; "cd" moves down whole.
    TextMeshGenerator* layout = Layout(font, "ab cd", 2, 35.0f);
    const std::vector<Vector2f>& cursors = layout->GetCursorPositions();
    // Right aligned: the first line ends at 0 without its space, the second line too.
    EXPECT_EQ(cursors[0], Vector2f(-20, 0));
    EXPECT_EQ(cursors[3], Vector2f(-20, 20));
    EXPECT_EQ(layout->GetTextRect().height, 40.0f);
}

TEST_F(TextMeshGeneratorTest, CentredPixelCorrectLinesRoundTowardTheRight)
{
    Font& font = MonoFont(101.0f);
    TextMeshGenerator* layout = Layout(font, "a", 1, 0.0f, true);
    EXPECT_EQ(layout->GetCursorPositions()[0].x, -50.0f);
    EXPECT_EQ(layout->GetTextRect().x, -51.0f);
    EXPECT_EQ(layout->GetTextRect().width, 101.0f);
}

TEST_F(TextMeshGeneratorTest, TabsStopAtMultiplesAndWrapToTheTabSize)
{
    Font& font = MonoFont();
    const std::vector<Vector2f>& plain = Layout(font, "a\tb", 0, 0.0f, false, true, 32.0f)->GetCursorPositions();
    EXPECT_EQ(plain[2], Vector2f(32, 0));
    // A stop beyond the wrap width: the tab starts the next line at x = tab size.
    TextMeshGenerator* wrapped = Layout(font, "a\tb", 0, 25.0f, false, true, 32.0f);
    std::vector<Vector3f> vertices(size_t(wrapped->GetMesh()->GetVertexCount()));
    wrapped->GetMesh()->ExtractVertexArray(vertices.data());
    EXPECT_EQ(vertices[4], Vector3f(32, 20, 0));
}

TEST_F(TextMeshGeneratorTest, MarkupIsHiddenUnlessRichTextIsOff)
{
    Font& font = MonoFont();
    TextMeshGenerator* rich = Layout(font, "<b>ab</b>");
    EXPECT_EQ(rich->GetTextRect().width, 20.0f);
    EXPECT_EQ(rich->GetMesh()->GetSubMesh(0).indexCount, 12u);
    TextMeshGenerator* plain = Layout(font, "<b>ab</b>", 0, 0.0f, false, false);
    EXPECT_EQ(plain->GetTextRect().width, 90.0f);
    EXPECT_EQ(plain->GetMesh()->GetSubMesh(0).indexCount, 54u);
}

TEST_F(TextMeshGeneratorTest, OverridesOnStaticFontsAreDroppedWithAWarning)
{
    Font& font = MonoFont();
    TestLogCapture log;
    TextMeshGenerator::Get(UTF16String("x"), &font, 0, 0, 0, 4, 1, true, false, ColorRGBA32(255, 255, 255, 255), 30, 1);
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
    // Material indices above 7 fall back to the first material.
    TextMeshGenerator* layout = Layout(font, "<material=9>x</material>");
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 1);
    EXPECT_EQ(layout->GetMesh()->GetSubMeshCount(), 1);
}
}

TEST_F(TextMeshGeneratorTest, APointFindsTheNearestCursorOnItsLine)
{
    Font& font = MonoFont();
    // Cursors of "ab\nc": x 0, 10, 20 on the line at y 0; x 0, 10 on the line at y 20 (20 high).
    TextMeshGenerator* layout = Layout(font, "ab\nc");
    const Rectf rect(100, 50, 200, 100);
    struct Case
    {
        float x, y;
        int index;
    };
    const Case cases[] = {
        {2, 5, 0},   {6, 5, 1},    {14, 5, 1},  {16, 5, 2},  {50, 5, 2},  {-30, 5, 0},
        {4, 25, 3},  {6, 25, 4},   {50, 25, 4}, {-5, 39, 3},
        // A line's top belongs to it; above the text is the start, below it the end.
        {4, 20, 3},  {5, -10, 0},  {5, 100, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layout->GetCursorIndexAtPosition(rect, Vector2f(100 + c.x, 50 + c.y)), c.index) << c.x << ", " << c.y;
}

TEST_F(TextMeshGeneratorTest, AStyleCountsTheLeadingCharactersThatFitItsPaddedWidth)
{
    Font& font = MonoFont();
    GUIStyle style;
    style.m_Font = PPtr<Object>(&font);
    style.m_Padding.m_Left = 3;
    style.m_Padding.m_Right = 2;
    struct Case
    {
        const char* text;
        float width;
        int expected;
    };
    // Advances 10, the space 5; the padding takes 5 of the width.
    const Case cases[] = {
        {"abcde", 35.0f, 3}, {"abcde", 34.9f, 2}, {"abc", 100.0f, 3}, {"a b", 20.0f, 2},
        {"", 10.0f, 0},      {"ab", 4.0f, 0},     {"a\x01" "b", 100.0f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(style.GetNumCharactersThatFitWithinWidth(UTF16String(c.text), c.width), c.expected) << c.text << " in " << c.width;
}
