#pragma once
// The immediate-mode GUI's style values as scripts hold and store them: the four edge offsets of
// a rectangle, the per-state record of a style, and the style itself, with the style's
// measurements and drawing. Copied by whole-value assignment; the managed RectOffset and
// GUIStyle each own one.
#include <string>

#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct RectOffset
{
    SInt32 m_Left = 0;
    SInt32 m_Right = 0;
    SInt32 m_Top = 0;
    SInt32 m_Bottom = 0;

    Rectf Add(const Rectf& r) const
    {
        return Rectf(r.x - m_Left, r.y - m_Top, r.width + m_Left + m_Right, r.height + m_Top + m_Bottom);
    }
    Rectf Remove(const Rectf& r) const
    {
        return Rectf(r.x + m_Left, r.y + m_Top, r.width - m_Left - m_Right, r.height - m_Top - m_Bottom);
    }

    DECLARE_SERIALIZE_NO_PPTR(RectOffset)
};

// The text colour as a stored value ("ColorRGBA", four floats).
struct GUIStyleColor : ColorRGBAf
{
    using ColorRGBAf::ColorRGBAf;
    static constexpr bool kMightContainPPtr = false;
};

struct GUIStyleState
{
    PPtr<Object> m_Background;                  // a Texture2D
    GUIStyleColor m_TextColor{0.0f, 0.0f, 0.0f, 1.0f};

    DECLARE_SERIALIZE(GUIStyleState)
};

// The content offset ("Vector2f").
struct GUIStyleOffset
{
    float x = 0.0f;
    float y = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(Vector2f)
};

class Font;
class TextMeshGenerator;
struct GUIContent;
struct GUIState;

struct GUIStyle
{
    enum { kStateCount = 8 };
    enum { kNormal = 0, kHover = 1, kActive = 2, kFocused = 3, kOnNormal = 4 };

    std::string m_Name;
    // Normal, hover, active, focused, then the same four for the "on" look.
    GUIStyleState m_States[kStateCount];
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    PPtr<Object> m_Font;                        // a Font
    SInt32 m_FontSize = 0;
    SInt32 m_FontStyle = 0;
    SInt32 m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    SInt32 m_TextClipping = 0;
    SInt32 m_ImagePosition = 0;
    GUIStyleOffset m_ContentOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
    Vector2f m_ClipOffset;                      // not stored: shifts only the clip of the content

    // The style's own font when it resolves, else the default GUI font.
    Font* GetCurrentFont() const;
    float GetLineHeight() const;
    // How many leading characters of text fit, one line, in width less the horizontal padding;
    // -1 when a character has no advance (or there is no font).
    int GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const;
    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float* minWidth, float* maxWidth) const;
    // The layout of the content in rect in the normal state's colour; null without text layout.
    TextMeshGenerator* GetGenerator(const Rectf& rect, const GUIContent& content) const;
    TextMeshGenerator* GetGeneratorWithColor(const Rectf& rect, const GUIContent& content, ColorRGBA32 color) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const;
    // The text index nearest the point (in the same space as the pixel positions); 0 without text layout.
    int GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const;

    // Drawing (on Repaint): hover, active and keyboard focus follow from the control ID, and the
    // tooltips are updated.
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const;
    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    const GUIStyleState& GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                       bool hasKeyboardFocus) const;
    // A text field's drawing: background, then (with keyboard focus) the selection from first to
    // last, or the cursor when they are equal, or a composition's underline, then the content.
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                               bool on, bool hasKeyboardFocus, bool drawAsComposition, int first, int last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    // A lone cursor bar at the index.
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index, const ColorRGBAf& cursorColor) const;
    void DrawBackground(GUIState& state, const Rectf& drawRect, const GUIStyleState& styleState) const;
    void DrawTextSelection(GUIState& state, const Rectf& drawRect, const GUIContent& content, int first, int last,
                           const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;
    void DrawCompositionUnderline(GUIState& state, const Rectf& drawRect, const GUIContent& content, int first, int last,
                                  const GUIStyleState& styleState) const;
    Rectf SelectionArea(GUIState& state, const Rectf& drawRect) const;
    Vector2f SelectionPoint(const Rectf& drawRect, const GUIContent& content, int index) const;
    void DrawContent(GUIState& state, const Rectf& drawRect, const GUIContent& content,
                     const GUIStyleState& styleState) const;

    DECLARE_SERIALIZE(GUIStyle)
};

// The text layout of a content in a content rectangle; null for image-only wrapped content.
TextMeshGenerator* GetGUIContentGenerator(const Rectf& contentRect, const GUIContent& content, Font* font,
                                          int alignment, bool wordWrap, bool richText, ColorRGBA32 color, int fontSize,
                                          int fontStyle, int imagePosition);
// Places image and text of a content inside the content rectangle (rectangles of absent parts
// are zero).
void CalcContentRects(const Rectf& contentRect, float imageWidth, float imageHeight, float textWidth,
                      float textHeight, Rectf* imageRect, Rectf* textRect, float* totalWidth, float* totalHeight,
                      int imagePosition, int alignment, float offsetX, float offsetY);

template <class TransferFunction>
void RectOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Left, "m_Left");
    transfer.Transfer(m_Right, "m_Right");
    transfer.Transfer(m_Top, "m_Top");
    transfer.Transfer(m_Bottom, "m_Bottom");
}

template <class TransferFunction>
void GUIStyleState::Transfer(TransferFunction& transfer)
{
    transfer.TransferWithTypeString(m_Background, "m_Background", "PPtr<Texture2D>");
    transfer.Transfer(m_TextColor, "m_TextColor");
}

template <class TransferFunction>
void GUIStyleOffset::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
}

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                         "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    // Vector-like values carry this flag in the type tree.
    const UInt32 kVectorFlag = 0x200000;
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(m_States[i], kStateNames[i]);
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.TransferWithTypeString(m_Font, "m_Font", "PPtr<Font>");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset", kVectorFlag);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
