/*
 * Checks the UTF-8 to UTF-16 conversions: a strict one that stops at the first bad sequence, and
 * one that puts U+FFFD in its place and goes on. Inputs are written as hex and turned into bytes
 * by FromHex, so that ill-formed sequences can be spelled out exactly. The strict conversion is
 * tested through two convenience functions and also directly, where its moving source and target
 * pointers show how far it got.
 */
#include "Runtime/Utilities/UTF8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reads two digits per byte and ignores an odd digit at the end. Text that doesn't start with a
// hex digit makes std::stoi throw.
std::string FromHex(const char* hex)
{
    std::string bytes;
    for (const char* p = hex; p[0] != '\0' && p[1] != '\0'; p += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(p, 2), nullptr, 16)));
    return bytes;
}

// Expected units from Python: bytes.decode("utf-8").encode("utf-16-le"); the failures are the
// sequences Python's strict decoder rejects.
struct ConversionCase
{
    // The units are what the target must hold even when converted is false, since output made
    // before the bad sequence is kept.
    const char* name;
    const char* utf8Hex;
    bool converted;
    std::vector<uint16_t> units;
};

// The pair can be traced by hand: f09f9880 is U+1F600, and less 0x10000 that leaves 0xf600. Its
// upper ten bits, 0x3d, are added to 0xd800 for 0xd83d, and its lower ten, 0x200, to 0xdc00 for
// 0xde00.
const ConversionCase kCases[] = {
    {"ascii", "4b6f727661", true, {0x4b, 0x6f, 0x72, 0x76, 0x61}},
    {"two and three byte forms", "636166c3a920e282ac20e4b8ad", true, {0x63, 0x61, 0x66, 0xe9, 0x20, 0x20ac, 0x20, 0x4e2d}},
    {"surrogate pair", "f09f988078", true, {0xd83d, 0xde00, 0x78}},
    {"highest code point", "f48fbfbf", true, {0xdbff, 0xdfff}},
    {"encoded surrogate", "eda080", false, {}},
    {"overlong C0", "c080", false, {}},
    {"overlong C1", "c1bf", false, {}},
    {"lead above F4", "f5808080", false, {}},
    {"overlong three bytes", "e08080", false, {}},
    {"above U+10FFFF", "f4908080", false, {}},
    {"lone continuation", "80", false, {}},
    {"bad continuation", "c328", false, {}},
    // Cut off by the end: reported, with what came before kept.
    {"cut-off tail", "41e282", false, {0x41}},
    {"cut-off four-byte tail", "4142f09f98", false, {0x41, 0x42}},
};
}

TEST(UTF8ToUTF16, ConvertsLikePythonsCodecs)
{
    for (const ConversionCase& c : kCases)
    {
        const std::string bytes = FromHex(c.utf8Hex);
        // One unit per byte is always enough room, as no UTF-8 sequence yields more units than it
        // has bytes. The filler and the odd starting count make missing writes visible.
        std::vector<uint16_t> target(bytes.size() + 1, 0xFFFF);
        size_t written = 99;
        EXPECT_EQ(UTF8ToUTF16Length(bytes.data(), bytes.size(), target.data(), written), c.converted) << c.name;
        target.resize(written);
        EXPECT_EQ(target, c.units) << c.name;

        std::vector<uint16_t> array;
        EXPECT_EQ(UTF8ToUTF16Array(bytes.c_str(), array), c.converted) << c.name;
        EXPECT_EQ(array, c.units) << c.name;
    }
}

TEST(UTF8ToUTF16, APairNeedsTwoUnitsOfRoom)
{
    const std::string bytes = FromHex("41f09f9880");
    uint16_t target[2] = {0, 0};
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes.data());
    uint16_t* cursor = target;
    // "A" takes one of the two units, so one is left, which is too few for the pair. Half a pair
    // must not be written.
    EXPECT_EQ(ConvertUTF8ToUTF16(&source, source + bytes.size(), &cursor, target + 2), kTargetExhausted);
    // "A" went through; the pair's lead byte is left unread.
    EXPECT_EQ(cursor - target, 1);
    EXPECT_EQ(source - reinterpret_cast<const uint8_t*>(bytes.data()), 1);
    EXPECT_EQ(target[0], 0x41);
}

TEST(UTF8ToUTF16, IllegalSequenceStopsBeforeItsLeadByte)
{
    const std::string bytes = FromHex("4142eda08043");
    uint16_t target[6] = {};
    const uint8_t* begin = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint8_t* source = begin;
    uint16_t* cursor = target;
    EXPECT_EQ(ConvertUTF8ToUTF16(&source, begin + bytes.size(), &cursor, target + 6), kSourceIllegal);
    // The sequence eda080 starts at offset 2, after "A" and "B". The source pointer stays on its
    // lead byte, so a caller can tell where the bad input begins.
    EXPECT_EQ(source - begin, 2);
    EXPECT_EQ(cursor - target, 2);
}

// Expected units from Python: bytes.decode("utf-8", "replace"), which replaces each maximal
// ill-formed subsequence by one U+FFFD.
TEST(UTF8ToUTF16Replacing, ReplacesLikePythonsReplaceHandler)
{
    struct Case
    {
        const char* utf8Hex;
        bool wellFormed;
        std::vector<uint16_t> units;
    };
    // The number of replacements depends on how far a sequence could still have become valid. In
    // 41e282 the two last bytes begin a valid form, so they share one U+FFFD. In eda080 the byte
    // a0 can't follow ed, so all three bytes are replaced singly. In e282e282ac the second e2 ends
    // the first sequence and then starts a complete one.
    const Case cases[] = {
        {"4b6f727661", true, {0x4b, 0x6f, 0x72, 0x76, 0x61}},
        {"", true, {}},
        {"f09f988078", true, {0xd83d, 0xde00, 0x78}},
        {"41ff42", false, {0x41, 0xfffd, 0x42}},
        {"eda080", false, {0xfffd, 0xfffd, 0xfffd}},
        {"c080", false, {0xfffd, 0xfffd}},
        {"41e282", false, {0x41, 0xfffd}},
        {"4142f09f98", false, {0x41, 0x42, 0xfffd}},
        {"f5808080", false, {0xfffd, 0xfffd, 0xfffd, 0xfffd}},
        {"e08080", false, {0xfffd, 0xfffd, 0xfffd}},
        {"f4908080", false, {0xfffd, 0xfffd, 0xfffd, 0xfffd}},
        {"80", false, {0xfffd}},
        {"c328", false, {0xfffd, 0x28}},
        {"e282e282ac", false, {0xfffd, 0x20ac}},
        {"f09f9880f09f", false, {0xd83d, 0xde00, 0xfffd}},
        {"c3", false, {0xfffd}},
    };
    for (const Case& c : cases)
    {
        const std::string bytes = FromHex(c.utf8Hex);
        // The unit already in the vector must be gone afterwards: the function replaces the
        // contents instead of appending.
        std::vector<uint16_t> units{0x1234};
        EXPECT_EQ(UTF8ToUTF16Replacing(bytes.data(), bytes.size(), units), c.wellFormed) << c.utf8Hex;
        EXPECT_EQ(units, c.units) << c.utf8Hex;
    }
}
