// Internal calls of KorvaEngine.Physics, Rigidbody, Collider and its kinds, PhysicMaterial and
// RaycastHit, and the managed Collision handed to the collision messages.
#include "Runtime/ExportGenerated/iPhonePlayer/PhysicsBindings.h"

#include <cmath>
#include <vector>

#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/CapsuleCollider.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/MeshCollider.h"
#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsReports.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Dynamics/SphereCollider.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"

namespace
{
// The managed RaycastHit, ContactPoint and Collision layouts (fields after the object header for
// the class).
struct ManagedRaycastHit
{
    // Hits are written straight into managed memory through this struct, so the order and sizes of
    // its fields must match the managed declaration. With 12-byte vectors the face index lies at
    // 24, the distance at 28, the coordinates at 32 and the collider at 40.
    Vector3f point;
    Vector3f normal;
    int faceIndex;
    float distance;
    float uv[2];
    // A managed reference, unlike the native collider pointer that the native hit record holds.
    MonoObject* collider;
};
// This compares the total sizes and says nothing about the order of fields. WriteHit therefore
// copies field by field, and CheckPhysicsRecordLayouts compares offsets with the managed class at
// run time.
static_assert(sizeof(ManagedRaycastHit) == sizeof(NativeRaycastHit), "RaycastHit layout");

// One element of the contacts array of a managed Collision. It is a value type, so the elements
// lie side by side in the array with no object header of their own.
struct ManagedContactPoint
{
    Vector3f point;
    Vector3f normal;
    // The receiver's own collider; the one below belongs to the other side.
    // ConvertContactRecordToCollision decides which is which.
    MonoObject* thisCollider;
    MonoObject* otherCollider;
};
// Two 12-byte vectors end at 24, then two 8-byte pointers lie at 24 and 32, which makes 40. The
// assertion holds for 64-bit pointers, so a build with 32-bit ones stops here.
static_assert(sizeof(ManagedContactPoint) == 40 && offsetof(ManagedContactPoint, otherCollider) == 32, "ContactPoint layout");

// A managed class, not a struct: the object header comes first and the offsets below already
// include it. CheckPhysicsRecordLayouts relies on that difference when it compares offsets.
struct ManagedCollision
{
    MonoObject header;
    Vector3f relativeVelocity;
    MonoObject* rigidbody;
    MonoObject* collider;
    // An array of ContactPoint values, with one element per point of the contact record.
    MonoArray* contacts;
};

// The ray as a script passes it by address. CheckPhysicsRecordLayouts does not cover this struct,
// so a change to the managed one has to be carried over here by hand.
struct ManagedRay
{
    Vector3f origin;
    Vector3f direction;
};

// Just the low 16 bits count: 1 and 0x10001 are true, while 0x10000 is false. The boolean setters
// of this file go through here so that they agree on what true means.
bool IsTrue(mono_bool value)
{
    return (value & 0xFFFF) != 0;
}

// Looks the class up by name on each call. The layout check allows for a null result, and the
// contact conversion avoids this look-up by using vtables found beforehand.
MonoClass* EngineClass(const char* name)
{
    return GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", name);
}

PhysicsManager& Manager()
{
    return GetPhysicsManager();
}

// The ray and sweep preamble: false for a direction not longer than 1e-5, else it is normalised.
bool NormalizeDirection(Vector3f& direction)
{
    // Measured once, for both the test and the division.
    const float length = Magnitude(direction);
    // Written as a negated comparison so that a NaN length is refused as well: a comparison with
    // NaN is false, and its negation takes the early return. A plain "less or equal" test would
    // let NaN through to the query.
    if (!(length > 9.99999975e-06f))
        return false;
    // A direction of (0, 0, 2) becomes (0, 0, 1). On refusal the vector is left as it was.
    direction = direction / length;
    return true;
}

// Translates a native hit into the managed layout. The collider is the one field that changes its
// kind, from a native pointer to its managed wrapper; it is stored by plain assignment, which is
// why HitsToManaged stores it again for array elements.
void WriteHit(const NativeRaycastHit& native, ManagedRaycastHit& hit)
{
    hit.point = native.point;
    hit.normal = native.normal;
    hit.faceIndex = int(native.faceIndex);
    hit.distance = native.distance;
    hit.uv[0] = native.uv[0];
    hit.uv[1] = native.uv[1];
    hit.collider = GetManagedWrapper(native.collider);
}

// Builds a managed array with one element per hit, in the order of the vector. No hits give an
// array of length zero, the same answer EmptyHits gives for a refused direction.
MonoArray* HitsToManaged(const std::vector<NativeRaycastHit>& hits)
{
    MonoArray* array = mono_array_new(mono_domain_get(), EngineClass("RaycastHit"), hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
    {
        // The elements are structs stored inline, so the address is computed from the struct size:
        // element 2 starts 96 bytes after element 0 with the 48-byte layout. A size that differs
        // from the managed one would make all elements after the first land in the wrong place.
        ManagedRaycastHit* element = reinterpret_cast<ManagedRaycastHit*>(mono_array_addr_with_size(array, sizeof(ManagedRaycastHit), i));
        // The wrapper is fetched into a local first, so that the barrier store below has the
        // reference at hand.
        MonoObject* collider = GetManagedWrapper(hits[i].collider);
        WriteHit(hits[i], *element);
        // The element lives in a heap array, so its reference is stored through the runtime's
        // write barrier. A collector that tracks such stores does not learn of the plain
        // assignment in WriteHit.
        mono_gc_wbarrier_generic_store(&element->collider, collider);
    }
    return array;
}

// The answer for a refused direction: an empty array and not null, so a script can loop over the
// result without a test.
MonoArray* EmptyHits()
{
    return mono_array_new(mono_domain_get(), EngineClass("RaycastHit"), 0);
}

// --- Physics ---
void Physics_INTERNAL_get_gravity(Vector3f* value) { *value = Manager().GetGravity(); }
// The global settings are static in the managed class, so these calls take no wrapper and go to
// the one physics manager.
void Physics_INTERNAL_set_gravity(const Vector3f* value) { Manager().SetGravity(*value); }
float Physics_get_minPenetrationForPenalty() { return Manager().GetMinPenetrationForPenalty(); }
void Physics_set_minPenetrationForPenalty(float value) { Manager().SetMinPenetrationForPenalty(value); }
float Physics_get_bounceThreshold() { return Manager().GetBounceThreshold(); }
void Physics_set_bounceThreshold(float value) { Manager().SetBounceThreshold(value); }
float Physics_get_sleepVelocity() { return Manager().GetSleepVelocity(); }
void Physics_set_sleepVelocity(float value) { Manager().SetSleepVelocity(value); }
float Physics_get_sleepAngularVelocity() { return Manager().GetSleepAngularVelocity(); }
void Physics_set_sleepAngularVelocity(float value) { Manager().SetSleepAngularVelocity(value); }
float Physics_get_maxAngularVelocity() { return Manager().GetMaxAngularVelocity(); }
void Physics_set_maxAngularVelocity(float value) { Manager().SetMaxAngularVelocity(value); }
int Physics_get_solverIterationCount() { return Manager().GetSolverIterationCount(); }
void Physics_set_solverIterationCount(int value) { Manager().SetSolverIterationCount(value); }
// This property holds no value: it reads as 0 whatever was assigned, because the setter below
// ignores its argument. Both stay bound, so scripts that use the property still run.
float Physics_get_penetrationPenaltyForce() { return 0.0f; }
void Physics_set_penetrationPenaltyForce(float) {}

// Casts a ray and reports the hit that the manager returns. The steps are shared with the capsule
// cast: clear the collider, normalise a copy of the direction, query, then write the hit on
// success.
mono_bool Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, ManagedRaycastHit* hit, float distance, int mask)
{
    // Cleared before the first return, so that a miss or a refused direction leaves a null
    // collider. The other fields of the hit keep what the caller had in them.
    hit->collider = nullptr;
    // A copy, because the caller's vector is const and must not be changed by the normalisation.
    Vector3f unit = *direction;
    if (!NormalizeDirection(unit))
        return false;
    NativeRaycastHit native;
    // The mask is a set of bits, so the conversion to unsigned keeps its pattern: -1 becomes
    // 0xFFFFFFFF, with all 32 bits set.
    if (!Manager().Raycast(*origin, unit, distance, native, UInt32(mask)))
        return false;
    // Reached on success, so the native record, which is declared without an initialiser, is not
    // read after a miss.
    WriteHit(native, *hit);
    return true;
}

// The yes or no form of the ray cast, with no hit record to fill.
mono_bool Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction, float distance, int mask)
{
    Vector3f unit = *direction;
    // The order matters: the left side normalises the vector that the right side uses, and a
    // refused direction stops the evaluation before the manager is asked.
    return NormalizeDirection(unit) && Manager().RaycastTest(*origin, unit, distance, UInt32(mask));
}

MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int mask)
{
    Vector3f unit = *direction;
    // A zero or NaN direction is no error: it counts as a ray that hits nothing.
    if (!NormalizeDirection(unit))
        return EmptyHits();
    return HitsToManaged(Manager().RaycastAll(*origin, unit, distance, UInt32(mask)));
}

// The capsule is given by two points and a radius, and is swept along the normalised direction. On
// failure the hit has a null collider, as with the ray cast.
mono_bool Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* p1, const Vector3f* p2, float radius, const Vector3f* direction,
                                                     ManagedRaycastHit* hit, float distance, int mask)
{
    hit->collider = nullptr;
    Vector3f unit = *direction;
    if (!NormalizeDirection(unit))
        return false;
    NativeRaycastHit native;
    if (!Manager().CapsuleCast(*p1, *p2, radius, unit, distance, native, UInt32(mask)))
        return false;
    WriteHit(native, *hit);
    return true;
}

// Collects the hits of a swept capsule into a managed array; a refused direction gives the empty
// array.
MonoArray* Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* p1, const Vector3f* p2, float radius, const Vector3f* direction, float distance,
                                                int mask)
{
    Vector3f unit = *direction;
    if (!NormalizeDirection(unit))
        return EmptyHits();
    return HitsToManaged(Manager().CapsuleCastAll(*p1, *p2, radius, unit, distance, UInt32(mask)));
}

// Returns colliders and not hits, because an overlap has no point, normal or distance. There is no
// direction either, so nothing is normalised or refused here.
MonoArray* Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* centre, float radius, int mask)
{
    const std::vector<Collider*> found = Manager().OverlapSphere(*centre, radius, UInt32(mask));
    // The array is typed as the base class Collider, whatever kinds the found colliders are.
    return CreateManagedWrapperArray(EngineClass("Collider"), found);
}

// Gives a plain answer without building the managed array that OverlapSphere returns, which makes
// it the cheaper call when the colliders themselves are not needed.
mono_bool Physics_INTERNAL_CALL_CheckSphere(const Vector3f* centre, float radius, int mask)
{
    return Manager().CheckSphere(*centre, radius, UInt32(mask));
}

mono_bool Physics_INTERNAL_CALL_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius, int mask)
{
    return Manager().CheckCapsule(*start, *end, radius, UInt32(mask));
}

void Physics_IgnoreCollision(MonoObject* collider1, MonoObject* collider2, mono_bool ignore)
{
    PhysicsManager& manager = Manager();
    // Both wrappers are resolved before the manager is called, so if either of them raises, no
    // pair has been changed.
    Collider& first = *ManagedWrapperToNativeOrThrow<Collider>(collider1);
    Collider& second = *ManagedWrapperToNativeOrThrow<Collider>(collider2);
    manager.IgnoreCollision(first, second, IsTrue(ignore));
}

// Works on layer numbers, not on objects, so there is no wrapper to resolve. The numbers are
// passed on as given, without a range check on this side.
void Physics_IgnoreLayerCollision(int layer1, int layer2, mono_bool ignore)
{
    Manager().IgnoreLayerCollision(layer1, layer2, IsTrue(ignore));
}

mono_bool Physics_GetIgnoreLayerCollision(int layer1, int layer2)
{
    return Manager().GetIgnoreLayerCollision(layer1, layer2);
}

// --- Rigidbody ---
[[gnu::hot]] Rigidbody& Body(MonoObject* self)
{
    // Raises when the wrapper has no native body, so the callers use the reference without a null
    // test. The Rigidbody calls below all resolve their wrapper here.
    return *ManagedWrapperToNativeOrThrow<Rigidbody>(self);
}

// Makes the getter and setter of one property whose value is a struct, passed by address in both
// directions. The first argument forms the function name and must match the managed property; the
// last two name the native members. For velocity it yields Rigidbody_INTERNAL_get_velocity and
// Rigidbody_INTERNAL_set_velocity, the names the table at the end refers to.
#define KORVA_BODY_VECTOR(name, Type, getter, setter)                                            \
    void Rigidbody_INTERNAL_get_##name(MonoObject* self, Type* value) { *value = Body(self).getter(); } \
    void Rigidbody_INTERNAL_set_##name(MonoObject* self, const Type* value) { Body(self).setter(*value); }
