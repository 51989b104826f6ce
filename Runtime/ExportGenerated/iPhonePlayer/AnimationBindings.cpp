// Internal calls of the legacy animation API.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstring>
#include <mono/metadata/reflection.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptingObjectLifetime.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/IMGUI/GUIStyleWrapper.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// SetCurveKeys and AnimationCurve_CUSTOM_GetKeys treat managed array storage directly as native
// Keyframe values, with sizeof(Keyframe) as the element stride. If the two layouts differed in
// size, every key after the first would be read or written at the wrong offset, so the build stops
// instead.
static_assert(sizeof(Keyframe) == 16, "the managed Keyframe is four floats");

// Looks a managed class up by its short name inside the one engine namespace, so
// EngineClass("Keyframe") finds KorvaEngine.Keyframe. It is used here when a managed array or
// object has to be created from native code.
MonoClass* EngineClass(const char* name)
{
    return GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", name);
}

// --- AnimationCurve: each managed curve owns one native float curve ---

AnimationCurve& CurveOrThrow(MonoObject* self)
{
    // The pointer can be null when the managed object holds no native curve. That case must end in
    // the managed exception, because the dereference below relies on the raise not returning.
    AnimationCurve* curve = GetWrappedNativeValue<AnimationCurve>(self);
    if (curve == nullptr)
        RaiseBareNullReferenceException();
    return *curve;
}

// Accepts 0 up to the key count minus one. With three keys, 0 to 2 pass while -1 and 3 raise; on
// an empty curve every index raises, since 0 >= 0 already holds. Callers run it before the index
// reaches the curve.
void CheckKeyIndex(const AnimationCurve& curve, int index)
{
    if (index < 0 || index >= curve.GetKeyCount())
        RaiseIndexOutOfRangeException("%s", "");
}

// The managed keys copied in, sorted by time.
void SetCurveKeys(AnimationCurve& curve, MonoArray* keys)
{
    // The caller must have ruled out a null array; Init and SetKeys each do that in their own way.
    const int count = GetManagedArrayLength(keys);
    // Element 0 is addressed only when it exists. For an empty array the pointer stays null and
    // null + 0 is still a valid empty range, so Assign receives no keys.
    const Keyframe* first = count != 0 ? reinterpret_cast<const Keyframe*>(mono_array_addr_with_size(keys, sizeof(Keyframe), 0)) : nullptr;
    curve.Assign(first, first + count);
    // Scripts may pass keys in any order. Keys at times 2, 0, 1 end up as 0, 1, 2, so an index
    // used with GetKey or RemoveKey afterwards refers to the sorted position, not to the position
    // in the script's array.
    curve.SortKeys();
}

// Gives a managed curve its native counterpart. A null key array is allowed here and leaves the
// curve as its constructor made it, whereas AnimationCurve_CUSTOM_SetKeys raises for null.
void AnimationCurve_CUSTOM_Init(MonoObject* self, MonoArray* keys)
{
    // There is no object to hold the pointer, so nothing is allocated.
    if (self == nullptr)
        return;
    AnimationCurve* curve = AdoptManagedOwnedValue(new AnimationCurve());
    // The pointer is stored before the keys are copied, so from here on the wrapper owns the curve
    // and Cleanup can release it.
    reinterpret_cast<ManagedValueWrapper<AnimationCurve>*>(self)->m_Ptr = curve;
    if (keys != nullptr)
        SetCurveKeys(*curve, keys);
}

// Runs on the finalizer thread; the curve is no longer reachable from anywhere else.
void AnimationCurve_CUSTOM_Cleanup(MonoObject* self)
{
    ReleaseWrappedNativeValue<AnimationCurve>(self);
}

float AnimationCurve_CUSTOM_Evaluate(MonoObject* self, float time) { return CurveOrThrow(self).Evaluate(time); }

// A bare time and value carry no tangents, so this goes through AddKeySmoothed, while the overload
// taking a full Keyframe uses AddKey. The curve's result is handed back to the script unchanged.
int AnimationCurve_CUSTOM_AddKey(MonoObject* self, float time, float value)
{
    return CurveOrThrow(self).AddKeySmoothed(time, value);
}

// The key arrives by pointer because structs cross this boundary by address in the INTERNAL_CALL
// form. It is dereferenced without a null check, so the managed side has to pass the address of a
// real Keyframe.
int AnimationCurve_CUSTOM_INTERNAL_CALL_AddKey_Internal(MonoObject* self, const Keyframe* key)
{
    return CurveOrThrow(self).AddKey(*key);
}

