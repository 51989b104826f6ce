#pragma once
// The immediate-mode GUI's style values as scripts hold and store them: the four edge offsets of
// a rectangle, the per-state record of a style, and the style itself. Plain values, zero by
// default, copied by whole-value assignment; the managed RectOffset and GUIStyle each own one.
#include <string>

#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

struct RectOffset
{
    SInt32 m_Left = 0;
    SInt32 m_Right = 0;
    SInt32 m_Top = 0;
    SInt32 m_Bottom = 0;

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
    GUIStyleColor m_TextColor;

    DECLARE_SERIALIZE(GUIStyleState)
};

// The content offset ("Vector2f").
struct GUIStyleOffset
{
    float x = 0.0f;
    float y = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(Vector2f)
};

struct GUIStyle
{
    enum { kStateCount = 8 };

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
    bool m_RichText = false;
    SInt32 m_TextClipping = 0;
    SInt32 m_ImagePosition = 0;
    GUIStyleOffset m_ContentOffset;
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = false;
    bool m_StretchHeight = false;

    DECLARE_SERIALIZE(GUIStyle)
};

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
