/*
 * Holds the joint's settings as members and routes each change by what it affects. Motions,
 * limits, drives and modes are stored and followed by UpdateFromSettings, which fills the complete
 * description again, while targets skip that step. Axis and anchor setters derive the joint frames
 * again, and the world-space and swap settings replace the kit joint. Setters that take
 * floating-point values ask Refused first and keep the old value if it objects. The members are
 * what SetupD6Desc reads, so they must stay current even while no kit joint exists.
 */
#pragma once
// The six-degree joint with every motion, limit, drive, target and projection setting exposed,
// configured in the own body's space or the world's, optionally with the two bodies exchanged.
#include <cfloat>

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "Runtime/Math/Quaternion.h"

class ConfigurableJoint : public Joint
{
    REGISTER_DERIVED_CLASS(ConfigurableJoint, Joint, 153)
    DECLARE_OBJECT_SERIALIZE()

public:
    ConfigurableJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}

    void ResetToDefaults() override;
    // The base's check, then limits, drives, targets and projection values that are not finite
    // become 0 (a target rotation the identity).
    void CheckConsistency() override;
    // Overrides the base's frame because this joint has a secondary axis of its own and can take
    // its axes as world directions.
    void GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void CreateJoint() override;
    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    virtual void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    // Motions (0 locked, 1 limited, 2 free), limits, drives and modes: stored, then the whole
    // description is applied to the kit joint in place.
    int GetXMotion() const { return m_XMotion; }
    // The number goes into the kit description as it is, so the values here and in the kit have to
    // mean the same.
    void SetXMotion(int motion) { m_XMotion = motion; UpdateFromSettings(); }
    int GetYMotion() const { return m_YMotion; }
    void SetYMotion(int motion) { m_YMotion = motion; UpdateFromSettings(); }
    int GetZMotion() const { return m_ZMotion; }
    void SetZMotion(int motion) { m_ZMotion = motion; UpdateFromSettings(); }
    int GetAngularXMotion() const { return m_AngularXMotion; }
    void SetAngularXMotion(int motion) { m_AngularXMotion = motion; UpdateFromSettings(); }
    int GetAngularYMotion() const { return m_AngularYMotion; }
    void SetAngularYMotion(int motion) { m_AngularYMotion = motion; UpdateFromSettings(); }
    int GetAngularZMotion() const { return m_AngularZMotion; }
    void SetAngularZMotion(int motion) { m_AngularZMotion = motion; UpdateFromSettings(); }
    const SoftJointLimit& GetLinearLimit() const { return m_LinearLimit; }
    // Sent to the kit unconverted, unlike the four angular limits that follow.
    void SetLinearLimit(const SoftJointLimit& limit) { Store("ConfigurableJoint.linearLimit", m_LinearLimit, limit); }
    const SoftJointLimit& GetLowAngularXLimit() const { return m_LowAngularXLimit; }
    // Forms one kit twist limit together with the high limit, so setting either one sends both
    // again.
    void SetLowAngularXLimit(const SoftJointLimit& limit) { Store("ConfigurableJoint.lowAngularXLimit", m_LowAngularXLimit, limit); }
    const SoftJointLimit& GetHighAngularXLimit() const { return m_HighAngularXLimit; }
    void SetHighAngularXLimit(const SoftJointLimit& limit) { Store("ConfigurableJoint.highAngularXLimit", m_HighAngularXLimit, limit); }
    const SoftJointLimit& GetAngularYLimit() const { return m_AngularYLimit; }
    // Limits the kit's first swing; the Z limit below is the second.
    void SetAngularYLimit(const SoftJointLimit& limit) { Store("ConfigurableJoint.angularYLimit", m_AngularYLimit, limit); }
    const SoftJointLimit& GetAngularZLimit() const { return m_AngularZLimit; }
    void SetAngularZLimit(const SoftJointLimit& limit) { Store("ConfigurableJoint.angularZLimit", m_AngularZLimit, limit); }
    const JointDrive& GetXDrive() const { return m_XDrive; }
    void SetXDrive(const JointDrive& drive) { Store("ConfigurableJoint.xDrive", m_XDrive, drive); }
    const JointDrive& GetYDrive() const { return m_YDrive; }
    void SetYDrive(const JointDrive& drive) { Store("ConfigurableJoint.yDrive", m_YDrive, drive); }
    const JointDrive& GetZDrive() const { return m_ZDrive; }
    void SetZDrive(const JointDrive& drive) { Store("ConfigurableJoint.zDrive", m_ZDrive, drive); }
    const JointDrive& GetAngularXDrive() const { return m_AngularXDrive; }
    // Drives the kit's twist, the rotation about the joint's main axis.
    void SetAngularXDrive(const JointDrive& drive) { Store("ConfigurableJoint.angularXDrive", m_AngularXDrive, drive); }
    const JointDrive& GetAngularYZDrive() const { return m_AngularYZDrive; }
    // A single drive for both swing directions, so Y and Z cannot be given different drives.
    void SetAngularYZDrive(const JointDrive& drive) { Store("ConfigurableJoint.angularYZDrive", m_AngularYZDrive, drive); }
    const JointDrive& GetSlerpDrive() const { return m_SlerpDrive; }
    // Sent to the kit in every rotation drive mode, but the flag that selects slerp is set only
    // when the mode is not 0.
    void SetSlerpDrive(const JointDrive& drive) { Store("ConfigurableJoint.slerpDrive", m_SlerpDrive, drive); }
    // Any nonzero mode drives by slerp.
    int GetRotationDriveMode() const { return m_RotationDriveMode; }
    // Mode 0 leaves the slerp flag off; 1 and 2 both turn it on and have the same effect.
    void SetRotationDriveMode(int mode) { m_RotationDriveMode = mode; UpdateFromSettings(); }
    int GetProjectionMode() const { return m_ProjectionMode; }
    void SetProjectionMode(int mode) { m_ProjectionMode = mode; UpdateFromSettings(); }
    float GetProjectionDistance() const { return m_ProjectionDistance; }
    void SetProjectionDistance(float distance) { Store("ConfigurableJoint.projectionDistance", m_ProjectionDistance, distance); }
    // Degrees.
    float GetProjectionAngle() const { return m_ProjectionAngle; }
    // The member stays in degrees, and conversion to the kit's unit happens only while the
    // description is filled. Converting here too would apply it twice.
    void SetProjectionAngle(float angle) { Store("ConfigurableJoint.projectionAngle", m_ProjectionAngle, angle); }

    // Targets go to the kit joint directly.
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    // Takes effect only on an existing kit joint; without one the value waits in the member for
    // the next creation.
    void SetTargetPosition(const Vector3f& position);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    // Not normalised.
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

    // These two rebuild the kit joint (frames derived again) while the object is active.
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    // Changes how the stored axes are read, not their numbers: (1, 0, 0) turns from the object's
    // own X direction into the world's.
    void SetConfiguredInWorldSpace(bool worldSpace);
    bool GetSwapBodies() const { return m_SwapBodies; }
    // Moves the own body's frames to the other slot, which editing the settings in place would not
    // do.
    void SetSwapBodies(bool swap);

    // The settings into a six-degree descriptor.
    void SetupD6Desc(kit::KitJointDesc& desc) const;

