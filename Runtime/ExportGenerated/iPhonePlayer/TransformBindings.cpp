// Internal calls of KorvaEngine.Transform.
#include <string>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// The common way from a script object to its native Transform. The result is dereferenced at once,
// which relies on the throwing lookup not returning when it has nothing to give. Every function
// below calls it before using any other argument's native object.
Transform& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<Transform>(self);
}

// The vector and quaternion getters write into storage supplied by the caller instead of returning
// the struct. The pointer isn't checked here, so it has to be valid.
void Transform_CUSTOM_INTERNAL_get_position(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetPosition();
}

void Transform_CUSTOM_INTERNAL_set_position(MonoObject* self, const Vector3f* value)
{
    // The value is read through the caller's pointer during the call, with no check of its
    // components.
    Self(self).SetPosition(*value);
}

void Transform_CUSTOM_INTERNAL_get_localPosition(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalPosition();
}

void Transform_CUSTOM_INTERNAL_set_localPosition(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalPosition(*value);
}

// Euler angles are passed in the unit the Transform itself uses: neither this getter nor its
// setter converts.
void Transform_CUSTOM_INTERNAL_get_localEulerAngles(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalEulerAngles();
}

void Transform_CUSTOM_INTERNAL_set_localEulerAngles(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalEulerAngles(*value);
}

void Transform_CUSTOM_INTERNAL_get_rotation(MonoObject* self, Quaternionf* value)
{
    *value = Self(self).GetRotation();
}

void Transform_CUSTOM_INTERNAL_set_rotation(MonoObject* self, const Quaternionf* value)
{
    // The quaternion goes on exactly as given. Nothing here normalizes it, so a script that builds
    // its own should pass one of unit length.
    Self(self).SetRotation(*value);
}

void Transform_CUSTOM_INTERNAL_get_localRotation(MonoObject* self, Quaternionf* value)
{
    *value = Self(self).GetLocalRotation();
}

void Transform_CUSTOM_INTERNAL_set_localRotation(MonoObject* self, const Quaternionf* value)
{
    Self(self).SetLocalRotation(*value);
}

void Transform_CUSTOM_INTERNAL_get_localScale(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLocalScale();
}

void Transform_CUSTOM_INTERNAL_set_localScale(MonoObject* self, const Vector3f* value)
{
    Self(self).SetLocalScale(*value);
}

MonoObject* Transform_Get_Custom_PropParent(MonoObject* self)
{
    return GetManagedWrapper(Self(self).GetParent());
}

// The parent uses the lookup that doesn't throw, unlike self, because no parent is a valid
// request: SetParent with a null pointer is how DetachChildren frees a child. The result of
// SetParent isn't passed on, so a script sees whether the move happened by reading the parent
// back.
void Transform_Set_Custom_PropParent(MonoObject* self, MonoObject* parent)
{
    constexpr int kKeepWorldPose = 1;
    Self(self).SetParent(ManagedWrapperToNative<Transform>(parent), kKeepWorldPose);
}

// The matrix is filled in place through a reference, so the caller must supply room for a whole
// Matrix4x4f.
void Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* value)
{
    Self(self).GetWorldToLocalMatrix(*value);
}

void Transform_CUSTOM_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* value)
{
    Self(self).GetLocalToWorldMatrix(*value);
}

// Turns the object so that its +z axis points at a world position, with worldUp settling the roll
// around that axis. The object's position stays as it is.
void Transform_CUSTOM_INTERNAL_CALL_LookAt(MonoObject* self, const Vector3f* worldPosition, const Vector3f* worldUp)
{
    Transform& transform = Self(self);
    // Not normalized: its length is the distance to the target, which the fallback below tests and
    // divides by.
    const Vector3f forward = *worldPosition - transform.GetPosition();
    Quaternionf rotation;
    // Fails when forward and up don't span a plane. From (0, 0, 0) to (0, 5, 0) with up (0, 1, 0),
    // forward is (0, 5, 0) and the fallback runs with a length of 5.
    if (!LookRotationToQuaternion(forward, *worldUp, rotation))
    {
        // No basis with that up (forward parallel to it): the shortest turn of +z onto forward.
        const float length = Magnitude(forward);
        // The target practically coincides with the object, so there is no direction to face.
        // Returning here keeps the old rotation and avoids the division by nearly zero.
        if (length <= 1e-5f)
            return;
        // Both vectors have length 1 here. In the example above this turns (0, 0, 1) onto (0, 1,
        // 0). The roll is whatever the shortest turn leaves, as up can't decide it.
        rotation = FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), forward / length);
    }
    // Set as a world rotation, since forward was computed from two world positions.
    transform.SetRotation(rotation);
}

