// Internal calls of KorvaEngine.Animator: parameters by name or identifier, the component's
// settings, layers and root motion.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <vector>

#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Turns the managed wrapper into the native animator that the calls below work on. The result is
// dereferenced at once, so every caller relies on the lookup not returning for a null or destroyed
// wrapper; that is why no binding tests its animator before using it.
Animator& Self(MonoObject* self)
{
    // The reference points to an object owned by the engine, not by the binding, so it is meant
    // for the duration of one internal call and must not be stored.
    return *ManagedWrapperToNativeOrThrow<Animator>(self);
}

// Reads a flag that arrives from managed code. Every setter with a mono_bool argument goes through
// here, so they all agree on what counts as true.
bool IsTrue(mono_bool value)
{
    // Only the low 16 bits decide. For example 0x00000001 and 0x00000100 are true, while
    // 0x00010000 is false because its one set bit lies above the mask. A plain test against zero
    // would take that last value for true.
    return (value & 0xFFFF) != 0;
}

// Maps a parameter name to the identifier under which the animator looks it up. The String
// bindings use it on each call and StringToHash exposes the same function to scripts, so an
// identifier cached by a script addresses the same parameter as its name does.
UInt32 Hash(MonoString* name)
{
    // The converted text has to live in a local, because the next line passes a pointer into its
    // buffer together with its length.
    const std::string text = ManagedStringArgToStdString(name);
    return kinetra::ValueIDFromName(text.data(), text.size());
}

// A failed access reports itself through the animator's warnings.
void ReportByName(Animator& animator, int result, MonoString* name)
{
    // On success the function ends without touching the name. The second conversion of the managed
    // string, after the one in Hash, is therefore paid only when there is an error to describe.
    if (result != kParameterOK)
        animator.ReportParameterError(result, ManagedStringArgToStdString(name));
}

// Counterpart of ReportByName for callers that hold only the number. No text can be recovered from
// an identifier, so the report carries the identifier itself.
void ReportByID(Animator& animator, int result, int id)
{
    // The cast back to UInt32 restores the bits that StringToHash handed out as a signed int; a
    // negative id is an ordinary identifier with its top bit set, not an error.
    if (result != kParameterOK)
        animator.ReportParameterErrorByID(result, UInt32(id));
}

// Shows the pattern that the parameter getters share: resolve the animator, let it write into a
// local, report the result code, then return the local. A failed read does not throw from here;
// the script still gets a value back.
float Animator_CUSTOM_GetFloatString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    // The start value matters, since it is what the script receives when GetFloat returns an error
    // without writing to the reference.
    float value = 0.0f;
    // The access is an argument of the report, so it has finished, and value has been filled,
    // before ReportByName looks at the result code.
    ReportByName(animator, animator.GetFloat(Hash(name), value), name);
    return value;
}

// Skips the string conversion and hashing of the String form, which makes it the cheaper choice
// for a parameter that is read every frame.
float Animator_CUSTOM_GetFloatID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    float value = 0.0f;
    ReportByID(animator, animator.GetFloat(UInt32(id), value), id);
    return value;
}

// Setters return nothing to the script, so the report is the only sign that the name was unknown
// or the access was refused.
void Animator_CUSTOM_SetFloatString(MonoObject* self, MonoString* name, float value)
{
    Animator& animator = Self(self);
    ReportByName(animator, animator.SetFloat(Hash(name), value), name);
}

// The identifier is expected to come from StringToHash; the cast undoes the signed conversion made
// there before the parameter is looked up.
void Animator_CUSTOM_SetFloatID(MonoObject* self, int id, float value)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetFloat(UInt32(id), value), id);
}

// Goes to SetFloatDamped instead of SetFloat. The time step comes from the script, and nothing
// here reads a clock, so calling it twice in one frame with the full frame time applies two steps.
void Animator_CUSTOM_SetFloatStringDamp(MonoObject* self, MonoString* name, float value, float dampTime, float deltaTime)
{
    Animator& animator = Self(self);
    ReportByName(animator, animator.SetFloatDamped(Hash(name), value, dampTime, deltaTime), name);
}

// Same damped path by identifier. Value, dampTime and deltaTime are all floats, so swapping two of
// them would still compile; their order has to match both the managed declaration and
// SetFloatDamped.
void Animator_CUSTOM_SetFloatIDDamp(MonoObject* self, int id, float value, float dampTime, float deltaTime)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetFloatDamped(UInt32(id), value, dampTime, deltaTime), id);
}

// The animator works with a C++ bool while the managed side expects a mono_bool, which is a wider
// integer. The local keeps the two types apart, since GetBool could not write through a reference
// to the wider one.
mono_bool Animator_CUSTOM_GetBoolString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    bool value = false;
    ReportByName(animator, animator.GetBool(Hash(name), value), name);
    // Spelled out so that managed code receives exactly 1 or 0.
    return value ? 1 : 0;
}

mono_bool Animator_CUSTOM_GetBoolID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    bool value = false;
    ReportByID(animator, animator.GetBool(UInt32(id), value), id);
    return value ? 1 : 0;
}

// The flag is reduced by IsTrue before it reaches the animator, so a stored parameter is a real
// bool whatever nonzero pattern was passed in.
void Animator_CUSTOM_SetBoolString(MonoObject* self, MonoString* name, mono_bool value)
{
    Animator& animator = Self(self);
    ReportByName(animator, animator.SetBool(Hash(name), IsTrue(value)), name);
}

