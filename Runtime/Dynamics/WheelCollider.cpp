/*
 * Keeps a wheel's settings as members and mirrors them into a kit wheel shape, which exists only
 * while a rigid body is attached. Each settings setter refuses bad values, stores the new one and,
 * if Wheel() finds a live wheel, passes it on and wakes the body. CreateShape builds the whole
 * descriptor from the same members, so values set without a shape take effect later. Torques and
 * steering have no member: they are read from and written to the kit wheel directly. Lengths go to
 * the kit scaled by the transform, so raw members must not be passed to it.
 */
#include "Runtime/Dynamics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Platform/PhysicsKit/KitWheel.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer/LocalBounds.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/NaNRefusal.h"

IMPLEMENT_CLASS(WheelCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(WheelCollider)

namespace
{
constexpr float kMinimumSize = 1e-5f;
// Bounds the inverse mass given to the kit at about 100000.
constexpr float kMinimumMass = 1e-5f;
// The scene material without friction that the physics manager makes with the scene.
constexpr uint16_t kFrictionlessMaterial = 2;
// The slips reach the curves as velocities.
constexpr unsigned kWheelFlags = kit::kWheelInputLateralSlipVelocity | kit::kWheelInputLongitudinalSlipVelocity;

kit::KitSpringDesc ToKit(const JointSpring& spring)
{
    return kit::KitSpringDesc{spring.spring, spring.damper, spring.targetPosition};
}

// The braces fill the kit struct by position, so the order must follow its declaration; with
// nothing but floats, a swap would compile unnoticed.
kit::KitTireFunctionDesc ToKit(const WheelFrictionCurve& curve)
{
    return kit::KitTireFunctionDesc{curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue, curve.stiffnessFactor};
}

bool SameSpring(const JointSpring& a, const JointSpring& b)
{
    return a.spring == b.spring && a.damper == b.damper && a.targetPosition == b.targetPosition;
}

// Same numbers as the member initialisers of WheelFrictionCurve; keep the two in step, since this
// one serves resets and the load check.
constexpr WheelFrictionCurve kDefaultCurve{1.0f, 20000.0f, 2.0f, 10000.0f, 1.0f};
}

template <class TransferFunction>
void WheelCollider::Transfer(TransferFunction& transfer)
{
    // No material and no trigger flag: a wheel has neither.
    Component::Transfer(transfer);
    transfer.Transfer(m_Center, "m_Center", 0x200000);
    transfer.Transfer(m_Radius, "m_Radius", 2048);
    transfer.Transfer(m_SuspensionDistance, "m_SuspensionDistance", 2048);
    transfer.Transfer(m_SuspensionSpring, "m_SuspensionSpring", 2048);
    transfer.Transfer(m_Mass, "m_Mass", 2048);
    transfer.Transfer(m_ForwardFriction, "m_ForwardFriction");
    transfer.Transfer(m_SidewaysFriction, "m_SidewaysFriction");
    transfer.Transfer(m_Enabled, "m_Enabled", 257);
    transfer.Align();
}

void WheelCollider::ResetToDefaults()
{
    // Only the members are written here; a live wheel is not told, unlike in ResetFromOwner, which
    // goes through the setters.
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_SuspensionSpring = JointSpring{1.0f, 0.0f, 0.0f};
    m_ForwardFriction = kDefaultCurve;
    m_SidewaysFriction = kDefaultCurve;
    m_Radius = 1.0f;
    m_SuspensionDistance = 0.1f;
    m_Mass = 1.0f;
}

void WheelCollider::ResetFromOwner()
{
    AABB box;
    if (GetGameObjectPtr() != nullptr && GetLocalAABBFromRendererOrMesh(GetGameObject(), box))
    {
        SetCenter(box.GetCenter());
        // Only the box's height counts: a y extent of 0.4 gives radius 0.4 and travel 0.04. Mass
        // and suspension spring keep their values.
        SetRadius(box.GetExtent().y);
        SetSuspensionDistance(0.1f * box.GetExtent().y);
    }
    else
    {
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
        SetRadius(1.0f);
        SetSuspensionDistance(0.1f);
    }
    SetForwardFriction(kDefaultCurve);
    SetSidewaysFriction(kDefaultCurve);
}

void WheelCollider::CheckConsistency()
{
    Super::CheckConsistency();
    // A value that is not finite made the kit refuse the wheel; each takes its default.
    RestoreIfNotFinite(m_Center, Vector3f(0.0f, 0.0f, 0.0f));
    RestoreIfNotFinite(m_Radius, 1.0f);
    RestoreIfNotFinite(m_SuspensionDistance, 0.1f);
    RestoreIfNotFinite(m_SuspensionSpring.spring, 1.0f);
    RestoreIfNotFinite(m_SuspensionSpring.damper, 0.0f);
    RestoreIfNotFinite(m_SuspensionSpring.targetPosition, 0.0f);
    RestoreIfNotFinite(m_Mass, 1.0f);
    // Each number is checked by itself, so one bad value does not cost the curve its other four.
    for (WheelFrictionCurve* curve : {&m_ForwardFriction, &m_SidewaysFriction})
    {
        RestoreIfNotFinite(curve->extremumSlip, kDefaultCurve.extremumSlip);
        RestoreIfNotFinite(curve->extremumValue, kDefaultCurve.extremumValue);
        RestoreIfNotFinite(curve->asymptoteSlip, kDefaultCurve.asymptoteSlip);
        RestoreIfNotFinite(curve->asymptoteValue, kDefaultCurve.asymptoteValue);
        RestoreIfNotFinite(curve->stiffnessFactor, kDefaultCurve.stiffnessFactor);
    }
}

void WheelCollider::AwakeFromLoad(int awakeMode)
{
    // Loaded values reach an existing shape.
    if (kit::KitWheel* wheel = Wheel())
    {
        TransformChanged(kPositionAndRotationChanged);
        // The pose update can leave the collider with another shape or none, so the pointer
        // fetched before it must not be used again.
        if ((wheel = Wheel()) != nullptr)
        {
            GetShape()->setRadius(GetScaledRadius());
            wheel->setSuspensionTravel(GetScaledSuspensionDistance());
            wheel->setSuspension(ToKit(m_SuspensionSpring));
            wheel->setLongitudalTireForceFunction(ToKit(m_ForwardFriction));
            wheel->setLateralTireForceFunction(ToKit(m_SidewaysFriction));
            // The clamp is written back so that member and kit agree: a loaded mass of 0 becomes
            // 1e-5 instead of causing a division by zero.
            m_Mass = std::max(kMinimumMass, m_Mass);
            wheel->setInverseWheelMass(1.0f / m_Mass);
            WakeUp();
        }
    }
    Super::AwakeFromLoad(awakeMode);
    // The collider's awake gives an existing shape the physic material: a wheel keeps the scene's
    // frictionless one, its tire functions being its friction.
    if (GetShape() != nullptr)
        GetShape()->setMaterial(kFrictionlessMaterial);
}

// Callers use this as their test for a live wheel. A result that is not null also means GetShape()
// may be dereferenced until the next pose update or release.
kit::KitWheel* WheelCollider::Wheel() const
{
    return GetShape() != nullptr ? GetShape()->getWheel() : nullptr;
}

// Needs an existing shape, as GetShape() is dereferenced untested. A sleeping body is not
// simulated, so without this call a new setting would show no effect until something else woke it.
void WheelCollider::WakeUp()
{
    kit::KitActor& actor = GetShape()->getActor();
    if (actor.isDynamic())
        actor.wakeUp(0.39999998f);
}

float WheelCollider::GetScaledRadius() const
{
    // Width and depth scale are ignored, unlike the sphere collider, which takes the largest axis:
    // radius 0.5 under scale (3, -2, 1) gives 1.
    return std::max(std::fabs(m_Radius * GetGameObject().GetTransformPtr()->GetLossyScale().y), kMinimumSize);
}

float WheelCollider::GetScaledSuspensionDistance() const
{
    return std::max(std::fabs(m_SuspensionDistance * GetGameObject().GetTransformPtr()->GetLossyScale().y), kMinimumSize);
}

// The live kit wheel takes what it is given, but refuses to be built again from a value that is
// not finite (the object reactivated): such values are refused here.
void WheelCollider::SetCenter(const Vector3f& center)
{
    if (RefusedNonFinite({center.x, center.y, center.z}, "WheelCollider.center", GetInstanceID(), false))
        return;
    // Comes before the wake-up on purpose of effect: sending the same centre again neither moves
    // the shape nor keeps a resting body awake. The other setters with this test gain the same.
    if (center == m_Center)
        return;
    m_Center = center;
    if (Wheel() == nullptr)
        return;
    // The centre is part of the shape's pose rather than a wheel setting, so the pose update
    // carries it to the kit.
    TransformChanged(kPositionAndRotationChanged);
    WakeUp();
}

void WheelCollider::SetRadius(float radius)
{
    if (RefusedNonFinite({radius}, "WheelCollider.radius", GetInstanceID(), false))
        return;
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (Wheel() == nullptr)
        return;
    // The kit gets the scaled radius computed from the member just stored, not the argument.
    GetShape()->setRadius(GetScaledRadius());
    WakeUp();
}

void WheelCollider::SetSuspensionDistance(float distance)
{
    if (RefusedNonFinite({distance}, "WheelCollider.suspensionDistance", GetInstanceID(), false))
        return;
    if (distance == m_SuspensionDistance)
        return;
    m_SuspensionDistance = distance;
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setSuspensionTravel(GetScaledSuspensionDistance());
        WakeUp();
    }
}