// This and the three conversions after it return the struct by value, unlike the getters above, so
// their managed declarations must have a Vector3 return type and not an output parameter.
Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformDirection(MonoObject* self, const Vector3f* direction)
{
    return Self(self).TransformDirection(*direction);
}

Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformDirection(MonoObject* self, const Vector3f* direction)
{
    return Self(self).InverseTransformDirection(*direction);
}

Vector3f Transform_CUSTOM_INTERNAL_CALL_TransformPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).TransformPoint(*position);
}

Vector3f Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint(MonoObject* self, const Vector3f* position)
{
    return Self(self).InverseTransformPoint(*position);
}

MonoObject* Transform_Get_Custom_PropRoot(MonoObject* self)
{
    // GetRoot returns a reference, hence the address: there is always a root to wrap, whereas
    // GetParent above returns a pointer.
    return GetManagedWrapper(&Self(self).GetRoot());
}

// Serves two managed names, get_childCount and GetChildCount, so a change here reaches both.
int Transform_Get_Custom_PropChildCount(MonoObject* self)
{
    return Self(self).GetChildCount();
}

void Transform_CUSTOM_DetachChildren(MonoObject* self)
{
    constexpr int kKeepWorldPose = 1;
    Transform& transform = Self(self);
    // Takes child 0 each time and reads the count anew, because every successful move shortens the
    // list: three children go 3, 2, 1, 0. Counting an index up instead would skip children as the
    // rest move down. After a refused move, that child and those behind it stay attached.
    while (transform.GetChildCount() > 0)
    {
        // A refused move would leave the child in place forever.
        if (!transform.GetChild(0).SetParent(nullptr, kKeepWorldPose))
            break;
    }
}

MonoObject* Transform_CUSTOM_Find(MonoObject* self, MonoString* name)
{
    Transform& transform = Self(self);
    // Must stay alive during the search, since path.c_str() points into it. The search takes a C
    // string, so a name with a zero character inside is read only up to there.
    const std::string path = ManagedStringArgToStdString(name);
    return GetManagedWrapper(transform.FindRelativeTransform(path.c_str()));
}

// Scripts can only read this one: the table has no setter for it, in contrast to localScale.
void Transform_CUSTOM_INTERNAL_get_lossyScale(MonoObject* self, Vector3f* value)
{
    *value = Self(self).GetLossyScale();
}

mono_bool Transform_CUSTOM_IsChildOf(MonoObject* self, MonoObject* parent)
{
    // Here the parent must exist, as it is passed by reference. A script asking about a missing
    // parent gets an exception, not false.
    return Self(self).IsChildOf(*ManagedWrapperToNativeOrThrow<Transform>(parent)) ? 1 : 0;
}

mono_bool Transform_Get_Custom_PropHasChanged(MonoObject* self)
{
    return Self(self).GetHasChanged() ? 1 : 0;
}

void Transform_Set_Custom_PropHasChanged(MonoObject* self, mono_bool changed)
{
    // Any non-zero value counts as true. Scripts can write both states, so they can clear the flag
    // after handling a change.
    Self(self).SetHasChanged(changed != 0);
}

// Registered as both RotateAroundInternal and RotateAround. Axis and angle are passed on
// untouched: no normalizing and no change of unit happens here.
void Transform_CUSTOM_INTERNAL_CALL_RotateAround(MonoObject* self, const Vector3f* axis, float angle)
{
    Self(self).RotateAround(*axis, angle);
}

void Transform_CUSTOM_INTERNAL_CALL_RotateAroundLocal(MonoObject* self, const Vector3f* axis, float angle)
{
    Self(self).RotateAroundLocal(*axis, angle);
}

