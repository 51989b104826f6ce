// Internal calls of KorvaEngine.Joint, HingeJoint, SpringJoint, CharacterJoint and
// ConfigurableJoint. Records cross by address in the native layouts.
#include <cstddef>

#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/ConfigurableJoint.h"
#include "Runtime/Dynamics/HingeJoint.h"
#include "Runtime/Dynamics/SpringJoint.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingUtility.h"

// Binds the managed joint classes to their native counterparts. The property tables below are each
// expanded twice, first to define the getter and setter functions, then to list them for
// registration, so one row keeps both sides in step. The few calls that do not fit a row are
// written by hand. Records are read and written through raw pointers with no conversion, which is
// why their sizes are pinned here: a changed size would make a getter or setter touch the wrong
// bytes of the managed struct.
static_assert(sizeof(JointMotor) == 12 && sizeof(JointSpring) == 12 && sizeof(JointLimits) == 24 && sizeof(SoftJointLimit) == 16 &&
                  sizeof(JointDrive) == 16,
              "joint record layouts");

namespace
{
// T appears only in the return type and cannot be deduced, so callers name the class, as in
// Self<HingeJoint>(self). The conversion throws when it finds no native object, which lets the
// generated functions dereference at once.
template <class T>
T& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<T>(self);
}

// Looks at the low 16 bits alone, so stray bits above them cannot turn a managed false into true:
// 0x00020000 gives false.
bool IsTrue(mono_bool value)
{
    return (value & 0xFFFF) != 0;
}

MonoObject* Joint_get_connectedBody(MonoObject* self)
{
    // The native joint holds a reference to the body; Get resolves it to the object before the
    // managed wrapper is looked up.
    return GetManagedWrapper(Self<Joint>(self).GetConnectedBody().Get());
}

void Joint_set_connectedBody(MonoObject* self, MonoObject* body)
{
    Joint& joint = Self<Joint>(self);
    // Assigning null stores instance ID 0, the empty reference, which leaves the joint with no
    // connected body. The ID is read from the wrapper only when there is one.
    joint.SetConnectedBody(PPtr<Rigidbody>::FromInstanceID(body != nullptr ? GetManagedObjectInstanceID(body) : 0));
}

// Velocity and angle are read-only for scripts. They stay outside the tables because a table row
// always produces a setter as well.
float HingeJoint_get_velocity(MonoObject* self) { return Self<HingeJoint>(self).GetVelocity(); }
float HingeJoint_get_angle(MonoObject* self) { return Self<HingeJoint>(self).GetAngle(); }
}

// Each row: class, property, value type, getter, setter. Records and vectors go through
// INTERNAL_get_/INTERNAL_set_ by address, plain values through get_/set_, booleans as mono_bool.
#define KORVA_JOINT_RECORDS(X)                                                                         \
    X(Joint, axis, Vector3f, GetAxis, SetAxis)                                                         \
    X(Joint, anchor, Vector3f, GetAnchor, SetAnchor)                                                   \
    X(HingeJoint, motor, JointMotor, GetMotor, SetMotor)                                               \
    X(HingeJoint, limits, JointLimits, GetLimits, SetLimits)                                           \
    X(HingeJoint, spring, JointSpring, GetSpring, SetSpring)                                           \
    X(CharacterJoint, swingAxis, Vector3f, GetSwingAxis, SetSwingAxis)                                 \
    X(CharacterJoint, lowTwistLimit, SoftJointLimit, GetLowTwistLimit, SetLowTwistLimit)               \
    X(CharacterJoint, highTwistLimit, SoftJointLimit, GetHighTwistLimit, SetHighTwistLimit)            \
    X(CharacterJoint, swing1Limit, SoftJointLimit, GetSwing1Limit, SetSwing1Limit)                     \
    X(CharacterJoint, swing2Limit, SoftJointLimit, GetSwing2Limit, SetSwing2Limit)                     \
    X(CharacterJoint, targetRotation, Quaternionf, GetTargetRotation, SetTargetRotation)               \
    X(CharacterJoint, targetAngularVelocity, Vector3f, GetTargetAngularVelocity, SetTargetAngularVelocity) \
    X(CharacterJoint, rotationDrive, JointDrive, GetRotationDrive, SetRotationDrive)                   \
    X(ConfigurableJoint, secondaryAxis, Vector3f, GetSecondaryAxis, SetSecondaryAxis)                  \
    X(ConfigurableJoint, linearLimit, SoftJointLimit, GetLinearLimit, SetLinearLimit)                  \
    X(ConfigurableJoint, lowAngularXLimit, SoftJointLimit, GetLowAngularXLimit, SetLowAngularXLimit)   \
    X(ConfigurableJoint, highAngularXLimit, SoftJointLimit, GetHighAngularXLimit, SetHighAngularXLimit) \
    X(ConfigurableJoint, angularYLimit, SoftJointLimit, GetAngularYLimit, SetAngularYLimit)            \
    X(ConfigurableJoint, angularZLimit, SoftJointLimit, GetAngularZLimit, SetAngularZLimit)            \
    X(ConfigurableJoint, targetPosition, Vector3f, GetTargetPosition, SetTargetPosition)               \
    X(ConfigurableJoint, targetVelocity, Vector3f, GetTargetVelocity, SetTargetVelocity)               \
    X(ConfigurableJoint, xDrive, JointDrive, GetXDrive, SetXDrive)                                     \
    X(ConfigurableJoint, yDrive, JointDrive, GetYDrive, SetYDrive)                                     \
    X(ConfigurableJoint, zDrive, JointDrive, GetZDrive, SetZDrive)                                     \
    X(ConfigurableJoint, targetRotation, Quaternionf, GetTargetRotation, SetTargetRotation)            \
    X(ConfigurableJoint, targetAngularVelocity, Vector3f, GetTargetAngularVelocity, SetTargetAngularVelocity) \
    X(ConfigurableJoint, angularXDrive, JointDrive, GetAngularXDrive, SetAngularXDrive)                \
    X(ConfigurableJoint, angularYZDrive, JointDrive, GetAngularYZDrive, SetAngularYZDrive)             \
    X(ConfigurableJoint, slerpDrive, JointDrive, GetSlerpDrive, SetSlerpDrive)

