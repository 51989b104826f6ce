// Internal calls of KorvaEngine.InteractiveCloth.
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Lets managed scripts drive the native InteractiveCloth component. Each bound function receives
// the managed wrapper, resolves it to the native object through Self and forwards to the matching
// native accessor or action. Self uses the throwing conversion, so its callers work with a
// reference and make no check of their own. The functions have internal linkage and are reached
// through the name table that RegisterInteractiveClothInternalCalls passes on.
InteractiveCloth& Self(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<InteractiveCloth>(self);
}

MonoObject* InteractiveCloth_get_mesh(MonoObject* self) { return GetManagedWrapper(Self(self).GetMesh().Get()); }
void InteractiveCloth_set_mesh(MonoObject* self, MonoObject* mesh)
{
    InteractiveCloth& cloth = Self(self);
    // A null managed mesh becomes instance ID 0, the empty reference, so a script can clear the
    // mesh by assigning null.
    cloth.SetMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? GetManagedObjectInstanceID(mesh) : 0));
}

// One use yields a getter and a setter: CLOTH_FLOAT(friction, Friction) defines
// InteractiveCloth_get_friction calling GetFriction and InteractiveCloth_set_friction calling
// SetFriction. Values pass through unclamped.
#define CLOTH_FLOAT(property, Name)                                                                          \
    float InteractiveCloth_get_##property(MonoObject* self) { return Self(self).Get##Name(); }               \
    void InteractiveCloth_set_##property(MonoObject* self, float value) { Self(self).Set##Name(value); }
CLOTH_FLOAT(friction, Friction)
CLOTH_FLOAT(density, Density)
CLOTH_FLOAT(pressure, Pressure)
CLOTH_FLOAT(collisionResponse, CollisionResponse)
CLOTH_FLOAT(tearFactor, TearFactor)
CLOTH_FLOAT(attachmentTearFactor, AttachmentTearFactor)
CLOTH_FLOAT(attachmentResponse, AttachmentResponse)
#undef CLOTH_FLOAT

mono_bool InteractiveCloth_get_isTeared(MonoObject* self) { return Self(self).GetIsTeared(); }

// The vectors arrive by address and are read during the call; mode is forwarded as a plain
// integer.
void InteractiveCloth_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position, float radius,
                                                       int mode)
{
    Self(self).AddForceAtPosition(*force, *position, radius, mode);
}

// Managed booleans arrive in a register whose upper half may hold anything.
bool IsTrue(mono_bool value)
{
    // Only the low 16 bits decide: 0x00010000 is false although the whole value is nonzero, while
    // 0x00010001 is true.
    return (value & 0xFFFF) != 0;
}

void InteractiveCloth_AttachToCollider(MonoObject* self, MonoObject* collider, mono_bool tearable, mono_bool twoWayInteraction)
{
    InteractiveCloth& cloth = Self(self);
    // Unlike self, the collider goes through the conversion that does not throw, so a missing one
    // is not reported at this point.
    cloth.AttachToCollider(ManagedWrapperToNative<Collider>(collider), IsTrue(tearable), IsTrue(twoWayInteraction));
}

void InteractiveCloth_DetachFromCollider(MonoObject* self, MonoObject* collider)
{
    InteractiveCloth& cloth = Self(self);
    cloth.DetachFromCollider(ManagedWrapperToNative<Collider>(collider));
}
}

void RegisterInteractiveClothInternalCalls()
{
// Expands to two table entries without a trailing comma, so the line using it has to supply one.
#define CLOTH_FLOAT_CALLS(property)                                                                            \
    KORVA_ICALL("KorvaEngine.InteractiveCloth::get_" #property, InteractiveCloth_get_##property),            \
        KORVA_ICALL("KorvaEngine.InteractiveCloth::set_" #property, InteractiveCloth_set_##property)
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.InteractiveCloth::get_mesh", InteractiveCloth_get_mesh),
        KORVA_ICALL("KorvaEngine.InteractiveCloth::set_mesh", InteractiveCloth_set_mesh),
        CLOTH_FLOAT_CALLS(friction),
        CLOTH_FLOAT_CALLS(density),
        CLOTH_FLOAT_CALLS(pressure),
        CLOTH_FLOAT_CALLS(collisionResponse),
        CLOTH_FLOAT_CALLS(tearFactor),
        CLOTH_FLOAT_CALLS(attachmentTearFactor),
        CLOTH_FLOAT_CALLS(attachmentResponse),
        KORVA_ICALL("KorvaEngine.InteractiveCloth::get_isTeared", InteractiveCloth_get_isTeared),
        KORVA_ICALL("KorvaEngine.InteractiveCloth::INTERNAL_CALL_AddForceAtPosition", InteractiveCloth_INTERNAL_CALL_AddForceAtPosition),
        KORVA_ICALL("KorvaEngine.InteractiveCloth::AttachToCollider", InteractiveCloth_AttachToCollider),
        KORVA_ICALL("KorvaEngine.InteractiveCloth::DetachFromCollider", InteractiveCloth_DetachFromCollider),
    };
#undef CLOTH_FLOAT_CALLS
    RegisterInternalCalls(calls);
}
