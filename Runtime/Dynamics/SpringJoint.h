#pragma once
// Keeps two bodies near a distance of each other with a spring: the kit's distance joint with a
// minimum, a maximum and a spring with damper, all enabled.
#include "Runtime/Dynamics/Joint.h"

class SpringJoint : public Joint
{
    REGISTER_DERIVED_CLASS(SpringJoint, Joint, 145)
    DECLARE_OBJECT_SERIALIZE()

public:
    SpringJoint(MemLabelId label, ObjectCreationMode mode) : Joint(label, mode) {}
    // The base's defaults, then minimum 0, maximum 0.5, spring 2, damper 0.2.
    void ResetToDefaults() override;
    // The base's check, then spring, damper and distances that are not finite take their defaults.
    void CheckConsistency() override;
    void CreateJoint() override;

    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring);
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper);
    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance);

private:
    // The four values into a distance descriptor, the two distances in ascending order.
    void FillDistanceDesc(kit::KitJointDesc& desc) const;

    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.5f;
    float m_Spring = 2.0f;
    float m_Damper = 0.2f;
};
