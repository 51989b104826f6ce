#pragma once
// Starts legacy particles in the shell between an inner and an outer ellipsoid around the emitter.
#include "Runtime/Particles/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    REGISTER_DERIVED_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15)
    DECLARE_OBJECT_SERIALIZE()

public:
    EllipsoidParticleEmitter(MemLabelId label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    void SetupParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                        int first) override;

    Vector3f m_Ellipsoid = Vector3f(1, 1, 1);  // outer radii along the emitter's axes
    float m_MinEmitterRange = 0.0f;            // share of the outer volume left empty at the centre

private:
    void SetupParticle(EmitterParticle& particle, const Vector3f& velocity, const Matrix3x3f& rotation, float deltaTime);
};

// A point in the shell of the unit ball whose inner fraction of the volume is innerFraction
// (three draws); the building block of both shapes.
Vector3f RandomPointInUnitShell(ParticleRandom& random, float innerFraction);
// The same with the cube-root radius of one plain draw (inner fraction 0).
Vector3f RandomPointInUnitBall(ParticleRandom& random);

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 2048 | 0x200000);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