void WheelCollider::SetSuspensionSpring(const JointSpring& spring)
{
    if (RefusedNonFinite({spring.spring, spring.damper, spring.targetPosition}, "WheelCollider.suspensionSpring", GetInstanceID(), false))
        return;
    // Compares exactly, field by field; any difference, however small, counts as a change.
    if (SameSpring(spring, m_SuspensionSpring))
        return;
    m_SuspensionSpring = spring;
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setSuspension(ToKit(spring));
        WakeUp();
    }
}

void WheelCollider::SetForwardFriction(const WheelFrictionCurve& curve)
{
    if (RefusedNonFinite({curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue, curve.stiffnessFactor},
                         "WheelCollider.forwardFriction", GetInstanceID(), false))
        return;
    if (curve == m_ForwardFriction)
        return;
    m_ForwardFriction = curve;
    if (kit::KitWheel* wheel = Wheel())
    {
        // Forward friction drives the kit's longitudinal tire function, sideways friction the
        // lateral one; CreateShape and AwakeFromLoad must keep the same pairing.
        wheel->setLongitudalTireForceFunction(ToKit(curve));
        WakeUp();
    }
}

void WheelCollider::SetSidewaysFriction(const WheelFrictionCurve& curve)
{
    if (RefusedNonFinite({curve.extremumSlip, curve.extremumValue, curve.asymptoteSlip, curve.asymptoteValue, curve.stiffnessFactor},
                         "WheelCollider.sidewaysFriction", GetInstanceID(), false))
        return;
    if (curve == m_SidewaysFriction)
        return;
    m_SidewaysFriction = curve;
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setLateralTireForceFunction(ToKit(curve));
        WakeUp();
    }
}

