// Internal calls of KorvaEngine.RectOffset and GUIStyle: each managed object owns one native value.
#include <cstddef>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/IMGUI/DefaultGUIFont.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
template <class T>
T& NativeValueOrThrow(MonoObject* self)
{
    T* value = GetWrappedNativeValue<T>(self);
    if (value == nullptr)
        RaiseBareNullReferenceException();
    return *value;
}

template <class T>
void Init(MonoObject* self)
{
    reinterpret_cast<ManagedValueWrapper<T>*>(self)->m_Ptr = AdoptManagedOwnedValue(new T());
}

// KorvaEngine.RectOffset reads and writes the four edges in its native record itself.
static_assert(sizeof(RectOffset) == 4 * sizeof(SInt32) && offsetof(RectOffset, m_Left) == 0 &&
                  offsetof(RectOffset, m_Right) == 4 && offsetof(RectOffset, m_Top) == 8 && offsetof(RectOffset, m_Bottom) == 12,
              "the managed RectOffset reads the edges at these places");

template <class T, class Field, Field T::*Member>
Field Get(MonoObject* self)
{
    return NativeValueOrThrow<T>(self).*Member;
}

// A style's value set anew counts as a change only when it differs.
void NoteStyleChange()
{
    ++GetGUIState().styleChanges;
}

template <class Field>
void Change(Field& target, const Field& value)
{
    if (target == value)
        return;
    target = value;
    NoteStyleChange();
}

template <class T, class Field, Field T::*Member>
void Set(MonoObject* self, Field value)
{
    Change(NativeValueOrThrow<T>(self).*Member, value);
}

template <bool GUIStyle::*Member>
mono_bool GetFlag(MonoObject* self)
{
    return NativeValueOrThrow<GUIStyle>(self).*Member ? 1 : 0;
}

template <bool GUIStyle::*Member>
void SetFlag(MonoObject* self, mono_bool value)
{
    Change(NativeValueOrThrow<GUIStyle>(self).*Member, value != 0);
}

template <class Offset, Offset GUIStyle::*Member>
void GetOffset(MonoObject* self, Vector2f* out)
{
    const Offset& value = NativeValueOrThrow<GUIStyle>(self).*Member;
    *out = Vector2f(value.x, value.y);
}

template <class Offset, Offset GUIStyle::*Member>
void SetOffset(MonoObject* self, const Vector2f* value)
{
    Offset& target = NativeValueOrThrow<GUIStyle>(self).*Member;
    if (target.x == value->x && target.y == value->y)
        return;
    target.x = value->x;
    target.y = value->y;
    NoteStyleChange();
}

MonoObject* ObjectOrNull(int instanceID)
{
    Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
    return object != nullptr ? ObjectToManagedWrapper(object) : nullptr;
}

MonoString* GUIStyle_get_name(MonoObject* self)
{
    return CreateManagedStringFromStd(NativeValueOrThrow<GUIStyle>(self).m_Name);
}

void GUIStyle_set_name(MonoObject* self, MonoString* value)
{
    NativeValueOrThrow<GUIStyle>(self).m_Name = ManagedStringToUtf8(value);
}

void GUIStyle_InitCopy(MonoObject* self, MonoObject* other)
{
    const GUIStyle& source = NativeValueOrThrow<GUIStyle>(other);
    reinterpret_cast<ManagedValueWrapper<GUIStyle>*>(self)->m_Ptr = AdoptManagedOwnedValue(new GUIStyle(source));
}

void* GUIStyle_GetStyleStatePtr(MonoObject* self, SInt32 index)
{
    GUIStyle& style = NativeValueOrThrow<GUIStyle>(self);
    if (index < 0 || index >= GUIStyle::kStateCount)
        RaiseArgumentException("Style state index %d is out of range", index);
    return &style.m_States[index];
}

void GUIStyle_AssignStyleState(MonoObject* self, SInt32 index, void* source)
{
    GUIStyleState* target = static_cast<GUIStyleState*>(GUIStyle_GetStyleStatePtr(self, index));
    if (source == nullptr)
        RaiseBareNullReferenceException();
    *target = *static_cast<const GUIStyleState*>(source);
}

