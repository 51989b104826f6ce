#pragma once
// The one layout of engine text (GUI labels, screen text, text meshes): one text laid out with
// one font and one set of settings into a mesh of a quad per character, lines broken at newlines
// and at a wrap width, tabs, kerning and rich-text tags applied, every line aligned. Generators
// are cached by everything that affects the result, because GUI code asks for the same texts
// every frame, and dropped when unused for more than five frames. Main thread only.
#include <cstddef>
#include <vector>

#include "Runtime/IMGUI/RichTextTags.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/PPtr.h"

class ChannelAssigns;
class Font;
class Mesh;

class TextMeshGenerator
{
public:
    static constexpr int kMaxCharacters = 16382;
    static constexpr int kMaxMaterials = 8;
    static constexpr int kAnyAnchor = 9;

    // A cached or new generator (never null). font null: the built-in "Arial.ttf". alignment 3
    // follows the anchor's column; anchor 9 matches any cached anchor.
    static TextMeshGenerator* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrect,
                                  ColorRGBA32 color, int fontSize, int fontStyle);
    // Destroys every cached generator (a font texture rebuild, level loads).
    static void FlushCache();
    // Drops the generators not used in the last five frames (once per frame).
    static void GarbageCollect();
    static int GetCacheSize();

    ~TextMeshGenerator();

    // The origin textRect and the cursor positions are relative to, for a target rectangle.
    Vector2f GetAlignmentOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int index) const;
    // The cursor index nearest to a point on the point's line: 0 above the text, the last index
    // below it, a line's end right of it.
    int GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;
    // The generator's font, or the built-in one; null when there is none.
    Font* GetFont() const;
    // Layout space: y grows downward; null when the generator has no font.
    Mesh* GetMesh() const { return m_Mesh; }
    const Rectf& GetTextRect() const { return m_TextRect; }
    // Draws submesh 0 (the font's) in the current matrices with a pass's channels.
    void Render(const ChannelAssigns& channels);
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }
    void MarkUsed();

private:
    TextMeshGenerator(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth, float tabSize,
                      float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                      int fontStyle);
    bool Matches(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth, float tabSize,
                 float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                 int fontStyle) const;
    void Generate();

    float m_WrapWidth;
    int m_Anchor;
    int m_Alignment;
    float m_LineSpacing;
    float m_TabSize;
    bool m_RichText;
    PPtr<Font> m_Font;
    int m_FontSize;
    int m_FontStyle;
    ColorRGBA32 m_Color;
    bool m_PixelCorrect;
    Rectf m_TextRect;
    UTF16String m_Text;
    Mesh* m_Mesh = nullptr;
    std::vector<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
    size_t m_CacheKey = 0;
};