void Animator_CUSTOM_SetBoolID(MonoObject* self, int id, mono_bool value)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetBool(UInt32(id), IsTrue(value)), id);
}

// A result of 0 can mean either a parameter that holds 0 or a failed read; only the report tells
// them apart.
int Animator_CUSTOM_GetIntegerString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    int value = 0;
    ReportByName(animator, animator.GetInteger(Hash(name), value), name);
    return value;
}

int Animator_CUSTOM_GetIntegerID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    int value = 0;
    ReportByID(animator, animator.GetInteger(UInt32(id), value), id);
    return value;
}

void Animator_CUSTOM_SetIntegerString(MonoObject* self, MonoString* name, int value)
{
    Animator& animator = Self(self);
    ReportByName(animator, animator.SetInteger(Hash(name), value), name);
}

// Two ints sit side by side here: the identifier, which is reinterpreted as unsigned, and the
// value, which keeps its sign. Setting -1 stores -1.
void Animator_CUSTOM_SetIntegerID(MonoObject* self, int id, int value)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetInteger(UInt32(id), value), id);
}

// The animator hands out vectors as four floats, while the script type has three, so the read goes
// through a Vector4f and is narrowed on return.
Vector3f Animator_CUSTOM_GetVectorString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    Vector4f value;
    ReportByName(animator, animator.GetVector(Hash(name), value), name);
    // Drops w, which carries nothing for the script: SetVectorString and SetVectorID write 0
    // there.
    return Vector3f(value.x, value.y, value.z);
}

Vector3f Animator_CUSTOM_GetVectorID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    Vector4f value;
    ReportByID(animator, animator.GetVector(UInt32(id), value), id);
    return Vector3f(value.x, value.y, value.z);
}

// The vector arrives by pointer, unlike in the getters, which return it by value. The managed
// declaration has to pass it by reference to match, and the pointer is read only during the call.
void Animator_CUSTOM_INTERNAL_CALL_SetVectorString(MonoObject* self, MonoString* name, const Vector3f* value)
{
    Animator& animator = Self(self);
    // Widens to the four-float form with w set to 0: a script vector (1, 2, 3) is handed over as
    // (1, 2, 3, 0), and the getter gives (1, 2, 3) back.
    ReportByName(animator, animator.SetVector(Hash(name), Vector4f(value->x, value->y, value->z, 0.0f)), name);
}

void Animator_CUSTOM_INTERNAL_CALL_SetVectorID(MonoObject* self, int id, const Vector3f* value)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetVector(UInt32(id), Vector4f(value->x, value->y, value->z, 0.0f)), id);
}

// No narrowing is needed here, in contrast to the vector getters: all four components go back as
// they were read.
Quaternionf Animator_CUSTOM_GetQuaternionString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    Quaternionf value;
    ReportByName(animator, animator.GetQuaternion(Hash(name), value), name);
    return value;
}

Quaternionf Animator_CUSTOM_GetQuaternionID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    Quaternionf value;
    ReportByID(animator, animator.GetQuaternion(UInt32(id), value), id);
    return value;
}

// The rotation is forwarded as given; this layer does not normalize it.
void Animator_CUSTOM_INTERNAL_CALL_SetQuaternionString(MonoObject* self, MonoString* name, const Quaternionf* value)
{
    Animator& animator = Self(self);
    ReportByName(animator, animator.SetQuaternion(Hash(name), *value), name);
}

void Animator_CUSTOM_INTERNAL_CALL_SetQuaternionID(MonoObject* self, int id, const Quaternionf* value)
{
    Animator& animator = Self(self);
    ReportByID(animator, animator.SetQuaternion(UInt32(id), *value), id);
}

// The animator answers through its result code rather than an output value. Two codes are valid
// answers, driven by a curve or not, and everything else is a failed lookup.
mono_bool Animator_CUSTOM_IsParameterControlledByCurveString(MonoObject* self, MonoString* name)
{
    Animator& animator = Self(self);
    const int result = animator.IsParameterControlledByCurve(Hash(name));
    // kParameterDrivenByCurve is not kParameterOK, so ReportByName alone would log a warning for a
    // perfectly good yes. It is filtered out before the report.
    if (result != kParameterOK && result != kParameterDrivenByCurve)
        ReportByName(animator, result, name);
    // A failed lookup ends up as 0, the same answer as for a parameter that no curve drives.
    return result == kParameterDrivenByCurve ? 1 : 0;
}

mono_bool Animator_CUSTOM_IsParameterControlledByCurveID(MonoObject* self, int id)
{
    Animator& animator = Self(self);
    const int result = animator.IsParameterControlledByCurve(UInt32(id));
    // The same filter as in the String form: a curve-driven parameter is an answer here and must
    // not be reported as an error.
    if (result != kParameterOK && result != kParameterDrivenByCurve)
        ReportByID(animator, result, id);
    return result == kParameterDrivenByCurve ? 1 : 0;
}

// Takes no animator, so scripts can compute identifiers once, before any instance exists, and
// reuse them with the ID calls.
int Animator_CUSTOM_StringToHash(MonoString* name)
{
    // Managed code holds the identifier as a signed int. The bits survive the round trip:
    // 0x80000001 becomes -2147483647 here, and UInt32(id) in the ID bindings turns it back into
    // 0x80000001.
    return int(Hash(name));
}

