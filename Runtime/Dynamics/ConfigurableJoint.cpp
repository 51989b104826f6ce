/*
 * Fills the kit's six-degree joint description from the component's members and keeps a live kit
 * joint in step with them. Creation starts from a saved or default description, writes the
 * settings into it, finalizes it with the own body's slot and then loads or creates the joint.
 * Later changes take one of three paths: Reload edits the description in place, a target setter
 * calls the kit joint directly, and RecreateJoint tears the joint down and builds it again.
 * Members are stored whether or not a kit joint exists, so the next creation picks them up.
 */
#include "Runtime/Dynamics/ConfigurableJoint.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/CharacterJoint.h"
#include "Runtime/Dynamics/PhysicsConversion.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(ConfigurableJoint, false)
IMPLEMENT_OBJECT_SERIALIZE(ConfigurableJoint)

template <class TransferFunction>
void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TransferConnectedBody(transfer);
    TransferAnchorAndAxis(transfer);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    transfer.Transfer(m_SwapBodies, "m_SwapBodies");
    // The two bools above need not end on an aligned offset, so alignment is restored before the
    // break limits follow.
    transfer.Align();
    TransferBreakLimits(transfer);
}

// These values repeat the member initializers in the header, so a default changed in one place has
// to be changed in the other.
void ConfigurableJoint::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_XMotion = m_YMotion = m_ZMotion = 2;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = 2;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    m_XDrive = m_YDrive = m_ZDrive = m_AngularYZDrive = m_AngularXDrive = m_SlerpDrive = JointDrive{0, 0.0f, 0.0f, FLT_MAX};
    m_ProjectionMode = 0;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = 0;
    m_ConfiguredInWorldSpace = false;
    m_SwapBodies = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
}

void ConfigurableJoint::CheckConsistency()
{
    Super::CheckConsistency();
    for (SoftJointLimit* limit : {&m_LinearLimit, &m_LowAngularXLimit, &m_HighAngularXLimit, &m_AngularYLimit, &m_AngularZLimit})
        ZeroNonFinite(*limit);
    // The FLT_MAX that a default drive carries is finite, so it passes this check unchanged.
    for (JointDrive* drive : {&m_XDrive, &m_YDrive, &m_ZDrive, &m_AngularXDrive, &m_AngularYZDrive, &m_SlerpDrive})
        ZeroNonFinite(*drive);
    for (Vector3f* target : {&m_TargetPosition, &m_TargetVelocity, &m_TargetAngularVelocity})
        ZeroNonFinite({&target->x, &target->y, &target->z});
    // One bad component replaces the whole quaternion: zeroing components one by one could leave
    // (0, 0, 0, 0), which is no rotation.
    if (!IsFinite(m_TargetRotation))
        m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    ZeroNonFinite({&m_ProjectionDistance, &m_ProjectionAngle});
}

// Gives the anchor in world space and two perpendicular unit directions for the axes. The
// world-space setting affects only the axes; the anchor goes through the transform in either case.
void ConfigurableJoint::GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal)
{
    const Transform& transform = *GetGameObject().GetTransformPtr();
    // The threshold is on the squared length, so an axis shorter than about 0.0032 gives way to X:
    // (0.003, 0, 0) has 0.000009 and is replaced, (0.004, 0, 0) has 0.000016 and is kept.
    Vector3f localAxis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1.0f, 0.0f, 0.0f) : m_Axis;
    Vector3f secondary = m_SecondaryAxis;
    // Works on local copies, so the stored axes stay as the user set them, neither normalised nor
    // made perpendicular.
    OrthoNormalize(localAxis, secondary);
    anchor = transform.TransformPoint(m_Anchor);
    axis = m_ConfiguredInWorldSpace ? localAxis : transform.TransformDirection(localAxis);
    normal = m_ConfiguredInWorldSpace ? secondary : transform.TransformDirection(secondary);
}

