#pragma once
// The particles of one particle system as parallel arrays, with the optional arrays (rotation
// axis, angular velocity, birth sub-emitter accumulators) created only while a module needs them.
// Removal moves the last particle into the freed slot.
#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Particles/ParticleCollisionEvents.h"

// The script record (84 bytes, the managed KorvaEngine.ParticleSystem.Particle).
struct ParticleSystemScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    float rotation;
    float angularVelocity;
    float size;
    ColorRGBA32 color;
    std::uint32_t randomSeed;
    float lifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(ParticleSystemScriptParticle) == 84, "the managed record is 84 bytes");

class ParticleSystemParticles
{
public:
    static constexpr int kMaxEmitAccumulators = 2;

    std::vector<Vector3f> position;
    std::vector<Vector3f> velocity;
    std::vector<Vector3f> animatedVelocity;
    std::vector<Vector3f> axisOfRotation;
    std::vector<float> rotation;
    std::vector<float> angularVelocity;
    std::vector<float> size;
    std::vector<ColorRGBA32> color;
    std::vector<std::uint32_t> randomSeed;
    std::vector<float> lifetime;
    std::vector<float> startLifetime;
    std::vector<float> emitAccumulator[kMaxEmitAccumulators];

    bool usesAxisOfRotation = false;
    bool usesRotationalSpeed = false;
    bool usesCollisionEvents = false;
    int numEmitAccumulators = 0;

    int GetCount() const { return int(position.size()); }
    // Every array in use to n elements (new elements zero).
    void Resize(int n);
    void Clear() { Resize(0); }
    void UseAxisOfRotation();
    void UseRotationalSpeed();
    void SetNumEmitAccumulators(int n);
    // Switched off, the events recorded so far go.
    void SetUsesCollisionEvents(bool on)
    {
        usesCollisionEvents = on;
        if (!on)
            collisionEvents.Clear();
    }
    ParticleCollisionEvents collisionEvents;

    void AddParticle(const ParticleSystemScriptParticle& record);
    // Element j overwrites element i.
    void CopyParticle(int i, int j);
    void SwapParticles(int i, int j);
    // Appends all of source's particles.
    void AppendRange(const ParticleSystemParticles& source, bool withAxis, bool withAccumulators);
    // The last particle into slot i; the count drops by one.
    void RemoveParticle(int i)
    {
        const int last = GetCount() - 1;
        if (i != last)
            CopyParticle(i, last);
        Resize(last);
    }

    void FromScriptRecord(int i, const ParticleSystemScriptParticle& record);
    void ToScriptRecord(int i, ParticleSystemScriptParticle& record) const;
};