// The type column serves as both the getter's return type and the setter's parameter type. The
// motion and mode rows cross as int, so the native accessors must convert to and from int, and no
// range check happens on the way.
#define KORVA_JOINT_VALUES(X)                                                                     \
    X(Joint, breakForce, float, GetBreakForce, SetBreakForce)                                     \
    X(Joint, breakTorque, float, GetBreakTorque, SetBreakTorque)                                  \
    X(SpringJoint, spring, float, GetSpring, SetSpring)                                           \
    X(SpringJoint, damper, float, GetDamper, SetDamper)                                           \
    X(SpringJoint, minDistance, float, GetMinDistance, SetMinDistance)                            \
    X(SpringJoint, maxDistance, float, GetMaxDistance, SetMaxDistance)                            \
    X(ConfigurableJoint, xMotion, int, GetXMotion, SetXMotion)                                    \
    X(ConfigurableJoint, yMotion, int, GetYMotion, SetYMotion)                                    \
    X(ConfigurableJoint, zMotion, int, GetZMotion, SetZMotion)                                    \
    X(ConfigurableJoint, angularXMotion, int, GetAngularXMotion, SetAngularXMotion)               \
    X(ConfigurableJoint, angularYMotion, int, GetAngularYMotion, SetAngularYMotion)               \
    X(ConfigurableJoint, angularZMotion, int, GetAngularZMotion, SetAngularZMotion)               \
    X(ConfigurableJoint, rotationDriveMode, int, GetRotationDriveMode, SetRotationDriveMode)      \
    X(ConfigurableJoint, projectionMode, int, GetProjectionMode, SetProjectionMode)               \
    X(ConfigurableJoint, projectionDistance, float, GetProjectionDistance, SetProjectionDistance) \
    X(ConfigurableJoint, projectionAngle, float, GetProjectionAngle, SetProjectionAngle)

// These rows have four columns instead of five: the type is fixed to mono_bool by the macros that
// expand them, and the setter needs the extra IsTrue step that plain values do not.
#define KORVA_JOINT_BOOLS(X)                                                                                  \
    X(HingeJoint, useMotor, GetUseMotor, SetUseMotor)                                                         \
    X(HingeJoint, useLimits, GetUseLimits, SetUseLimits)                                                      \
    X(HingeJoint, useSpring, GetUseSpring, SetUseSpring)                                                      \
    X(ConfigurableJoint, configuredInWorldSpace, GetConfiguredInWorldSpace, SetConfiguredInWorldSpace)        \
    X(ConfigurableJoint, swapBodies, GetSwapBodies, SetSwapBodies)

