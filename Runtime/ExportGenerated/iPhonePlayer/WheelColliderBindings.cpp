// Internal calls of KorvaEngine.WheelCollider.
#include "Runtime/ExportGenerated/iPhonePlayer/WheelColliderBindings.h"

#include <cstddef>
#include <string>

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/WheelCollider.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// The WheelHit record as the managed side lays it out. Field order and types are part of the
// contract: with a 12-byte Vector3f, normal lies at 12, forwardDir at 24, sidewaysDir at 36 and
// force at 48. CheckWheelRecordLayouts compares each offset with the runtime's, so a change here
// needs the same change in the managed struct and in that table.
struct ManagedWheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    // The collider's managed wrapper, not the native pointer that WheelHit carries. Its offset
    // depends on pointer size: 60 with 4-byte pointers, 64 with 8-byte ones because of alignment.
    MonoObject* collider;
};

// Finds the native collider for a script object on each call. Like the bindings that use it, it
// has no null test and counts on ManagedWrapperToNativeOrThrow to leave the call when there is
// nothing to return.
WheelCollider& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<WheelCollider>(self);
}

// Structs cross the boundary by pointer and single floats by value. A struct getter writes into
// storage supplied by the managed caller, and a setter only reads from it.
void WheelCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = Self(self).GetCenter(); }
void WheelCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Self(self).SetCenter(*value); }
float WheelCollider_get_radius(MonoObject* self) { return Self(self).GetRadius(); }
void WheelCollider_set_radius(MonoObject* self, float value) { Self(self).SetRadius(value); }
float WheelCollider_get_suspensionDistance(MonoObject* self) { return Self(self).GetSuspensionDistance(); }
void WheelCollider_set_suspensionDistance(MonoObject* self, float value) { Self(self).SetSuspensionDistance(value); }
// Copied as a whole struct, so the native JointSpring must have the same layout as the managed
// one.
void WheelCollider_INTERNAL_get_suspensionSpring(MonoObject* self, JointSpring* value) { *value = Self(self).GetSuspensionSpring(); }
void WheelCollider_INTERNAL_set_suspensionSpring(MonoObject* self, const JointSpring* value) { Self(self).SetSuspensionSpring(*value); }
float WheelCollider_get_mass(MonoObject* self) { return Self(self).GetMass(); }
void WheelCollider_set_mass(MonoObject* self, float value) { Self(self).SetMass(value); }
// The curve is also copied whole, with no field-by-field translation. That is why
// CheckWheelRecordLayouts tests the native WheelFrictionCurve itself and not a mirror struct.
void WheelCollider_INTERNAL_get_forwardFriction(MonoObject* self, WheelFrictionCurve* value) { *value = Self(self).GetForwardFriction(); }
void WheelCollider_INTERNAL_set_forwardFriction(MonoObject* self, const WheelFrictionCurve* value) { Self(self).SetForwardFriction(*value); }
void WheelCollider_INTERNAL_get_sidewaysFriction(MonoObject* self, WheelFrictionCurve* value) { *value = Self(self).GetSidewaysFriction(); }
void WheelCollider_INTERNAL_set_sidewaysFriction(MonoObject* self, const WheelFrictionCurve* value) { Self(self).SetSidewaysFriction(*value); }
float WheelCollider_get_motorTorque(MonoObject* self) { return Self(self).GetMotorTorque(); }
void WheelCollider_set_motorTorque(MonoObject* self, float value) { Self(self).SetMotorTorque(value); }
float WheelCollider_get_brakeTorque(MonoObject* self) { return Self(self).GetBrakeTorque(); }
void WheelCollider_set_brakeTorque(MonoObject* self, float value) { Self(self).SetBrakeTorque(value); }
float WheelCollider_get_steerAngle(MonoObject* self) { return Self(self).GetSteerAngle(); }
void WheelCollider_set_steerAngle(MonoObject* self, float value) { Self(self).SetSteerAngle(value); }
// This and rpm have getters only, so scripts can read these two values but not assign them.
mono_bool WheelCollider_get_isGrounded(MonoObject* self) { return Self(self).IsGrounded(); }
float WheelCollider_get_rpm(MonoObject* self) { return Self(self).GetRpm(); }

// Fills the script's record from the wheel's ground contact. Without a contact it returns false
// and leaves the record untouched, so the caller must not read it then.
mono_bool WheelCollider_GetGroundHit(MonoObject* self, ManagedWheelHit* out)
{
    // The native hit is filled first and then copied field by field, because the two records
    // differ in their last member: a native collider here, a managed reference there.
    WheelHit hit;
    if (!Self(self).GetGroundHit(hit))
        return false;
    out->point = hit.point;
    out->normal = hit.normal;
    out->forwardDir = hit.forwardDir;
    out->sidewaysDir = hit.sidewaysDir;
    out->force = hit.force;
    out->forwardSlip = hit.forwardSlip;
    out->sidewaysSlip = hit.sidewaysSlip;
    // The record may live in a managed object.
    mono_gc_wbarrier_generic_store(&out->collider, GetManagedWrapper(hit.collider));
    return true;
}
}

