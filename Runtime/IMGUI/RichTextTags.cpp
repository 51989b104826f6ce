/*
 * Finds the tags in a UTF-16 text, turns them into records, and tracks the format in force while a
 * layout walks those records. ParseRichTextTags scans from left to right: a matcher takes the
 * tag's name, the value parsers read what follows, and a final nesting check keeps the list or
 * empties it. Matchers and parsers share the index p and leave it where the next one starts.
 * TextFormatStack then takes the records in order, one Apply for each.
 */
#include "Runtime/IMGUI/RichTextTags.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/IMGUI/UTF16String.h"

namespace
{
// The order is shared with TagIndex and, for the first six, with kTagKinds; kTagNameCount has to
// follow as well. Names must be lower case, since NameAt folds only the text.
const char* const kTagNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
constexpr int kTagNameCount = 10;
constexpr int kFirstAttributeOnlyName = 6; // "x" .. "height" are only attribute names
constexpr int kTagKinds[] = {RichTextTag::kBold, RichTextTag::kItalic, RichTextTag::kColor,
                             RichTextTag::kSize, RichTextTag::kMaterial, RichTextTag::kQuad};
enum TagIndex
{
    kTagB = 0,
    kTagI = 1,
    kTagColor = 2,
    kTagSize = 3,
    kTagMaterial = 4,
    kTagQuad = 5,
    kTagX = 6,
    kTagY = 7,
    kTagWidth = 8,
    kTagHeight = 9,
};

struct NamedColor
{
    const char* name;
    UInt8 r, g, b, a;
};
const NamedColor kNamedColors[] = {
    {"red", 0xff, 0x00, 0x00, 0xff},      {"cyan", 0x00, 0xff, 0xff, 0xff},   {"blue", 0x00, 0x00, 0xff, 0xff},
    {"darkblue", 0x00, 0x00, 0xa0, 0xff}, {"lightblue", 0xad, 0xd8, 0xe6, 0xff}, {"purple", 0x80, 0x00, 0x80, 0xff},
    {"yellow", 0xff, 0xff, 0x00, 0xff},   {"lime", 0x00, 0xff, 0x00, 0xff},   {"fuchsia", 0xff, 0x00, 0xff, 0xff},
    {"white", 0xff, 0xff, 0xff, 0xff},    {"silver", 0xc0, 0xc0, 0xc0, 0xff}, {"grey", 0x80, 0x80, 0x80, 0xff},
    {"black", 0x00, 0x00, 0x00, 0xff},    {"orange", 0xff, 0xa5, 0x00, 0xff}, {"brown", 0xa5, 0x2a, 0x2a, 0xff},
    {"maroon", 0x80, 0x00, 0x00, 0xff},   {"green", 0x00, 0x80, 0x00, 0xff},  {"olive", 0x80, 0x80, 0x00, 0xff},
    {"navy", 0x00, 0x00, 0x80, 0xff},     {"teal", 0x00, 0x80, 0x80, 0xff},   {"aqua", 0x00, 0xff, 0xff, 0xff},
    {"magenta", 0xff, 0x00, 0xff, 0xff},
};

int LowerAscii(int unit)
{
    return unit >= 'A' && unit <= 'Z' ? unit + 32 : unit;
}

// Whether the name's letters stand at p (letters compared as lower case), all inside the text.
bool NameAt(const UTF16String& text, int p, const char* name)
{
    const int length = int(std::strlen(name));
    if (p + length > text.length())
        return false;
    for (int k = 0; k < length; ++k)
    {
        if (LowerAscii(text[p + k]) != name[k])
            return false;
    }
    return true;
}

// Returns the index of the tag whose '<' is at p, or -1 with p unchanged. On success p rests on
// the unit after the name: for a size tag at 0 it moves to 5, the '=' where ParseRichTextValue
// expects to start.
int MatchRichTextTag(const UTF16String& text, int& p, bool& closing)
{
    if (text[p] != '<' || p + 1 >= text.length())
        return -1;
    closing = text[p + 1] == '/';
    const int nameStart = p + (closing ? 2 : 1);
    for (int index = 0; index < kTagNameCount; ++index)
    {
        if (!NameAt(text, nameStart, kTagNames[index]))
            continue;
        const int j = nameStart + int(std::strlen(kTagNames[index]));
        if (j >= text.length())
            continue;
        const uint16_t next = text[j];
        // This unit has to end the name, which keeps b from matching the start of a longer word. A
        // value may follow an opening name only, and a space is accepted after quad alone.
        if ((!closing && next == '=') || (next == ' ' && index == kTagQuad) || next == '>')
        {
            p = j;
            return index;
        }
    }
    return -1;
}

int MatchRichTextAttribute(const UTF16String& text, int& p)
{
    for (int index = 0; index < kTagNameCount; ++index)
    {
        const int length = int(std::strlen(kTagNames[index]));
        if (NameAt(text, p, kTagNames[index]) && p + length < text.length() && text[p + length] == '=')
        {
            p += length;
            return index;
        }
    }
    return -1;
}

// Reads from the '=' at p to the '>' or the text's end, and with stopAtSpace to a space as well,
// because a quad holds several attributes. Without an '=' the value is empty and p stays. Units
// are cut to their low byte.
std::string ParseRichTextValue(const UTF16String& text, int& p, bool stopAtSpace)
{
    std::string value;
    if (p >= text.length() || text[p] != '=')
        return value;
    ++p;
    while (p < text.length() && text[p] != '>' && !(stopAtSpace && text[p] == ' '))
        value.push_back(char(text[p++] & 0xFF));
    // This takes quotes off: red between two quotes is five characters and comes out as the middle
    // three.
    if (value.size() >= 3 && value.front() == value.back())
        value = value.substr(1, value.size() - 2);
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// An unknown name or a '#' value of the wrong length gives opaque white, so a bad colour does not
// make the markup malformed.
ColorRGBA32 ParseRichTextColor(std::string value)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    if (!value.empty() && value[0] == '#')
    {
        // The short forms double each digit: #f80 becomes #ff8800, which is 255, 136, 0 with alpha
        // left at 255.
        if (value.size() == 4 || value.size() == 5)
        {
            std::string doubled = "#";
            for (size_t k = 1; k < value.size(); ++k)
                doubled += std::string(2, value[k]);
            value = doubled;
        }
        if (value.size() != 7 && value.size() != 9)
            return white;
        UInt8 bytes[4] = {255, 255, 255, 255};
        for (size_t k = 0; k < (value.size() - 1) / 2; ++k)
            bytes[k] = UInt8(HexDigit(value[1 + 2 * k]) * 16 + HexDigit(value[2 + 2 * k]));
        return ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    }
    for (const NamedColor& named : kNamedColors)
    {
        if (value.size() != std::strlen(named.name))
            continue;
        bool equal = true;
        for (size_t k = 0; k < value.size() && equal; ++k)
            equal = LowerAscii(UInt8(value[k])) == named.name[k];
        if (equal)
            return ColorRGBA32(named.r, named.g, named.b, named.a);
    }
    return white;
}

// A sign is not a digit, so "-3" gives 0, as does an empty value; "12px" gives 12. The result is
// never negative.
int ParseInteger(const std::string& value)
{
    // Leading digits only; a value no int holds stops growing.
    long long result = 0;
    for (char c : value)
    {
        if (c < '0' || c > '9')
            break;
        result = result * 10 + (c - '0');
        if (result > 0x7FFFFFFF)
            return 0x7FFFFFFF;
    }
    return int(result);
}

// Steps one unit at a time wherever no attribute starts. An attribute the switch has no case for,
// such as b, still has its value consumed. The rectangle's fields keep their defaults when a value
// holds no number, since sscanf then writes nothing.
void ParseQuadAttributes(const UTF16String& text, int& p, RichTextTag& tag)
{
    while (p < text.length() && text[p] != '>')
    {
        const int attribute = MatchRichTextAttribute(text, p);
        if (attribute < 0)
        {
            ++p;
            continue;
        }
        std::string value = ParseRichTextValue(text, p, true);
        switch (attribute)
        {
            case kTagColor:
                tag.flags |= RichTextTag::kColor;
                tag.color = ParseRichTextColor(value);
                break;
            case kTagSize:
                tag.flags |= RichTextTag::kSize;
                tag.size = ParseInteger(value);
                break;
            case kTagMaterial:
                tag.flags |= RichTextTag::kMaterial;
                tag.material = ParseInteger(value);
                break;
            case kTagX:
                std::sscanf(value.c_str(), "%f", &tag.x);
                break;
            case kTagY:
                std::sscanf(value.c_str(), "%f", &tag.y);
                break;
            case kTagWidth:
                std::sscanf(value.c_str(), "%f", &tag.width);
                break;
            case kTagHeight:
                std::sscanf(value.c_str(), "%f", &tag.height);
                break;
            default:
                break;
        }
    }
}

// Keeps a stack of the open tags' flags: a closing record must carry exactly the flags of the
// innermost open one, and nothing may stay open. Closing bold while an italic inside it is open
// fails; an empty list passes.
bool ValidateRichTextTags(const std::vector<RichTextTag>& tags)
{
    std::vector<int> open;
    for (const RichTextTag& tag : tags)
    {
        if ((tag.flags & RichTextTag::kClosing) == 0)
        {
            open.push_back(tag.flags);
            continue;
        }
        if (open.empty() || open.back() != (tag.flags & ~RichTextTag::kClosing))
            return false;
        open.pop_back();
    }
    return open.empty();
}
}

