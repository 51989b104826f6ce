#pragma once
// A ray-cast wheel on the nearest rigid body: suspension spring, two tire-force curves, and motor,
// brake and steering inputs that live only in the kit wheel (lost when the shape is recreated).
// The kit shape keeps the frictionless scene material: the curves alone give the grip.
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/JointRecords.h"

namespace kit
{
class KitWheel;
}

struct WheelFrictionCurve
{
    float extremumSlip = 1.0f;
    float extremumValue = 20000.0f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 10000.0f;
    float stiffnessFactor = 1.0f;

    bool operator==(const WheelFrictionCurve&) const = default;
    DECLARE_SERIALIZE_NO_PPTR(WheelFrictionCurve)
};

// A ground contact as scripts see it.
struct WheelHit
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force = 0.0f;
    float forwardSlip = 0.0f;
    float sidewaysSlip = 0.0f;
    Collider* collider = nullptr;
};

class WheelCollider : public Collider
{
    REGISTER_DERIVED_CLASS(WheelCollider, Collider, 146)
    DECLARE_OBJECT_SERIALIZE()

public:
    WheelCollider(MemLabelId label, ObjectCreationMode mode) : Collider(label, mode) {}

    void ResetToDefaults() override;
    // Fits centre, radius and travel to the renderer or mesh bounds.
    void ResetFromOwner() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass);

    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    // Degrees.
    float GetSteerAngle() const;
    void SetSteerAngle(float degrees);
    // Axle turns per minute.
    float GetRpm() const;
    bool IsGrounded() const;
    // False (the hit untouched) without a shape or contact.
    bool GetGroundHit(WheelHit& hit) const;

    // |value × lossy scale y|, at least 1e-5.
    float GetScaledRadius() const;
    float GetScaledSuspensionDistance() const;
    void TransformChanged(int changeMask) override;

protected:
    void CreateShape(Rigidbody* ignore) override;
    void UpdateShapeSize() override;
    bool GetShapePose(const Transform& body, kit::Pose& pose) override;
    void SyncGlobalPose() override;

private:
    kit::KitWheel* Wheel() const;
    void WakeUp();

    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    JointSpring m_SuspensionSpring{1.0f, 0.0f, 0.0f};
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    float m_Radius = 1.0f;
    float m_SuspensionDistance = 0.1f;
    float m_Mass = 1.0f;
};

template <class TransferFunction>
void WheelFrictionCurve::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(extremumSlip, "extremumSlip");
    transfer.Transfer(extremumValue, "extremumValue");
    transfer.Transfer(asymptoteSlip, "asymptoteSlip");
    transfer.Transfer(asymptoteValue, "asymptoteValue");
    transfer.Transfer(stiffnessFactor, "stiffnessFactor");
}
