#pragma once
// Pushes the rigid body of its game object with four fixed vectors in every fixed step.
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

class ConstantForce : public Behaviour
{
    REGISTER_DERIVED_CLASS(ConstantForce, Behaviour, 75)
    DECLARE_OBJECT_SERIALIZE()

public:
    ConstantForce(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~ConstantForce() override;

    void ResetToDefaults() override;
    // Force, relative force, torque and relative torque, each with force mode 0; without a body
    // the error is logged every step.
    void FixedUpdate() override;
    void JoinManager() override;
    void LeaveManager() override;

    // Read and written directly by the scripting API.
    Vector3f force = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f relativeForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f torque = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f relativeTorque = Vector3f(0.0f, 0.0f, 0.0f);

private:
    BehaviourListNode m_FixedUpdateNode{this};
};
