/*
 * Holds each particle as one index across the parallel arrays, so the methods keep the arrays in
 * use the same length and move a particle in all of them together. The length of position is the
 * particle count, and Resize is the step that changes it. The optional arrays are read and written
 * only once their flag or count is set. Appending first grows the arrays and then fills the new
 * slots, while copying and swapping work on slots that already exist.
 */
#include "Runtime/Particles/ParticleSystemParticles.h"

#include <utility>

void ParticleSystemParticles::Resize(int n)
{
    // A negative n counts as zero, because converting it straight to size_t would ask for an
    // enormous array.
    const size_t count = size_t(n < 0 ? 0 : n);
    position.resize(count);
    velocity.resize(count);
    animatedVelocity.resize(count);
    // New slots get the +Y axis, since a zero vector would give no direction to turn about. While
    // the flag is off the array keeps its old length and must not be indexed.
    if (usesAxisOfRotation)
        axisOfRotation.resize(count, Vector3f(0, 1, 0));
    rotation.resize(count);
    if (usesRotationalSpeed)
        angularVelocity.resize(count);
    size.resize(count);
    color.resize(count);
    randomSeed.resize(count);
    lifetime.resize(count);
    startLifetime.resize(count);
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k].resize(count);
}

void ParticleSystemParticles::UseAxisOfRotation()
{
    if (usesAxisOfRotation)
        return;
    usesAxisOfRotation = true;
    // Particles that already exist get the default axis too, and the length matches position from
    // here on, as Resize, CopyParticle and the others rely on.
    axisOfRotation.assign(position.size(), Vector3f(0, 1, 0));
}

void ParticleSystemParticles::UseRotationalSpeed()
{
    if (usesRotationalSpeed)
        return;
    usesRotationalSpeed = true;
    angularVelocity.assign(position.size(), 0.0f);
}

void ParticleSystemParticles::SetNumEmitAccumulators(int n)
{
    // The request is held to 0 to kMaxEmitAccumulators, the number of arrays that exist. The count
    // only grows: going from 1 to 2 fills array 1 and leaves array 0 as it was, and asking for 1
    // afterwards changes nothing.
    n = n < 0 ? 0 : (n > kMaxEmitAccumulators ? kMaxEmitAccumulators : n);
    for (int k = numEmitAccumulators; k < n; ++k)
        emitAccumulator[k].assign(position.size(), 0.0f);
    if (n > numEmitAccumulators)
        numEmitAccumulators = n;
}

// Slot i must exist already. Record fields whose array is not in use are dropped.
void ParticleSystemParticles::FromScriptRecord(int i, const ParticleSystemScriptParticle& record)
{
    position[i] = record.position;
    velocity[i] = record.velocity;
    animatedVelocity[i] = record.animatedVelocity;
    if (usesAxisOfRotation)
        axisOfRotation[i] = record.axisOfRotation;
    rotation[i] = record.rotation;
    if (usesRotationalSpeed)
        angularVelocity[i] = record.angularVelocity;
    size[i] = record.size;
    color[i] = record.color;
    randomSeed[i] = record.randomSeed;
    lifetime[i] = record.lifetime;
    startLifetime[i] = record.startLifetime;
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = record.emitAccumulator[k];
}

// Fields whose array is not in use are left as they were in the record, so the caller has to give
// them a value beforehand.
void ParticleSystemParticles::ToScriptRecord(int i, ParticleSystemScriptParticle& record) const
{
    record.position = position[i];
    record.velocity = velocity[i];
    record.animatedVelocity = animatedVelocity[i];
    if (usesAxisOfRotation)
        record.axisOfRotation = axisOfRotation[i];
    record.rotation = rotation[i];
    if (usesRotationalSpeed)
        record.angularVelocity = angularVelocity[i];
    record.size = size[i];
    record.color = color[i];
    record.randomSeed = randomSeed[i];
    record.lifetime = lifetime[i];
    record.startLifetime = startLifetime[i];
    for (int k = 0; k < numEmitAccumulators; ++k)
        record.emitAccumulator[k] = emitAccumulator[k][i];
}

void ParticleSystemParticles::AddParticle(const ParticleSystemScriptParticle& record)
{
    const int i = GetCount();
    Resize(i + 1);
    FromScriptRecord(i, record);
    // Runs after FromScriptRecord on purpose: a new particle starts without animated velocity or
    // accumulated emission, whatever the record held.
    animatedVelocity[i] = Vector3f(0, 0, 0);
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = 0.0f;
}

// Both slots must be below the count. An array added to the class has to be added here and in
// SwapParticles as well, or its values stay behind when particles move.
void ParticleSystemParticles::CopyParticle(int i, int j)
{
    position[i] = position[j];
    velocity[i] = velocity[j];
    animatedVelocity[i] = animatedVelocity[j];
    if (usesAxisOfRotation)
        axisOfRotation[i] = axisOfRotation[j];
    rotation[i] = rotation[j];
    if (usesRotationalSpeed)
        angularVelocity[i] = angularVelocity[j];
    size[i] = size[j];
    color[i] = color[j];
    randomSeed[i] = randomSeed[j];
    lifetime[i] = lifetime[j];
    startLifetime[i] = startLifetime[j];
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = emitAccumulator[k][j];
}

void ParticleSystemParticles::SwapParticles(int i, int j)
{
    std::swap(position[i], position[j]);
    std::swap(velocity[i], velocity[j]);
    std::swap(animatedVelocity[i], animatedVelocity[j]);
    if (usesAxisOfRotation)
        std::swap(axisOfRotation[i], axisOfRotation[j]);
    std::swap(rotation[i], rotation[j]);
    if (usesRotationalSpeed)
        std::swap(angularVelocity[i], angularVelocity[j]);
    std::swap(size[i], size[j]);
    std::swap(color[i], color[j]);
    std::swap(randomSeed[i], randomSeed[j]);
    std::swap(lifetime[i], lifetime[j]);
    std::swap(startLifetime[i], startLifetime[j]);
    for (int k = 0; k < numEmitAccumulators; ++k)
        std::swap(emitAccumulator[k][i], emitAccumulator[k][j]);
}

void ParticleSystemParticles::AppendRange(const ParticleSystemParticles& source, bool withAxis, bool withAccumulators)
{
    const int at = GetCount();
    // Read before Resize, so that appending a set to itself copies the original n particles once.
    const int n = source.GetCount();
    Resize(at + n);
    for (int j = 0; j < n; ++j)
    {
        const int i = at + j;
        position[i] = source.position[j];
        velocity[i] = source.velocity[j];
        animatedVelocity[i] = source.animatedVelocity[j];
        // When the axis is not copied, the new slot keeps the +Y that Resize gave it.
        if (withAxis && usesAxisOfRotation && source.usesAxisOfRotation)
            axisOfRotation[i] = source.axisOfRotation[j];
        rotation[i] = source.rotation[j];
        if (usesRotationalSpeed)
            angularVelocity[i] = source.usesRotationalSpeed ? source.angularVelocity[j] : 0.0f;
        size[i] = source.size[j];
        color[i] = source.color[j];
        randomSeed[i] = source.randomSeed[j];
        lifetime[i] = source.lifetime[j];
        startLifetime[i] = source.startLifetime[j];
        for (int k = 0; k < numEmitAccumulators; ++k)
            emitAccumulator[k][i] = withAccumulators && k < source.numEmitAccumulators ? source.emitAccumulator[k][j] : 0.0f;
    }
}
