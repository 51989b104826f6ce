// Rich-text markup: records, values, colours and the validation that turns bad markup into text.
#include <gtest/gtest.h>

#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/IMGUI/UTF16String.h"

namespace
{
// Returns the records left after validation, in text order. Markup that is not accepted leaves no
// record, so an empty result means the whole string is shown as text.
std::vector<RichTextTag> Parse(const char* text)
{
    std::vector<RichTextTag> tags;
    ParseRichTextTags(UTF16String(text), tags);
    return tags;
}

TEST(RichTextTagTest, RecordsCarryStartLengthAndFlags)
{
    struct Expected
    {
        int start, length, flags;
    };
    struct Case
    {
        const char* text;
        std::vector<Expected> records;
    };
    // Starts and lengths include the angle brackets: in the first case the closing tag starts at 3
    // + 4 = 7 and is 4 long. A closing record repeats its opening flags plus 0x8000. A quad has no
    // closing tag in the text, so its second record has start and length 0.
    const Case cases[] = {
        {"<b>bold</b>", {{0, 3, 1}, {7, 4, 0x8001}}},
        {"<i>x</i>", {{0, 3, 2}, {4, 4, 0x8002}}},
        {"<size=20>x</size>", {{0, 9, 8}, {10, 7, 0x8008}}},
        {"<quad material=1 size=20 x=0.1 y=0.2 width=0.5 height=0.25>",
         {{0, 59, 32 + 8 + 16}, {0, 0, 0x8000 + 32 + 8 + 16}}},
        // Crossed tags, a lone name of an attribute, names that only start like a tag, a last '<'.
        {"<b><i>x</b></i>", {}},
        {"<x>", {}},
        {"<br>x", {}},
        {"a<", {}},
        {"<b>open", {}},
    };
    for (const Case& c : cases)
    {
        const std::vector<RichTextTag> tags = Parse(c.text);
        // Stops at a wrong count, because the loop below indexes both lists with the same i.
        ASSERT_EQ(tags.size(), c.records.size()) << c.text;
        for (size_t i = 0; i < tags.size(); ++i)
        {
            EXPECT_EQ(tags[i].start, c.records[i].start) << c.text << " " << i;
            EXPECT_EQ(tags[i].length, c.records[i].length) << c.text << " " << i;
            EXPECT_EQ(tags[i].flags, c.records[i].flags) << c.text << " " << i;
        }
    }
}

TEST(RichTextTagTest, ValuesAndColoursAreParsed)
{
    struct Case
    {
        const char* text;
        ColorRGBA32 color;
    };
    // Three digits are doubled, so f00 becomes ff, 00, 00 with full alpha, while eight digits
    // bring their own alpha, here 0x80. Names match without regard to case or quotes. An unknown
    // name or a count of five digits gives white.
    const Case cases[] = {
        {"<color=#f00>x</color>", ColorRGBA32(0xff, 0, 0, 0xff)},
        {"<color=#00ff0080>x</color>", ColorRGBA32(0, 0xff, 0, 0x80)},
        {"<color=\"Red\">x</color>", ColorRGBA32(0xff, 0, 0, 0xff)},
        {"<color=lightblue>x</color>", ColorRGBA32(0xad, 0xd8, 0xe6, 0xff)},
        {"<color=nosuch>x</color>", ColorRGBA32(0xff, 0xff, 0xff, 0xff)},
        {"<color=#12345>x</color>", ColorRGBA32(0xff, 0xff, 0xff, 0xff)},
    };
    for (const Case& c : cases)
    {
        const std::vector<RichTextTag> tags = Parse(c.text);
        // Two records are expected for the bad colours too: a value that cannot be read does not
        // make the tag invalid, so the markup stays hidden.
        ASSERT_EQ(tags.size(), 2u) << c.text;
        EXPECT_EQ(tags[0].color, c.color) << c.text;
    }
    const std::vector<RichTextTag> quad = Parse("<quad material=3 size=20 x=0.1 y=0.2 width=0.5 height=0.25>");
    // The opening record and the closing one that the parser adds for a quad.
    ASSERT_EQ(quad.size(), 2u);
    EXPECT_EQ(quad[0].material, 3);
    EXPECT_EQ(quad[0].size, 20);
    EXPECT_FLOAT_EQ(quad[0].x, 0.1f);
    EXPECT_FLOAT_EQ(quad[0].y, 0.2f);
    EXPECT_FLOAT_EQ(quad[0].width, 0.5f);
    EXPECT_FLOAT_EQ(quad[0].height, 0.25f);
    // A three-character value whose ends match keeps its middle: size 7.
    const std::vector<RichTextTag> quoted = Parse("<size='7'>x</size>");
    ASSERT_EQ(quoted.size(), 2u);
    EXPECT_EQ(quoted[0].size, 7);
}

TEST(RichTextTagTest, FormatStackAppliesAndNeverPopsItsBottom)
{
    // The bottom entry: colour (1, 2, 3, 4) and size 12, in force wherever no tag applies.
    TextFormatStack stack(ColorRGBA32(1, 2, 3, 4), 12, 0);
    // Records 0 to 2 open bold, colour and size; 3 to 5 close them in reverse order.
    const std::vector<RichTextTag> tags = Parse("<b><color=red><size=30>x</size></color></b>");
    ASSERT_EQ(tags.size(), 6u);
    stack.Apply(tags[0]);
    stack.Apply(tags[1]);
    stack.Apply(tags[2]);
    // Each opening tag changes one property and takes the rest from the entry below, so the top
    // has the bold flag, size 30 and red together.
    EXPECT_EQ(stack.Top().style, 1);
    EXPECT_EQ(stack.Top().size, 30);
    EXPECT_EQ(stack.Top().color, ColorRGBA32(0xff, 0, 0, 0xff));
    for (int i = 3; i < 6; ++i)
        stack.Apply(tags[size_t(i)]);
    // One closing more than there were openings. The stack is already down to its bottom entry,
    // which must stay for Top to have something to return.
    stack.Apply(tags[5]);
    EXPECT_EQ(stack.Top().size, 12);
    EXPECT_EQ(stack.Top().color, ColorRGBA32(1, 2, 3, 4));
}
}