void Animator_CUSTOM_Update(MonoObject* self, float deltaTime) { Self(self).Update(deltaTime); }

MonoObject* Animator_Get_Avatar(MonoObject* self) { return GetManagedWrapper(Self(self).GetAvatar()); }
// The new value takes a different route from self: it is looked up without the OrThrow variant, so
// an absent avatar is passed on as null instead of stopping the call.
void Animator_Set_Avatar(MonoObject* self, MonoObject* value)
{
    Animator& animator = Self(self);
    // The dynamic_cast yields null both for a null object and for a native object of another type,
    // so SetAvatar sees either a real Avatar or null.
    animator.SetAvatar(dynamic_cast<Avatar*>(ManagedWrapperToObject(value)));
}
MonoObject* Animator_Get_Controller(MonoObject* self) { return GetManagedWrapper(Self(self).GetRuntimeAnimatorController()); }
// Follows the avatar setter. The cast is to the base RuntimeAnimatorController, so any controller
// class derived from it is accepted, while other types turn into null.
void Animator_Set_Controller(MonoObject* self, MonoObject* value)
{
    Animator& animator = Self(self);
    animator.SetRuntimeAnimatorController(dynamic_cast<RuntimeAnimatorController*>(ManagedWrapperToObject(value)));
}
// The mode crosses the boundary as a plain int in both directions, so the numbers of the managed
// enumeration must agree with the ones Animator uses.
int Animator_Get_CullingMode(MonoObject* self) { return Self(self).GetCullingMode(); }
void Animator_Set_CullingMode(MonoObject* self, int mode) { Self(self).SetCullingMode(mode); }
mono_bool Animator_Get_ApplyRootMotion(MonoObject* self) { return Self(self).GetApplyRootMotion() ? 1 : 0; }
void Animator_Set_ApplyRootMotion(MonoObject* self, mono_bool value) { Self(self).SetApplyRootMotion(IsTrue(value)); }
mono_bool Animator_Get_AnimatePhysics(MonoObject* self) { return Self(self).GetAnimatePhysics() ? 1 : 0; }
void Animator_Set_AnimatePhysics(MonoObject* self, mono_bool value) { Self(self).SetAnimatePhysics(IsTrue(value)); }
mono_bool Animator_Get_LogWarnings(MonoObject* self) { return Self(self).GetLogWarnings() ? 1 : 0; }
void Animator_Set_LogWarnings(MonoObject* self, mono_bool value) { Self(self).SetLogWarnings(IsTrue(value)); }
mono_bool Animator_Get_IsInManagerList(MonoObject* self) { return Self(self).IsInManagerList() ? 1 : 0; }
float Animator_Get_Speed(MonoObject* self) { return Self(self).GetSpeed(); }
// A speed that is not a finite number would make the state times NaN for good.
void Animator_Set_Speed(MonoObject* self, float speed)
{
    Animator& animator = Self(self);
    // Catches NaN and both infinities. Zero and negative speeds are finite and go through to
    // SetSpeed unchanged.
    if (!std::isfinite(speed))
    {
        // The message names the rejected value in words and reads the current speed from the
        // animator, which is still the old one at this point. With a speed of 1 and a NaN argument
        // it ends in "the speed stays 1".
        WarningStringObject(FormatString("Animator.speed: %s is not a finite number; the speed stays %g",
                                         std::isnan(speed) ? "NaN" : speed > 0.0f ? "+Infinity" : "-Infinity",
                                         double(animator.GetSpeed())),
                            animator.GetInstanceID());
        // Leaves before SetSpeed, so a rejected value has no effect other than the warning, which
        // is tied to this animator by its instance ID.
        return;
    }
    animator.SetSpeed(speed);
}
Vector3f Animator_Get_DeltaPosition(MonoObject* self) { return Self(self).GetDeltaPosition(); }
Quaternionf Animator_Get_DeltaRotation(MonoObject* self) { return Self(self).GetDeltaRotation(); }
float Animator_Get_GravityWeight(MonoObject* self) { return Self(self).GetGravityWeight(); }
int Animator_Get_LayerCount(MonoObject* self) { return Self(self).GetLayerCount(); }
// The layer index is forwarded as given, so the outcome for an index outside the layer count is
// decided by Animator, not here.
float Animator_CUSTOM_GetLayerWeight(MonoObject* self, int layer) { return Self(self).GetLayerWeight(layer); }
void Animator_CUSTOM_SetLayerWeight(MonoObject* self, int layer, float weight) { Self(self).SetLayerWeight(layer, weight); }

// The struct is returned by value straight into managed memory, with no marshalling step to adapt
// it. The check stops the build when the size changes, but swapping two fields of equal size would
// pass, so the order must be kept in step by hand.
static_assert(sizeof(Animator::StateInfo) == 20, "the managed AnimatorStateInfo is five 4-byte fields");

Animator::StateInfo Animator_CUSTOM_GetCurrentAnimatorStateInfo(MonoObject* self, int layer)
{
    Animator::StateInfo info;
    // The flag picks the state: true for the one now playing, false, as in the next function, for
    // the one being blended to.
    Self(self).GetAnimatorStateInfo(layer, true, info);
    return info;
}