private:
    // The common last step of the plain setters; it leaves a missing or broken kit joint alone.
    void UpdateFromSettings();
    // Stores a setting and re-applies the description, unless the kit could not take the value.
    template <class T>
    void Store(const char* property, T& member, const T& value)
    {
        // The check comes before the assignment, so a refused value never reaches the member or
        // the kit. Member and value share one type T, which also selects the matching Refused
        // overload.
        if (Refused(property, value))
            return;
        member = value;
        UpdateFromSettings();
    }
    void RecreateJoint();
    // Slot of the own body in the kit description: 0 normally, 1 when swapped. Creation and the
    // axis and anchor setters must use the same slot, or a change would land on the other body's
    // frame.
    int OwnSlot() const { return m_SwapBodies ? 1 : 0; }

    // 2 is free, so a new joint restricts none of the six degrees until a motion is changed.
    int m_XMotion = 2, m_YMotion = 2, m_ZMotion = 2;
    int m_AngularXMotion = 2, m_AngularYMotion = 2, m_AngularZMotion = 2;
    SoftJointLimit m_LinearLimit, m_LowAngularXLimit, m_HighAngularXLimit, m_AngularYLimit, m_AngularZLimit;
    // FLT_MAX is the largest finite float, which leaves the last field practically unlimited while
    // still passing the check for finite values.
    JointDrive m_XDrive{0, 0.0f, 0.0f, FLT_MAX}, m_YDrive{0, 0.0f, 0.0f, FLT_MAX}, m_ZDrive{0, 0.0f, 0.0f, FLT_MAX};
    JointDrive m_AngularYZDrive{0, 0.0f, 0.0f, FLT_MAX}, m_AngularXDrive{0, 0.0f, 0.0f, FLT_MAX}, m_SlerpDrive{0, 0.0f, 0.0f, FLT_MAX};
    int m_ProjectionMode = 0;
    float m_ProjectionDistance = 0.1f;
    float m_ProjectionAngle = 5.0f;
    int m_RotationDriveMode = 0;
    bool m_ConfiguredInWorldSpace = false;
    bool m_SwapBodies = false;
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    // The identity, in x, y, z, w order.
    Quaternionf m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_TargetVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    // With a main axis along X this is already perpendicular, so the frame keeps it unchanged.
    Vector3f m_SecondaryAxis = Vector3f(0.0f, 1.0f, 0.0f);
};