int AnimationCurve_CUSTOM_INTERNAL_CALL_MoveKey(MonoObject* self, int index, const Keyframe* key)
{
    AnimationCurve& curve = CurveOrThrow(self);
    // The range is checked against the count before the move, and the curve's own return value
    // goes back to the script. Since keys are ordered by time, callers should rely on that value
    // rather than on the index they passed in.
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

// Replaces the whole key set. The curve is resolved first, so a dead curve raises before the array
// is looked at; an empty array is valid and assigns no keys, but a null one raises.
void AnimationCurve_CUSTOM_SetKeys(MonoObject* self, MonoArray* keys)
{
    AnimationCurve& curve = CurveOrThrow(self);
    if (keys == nullptr)
        RaiseNullReferenceException("(null)");
    SetCurveKeys(curve, keys);
}

// Returns the key by value, so a script that edits the result changes only its copy and must use
// MoveKey to write it back.
Keyframe AnimationCurve_CUSTOM_GetKey_Internal(MonoObject* self, int index)
{
    AnimationCurve& curve = CurveOrThrow(self);
    CheckKeyIndex(curve, index);
    return curve.GetKey(index);
}

// Builds a new managed array on each call, so changing its elements does not affect the curve
// until the array goes through SetKeys.
MonoArray* AnimationCurve_CUSTOM_GetKeys(MonoObject* self)
{
    const AnimationCurve& curve = CurveOrThrow(self);
    const int count = curve.GetKeyCount();
    MonoArray* array = mono_array_new(mono_domain_get(), EngineClass("Keyframe"), count);
    // A raw copy is enough because the elements are plain floats with no object references for the
    // garbage collector to track. Three keys copy 3 * 16 = 48 bytes; with no keys the copy is
    // skipped, as there is no element 0 to address.
    if (count != 0)
        std::memcpy(mono_array_addr_with_size(array, sizeof(Keyframe), 0), curve.GetKeys().data(), sizeof(Keyframe) * count);
    return array;
}

void AnimationCurve_CUSTOM_SmoothTangents(MonoObject* self, int index, float weight)
{
    AnimationCurve& curve = CurveOrThrow(self);
    // Only the index is validated; the weight goes to the curve as given.
    CheckKeyIndex(curve, index);
    curve.SmoothTangents(index, weight);
}

// The wrap mode properties pass the managed enum through as a plain int to the curve's infinity
// settings, without translating or range checking it here. The pre mode and the post mode are
// stored separately.
int AnimationCurve_Get_Custom_PropPreWrapMode(MonoObject* self) { return CurveOrThrow(self).GetPreInfinity(); }
void AnimationCurve_Set_Custom_PropPreWrapMode(MonoObject* self, int mode) { CurveOrThrow(self).SetPreInfinity(mode); }
int AnimationCurve_Get_Custom_PropPostWrapMode(MonoObject* self) { return CurveOrThrow(self).GetPostInfinity(); }
void AnimationCurve_Set_Custom_PropPostWrapMode(MonoObject* self, int mode) { CurveOrThrow(self).SetPostInfinity(mode); }

// --- AnimationEvent: a record made by a script (source 1) or lent by the dispatch (source 0) ---

struct ManagedAnimationEvent
{
    // The struct is laid over the managed object by a cast, so the object header must come first
    // and the fields must keep the order and sizes of the managed class.
    MonoObject header;
    // Null means there is no record behind the object; the readers and writers below then raise
    // instead of dereferencing it.
    AnimationEvent* m_Ptr;
    // Consulted only for writing: EventForWriting demands the value 1, while EventForReading
    // ignores the field.
    int m_Source;
};

// Checks the managed reference only. The record pointer may still be null, which is why both
// accessors below test it again.
ManagedAnimationEvent& EventObject(MonoObject* self)
{
    if (self == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *reinterpret_cast<ManagedAnimationEvent*>(self);
}

// Used by the property getters. It accepts script-made and lent events alike, as long as a record
// is attached.
AnimationEvent& EventForReading(MonoObject* self)
{
    ManagedAnimationEvent& event = EventObject(self);
    if (event.m_Ptr == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    return *event.m_Ptr;
}

// Used by the property setters, so the write rule is kept in one place. The scope test comes
// first: an event without a record reports that it is out of scope whatever its source is.
AnimationEvent& EventForWriting(MonoObject* self)
{
    ManagedAnimationEvent& event = EventObject(self);
    if (event.m_Ptr == nullptr)
        RaiseNullReferenceException("Animation Event is out of scope");
    // A lent event (source 0) can still be read, but setting for example its time raises here
    // before the record is touched.
    if (event.m_Source != 1)
        RaiseKorvaException("AnimationEvents sent by an Animation Event callback may not modify the AnimationEvent data");
    return *event.m_Ptr;
}

// A null object is ignored, and because the allocation sits behind the test nothing is created
// that would have no owner.
void AnimationEvent_CUSTOM_Create(MonoObject* self)
{
    if (self != nullptr)
        reinterpret_cast<ManagedAnimationEvent*>(self)->m_Ptr = AdoptManagedOwnedValue(new AnimationEvent());
}

// Runs on the finalizer thread; the record is no longer reachable from anywhere else.
void AnimationEvent_CUSTOM_Destroy(MonoObject* self)
{
    if (self == nullptr)
        return;
    ManagedAnimationEvent& event = *reinterpret_cast<ManagedAnimationEvent*>(self);
    DeleteManagedOwnedValue(event.m_Ptr);
    // Once cleared, any later access through the accessors meets their null test and raises
    // instead of reaching the deleted record.
    event.m_Ptr = nullptr;
}

// Declared ahead of its definition in the AnimationState section because the event's
// animationState getter needs it.
MonoObject* GetStateWrapper(AnimationState* state);

// This pair serves two managed properties: data and stringParameter are registered to the same
// functions, so a value set through one is read back through the other.
MonoString* AnimationEvent_Get_Data(MonoObject* self) { return CreateManagedStringFromStd(EventForReading(self).data); }
void AnimationEvent_Set_Data(MonoObject* self, MonoString* value) { EventForWriting(self).data = ManagedStringArgToStdString(value); }
float AnimationEvent_Get_Float(MonoObject* self) { return EventForReading(self).floatParameter; }
void AnimationEvent_Set_Float(MonoObject* self, float value) { EventForWriting(self).floatParameter = value; }
int AnimationEvent_Get_Int(MonoObject* self) { return EventForReading(self).intParameter; }
void AnimationEvent_Set_Int(MonoObject* self, int value) { EventForWriting(self).intParameter = value; }
MonoObject* AnimationEvent_Get_Object(MonoObject* self) { return GetManagedWrapper(EventForReading(self).objectReferenceParameter.Get()); }
// The event keeps the instance ID of the object rather than a pointer to it, and the getter
// resolves that ID again on each read.
void AnimationEvent_Set_Object(MonoObject* self, MonoObject* value)
{
    AnimationEvent& event = EventForWriting(self);
    Object* object = ManagedWrapperToNative<Object>(value);
    // A value that yields no native object is stored as ID 0, so assigning null clears the
    // reference instead of raising.
    event.objectReferenceParameter.SetInstanceID(object != nullptr ? object->GetInstanceID() : 0);
}
MonoString* AnimationEvent_Get_FunctionName(MonoObject* self) { return CreateManagedStringFromStd(EventForReading(self).functionName); }
void AnimationEvent_Set_FunctionName(MonoObject* self, MonoString* value) { EventForWriting(self).functionName = ManagedStringArgToStdString(value); }
float AnimationEvent_Get_Time(MonoObject* self) { return EventForReading(self).time; }
void AnimationEvent_Set_Time(MonoObject* self, float value) { EventForWriting(self).time = value; }
int AnimationEvent_Get_MessageOptions(MonoObject* self) { return EventForReading(self).messageOptions; }
void AnimationEvent_Set_MessageOptions(MonoObject* self, int value) { EventForWriting(self).messageOptions = value; }
// The state goes through GetStateWrapper, so a script gets the same managed object it would get
// from the Animation, and null when the event has no sending state.
MonoObject* AnimationEvent_Get_AnimationState(MonoObject* self) { return GetStateWrapper(EventForReading(self).stateSender); }

// --- AnimationClip ---

AnimationClip& ClipOf(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<AnimationClip>(self); }

// Called with a managed object that already exists and gives it a native clip. The order matters:
// defaults are filled in first, then the wrapper is attached, and AwakeFromLoad runs last on a
// clip that is complete and linked to its managed side.
void AnimationClip_CUSTOM_Internal_CreateAnimationClip(MonoObject* self)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->ResetToDefaults();
    AttachManagedWrapper(self, clip);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
}

// Reports the end of the clip's range, and is registered for both get_length and get_stopTime. The
// start of the range is available separately through get_startTime.
float AnimationClip_Get_Length(MonoObject* self) { return ClipOf(self).GetRange().second; }
float AnimationClip_Get_StartTime(MonoObject* self) { return ClipOf(self).GetRange().first; }
float AnimationClip_Get_FrameRate(MonoObject* self) { return ClipOf(self).GetSampleRate(); }

// Translates the managed component type into what the native clip stores: a class ID plus, for
// scripts, the instance ID of the script asset. The clip and the type are checked before any of
// that starts.
void AnimationClip_CUSTOM_SetCurve(MonoObject* self, MonoString* path, MonoReflectionType* type, MonoString* property, MonoObject* curve)
{
    AnimationClip& clip = ClipOf(self);
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type));
    const int classID = ManagedClassToClassID(klass);
    // Stays 0 for built-in component types such as Transform, whose class ID alone identifies the
    // target.
    int script = 0;
    // Script components share the MonoBehaviour class ID, so the ID cannot tell one script class
    // from another; the script's instance ID makes the difference.
    if (classID == MonoBehaviour::kClassID)
    {
        MonoScript* found = FindScriptForClass(klass);
        if (found == nullptr)
        {
            // A missing script is logged rather than raised: the call returns normally and the
            // clip is left unchanged.
            ErrorString("The script class couldn't be found");
            return;
        }
        script = found->GetInstanceID();
    }
    // The curve is passed as a pointer without the null test that CurveOrThrow does, so a null
    // pointer is handed on to the clip instead of raising here.
    clip.SetCurve(ManagedStringArgToStdString(path), classID, script, ManagedStringArgToStdString(property),
                  GetWrappedNativeValue<AnimationCurve>(curve));
}

