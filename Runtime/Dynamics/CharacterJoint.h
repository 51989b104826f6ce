#pragma once
// The ragdoll limb: position locked, rotation limited by a twist range about the axis and two
// swing cones, with a rotation drive towards a target. A six-degree kit joint.
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"
#include "Runtime/Math/Quaternion.h"

class CharacterJoint : public Joint
{
    REGISTER_DERIVED_CLASS(CharacterJoint, Joint, 144)
    DECLARE_OBJECT_SERIALIZE()

public:
    CharacterJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}

    // Twist -20..70, swing 40 and 0, drive spring 50, damper 5, force 20.
    void ResetToDefaults() override;
    // Twist limits within [-180, 180], swing limits within [0, 180].
    void CheckConsistency() override;
    void GetGlobalJointFrame(Vector3f& anchor, Vector3f& axis, Vector3f& normal) override;
    void CreateJoint() override;
    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    virtual void SetSwingAxis(const Vector3f& axis);
    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }

    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    void SetHighTwistLimit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    void SetSwing1Limit(const SoftJointLimit& limit);
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetSwing2Limit(const SoftJointLimit& limit);
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    void SetRotationDrive(const JointDrive& drive);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    // Only with a kit joint: stored normalised (identity below length 1e-5); else dropped.
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

private:
    // Reloads the kit joint with the three angular motions limited and change applied.
    template <class Change>
    void ReloadLimited(Change change);
    void FillTwist(kit::KitJointDesc& desc) const;
    void FillDrives(kit::KitJointDesc& desc) const;
    void UpdateDriveOrientation();

    Quaternionf m_TargetRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_TargetAngularVelocity = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_FrameRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Vector3f m_SwingAxis = Vector3f(0.0f, 1.0f, 0.0f);
    // Not serialized: a loaded joint starts with the reset values.
    JointDrive m_RotationDrive{0, 50.0f, 5.0f, 20.0f};
    SoftJointLimit m_LowTwistLimit{-20.0f, 0.0f, 0.0f, 0.0f};
    SoftJointLimit m_HighTwistLimit{70.0f, 0.0f, 0.0f, 0.0f};
    SoftJointLimit m_Swing1Limit{40.0f, 0.0f, 0.0f, 0.0f};
    SoftJointLimit m_Swing2Limit{0.0f, 0.0f, 0.0f, 0.0f};
};

// The kit's form of a soft limit in degrees.
kit::KitSoftLimitDesc KitAngularLimit(const SoftJointLimit& limit);
// The kit's form of a drive.
kit::KitJointDriveDesc KitDrive(const JointDrive& drive);
// The kit's twist pair, the lower angle first.
kit::KitSoftLimitPairDesc KitTwistLimits(const SoftJointLimit& low, const SoftJointLimit& high);