Animator::StateInfo Animator_CUSTOM_GetNextAnimatorStateInfo(MonoObject* self, int layer)
{
    Animator::StateInfo info;
    Self(self).GetAnimatorStateInfo(layer, false, info);
    return info;
}

// As with StateInfo, the native and managed layouts must be changed together; a fourth field added
// on one side only would make the two disagree on how many bytes are returned.
static_assert(sizeof(Animator::TransitionInfo) == 12, "the managed AnimatorTransitionInfo is three 4-byte fields");

Animator::TransitionInfo Animator_CUSTOM_GetAnimatorTransitionInfo(MonoObject* self, int layer)
{
    Animator::TransitionInfo info;
    Self(self).GetAnimatorTransitionInfo(layer, info);
    return info;
}

mono_bool Animator_Get_IsHuman(MonoObject* self) { return Self(self).IsHuman() ? 1 : 0; }
float Animator_Get_HumanScale(MonoObject* self) { return Self(self).GetHumanScale(); }
// Both feet share one native method, and the flag selects the side: true is left, false is right.
float Animator_Get_LeftFeetBottomHeight(MonoObject* self) { return Self(self).GetFeetBottomHeight(true); }
float Animator_Get_RightFeetBottomHeight(MonoObject* self) { return Self(self).GetFeetBottomHeight(false); }
// The body pose travels through pointers in both directions, while deltaPosition and deltaRotation
// above are returned by value. Each function has to keep the form its managed declaration uses,
// because the two calling conventions are not interchangeable.
void Animator_CUSTOM_INTERNAL_get_bodyPosition(MonoObject* self, Vector3f* value) { *value = Self(self).GetBodyPosition(); }
void Animator_CUSTOM_INTERNAL_set_bodyPosition(MonoObject* self, const Vector3f* value) { Self(self).SetBodyPosition(*value); }
void Animator_CUSTOM_INTERNAL_get_bodyRotation(MonoObject* self, Quaternionf* value) { *value = Self(self).GetBodyRotation(); }
void Animator_CUSTOM_INTERNAL_set_bodyRotation(MonoObject* self, const Quaternionf* value) { Self(self).SetBodyRotation(*value); }
MonoObject* Animator_CUSTOM_GetBoneTransform(MonoObject* self, int humanBone) { return GetManagedWrapper(Self(self).GetBoneTransform(humanBone)); }

// An AnimationInfo array, one element per clip; its fields are placed where the runtime lays them
// out (the clip reference is pointer sized), and an empty array stands for no clips.
MonoArray* AnimationInfoArray(const std::vector<Animator::ClipWeight>& clips)
{
    // The element type lives in the managed assembly, so it is found by name at run time on every
    // call; renaming the class there breaks this lookup without any build error.
    MonoClass* element = GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", "AnimationInfo");
    if (element == nullptr)
    {
        ErrorString("KorvaEngine.AnimationInfo is missing");
        // Null is returned only when the class is missing, which sets this failure apart from the
        // empty array that means no clips.
        return nullptr;
    }
    // The two fields are also found by name, so their order in the managed struct may change
    // freely, but their names may not.
    MonoClassField* clipField = mono_class_get_field_from_name(element, "m_Clip");
    MonoClassField* weightField = mono_class_get_field_from_name(element, "m_Weight");
    MonoArray* array = mono_array_new(mono_domain_get(), element, clips.size());
    // Mono zeroes a new array, so this early return gives the script the right number of elements,
    // each with an empty clip and a weight of 0, rather than memory written at a wrong offset.
    if (clipField == nullptr || weightField == nullptr)
        return array;
    // Mono counts field offsets from the start of a boxed object, header included, but array
    // elements of a value type have no header. With a 16-byte header on a 64-bit device, offsets
    // 16 and 24 become 0 and 8 inside the element.
    const int header = int(sizeof(MonoObject));
    // The stride includes padding. A pointer and a float take 12 bytes on 64-bit but are spaced 16
    // apart, so element 2 starts at byte 32; summing the field sizes would put it at 24.
    const int size = mono_class_array_element_size(element);
    for (size_t i = 0; i < clips.size(); ++i)
    {
        char* record = mono_array_addr_with_size(array, size, i);
        // Clips are listed by instance ID, so each one is looked up again here. An ID that no
        // longer resolves, or resolves to another type, gives a null clip, yet the element keeps
        // its place and its weight.
        AnimationClip* clip = dynamic_cast<AnimationClip*>(Object::IDToPointer(clips[i].clipInstanceID));
        // A reference stored into a heap object has to go through the write barrier, or a
        // generational collector could miss it and free the wrapper. The weight below is a plain
        // float and needs no barrier.
        mono_gc_wbarrier_generic_store(record + int(mono_field_get_offset(clipField)) - header, GetManagedWrapper(clip));
        *reinterpret_cast<float*>(record + int(mono_field_get_offset(weightField)) - header) = clips[i].weight;
    }
    return array;
}

// The animator fills a native list first, and only then is the managed array created, since its
// length must be known up front. A layer with no clips leaves the list empty and gives an array of
// length 0.
MonoArray* Animator_CUSTOM_GetCurrentAnimationClipState(MonoObject* self, int layer)
{
    std::vector<Animator::ClipWeight> clips;
    Self(self).GetAnimationClipState(layer, true, clips);
    return AnimationInfoArray(clips);
}

