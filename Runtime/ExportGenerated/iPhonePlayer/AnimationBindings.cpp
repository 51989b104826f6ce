// Internal calls of the legacy animation API.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstring>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
static_assert(sizeof(Keyframe) == 16, "the managed Keyframe is four floats");

MonoClass* EngineClass(const char* name)
{
    return GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", name);
}

// --- AnimationCurve: each managed curve owns one native float curve ---

AnimationCurve& CurveOrThrow(MonoObject* self)
{
    AnimationCurve* curve = GetWrappedNativeValue<AnimationCurve>(self);
    if (curve == nullptr)
        RaiseBareNullReferenceException();
    return *curve;
}

void CheckKeyIndex(const AnimationCurve& curve, int index)
{
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "");
}

// The managed keys copied in, sorted by time.
void SetCurveKeys(AnimationCurve& curve, MonoArray* keys)
{
    const int count = GetManagedArrayLength(keys);
    const Keyframe* first = count != 0 ? reinterpret_cast<const Keyframe*>(mono_array_addr_with_size(keys, sizeof(Keyframe), 0)) : nullptr;
    curve.Assign(first, first + count);
    curve.SortKeys();
}

void AnimationCurve_CUSTOM_Init(MonoObject* self, MonoArray* keys)
{
    if (self == nullptr)
        return;
    AnimationCurve* curve = new AnimationCurve();
    reinterpret_cast<ManagedValueWrapper<AnimationCurve>*>(self)->m_Ptr = curve;
    if (keys != nullptr)
        SetCurveKeys(*curve, keys);
}

// Runs on the finalizer thread; the curve is no longer reachable from anywhere else.
void AnimationCurve_CUSTOM_Cleanup(MonoObject* self)
{
    if (self == nullptr)
        return;
    ManagedValueWrapper<AnimationCurve>& wrapper = *reinterpret_cast<ManagedValueWrapper<AnimationCurve>*>(self);
    delete wrapper.m_Ptr;
    wrapper.m_Ptr = nullptr;
}

float AnimationCurve_CUSTOM_Evaluate(MonoObject* self, float time) { return CurveOrThrow(self).Evaluate(time); }

int AnimationCurve_CUSTOM_AddKey(MonoObject* self, float time, float value)
{
    return CurveOrThrow(self).AddKeySmoothed(time, value);
}

int AnimationCurve_CUSTOM_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    return CurveOrThrow(self).AddKey(*key);
}

int AnimationCurve_CUSTOM_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    AnimationCurve& curve = CurveOrThrow(self);
    CheckKeyIndex(curve, index);
    return curve.MoveKey(index, *key);
}

void AnimationCurve_CUSTOM_RemoveKey(MonoObject* self, int index)
{
    AnimationCurve& curve = CurveOrThrow(self);
    CheckKeyIndex(curve, index);
    curve.RemoveKey(index);
}

int AnimationCurve_Get_Custom_PropLength(MonoObject* self) { return CurveOrThrow(self).GetKeyCount(); }

void AnimationCurve_CUSTOM_SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve& curve = CurveOrThrow(self);
    if (keys == nullptr)
        RaiseNullReferenceException("(null)");
    SetCurveKeys(curve, keys);
}

Keyframe AnimationCurve_CUSTOM_GetKey_Internal(MonoObject* self, int index)
{
    AnimationCurve& curve = CurveOrThrow(self);
    CheckKeyIndex(curve, index);
    return curve.GetKey(index);
}

MonoArray* AnimationCurve_CUSTOM_GetKeys(MonoObject* self)
{
    const AnimationCurve& curve = CurveOrThrow(self);
    const int count = curve.GetKeyCount();
    MonoArray* array = mono_array_new(mono_domain_get(), EngineClass("Keyframe"), count);
    if (count != 0)
        std::memcpy(mono_array_addr_with_size(array, sizeof(Keyframe), 0), curve.GetKeys().data(), sizeof(Keyframe) * count);
    return array;
}

void AnimationCurve_CUSTOM_SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve& curve = CurveOrThrow(self);
    CheckKeyIndex(curve, index);
    curve.SmoothTangents(index, weight);
}

int AnimationCurve_Get_Custom_PropPreWrapMode(MonoObject* self) { return CurveOrThrow(self).GetPreInfinity(); }
void AnimationCurve_Set_Custom_PropPreWrapMode(MonoObject* self, int mode) { CurveOrThrow(self).SetPreInfinity(mode); }
int AnimationCurve_Get_Custom_PropPostWrapMode(MonoObject* self) { return CurveOrThrow(self).GetPostInfinity(); }
void AnimationCurve_Set_Custom_PropPostWrapMode(MonoObject* self, int mode) { CurveOrThrow(self).SetPostInfinity(mode); }
}

void RegisterAnimationInternalCalls()
{
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.AnimationCurve::Cleanup", AnimationCurve_CUSTOM_Cleanup),
        KORVA_ICALL("KorvaEngine.AnimationCurve::Evaluate", AnimationCurve_CUSTOM_Evaluate),
        KORVA_ICALL("KorvaEngine.AnimationCurve::AddKey", AnimationCurve_CUSTOM_AddKey),
        KORVA_ICALL("KorvaEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal", AnimationCurve_CUSTOM_INTERNAL_CALL_AddKey_Internal),
        KORVA_ICALL("KorvaEngine.AnimationCurve::INTERNAL_CALL_MoveKey", AnimationCurve_CUSTOM_INTERNAL_CALL_MoveKey),
        KORVA_ICALL("KorvaEngine.AnimationCurve::RemoveKey", AnimationCurve_CUSTOM_RemoveKey),
        KORVA_ICALL("KorvaEngine.AnimationCurve::get_length", AnimationCurve_Get_Custom_PropLength),
        KORVA_ICALL("KorvaEngine.AnimationCurve::SetKeys", AnimationCurve_CUSTOM_SetKeys),
        KORVA_ICALL("KorvaEngine.AnimationCurve::GetKey_Internal", AnimationCurve_CUSTOM_GetKey_Internal),
        KORVA_ICALL("KorvaEngine.AnimationCurve::GetKeys", AnimationCurve_CUSTOM_GetKeys),
        KORVA_ICALL("KorvaEngine.AnimationCurve::SmoothTangents", AnimationCurve_CUSTOM_SmoothTangents),
        KORVA_ICALL("KorvaEngine.AnimationCurve::get_preWrapMode", AnimationCurve_Get_Custom_PropPreWrapMode),
        KORVA_ICALL("KorvaEngine.AnimationCurve::set_preWrapMode", AnimationCurve_Set_Custom_PropPreWrapMode),
        KORVA_ICALL("KorvaEngine.AnimationCurve::get_postWrapMode", AnimationCurve_Get_Custom_PropPostWrapMode),
        KORVA_ICALL("KorvaEngine.AnimationCurve::set_postWrapMode", AnimationCurve_Set_Custom_PropPostWrapMode),
        KORVA_ICALL("KorvaEngine.AnimationCurve::Init", AnimationCurve_CUSTOM_Init),
    };
    RegisterInternalCalls(entries);
}