void AnimationClip_CUSTOM_INTERNAL_CALL_EnsureQuaternionContinuity(MonoObject* self) { ClipOf(self).EnsureQuaternionContinuity(); }
void AnimationClip_CUSTOM_INTERNAL_CALL_ClearCurves(MonoObject* self) { ClipOf(self).ClearCurves(); }
int AnimationClip_Get_WrapMode(MonoObject* self) { return ClipOf(self).GetWrapMode(); }
void AnimationClip_Set_WrapMode(MonoObject* self, int mode) { ClipOf(self).SetWrapMode(mode); }

void AnimationClip_CUSTOM_AddEvent(MonoObject* self, MonoObject* event)
{
    AnimationClip& clip = ClipOf(self);
    // Tests the object and its record together, since either being null leaves nothing to add. The
    // source is not checked because the event is only read here, so an event lent by the dispatch
    // can be added too.
    if (event == nullptr || reinterpret_cast<ManagedAnimationEvent*>(event)->m_Ptr == nullptr)
        RaiseNullReferenceException("(null)");
    clip.AddEvent(*reinterpret_cast<ManagedAnimationEvent*>(event)->m_Ptr);
}

// Bounds cross the boundary by address: the getter writes into storage provided by the caller and
// the setter reads from it.
void AnimationClip_CUSTOM_INTERNAL_get_localBounds(MonoObject* self, AABB* value) { *value = ClipOf(self).GetBounds(); }
void AnimationClip_CUSTOM_INTERNAL_set_localBounds(MonoObject* self, const AABB* value) { ClipOf(self).SetBounds(*value); }

