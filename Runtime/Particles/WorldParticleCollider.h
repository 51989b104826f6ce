#pragma once
// Bounces the legacy particles of the emitter on its game object off the physics world: each
// particle that moved casts its last step backwards and is put back at the contact.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Camera/BitField.h"
#include "Runtime/Particles/ParticleEmitter.h"

class WorldParticleCollider : public Component
{
    REGISTER_DERIVED_CLASS(WorldParticleCollider, Component, 76)
    DECLARE_OBJECT_SERIALIZE()

public:
    WorldParticleCollider(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

    void ResetToDefaults() override;
    void UpdateParticleCollider(ParticleArray& particles, ParticleEmitterState& state, float deltaTime);

    float m_MinKillVelocity = 0.0f;      // slower particles are removed after a bounce
    float m_BounceFactor = 0.5f;         // share of the velocity a bounce keeps
    float m_CollisionEnergyLoss = 0.0f;  // seconds of life each bounce takes
    BitField m_CollidesWith;
    bool m_SendCollisionMessage = false;
};

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_BounceFactor, "m_BounceFactor");
    transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
    transfer.Transfer(m_CollidesWith, "m_CollidesWith");
    transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
    transfer.Align();
    transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
}