RectOffset* OffsetAt(GUIStyle& style, SInt32 index)
{
    RectOffset* offsets[4] = {&style.m_Border, &style.m_Margin, &style.m_Padding, &style.m_Overflow};
    if (index < 0 || index > 3)
        RaiseArgumentException("Rectangle offset index %d is out of range", index);
    return offsets[index];
}

void* GUIStyle_GetRectOffsetPtr(MonoObject* self, SInt32 index)
{
    return OffsetAt(NativeValueOrThrow<GUIStyle>(self), index);
}

void GUIStyle_AssignRectOffset(MonoObject* self, SInt32 index, void* source)
{
    RectOffset* target = OffsetAt(NativeValueOrThrow<GUIStyle>(self), index);
    if (source == nullptr)
        RaiseBareNullReferenceException();
    const RectOffset& edges = *static_cast<const RectOffset*>(source);
    if (target->m_Left == edges.m_Left && target->m_Right == edges.m_Right && target->m_Top == edges.m_Top &&
        target->m_Bottom == edges.m_Bottom)
        return;
    *target = edges;
    NoteStyleChange();
}

float GUIStyle_Internal_GetLineHeight(void* style)
{
    return static_cast<GUIStyle*>(style)->GetLineHeight();
}

void GUIStyle_SetFontInternal(MonoObject* self, MonoObject* font)
{
    GUIStyle& style = NativeValueOrThrow<GUIStyle>(self);
    const int instanceID = font != nullptr ? GetManagedObjectInstanceID(font) : 0;
    if (style.m_Font.GetInstanceID() == instanceID)
        return;
    style.m_Font = PPtr<Object>::FromInstanceID(instanceID);
    NoteStyleChange();
}

MonoObject* GUIStyle_GetFontInternal(MonoObject* self)
{
    return ObjectOrNull(NativeValueOrThrow<GUIStyle>(self).m_Font.GetInstanceID());
}

void GUIStyle_SetDefaultFont(MonoObject* font)
{
    // Every skin made current sets it: only a font that resolves differently is a change.
    const Font* before = GetDefaultGUIFont();
    SetDefaultGUIFont(font != nullptr ? dynamic_cast<Font*>(ManagedWrapperToObject(font)) : nullptr);
    if (GetDefaultGUIFont() != before)
        NoteStyleChange();
}

SInt32 GUIStyle_Internal_GetChangeCount()
{
    return SInt32(GetGUIState().styleChanges);
}

// The argument record of Internal_Draw.
struct DrawArguments
{
    void* style;
    Rectf position;
    SInt32 hover;
    SInt32 active;
    SInt32 on;
    SInt32 keyboardFocus;
};

void GUIStyle_Internal_Draw(MonoObject* content, const DrawArguments* arguments)
{
    if (arguments->style == nullptr)
        RaiseBareNullReferenceException();
    const GUIContent& native = ManagedGUIContentToNative(content);
    static_cast<const GUIStyle*>(arguments->style)
        ->Draw(GetGUIState(), arguments->position, native, arguments->hover != 0, arguments->active != 0,
               arguments->on != 0, arguments->keyboardFocus != 0);
}

struct DrawWithTextSelectionArguments
{
    void* style;
    Rectf position;
    SInt32 firstPos;
    SInt32 lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    SInt32 hover;
    SInt32 active;
    SInt32 on;
    SInt32 keyboardFocus;
    SInt32 composition;
};

void GUIStyle_Internal_DrawWithTextSelection(MonoObject* content, const DrawWithTextSelectionArguments* arguments)
{
    if (arguments->style == nullptr)
        RaiseBareNullReferenceException();
    const GUIContent& native = ManagedGUIContentToNative(content);
    static_cast<const GUIStyle*>(arguments->style)
        ->DrawWithTextSelection(GetGUIState(), arguments->position, native, arguments->hover != 0, arguments->active != 0,
                                arguments->on != 0, arguments->keyboardFocus != 0, arguments->composition != 0,
                                arguments->firstPos, arguments->lastPos, arguments->cursorColor, arguments->selectionColor);
}

void GUIStyle_Internal_DrawCursor(void* style, const Rectf* position, MonoObject* content, SInt32 index, const ColorRGBAf* color)
{
    if (style == nullptr)
        RaiseBareNullReferenceException();
    const GUIContent& native = ManagedGUIContentToNative(content);
    static_cast<const GUIStyle*>(style)->DrawCursor(GetGUIState(), *position, native, index, *color);
}