// The velocity and angular velocity getters are registered as raw calls, so they must stay short
// reads that neither lock nor load.
KORVA_BODY_VECTOR(velocity, Vector3f, GetVelocity, SetVelocity)
KORVA_BODY_VECTOR(angularVelocity, Vector3f, GetAngularVelocity, SetAngularVelocity)
KORVA_BODY_VECTOR(centerOfMass, Vector3f, GetCenterOfMass, SetCenterOfMass)
KORVA_BODY_VECTOR(inertiaTensorRotation, Quaternionf, GetInertiaTensorRotation, SetInertiaTensorRotation)
KORVA_BODY_VECTOR(inertiaTensor, Vector3f, GetInertiaTensor, SetInertiaTensor)
KORVA_BODY_VECTOR(position, Vector3f, GetPosition, SetPosition)
KORVA_BODY_VECTOR(rotation, Quaternionf, GetRotation, SetRotation)
#undef KORVA_BODY_VECTOR
void Rigidbody_INTERNAL_get_worldCenterOfMass(MonoObject* self, Vector3f* value) { *value = Body(self).GetWorldCenterOfMass(); }

// Scalars pass by value, so these names lack the INTERNAL_ part; in the table KORVA_BODY_PAIR
// receives an empty prefix for them.
#define KORVA_BODY_FLOAT(name, getter, setter)                                          \
    float Rigidbody_get_##name(MonoObject* self) { return Body(self).getter(); }      \
    void Rigidbody_set_##name(MonoObject* self, float value) { Body(self).setter(value); }
// Values are forwarded unchecked, so what happens to a negative drag or mass is up to the native
// setter.
KORVA_BODY_FLOAT(drag, GetDrag, SetDrag)
KORVA_BODY_FLOAT(angularDrag, GetAngularDrag, SetAngularDrag)
KORVA_BODY_FLOAT(mass, GetMass, SetMass)
KORVA_BODY_FLOAT(sleepVelocity, GetSleepVelocity, SetSleepVelocity)
KORVA_BODY_FLOAT(sleepAngularVelocity, GetSleepAngularVelocity, SetSleepAngularVelocity)
KORVA_BODY_FLOAT(maxAngularVelocity, GetMaxAngularVelocity, SetMaxAngularVelocity)
#undef KORVA_BODY_FLOAT

#define KORVA_BODY_BOOL(name, getter, setter)                                                   \
    mono_bool Rigidbody_get_##name(MonoObject* self) { return Body(self).getter(); }          \
    void Rigidbody_set_##name(MonoObject* self, mono_bool value) { Body(self).setter(IsTrue(value)); }
KORVA_BODY_BOOL(useGravity, GetUseGravity, SetUseGravity)
KORVA_BODY_BOOL(isKinematic, GetIsKinematic, SetIsKinematic)
KORVA_BODY_BOOL(freezeRotation, GetFreezeRotation, SetFreezeRotation)
KORVA_BODY_BOOL(detectCollisions, GetDetectCollisions, SetDetectCollisions)
KORVA_BODY_BOOL(useConeFriction, GetUseConeFriction, SetUseConeFriction)
#undef KORVA_BODY_BOOL

#define KORVA_BODY_INT(name, getter, setter)                                          \
    int Rigidbody_get_##name(MonoObject* self) { return Body(self).getter(); }      \
    void Rigidbody_set_##name(MonoObject* self, int value) { Body(self).setter(value); }
KORVA_BODY_INT(constraints, GetConstraints, SetConstraints)
KORVA_BODY_INT(collisionDetectionMode, GetCollisionDetectionMode, SetCollisionDetectionMode)
KORVA_BODY_INT(interpolation, GetInterpolation, SetInterpolation)
KORVA_BODY_INT(solverIterationCount, GetSolverIterationCount, SetSolverIterationCount)
#undef KORVA_BODY_INT

#define KORVA_BODY_FORCE(name)                                                                    \
    void Rigidbody_INTERNAL_CALL_##name(MonoObject* self, const Vector3f* value, int mode) { Body(self).name(*value, mode); }
KORVA_BODY_FORCE(AddForce)
KORVA_BODY_FORCE(AddRelativeForce)
KORVA_BODY_FORCE(AddTorque)
KORVA_BODY_FORCE(AddRelativeTorque)
#undef KORVA_BODY_FORCE

void Rigidbody_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position, int mode)
{
    // The force mode crosses as a plain integer here too, as in the macro above, and is
    // interpreted by the native body.
    Body(self).AddForceAtPosition(*force, *position, mode);
}

void Rigidbody_INTERNAL_CALL_AddExplosionForce(MonoObject* self, float force, const Vector3f* position, float radius, float upwards, int mode)
{
    Body(self).AddExplosionForce(force, *position, radius, upwards, mode);
}

// The vector is the return value, not an out pointer as in the property getters, so the managed
// declaration has to return it as well.
Vector3f Rigidbody_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position)
{
    // The native call also reports a squared distance. The script has no use for it, so it goes
    // into a local and is dropped.
    float squaredDistance = 0.0f;
    return Body(self).ClosestPointOnBounds(*position, squaredDistance);
}

Vector3f Rigidbody_INTERNAL_CALL_GetRelativePointVelocity(MonoObject* self, const Vector3f* point)
{
    return Body(self).GetRelativePointVelocity(*point);
}

Vector3f Rigidbody_INTERNAL_CALL_GetPointVelocity(MonoObject* self, const Vector3f* point)
{
    return Body(self).GetPointVelocity(*point);
}

void Rigidbody_INTERNAL_CALL_SetDensity(MonoObject* self, float density) { Body(self).SetDensity(density); }
void Rigidbody_INTERNAL_CALL_MovePosition(MonoObject* self, const Vector3f* position) { Body(self).MovePosition(*position); }
void Rigidbody_INTERNAL_CALL_MoveRotation(MonoObject* self, const Quaternionf* rotation) { Body(self).MoveRotation(*rotation); }
void Rigidbody_INTERNAL_CALL_Sleep(MonoObject* self) { Body(self).Sleep(); }
// Registered as a raw call like the two velocity getters, so it should remain a single read that
// does not block.
[[gnu::hot]] mono_bool Rigidbody_INTERNAL_CALL_IsSleeping(MonoObject* self) { return Body(self).IsSleeping(); }
void Rigidbody_INTERNAL_CALL_WakeUp(MonoObject* self) { Body(self).WakeUp(); }

// The body is converted first: a destroyed one raises whatever the direction.
mono_bool Rigidbody_INTERNAL_CALL_SweepTest(MonoObject* self, const Vector3f* direction, ManagedRaycastHit* hit, float distance)
{
    const Rigidbody& body = Body(self);
    // Follows the wrapper conversion, so when that raises, the hit is left untouched; from here on
    // a false result comes with a null collider.
    hit->collider = nullptr;
    Vector3f unit = *direction;
    if (!NormalizeDirection(unit))
        return false;
    NativeRaycastHit native;
    // A sweep takes no layer mask, unlike the casts on Physics.
    if (!body.SweepTest(unit, distance, native))
        return false;
    WriteHit(native, *hit);
    return true;
}

