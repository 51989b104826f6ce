/*
 * Measures and draws a GUI control from its style: background, image, text, cursor and selection.
 * The Draw overload that takes a control identifier works out the hover, active and focus flags
 * from the GUIState and hands them to the other overload, which snaps the rectangle, picks a
 * GUIStyleState and draws the background, then the content. Text comes from a TextMeshGenerator
 * for measuring and drawing alike, and CalcContentRects places image and text inside the padding.
 * The device's clip rectangle is shared by the drawing steps, so code that narrows it sets it back
 * to the visible rectangle afterwards.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/DefaultGUIFont.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/IMGUI/GUILayoutRecord.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/TextMeshGenerator.h"

namespace
{
constexpr int kImageLeft = 0;
constexpr int kImageAbove = 1;
constexpr int kImageOnly = 2;
constexpr int kTextOnly = 3;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
float Snap(float value)
{
    return std::floor(value + 0.5f);
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

ColorRGBAf HalfAlphaUnlessEnabled(ColorRGBAf color, const GUIState& state)
{
    if (!state.enabled)
        color.a *= 0.5f;
    return color;
}

// Clamps before scaling, because a tint outside 0 to 1 would not fit in a UInt8. 0.5 becomes 128.
ColorRGBA32 ToColor32(const ColorRGBAf& color)
{
    auto channel = [](float value) {
        value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
        return UInt8(std::floor(value * 255.0f + 0.5f));
    };
    return ColorRGBA32(channel(color.r), channel(color.g), channel(color.b), channel(color.a));
}

// Gives the share of the free space that goes to the left of and above the content. Alignments run
// row by row from the upper left, so 5 gives (1, 0.5): right edge, middle height. Values outside 0
// to 8 count as 0.
void AnchorFactors(int alignment, float* fx, float* fy)
{
    static const float kFactors[9][2] = {{0, 0},   {0.5f, 0},   {1, 0},   {0, 0.5f}, {0.5f, 0.5f},
                                         {1, 0.5f}, {0, 1},     {0.5f, 1}, {1, 1}};
    const int index = alignment >= 0 && alignment < 9 ? alignment : 0;
    *fx = kFactors[index][0];
    *fy = kFactors[index][1];
}

Texture* Background(const GUIStyleState& state)
{
    return static_cast<Texture*>(state.m_Background.Get());
}

// A state counts as provided only when it has a background; a text colour alone does not make it
// selectable.
bool Qualifies(const GUIStyleState& state)
{
    return Background(state) != nullptr;
}
}

Font* GUIStyle::GetCurrentFont() const
{
    if (Font* own = static_cast<Font*>(m_Font.Get()))
        return own;
    return GetDefaultGUIFont();
}

float GUIStyle::GetLineHeight() const
{
    Font* font = GetCurrentFont();
    return font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f;
}

// Returns how many leading characters fit, or -1 when there is no font or a character has no
// width. With width 50, padding 5 on both sides and characters 15 wide, 40 is available and the
// third character would reach 45, so the answer is 2.
int GUIStyle::GetNumCharactersThatFitWithinWidth(const UTF16String& text, float width) const
{
    Font* font = GetCurrentFont();
    if (font == nullptr)
        return -1;
    // Done before the loop asks for the character widths.
    font->CacheFontForText(text.text(), text.length(), 0, 0, {});
    const float available = width - float(m_Padding.m_Left) - float(m_Padding.m_Right);
    float advance = 0.0f;
    for (int i = 0; i < text.length(); ++i)
    {
        const float step = font->GetCharacterWidth(text.text()[i], m_FontSize, m_FontStyle);
        if (step == 0.0f)
            return -1;
        advance += step;
        if (advance > available)
            return i;
    }
    return text.length();
}

// Builds the text for a content rectangle that already has the padding removed. The result can be
// null, as it is for an image-only style with word wrap, so callers test it.
TextMeshGenerator* GetGUIContentGenerator(const Rectf& contentRect, const GUIContent& content, Font* font,
                                          int alignment, bool wordWrap, bool richText, ColorRGBA32 color, int fontSize,
                                          int fontStyle, int imagePosition)
{
    // Stays 0 unless the style wraps.
    float wrapWidth = 0.0f;
    if (wordWrap)
    {
        if (imagePosition == kImageOnly)
            return nullptr;
        wrapWidth = contentRect.width;
        Texture* image = content.GetImage();
        if (imagePosition == kImageLeft && image != nullptr)
        {
            const float imageWidth = float(image->GetDataWidth());
            const float imageHeight = float(image->GetDataHeight());
            // Text beside an image wraps in what the scaled image leaves over. In a 200 by 20
            // rectangle a 64 by 32 image gets the scale 0.625 and becomes 40 wide, leaving 160.
            // The upper limit of 1 means an image is not enlarged.
            float scale = std::min(contentRect.width / imageWidth, contentRect.height / imageHeight);
            scale = scale < 0.0f ? 0.0f : (scale > 1.0f ? 1.0f : scale);
            wrapWidth -= Snap(imageWidth * scale);
        }
    }
    return TextMeshGenerator::Get(content.text, font, alignment, 3, wrapWidth, 16.0f, 1.0f, richText, true, color,
                                  fontSize, fontStyle);
}

TextMeshGenerator* GUIStyle::GetGeneratorWithColor(const Rectf& rect, const GUIContent& content,
                                                   ColorRGBA32 color) const
{
    return GetGUIContentGenerator(m_Padding.Remove(rect), content, GetCurrentFont(), m_Alignment, m_WordWrap,
                                  m_RichText, color, m_FontSize, m_FontStyle, m_ImagePosition);
}

// Takes the normal state's text colour, which is enough for the measuring and cursor methods that
// call it. DrawContent uses GetGeneratorWithColor instead, since it has the chosen state's colour.
TextMeshGenerator* GUIStyle::GetGenerator(const Rectf& rect, const GUIContent& content) const
{
    const GUIState& state = GetGUIState();
    ColorRGBAf color = Multiply(Multiply(state.contentColor, state.color), m_States[kNormal].m_TextColor);
    return GetGeneratorWithColor(rect, content, ToColor32(HalfAlphaUnlessEnabled(color, state)));
}

// Text of 40 by 16 with a 20 by 24 image at its left and padding 4 on every side gives 60 + 8 = 68
// by 24 + 8 = 32. The image counts at its full size here, whereas drawing may shrink it.
Vector2f GUIStyle::CalcSize(const GUIContent& content) const
{
    // With only one of the two fixed, the content is still measured and the fixed value replaces
    // its axis at the end.
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    float textWidth = 0.0f, textHeight = 0.0f;
    if (content.text.length() > 0 && m_ImagePosition != kImageOnly)
    {
        if (TextMeshGenerator* generator = GetGenerator(Rectf(0, 0, 0, 0), content))
        {
            textWidth = generator->GetTextRect().width;
            textHeight = generator->GetTextRect().height;
        }
    }
    float imageWidth = 0.0f, imageHeight = 0.0f;
    Texture* image = content.GetImage();
    if (image != nullptr && m_ImagePosition != kTextOnly)
    {
        imageWidth = float(image->GetDataWidth());
        imageHeight = float(image->GetDataHeight());
    }
    float width = 0.0f, height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: width = textWidth + imageWidth; height = std::max(textHeight, imageHeight); break;
    case kImageAbove: width = std::max(textWidth, imageWidth); height = textHeight + imageHeight; break;
    case kImageOnly: width = imageWidth; height = imageHeight; break;
    case kTextOnly: width = textWidth; height = textHeight; break;
    default: break;
    }
    // Empty content still takes one line of height, so that an empty text control does not
    // collapse to its padding.
    if (m_ImagePosition != kImageOnly && image == nullptr && content.text.length() == 0)
        height = GetLineHeight();
    // A fixed size is the whole outer size, so no padding is added to it.
    width = m_FixedWidth != 0.0f ? m_FixedWidth : width + float(m_Padding.m_Left + m_Padding.m_Right);
    height = m_FixedHeight != 0.0f ? m_FixedHeight : height + float(m_Padding.m_Top + m_Padding.m_Bottom);
    return Vector2f(width, height);
}

// The height needed once the width is known, with wrapped text measured at that width. A fixed
// height is returned as it is, without padding.
float GUIStyle::CalcHeight(const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    Texture* image = content.GetImage();
    const float imageHeight = image != nullptr ? float(image->GetDataHeight()) : 0.0f;
    float textHeight = 0.0f;
    // The height is what is being looked for, so a tall 1000 is passed. It matters only for
    // scaling an image beside wrapped text, where the width is then normally the limit.
    if (TextMeshGenerator* generator = GetGenerator(Rectf(0, 0, width, 1000.0f), content))
        textHeight = generator->GetTextRect().height;
    float height = 0.0f;
    switch (m_ImagePosition)
    {
    case kImageLeft: height = std::max(imageHeight, textHeight); break;
    case kImageAbove: height = imageHeight + textHeight; break;
    case kImageOnly: height = imageHeight; break;
    case kTextOnly: height = textHeight; break;
    default: break;
    }
    return height + float(m_Padding.m_Top + m_Padding.m_Bottom);
}

// The range a layout may choose the width from. Wrapped text 120 wide with a 16 wide image at its
// left and padding 4 on both sides gives a minimum of 32 + 16 + 8 = 56 and a maximum of 120 + 16 +
// 8 = 144.
void GUIStyle::CalcMinMaxWidth(const GUIContent& content, float* minWidth, float* maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        *minWidth = *maxWidth = m_FixedWidth;
        return;
    }
    const bool ownFont = m_Font.Get() != nullptr;
    // Built with a wrap width of 0 even for a wrapping style, because the maximum is the width of
    // the unwrapped text.
    TextMeshGenerator* generator =
        TextMeshGenerator::Get(content.text, GetCurrentFont(), m_Alignment, 3, 0.0f, 16.0f, 1.0f, m_RichText, true,
                               ColorRGBA32(255, 255, 255, 255), ownFont ? m_FontSize : 0, ownFont ? m_FontStyle : 0);
    const float textWidth = generator != nullptr ? generator->GetTextRect().width : 0.0f;
    float maximum = textWidth;
    // Wrapping text may shrink to 32, but shorter text keeps its own width as the minimum. Without
    // wrapping both ends are equal.
    float minimum = m_WordWrap ? std::min(textWidth, 32.0f) : maximum;
    if (Texture* image = content.GetImage())
    {
        const float w = float(image->GetDataWidth());
        // A text-only style falls to the default case, so its image adds nothing.
        switch (m_ImagePosition)
        {
        case kImageOnly: minimum = maximum = w; break;
        case kImageAbove: minimum = std::max(minimum, w); maximum = std::max(maximum, w); break;
        case kImageLeft: minimum += w; maximum += w; break;
        default: break;
        }
    }
    const float padding = float(m_Padding.m_Left + m_Padding.m_Right);
    *minWidth = minimum + padding;
    *maxWidth = maximum + padding;
}

// Turns a character index into a point in the same space as rect, with the content and clip
// offsets added. Gives (0, 0) when there is no text generator.
Vector2f GUIStyle::GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const
{
    TextMeshGenerator* generator = GetGenerator(rect, content);
    if (generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f p = generator->GetCursorPosition(m_Padding.Remove(rect), index);
    return Vector2f(p.x + m_ContentOffset.x + m_ClipOffset.x, p.y + m_ContentOffset.y + m_ClipOffset.y);
}

// The inverse of GetCursorPixelPosition: the same two offsets are taken off the point before the
// generator looks for the index. Both must change together, or clicks and the drawn cursor would
// disagree.
int GUIStyle::GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    TextMeshGenerator* generator = GetGenerator(rect, content);
    if (generator == nullptr)
        return 0;
    const Vector2f local(point.x - m_ContentOffset.x - m_ClipOffset.x, point.y - m_ContentOffset.y - m_ClipOffset.y);
    return generator->GetCursorIndexAtPosition(m_Padding.Remove(rect), local);
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, int controlID, bool on) const
{
    const Vector2f& mouse = state.currentEvent->mousePosition;
    const bool inside = GUIRectContains(rect, mouse);
    // A pointer over a part of the control that the clip hides does not count as hovering.
    const bool isHover = inside && state.clip.GetEnabled();
    if (isHover)
        state.mouseUsed = true;
    const SInt32 hot = state.idState->hotControl;
    // The pointer must still be over the control, so one that is held and dragged off stops
    // looking pressed, although it stays hot.
    const bool isActive = state.enabled && controlID == hot && inside;
    const bool hasKeyboardFocus = controlID == state.keyboardControl && state.enabled && state.focusedWindowFlag != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.length() > 0)
    {
        // The hot control keeps its tooltip while the pointer is dragged outside it. A control
        // drawn later replaces a tooltip set earlier.
        if (isHover || isActive || controlID == hot)
            state.SetMouseTooltip(content.tooltip);
        if (hasKeyboardFocus)
            state.SetKeyboardTooltip(content.tooltip);
    }
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                    bool on, bool hasKeyboardFocus) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const float x1 = Snap(rect.x), y1 = Snap(rect.y);
    // Snaps the far edges instead of the size, so that neighbours sharing an edge meet without a
    // gap. From x 10.4 with width 20.3 the edges are 10 and 31, hence 21 wide, where snapping the
    // width alone would give 20.
    const float x2 = Snap(rect.x + width), y2 = Snap(rect.y + height);
    const Rectf drawRect(x1, y1, x2 - x1, y2 - y1);
    const Rectf& visible = state.clip.GetVisibleRect();
    // Tests the vertical range only; what sticks out sideways is left to the clip rectangle.
    // Nothing is drawn or recorded for a skipped control.
    if (y2 < visible.y || y1 > visible.y + visible.height)
        return;
    const GUIStyleState& styleState =
        GetStyleState(state, isHover && state.idState->hoverAllowed, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawRect, styleState);
    DrawContent(state, drawRect, content, styleState);
}

// Later tests override earlier ones: hover, then keyboard focus, then active, and a disabled GUI
// overrides them all. States without a background are passed over, down to the plain normal state,
// which is returned even if it has none.
const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on,
                                             bool hasKeyboardFocus) const
{
    // The "on" states are reached by the same offsets from kOnNormal as the others from kNormal,
    // so the two groups must keep the same order.
    const int base = on ? kOnNormal : kNormal;
    const GUIStyleState* normal = &m_States[base];
    const GUIStyleState* hover = &m_States[base + kHover];
    const GUIStyleState* active = &m_States[base + kActive];
    const GUIStyleState* focused = &m_States[base + kFocused];
    const GUIStyleState* candidate = nullptr;
    if (isHover && Qualifies(*hover))
        candidate = hover;
    // A focused control without a focused background borrows the hover one, even when the pointer
    // is elsewhere.
    if (hasKeyboardFocus)
    {
        if (Qualifies(*focused))
            candidate = focused;
        else if (Qualifies(*hover))
            candidate = hover;
    }
    // Needs isHover as well, so where Draw withholds hover because hoverAllowed is off, the active
    // look is withheld too.
    if (isActive && isHover && Qualifies(*active))
        candidate = active;
    if (!state.enabled)
        candidate = normal;
    // A hovered "on" control with no onHover background shows onNormal here, rather than dropping
    // to the "off" look.
    if (on && (candidate == nullptr || !Qualifies(*candidate) || !state.enabled))
        candidate = normal;  // onNormal
    if (candidate != nullptr && Qualifies(*candidate))
        return *candidate;
    return m_States[kNormal];
}

namespace
{
// A white texture multiplied by the colour gives a solid bar.
void DrawBar(const Rectf& rect, const ColorRGBAf& color)
{
    DrawGUITexture(rect, GetWhiteTexture(), ToColor32(color), GetGUIBlendMaterial());
}
}

// The content rectangle the selection spans: with clipping, cut to the visible part and moved by
// the offsets, and made the device's clip.
Rectf GUIStyle::SelectionArea(GUIState& state, const Rectf& drawRect) const
{
    const Rectf& visible = state.clip.GetVisibleRect();
    SetGUIClipRect(visible);
    Rectf area = m_Padding.Remove(drawRect);
    if (m_TextClipping != 0)
    {
        // Intersects the content with the visible rectangle. The widths are held at 0 or more, so
        // a control wholly outside gives an empty area and not a negative one.
        const float left = std::max(area.x, visible.x), top = std::max(area.y, visible.y);
        const float right = std::min(area.x + area.width, visible.x + visible.width);
        const float bottom = std::min(area.y + area.height, visible.y + visible.height);
        area = Rectf(left + m_ContentOffset.x + m_ClipOffset.x, top + m_ContentOffset.y + m_ClipOffset.y,
                     std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
        // Stays set on return; the callers restore the visible rectangle when their bars are
        // drawn.
        SetGUIClipRect(area);
    }
    return area;
}

// The cursor position without the clip offset that GetCursorPixelPosition adds; the content offset
// stays in.
Vector2f GUIStyle::SelectionPoint(const Rectf& drawRect, const GUIContent& content, int index) const
{
    const Vector2f p = GetCursorPixelPosition(drawRect, content, index);
    return Vector2f(p.x - m_ClipOffset.x, p.y - m_ClipOffset.y);
}

// Draws a one pixel wide cursor when both indices are equal, otherwise bars behind the selected
// text. first may be greater than last, as when selecting backwards.
void GUIStyle::DrawTextSelection(GUIState& state, const Rectf& drawRect, const GUIContent& content, int first, int last,
                                 const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    if (!state.enabled)
        return;
    const float lineHeight = GetLineHeight();
    const Rectf area = SelectionArea(state, drawRect);
    if (first == last)
    {
        Vector2f p = SelectionPoint(drawRect, content, first);
        // After the last character the cursor can fall on the right edge, just outside the
        // rectangle; one pixel to the left keeps it visible.
        if (first == content.text.length() && p.x >= drawRect.x + drawRect.width)
            p.x -= 1.0f;
        DrawBar(Rectf(p.x, p.y, 1.0f, lineHeight), Multiply(cursorColor, state.color));
    }
    else
    {
        const ColorRGBAf color = Multiply(selectionColor, state.color);
        const Vector2f p1 = SelectionPoint(drawRect, content, std::min(first, last));
        const Vector2f p2 = SelectionPoint(drawRect, content, std::max(first, last));
        const float left = area.x, right = area.x + area.width;
        if (p1.y == p2.y)
            DrawBar(Rectf(p1.x, p1.y, p2.x - p1.x + 1.0f, lineHeight), color);
        else
        {
            // Several lines take three bars: from the start to the right edge, a full-width block,
            // and from the left edge to the end. With line height 16 and ends at y 10 and 58, the
            // block starts at 26 and is 32 high, which is two lines. For neighbouring lines its
            // height is 0.
            DrawBar(Rectf(p1.x, p1.y, right - p1.x, lineHeight), color);
            DrawBar(Rectf(left, p1.y + lineHeight, area.width, p2.y - p1.y - lineHeight), color);
            // A selection ending right at a line's start covers nothing on that line, and the
            // extra pixel would otherwise show as a sliver.
            if (p2.x != left)
                DrawBar(Rectf(left, p2.y, p2.x - left + 1.0f, lineHeight), color);
        }
    }
    SetGUIClipRect(state.clip.GetVisibleRect());
}

void GUIStyle::DrawCompositionUnderline(GUIState& state, const Rectf& drawRect, const GUIContent& content, int first,
                                        int last, const GUIStyleState& styleState) const
{
    if (!state.enabled)
        return;
    const float lineHeight = GetLineHeight();
    const Rectf area = SelectionArea(state, drawRect);
    const ColorRGBAf color = Multiply(Multiply(styleState.m_TextColor, state.color), state.contentColor);
    // Three hundredths of the line height but at least one pixel, so it starts to grow only above
    // a line height of about 33.
    const float thickness = std::max(1.0f, lineHeight * 0.03f);
    const Vector2f p1 = SelectionPoint(drawRect, content, std::min(first, last));
    const Vector2f p2 = SelectionPoint(drawRect, content, std::max(first, last));
    float x = p1.x, y = p1.y;
    // One segment per line the composition spans; the lines are whole line heights apart.
    for (int lines = 0; y < p2.y - 0.01f && lines < 10000; ++lines)
    {
        DrawBar(Rectf(x, y + lineHeight * 0.95f - thickness, area.x + area.width + 1.0f - x, thickness), color);
        y += std::ceil(lineHeight);
        x = area.x;
    }
    // The last line's segment stops at the end of the composition. When everything is on one line
    // the loop does not run and this is the whole underline.
    DrawBar(Rectf(x, y + lineHeight * 0.95f - thickness, p2.x + 1.0f - x, thickness), color);
    SetGUIClipRect(state.clip.GetVisibleRect());
}

// Draws the selection between background and content, so the text stays readable on top of it.
// Without keyboard focus neither cursor nor selection appears.
void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover,
                                     bool isActive, bool on, bool hasKeyboardFocus, bool drawAsComposition, int first,
                                     int last, const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const Rectf drawRect(Snap(rect.x), Snap(rect.y), Snap(width), Snap(height));
    const GUIStyleState& styleState = GetStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, drawRect, styleState);
    if (hasKeyboardFocus)
    {
        if (drawAsComposition)
        {
            DrawCompositionUnderline(state, drawRect, content, first, last, styleState);
            // Passing last twice makes the range empty, which draws just the cursor at the end of
            // the composition.
            DrawTextSelection(state, drawRect, content, last, last, cursorColor, selectionColor);
        }
        else
            DrawTextSelection(state, drawRect, content, first, last, cursorColor, selectionColor);
    }
    DrawContent(state, drawRect, content, styleState);
}

// Sets no clip of its own, so the bar is cut by whatever clip rectangle is current.
void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int index,
                          const ColorRGBAf& cursorColor) const
{
    if (!state.enabled)
        return;
    const Vector2f p = SelectionPoint(rect, content, index);
    DrawBar(Rectf(p.x, p.y, 1.0f, GetLineHeight()), Multiply(cursorColor, state.color));
}

// The overflow enlarges the picture beyond the control's rectangle without affecting layout or hit
// testing. The clip is set even when there is no background to draw.
void GUIStyle::DrawBackground(GUIState& state, const Rectf& drawRect, const GUIStyleState& styleState) const
{
    SetGUIClipRect(state.clip.GetVisibleRect());
    Texture* background = Background(styleState);
    if (background == nullptr)
        return;
    const ColorRGBAf color = HalfAlphaUnlessEnabled(Multiply(state.color, state.backgroundColor), state);
    DrawGUITextureWithBorders(m_Overflow.Add(drawRect), background, color, float(m_Border.m_Left),
                              float(m_Border.m_Right), float(m_Border.m_Top), float(m_Border.m_Bottom));
}

// Lays out image and text and draws them under one clip. A disabled GUI halves the alpha of both.
void GUIStyle::DrawContent(GUIState& state, const Rectf& drawRect, const GUIContent& content,
                           const GUIStyleState& styleState) const
{
    const ColorRGBAf imageColor = HalfAlphaUnlessEnabled(Multiply(state.color, state.contentColor), state);
    const ColorRGBAf textColor = HalfAlphaUnlessEnabled(
        Multiply(Multiply(styleState.m_TextColor, state.color), state.contentColor), state);
    TextMeshGenerator* generator = nullptr;
    float textWidth = 0.0f, textHeight = 0.0f;
    if (m_ImagePosition != kImageOnly && content.text.length() > 0)
    {
        generator = GetGeneratorWithColor(drawRect, content, ToColor32(textColor));
        if (generator != nullptr)
        {
            textWidth = generator->GetTextRect().width;
            textHeight = generator->GetTextRect().height;
        }
    }
    Texture* image = content.GetImage();
    float imageWidth = 0.0f, imageHeight = 0.0f;
    if (image != nullptr && m_ImagePosition != kTextOnly)
    {
        imageWidth = float(image->GetDataWidth());
        imageHeight = float(image->GetDataHeight());
    }
    const Rectf contentRect = m_Padding.Remove(drawRect);
    Rectf imageRect, textRect;
    float totalWidth = 0.0f, totalHeight = 0.0f;
    CalcContentRects(contentRect, imageWidth, imageHeight, textWidth, textHeight, &imageRect, &textRect, &totalWidth,
                     &totalHeight, m_ImagePosition, m_Alignment, m_ContentOffset.x, m_ContentOffset.y);
    // Comes before the clip tests, so content that turns out to be clipped away entirely is
    // recorded too. Without a generator the text rectangle is passed empty.
    GUILayoutRecord::Get().AddDrawn(state, *this, drawRect, content, generator != nullptr ? textRect : Rectf(),
                                    Background(styleState) != nullptr);
    const Rectf& visible = state.clip.GetVisibleRect();
    bool narrowed = false;
    // The clip is narrowed only when the content is larger than its rectangle, for instance 140
    // wide in 100; content that fits uses the visible rectangle.
    if (m_TextClipping != 0 && (totalWidth > contentRect.width || totalHeight > contentRect.height))
    {
        Rectf clip(contentRect.x + m_ContentOffset.x + m_ClipOffset.x, contentRect.y + m_ContentOffset.y + m_ClipOffset.y,
                   contentRect.width, contentRect.height);
        const float left = std::max(clip.x, visible.x), top = std::max(clip.y, visible.y);
        const float right = std::min(clip.x + clip.width, visible.x + visible.width);
        const float bottom = std::min(clip.y + clip.height, visible.y + visible.height);
        clip = Rectf(left, top, std::max(right - left, 0.0f), std::max(bottom - top, 0.0f));
        // The device's clip has not been narrowed yet, so there is nothing to restore on this way
        // out.
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        SetGUIClipRect(clip);
        narrowed = true;
    }
    else
        SetGUIClipRect(visible);
    if (textRect.width > 0.0f && generator != nullptr)
        DrawGUITextMesh(*this, textRect, *generator);
    // A positive width also proves that image is not null, because the size passed on stays 0
    // without an image.
    if (imageRect.width > 0.0f)
        DrawGUITextureWithBorders(imageRect, image, imageColor, 0.0f, 0.0f, 0.0f, 0.0f);
    if (narrowed)
        SetGUIClipRect(visible);
}

// Shrinks the image to fit, then aligns image and text as one block. An image width or text width
// of 0 means that part is absent and leaves its rectangle empty. The totals returned let the
// caller see whether the content overflows.
void CalcContentRects(const Rectf& contentRect, float iw, float ih, float tw, float th, Rectf* imageRect,
                      Rectf* textRect, float* totalWidth, float* totalHeight, int imagePosition, int alignment,
                      float offsetX, float offsetY)
{
    const float cw = contentRect.width, ch = contentRect.height;
    float totalW = tw, totalH = th;
    if (iw > 0.0f)
    {
        float scale = 1.0f;
        switch (imagePosition)
        {
        // The text keeps its size and the image gets the rest. In 100 by 20 with text 70 wide, a
        // 40 by 40 image gets min(0.5, 0.75) = 0.5 and becomes 20 by 20. Text wider than the
        // rectangle makes the second term negative, and the clamp to 0 removes the image.
        case kImageLeft: scale = std::clamp(std::min(ch / ih, (cw - tw) / iw), 0.0f, 1.0f); break;
        case kImageAbove: scale = std::clamp(std::min(cw / iw, (ch - th) / ih), 0.0f, 1.0f); break;
        case kImageOnly: scale = std::min(std::min(ch / ih, cw / iw), 1.0f); break;
        default: break;
        }
        if (imagePosition != kTextOnly)
        {
            iw = Snap(iw * scale);
            ih = Snap(ih * scale);
        }
        switch (imagePosition)
        {
        case kImageLeft: totalW = iw + tw; totalH = std::max(ih, th); break;
        case kImageAbove: totalW = std::max(iw, tw); totalH = ih + th; break;
        case kImageOnly: totalW = iw; totalH = ih; break;
        default: break;
        }
    }
    float fx, fy;
    AnchorFactors(alignment, &fx, &fy);
    // The factor shares out the space left over: a block 90 wide in 100 starts at 5 when centred.
    // For a block that is too wide the space is negative, so at 140 it starts at -20 and sticks
    // out equally on both sides.
    const float x0 = Snap(contentRect.x + (cw - totalW) * fx + offsetX);
    const float y0 = Snap(contentRect.y + (ch - totalH) * fy + offsetY);
    *imageRect = Rectf(0, 0, 0, 0);
    *textRect = Rectf(0, 0, 0, 0);
    switch (imagePosition)
    {
    case kImageLeft:
        if (iw > 0.0f)
            *imageRect = Rectf(x0, y0 + (totalH - ih) * 0.5f, iw, ih);
        // Leaves one pixel between image and text, which the total width does not include. With x0
        // at 5 and an image 20 wide, the text starts at 26. The shorter of the two is centred
        // vertically against the other.
        if (tw > 0.0f)
            *textRect = Rectf(iw > 0.0f ? x0 + iw + 1.0f : x0, y0 + (totalH - th) * 0.5f, tw, th);
        break;
    case kImageAbove:
        // Centres the narrower part on the wider one whatever the alignment: an image 40 wide over
        // text 70 wide starts 15 to the right of x0.
        if (iw > 0.0f)
            *imageRect = Rectf(Snap(x0 + (totalW - iw) * 0.5f), y0, iw, ih);
        if (tw > 0.0f)
            *textRect = Rectf(Snap(x0 + (totalW - tw) * 0.5f), y0 + ih, tw, th);
        break;
    case kImageOnly:
        if (iw > 0.0f)
            *imageRect = Rectf(Snap(x0 + (totalW - iw) * 0.5f), y0, iw, ih);
        break;
    case kTextOnly:
        if (tw > 0.0f)
            *textRect = Rectf(x0, y0, tw, th);
        break;
    default:
        break;
    }
    *totalWidth = totalW;
    *totalHeight = totalH;
}