void GUIStyle_Internal_Draw2(void* style, const Rectf* position, MonoObject* content, SInt32 controlID, mono_bool on)
{
    const GUIContent& native = ManagedGUIContentToNative(content);
    static_cast<const GUIStyle*>(style)->Draw(GetGUIState(), *position, native, controlID, on != 0);
}

float GUIStyle_Internal_GetCursorFlashOffset()
{
    return GetGUIManager().GetLastInputEventTime();
}

void GUIStyle_Internal_CalcSize(void* style, MonoObject* content, Vector2f* out)
{
    *out = static_cast<const GUIStyle*>(style)->CalcSize(ManagedGUIContentToNative(content));
}

float GUIStyle_Internal_CalcHeight(void* style, MonoObject* content, float width)
{
    return static_cast<const GUIStyle*>(style)->CalcHeight(ManagedGUIContentToNative(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(void* style, MonoObject* content, float* minWidth, float* maxWidth)
{
    static_cast<const GUIStyle*>(style)->CalcMinMaxWidth(ManagedGUIContentToNative(content), minWidth, maxWidth);
}

// What a measurement of the style depends on besides the content, and its margins: the layout keeps
// a label's measured size while this and the text stay the same. Field order as KorvaEngine.GUIStyleMeasureState.
struct GUIStyleMeasureState
{
    const void* font;
    float fixedWidth;
    float fixedHeight;
    SInt32 padding[4];
    SInt32 fontSize;
    SInt32 fontStyle;
    SInt32 alignment;
    SInt32 imagePosition;
    SInt32 flags;
    SInt32 margin[4];
};

void GUIStyle_Internal_GetMeasureState(void* native, GUIStyleMeasureState* out)
{
    const GUIStyle& style = *static_cast<const GUIStyle*>(native);
    out->font = style.GetCurrentFont();
    out->fixedWidth = style.m_FixedWidth;
    out->fixedHeight = style.m_FixedHeight;
    out->padding[0] = style.m_Padding.m_Left;
    out->padding[1] = style.m_Padding.m_Right;
    out->padding[2] = style.m_Padding.m_Top;
    out->padding[3] = style.m_Padding.m_Bottom;
    out->fontSize = style.m_FontSize;
    out->fontStyle = style.m_FontStyle;
    out->alignment = style.m_Alignment;
    out->imagePosition = style.m_ImagePosition;
    out->flags = (style.m_WordWrap ? 1 : 0) | (style.m_RichText ? 2 : 0) | (style.m_StretchWidth ? 4 : 0) |
                 (style.m_StretchHeight ? 8 : 0);
    out->margin[0] = style.m_Margin.m_Left;
    out->margin[1] = style.m_Margin.m_Right;
    out->margin[2] = style.m_Margin.m_Top;
    out->margin[3] = style.m_Margin.m_Bottom;
}

// What the layout asks of a style for every entry, in one call: 1 the entry stretches in width,
// 2 in height, 4 its height depends on its width (KorvaEngine.GUIStyle.LayoutFlags).
SInt32 GUIStyle_Internal_GetLayoutFlags(void* native)
{
    constexpr SInt32 kImageOnly = 2;  // ImagePosition.ImageOnly
    const GUIStyle& style = *static_cast<const GUIStyle*>(native);
    return (style.m_FixedWidth == 0.0f && style.m_StretchWidth ? 1 : 0) |
           (style.m_FixedHeight == 0.0f && style.m_StretchHeight ? 2 : 0) |
           (style.m_FixedHeight == 0.0f && style.m_WordWrap && style.m_ImagePosition != kImageOnly ? 4 : 0);
}

void GUIStyle_Internal_GetCursorPixelPosition(void* style, const Rectf* position, MonoObject* content, SInt32 index,
                                              Vector2f* out)
{
    *out = static_cast<const GUIStyle*>(style)->GetCursorPixelPosition(*position, ManagedGUIContentToNative(content), index);
}

SInt32 GUIStyle_Internal_GetCursorStringIndex(void* style, const Rectf* position, MonoObject* content, const Vector2f* point)
{
    return static_cast<const GUIStyle*>(style)->GetCursorStringIndex(*position, ManagedGUIContentToNative(content), *point);
}

SInt32 GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(void* style, MonoString* text, float width)
{
    UTF16String native;
    BorrowManagedString(native, text);
    return static_cast<const GUIStyle*>(style)->GetNumCharactersThatFitWithinWidth(native, width);
}

// A view (state inside a style) is never cleaned up by its wrapper; an owning one is.
void GUIStyleState_Init(MonoObject* self)
{
    reinterpret_cast<ManagedValueWrapper<GUIStyleState>*>(self)->m_Ptr = AdoptManagedOwnedValue(new GUIStyleState());
}

void GUIStyleState_SetBackgroundInternal(MonoObject* self, MonoObject* texture)
{
    NativeValueOrThrow<GUIStyleState>(self).m_Background =
        PPtr<Object>::FromInstanceID(texture != nullptr ? GetManagedObjectInstanceID(texture) : 0);
}

MonoObject* GUIStyleState_GetBackgroundInternal(MonoObject* self)
{
    return ObjectOrNull(NativeValueOrThrow<GUIStyleState>(self).m_Background.GetInstanceID());
}

void GUIStyleState_get_textColor(MonoObject* self, ColorRGBAf* out)
{
    *out = NativeValueOrThrow<GUIStyleState>(self).m_TextColor;
}

void GUIStyleState_set_textColor(MonoObject* self, const ColorRGBAf* value)
{
    static_cast<ColorRGBAf&>(NativeValueOrThrow<GUIStyleState>(self).m_TextColor) = *value;
}

void RectOffset_Add(MonoObject* self, const Rectf* rect, Rectf* out)
{
    *out = NativeValueOrThrow<RectOffset>(self).Add(*rect);
}

void RectOffset_Remove(MonoObject* self, const Rectf* rect, Rectf* out)
{
    *out = NativeValueOrThrow<RectOffset>(self).Remove(*rect);
}
}

void RegisterGUIStyleInternalCalls()
{
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.RectOffset::Init", Init<RectOffset>),
        KORVA_ICALL("KorvaEngine.RectOffset::Cleanup", ReleaseWrappedNativeValue<RectOffset>),
        KORVA_RAW_ICALL("KorvaEngine.RectOffset::INTERNAL_CALL_Add", RectOffset_Add),
        KORVA_RAW_ICALL("KorvaEngine.RectOffset::INTERNAL_CALL_Remove", RectOffset_Remove),
        KORVA_ICALL("KorvaEngine.GUIStyleState::Init", GUIStyleState_Init),
        KORVA_ICALL("KorvaEngine.GUIStyleState::Cleanup", ReleaseWrappedNativeValue<GUIStyleState>),
        KORVA_ICALL("KorvaEngine.GUIStyleState::SetBackgroundInternal", GUIStyleState_SetBackgroundInternal),
        KORVA_ICALL("KorvaEngine.GUIStyleState::GetBackgroundInternal", GUIStyleState_GetBackgroundInternal),
        KORVA_ICALL("KorvaEngine.GUIStyleState::INTERNAL_get_textColor", GUIStyleState_get_textColor),
        KORVA_ICALL("KorvaEngine.GUIStyleState::INTERNAL_set_textColor", GUIStyleState_set_textColor),
        KORVA_ICALL("KorvaEngine.GUIStyle::Init", Init<GUIStyle>),
        KORVA_ICALL("KorvaEngine.GUIStyle::InitCopy", GUIStyle_InitCopy),
        KORVA_ICALL("KorvaEngine.GUIStyle::Cleanup", ReleaseWrappedNativeValue<GUIStyle>),
        KORVA_ICALL("KorvaEngine.GUIStyle::get_name", GUIStyle_get_name),
        KORVA_ICALL("KorvaEngine.GUIStyle::set_name", GUIStyle_set_name),
        KORVA_ICALL("KorvaEngine.GUIStyle::GetStyleStatePtr", GUIStyle_GetStyleStatePtr),
        KORVA_ICALL("KorvaEngine.GUIStyle::AssignStyleState", GUIStyle_AssignStyleState),
        KORVA_ICALL("KorvaEngine.GUIStyle::GetRectOffsetPtr", GUIStyle_GetRectOffsetPtr),
        KORVA_ICALL("KorvaEngine.GUIStyle::AssignRectOffset", GUIStyle_AssignRectOffset),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_imagePosition", (Get<GUIStyle, SInt32, &GUIStyle::m_ImagePosition>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_imagePosition", (Set<GUIStyle, SInt32, &GUIStyle::m_ImagePosition>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_alignment", (Get<GUIStyle, SInt32, &GUIStyle::m_Alignment>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_alignment", (Set<GUIStyle, SInt32, &GUIStyle::m_Alignment>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_clipping", (Get<GUIStyle, SInt32, &GUIStyle::m_TextClipping>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_clipping", (Set<GUIStyle, SInt32, &GUIStyle::m_TextClipping>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_fontSize", (Get<GUIStyle, SInt32, &GUIStyle::m_FontSize>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_fontSize", (Set<GUIStyle, SInt32, &GUIStyle::m_FontSize>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_fontStyle", (Get<GUIStyle, SInt32, &GUIStyle::m_FontStyle>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_fontStyle", (Set<GUIStyle, SInt32, &GUIStyle::m_FontStyle>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_fixedWidth", (Get<GUIStyle, float, &GUIStyle::m_FixedWidth>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_fixedWidth", (Set<GUIStyle, float, &GUIStyle::m_FixedWidth>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_fixedHeight", (Get<GUIStyle, float, &GUIStyle::m_FixedHeight>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_fixedHeight", (Set<GUIStyle, float, &GUIStyle::m_FixedHeight>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_wordWrap", GetFlag<&GUIStyle::m_WordWrap>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_wordWrap", SetFlag<&GUIStyle::m_WordWrap>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_richText", GetFlag<&GUIStyle::m_RichText>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_richText", SetFlag<&GUIStyle::m_RichText>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_stretchWidth", GetFlag<&GUIStyle::m_StretchWidth>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_stretchWidth", SetFlag<&GUIStyle::m_StretchWidth>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::get_stretchHeight", GetFlag<&GUIStyle::m_StretchHeight>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::set_stretchHeight", SetFlag<&GUIStyle::m_StretchHeight>),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::INTERNAL_get_contentOffset", (GetOffset<GUIStyleOffset, &GUIStyle::m_ContentOffset>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::INTERNAL_set_contentOffset", (SetOffset<GUIStyleOffset, &GUIStyle::m_ContentOffset>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::INTERNAL_get_Internal_clipOffset", (GetOffset<Vector2f, &GUIStyle::m_ClipOffset>)),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::INTERNAL_set_Internal_clipOffset", (SetOffset<Vector2f, &GUIStyle::m_ClipOffset>)),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_GetLineHeight", GUIStyle_Internal_GetLineHeight),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
                    GUIStyle_Internal_GetNumCharactersThatFitWithinWidth),
        KORVA_ICALL("KorvaEngine.GUIStyle::SetFontInternal", GUIStyle_SetFontInternal),
        KORVA_ICALL("KorvaEngine.GUIStyle::GetFontInternal", GUIStyle_GetFontInternal),
        KORVA_ICALL("KorvaEngine.GUIStyle::SetDefaultFont", GUIStyle_SetDefaultFont),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_Draw", GUIStyle_Internal_Draw),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", GUIStyle_Internal_Draw2),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_DrawWithTextSelection", GUIStyle_Internal_DrawWithTextSelection),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor", GUIStyle_Internal_DrawCursor),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_GetCursorFlashOffset", GUIStyle_Internal_GetCursorFlashOffset),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_CalcSize", GUIStyle_Internal_CalcSize),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_CalcHeight", GUIStyle_Internal_CalcHeight),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_CalcMinMaxWidth", GUIStyle_Internal_CalcMinMaxWidth),
        KORVA_ICALL("KorvaEngine.GUIStyle::Internal_GetMeasureState", GUIStyle_Internal_GetMeasureState),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::Internal_GetLayoutFlags", GUIStyle_Internal_GetLayoutFlags),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::Internal_GetChangeCount", GUIStyle_Internal_GetChangeCount),
        KORVA_RAW_ICALL("KorvaEngine.GUIStyle::Internal_NoteChange", NoteStyleChange),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition", GUIStyle_Internal_GetCursorPixelPosition),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex", GUIStyle_Internal_GetCursorStringIndex),
    };
    RegisterInternalCalls(entries);
}