MonoArray* Rigidbody_INTERNAL_CALL_SweepTestAll(MonoObject* self, const Vector3f* direction, float distance)
{
    // Resolved first for the same reason as in SweepTest: a destroyed body raises even with a zero
    // direction, which would otherwise give an empty array.
    const Rigidbody& body = Body(self);
    Vector3f unit = *direction;
    if (!NormalizeDirection(unit))
        return EmptyHits();
    return HitsToManaged(body.SweepTestAll(unit, distance));
}

// --- Collider and its kinds ---
template <class T = Collider>
T& ColliderOf(MonoObject* self)
{
    // T selects the native type the wrapper is converted to. Members of the base class leave it at
    // Collider, while the calls of a specific kind name their own type to reach its members.
    return *ManagedWrapperToNativeOrThrow<T>(self);
}

mono_bool Collider_get_enabled(MonoObject* self) { return ColliderOf(self).GetEnabled(); }
void Collider_set_enabled(MonoObject* self, mono_bool value) { ColliderOf(self).SetEnabled(IsTrue(value)); }
MonoObject* Collider_get_attachedRigidbody(MonoObject* self) { return GetManagedWrapper(ColliderOf(self).GetAttachedRigidbody()); }
mono_bool Collider_get_isTrigger(MonoObject* self) { return ColliderOf(self).GetIsTrigger(); }
void Collider_set_isTrigger(MonoObject* self, mono_bool value) { ColliderOf(self).SetIsTrigger(IsTrue(value)); }
// Returns the stored material as it is. Collider_get_material may instead replace it with one that
// belongs to this collider, so the two must not be swapped.
MonoObject* Collider_get_sharedMaterial(MonoObject* self) { return GetManagedWrapper(ColliderOf(self).GetMaterial().Get()); }

// Serves two managed setters: the table binds both set_sharedMaterial and set_material to this
// function. Assigning a material therefore makes no copy; a separate one comes from the material
// getter.
void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    Collider& collider = ColliderOf(self);
    // Null is a valid argument and becomes instance ID 0, the empty reference, which clears the
    // material. The test comes first so that no ID is asked of a null object.
    collider.SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(material != nullptr ? GetManagedObjectInstanceID(material) : 0));
}

// A getter that may change the collider: it asks for a material that belongs to this collider and
// stores it when it differs from the present one. A script can then modify the result without
// altering a material that other colliders share.
MonoObject* Collider_get_material(MonoObject* self)
{
    Collider& collider = ColliderOf(self);
    PhysicMaterial* stored = collider.GetMaterial().Get();
    // The collider's own instance ID is passed as the owner, which ties the instance to this one
    // collider.
    PhysicMaterial* owned = PhysicMaterial::GetInstantiatedMaterial(stored, collider.GetInstanceID());
    // When the stored material comes back unchanged there is nothing to write, so the setter and
    // whatever it updates are skipped.
    if (owned != stored)
        collider.SetMaterial(owned);
    return GetManagedWrapper(owned);
}

void Collider_INTERNAL_get_bounds(MonoObject* self, ColliderBounds* value) { *value = ColliderOf(self).GetBounds(); }

Vector3f Collider_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position)
{
    float squaredDistance = 0.0f;
    return ColliderOf(self).ClosestPointOnBounds(*position, squaredDistance);
}

// Tests the ray against this one collider, whatever layer it is on; no mask is taken.
mono_bool Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const ManagedRay* ray, ManagedRaycastHit* hit, float distance)
{
    // Cleared before the wrapper is resolved, the reverse of the order in the Rigidbody sweep, so
    // the collider is null even if the conversion raises.
    hit->collider = nullptr;
    Collider& collider = ColliderOf(self);
    NativeRaycastHit native;
    // The direction is handed over as it came: NormalizeDirection is not used on this path, so a
    // zero direction is not refused here either.
    if (!collider.Raycast(ray->origin, ray->direction, distance, native))
        return false;
    WriteHit(native, *hit);
    // The very wrapper the call came through.
    hit->collider = self;
    return true;
}

// From here the calls of the collider kinds follow one pattern: resolve the wrapper as the named
// type and forward one property, with vectors by address and scalars by value.
void BoxCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = ColliderOf<BoxCollider>(self).GetCenter(); }
void BoxCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { ColliderOf<BoxCollider>(self).SetCenter(*value); }
void BoxCollider_INTERNAL_get_size(MonoObject* self, Vector3f* value) { *value = ColliderOf<BoxCollider>(self).GetSize(); }
void BoxCollider_INTERNAL_set_size(MonoObject* self, const Vector3f* value) { ColliderOf<BoxCollider>(self).SetSize(*value); }
void SphereCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = ColliderOf<SphereCollider>(self).GetCenter(); }
void SphereCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { ColliderOf<SphereCollider>(self).SetCenter(*value); }
float SphereCollider_get_radius(MonoObject* self) { return ColliderOf<SphereCollider>(self).GetRadius(); }
void SphereCollider_set_radius(MonoObject* self, float value) { ColliderOf<SphereCollider>(self).SetRadius(value); }
void CapsuleCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = ColliderOf<CapsuleCollider>(self).GetCenter(); }
void CapsuleCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { ColliderOf<CapsuleCollider>(self).SetCenter(*value); }
float CapsuleCollider_get_radius(MonoObject* self) { return ColliderOf<CapsuleCollider>(self).GetRadius(); }
void CapsuleCollider_set_radius(MonoObject* self, float value) { ColliderOf<CapsuleCollider>(self).SetRadius(value); }
float CapsuleCollider_get_height(MonoObject* self) { return ColliderOf<CapsuleCollider>(self).GetHeight(); }
void CapsuleCollider_set_height(MonoObject* self, float value) { ColliderOf<CapsuleCollider>(self).SetHeight(value); }
int CapsuleCollider_get_direction(MonoObject* self) { return ColliderOf<CapsuleCollider>(self).GetDirection(); }
// The direction is a plain integer, forwarded without a range check.
void CapsuleCollider_set_direction(MonoObject* self, int value) { ColliderOf<CapsuleCollider>(self).SetDirection(value); }
mono_bool MeshCollider_get_convex(MonoObject* self) { return ColliderOf<MeshCollider>(self).GetConvex(); }
void MeshCollider_set_convex(MonoObject* self, mono_bool value) { ColliderOf<MeshCollider>(self).SetConvex(IsTrue(value)); }
mono_bool MeshCollider_get_smoothSphereCollisions(MonoObject* self) { return ColliderOf<MeshCollider>(self).GetSmoothSphereCollisions(); }
void MeshCollider_set_smoothSphereCollisions(MonoObject* self, mono_bool value)
{
    ColliderOf<MeshCollider>(self).SetSmoothSphereCollisions(IsTrue(value));
}