void WheelCollider::SetMass(float mass)
{
    // Never 0 or below: the kit takes the inverse (of an infinite mass, 0, which it refuses).
    if (RefusedNonFinite({mass}, "WheelCollider.mass", GetInstanceID(), false))
        return;
    // A mass of -2 is stored as 1e-5, and GetMass returns that. Unlike the setters above, an equal
    // mass does not return early: the inverse is sent again and the body woken.
    if (mass != m_Mass)
        m_Mass = std::max(kMinimumMass, mass);
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setInverseWheelMass(1.0f / m_Mass);
        WakeUp();
    }
}

float WheelCollider::GetMotorTorque() const
{
    const kit::KitWheel* wheel = Wheel();
    // Without a live wheel there is no torque to report, hence 0; the collider keeps no copy.
    return wheel != nullptr ? wheel->getMotorTorque() : 0.0f;
}

void WheelCollider::SetMotorTorque(float torque)
{
    if (RefusedNaN(torque, "WheelCollider.motorTorque", GetInstanceID(), false))
        return;
    // A torque set while there is no wheel is dropped, not remembered, so callers must set it
    // again once the shape exists.
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setMotorTorque(torque);
        WakeUp();
    }
}

float WheelCollider::GetBrakeTorque() const
{
    const kit::KitWheel* wheel = Wheel();
    return wheel != nullptr ? wheel->getBrakeTorque() : 0.0f;
}

void WheelCollider::SetBrakeTorque(float torque)
{
    if (RefusedNaN(torque, "WheelCollider.brakeTorque", GetInstanceID(), false))
        return;
    if (kit::KitWheel* wheel = Wheel())
    {
        wheel->setBrakeTorque(torque);
        WakeUp();
    }
}

float WheelCollider::GetSteerAngle() const
{
    const kit::KitWheel* wheel = Wheel();
    // The kit holds radians: 1.5707964 × 0.5 / 3.1415927 × 360 gives 90 degrees.
    return wheel != nullptr ? wheel->getSteerAngle() * 0.5f / 3.1415927f * 360.0f : 0.0f;
}

