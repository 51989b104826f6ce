// Internal calls of KorvaEngine.CharacterController, and the managed ControllerColliderHit the
// controller's hit messages carry.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Lets managed code drive a native controller and builds the managed hit object that the
// controller hands back. Each internal call receives the managed wrapper, resolves it through Self
// and forwards to one method of the controller, so these functions keep no state of their own.
// Vectors cross by address, while floats and flags cross by value, with incoming flags read
// through IsTrue. In the other direction, RegisterCharacterControllerInternalCalls installs
// NewControllerColliderHit as the controller's factory, which fills the managed object field by
// field through SetField.
CharacterController& Self(MonoObject* self)
{
    // The result is dereferenced without a check here, so every call below relies on this
    // conversion not returning null.
    return *ManagedWrapperToNativeOrThrow<CharacterController>(self);
}

// Managed booleans arrive in a full register of which only the low 16 bits count. For example
// 0x00010000 reads as false although it is not zero, and 0x12340001 reads as true. A plain test
// against zero would let leftover upper bits turn a flag on.
bool IsTrue(mono_bool value)
{
    return (value & 0xFFFF) != 0;
}

// For a field of a value type, value is the address of the data; for a reference field, it is the
// object pointer itself. Passing the address of a reference variable would store the wrong
// pointer.
void SetField(MonoClass* klass, MonoObject* object, const char* name, void* value)
{
    // A name the class does not have yields null and is skipped silently, so a renamed managed
    // field keeps its default value instead of raising an error.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

// A new KorvaEngine.ControllerColliderHit filled from the record (push false); null while the
// managed class is not loaded.
void* NewControllerColliderHit(CharacterController& controller, const ControllerHit& hit)
{
    // The class is looked up on every call and nothing is cached, so a null result now does not
    // prevent a later call from succeeding.
    MonoClass* klass = GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", "ControllerColliderHit");
    if (klass == nullptr)
        return nullptr;
    MonoObject* object = NewManagedObject(klass);
    // Both wrappers are references, hence passed directly, unlike the values below, which are
    // passed by address.
    SetField(klass, object, "m_Controller", GetManagedWrapper(&controller));
    SetField(klass, object, "m_Collider", GetManagedWrapper(hit.collider));
    // The hit is const while SetField takes a plain void pointer, so the values go through local
    // copies. Mono copies the bytes during the call, so the locals need not outlive it.
    Vector3f point = hit.point, normal = hit.normal, direction = hit.moveDirection;
    float length = hit.moveLength;
    // An int zero supplies enough zero bytes whether the managed field is one byte or four bytes
    // wide.
    int push = 0;
    SetField(klass, object, "m_Point", &point);
    SetField(klass, object, "m_Normal", &normal);
    SetField(klass, object, "m_MoveDirection", &direction);
    SetField(klass, object, "m_MoveLength", &length);
    SetField(klass, object, "m_Push", &push);
    return object;
}

mono_bool CharacterController_INTERNAL_CALL_SimpleMove(MonoObject* self, const Vector3f* speed) { return Self(self).SimpleMove(*speed); }
int CharacterController_INTERNAL_CALL_Move(MonoObject* self, const Vector3f* motion) { return Self(self).Move(*motion); }
mono_bool CharacterController_get_isGrounded(MonoObject* self) { return Self(self).IsGrounded(); }
int CharacterController_get_collisionFlags(MonoObject* self) { return Self(self).GetCollisionFlags(); }
// A struct result is written through the caller's address instead of being returned; the center
// getter does the same.
void CharacterController_INTERNAL_get_velocity(MonoObject* self, Vector3f* value) { *value = Self(self).GetVelocity(); }
float CharacterController_get_radius(MonoObject* self) { return Self(self).GetRadius(); }
void CharacterController_set_radius(MonoObject* self, float value) { Self(self).SetRadius(value); }
float CharacterController_get_height(MonoObject* self) { return Self(self).GetHeight(); }
void CharacterController_set_height(MonoObject* self, float value) { Self(self).SetHeight(value); }
void CharacterController_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = Self(self).GetCenter(); }
void CharacterController_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { Self(self).SetCenter(*value); }
float CharacterController_get_slopeLimit(MonoObject* self) { return Self(self).GetSlopeLimit(); }
void CharacterController_set_slopeLimit(MonoObject* self, float value) { Self(self).SetSlopeLimit(value); }
float CharacterController_get_stepOffset(MonoObject* self) { return Self(self).GetStepOffset(); }
void CharacterController_set_stepOffset(MonoObject* self, float value) { Self(self).SetStepOffset(value); }
mono_bool CharacterController_get_detectCollisions(MonoObject* self) { return Self(self).GetDetectCollisions(); }
// The flag goes through IsTrue before it reaches the controller, because the raw argument may
// carry stray upper bits.
void CharacterController_set_detectCollisions(MonoObject* self, mono_bool value) { Self(self).SetDetectCollisions(IsTrue(value)); }
}

void RegisterCharacterControllerInternalCalls()
{
    // The factory has internal linkage, so this pointer is how the controller reaches it.
    CharacterController::SetHitObjectFactory(&NewControllerColliderHit);
    // Mono finds these functions by the managed name, with no check of the C signature, so each
    // string must match its managed declaration and each function its parameter types.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.CharacterController::INTERNAL_CALL_SimpleMove", CharacterController_INTERNAL_CALL_SimpleMove),
        KORVA_ICALL("KorvaEngine.CharacterController::INTERNAL_CALL_Move", CharacterController_INTERNAL_CALL_Move),
        KORVA_ICALL("KorvaEngine.CharacterController::get_isGrounded", CharacterController_get_isGrounded),
        KORVA_ICALL("KorvaEngine.CharacterController::get_collisionFlags", CharacterController_get_collisionFlags),
        KORVA_ICALL("KorvaEngine.CharacterController::INTERNAL_get_velocity", CharacterController_INTERNAL_get_velocity),
        KORVA_ICALL("KorvaEngine.CharacterController::get_radius", CharacterController_get_radius),
        KORVA_ICALL("KorvaEngine.CharacterController::set_radius", CharacterController_set_radius),
        KORVA_ICALL("KorvaEngine.CharacterController::get_height", CharacterController_get_height),
        KORVA_ICALL("KorvaEngine.CharacterController::set_height", CharacterController_set_height),
        KORVA_ICALL("KorvaEngine.CharacterController::INTERNAL_get_center", CharacterController_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.CharacterController::INTERNAL_set_center", CharacterController_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.CharacterController::get_slopeLimit", CharacterController_get_slopeLimit),
        KORVA_ICALL("KorvaEngine.CharacterController::set_slopeLimit", CharacterController_set_slopeLimit),
        KORVA_ICALL("KorvaEngine.CharacterController::get_stepOffset", CharacterController_get_stepOffset),
        KORVA_ICALL("KorvaEngine.CharacterController::set_stepOffset", CharacterController_set_stepOffset),
        KORVA_ICALL("KorvaEngine.CharacterController::get_detectCollisions", CharacterController_get_detectCollisions),
        KORVA_ICALL("KorvaEngine.CharacterController::set_detectCollisions", CharacterController_set_detectCollisions),
    };
    RegisterInternalCalls(calls);
}