// --- AnimationState: one managed object per native state, through a weak handle ---

struct ManagedStateWrapper
{
    // The header comes first because a managed AnimationState is cast straight to this struct.
    MonoObject header;
    // Not an owning pointer. ReleaseStateWrapper sets it to null when the native state lets go of
    // its wrapper, and StateOf turns that null into a managed exception.
    AnimationState* m_Ptr;
};

// Cuts the link between a native state and its managed object. It is installed as the release
// callback on AnimationState, so the native class can trigger it without knowing the wrapper's
// layout.
void ReleaseStateWrapper(AnimationState& state)
{
    // The target has to be fetched before the handle is freed. If a script still holds the object,
    // clearing its pointer makes later use raise instead of reaching a state that is gone; if the
    // object was already collected, only the handle is left to free.
    if (MonoObject* wrapper = GetGCHandleTarget(state.GetManagedHandle()))
        reinterpret_cast<ManagedStateWrapper*>(wrapper)->m_Ptr = nullptr;
    FreeGCHandle(state.GetManagedHandle());
    // Zero is the mark for "no handle", which GetStateWrapper tests, so the freed handle cannot be
    // used again.
    state.SetManagedHandle(0);
}

// Returns the managed object for a state, creating it on first use. While that object is alive,
// repeated calls return the same one, so scripts can compare states by reference. A null state
// gives null, which lets callers pass on lookup results without testing them.
MonoObject* GetStateWrapper(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    if (state->GetManagedHandle() != 0)
    {
        if (MonoObject* alive = GetGCHandleTarget(state->GetManagedHandle()))
            return alive;
        // The handle exists but its target was collected, as a weak handle does not keep the
        // object alive. The stale handle is freed before a new one replaces it, otherwise it would
        // leak.
        FreeGCHandle(state->GetManagedHandle());
        state->SetManagedHandle(0);
    }
    MonoObject* wrapper = NewManagedObject(EngineClass("AnimationState"));
    if (wrapper == nullptr)
        return nullptr;
    // The pointer is filled in before the wrapper is published through the handle, so no lookup
    // finds a wrapper that has no state.
    reinterpret_cast<ManagedStateWrapper*>(wrapper)->m_Ptr = state;
    // The handle is weak so that the native state does not keep the managed object alive. Passing
    // false means the handle stops resolving once the object is found unreachable, not only after
    // its finalizer has run.
    state->SetManagedHandle(mono_gchandle_new_weakref(wrapper, false));
    AnimationState::SetWrapperReleaseCallback(&ReleaseStateWrapper);
    return wrapper;
}

// Covers two cases with one exception: a null managed reference, and a wrapper whose state was
// released while the script still held it.
AnimationState& StateOf(MonoObject* self)
{
    AnimationState* state = self != nullptr ? reinterpret_cast<ManagedStateWrapper*>(self)->m_Ptr : nullptr;
    if (state == nullptr)
        RaiseBareNullReferenceException();
    return *state;
}