MonoObject* MeshCollider_get_sharedMesh(MonoObject* self) { return GetManagedWrapper(ColliderOf<MeshCollider>(self).GetSharedMesh().Get()); }

void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    MeshCollider& collider = ColliderOf<MeshCollider>(self);
    // As with the material, null becomes instance ID 0 and clears the mesh.
    collider.SetSharedMesh(PPtr<Mesh>::FromInstanceID(mesh != nullptr ? GetManagedObjectInstanceID(mesh) : 0));
}
void RaycastCollider_INTERNAL_get_center(MonoObject* self, Vector3f* value) { *value = ColliderOf<RaycastCollider>(self).GetCenter(); }
void RaycastCollider_INTERNAL_set_center(MonoObject* self, const Vector3f* value) { ColliderOf<RaycastCollider>(self).SetCenter(*value); }
float RaycastCollider_get_length(MonoObject* self) { return ColliderOf<RaycastCollider>(self).GetLength(); }
void RaycastCollider_set_length(MonoObject* self, float value) { ColliderOf<RaycastCollider>(self).SetLength(value); }

// --- PhysicMaterial ---
PhysicMaterial& MaterialOf(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<PhysicMaterial>(self);
}

// Does the native half of the managed constructor: the managed object already exists and has no
// native material yet. The order is create, reset and awake, name, attach.
void PhysicMaterial_Internal_CreateDynamicsMaterial(MonoObject* self, MonoString* name)
{
    // The cast is valid because the class ID passed in is that of PhysicMaterial itself.
    PhysicMaterial* material =
        static_cast<PhysicMaterial*>(Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Comes before the name is set, so that the reset cannot undo it.
    ResetAndAwake(*material);
    // The temporary string lives until the end of this statement, which keeps the pointer valid
    // for the duration of the call.
    material->SetName(ManagedStringArgToStdString(name).c_str());
    // Attached last, so the managed object is linked to a material that is already set up and
    // named. Until this line a call on self has no native material to reach.
    AttachManagedWrapper(self, material);
}

// Makes the getter and setter of one float property. The first argument has to match the spelling
// used in the table at the end.
#define KORVA_MATERIAL_FLOAT(name, getter, setter)                                          \
    float PhysicMaterial_get_##name(MonoObject* self) { return MaterialOf(self).getter(); } \
    void PhysicMaterial_set_##name(MonoObject* self, float value) { MaterialOf(self).setter(value); }
KORVA_MATERIAL_FLOAT(dynamicFriction, GetDynamicFriction, SetDynamicFriction)
KORVA_MATERIAL_FLOAT(staticFriction, GetStaticFriction, SetStaticFriction)
KORVA_MATERIAL_FLOAT(bounciness, GetBounciness, SetBounciness)
KORVA_MATERIAL_FLOAT(dynamicFriction2, GetDynamicFriction2, SetDynamicFriction2)
KORVA_MATERIAL_FLOAT(staticFriction2, GetStaticFriction2, SetStaticFriction2)
#undef KORVA_MATERIAL_FLOAT
int PhysicMaterial_get_frictionCombine(MonoObject* self) { return MaterialOf(self).GetFrictionCombine(); }
// The combine modes pass as plain integers, without a range check on this side.
void PhysicMaterial_set_frictionCombine(MonoObject* self, int value) { MaterialOf(self).SetFrictionCombine(value); }
int PhysicMaterial_get_bounceCombine(MonoObject* self) { return MaterialOf(self).GetBounceCombine(); }
void PhysicMaterial_set_bounceCombine(MonoObject* self, int value) { MaterialOf(self).SetBounceCombine(value); }
void PhysicMaterial_INTERNAL_get_frictionDirection2(MonoObject* self, Vector3f* value) { *value = MaterialOf(self).GetFrictionDirection2(); }
void PhysicMaterial_INTERNAL_set_frictionDirection2(MonoObject* self, const Vector3f* value) { MaterialOf(self).SetFrictionDirection2(*value); }

// --- ConstantForce: the fields themselves ---
ConstantForce& ForceOf(MonoObject* self)
{
    return *ManagedWrapperToNativeOrThrow<ConstantForce>(self);
}

// The argument is at once the managed property, part of the function names and the native field,
// since this component is accessed without getters or setters. The component is resolved before
// the value is checked, because the refusal is reported with its instance ID; a refused value
// leaves the old one in place.
#define KORVA_FORCE_FIELD(name)                                                                          \
    void ConstantForce_INTERNAL_get_##name(MonoObject* self, Vector3f* value) { *value = ForceOf(self).name; } \
    void ConstantForce_INTERNAL_set_##name(MonoObject* self, const Vector3f* value)                        \
    {                                                                                                    \
        /* The kit refuses a force that is not finite every fixed step: refuse it once, here. */         \
        ConstantForce& component = ForceOf(self);                                                        \
        if (!RefusedNonFinite({value->x, value->y, value->z}, "ConstantForce." #name, component.GetInstanceID(), false)) \
            component.name = *value;                                                                     \
    }
// For this line the name given to the refusal is "ConstantForce.force", so a message can tell the
// four fields apart.
KORVA_FORCE_FIELD(force)
KORVA_FORCE_FIELD(relativeForce)
KORVA_FORCE_FIELD(torque)
KORVA_FORCE_FIELD(relativeTorque)
#undef KORVA_FORCE_FIELD

// A null or destroyed collider is no error here: it gives (0, 0). A terrain's coordinate is the
// hit's place across the terrain, by the sizes its collider cached.
void RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord(Vector2f* output, MonoObject* collider, const Vector2f* uv, const Vector3f* point,
                                                      int faceIndex, int uvSet)
{
    // The conversion that does not raise is used here, so the result must be tested before use.
    const Collider* native = ManagedWrapperToNative<Collider>(collider);
    // The class ID is tested before the cast below, which is valid for a terrain collider alone. A
    // terrain collider without a game object or Transform has no origin to measure from and takes
    // the general path.
    if (native != nullptr && native->GetClassID() == TerrainCollider::kClassID && native->GetGameObjectPtr() != nullptr &&
        native->GetGameObjectPtr()->GetTransformPtr() != nullptr)
    {
        // The position alone is used; a rotation or scale of the Transform does not enter the
        // result.
        const Vector3f origin = native->GetGameObjectPtr()->GetTransformPtr()->GetPosition();
        // Multiplying by the cached inverse saves a division. With an origin of (100, 0, 50), a
        // hit at x 350 and z 175 and an inverse of 0.002 on both axes, the result is (250 * 0.002,
        // 125 * 0.002) = (0.5, 0.25). Height plays no part.
        const Vector3f& inverse = static_cast<const TerrainCollider*>(native)->GetInverseSize();
        *output = Vector2f((point->x - origin.x) * inverse.x, (point->z - origin.z) * inverse.z);
        // The coordinates, face index and UV set passed in are not used on this path.
        return;
    }
    *output = CalculateRaycastTexCoord(native, *uv, *point, faceIndex, uvSet);
}
}

// Compares the structs declared above with the classes of the loaded managed assembly. They are
// written through raw pointers, so a moved field would otherwise corrupt managed memory without a
// message. It stops at the first mismatch, logs it and returns false, so one run reports at most
// one field.
bool CheckPhysicsRecordLayouts()
{
    struct Expected
    {
        const char* className;
        const char* field;
        size_t offset;
        // Tells whether the managed type is a struct, in which case the native struct has no
        // header and the reported offset needs a correction.
        bool valueType;
    };
    // A field that is added to one of these structs needs a line here to be covered. The leading
    // point fields are not listed, nor are the hit's normal or anything of ManagedRay.
    const Expected fields[] = {
        {"RaycastHit", "m_FaceID", offsetof(ManagedRaycastHit, faceIndex), true},
        {"RaycastHit", "m_Distance", offsetof(ManagedRaycastHit, distance), true},
        {"RaycastHit", "m_UV", offsetof(ManagedRaycastHit, uv), true},
        {"RaycastHit", "m_Collider", offsetof(ManagedRaycastHit, collider), true},
        {"ContactPoint", "m_Normal", offsetof(ManagedContactPoint, normal), true},
        {"ContactPoint", "m_ThisCollider", offsetof(ManagedContactPoint, thisCollider), true},
        {"ContactPoint", "m_OtherCollider", offsetof(ManagedContactPoint, otherCollider), true},
        {"Collision", "m_RelativeVelocity", offsetof(ManagedCollision, relativeVelocity), false},
        {"Collision", "m_Rigidbody", offsetof(ManagedCollision, rigidbody), false},
        {"Collision", "m_Collider", offsetof(ManagedCollision, collider), false},
        {"Collision", "m_Contacts", offsetof(ManagedCollision, contacts), false},
    };
    for (const Expected& expected : fields)
    {
        MonoClass* klass = EngineClass(expected.className);
        // A missing class gives a null field, which the test below treats like a missing or moved
        // field.
        MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, expected.field) : nullptr;
        // Value types report offsets as if boxed, after an object header.
        const size_t header = expected.valueType ? sizeof(MonoObject) : 0;
        // With 64-bit pointers the header takes 16 bytes, so the face index at 24 must be reported
        // as 40. A Collision field needs no correction, because its struct starts with the header:
        // the relative velocity is expected at 16 on both sides.
        if (field == nullptr || size_t(mono_field_get_offset(field)) != expected.offset + header)
        {
            ErrorString(std::string("The managed physics record ") + expected.className + "." + expected.field +
                        " does not match the engine's layout.");
            return false;
        }
    }
    return true;
}

// Builds the managed Collision that one side of a contact receives. The record describes both
// sides once, and the flipped flag decides which side is the receiver: the other side's body and
// collider go into the Collision, and the signs are turned to suit. The result can be null, so the
// caller has to test it.
MonoObject* ConvertContactRecordToCollision(const ContactRecord& record)
{
    // Every message of every contact: allocated from the vtables found with the common classes
    // (no class or array class looked up per message), and the new objects' fields written as
    // they are. The runtime's collector is Boehm's, whose write barriers store and nothing more.
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    // Without the classes there is nothing to allocate from, so no collision object is made.
    if (common.collisionVTable == nullptr || common.contactPointArrayVTable == nullptr)
        return nullptr;
    // flipped = 0: side 0 receives a description of side 1.
    const bool receiverIsSide1 = record.flipped;
    MonoObject* object = mono_object_new_specific(common.collisionVTable);
    // The array gets its final length here, and the loop below fills all of it. A record without
    // points gives an empty array, not null.
    MonoArray* contacts = mono_array_new_specific(common.contactPointArrayVTable, record.points.size());
    if (object == nullptr || contacts == nullptr)
        return nullptr;
    ManagedCollision& collision = *reinterpret_cast<ManagedCollision*>(object);
    // The record holds the velocity as side 1 receives it, so side 0 gets it negated: a stored (0,
    // -5, 0) reaches side 1 unchanged and side 0 as (0, 5, 0).
    collision.relativeVelocity = receiverIsSide1 ? record.relativeVelocity : -record.relativeVelocity;
    // The receiver is told about the other side, so side 1 gets the body of side 0 and the
    // reverse; the collider below follows the same rule.
    collision.rigidbody = GetManagedWrapper(receiverIsSide1 ? record.rigidbody0 : record.rigidbody1);
    collision.collider = GetManagedWrapper(receiverIsSide1 ? record.collider0 : record.collider1);
    collision.contacts = contacts;
    // A manifold's points mostly name the same two colliders: each wrapper is asked for once.
    Collider* lastColliders[2] = {nullptr, nullptr};
    // Lives for this one conversion, so no wrapper is remembered from one message to the next.
    MonoObject* lastWrappers[2] = {nullptr, nullptr};
    // The side here is a cache slot, not a side of the contact: slot 0 serves thisCollider and
    // slot 1 otherCollider. Separate slots keep the two alternating look-ups from displacing each
    // other.
    const auto wrapperOf = [&](int side, Collider* collider) {
        // The second test covers the first call, when a null collider would equal the initial
        // slot, and a slot whose wrapper came back null; in both cases the wrapper is asked for
        // again.
        if (collider != lastColliders[side] || lastWrappers[side] == nullptr)
        {
            lastColliders[side] = collider;
            lastWrappers[side] = GetManagedWrapper(collider);
        }
        return lastWrappers[side];
    };
    // The elements are contiguous structs, so the address of the first is enough and the loop can
    // index from it. With no points the loop does not run and the pointer is not used.
    ManagedContactPoint* elements = reinterpret_cast<ManagedContactPoint*>(mono_array_addr_with_size(contacts, sizeof(ManagedContactPoint), 0));
    for (size_t i = 0; i < record.points.size(); ++i)
    {
        const ContactRecordPoint& point = record.points[i];
        ManagedContactPoint& element = elements[i];
        element.point = point.point;
        // The sign rule is the opposite of the velocity's: normals are stored as side 0 receives
        // them and are negated for side 1, so (0, 1, 0) becomes (0, -1, 0) there.
        element.normal = receiverIsSide1 ? -point.normal : point.normal;
        // The receiver's own collider: collider1 of the point when side 1 receives, else
        // collider0. The next line takes the other one, which is the side that the Collision's own
        // collider field describes.
        element.thisCollider = wrapperOf(0, receiverIsSide1 ? point.collider1 : point.collider0);
        element.otherCollider = wrapperOf(1, receiverIsSide1 ? point.collider0 : point.collider1);
    }
    return object;
}

// Binds the managed method names to the functions above. The names are strings, so the compiler
// cannot notice a misspelt one.
void RegisterPhysicsInternalCalls()
{
    // Static, so the table is built once and outlives the call.
    static const InternalCall calls[] = {
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_get_gravity", Physics_INTERNAL_get_gravity),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_set_gravity", Physics_INTERNAL_set_gravity),
        KORVA_ICALL("KorvaEngine.Physics::get_minPenetrationForPenalty", Physics_get_minPenetrationForPenalty),
        KORVA_ICALL("KorvaEngine.Physics::set_minPenetrationForPenalty", Physics_set_minPenetrationForPenalty),
        KORVA_ICALL("KorvaEngine.Physics::get_bounceThreshold", Physics_get_bounceThreshold),
        KORVA_ICALL("KorvaEngine.Physics::set_bounceThreshold", Physics_set_bounceThreshold),
        KORVA_ICALL("KorvaEngine.Physics::get_sleepVelocity", Physics_get_sleepVelocity),
        KORVA_ICALL("KorvaEngine.Physics::set_sleepVelocity", Physics_set_sleepVelocity),
        KORVA_ICALL("KorvaEngine.Physics::get_sleepAngularVelocity", Physics_get_sleepAngularVelocity),
        KORVA_ICALL("KorvaEngine.Physics::set_sleepAngularVelocity", Physics_set_sleepAngularVelocity),
        KORVA_ICALL("KorvaEngine.Physics::get_maxAngularVelocity", Physics_get_maxAngularVelocity),
        KORVA_ICALL("KorvaEngine.Physics::set_maxAngularVelocity", Physics_set_maxAngularVelocity),
        KORVA_ICALL("KorvaEngine.Physics::get_solverIterationCount", Physics_get_solverIterationCount),
        KORVA_ICALL("KorvaEngine.Physics::set_solverIterationCount", Physics_set_solverIterationCount),
        KORVA_ICALL("KorvaEngine.Physics::get_penetrationPenaltyForce", Physics_get_penetrationPenaltyForce),
        KORVA_ICALL("KorvaEngine.Physics::set_penetrationPenaltyForce", Physics_set_penetrationPenaltyForce),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_Internal_Raycast", Physics_INTERNAL_CALL_Internal_Raycast),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_Internal_RaycastTest", Physics_INTERNAL_CALL_Internal_RaycastTest),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_RaycastAll", Physics_INTERNAL_CALL_RaycastAll),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", Physics_INTERNAL_CALL_Internal_CapsuleCast),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_CapsuleCastAll", Physics_INTERNAL_CALL_CapsuleCastAll),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_OverlapSphere", Physics_INTERNAL_CALL_OverlapSphere),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_CheckSphere", Physics_INTERNAL_CALL_CheckSphere),
        KORVA_ICALL("KorvaEngine.Physics::INTERNAL_CALL_CheckCapsule", Physics_INTERNAL_CALL_CheckCapsule),
        KORVA_ICALL("KorvaEngine.Physics::IgnoreCollision", Physics_IgnoreCollision),
        KORVA_ICALL("KorvaEngine.Physics::IgnoreLayerCollision", Physics_IgnoreLayerCollision),
        KORVA_ICALL("KorvaEngine.Physics::GetIgnoreLayerCollision", Physics_GetIgnoreLayerCollision),
