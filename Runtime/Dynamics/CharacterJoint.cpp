/*
 * Builds and edits a six-degree kit joint from the limits, axes and drive that the component
 * stores. CreateJoint fills a whole description, lets the base class finalize it and create the
 * joint, then aims the drive at the object's current rotation. Most setters refuse bad input,
 * store the value, then patch the live joint's description through ReloadLimited, while the two
 * drive targets go straight to the kit joint. GetGlobalJointFrame also records m_FrameRotation,
 * which UpdateDriveOrientation needs to express the target for the kit.
 */
#include "Runtime/Dynamics/CharacterJoint.h"

#include <algorithm>
#include <utility>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(CharacterJoint, false)
IMPLEMENT_OBJECT_SERIALIZE(CharacterJoint)

kit::KitSoftLimitDesc KitAngularLimit(const SoftJointLimit& limit)
{
    return kit::KitSoftLimitDesc{DegreesToKit(limit.limit), limit.bounciness, limit.spring, limit.damper};
}

kit::KitJointDriveDesc KitDrive(const JointDrive& drive)
{
    return kit::KitJointDriveDesc{drive.mode, drive.positionSpring, drive.positionDamper, drive.maximumForce};
}

kit::KitSoftLimitPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high)
{
    kit::KitSoftLimitPairDesc pair{KitAngularLimit(low), KitAngularLimit(high)};
    // Compares the converted angles and swaps whole records, so bounciness, spring and damper stay
    // with their own angle. A low limit of 30 and a high one of -10 still reach the kit in
    // ascending order.
    if (pair.low.value > pair.high.value)
        std::swap(pair.low, pair.high);
    return pair;
}

// The order of the calls is the order of the stored fields. The target rotation, the target
// angular velocity and the drive are not among them.
template <class TransferFunction>
void CharacterJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferAnchorAndAxis(transfer);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferBreakLimits(transfer);
}

void CharacterJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit = SoftJointLimit{-20.0f, 0.0f, 0.0f, 0.0f};
    m_HighTwistLimit = SoftJointLimit{70.0f, 0.0f, 0.0f, 0.0f};
    m_Swing1Limit = SoftJointLimit{40.0f, 0.0f, 0.0f, 0.0f};
    m_Swing2Limit = SoftJointLimit{0.0f, 0.0f, 0.0f, 0.0f};
}

void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    // Has to run before the clamps: std::clamp hands NaN back unchanged, because both of its
    // comparisons are false.
    for (SoftJointLimit* limit : {&m_LowTwistLimit, &m_HighTwistLimit, &m_Swing1Limit, &m_Swing2Limit})
        ZeroNonFinite(*limit);
    // The two twist limits are clamped separately and may still be in descending order, which
    // KitTwistLimits settles. A twist of 200 becomes 180, a swing of -10 becomes 0.
    m_LowTwistLimit.limit = std::clamp(m_LowTwistLimit.limit, -180.0f, 180.0f);
    m_HighTwistLimit.limit = std::clamp(m_HighTwistLimit.limit, -180.0f, 180.0f);
    m_Swing1Limit.limit = std::clamp(m_Swing1Limit.limit, 0.0f, 180.0f);
    m_Swing2Limit.limit = std::clamp(m_Swing2Limit.limit, 0.0f, 180.0f);
}

// More than a getter: besides the world anchor, axis and normal it refreshes m_FrameRotation from
// the object's present rotation. A drive orientation computed earlier used the older frame.
void CharacterJoint::GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    // The threshold is on the squared length, so an axis shorter than about 0.003 is replaced by x
    // before it is normalised.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f swing = m_SwingAxis;
    OrthoNormalize(localAxis, swing);
    anchor = transform.TransformPoint(m_Anchor);
    axis = transform.TransformDirection(localAxis);
    normal = transform.TransformDirection(swing);
    const Vector3f third = Cross(axis, normal);
    Matrix3x3f rows;
    // The rows are the joint's axis, normal and their cross product in world space, an orthonormal
    // set that can be turned into a quaternion.
    const Vector3f* basis[3] = {&axis, &normal, &third};
    for (int row = 0; row < 3; ++row)
    {
        rows.Get(row, 0) = basis[row]->x;
        rows.Get(row, 1) = basis[row]->y;
        rows.Get(row, 2) = basis[row]->z;
    }
    Quaternionf frame;
    MatrixToQuaternion(rows, frame);
    m_FrameRotation = frame * Conjugate(transform.GetRotation());
}

void CharacterJoint::FillTwist(kit::KitJointDesc& desc) const
{
    desc.d6.twistLimit = KitTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
}

// One stored drive fills the swing, twist and slerp slots, so they cannot differ.
void CharacterJoint::FillDrives(kit::KitJointDesc& desc) const
{
    // The drive reaches the kit with its own mode.
    desc.d6.swingDrive = desc.d6.twistDrive = desc.d6.slerpDrive = KitDrive(m_RotationDrive);
}