MonoArray* Animator_CUSTOM_GetNextAnimationClipState(MonoObject* self, int layer)
{
    std::vector<Animator::ClipWeight> clips;
    // False asks for the clips of the state being blended to, matching the flag used for
    // GetNextAnimatorStateInfo.
    Self(self).GetAnimationClipState(layer, false, clips);
    return AnimationInfoArray(clips);
}

mono_bool Animator_CUSTOM_IsInTransition(MonoObject* self, int layer) { return Self(self).IsInTransition(layer) ? 1 : 0; }
// The name is copied into a new managed string on each call, so a script that needs it often does
// better to keep it.
MonoString* Animator_CUSTOM_GetLayerName(MonoObject* self, int layer) { return CreateManagedStringFromStd(Self(self).GetLayerName(layer)); }

Vector3f Animator_CUSTOM_GetIKPosition(MonoObject* self, int goal) { return Self(self).GetIKPosition(goal); }
void Animator_CUSTOM_INTERNAL_CALL_SetIKPosition(MonoObject* self, int goal, const Vector3f* position) { Self(self).SetIKPosition(goal, *position); }
Quaternionf Animator_CUSTOM_GetIKRotation(MonoObject* self, int goal) { return Self(self).GetIKRotation(goal); }
void Animator_CUSTOM_INTERNAL_CALL_SetIKRotation(MonoObject* self, int goal, const Quaternionf* rotation) { Self(self).SetIKRotation(goal, *rotation); }
// Position and rotation of a goal have separate weights, so setting one leaves the other to its
// own pair of calls.
float Animator_CUSTOM_GetIKPositionWeight(MonoObject* self, int goal) { return Self(self).GetIKPositionWeight(goal); }
void Animator_CUSTOM_SetIKPositionWeight(MonoObject* self, int goal, float weight) { Self(self).SetIKPositionWeight(goal, weight); }
float Animator_CUSTOM_GetIKRotationWeight(MonoObject* self, int goal) { return Self(self).GetIKRotationWeight(goal); }
void Animator_CUSTOM_SetIKRotationWeight(MonoObject* self, int goal, float weight) { Self(self).SetIKRotationWeight(goal, weight); }
void Animator_CUSTOM_INTERNAL_CALL_SetLookAtPosition(MonoObject* self, const Vector3f* position) { Self(self).SetLookAtPosition(*position); }
// The body, head and eyes weights are shares of the overall weight; the clamp weight is not.
void Animator_CUSTOM_SetLookAtWeight(MonoObject* self, float weight, float body, float head, float eyes, float clamp)
{
    // The clamp weight moves from last argument to first, and all four are floats, so a mix-up
    // would compile. With weight 0.5, body 0.4, head 1, eyes 0 and clamp 0.6 the animator receives
    // 0.6, 0.2, 0.5 and 0. A weight of 0 clears the three shares but leaves the clamp at 0.6.
    Self(self).SetLookAtWeights(clamp, weight * body, weight * head, weight * eyes);
}
// The three structs come by pointer and are dereferenced without a test, so the managed side must
// pass them by reference. The mask is read as four consecutive floats, and its managed type has to
// match that layout.
void Animator_CUSTOM_INTERNAL_CALL_MatchTarget(MonoObject* self, const Vector3f* position, const Quaternionf* rotation, int target,
                                               const Vector4f* mask, float start, float end)
{
    Self(self).MatchTarget(*position, *rotation, target, *mask, start, end);
}
// The flag is passed through IsTrue like the property setters, so the animator sees a normalized
// bool.
void Animator_CUSTOM_InterruptMatchTarget(MonoObject* self, mono_bool complete) { Self(self).InterruptMatchTarget(IsTrue(complete)); }
mono_bool Animator_Get_IsMatchingTarget(MonoObject* self) { return Self(self).IsMatchingTarget() ? 1 : 0; }
void Animator_CUSTOM_SetTarget(MonoObject* self, int target, float time) { Self(self).SetTarget(target, time); }

