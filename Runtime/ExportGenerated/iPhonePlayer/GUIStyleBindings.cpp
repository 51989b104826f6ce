// Internal calls of KorvaEngine.RectOffset and GUIStyle: each managed object owns one native value.
#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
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
    reinterpret_cast<ManagedValueWrapper<T>*>(self)->m_Ptr = new T();
}

// Runs on the finalizer thread; the value is no longer reachable from anywhere else.
template <class T>
void Cleanup(MonoObject* self)
{
    ManagedValueWrapper<T>& wrapper = *reinterpret_cast<ManagedValueWrapper<T>*>(self);
    delete wrapper.m_Ptr;
    wrapper.m_Ptr = nullptr;
}

template <SInt32 RectOffset::*Member>
SInt32 RectOffset_Get(MonoObject* self)
{
    return NativeValueOrThrow<RectOffset>(self).*Member;
}

template <SInt32 RectOffset::*Member>
void RectOffset_Set(MonoObject* self, SInt32 value)
{
    NativeValueOrThrow<RectOffset>(self).*Member = value;
}

MonoString* GUIStyle_CUSTOM_INTERNAL_GetName(MonoObject* self)
{
    return CreateManagedStringFromStd(NativeValueOrThrow<GUIStyle>(self).m_Name);
}

void GUIStyle_CUSTOM_INTERNAL_SetName(MonoObject* self, MonoString* value)
{
    NativeValueOrThrow<GUIStyle>(self).m_Name = ManagedStringToUtf8(value);
}

SInt32 GUIStyle_Get_Custom_PropFontSize(MonoObject* self) { return NativeValueOrThrow<GUIStyle>(self).m_FontSize; }
void GUIStyle_Set_Custom_PropFontSize(MonoObject* self, SInt32 value) { NativeValueOrThrow<GUIStyle>(self).m_FontSize = value; }
mono_bool GUIStyle_Get_Custom_PropWordWrap(MonoObject* self) { return NativeValueOrThrow<GUIStyle>(self).m_WordWrap ? 1 : 0; }
void GUIStyle_Set_Custom_PropWordWrap(MonoObject* self, mono_bool value) { NativeValueOrThrow<GUIStyle>(self).m_WordWrap = value != 0; }
float GUIStyle_Get_Custom_PropFixedWidth(MonoObject* self) { return NativeValueOrThrow<GUIStyle>(self).m_FixedWidth; }
void GUIStyle_Set_Custom_PropFixedWidth(MonoObject* self, float value) { NativeValueOrThrow<GUIStyle>(self).m_FixedWidth = value; }
}

void RegisterGUIStyleInternalCalls()
{
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.RectOffset::Init", Init<RectOffset>),
        KORVA_ICALL("KorvaEngine.RectOffset::Cleanup", Cleanup<RectOffset>),
        KORVA_ICALL("KorvaEngine.RectOffset::get_left", RectOffset_Get<&RectOffset::m_Left>),
        KORVA_ICALL("KorvaEngine.RectOffset::set_left", RectOffset_Set<&RectOffset::m_Left>),
        KORVA_ICALL("KorvaEngine.RectOffset::get_right", RectOffset_Get<&RectOffset::m_Right>),
        KORVA_ICALL("KorvaEngine.RectOffset::set_right", RectOffset_Set<&RectOffset::m_Right>),
        KORVA_ICALL("KorvaEngine.RectOffset::get_top", RectOffset_Get<&RectOffset::m_Top>),
        KORVA_ICALL("KorvaEngine.RectOffset::set_top", RectOffset_Set<&RectOffset::m_Top>),
        KORVA_ICALL("KorvaEngine.RectOffset::get_bottom", RectOffset_Get<&RectOffset::m_Bottom>),
        KORVA_ICALL("KorvaEngine.RectOffset::set_bottom", RectOffset_Set<&RectOffset::m_Bottom>),
        KORVA_ICALL("KorvaEngine.GUIStyle::Init", Init<GUIStyle>),
        KORVA_ICALL("KorvaEngine.GUIStyle::Cleanup", Cleanup<GUIStyle>),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_GetName", GUIStyle_CUSTOM_INTERNAL_GetName),
        KORVA_ICALL("KorvaEngine.GUIStyle::INTERNAL_SetName", GUIStyle_CUSTOM_INTERNAL_SetName),
        KORVA_ICALL("KorvaEngine.GUIStyle::get_fontSize", GUIStyle_Get_Custom_PropFontSize),
        KORVA_ICALL("KorvaEngine.GUIStyle::set_fontSize", GUIStyle_Set_Custom_PropFontSize),
        KORVA_ICALL("KorvaEngine.GUIStyle::get_wordWrap", GUIStyle_Get_Custom_PropWordWrap),
        KORVA_ICALL("KorvaEngine.GUIStyle::set_wordWrap", GUIStyle_Set_Custom_PropWordWrap),
        KORVA_ICALL("KorvaEngine.GUIStyle::get_fixedWidth", GUIStyle_Get_Custom_PropFixedWidth),
        KORVA_ICALL("KorvaEngine.GUIStyle::set_fixedWidth", GUIStyle_Set_Custom_PropFixedWidth),
    };
    RegisterInternalCalls(entries);
}