// Compares the native offsets with those the runtime reports and stops at the first difference, so
// one run logs at most one field. It needs the managed classes to be loaded already, since a class
// that cannot be found counts as a mismatch.
bool CheckWheelRecordLayouts()
{
    struct Expected
    {
        const char* className;
        const char* field;
        // Counted from the start of the bare struct, without an object header.
        size_t offset;
    };
    // Managed fields are looked up by name, so renaming one fails the check just as moving it
    // does. A field added to either record is covered only once it has a row here.
    const Expected fields[] = {
        {"WheelHit", "m_Point", offsetof(ManagedWheelHit, point)},
        {"WheelHit", "m_Normal", offsetof(ManagedWheelHit, normal)},
        {"WheelHit", "m_ForwardDir", offsetof(ManagedWheelHit, forwardDir)},
        {"WheelHit", "m_SidewaysDir", offsetof(ManagedWheelHit, sidewaysDir)},
        {"WheelHit", "m_Force", offsetof(ManagedWheelHit, force)},
        {"WheelHit", "m_ForwardSlip", offsetof(ManagedWheelHit, forwardSlip)},
        {"WheelHit", "m_SidewaysSlip", offsetof(ManagedWheelHit, sidewaysSlip)},
        {"WheelHit", "m_Collider", offsetof(ManagedWheelHit, collider)},
        {"WheelFrictionCurve", "m_ExtremumSlip", offsetof(WheelFrictionCurve, extremumSlip)},
        {"WheelFrictionCurve", "m_ExtremumValue", offsetof(WheelFrictionCurve, extremumValue)},
        {"WheelFrictionCurve", "m_AsymptoteSlip", offsetof(WheelFrictionCurve, asymptoteSlip)},
        {"WheelFrictionCurve", "m_AsymptoteValue", offsetof(WheelFrictionCurve, asymptoteValue)},
        {"WheelFrictionCurve", "m_StiffnessFactor", offsetof(WheelFrictionCurve, stiffnessFactor)},
    };
    for (const Expected& expected : fields)
    {
        MonoClass* klass = GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", expected.className);
        // A missing class yields a null field, so a missing class, a missing field and a moved
        // field all end in the same message. For m_Normal, with a 12-byte Vector3f and the 16-byte
        // object header of a 64-bit runtime, the offset expected is 12 + 16 = 28.
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, expected.field) : nullptr;
        // Value types report offsets as if boxed, after an object header.
        if (field == nullptr || size_t(mono_field_get_offset(field)) != expected.offset + sizeof(MonoObject))
        {
            // Starting from a std::string is what makes the + operators join text; two bare
            // literals or char pointers cannot be added.
            ErrorString(std::string("The managed wheel record ") + expected.className + "." + expected.field +
                        " does not match the engine's layout.");
            return false;
        }
    }
    return true;
}

// Makes the wheel functions callable from scripts. Names with the INTERNAL_ prefix are those that
// pass a struct by pointer; a function must keep the same parameters as its managed declaration,
// as the runtime calls it through a plain pointer.
void RegisterWheelColliderInternalCalls()
{
    // Static, so the table stays valid after this function returns.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_get_center", WheelCollider_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_set_center", WheelCollider_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_radius", WheelCollider_get_radius),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_radius", WheelCollider_set_radius),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_suspensionDistance", WheelCollider_get_suspensionDistance),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_suspensionDistance", WheelCollider_set_suspensionDistance),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_get_suspensionSpring", WheelCollider_INTERNAL_get_suspensionSpring),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_set_suspensionSpring", WheelCollider_INTERNAL_set_suspensionSpring),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_mass", WheelCollider_get_mass),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_mass", WheelCollider_set_mass),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_get_forwardFriction", WheelCollider_INTERNAL_get_forwardFriction),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_set_forwardFriction", WheelCollider_INTERNAL_set_forwardFriction),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_get_sidewaysFriction", WheelCollider_INTERNAL_get_sidewaysFriction),
        KORVA_ICALL("KorvaEngine.WheelCollider::INTERNAL_set_sidewaysFriction", WheelCollider_INTERNAL_set_sidewaysFriction),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_motorTorque", WheelCollider_get_motorTorque),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_motorTorque", WheelCollider_set_motorTorque),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_brakeTorque", WheelCollider_get_brakeTorque),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_brakeTorque", WheelCollider_set_brakeTorque),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_steerAngle", WheelCollider_get_steerAngle),
        KORVA_ICALL("KorvaEngine.WheelCollider::set_steerAngle", WheelCollider_set_steerAngle),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_isGrounded", WheelCollider_get_isGrounded),
        KORVA_ICALL("KorvaEngine.WheelCollider::GetGroundHit", WheelCollider_GetGroundHit),
        KORVA_ICALL("KorvaEngine.WheelCollider::get_rpm", WheelCollider_get_rpm),
    };
    RegisterInternalCalls(calls);
}
