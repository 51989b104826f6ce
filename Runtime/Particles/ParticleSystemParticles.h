#pragma once
// The particles of one particle system as parallel arrays, with the optional arrays (rotation
// axis, angular velocity, birth sub-emitter accumulators) created only while a module needs them.
// Removal moves the last particle into the freed slot.
#include <cstdint>
#include <vector>

#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/MemoryManager.h"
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

// One of the parallel arrays: charged to the particles' own memory label.
template <class T>
using ParticleArrayOf = std::vector<T, LabelledStlAllocator<T, kMemParticles>>;

class ParticleSystemParticles
{
public:
    static constexpr int kMaxEmitAccumulators = 2;

    ParticleArrayOf<Vector3f> position;
    ParticleArrayOf<Vector3f> velocity;
    ParticleArrayOf<Vector3f> animatedVelocity;
    ParticleArrayOf<Vector3f> axisOfRotation;
    ParticleArrayOf<float> rotation;
    ParticleArrayOf<float> angularVelocity;
    ParticleArrayOf<float> size;
    ParticleArrayOf<ColorRGBA32> color;
    ParticleArrayOf<std::uint32_t> randomSeed;
    ParticleArrayOf<float> lifetime;
    ParticleArrayOf<float> startLifetime;
    ParticleArrayOf<float> emitAccumulator[kMaxEmitAccumulators];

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