void Animator_CUSTOM_StartPlayback(MonoObject* self) { Self(self).StartPlayback(); }
void Animator_CUSTOM_StopPlayback(MonoObject* self) { Self(self).StopPlayback(); }
float Animator_Get_PlaybackTime(MonoObject* self) { return Self(self).GetPlaybackTime(); }
void Animator_Set_PlaybackTime(MonoObject* self, float time) { Self(self).SetPlaybackTime(time); }
void Animator_CUSTOM_StartRecording(MonoObject* self, int frameCount) { Self(self).StartRecording(frameCount); }
void Animator_CUSTOM_StopRecording(MonoObject* self) { Self(self).StopRecording(); }
// The recorder times are readable here, but their setters are both registered to
// Animator_Set_RecorderTime, so a script that assigns one reads back whatever the recorder holds.
float Animator_Get_RecorderStartTime(MonoObject* self) { return Self(self).GetRecorderStartTime(); }
float Animator_Get_RecorderStopTime(MonoObject* self) { return Self(self).GetRecorderStopTime(); }
// The root pose uses the same pointer form as the body pose, and getter and setter must stay a
// matching pair.
void Animator_CUSTOM_INTERNAL_get_rootPosition(MonoObject* self, Vector3f* value) { *value = Self(self).GetRootPosition(); }
void Animator_CUSTOM_INTERNAL_set_rootPosition(MonoObject* self, const Vector3f* value) { Self(self).SetRootPosition(*value); }
void Animator_CUSTOM_INTERNAL_get_rootRotation(MonoObject* self, Quaternionf* value) { *value = Self(self).GetRootRotation(); }
void Animator_CUSTOM_INTERNAL_set_rootRotation(MonoObject* self, const Quaternionf* value) { Self(self).SetRootRotation(*value); }
float Animator_Get_PivotWeight(MonoObject* self) { return Self(self).GetPivotWeight(); }
// Despite the name this is a float weight, not a flag, so neither accessor goes through IsTrue or
// the 1-or-0 conversion.
float Animator_Get_FeetPivotActive(MonoObject* self) { return Self(self).GetFeetPivotActive(); }
void Animator_Set_FeetPivotActive(MonoObject* self, float weight) { Self(self).SetFeetPivotActive(weight); }
mono_bool Animator_Get_StabilizeFeet(MonoObject* self) { return Self(self).GetStabilizeFeet() ? 1 : 0; }
void Animator_Set_StabilizeFeet(MonoObject* self, mono_bool stabilize) { Self(self).SetStabilizeFeet(IsTrue(stabilize)); }
mono_bool Animator_Get_LayersAffectMassCenter(MonoObject* self) { return Self(self).GetLayersAffectMassCenter() ? 1 : 0; }
void Animator_Set_LayersAffectMassCenter(MonoObject* self, mono_bool affect) { Self(self).SetLayersAffectMassCenter(IsTrue(affect)); }
Vector3f Animator_Get_PivotPosition(MonoObject* self) { return Self(self).GetPivotPosition(); }
Vector3f Animator_Get_TargetPosition(MonoObject* self) { return Self(self).GetTargetPosition(); }
Quaternionf Animator_Get_TargetRotation(MonoObject* self) { return Self(self).GetTargetRotation(); }
void Animator_CUSTOM_ForceStateNormalizedTime(MonoObject* self, float time) { Self(self).ForceStateNormalizedTime(time); }
// Needs two live native objects. Unlike the avatar and controller setters, which let an absent
// value become null, the transform is resolved with the throwing lookup because it is passed on as
// a reference.
mono_bool Animator_CUSTOM_IsControlled(MonoObject* self, MonoObject* transform)
{
    Animator& animator = Self(self);
    return animator.IsControlled(*ManagedWrapperToNativeOrThrow<Transform>(transform)) ? 1 : 0;
}

// The recorder's times follow its frames: setting them is accepted and changes nothing, even on a
// destroyed animator.
void Animator_Set_RecorderTime(MonoObject*, float) {}
}

