#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Scripting/TextAsset.h"

TEST(TextAsset, TextThatIsNotUtf8LosesItsHighBytesUnlessMarkedBinary)
{
    struct Case
    {
        std::string text;
        bool binary;
        std::string stored;
    };
    const Case cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", false, "caf\xC3\xA9 \xE2\x82\xAC"},  // valid UTF-8 stays as it is
        {"a\xFF" "b\x7F" "c~", false, "abc~"},                        // 127 and up are dropped
        {"a\xFF" "b\x7F" "c~", true, "a\xFF" "b\x7F" "c~"},
    };
    TextAsset* asset =
        static_cast<TextAsset*>(Object::CreateInstanceOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(asset, nullptr);
    for (const Case& c : cases)
    {
        EXPECT_TRUE(asset->SetScriptData(c.text, c.binary));
        EXPECT_EQ(asset->GetScript(), c.stored) << c.text;
    }
    // One shared empty name for every text asset, not a copy or a field of each.
    TextAsset* other =
        static_cast<TextAsset*>(Object::CreateInstanceOfClass(TextAsset::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(&asset->GetScriptClassName(), &other->GetScriptClassName());
    EXPECT_EQ(&asset->GetScriptClassName(), &asset->GetScriptClassName());
    EXPECT_EQ(asset->GetScriptClassName(), "");
    DeleteObject(other);
    DeleteObject(asset);
}

TEST(ManagedStrings, ConvertBothWaysAndReplaceIllFormedUtf8)
{
    struct Case
    {
        std::string utf8;
        int units;
    };
    const Case cases[] = {
        {std::string(256, 'a'), 256},
        {std::string(257, 'b'), 257},
        {"\xC3\xA9t\xC3\xA9", 3},
        {"", 0},
    };
    for (const Case& c : cases)
    {
        MonoString* managed = CreateManagedStringFromStd(c.utf8);
        ASSERT_NE(managed, nullptr);
        EXPECT_EQ(mono_string_length(managed), c.units);
        EXPECT_EQ(ManagedStringToUtf8(managed), c.utf8);
    }
    // Ill-formed UTF-8: each bad subsequence one U+FFFD, as Python's bytes.decode("utf-8", "replace").
    const struct
    {
        const char* utf8;
        std::vector<uint16_t> units;
    } invalidCases[] = {
        {"ab\xFF\xFE", {0x61, 0x62, 0xFFFD, 0xFFFD}},
        {"caf\xC3", {0x63, 0x61, 0x66, 0xFFFD}},
        {"\xE2\x82x\xF0\x9F\x98\x80", {0xFFFD, 0x78, 0xD83D, 0xDE00}},
        {"\xED\xA0\x80z", {0xFFFD, 0xFFFD, 0xFFFD, 0x7A}},
        {"\xC0\xAFq", {0xFFFD, 0xFFFD, 0x71}},
    };
    for (const auto& c : invalidCases)
    {
        MonoString* invalid = CreateManagedStringUtf8(c.utf8);
        ASSERT_NE(invalid, nullptr);
        const mono_unichar2* chars = mono_string_chars(invalid);
        EXPECT_EQ(std::vector<uint16_t>(chars, chars + mono_string_length(invalid)), c.units) << c.utf8;
    }
    EXPECT_EQ(mono_string_length(CreateManagedStringUtf8(nullptr)), 0);
    EXPECT_EQ(ManagedStringToUtf8(nullptr), "");
}

TEST(ManagedStrings, NativeTextsKeepTheirNulCharacters)
{
    // A web reply or a script's own text may hold U+0000: the characters after it stay. Expected
    // units from Python: list(b.decode("utf-8", "replace").encode("utf-16-le")) read in pairs.
    const struct
    {
        std::string utf8;
        std::vector<uint16_t> units;
    } cases[] = {
        {std::string("a\0b", 3), {0x61, 0x00, 0x62}},
        {std::string("\0", 1), {0x00}},
        {std::string("caf\xC3\xA9\0\xFFz", 8), {0x63, 0x61, 0x66, 0xE9, 0x00, 0xFFFD, 0x7A}},
    };
    for (const auto& c : cases)
    {
        MonoString* managed = CreateManagedStringFromStd(c.utf8);
        ASSERT_NE(managed, nullptr);
        const mono_unichar2* chars = mono_string_chars(managed);
        EXPECT_EQ(std::vector<uint16_t>(chars, chars + mono_string_length(managed)), c.units) << c.utf8.size() << " bytes";
    }
    // A script's text with a NUL set on an object and read back is the same text.
    const std::vector<uint16_t> scriptText = {0x6B, 0x00, 0x65, 0x79};
    MonoString* fromScript = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(scriptText.data()),
                                                   int32_t(scriptText.size()));
    MonoString* readBack = CreateManagedStringFromStd(ManagedStringToUtf8(fromScript));
    EXPECT_EQ(mono_string_length(readBack), 4);
    EXPECT_TRUE(mono_string_equal(readBack, fromScript));
}

TEST(ManagedStrings, UnpairedSurrogatesBecomeReplacementCharactersNotAnEmptyString)
{
    // A script's text cut between the halves of a pair keeps its other characters. Expected bytes
    // from Python: s.encode("utf-16-le", "surrogatepass").decode("utf-16-le", "replace").encode("utf-8").
    std::vector<uint16_t> longText(300, 0x41);
    longText.back() = 0xD800;
    const struct
    {
        std::vector<uint16_t> units;
        std::string utf8;
    } cases[] = {
        {{0x61, 0xD800, 0x62}, "a\xEF\xBF\xBD" "b"},
        {{0xDC00}, "\xEF\xBF\xBD"},
        {{0x78, 0xD83D}, "x\xEF\xBF\xBD"},
        {{0xD83D, 0xDE00, 0xDE00}, "\xF0\x9F\x98\x80\xEF\xBF\xBD"},
        {{0xDE00, 0xD83D, 0xDE00, 0x7A}, "\xEF\xBF\xBD\xF0\x9F\x98\x80z"},
        {longText, std::string(299, 'A') + "\xEF\xBF\xBD"},
    };
    for (const auto& c : cases)
    {
        MonoString* managed = mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(c.units.data()),
                                                    int32_t(c.units.size()));
        ASSERT_NE(managed, nullptr);
        EXPECT_EQ(ManagedStringToUtf8(managed), c.utf8) << c.units.size() << " units";
    }
}