#define KORVA_BODY_PAIR(prefix, name) \
    KORVA_ICALL("KorvaEngine.Rigidbody::" #prefix "get_" #name, Rigidbody_##prefix##get_##name), \
        KORVA_ICALL("KorvaEngine.Rigidbody::" #prefix "set_" #name, Rigidbody_##prefix##set_##name)
        // A body's velocities are read by scripts every frame, each a copy out of its actor: they go
        // in raw, as Transform's do. Its pose does not: without an actor it reads its game object's
        // Transform, a reference that may load and so wait on the loader's lock.
        KORVA_RAW_ICALL("KorvaEngine.Rigidbody::INTERNAL_get_velocity", Rigidbody_INTERNAL_get_velocity),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_set_velocity", Rigidbody_INTERNAL_set_velocity),
        KORVA_RAW_ICALL("KorvaEngine.Rigidbody::INTERNAL_get_angularVelocity", Rigidbody_INTERNAL_get_angularVelocity),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_set_angularVelocity", Rigidbody_INTERNAL_set_angularVelocity),
        KORVA_BODY_PAIR(INTERNAL_, centerOfMass), KORVA_BODY_PAIR(INTERNAL_, inertiaTensorRotation), KORVA_BODY_PAIR(INTERNAL_, inertiaTensor),
        KORVA_BODY_PAIR(INTERNAL_, position), KORVA_BODY_PAIR(INTERNAL_, rotation),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_get_worldCenterOfMass", Rigidbody_INTERNAL_get_worldCenterOfMass),
        KORVA_BODY_PAIR(, drag), KORVA_BODY_PAIR(, angularDrag), KORVA_BODY_PAIR(, mass), KORVA_BODY_PAIR(, sleepVelocity),
        KORVA_BODY_PAIR(, sleepAngularVelocity), KORVA_BODY_PAIR(, maxAngularVelocity), KORVA_BODY_PAIR(, useGravity),
        KORVA_BODY_PAIR(, isKinematic), KORVA_BODY_PAIR(, freezeRotation), KORVA_BODY_PAIR(, detectCollisions),
        KORVA_BODY_PAIR(, useConeFriction), KORVA_BODY_PAIR(, constraints), KORVA_BODY_PAIR(, collisionDetectionMode),
        KORVA_BODY_PAIR(, interpolation), KORVA_BODY_PAIR(, solverIterationCount),
#undef KORVA_BODY_PAIR
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddForce", Rigidbody_INTERNAL_CALL_AddForce),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddRelativeForce", Rigidbody_INTERNAL_CALL_AddRelativeForce),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddTorque", Rigidbody_INTERNAL_CALL_AddTorque),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddRelativeTorque", Rigidbody_INTERNAL_CALL_AddRelativeTorque),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddForceAtPosition", Rigidbody_INTERNAL_CALL_AddForceAtPosition),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_AddExplosionForce", Rigidbody_INTERNAL_CALL_AddExplosionForce),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_ClosestPointOnBounds", Rigidbody_INTERNAL_CALL_ClosestPointOnBounds),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_GetRelativePointVelocity", Rigidbody_INTERNAL_CALL_GetRelativePointVelocity),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_GetPointVelocity", Rigidbody_INTERNAL_CALL_GetPointVelocity),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_SetDensity", Rigidbody_INTERNAL_CALL_SetDensity),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_MovePosition", Rigidbody_INTERNAL_CALL_MovePosition),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_MoveRotation", Rigidbody_INTERNAL_CALL_MoveRotation),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_Sleep", Rigidbody_INTERNAL_CALL_Sleep),
        KORVA_RAW_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_IsSleeping", Rigidbody_INTERNAL_CALL_IsSleeping),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_WakeUp", Rigidbody_INTERNAL_CALL_WakeUp),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_SweepTest", Rigidbody_INTERNAL_CALL_SweepTest),
        KORVA_ICALL("KorvaEngine.Rigidbody::INTERNAL_CALL_SweepTestAll", Rigidbody_INTERNAL_CALL_SweepTestAll),
        KORVA_ICALL("KorvaEngine.Collider::get_enabled", Collider_get_enabled),
        KORVA_ICALL("KorvaEngine.Collider::set_enabled", Collider_set_enabled),
        KORVA_ICALL("KorvaEngine.Collider::get_attachedRigidbody", Collider_get_attachedRigidbody),
        KORVA_ICALL("KorvaEngine.Collider::get_isTrigger", Collider_get_isTrigger),
        KORVA_ICALL("KorvaEngine.Collider::set_isTrigger", Collider_set_isTrigger),
        KORVA_ICALL("KorvaEngine.Collider::get_sharedMaterial", Collider_get_sharedMaterial),
        KORVA_ICALL("KorvaEngine.Collider::set_sharedMaterial", Collider_set_sharedMaterial),
        KORVA_ICALL("KorvaEngine.Collider::get_material", Collider_get_material),
        KORVA_ICALL("KorvaEngine.Collider::set_material", Collider_set_sharedMaterial),
        KORVA_ICALL("KorvaEngine.Collider::INTERNAL_get_bounds", Collider_INTERNAL_get_bounds),
        KORVA_ICALL("KorvaEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds", Collider_INTERNAL_CALL_ClosestPointOnBounds),
        KORVA_ICALL("KorvaEngine.Collider::INTERNAL_CALL_Internal_Raycast", Collider_INTERNAL_CALL_Internal_Raycast),
        KORVA_ICALL("KorvaEngine.BoxCollider::INTERNAL_get_center", BoxCollider_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.BoxCollider::INTERNAL_set_center", BoxCollider_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.BoxCollider::INTERNAL_get_size", BoxCollider_INTERNAL_get_size),
        KORVA_ICALL("KorvaEngine.BoxCollider::INTERNAL_set_size", BoxCollider_INTERNAL_set_size),
        KORVA_ICALL("KorvaEngine.SphereCollider::INTERNAL_get_center", SphereCollider_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.SphereCollider::INTERNAL_set_center", SphereCollider_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.SphereCollider::get_radius", SphereCollider_get_radius),
        KORVA_ICALL("KorvaEngine.SphereCollider::set_radius", SphereCollider_set_radius),
        KORVA_ICALL("KorvaEngine.MeshCollider::get_convex", MeshCollider_get_convex),
        KORVA_ICALL("KorvaEngine.MeshCollider::set_convex", MeshCollider_set_convex),
        KORVA_ICALL("KorvaEngine.MeshCollider::get_smoothSphereCollisions", MeshCollider_get_smoothSphereCollisions),
        KORVA_ICALL("KorvaEngine.MeshCollider::set_smoothSphereCollisions", MeshCollider_set_smoothSphereCollisions),
        KORVA_ICALL("KorvaEngine.MeshCollider::get_sharedMesh", MeshCollider_get_sharedMesh),
        KORVA_ICALL("KorvaEngine.MeshCollider::set_sharedMesh", MeshCollider_set_sharedMesh),
        KORVA_ICALL("KorvaEngine.RaycastCollider::INTERNAL_get_center", RaycastCollider_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.RaycastCollider::INTERNAL_set_center", RaycastCollider_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.RaycastCollider::get_length", RaycastCollider_get_length),
        KORVA_ICALL("KorvaEngine.RaycastCollider::set_length", RaycastCollider_set_length),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::INTERNAL_get_center", CapsuleCollider_INTERNAL_get_center),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::INTERNAL_set_center", CapsuleCollider_INTERNAL_set_center),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::get_radius", CapsuleCollider_get_radius),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::set_radius", CapsuleCollider_set_radius),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::get_height", CapsuleCollider_get_height),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::set_height", CapsuleCollider_set_height),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::get_direction", CapsuleCollider_get_direction),
        KORVA_ICALL("KorvaEngine.CapsuleCollider::set_direction", CapsuleCollider_set_direction),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::Internal_CreateDynamicsMaterial", PhysicMaterial_Internal_CreateDynamicsMaterial),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_dynamicFriction", PhysicMaterial_get_dynamicFriction),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_dynamicFriction", PhysicMaterial_set_dynamicFriction),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_staticFriction", PhysicMaterial_get_staticFriction),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_staticFriction", PhysicMaterial_set_staticFriction),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_bounciness", PhysicMaterial_get_bounciness),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_bounciness", PhysicMaterial_set_bounciness),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_dynamicFriction2", PhysicMaterial_get_dynamicFriction2),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_dynamicFriction2", PhysicMaterial_set_dynamicFriction2),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_staticFriction2", PhysicMaterial_get_staticFriction2),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_staticFriction2", PhysicMaterial_set_staticFriction2),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_frictionCombine", PhysicMaterial_get_frictionCombine),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_frictionCombine", PhysicMaterial_set_frictionCombine),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::get_bounceCombine", PhysicMaterial_get_bounceCombine),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::set_bounceCombine", PhysicMaterial_set_bounceCombine),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::INTERNAL_get_frictionDirection2", PhysicMaterial_INTERNAL_get_frictionDirection2),
        KORVA_ICALL("KorvaEngine.PhysicMaterial::INTERNAL_set_frictionDirection2", PhysicMaterial_INTERNAL_set_frictionDirection2),
        KORVA_ICALL("KorvaEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord", RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord),
#define KORVA_FORCE_PAIR(name)                                                                         \
    KORVA_ICALL("KorvaEngine.ConstantForce::INTERNAL_get_" #name, ConstantForce_INTERNAL_get_##name), \
        KORVA_ICALL("KorvaEngine.ConstantForce::INTERNAL_set_" #name, ConstantForce_INTERNAL_set_##name)
        KORVA_FORCE_PAIR(force), KORVA_FORCE_PAIR(relativeForce), KORVA_FORCE_PAIR(torque), KORVA_FORCE_PAIR(relativeTorque),
#undef KORVA_FORCE_PAIR
    };
    RegisterInternalCalls(calls);
}
