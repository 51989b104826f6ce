// Static fonts: the stored record, character lookups, case conversion, the start offset, legacy
// pixel scales and the checks on stored data.
#include <cmath>
#include <cstring>

#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Runtime/Filters/Misc/TextTestSupport.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Checks static fonts against a record packed independently by a script and against small
// character lists made in place. The script's hex text becomes bytes in FromHex; FillDigitsFont
// builds the matching font through setters, Write serializes a font, and Read loads bytes and then
// wakes the font as after a load from disk. The remaining tests set characters directly and look
// at lookups, case conversion, offsets, legacy scales, damaged values and the type tree.
std::vector<UInt8> FromHex(const std::string& hex)
{
    std::vector<UInt8> bytes;
    // Takes two digits at a time; a single digit left at the end is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
    {
        // Stops at the first pair that is not hex, such as one holding a line end, where std::stoi
        // could throw. The cast keeps negative char values away from isxdigit, which does not
        // accept them.
        if (!std::isxdigit(UInt8(hex[i])) || !std::isxdigit(UInt8(hex[i + 1])))
            break;
        bytes.push_back(UInt8(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

// The index is relative to the font's start offset: in a font starting at 48, index 2 is the
// character '2'.
CharacterInfo Character(unsigned index, Rectf uv, Rectf vert, float width, bool flipped = false, int size = 0,
                        int style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.uv = uv;
    info.vert = vert;
    info.width = width;
    info.flipped = flipped;
    info.size = size;
    info.style = style;
    return info;
}

// The font font_reference.py packs, made through the engine's setters.
void FillDigitsFont(Font& font)
{
    font.SetName("Digits");
    // Names are accepted by dynamic fonts only, so the font is made dynamic for the one call and
    // then static again. Without this the names would stay empty and an error would be logged.
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontNames({"Mono"});
    font.SetConvertCase(0);
    // 48 is the code of '0', so the indices 0 and 2 below are the digits 0 and 2.
    font.SetAsciiStartOffset(48);
    font.SetKerning(1.5f);
    font.SetLineSpacing(12.0f);
    font.SetCharacterInfos({Character(0, Rectf(0.0f, 0.5f, 0.25f, -0.5f), Rectf(1.0f, -2.0f, 6.0f, -10.0f), 8.0f),
                            Character(2, Rectf(0.25f, 1.0f, 0.25f, -0.5f), Rectf(0.0f, -1.0f, 7.0f, -11.0f), 9.0f, true)});
    // Kerning pairs are keyed by character code, unlike the records above, which use indices.
    font.SetKerningValues({{{UInt16('0'), UInt16('2')}, -0.5f}});
    font.SetPixelScale(0.25f);
    font.SetFontSize(16);
    font.SetAscent(11.0f);
    font.SetFontRenderingMode(1);
}

// Copies the result into a std::vector so that it compares directly with the bytes from FromHex.
std::vector<UInt8> Write(Font& font)
{
    DynamicArray<UInt8> data;
    WriteObjectToVector(font, data, 0);
    return std::vector<UInt8>(data.begin(), data.end());
}

// Waking must follow reading, because the checks and conversions of stored data work on the values
// just read.
void Read(Font& font, const std::vector<UInt8>& bytes)
{
    DynamicArray<UInt8> data;
    data.assign(bytes.begin(), bytes.end());
    ReadObjectFromVector(font, data, 0);
    font.AwakeFromLoad(kDidLoadFromDisk);
}

class StaticFontTest : public FontTest
{
};
// Textures need the device.
class StaticFontTextureTest : public DynamicFontTest
{
};

TEST_F(StaticFontTest, StoredRecordMatchesAnIndependentPackingByteForByte)
{
    const std::vector<UInt8> expected = FromHex(RunFontReference("static-font"));
    // An empty expectation must stop the test here: std::search finds an empty sequence anywhere,
    // so the file check below would pass without testing anything.
    ASSERT_FALSE(expected.empty());

    Font& font = *NewStaticFont();
    FillDigitsFont(font);
    EXPECT_EQ(Write(font), expected);

    // The file writer places the same record in the file.
    SerializedFileWriter writer;
    ASSERT_TRUE(writer.AddObject(font, 1));
    DynamicArray<UInt8> file;
    ASSERT_TRUE(writer.WriteToMemory(file));
    // Looks for the record as one unbroken run of bytes, wherever the writer placed it.
    const auto found = std::search(file.begin(), file.end(), expected.begin(), expected.end());
    EXPECT_NE(found, file.end());
}

TEST_F(StaticFontTest, CharactersOfTheIndependentRecordAreFoundByCode)
{
    Font& font = *NewStaticFont();
    Read(font, FromHex(RunFontReference("static-font")));
    ASSERT_STREQ(font.GetName(), "Digits");
    EXPECT_EQ(font.GetFontSize(), 16);
    EXPECT_EQ(font.GetFontNames(), std::vector<std::string>{"Mono"});
    ASSERT_EQ(font.GetKerningValues().size(), 1u);
    EXPECT_EQ(font.GetKerningValues()[0].second, -0.5f);

    struct Case
    {
        int code;
        bool present;
        Rectf vert;
        Rectf uv;
        bool flipped;
        float width; // the stored advance times the kerning factor 1.5
    };
    // The codes cover both stored characters, the gap between them (index 1), a code just below
    // the start offset and one far above the stored range.
    const Case cases[] = {
        {'0', true, Rectf(1, -2, 6, -10), Rectf(0, 0.5f, 0.25f, -0.5f), false, 12.0f},
        {'2', true, Rectf(0, -1, 7, -11), Rectf(0.25f, 1, 0.25f, -0.5f), true, 13.5f},
        {'1', false, Rectf(), Rectf(), false, 0.0f},
        {'/', false, Rectf(), Rectf(), false, 0.0f}, // index -1: searched in the sorted list
        {0x4E2D, false, Rectf(), Rectf(), false, 0.0f},
    };
    for (const Case& c : cases)
    {
        // The outputs start with values that differ from the expected ones, so a lookup that
        // leaves them untouched is noticed. For an absent character they must come back as empty
        // rectangles and false.
        Rectf vert(9, 9, 9, 9);
        Rectf uv(9, 9, 9, 9);
        bool flipped = !c.flipped;
        font.GetCharacterRects(c.code, 0, 0, vert, uv, flipped);
        EXPECT_EQ(font.HasCharacter(c.code), c.present) << c.code;
        EXPECT_EQ(vert, c.vert) << c.code;
        EXPECT_EQ(uv, c.uv) << c.code;
        EXPECT_EQ(flipped, c.flipped) << c.code;
        // The stored advances are 8 and 9, so the factor 1.5 gives 12 and 13.5.
        EXPECT_EQ(font.GetCharacterWidth(c.code, 0, 0), c.width) << c.code;
    }
    // Lines are 12 at size 16, so 6 at size 8.
    EXPECT_EQ(font.GetLineSpacing(8), 6.0f);
    // Size 0 means the font's own size, so the stored spacing comes back unscaled.
    EXPECT_EQ(font.GetLineSpacing(0), 12.0f);
}

TEST_F(StaticFontTest, SizeOverridesAreDroppedWithAnErrorExceptTheFontsOwnSize)
{
    Font& font = *NewStaticFont();
    Read(font, FromHex(RunFontReference("static-font")));
    TestLogCapture log;
    // Naming the font's own size is no override, so nothing is logged.
    EXPECT_TRUE(font.HasCharacterInTexture('0', 16, 0));
    EXPECT_EQ(log.Size(), 0u);
    // The override is dropped and the lookup goes on with the plain character, so the result is
    // still true. Size and style together give one message.
    EXPECT_TRUE(font.HasCharacterInTexture('0', 20, 1));
    EXPECT_EQ(log.Count("Font size and style overrides are only supported for dynamic fonts."), 1);
}

TEST_F(StaticFontTest, CaseConversionTouchesAsciiLettersOnly)
{
    Font& font = *NewStaticFont();
    font.SetCharacterInfos({Character('A', Rectf(), Rectf(), 1.0f), Character('b', Rectf(), Rectf(), 2.0f),
                            Character('-', Rectf(), Rectf(), 3.0f), Character(0x4E2D, Rectf(), Rectf(), 4.0f)});
    // A width of 0 means that the converted code is not in the font.
    struct Case
    {
        int convertCase;
        int code;
        float width;
    };
    // Mode 1 converts to upper case and mode 2 to lower case. In mode 1, 'a' finds 'A' with width
    // 1, but 'b' becomes 'B', which the font lacks, and gives 0. The low byte of 0x161 is 'a', so
    // testing that byte alone would wrongly give 1.
    const Case cases[] = {
        {1, 'a', 1.0f},     {1, 'A', 1.0f},      {1, 'b', 0.0f}, {2, 'B', 2.0f},    {2, 'A', 0.0f},
        {0, 'a', 0.0f},     {1, 0x4E2D, 4.0f},   {2, 0x4E2D, 4.0f},
        // A code whose low byte is a letter is not a letter.
        {1, 0x161, 0.0f},
    };
    for (const Case& c : cases)
    {
        font.SetConvertCase(c.convertCase);
        EXPECT_EQ(font.GetCharacterWidth(c.code, 0, 0), c.width) << c.convertCase << " " << c.code;
    }
}

TEST_F(StaticFontTest, StartOffsetShiftsIndicesAndUnsetIndicesTakeTheirPosition)
{
    Font& font = *NewStaticFont();
    font.SetAsciiStartOffset(32);
    // The second record has no index of its own: it becomes index 1, code 33.
    font.SetCharacterInfos({Character(0, Rectf(), Rectf(), 5.0f), Character(0xFFFFFFFF, Rectf(), Rectf(), 6.0f)});
    EXPECT_EQ(font.GetCharacterIndex(32), 0);
    // Codes below the offset give a negative index, here 31 - 32 = -1.
    EXPECT_EQ(font.GetCharacterIndex(31), -1);
    EXPECT_EQ(font.GetCharacterWidth(32, 0, 0), 5.0f);
    EXPECT_EQ(font.GetCharacterWidth(33, 0, 0), 6.0f);
    EXPECT_EQ(font.GetCharacterInfos()[1].index, 1u);
    // As an unsigned number -1 equals 0xFFFFFFFF, the mark of a record without an index. Since
    // that record has become index 1, code 31 matches nothing.
    EXPECT_FALSE(font.HasCharacter(31));
}

TEST_F(StaticFontTest, LookupTablesKeepTheFirstOfEqualKeysAndTreatZeroWidthAsciiAsAbsent)
{
    Font& font = *NewStaticFont();
    // The equal keys lie above ASCII and the zero width within it, so both kinds of lookup are
    // covered.
    font.SetCharacterInfos({Character(300, Rectf(1, 1, 1, 1), Rectf(), 7.0f), Character(300, Rectf(2, 2, 2, 2), Rectf(), 8.0f),
                            Character('x', Rectf(3, 3, 3, 3), Rectf(4, 4, 4, 4), 0.0f)});
    EXPECT_EQ(font.GetCharacterWidth(300, 0, 0), 7.0f);
    EXPECT_FALSE(font.HasCharacter('x'));
    Rectf vert;
    Rectf uv;
    bool flipped = true;
    // Although HasCharacter says no, the rectangles of a record with zero width are still
    // returned.
    font.GetCharacterRects('x', 0, 0, vert, uv, flipped);
    EXPECT_EQ(uv, Rectf(3, 3, 3, 3));
    EXPECT_EQ(vert, Rectf(4, 4, 4, 4));
}

TEST_F(StaticFontTextureTest, LegacyNegativePixelScaleIsConvertedByTheTextureWidth)
{
    Texture2D* texture = NewTexture();
    ASSERT_TRUE(texture->InitTexture(256, 64, kTexFormatAlpha8));
    Font& font = *NewStaticFont();
    font.SetTexture(PPtr<Texture>(texture));
    // A negative scale holds a size in pixels, and waking the font divides it by the texture's
    // width: 16 / 256 = 0.0625.
    font.SetPixelScale(-16.0f);
    font.SetLineSpacing(2.0f);
    font.SetCharacterInfos({Character('a', Rectf(), Rectf(5, 5, 5, 5), 3.0f)});
    font.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(font.GetPixelScale(), 0.0625f);
    // The stored rectangle of fives is replaced, while the width and the line spacing are
    // multiplied by 16: 3 becomes 48 and 2 becomes 32.
    EXPECT_EQ(font.GetCharacterInfos()[0].vert, Rectf(0, 0, 16, -16));
    EXPECT_EQ(font.GetCharacterInfos()[0].width, 48.0f);
    EXPECT_EQ(font.GetLineSpacingValue(), 32.0f);

    // Without any texture the scale becomes 1.
    Font& bare = *NewStaticFont();
    bare.SetPixelScale(-4.0f);
    bare.AwakeFromLoad(kDidLoadFromDisk);
    EXPECT_EQ(bare.GetPixelScale(), 1.0f);
}

TEST_F(StaticFontTest, StoredValuesThatAreNotNumbersAreRefusedWithAnError)
{
    std::vector<UInt8> bytes = FromHex(RunFontReference("static-font"));
    ASSERT_FALSE(bytes.empty());
    // The first character's width and the font size become not-a-number.
    const float nan = std::nanf("");
    const float eight = 8.0f;
    const float sixteen = 16.0f;
    // Overwrites the first place where the four bytes of the number occur, so the record keeps its
    // length and the fields after it stay readable. A failed ASSERT leaves only the lambda, not
    // the test.
    auto replace = [&](float from) {
        auto at = std::search(bytes.begin(), bytes.end(), reinterpret_cast<const UInt8*>(&from),
                              reinterpret_cast<const UInt8*>(&from) + 4);
        ASSERT_NE(at, bytes.end());
        std::memcpy(&*at, &nan, 4);
    };
    replace(eight);
    replace(sixteen);
    Font& font = *NewStaticFont();
    TestLogCapture log;
    Read(font, bytes);
    // A refused font size becomes 0, while a refused character width costs the whole record, so
    // only '2' remains.
    EXPECT_EQ(font.GetFontSize(), 0);
    ASSERT_EQ(font.GetCharacterInfos().size(), 1u);
    EXPECT_FALSE(font.HasCharacter('0'));
    EXPECT_TRUE(font.HasCharacter('2'));
    // At least one error for each of the two damaged values.
    EXPECT_GE(log.ErrorCount(), 2);
}

TEST_F(StaticFontTest, TypeTreeNamesTheFieldsWithTheirTypesVersionsAndFlags)
{
    Font& font = *NewStaticFont();
    TypeTree root;
    GenerateTypeTree(font, root, 0);
    EXPECT_EQ(root.m_Version, 4);
    // The path is separated by dots; "Array.data" leads to the element of a vector or map.
    struct Field
    {
        const char* path;
        const char* type;
        UInt32 metaFlag;
    };
    // The font size is stored as a float although the getter returns a whole number. A field not
    // listed here is not checked.
    const Field fields[] = {
        {"m_AsciiStartOffset", "int", 0},
        {"m_Kerning", "float", 0},
        {"m_LineSpacing", "float", 0},
        {"m_CharacterSpacing", "int", 0},
        {"m_CharacterPadding", "int", 0},
        {"m_ConvertCase", "int", 0},
        {"m_DefaultMaterial", "PPtr<Material>", 0},
        {"m_CharacterRects", "vector", 0},
        {"m_CharacterRects.Array.data", "CharacterInfo", 0},
        {"m_CharacterRects.Array.data.uv", "Rectf", 0},
        {"m_CharacterRects.Array.data.flipped", "bool", 0},
        {"m_Texture", "PPtr<Texture>", 1},
        {"m_KerningValues", "map", 1},
        {"m_KerningValues.Array.data", "pair", 0},
        {"m_KerningValues.Array.data.first.first", "UInt16", 0},
        {"m_KerningValues.Array.data.second", "float", 0},
        {"m_PixelScale", "float", 1},
        {"m_FontData", "vector", 1},
        {"m_FontSize", "float", 1},
        {"m_Ascent", "float", 1},
        {"m_DefaultStyle", "unsigned int", 1},
        {"m_FontNames", "vector", 1},
        {"m_FallbackFonts", "vector", 1},
        {"m_FallbackFonts.Array.data", "PPtr<Font>", 0},
        {"m_FontRenderingMode", "int", 0},
    };
    for (const Field& field : fields)
    {
        const TypeTree* node = FindTypeTreeNode(root, field.path);
        ASSERT_NE(node, nullptr) << field.path;
        EXPECT_EQ(node->m_Type, field.type) << field.path;
        // Nodes inside a field take their flags as the serialization layer forms them.
        if (std::strchr(field.path, '.') == nullptr)
        {
            // Compares the lowest flag bit only; other bits may differ.
            EXPECT_EQ(node->m_MetaFlag & 1, field.metaFlag) << field.path;
        }
    }
    EXPECT_EQ(FindTypeTreeNode(root, "m_CharacterRects.Array.data")->m_Version, 2);
}

TEST_F(StaticFontTest, FontNamesCanBeSetOnDynamicFontsOnly)
{
    Font& font = *NewStaticFont();
    TestLogCapture log;
    font.SetFontNames({"DejaVu Sans"});
    // The refused call must leave the names as they were, which is empty.
    EXPECT_TRUE(font.GetFontNames().empty());
    EXPECT_EQ(log.Count("Font.names can only be set for dynamic fonts."), 1);
}
}
