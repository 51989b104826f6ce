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
        {"KorvaEngine.RectOffset::Init", reinterpret_cast<const void*>(&Init<RectOffset>)},
        {"KorvaEngine.RectOffset::Cleanup", reinterpret_cast<const void*>(&Cleanup<RectOffset>)},
        {"KorvaEngine.RectOffset::get_left", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Left>)},
        {"KorvaEngine.RectOffset::set_left", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Left>)},
        {"KorvaEngine.RectOffset::get_right", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Right>)},
        {"KorvaEngine.RectOffset::set_right", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Right>)},
        {"KorvaEngine.RectOffset::get_top", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Top>)},
        {"KorvaEngine.RectOffset::set_top", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Top>)},
        {"KorvaEngine.RectOffset::get_bottom", reinterpret_cast<const void*>(&RectOffset_Get<&RectOffset::m_Bottom>)},
        {"KorvaEngine.RectOffset::set_bottom", reinterpret_cast<const void*>(&RectOffset_Set<&RectOffset::m_Bottom>)},
        {"KorvaEngine.GUIStyle::Init", reinterpret_cast<const void*>(&Init<GUIStyle>)},
        {"KorvaEngine.GUIStyle::Cleanup", reinterpret_cast<const void*>(&Cleanup<GUIStyle>)},
        {"KorvaEngine.GUIStyle::INTERNAL_GetName", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_INTERNAL_GetName)},
        {"KorvaEngine.GUIStyle::INTERNAL_SetName", reinterpret_cast<const void*>(&GUIStyle_CUSTOM_INTERNAL_SetName)},
        {"KorvaEngine.GUIStyle::get_fontSize", reinterpret_cast<const void*>(&GUIStyle_Get_Custom_PropFontSize)},
        {"KorvaEngine.GUIStyle::set_fontSize", reinterpret_cast<const void*>(&GUIStyle_Set_Custom_PropFontSize)},
        {"KorvaEngine.GUIStyle::get_wordWrap", reinterpret_cast<const void*>(&GUIStyle_Get_Custom_PropWordWrap)},
        {"KorvaEngine.GUIStyle::set_wordWrap", reinterpret_cast<const void*>(&GUIStyle_Set_Custom_PropWordWrap)},
        {"KorvaEngine.GUIStyle::get_fixedWidth", reinterpret_cast<const void*>(&GUIStyle_Get_Custom_PropFixedWidth)},
        {"KorvaEngine.GUIStyle::set_fixedWidth", reinterpret_cast<const void*>(&GUIStyle_Set_Custom_PropFixedWidth)},
    };
    RegisterInternalCalls(entries);
}