mono_bool AnimationState_Get_Enabled(MonoObject* self) { return StateOf(self).IsEnabled() ? 1 : 0; }
void AnimationState_Set_Enabled(MonoObject* self, mono_bool value) { StateOf(self).SetEnabled(value != 0); }
float AnimationState_Get_Weight(MonoObject* self) { return StateOf(self).GetWeight(); }
// The NaN-guarded setters of this section share one pattern: resolve the state first, so a
// released state raises whatever the value is, then store the value only if it was not refused. A
// refused NaN leaves the old value in place.
void AnimationState_Set_Weight(MonoObject* self, float value)
{
    AnimationState& state = StateOf(self);
    if (!RefusedNaN(value, "AnimationState.weight", 0, true))
        state.SetWeight(value);
}
int AnimationState_Get_WrapMode(MonoObject* self) { return StateOf(self).GetWrapMode(); }
void AnimationState_Set_WrapMode(MonoObject* self, int value) { StateOf(self).SetWrapMode(value); }
float AnimationState_Get_Time(MonoObject* self) { return float(StateOf(self).GetTime()); }
void AnimationState_Set_Time(MonoObject* self, float value)
{
    AnimationState& state = StateOf(self);
    if (!RefusedNaN(value, "AnimationState.time", 0, true))
        state.SetTime(value);
}
// Time expressed as a fraction of the range stop. With a stop of 2 seconds, a time of 3 reads as
// 1.5; the result is not wrapped back into 0 to 1 here.
float AnimationState_Get_NormalizedTime(MonoObject* self)
{
    AnimationState& state = StateOf(self);
    return float(state.GetTime()) / state.GetRangeStop();
}
void AnimationState_Set_NormalizedTime(MonoObject* self, float value)
{
    AnimationState& state = StateOf(self);
    // The check is made on the script's value before scaling. With a range stop of 2, setting 0.25
    // stores a time of 0.5.
    if (!RefusedNaN(value, "AnimationState.normalizedTime", 0, true))
        state.SetTime(value * state.GetRangeStop());
}
float AnimationState_Get_Speed(MonoObject* self) { return StateOf(self).GetSpeed(); }
void AnimationState_Set_Speed(MonoObject* self, float value)
{
    AnimationState& state = StateOf(self);
    if (!RefusedNaN(value, "AnimationState.speed", 0, true))
        state.SetSpeed(value);
}
// Speed divided by the range stop, so it counts passes through the clip per second: speed 1 on a
// state that stops at 2 reads as 0.5.
float AnimationState_Get_NormalizedSpeed(MonoObject* self)
{
    AnimationState& state = StateOf(self);
    return state.GetSpeed() / state.GetRangeStop();
}
void AnimationState_Set_NormalizedSpeed(MonoObject* self, float value)
{
    AnimationState& state = StateOf(self);
    // The inverse of the getter: 0.5 with a range stop of 2 stores speed 1. It stores through
    // SetSpeedDirect, while the plain speed property uses SetSpeed.
    if (!RefusedNaN(value, "AnimationState.normalizedSpeed", 0, true))
        state.SetSpeedDirect(value * state.GetRangeStop());
}
// The same range stop that the normalized properties divide and multiply by, so normalizedTime *
// length gives the time back, apart from rounding.
float AnimationState_Get_Length(MonoObject* self) { return StateOf(self).GetRangeStop(); }
int AnimationState_Get_Layer(MonoObject* self) { return StateOf(self).GetLayer(); }
void AnimationState_Set_Layer(MonoObject* self, int value) { StateOf(self).SetLayer(value); }
MonoObject* AnimationState_Get_Clip(MonoObject* self) { return GetManagedWrapper(StateOf(self).GetClip()); }
// Both objects must be alive. The state is resolved first, so when both are invalid the exception
// is about the state.
void AnimationState_CUSTOM_AddMixingTransform(MonoObject* self, MonoObject* transform, mono_bool recursive)
{
    AnimationState& state = StateOf(self);
    state.AddMixingTransform(*ManagedWrapperToNativeOrThrow<Transform>(transform), recursive != 0);
}
void AnimationState_CUSTOM_RemoveMixingTransform(MonoObject* self, MonoObject* transform)
{
    AnimationState& state = StateOf(self);
    state.RemoveMixingTransform(*ManagedWrapperToNativeOrThrow<Transform>(transform));
}
MonoString* AnimationState_Get_Name(MonoObject* self) { return CreateManagedStringFromStd(StateOf(self).GetName()); }
void AnimationState_Set_Name(MonoObject* self, MonoString* value) { StateOf(self).SetName(ManagedStringArgToStdString(value)); }
int AnimationState_Get_BlendMode(MonoObject* self) { return StateOf(self).GetBlendMode(); }
void AnimationState_Set_BlendMode(MonoObject* self, int value) { StateOf(self).SetBlendMode(value); }

// --- Animation ---

Animation& AnimationOf(MonoObject* self) { return *ManagedWrapperToNativeOrThrow<Animation>(self); }
std::string Text(MonoString* text) { return ManagedStringArgToStdString(text); }