void WheelCollider::SetSteerAngle(float degrees)
{
    if (RefusedNaN(degrees, "WheelCollider.steerAngle", GetInstanceID(), false))
        return;
    if (kit::KitWheel* wheel = Wheel())
    {
        // The inverse of the getter's conversion: 90 / 360 × 2 × 3.1415927 gives 1.5707964
        // radians. Like the torques, the angle is lost without a live wheel.
        wheel->setSteerAngle(degrees / 360.0f * 2.0f * 3.1415927f);
        WakeUp();
    }
}

float WheelCollider::GetRpm() const
{
    const kit::KitWheel* wheel = Wheel();
    // Radians per second over 2π are turns per second, times 60 turns per minute: an axle speed of
    // 62.83 gives about 600. The sum is done in double and rounded to float once.
    return wheel != nullptr ? float(double(wheel->getAxleSpeed()) / 6.2831854820251465 * 60.0) : 0.0f;
}

bool WheelCollider::IsGrounded() const
{
    const kit::KitWheel* wheel = Wheel();
    kit::KitWheelContactData contact;
    // The answer is whether a ground shape comes back; the contact data is only there because the
    // call fills it.
    return wheel != nullptr && wheel->getContact(contact) != nullptr;
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const
{
    const kit::KitWheel* wheel = Wheel();
    if (wheel == nullptr)
        return false;
    kit::KitWheelContactData contact;
    const kit::KitShape* ground = wheel->getContact(contact);
    if (ground == nullptr)
        return false;
    hit.point = FromKit(contact.contactPoint);
    hit.normal = FromKit(contact.contactNormal);
    hit.forwardDir = FromKit(contact.longitudalDirection);
    hit.sidewaysDir = FromKit(contact.lateralDirection);
    hit.force = contact.contactForce;
    hit.forwardSlip = contact.longitudalSlip;
    hit.sidewaysSlip = contact.lateralSlip;
    // The cast is unchecked: a shape's userData must hold a Collider pointer. The hit does not own
    // the collider, so it is valid only while that collider lives.
    hit.collider = static_cast<Collider*>(ground->userData);
    return true;
}

void WheelCollider::CreateShape(Rigidbody* ignore)
{
    // The old shape goes first, and with it the wheel's torques and steering angle; they are not
    // carried over.
    ReleaseShape();
    kit::KitShapeDesc desc;
    desc.type = kit::kShapeWheel;
    desc.materialIndex = kFrictionlessMaterial;
    desc.radius = GetScaledRadius();
    desc.wheel.suspensionTravel = GetScaledSuspensionDistance();
    desc.wheel.suspension = ToKit(m_SuspensionSpring);
    desc.wheel.longitudalTireForceFunction = ToKit(m_ForwardFriction);
    desc.wheel.lateralTireForceFunction = ToKit(m_SidewaysFriction);
    // CheckConsistency replaces only values that are not finite, so a loaded mass of 0 can arrive
    // here; the clamp avoids dividing by it and leaves the member alone.
    desc.wheel.inverseWheelMass = 1.0f / std::max(kMinimumMass, m_Mass);
    desc.wheel.wheelFlags = kWheelFlags;
    // A wheel is never a trigger.
    m_IsTrigger = false;
    // Without a body the collider ends up with no shape at all, the former one being released
    // above. Wheel() then returns null and the setters merely store.
    if (FindAttachedRigidbody(ignore) == nullptr)
    {
        ErrorStringObject("WheelCollider requires an attached Rigidbody to function.", GetInstanceID());
        return;
    }
    FinishCreateShape(desc, false, ignore);
}

void WheelCollider::UpdateShapeSize()
{
    kit::KitWheel* wheel = Wheel();
    if (wheel == nullptr)
        return;
    // Radius and travel both depend on the y scale, so a size change must refresh the two
    // together.
    GetShape()->setRadius(GetScaledRadius());
    wheel->setSuspensionTravel(GetScaledSuspensionDistance());
    WakeUp();
}

bool WheelCollider::GetShapePose(const Transform& body, kit::Pose& pose)
{
    return GetShapePoseWithCenter(body, m_Center, pose);
}

void WheelCollider::SyncGlobalPose()
{
    SyncGlobalPoseWithCenter(m_Center);
}

void WheelCollider::TransformChanged(int changeMask)
{
    if (GetShape() == nullptr)
    {
        Collider::TransformChanged(changeMask);
        return;
    }
    // Re-attached on a parent change like every collider; a wheel adds no mass.
    UpdatePoseAfterTransformChange(changeMask, false);
    // The update may have removed the shape, and WakeUp would dereference null.
    if (GetShape() != nullptr)
        WakeUp();
}