// Connects the managed method names to the functions above. A new binding needs both its function
// and a row here; without the row Mono cannot resolve the extern method, and the failure shows up
// only when a script calls it.
void RegisterAnimatorInternalCalls()
{
    // Each row pairs a full managed name with a function whose parameters must match the extern
    // declaration; the name is plain text, so a typo is not caught by the compiler. The table is
    // static and so outlives this call. The last two rows share one function, because both
    // recorder time setters do nothing.
    static const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.Animator::GetFloatString", Animator_CUSTOM_GetFloatString),
        KORVA_ICALL("KorvaEngine.Animator::GetFloatID", Animator_CUSTOM_GetFloatID),
        KORVA_ICALL("KorvaEngine.Animator::SetFloatString", Animator_CUSTOM_SetFloatString),
        KORVA_ICALL("KorvaEngine.Animator::SetFloatID", Animator_CUSTOM_SetFloatID),
        KORVA_ICALL("KorvaEngine.Animator::SetFloatStringDamp", Animator_CUSTOM_SetFloatStringDamp),
        KORVA_ICALL("KorvaEngine.Animator::SetFloatIDDamp", Animator_CUSTOM_SetFloatIDDamp),
        KORVA_ICALL("KorvaEngine.Animator::GetBoolString", Animator_CUSTOM_GetBoolString),
        KORVA_ICALL("KorvaEngine.Animator::GetBoolID", Animator_CUSTOM_GetBoolID),
        KORVA_ICALL("KorvaEngine.Animator::SetBoolString", Animator_CUSTOM_SetBoolString),
        KORVA_ICALL("KorvaEngine.Animator::SetBoolID", Animator_CUSTOM_SetBoolID),
        KORVA_ICALL("KorvaEngine.Animator::GetIntegerString", Animator_CUSTOM_GetIntegerString),
        KORVA_ICALL("KorvaEngine.Animator::GetIntegerID", Animator_CUSTOM_GetIntegerID),
        KORVA_ICALL("KorvaEngine.Animator::SetIntegerString", Animator_CUSTOM_SetIntegerString),
        KORVA_ICALL("KorvaEngine.Animator::SetIntegerID", Animator_CUSTOM_SetIntegerID),
        KORVA_ICALL("KorvaEngine.Animator::GetVectorString", Animator_CUSTOM_GetVectorString),
        KORVA_ICALL("KorvaEngine.Animator::GetVectorID", Animator_CUSTOM_GetVectorID),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetVectorString", Animator_CUSTOM_INTERNAL_CALL_SetVectorString),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetVectorID", Animator_CUSTOM_INTERNAL_CALL_SetVectorID),
        KORVA_ICALL("KorvaEngine.Animator::GetQuaternionString", Animator_CUSTOM_GetQuaternionString),
        KORVA_ICALL("KorvaEngine.Animator::GetQuaternionID", Animator_CUSTOM_GetQuaternionID),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetQuaternionString", Animator_CUSTOM_INTERNAL_CALL_SetQuaternionString),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetQuaternionID", Animator_CUSTOM_INTERNAL_CALL_SetQuaternionID),
        KORVA_ICALL("KorvaEngine.Animator::IsParameterControlledByCurveString", Animator_CUSTOM_IsParameterControlledByCurveString),
        KORVA_ICALL("KorvaEngine.Animator::IsParameterControlledByCurveID", Animator_CUSTOM_IsParameterControlledByCurveID),
        KORVA_ICALL("KorvaEngine.Animator::StringToHash", Animator_CUSTOM_StringToHash),
        KORVA_ICALL("KorvaEngine.Animator::Update", Animator_CUSTOM_Update),
        KORVA_ICALL("KorvaEngine.Animator::get_avatar", Animator_Get_Avatar),
        KORVA_ICALL("KorvaEngine.Animator::set_avatar", Animator_Set_Avatar),
        KORVA_ICALL("KorvaEngine.Animator::get_runtimeAnimatorController", Animator_Get_Controller),
        KORVA_ICALL("KorvaEngine.Animator::set_runtimeAnimatorController", Animator_Set_Controller),
        KORVA_ICALL("KorvaEngine.Animator::get_cullingMode", Animator_Get_CullingMode),
        KORVA_ICALL("KorvaEngine.Animator::set_cullingMode", Animator_Set_CullingMode),
        KORVA_ICALL("KorvaEngine.Animator::get_applyRootMotion", Animator_Get_ApplyRootMotion),
        KORVA_ICALL("KorvaEngine.Animator::set_applyRootMotion", Animator_Set_ApplyRootMotion),
        KORVA_ICALL("KorvaEngine.Animator::get_animatePhysics", Animator_Get_AnimatePhysics),
        KORVA_ICALL("KorvaEngine.Animator::set_animatePhysics", Animator_Set_AnimatePhysics),
        KORVA_ICALL("KorvaEngine.Animator::get_logWarnings", Animator_Get_LogWarnings),
        KORVA_ICALL("KorvaEngine.Animator::set_logWarnings", Animator_Set_LogWarnings),
        KORVA_ICALL("KorvaEngine.Animator::get_isInManagerList", Animator_Get_IsInManagerList),
        KORVA_ICALL("KorvaEngine.Animator::get_speed", Animator_Get_Speed),
        KORVA_ICALL("KorvaEngine.Animator::set_speed", Animator_Set_Speed),
        KORVA_ICALL("KorvaEngine.Animator::get_deltaPosition", Animator_Get_DeltaPosition),
        KORVA_ICALL("KorvaEngine.Animator::get_deltaRotation", Animator_Get_DeltaRotation),
        KORVA_ICALL("KorvaEngine.Animator::get_gravityWeight", Animator_Get_GravityWeight),
        KORVA_ICALL("KorvaEngine.Animator::get_layerCount", Animator_Get_LayerCount),
        KORVA_ICALL("KorvaEngine.Animator::GetLayerWeight", Animator_CUSTOM_GetLayerWeight),
        KORVA_ICALL("KorvaEngine.Animator::SetLayerWeight", Animator_CUSTOM_SetLayerWeight),
        KORVA_ICALL("KorvaEngine.Animator::GetCurrentAnimatorStateInfo", Animator_CUSTOM_GetCurrentAnimatorStateInfo),
        KORVA_ICALL("KorvaEngine.Animator::GetNextAnimatorStateInfo", Animator_CUSTOM_GetNextAnimatorStateInfo),
        KORVA_ICALL("KorvaEngine.Animator::GetAnimatorTransitionInfo", Animator_CUSTOM_GetAnimatorTransitionInfo),
        KORVA_ICALL("KorvaEngine.Animator::get_isHuman", Animator_Get_IsHuman),
        KORVA_ICALL("KorvaEngine.Animator::get_humanScale", Animator_Get_HumanScale),
        KORVA_ICALL("KorvaEngine.Animator::get_leftFeetBottomHeight", Animator_Get_LeftFeetBottomHeight),
        KORVA_ICALL("KorvaEngine.Animator::get_rightFeetBottomHeight", Animator_Get_RightFeetBottomHeight),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_get_bodyPosition", Animator_CUSTOM_INTERNAL_get_bodyPosition),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_set_bodyPosition", Animator_CUSTOM_INTERNAL_set_bodyPosition),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_get_bodyRotation", Animator_CUSTOM_INTERNAL_get_bodyRotation),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_set_bodyRotation", Animator_CUSTOM_INTERNAL_set_bodyRotation),
        KORVA_ICALL("KorvaEngine.Animator::GetBoneTransform", Animator_CUSTOM_GetBoneTransform),
        KORVA_ICALL("KorvaEngine.Animator::GetCurrentAnimationClipState", Animator_CUSTOM_GetCurrentAnimationClipState),
        KORVA_ICALL("KorvaEngine.Animator::GetNextAnimationClipState", Animator_CUSTOM_GetNextAnimationClipState),
        KORVA_ICALL("KorvaEngine.Animator::IsInTransition", Animator_CUSTOM_IsInTransition),
        KORVA_ICALL("KorvaEngine.Animator::GetLayerName", Animator_CUSTOM_GetLayerName),
        KORVA_ICALL("KorvaEngine.Animator::GetIKPosition", Animator_CUSTOM_GetIKPosition),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetIKPosition", Animator_CUSTOM_INTERNAL_CALL_SetIKPosition),
        KORVA_ICALL("KorvaEngine.Animator::GetIKRotation", Animator_CUSTOM_GetIKRotation),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetIKRotation", Animator_CUSTOM_INTERNAL_CALL_SetIKRotation),
        KORVA_ICALL("KorvaEngine.Animator::GetIKPositionWeight", Animator_CUSTOM_GetIKPositionWeight),
        KORVA_ICALL("KorvaEngine.Animator::SetIKPositionWeight", Animator_CUSTOM_SetIKPositionWeight),
        KORVA_ICALL("KorvaEngine.Animator::GetIKRotationWeight", Animator_CUSTOM_GetIKRotationWeight),
        KORVA_ICALL("KorvaEngine.Animator::SetIKRotationWeight", Animator_CUSTOM_SetIKRotationWeight),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_SetLookAtPosition", Animator_CUSTOM_INTERNAL_CALL_SetLookAtPosition),
        KORVA_ICALL("KorvaEngine.Animator::SetLookAtWeight", Animator_CUSTOM_SetLookAtWeight),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_CALL_MatchTarget", Animator_CUSTOM_INTERNAL_CALL_MatchTarget),
        KORVA_ICALL("KorvaEngine.Animator::InterruptMatchTarget", Animator_CUSTOM_InterruptMatchTarget),
        KORVA_ICALL("KorvaEngine.Animator::get_isMatchingTarget", Animator_Get_IsMatchingTarget),
        KORVA_ICALL("KorvaEngine.Animator::SetTarget", Animator_CUSTOM_SetTarget),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_get_rootPosition", Animator_CUSTOM_INTERNAL_get_rootPosition),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_set_rootPosition", Animator_CUSTOM_INTERNAL_set_rootPosition),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_get_rootRotation", Animator_CUSTOM_INTERNAL_get_rootRotation),
        KORVA_ICALL("KorvaEngine.Animator::INTERNAL_set_rootRotation", Animator_CUSTOM_INTERNAL_set_rootRotation),
        KORVA_ICALL("KorvaEngine.Animator::get_pivotWeight", Animator_Get_PivotWeight),
        KORVA_ICALL("KorvaEngine.Animator::get_feetPivotActive", Animator_Get_FeetPivotActive),
        KORVA_ICALL("KorvaEngine.Animator::set_feetPivotActive", Animator_Set_FeetPivotActive),
        KORVA_ICALL("KorvaEngine.Animator::get_stabilizeFeet", Animator_Get_StabilizeFeet),
        KORVA_ICALL("KorvaEngine.Animator::set_stabilizeFeet", Animator_Set_StabilizeFeet),
        KORVA_ICALL("KorvaEngine.Animator::get_layersAffectMassCenter", Animator_Get_LayersAffectMassCenter),
        KORVA_ICALL("KorvaEngine.Animator::set_layersAffectMassCenter", Animator_Set_LayersAffectMassCenter),
        KORVA_ICALL("KorvaEngine.Animator::get_pivotPosition", Animator_Get_PivotPosition),
        KORVA_ICALL("KorvaEngine.Animator::get_targetPosition", Animator_Get_TargetPosition),
        KORVA_ICALL("KorvaEngine.Animator::get_targetRotation", Animator_Get_TargetRotation),
        KORVA_ICALL("KorvaEngine.Animator::ForceStateNormalizedTime", Animator_CUSTOM_ForceStateNormalizedTime),
        KORVA_ICALL("KorvaEngine.Animator::IsControlled", Animator_CUSTOM_IsControlled),
        KORVA_ICALL("KorvaEngine.Animator::StartPlayback", Animator_CUSTOM_StartPlayback),
        KORVA_ICALL("KorvaEngine.Animator::StopPlayback", Animator_CUSTOM_StopPlayback),
        KORVA_ICALL("KorvaEngine.Animator::get_playbackTime", Animator_Get_PlaybackTime),
        KORVA_ICALL("KorvaEngine.Animator::set_playbackTime", Animator_Set_PlaybackTime),
        KORVA_ICALL("KorvaEngine.Animator::StartRecording", Animator_CUSTOM_StartRecording),
        KORVA_ICALL("KorvaEngine.Animator::StopRecording", Animator_CUSTOM_StopRecording),
        KORVA_ICALL("KorvaEngine.Animator::get_recorderStartTime", Animator_Get_RecorderStartTime),
        KORVA_ICALL("KorvaEngine.Animator::get_recorderStopTime", Animator_Get_RecorderStopTime),
        KORVA_ICALL("KorvaEngine.Animator::set_recorderStartTime", Animator_Set_RecorderTime),
        KORVA_ICALL("KorvaEngine.Animator::set_recorderStopTime", Animator_Set_RecorderTime),
    };
    // Must run before any script uses an Animator, as the managed methods have no body of their
    // own to fall back on.
    RegisterInternalCalls(entries);
}