MonoObject* Animation_Get_Clip(MonoObject* self) { return GetManagedWrapper(AnimationOf(self).GetClip().Get()); }
void Animation_Set_Clip(MonoObject* self, MonoObject* clip)
{
    Animation& animation = AnimationOf(self);
    // The clip is stored by instance ID, with 0 for none, so assigning null clears the default
    // clip. Unlike AddClip, this does not resolve the native clip at this point.
    animation.SetClip(PPtr<AnimationClip>::FromInstanceID(clip != nullptr ? GetManagedObjectInstanceID(clip) : 0));
}
mono_bool Animation_Get_PlayAutomatically(MonoObject* self) { return AnimationOf(self).GetPlayAutomatically() ? 1 : 0; }
void Animation_Set_PlayAutomatically(MonoObject* self, mono_bool value) { AnimationOf(self).SetPlayAutomatically(value != 0); }
int Animation_Get_WrapMode(MonoObject* self) { return AnimationOf(self).GetWrapMode(); }
void Animation_Set_WrapMode(MonoObject* self, int value) { AnimationOf(self).SetWrapMode(value); }
void Animation_CUSTOM_INTERNAL_CALL_Stop(MonoObject* self) { AnimationOf(self).StopAll(); }
void Animation_CUSTOM_Internal_StopByName(MonoObject* self, MonoString* name) { AnimationOf(self).Stop(Text(name)); }
void Animation_CUSTOM_Internal_RewindByName(MonoObject* self, MonoString* name) { AnimationOf(self).Rewind(Text(name)); }
void Animation_CUSTOM_INTERNAL_CALL_Rewind(MonoObject* self) { AnimationOf(self).RewindAll(); }
void Animation_CUSTOM_INTERNAL_CALL_Sample(MonoObject* self) { AnimationOf(self).Sample(); }
mono_bool Animation_Get_IsPlaying(MonoObject* self) { return AnimationOf(self).IsPlaying() ? 1 : 0; }
mono_bool Animation_CUSTOM_IsPlaying(MonoObject* self, MonoString* name) { return AnimationOf(self).IsPlayingByName(Text(name)) ? 1 : 0; }
mono_bool Animation_CUSTOM_Play(MonoObject* self, MonoString* name, int mode) { return AnimationOf(self).Play(Text(name), mode) ? 1 : 0; }
void Animation_CUSTOM_CrossFade(MonoObject* self, MonoString* name, float fadeLength, int mode) { AnimationOf(self).CrossFade(Text(name), fadeLength, mode); }
void Animation_CUSTOM_Blend(MonoObject* self, MonoString* name, float weight, float fadeLength) { AnimationOf(self).Blend(Text(name), weight, fadeLength); }
MonoObject* Animation_CUSTOM_CrossFadeQueued(MonoObject* self, MonoString* name, float fadeLength, int queue, int mode)
{
    // The queued state is returned as a managed object so the script can adjust it; if the native
    // call yields no state, the script receives null.
    return GetStateWrapper(AnimationOf(self).CrossFadeQueued(Text(name), fadeLength, queue, mode));
}
// Queued play is a queued cross-fade with a fade length of 0, so both calls share one native path.
MonoObject* Animation_CUSTOM_PlayQueued(MonoObject* self, MonoString* name, int queue, int mode)
{
    return GetStateWrapper(AnimationOf(self).CrossFadeQueued(Text(name), 0.0f, queue, mode));
}
void Animation_CUSTOM_AddClip(MonoObject* self, MonoObject* clip, MonoString* name, int first, int last, mono_bool loop)
{
    Animation& animation = AnimationOf(self);
    animation.AddClip(*ManagedWrapperToNativeOrThrow<AnimationClip>(clip), Text(name), first, last, loop != 0);
}
void Animation_CUSTOM_RemoveClip(MonoObject* self, MonoObject* clip)
{
    Animation& animation = AnimationOf(self);
    animation.RemoveClip(*ManagedWrapperToNativeOrThrow<AnimationClip>(clip));
}
int Animation_CUSTOM_GetClipCount(MonoObject* self) { return AnimationOf(self).GetClipCount(); }
// The removal by name has its own managed name, because RemoveClip is already registered for the
// version that takes a clip.
void Animation_CUSTOM_RemoveClip2(MonoObject* self, MonoString* name) { AnimationOf(self).RemoveClip(Text(name)); }
mono_bool Animation_CUSTOM_PlayDefaultAnimation(MonoObject* self, int mode) { return AnimationOf(self).PlayDefaultAnimation(mode) ? 1 : 0; }
void Animation_CUSTOM_INTERNAL_CALL_SyncLayer(MonoObject* self, int layer) { AnimationOf(self).SyncLayer(layer); }
MonoObject* Animation_CUSTOM_GetState(MonoObject* self, MonoString* name) { return GetStateWrapper(AnimationOf(self).GetState(Text(name))); }
MonoObject* Animation_CUSTOM_GetStateAtIndex(MonoObject* self, int index)
{
    Animation& animation = AnimationOf(self);
    // The state list is brought up to date before it is measured and indexed. The count function
    // does the same, so a script looping from 0 to the count sees one consistent list.
    animation.BuildStates();
    // With two states, 0 and 1 are valid while -1 and 2 raise. The negative test comes first and
    // the size is cast to int, so the comparison stays signed.
    if (index < 0 || index >= int(animation.GetStates().size()))
        RaiseKorvaException("Animation State out of bounds!");
    return GetStateWrapper(animation.GetStates()[size_t(index)]);
}
int Animation_CUSTOM_GetStateCount(MonoObject* self)
{
    Animation& animation = AnimationOf(self);
    animation.BuildStates();
    return int(animation.GetStates().size());
}
mono_bool Animation_Get_AnimatePhysics(MonoObject* self) { return AnimationOf(self).GetAnimatePhysics() ? 1 : 0; }
void Animation_Set_AnimatePhysics(MonoObject* self, mono_bool value) { AnimationOf(self).SetAnimatePhysics(value != 0); }
// This flag is a view of the culling type, not a field of its own. It reads true only for
// renderer-based culling, so the two bounds-based types read as false.
mono_bool Animation_Get_AnimateOnlyIfVisible(MonoObject* self) { return AnimationOf(self).GetCullingType() == kCulling_BasedOnRenderers ? 1 : 0; }
void Animation_Set_AnimateOnlyIfVisible(MonoObject* self, mono_bool value)
{
    // Either value overwrites the culling type. Setting false on an Animation that culls by user
    // bounds therefore switches it to always animate.
    AnimationOf(self).SetCullingType(value != 0 ? kCulling_BasedOnRenderers : kCulling_AlwaysAnimate);
}
int Animation_Get_CullingType(MonoObject* self) { return AnimationOf(self).GetCullingType(); }
void Animation_Set_CullingType(MonoObject* self, int value) { AnimationOf(self).SetCullingType(value); }
// The box reported depends on the culling type: the user's box, the box from the clips, or a zero
// box at the origin for the types that use no bounds.
void Animation_CUSTOM_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    Animation& animation = AnimationOf(self);
    if (animation.GetCullingType() == kCulling_BasedOnUserBounds)
        *value = animation.GetUserAABB();
    else if (animation.GetCullingType() == kCulling_BasedOnClipBounds)
        *value = animation.GetClipBounds();
    else
        *value = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}
// Setting the bounds also switches culling to the user's box. Without that switch the getter above
// would not return the value just set, because it reads the user's box only in that mode.
void Animation_CUSTOM_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    Animation& animation = AnimationOf(self);
    animation.SetUserAABB(*value);
    animation.SetCullingType(kCulling_BasedOnUserBounds);
}
}