MonoObject* Transform_CUSTOM_GetChild(MonoObject* self, int index)
{
    Transform& transform = Self(self);
    // GetChild returns a reference and so can't report a missing child, which is why the index is
    // tested first. With three children 0 to 2 pass, while -1 and 3 raise. With no children every
    // index raises.
    if (index < 0 || index >= transform.GetChildCount())
        RaiseKorvaException("Transform child out of bounds");
    return GetManagedWrapper(&transform.GetChild(index));
}


// Has the same name as the table in the Time bindings, which works because each sits in its own
// unnamed namespace. Several functions appear in two rows, so look for both names before removing
// one.
const InternalCall kInternalCalls[] = {
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_position", Transform_CUSTOM_INTERNAL_get_position),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_position", Transform_CUSTOM_INTERNAL_set_position),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_localPosition", Transform_CUSTOM_INTERNAL_get_localPosition),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_localPosition", Transform_CUSTOM_INTERNAL_set_localPosition),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_localEulerAngles", Transform_CUSTOM_INTERNAL_get_localEulerAngles),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_localEulerAngles", Transform_CUSTOM_INTERNAL_set_localEulerAngles),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_rotation", Transform_CUSTOM_INTERNAL_get_rotation),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_rotation", Transform_CUSTOM_INTERNAL_set_rotation),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_localRotation", Transform_CUSTOM_INTERNAL_get_localRotation),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_localRotation", Transform_CUSTOM_INTERNAL_set_localRotation),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_get_localScale", Transform_CUSTOM_INTERNAL_get_localScale),
    KORVA_RAW_ICALL("KorvaEngine.Transform::INTERNAL_set_localScale", Transform_CUSTOM_INTERNAL_set_localScale),
    KORVA_ICALL("KorvaEngine.Transform::get_parent", Transform_Get_Custom_PropParent),
    KORVA_ICALL("KorvaEngine.Transform::set_parent", Transform_Set_Custom_PropParent),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_get_worldToLocalMatrix", Transform_CUSTOM_INTERNAL_get_worldToLocalMatrix),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_get_localToWorldMatrix", Transform_CUSTOM_INTERNAL_get_localToWorldMatrix),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_RotateAroundInternal", Transform_CUSTOM_INTERNAL_CALL_RotateAround),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_LookAt", Transform_CUSTOM_INTERNAL_CALL_LookAt),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_TransformDirection", Transform_CUSTOM_INTERNAL_CALL_TransformDirection),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_InverseTransformDirection", Transform_CUSTOM_INTERNAL_CALL_InverseTransformDirection),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_TransformPoint", Transform_CUSTOM_INTERNAL_CALL_TransformPoint),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_InverseTransformPoint", Transform_CUSTOM_INTERNAL_CALL_InverseTransformPoint),
    KORVA_ICALL("KorvaEngine.Transform::get_root", Transform_Get_Custom_PropRoot),
    KORVA_ICALL("KorvaEngine.Transform::get_childCount", Transform_Get_Custom_PropChildCount),
    KORVA_ICALL("KorvaEngine.Transform::DetachChildren", Transform_CUSTOM_DetachChildren),
    KORVA_ICALL("KorvaEngine.Transform::Find", Transform_CUSTOM_Find),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_get_lossyScale", Transform_CUSTOM_INTERNAL_get_lossyScale),
    KORVA_ICALL("KorvaEngine.Transform::IsChildOf", Transform_CUSTOM_IsChildOf),
    KORVA_ICALL("KorvaEngine.Transform::get_hasChanged", Transform_Get_Custom_PropHasChanged),
    KORVA_ICALL("KorvaEngine.Transform::set_hasChanged", Transform_Set_Custom_PropHasChanged),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_RotateAround", Transform_CUSTOM_INTERNAL_CALL_RotateAround),
    KORVA_ICALL("KorvaEngine.Transform::INTERNAL_CALL_RotateAroundLocal", Transform_CUSTOM_INTERNAL_CALL_RotateAroundLocal),
    KORVA_ICALL("KorvaEngine.Transform::GetChild", Transform_CUSTOM_GetChild),
    KORVA_ICALL("KorvaEngine.Transform::GetChildCount", Transform_Get_Custom_PropChildCount),
};
}

void RegisterTransformInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