void CharacterJoint::CreateJoint()
{
    kit::KitJointDesc desc = SavedOrDefaultDesc(kit::kJointD6);
    // A reference into desc, so writes through d6 and the Fill helpers land in the same record.
    kit::KitD6JointDesc& d6 = desc.d6;
    d6.xMotion = d6.yMotion = d6.zMotion = kit::kD6MotionLocked;
    FillTwist(desc);
    d6.swing1Limit = KitAngularLimit(m_Swing1Limit);
    d6.swing2Limit = KitAngularLimit(m_Swing2Limit);
    d6.swing1Motion = d6.swing2Motion = d6.twistMotion = kit::kD6MotionLimited;
    d6.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    // Plain assignment: flags that the saved description held are replaced.
    d6.flags = kit::kD6SlerpDrive;
    FillDrives(desc);
    if (!FinalizeJointDesc(desc, 0))
        return;
    LoadOrCreate(desc);
    // Must follow LoadOrCreate, because SetTargetRotation drops its value while m_Joint is null.
    // Each creation therefore replaces the earlier target with the object's current rotation.
    SetTargetRotation(GetGameObject().GetTransformPtr()->GetRotation());
}

template <class Change>
void CharacterJoint::ReloadLimited(Change change)
{
    Reload([&](kit::KitJointDesc& desc) {
        desc.d6.swing1Motion = desc.d6.swing2Motion = desc.d6.twistMotion = kit::kD6MotionLimited;
        change(desc);
    });
}

void CharacterJoint::SetAxis(const Vector3f& axis)
{
    if (Refused("CharacterJoint.axis", axis))
        return;
    // Stored even when the object is inactive; just the reload depends on IsActive.
    m_Axis = axis;
    if (IsActive())
        ReloadLimited([&](kit::KitJointDesc& desc) { SetupAxes(desc, 1); });
}

void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    if (Refused("CharacterJoint.swingAxis", axis))
        return;
    m_SwingAxis = axis;
    if (IsActive())
        ReloadLimited([&](kit::KitJointDesc& desc) { SetupAxes(desc, 1); });
}

void CharacterJoint::SetAnchor(const Vector3f& anchor)
{
    if (Refused("CharacterJoint.anchor", anchor))
        return;
    m_Anchor = anchor;
    if (IsActive())
        ReloadLimited([&](kit::KitJointDesc& desc) { SetupAxes(desc, 2); });
}

void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    if (Refused("CharacterJoint.lowTwistLimit", limit))
        return;
    // The member is written before the reload because FillTwist reads both twist limits from the
    // members, not from the argument.
    m_LowTwistLimit = limit;
    ReloadLimited([&](kit::KitJointDesc& desc) { FillTwist(desc); });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    if (Refused("CharacterJoint.highTwistLimit", limit))
        return;
    m_HighTwistLimit = limit;
    ReloadLimited([&](kit::KitJointDesc& desc) { FillTwist(desc); });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    if (Refused("CharacterJoint.swing1Limit", limit))
        return;
    m_Swing1Limit = limit;
    ReloadLimited([&](kit::KitJointDesc& desc) { desc.d6.swing1Limit = KitAngularLimit(m_Swing1Limit); });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    if (Refused("CharacterJoint.swing2Limit", limit))
        return;
    m_Swing2Limit = limit;
    ReloadLimited([&](kit::KitJointDesc& desc) { desc.d6.swing2Limit = KitAngularLimit(m_Swing2Limit); });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    if (Refused("CharacterJoint.rotationDrive", drive))
        return;
    m_RotationDrive = drive;
    ReloadLimited([&](kit::KitJointDesc& desc) { FillDrives(desc); });
}

void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    if (Refused("CharacterJoint.targetAngularVelocity", velocity))
        return;
    m_TargetAngularVelocity = velocity;
    // No reload is needed for this value. Without a joint it waits in the member until CreateJoint
    // copies it into the description.
    if (m_Joint != nullptr)
        m_Joint->setDriveAngularVelocity(ToKit(velocity));
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (Refused("CharacterJoint.targetRotation", {rotation.x, rotation.y, rotation.z, rotation.w}))
        return;
    if (m_Joint == nullptr)
        return;
    const float length = Magnitude(rotation);
    m_TargetRotation = length < 1e-5f ? Quaternionf(0.0f, 0.0f, 0.0f, 1.0f) : rotation / length;
    UpdateDriveOrientation();
}

void CharacterJoint::UpdateDriveOrientation()
{
    // Conjugates the target and carries it into the joint's frame by multiplying with
    // m_FrameRotation on both sides. An identity target gives F * 1 * conj(F), which is identity
    // again for a unit F.
    if (m_Joint != nullptr)
        m_Joint->setDriveOrientation(ToKit(m_FrameRotation * Conjugate(m_TargetRotation) * Conjugate(m_FrameRotation)));
}
