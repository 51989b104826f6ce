/*
 * Applies the four stored vectors to the Rigidbody on the same game object in each fixed step. The
 * fixed-update manager drives this through a list node, which JoinManager adds and LeaveManager
 * removes.
 */
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(ConstantForce, false)
IMPLEMENT_OBJECT_SERIALIZE(ConstantForce)

template <class TransferFunction>
void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(force, "m_Force");
    transfer.Transfer(relativeForce, "m_RelativeForce");
    transfer.Transfer(torque, "m_Torque");
    transfer.Transfer(relativeTorque, "m_RelativeTorque");
}

ConstantForce::~ConstantForce()
{
    // Unlinks the node so that no list keeps pointing into a destroyed object.
    m_FixedUpdateNode.RemoveFromList();
}

void ConstantForce::ResetToDefaults()
{
    Super::ResetToDefaults();
    force = relativeForce = torque = relativeTorque = Vector3f(0.0f, 0.0f, 0.0f);
}

void ConstantForce::JoinManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::LeaveManager()
{
    GetFixedBehaviourManager().RemoveBehaviour(m_FixedUpdateNode);
}

void ConstantForce::FixedUpdate()
{
    // Looked up again in every step, so a body added or removed later is noticed without any
    // cached pointer going stale.
    Rigidbody* body = GetGameObject().QueryComponent<Rigidbody>();
    if (body == nullptr)
    {
        LogMessage("ConstantForce requires a Rigidbody component, but non is present.", 0, "", 48, kLogError, GetInstanceID(), 0);
        return;
    }
    body->AddForce(force, 0);
    // The relative variants take vectors in the body's own space, so their world direction turns
    // with it.
    body->AddRelativeForce(relativeForce, 0);
    body->AddTorque(torque, 0);
    body->AddRelativeTorque(relativeTorque, 0);
}
