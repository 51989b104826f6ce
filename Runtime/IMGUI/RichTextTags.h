#pragma once
// Markup in text drawn with rich text: bold, italic, colour, size and material spans and inline
// image quads, written as tags in angle brackets. The tags stay in the text; the text layout and
// the fonts' character cache skip them through these records.
#include <vector>

#include "Runtime/Math/Color.h"

class UTF16String;

struct RichTextTag
{
    enum Flags
    {
        kBold = 1,
        kItalic = 2,
        kColor = 4,
        kSize = 8,
        kMaterial = 16,
        kQuad = 32,
        kClosing = 0x8000,
    };

    int start = 0;  // index of the tag's '<'
    int length = 0; // units from '<' to '>' inclusive (0 for the closing record of a quad)
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0; // 0: inherit
    int material = 0;
    float x = 0.0f; // a quad's texture rectangle
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    int flags = 0;
};

// The records of the text's tags in text order; none when the markup is malformed (unbalanced
// or crossed tags), so that the tags then show as plain text.
void ParseRichTextTags(const UTF16String& text, std::vector<RichTextTag>& tags);

// The format in force at a point of the text: the innermost open tag's values.
struct TextFormat
{
    int style = 0; // bold 1, italic 2
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int size = 0;
    int material = 0;
};

// Opening tags push a copy of the top changed by the tag; closing tags pop. The bottom entry
// (the caller's own format) is never popped.
class TextFormatStack
{
public:
    TextFormatStack(ColorRGBA32 color, int size, int style);
    void Apply(const RichTextTag& tag);
    const TextFormat& Top() const { return m_Formats.back(); }

private:
    std::vector<TextFormat> m_Formats;
};