namespace
{
// The row for Joint and axis defines Joint_INTERNAL_get_axis, which writes the vector into the
// caller's storage, and Joint_INTERNAL_set_axis, which reads it from there. The pointer has to
// refer to a full record of the row's type.
#define KORVA_DEFINE_RECORD(Class, name, Type, Getter, Setter)                                                        \
    void Class##_INTERNAL_get_##name(MonoObject* self, Type* value) { *value = Self<Class>(self).Getter(); }          \
    void Class##_INTERNAL_set_##name(MonoObject* self, const Type* value) { Self<Class>(self).Setter(*value); }
// The row for SpringJoint and damper defines SpringJoint_get_damper and SpringJoint_set_damper,
// with the float passed directly rather than by address.
#define KORVA_DEFINE_VALUE(Class, name, Type, Getter, Setter)                                  \
    Type Class##_get_##name(MonoObject* self) { return Self<Class>(self).Getter(); }           \
    void Class##_set_##name(MonoObject* self, Type value) { Self<Class>(self).Setter(value); }
// The incoming flag is reduced by IsTrue before it reaches the native setter; passing the raw
// mono_bool on would let its upper bits count.
#define KORVA_DEFINE_BOOL(Class, name, Getter, Setter)                                                   \
    mono_bool Class##_get_##name(MonoObject* self) { return Self<Class>(self).Getter(); }                \
    void Class##_set_##name(MonoObject* self, mono_bool value) { Self<Class>(self).Setter(IsTrue(value)); }
// The class prefix in the generated names keeps equal property names apart: targetRotation occurs
// in both CharacterJoint and ConfigurableJoint, and each gets its own pair of functions. A new row
// needs nothing else here, but the count asserted in the registration function has to grow by two.
KORVA_JOINT_RECORDS(KORVA_DEFINE_RECORD)
KORVA_JOINT_VALUES(KORVA_DEFINE_VALUE)
KORVA_JOINT_BOOLS(KORVA_DEFINE_BOOL)
}

void RegisterJointInternalCalls()
{
// The preprocessor joins the literals into one name, such as KorvaEngine.Joint::INTERNAL_get_axis,
// so a row's class and property must be spelled exactly as on the managed side. Each expansion
// ends in a comma, because rows follow one another with no separator.
#define KORVA_REGISTER_RECORD(Class, name, Type, Getter, Setter)                                   \
    KORVA_ICALL("KorvaEngine." #Class "::INTERNAL_get_" #name, Class##_INTERNAL_get_##name),       \
        KORVA_ICALL("KorvaEngine." #Class "::INTERNAL_set_" #name, Class##_INTERNAL_set_##name),
// Same scheme without the INTERNAL_ prefix, matching the function names made by
// KORVA_DEFINE_VALUE.
#define KORVA_REGISTER_VALUE(Class, name, Type, Getter, Setter)                                    \
    KORVA_ICALL("KorvaEngine." #Class "::get_" #name, Class##_get_##name),                         \
        KORVA_ICALL("KorvaEngine." #Class "::set_" #name, Class##_set_##name),
// Builds the same names as the value macro and exists separately because a boolean row passes four
// arguments, not five.
#define KORVA_REGISTER_BOOL(Class, name, Getter, Setter)                                           \
    KORVA_ICALL("KorvaEngine." #Class "::get_" #name, Class##_get_##name),                         \
        KORVA_ICALL("KorvaEngine." #Class "::set_" #name, Class##_set_##name),
    // The handwritten entries come first. The three expansions then stand side by side without
    // commas, since every row already ends in one, and the last comma is legal in an initializer
    // list.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Joint::get_connectedBody", Joint_get_connectedBody),
        KORVA_ICALL("KorvaEngine.Joint::set_connectedBody", Joint_set_connectedBody),
        KORVA_ICALL("KorvaEngine.HingeJoint::get_velocity", HingeJoint_get_velocity),
        KORVA_ICALL("KorvaEngine.HingeJoint::get_angle", HingeJoint_get_angle),
        KORVA_JOINT_RECORDS(KORVA_REGISTER_RECORD) KORVA_JOINT_VALUES(KORVA_REGISTER_VALUE) KORVA_JOINT_BOOLS(KORVA_REGISTER_BOOL)};
    // The tables hold 29 record rows, 16 value rows and 5 boolean rows: 50 rows with two calls
    // each make 100, and the 4 handwritten entries bring it to 104. Adding or dropping a row
    // without updating the number stops the build.
    static_assert(sizeof(calls) / sizeof(calls[0]) == 104, "the joint classes' internal calls");
    RegisterInternalCalls(calls);
}