// The component names rotations by axis, the kit by twist and swing: angular X becomes twist, Y
// swing 1 and Z swing 2. Limits, motions and drives have to follow the same mapping.
void ConfigurableJoint::SetupD6Desc(kit::KitJointDesc& desc) const
{
    kit::KitD6JointDesc& d6 = desc.d6;
    d6.xMotion = m_XMotion;
    d6.yMotion = m_YMotion;
    d6.zMotion = m_ZMotion;
    d6.twistMotion = m_AngularXMotion;
    d6.swing1Motion = m_AngularYMotion;
    d6.swing2Motion = m_AngularZMotion;
    // The linear limit is copied field by field, while the angular limits below go through
    // conversion helpers.
    d6.linearLimit = kit::KitSoftLimitDesc{m_LinearLimit.limit, m_LinearLimit.bounciness, m_LinearLimit.spring, m_LinearLimit.damper};
    d6.swing1Limit = KitAngularLimit(m_AngularYLimit);
    d6.swing2Limit = KitAngularLimit(m_AngularZLimit);
    // The kit has one twist limit with two ends, so the low and high X limits are always sent
    // together.
    d6.twistLimit = KitTwistLimits(m_LowAngularXLimit, m_HighAngularXLimit);
    d6.xDrive = KitDrive(m_XDrive);
    d6.yDrive = KitDrive(m_YDrive);
    d6.zDrive = KitDrive(m_ZDrive);
    // Y and Z share this one swing drive; the kit description has no separate drive for each.
    d6.swingDrive = KitDrive(m_AngularYZDrive);
    d6.twistDrive = KitDrive(m_AngularXDrive);
    d6.slerpDrive = KitDrive(m_SlerpDrive);
    d6.projectionMode = m_ProjectionMode;
    d6.projectionDistance = m_ProjectionDistance;
    d6.projectionAngle = DegreesToKit(m_ProjectionAngle);
    // Assigns the whole flag word, so flags already in a saved description are dropped and
    // returning to mode 0 clears the slerp bit.
    d6.flags = m_RotationDriveMode != 0 ? unsigned(kit::kD6SlerpDrive) : 0u;
    d6.drivePosition = ToKit(m_TargetPosition);
    d6.driveOrientation = ToKit(m_TargetRotation);
    d6.driveLinearVelocity = ToKit(m_TargetVelocity);
    d6.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::CreateJoint()
{
    // The settings go in after the saved or default description is fetched, so current members win
    // over saved values. No joint is made if finalizing returns false.
    kit::KitJointDesc desc = SavedOrDefaultDesc(kit::kJointD6);
    SetupD6Desc(desc);
    // With swapped bodies the own body's frames sit in slot 1.
    if (FinalizeJointDesc(desc, OwnSlot()))
        LoadOrCreate(desc);
}

// Does nothing without a kit joint or once the joint is broken. The changed member is kept all the
// same and reaches the kit when CreateJoint next runs.
void ConfigurableJoint::UpdateFromSettings()
{
    if (m_Joint == nullptr || m_Joint->getState() == kit::kJointBroken)
        return;
    Reload([&](kit::KitJointDesc& desc) { SetupD6Desc(desc); });
}

// While the object is inactive only the stored setting changes. Otherwise the old joint is cleaned
// up before CreateJoint makes its successor.
void ConfigurableJoint::RecreateJoint()
{
    if (!IsActive())
        return;
    Cleanup();
    CreateJoint();
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    RecreateJoint();
}

void ConfigurableJoint::SetSwapBodies(bool swap)
{
    m_SwapBodies = swap;
    RecreateJoint();
}

// A refused axis leaves both the member and the kit joint as they were. The axis is no part of
// SetupD6Desc, so the frames are derived again through SetupAxes.
void ConfigurableJoint::SetAxis(const Vector3f& axis)
{
    if (Refused("ConfigurableJoint.axis", axis))
        return;
    m_Axis = axis;
    if (IsActive())
        Reload([&](kit::KitJointDesc& desc) { SetupAxes(desc, 1, OwnSlot()); });
}

// Stored as given; it is made perpendicular to the main axis only when the joint frame is
// computed.
void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    if (Refused("ConfigurableJoint.secondaryAxis", axis))
        return;
    m_SecondaryAxis = axis;
    if (IsActive())
        Reload([&](kit::KitJointDesc& desc) { SetupAxes(desc, 1, OwnSlot()); });
}

void ConfigurableJoint::SetAnchor(const Vector3f& anchor)
{
    if (Refused("ConfigurableJoint.anchor", anchor))
        return;
    m_Anchor = anchor;
    if (IsActive())
        Reload([&](kit::KitJointDesc& desc) { SetupAxes(desc, 2, OwnSlot()); });
}

// Skips the reload of the description and hands the target to the kit joint at once. SetupD6Desc
// also writes the stored target, so a rebuilt joint or a later settings change keeps it.
void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    if (Refused("ConfigurableJoint.targetPosition", position))
        return;
    m_TargetPosition = position;
    if (m_Joint != nullptr)
        m_Joint->setDrivePosition(ToKit(position));
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    // The four components are checked together, so a refused rotation leaves the earlier one
    // whole.
    if (Refused("ConfigurableJoint.targetRotation", {rotation.x, rotation.y, rotation.z, rotation.w}))
        return;
    m_TargetRotation = rotation;
    if (m_Joint != nullptr)
        m_Joint->setDriveOrientation(ToKit(rotation));
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    if (Refused("ConfigurableJoint.targetVelocity", velocity))
        return;
    m_TargetVelocity = velocity;
    if (m_Joint != nullptr)
        m_Joint->setDriveLinearVelocity(ToKit(velocity));
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    if (Refused("ConfigurableJoint.targetAngularVelocity", velocity))
        return;
    m_TargetAngularVelocity = velocity;
    // The vector is passed on without the degree conversion that the projection angle gets.
    if (m_Joint != nullptr)
        m_Joint->setDriveAngularVelocity(ToKit(velocity));
}