// Binds the managed method names to the functions above. It has to run before scripts call any of
// these methods, since the runtime finds the native code through this table.
void RegisterAnimationInternalCalls()
{
    // Installed at startup, and again with the same function when a wrapper is created, so the
    // callback is in place before any wrapper can need releasing.
    AnimationState::SetWrapperReleaseCallback(&ReleaseStateWrapper);
    // The names must match the managed declarations exactly, and each function's parameters must
    // match the managed signature. The names carry no parameter list, so overloads need distinct
    // names, and a rename on one side has to be made on the other.
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.AnimationEvent::Create", AnimationEvent_CUSTOM_Create),
        KORVA_ICALL("KorvaEngine.AnimationEvent::Destroy", AnimationEvent_CUSTOM_Destroy),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_data", AnimationEvent_Get_Data),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_data", AnimationEvent_Set_Data),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_stringParameter", AnimationEvent_Get_Data),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_stringParameter", AnimationEvent_Set_Data),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_floatParameter", AnimationEvent_Get_Float),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_floatParameter", AnimationEvent_Set_Float),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_intParameter", AnimationEvent_Get_Int),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_intParameter", AnimationEvent_Set_Int),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_objectReferenceParameter", AnimationEvent_Get_Object),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_objectReferenceParameter", AnimationEvent_Set_Object),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_functionName", AnimationEvent_Get_FunctionName),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_functionName", AnimationEvent_Set_FunctionName),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_time", AnimationEvent_Get_Time),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_time", AnimationEvent_Set_Time),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_messageOptions", AnimationEvent_Get_MessageOptions),
        KORVA_ICALL("KorvaEngine.AnimationEvent::set_messageOptions", AnimationEvent_Set_MessageOptions),
        KORVA_ICALL("KorvaEngine.AnimationEvent::get_animationState", AnimationEvent_Get_AnimationState),

        KORVA_ICALL("KorvaEngine.AnimationClip::Internal_CreateAnimationClip", AnimationClip_CUSTOM_Internal_CreateAnimationClip),
        KORVA_ICALL("KorvaEngine.AnimationClip::get_length", AnimationClip_Get_Length),
        KORVA_ICALL("KorvaEngine.AnimationClip::get_startTime", AnimationClip_Get_StartTime),
        KORVA_ICALL("KorvaEngine.AnimationClip::get_stopTime", AnimationClip_Get_Length),
        KORVA_ICALL("KorvaEngine.AnimationClip::get_frameRate", AnimationClip_Get_FrameRate),
        KORVA_ICALL("KorvaEngine.AnimationClip::SetCurve", AnimationClip_CUSTOM_SetCurve),
        KORVA_ICALL("KorvaEngine.AnimationClip::INTERNAL_CALL_EnsureQuaternionContinuity", AnimationClip_CUSTOM_INTERNAL_CALL_EnsureQuaternionContinuity),
        KORVA_ICALL("KorvaEngine.AnimationClip::INTERNAL_CALL_ClearCurves", AnimationClip_CUSTOM_INTERNAL_CALL_ClearCurves),
        KORVA_ICALL("KorvaEngine.AnimationClip::get_wrapMode", AnimationClip_Get_WrapMode),
        KORVA_ICALL("KorvaEngine.AnimationClip::set_wrapMode", AnimationClip_Set_WrapMode),
        KORVA_ICALL("KorvaEngine.AnimationClip::AddEvent", AnimationClip_CUSTOM_AddEvent),
        KORVA_ICALL("KorvaEngine.AnimationClip::INTERNAL_get_localBounds", AnimationClip_CUSTOM_INTERNAL_get_localBounds),
        KORVA_ICALL("KorvaEngine.AnimationClip::INTERNAL_set_localBounds", AnimationClip_CUSTOM_INTERNAL_set_localBounds),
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

        KORVA_ICALL("KorvaEngine.Animation::get_clip", Animation_Get_Clip),
        KORVA_ICALL("KorvaEngine.Animation::set_clip", Animation_Set_Clip),
        KORVA_ICALL("KorvaEngine.Animation::get_playAutomatically", Animation_Get_PlayAutomatically),
        KORVA_ICALL("KorvaEngine.Animation::set_playAutomatically", Animation_Set_PlayAutomatically),
        KORVA_ICALL("KorvaEngine.Animation::get_wrapMode", Animation_Get_WrapMode),
        KORVA_ICALL("KorvaEngine.Animation::set_wrapMode", Animation_Set_WrapMode),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_CALL_Stop", Animation_CUSTOM_INTERNAL_CALL_Stop),
        KORVA_ICALL("KorvaEngine.Animation::Internal_StopByName", Animation_CUSTOM_Internal_StopByName),
        KORVA_ICALL("KorvaEngine.Animation::Internal_RewindByName", Animation_CUSTOM_Internal_RewindByName),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_CALL_Rewind", Animation_CUSTOM_INTERNAL_CALL_Rewind),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_CALL_Sample", Animation_CUSTOM_INTERNAL_CALL_Sample),
        KORVA_ICALL("KorvaEngine.Animation::get_isPlaying", Animation_Get_IsPlaying),
        KORVA_ICALL("KorvaEngine.Animation::IsPlaying", Animation_CUSTOM_IsPlaying),
        KORVA_ICALL("KorvaEngine.Animation::Play", Animation_CUSTOM_Play),
        KORVA_ICALL("KorvaEngine.Animation::CrossFade", Animation_CUSTOM_CrossFade),
        KORVA_ICALL("KorvaEngine.Animation::Blend", Animation_CUSTOM_Blend),
        KORVA_ICALL("KorvaEngine.Animation::CrossFadeQueued", Animation_CUSTOM_CrossFadeQueued),
        KORVA_ICALL("KorvaEngine.Animation::PlayQueued", Animation_CUSTOM_PlayQueued),
        KORVA_ICALL("KorvaEngine.Animation::AddClip", Animation_CUSTOM_AddClip),
        KORVA_ICALL("KorvaEngine.Animation::RemoveClip", Animation_CUSTOM_RemoveClip),
        KORVA_ICALL("KorvaEngine.Animation::GetClipCount", Animation_CUSTOM_GetClipCount),
        KORVA_ICALL("KorvaEngine.Animation::RemoveClip2", Animation_CUSTOM_RemoveClip2),
        KORVA_ICALL("KorvaEngine.Animation::PlayDefaultAnimation", Animation_CUSTOM_PlayDefaultAnimation),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_CALL_SyncLayer", Animation_CUSTOM_INTERNAL_CALL_SyncLayer),
        KORVA_ICALL("KorvaEngine.Animation::GetState", Animation_CUSTOM_GetState),
        KORVA_ICALL("KorvaEngine.Animation::GetStateAtIndex", Animation_CUSTOM_GetStateAtIndex),
        KORVA_ICALL("KorvaEngine.Animation::GetStateCount", Animation_CUSTOM_GetStateCount),
        KORVA_ICALL("KorvaEngine.Animation::get_animatePhysics", Animation_Get_AnimatePhysics),
        KORVA_ICALL("KorvaEngine.Animation::set_animatePhysics", Animation_Set_AnimatePhysics),
        KORVA_ICALL("KorvaEngine.Animation::get_animateOnlyIfVisible", Animation_Get_AnimateOnlyIfVisible),
        KORVA_ICALL("KorvaEngine.Animation::set_animateOnlyIfVisible", Animation_Set_AnimateOnlyIfVisible),
        KORVA_ICALL("KorvaEngine.Animation::get_cullingType", Animation_Get_CullingType),
        KORVA_ICALL("KorvaEngine.Animation::set_cullingType", Animation_Set_CullingType),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_get_localBounds", Animation_CUSTOM_INTERNAL_get_localBounds),
        KORVA_ICALL("KorvaEngine.Animation::INTERNAL_set_localBounds", Animation_CUSTOM_INTERNAL_set_localBounds),

        KORVA_ICALL("KorvaEngine.AnimationState::get_enabled", AnimationState_Get_Enabled),
        KORVA_ICALL("KorvaEngine.AnimationState::set_enabled", AnimationState_Set_Enabled),
        KORVA_ICALL("KorvaEngine.AnimationState::get_weight", AnimationState_Get_Weight),
        KORVA_ICALL("KorvaEngine.AnimationState::set_weight", AnimationState_Set_Weight),
        KORVA_ICALL("KorvaEngine.AnimationState::get_wrapMode", AnimationState_Get_WrapMode),
        KORVA_ICALL("KorvaEngine.AnimationState::set_wrapMode", AnimationState_Set_WrapMode),
        KORVA_ICALL("KorvaEngine.AnimationState::get_time", AnimationState_Get_Time),
        KORVA_ICALL("KorvaEngine.AnimationState::set_time", AnimationState_Set_Time),
        KORVA_ICALL("KorvaEngine.AnimationState::get_normalizedTime", AnimationState_Get_NormalizedTime),
        KORVA_ICALL("KorvaEngine.AnimationState::set_normalizedTime", AnimationState_Set_NormalizedTime),
        KORVA_ICALL("KorvaEngine.AnimationState::get_speed", AnimationState_Get_Speed),
        KORVA_ICALL("KorvaEngine.AnimationState::set_speed", AnimationState_Set_Speed),
        KORVA_ICALL("KorvaEngine.AnimationState::get_normalizedSpeed", AnimationState_Get_NormalizedSpeed),
        KORVA_ICALL("KorvaEngine.AnimationState::set_normalizedSpeed", AnimationState_Set_NormalizedSpeed),
        KORVA_ICALL("KorvaEngine.AnimationState::get_length", AnimationState_Get_Length),
        KORVA_ICALL("KorvaEngine.AnimationState::get_layer", AnimationState_Get_Layer),
        KORVA_ICALL("KorvaEngine.AnimationState::set_layer", AnimationState_Set_Layer),
        KORVA_ICALL("KorvaEngine.AnimationState::get_clip", AnimationState_Get_Clip),
        KORVA_ICALL("KorvaEngine.AnimationState::AddMixingTransform", AnimationState_CUSTOM_AddMixingTransform),
        KORVA_ICALL("KorvaEngine.AnimationState::RemoveMixingTransform", AnimationState_CUSTOM_RemoveMixingTransform),
        KORVA_ICALL("KorvaEngine.AnimationState::get_name", AnimationState_Get_Name),
        KORVA_ICALL("KorvaEngine.AnimationState::set_name", AnimationState_Set_Name),
        KORVA_ICALL("KorvaEngine.AnimationState::get_blendMode", AnimationState_Get_BlendMode),
        KORVA_ICALL("KorvaEngine.AnimationState::set_blendMode", AnimationState_Set_BlendMode),
    };
    RegisterInternalCalls(entries);
}