void ParseRichTextTags(const UTF16String& text, std::vector<RichTextTag>& tags)
{
    tags.clear();
    int p = 0;
    while (p < text.length())
    {
        const int start = p;
        bool closing = false;
        const int index = MatchRichTextTag(text, p, closing);
        if (index < 0)
        {
            ++p;
            continue;
        }
        RichTextTag tag;
        tag.start = start;
        // An attribute-only name used as a tag, such as width, becomes a bare kClosing record. No
        // open tag has flags of 0, so the nesting check then rejects the whole text's markup.
        tag.flags = index < kFirstAttributeOnlyName ? kTagKinds[index] : 0;
        if (closing || index >= kFirstAttributeOnlyName)
            tag.flags |= RichTextTag::kClosing;
        if (!closing)
        {
            if (index == kTagColor)
                tag.color = ParseRichTextColor(ParseRichTextValue(text, p, false));
            else if (index == kTagSize)
                tag.size = ParseInteger(ParseRichTextValue(text, p, false));
            else if (index == kTagMaterial)
                tag.material = ParseInteger(ParseRichTextValue(text, p, false));
            else if (index == kTagQuad)
                ParseQuadAttributes(text, p, tag);
        }
        // The position reached is the '>' (or the text's end for a value that ran out).
        while (p < text.length() && text[p] != '>')
            ++p;
        // For a quad cut off by the text's end, p equals the text's length here and the record
        // reaches one unit past it, so users of the length have to clamp.
        tag.length = p - start + 1;
        tags.push_back(tag);
        // The nesting check needs a partner for the quad. It copies all the flags, attribute bits
        // included, because they are compared whole, and its length of 0 keeps the tag from being
        // skipped twice.
        if (index == kTagQuad && !closing)
        {
            RichTextTag end = tag;
            end.length = 0;
            end.flags |= RichTextTag::kClosing;
            tags.push_back(end);
        }
        p += 1;
    }
    if (!ValidateRichTextTags(tags))
        tags.clear();
}

TextFormatStack::TextFormatStack(ColorRGBA32 color, int size, int style)
{
    TextFormat bottom;
    bottom.color = color;
    bottom.size = size;
    bottom.style = style;
    m_Formats.push_back(bottom);
}

void TextFormatStack::Apply(const RichTextTag& tag)
{
    if (tag.flags & RichTextTag::kClosing)
    {
        if (m_Formats.size() > 1)
            m_Formats.pop_back();
        return;
    }
    // Copying the top is what nests formats: italic inside bold gives style 1 | 2 = 3, and its
    // closing tag brings back 1. A quad's attributes hold until its closing record pops them.
    TextFormat format = m_Formats.back();
    if (tag.flags & RichTextTag::kBold)
        format.style |= 1;
    if (tag.flags & RichTextTag::kItalic)
        format.style |= 2;
    if (tag.flags & RichTextTag::kColor)
        format.color = tag.color;
    if (tag.flags & RichTextTag::kSize)
        format.size = tag.size;
    if (tag.flags & RichTextTag::kMaterial)
        format.material = tag.material;
    m_Formats.push_back(format);
}
