#pragma once
// A joint about one shared axis (the kit's revolute joint), with angle limits, a motor and a
// spring, each switched on by its own flag. Angles are degrees here and radians in the kit.
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/JointRecords.h"

class HingeJoint : public Joint
{
    REGISTER_DERIVED_CLASS(HingeJoint, Joint, 59)
    DECLARE_OBJECT_SERIALIZE()

public:
    HingeJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    // The base's check, then bounces, spring and motor values that are not finite become 0.
    void CheckConsistency() override;
    void CreateJoint() override;

    const JointMotor& GetMotor() const { return m_Motor; }
    void SetMotor(const JointMotor& motor);
    const JointLimits& GetLimits() const { return m_Limits; }
    // The kit gets the limits clamped to [-360, 360] (an error per bound outside), then the motor again.
    void SetLimits(const JointLimits& limits);
    const JointSpring& GetSpring() const { return m_Spring; }
    void SetSpring(const JointSpring& spring);
    bool GetUseMotor() const { return m_UseMotor; }
    void SetUseMotor(bool use);
    bool GetUseLimits() const { return m_UseLimits; }
    void SetUseLimits(bool use);
    bool GetUseSpring() const { return m_UseSpring; }
    void SetUseSpring(bool use);
    // Degrees per second and degrees; 0 without a kit joint.
    float GetVelocity() const;
    float GetAngle() const;

    // The kit's limit pair for a record in degrees.
    static kit::KitJointLimitPairDesc ConvertHingeLimits(const JointLimits& limits);

private:
    void SetFlag(unsigned flag, bool on);

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits = false;
    bool m_UseMotor = false;
    bool m_UseSpring = false;
};
