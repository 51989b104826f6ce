/*
 * Keeps emitters in a process-wide linked list and steps through it each time
 * UpdateAllParticleSystems is called. A step fills m_State, adds new particles through TimedEmit,
 * EmitParticles and the shape's SetupParticles, then passes the same particle array to the
 * animator and the collider before the renderer is told to update. That order matters, because the
 * later stages work on what the earlier ones left in the array and the state. Scripts can also
 * add, read or replace particles directly, outside the timed path.
 */
#include "Runtime/Particles/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Particles/ParticleAnimator.h"
#include "Runtime/Particles/ParticleRenderer.h"
#include "Runtime/Particles/WorldParticleCollider.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(ParticleEmitter, true)
IMPLEMENT_OBJECT_SERIALIZE(ParticleEmitter)

namespace
{
// Shared by the whole process, so the order of draws is part of the result: one extra draw
// anywhere shifts what every later user of that generator gets.
ParticleRandom gAnimatorRandom(kAnimatorRandomSeed);
ParticleRandom gEllipsoidRandom(kEllipsoidEmitterRandomSeed);
ParticleRandom gMeshRandom(kMeshEmitterRandomSeed);
ParticleRandom gEmitterRandom(kEmitterRandomSeed);

// The sentinel of the list of updated emitters: its links are the head and the tail.
struct EmitterList
{
    ParticleEmitter* head = nullptr;
    ParticleEmitter* tail = nullptr;
    int count = 0;
} gEmitters;

// 180 degrees gives 0.5 * 2 * pi, which is pi.
float DegreesToRadians(float degrees) { return degrees / 360.0f * 2.0f * 3.1415927f; }
float RadiansToDegrees(float radians) { return radians * 0.5f / 3.1415927f * 360.0f; }

Matrix3x3f RotationMatrix(const Transform& transform)
{
    Matrix3x3f rotation;
    QuaternionToMatrix3x3(transform.GetRotation(), rotation);
    return rotation;
}
}

// The emitter's own seed leaves the switch by break, so that case and a value outside the enum
// both end at gEmitterRandom.
ParticleRandom& GetLegacyParticleRandom(LegacyParticleRandomSeed which)
{
    switch (which)
    {
    case kAnimatorRandomSeed: return gAnimatorRandom;
    case kEllipsoidEmitterRandomSeed: return gEllipsoidRandom;
    case kMeshEmitterRandomSeed: return gMeshRandom;
    case kEmitterRandomSeed: break;
    }
    return gEmitterRandom;
}

// Puts the generators back to the seeds they were built with, so the sequences repeat from their
// start.
void ReseedLegacyParticleRandom()
{
    gAnimatorRandom.SetSeed(kAnimatorRandomSeed);
    gEllipsoidRandom.SetSeed(kEllipsoidEmitterRandomSeed);
    gMeshRandom.SetSeed(kMeshEmitterRandomSeed);
    gEmitterRandom.SetSeed(kEmitterRandomSeed);
}

float DrawBetween(ParticleRandom& random, float min, float max)
{
    const float r = random.GetFloat();
    return r * min + (1.0f - r) * max;
}

ParticleEmitter::ParticleEmitter(MemLabelId label, ObjectCreationMode mode) : Component(label, mode) {}

ParticleEmitter::~ParticleEmitter()
{
    Unlink();
}

void ParticleEmitter::Link()
{
    // The first emitter in the list has no previous one, so a null m_ListPrevious alone doesn't
    // mean unlinked; the head has to be compared too. This makes a second Link harmless to the
    // links and the count.
    if (m_ListPrevious != nullptr || gEmitters.head == this)
        return;
    m_ListPrevious = gEmitters.tail;
    m_ListNext = nullptr;
    if (gEmitters.tail != nullptr)
        gEmitters.tail->m_ListNext = this;
    else
        gEmitters.head = this;
    gEmitters.tail = this;
    ++gEmitters.count;
}

void ParticleEmitter::Unlink()
{
    if (m_ListPrevious == nullptr && gEmitters.head != this)
        return;
    (m_ListPrevious != nullptr ? m_ListPrevious->m_ListNext : gEmitters.head) = m_ListNext;
    (m_ListNext != nullptr ? m_ListNext->m_ListPrevious : gEmitters.tail) = m_ListPrevious;
    // Link and Unlink recognise an unlisted emitter by its null m_ListPrevious, so stale links
    // here would block a later Link.
    m_ListPrevious = m_ListNext = nullptr;
    --gEmitters.count;
}

int ParticleEmitter::GetListedEmitterCount()
{
    return gEmitters.count;
}

void ParticleEmitter::UpdateManagerState(bool active)
{
    if (active)
        Link();
    else
        Unlink();
}

void ParticleEmitter::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    const bool active = IsActive();
    // Being placed by a load must not count as movement, or the first particles would inherit a
    // velocity from it.
    if (active)
        ResetEmitterPos();
    // A one-shot emitter bursts only while its array is empty, so clearing here lets it fire again
    // after waking.
    if (oneShot)
        ClearParticles();
    UpdateManagerState(active);
}

void ParticleEmitter::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    m_State.hasEmitted = false;
    UpdateManagerState(false);
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    UpdateManagerState(IsActive());
    // The positions aren't tracked while emission is off. Without this reset, the distance covered
    // in the meantime would be taken for one frame's movement.
    if (emit)
        ResetEmitterPos();
}

void ParticleEmitter::ResetEmitterPos()
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    if (useWorldSpace && transform != nullptr)
        m_EmitterPosition = transform->GetPosition();
    else
        m_EmitterPosition = Vector3f(0, 0, 0);
    // Equal positions mean zero inherited velocity in CalcBaseVelocity.
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::UpdateAllParticleSystems()
{
    const float deltaTime = GetTimeManager().GetDeltaTime();
    if (deltaTime < 0.0001f)
        return;
    for (ParticleEmitter* emitter = gEmitters.head; emitter != nullptr;)
    {
        // The emitter may leave the list in its step, and a collision message's handler may
        // destroy the next one at once: that is looked up again by its instance ID.
        const int emitterID = emitter->GetInstanceID();
        // Both IDs must be read before the step, since either pointer may dangle after it. An ID
        // of 0 marks the end of the list, so an emitter appended during the last one's step waits
        // for the next call.
        const int nextID = emitter->m_ListNext != nullptr ? emitter->m_ListNext->GetInstanceID() : 0;
        emitter->UpdateParticleSystem(deltaTime);
        if (nextID == 0)
            break;
        // With A, B, C listed and B destroyed during A's step, B's ID finds nothing; A is looked
        // up instead, and its link already leads to C because Unlink joined the neighbours. If
        // both are gone, the walk ends for this frame.
        if (Object::IDToPointer(nextID) != nullptr)
            emitter = static_cast<ParticleEmitter*>(Object::IDToPointer(nextID));
        else if (Object::IDToPointer(emitterID) != nullptr)
            emitter = static_cast<ParticleEmitter*>(Object::IDToPointer(emitterID))->m_ListNext;
        else
            break;
    }
}

void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || !m_Enabled)
        return;
    // Written afresh each frame because the animator raises maxParticleSize; otherwise the growth
    // would pile up from frame to frame.
    m_State.maxSize = m_State.maxParticleSize = maxSize;
    m_State.maxEnergy = std::clamp(maxEnergy, 0.0f, 1e20f);
    m_State.useWorldSpace = useWorldSpace;
    if (m_Emit)
        m_State.hasEmitted = true;
    m_State.isEmitting = m_Emit;

    ParticleAnimator* animator = gameObject->QueryComponent<ParticleAnimator>();
    if (m_Emit)
    {
        // An empty one-shot emitter would burst again at once, and the animator would never find
        // it without particles and destroy it. The query reads m_State, so the state has to be
        // filled before this point.
        const bool skipEmission = animator != nullptr && oneShot && m_Particles.empty() &&
                                  animator->WillAutoDestructIfNoParticles(m_State);
        if (!skipEmission)
            TimedEmit(deltaTime);
    }
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_State, deltaTime);
    // The animator may have destroyed the object only delayed: the components are still here.
    if (WorldParticleCollider* collider = gameObject->QueryComponent<WorldParticleCollider>())
    {
        // A collision handler may destroy this emitter, or its whole game object, at once.
        const int gameObjectID = gameObject->GetInstanceID();
        collider->UpdateParticleCollider(m_Particles, m_State, deltaTime);
        // Beyond this test only the local gameObject is used and no member, so the step can finish
        // even if the emitter alone was destroyed.
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return;
    }
    if (ParticleRenderer* renderer = gameObject->QueryComponent<ParticleRenderer>())
        renderer->UpdateParticleRenderer();
}

// For a steady emitter the capacity is the number alive at full rate: 2.5 a second living 3
// seconds is 7.5, rounded up to 8. For a one-shot emitter, the emission values are the burst's
// particle count, rounded to nearest.
void ParticleEmitter::TimedEmit(float deltaTime)
{
    // The ceiling of the steady count, added in double: in float x + 0.99999994 rounds up to
    // x + 1 for every whole x, one particle past the steady count (16251 at the cap).
    const unsigned capacity =
        oneShot ? unsigned(std::max(0.0f, std::min(float(kMaxParticles), maxEmission) + 0.5f))
                : unsigned(std::max(0.0, double(std::min(float(kMaxParticles), maxEmission * maxEnergy)) + 0.99999994));
    if (m_Particles.capacity() < capacity)
        m_Particles.reserve(capacity);
    float rate = DrawBetween(gEmitterRandom, minEmission, maxEmission);
    rate = std::min(rate, float(capacity));
    unsigned count = 0;
    if (!oneShot)
    {
        // The fraction is carried to the next frame: a rate of 50 over 0.25 s gives 12.5, so 12
        // now with 0.5 kept, then 13. The carry is settled before the capacity limit below, so
        // particles refused there are dropped, not owed.
        const float x = rate * deltaTime + m_EmissionAccumulator;
        count = x > 0.0f ? unsigned(x) : 0u;
        m_EmissionAccumulator = x - float(count);
    }
    else if (m_Particles.empty())
        count = rate + 0.5f > 0.0f ? unsigned(rate + 0.5f) : 0u;
    const unsigned present = unsigned(m_Particles.size());
    // The comparison comes first because the subtraction is unsigned: with 160 present and a
    // capacity of 150 it would wrap to a huge number.
    count = present >= capacity ? 0u : std::min(count, capacity - present);

    Transform* transform = GetGameObject().GetTransformPtr();
    if (useWorldSpace && transform != nullptr)
    {
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f(0, 0, 0);
    // The fallback of 1 avoids dividing by a zero or tiny step, which would blow up the inherited
    // velocity.
    if (count >= 1)
        EmitParticles(int(count), deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::CalcBaseVelocity(float inverseDeltaTime, Vector3f& velocity, Matrix3x3f& rotation)
{
    Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr;
    rotation.SetIdentity();
    if (transform == nullptr)
    {
        velocity = localVelocity + worldVelocity;
        return;
    }
    // World space turns the local velocity by the transform and adds a share of the emitter's own
    // motion: 2 units moved in 0.1 s is 20 per second, and a scale of 0.05 adds 1. Local space
    // instead brings the world velocity into the emitter's axes and leaves rotation as identity.
    if (useWorldSpace)
    {
        m_EmitterPosition = transform->GetPosition();
        rotation = RotationMatrix(*transform);
        velocity = rotation.MultiplyVector3(localVelocity) + worldVelocity;
        velocity += (m_EmitterPosition - m_PreviousEmitterPosition) * inverseDeltaTime * emitterVelocityScale;
    }
    else
        velocity = localVelocity + transform->InverseTransformDirection(worldVelocity);
}

void ParticleEmitter::EmitParticles(int count, float inverseDeltaTime)
{
    if (count <= 0)
        return;
    // TimedEmit has by now stored the initial zero vector as the previous position. Resetting both
    // keeps the first particles from being flung by a jump from the origin.
    if (m_FirstEmissionPending)
    {
        ResetEmitterPos();
        m_FirstEmissionPending = false;
    }
    const int first = int(m_Particles.size());
    // The inner min keeps the sum from overflowing for a huge count. With 16000 present and 1000
    // asked for, 250 are added.
    const int newCount = std::min(first + std::min(count, kMaxParticles), kMaxParticles);
    if (newCount == first)
        return;
    m_Particles.resize(size_t(newCount), EmitterParticle{});
    Vector3f velocity;
    Matrix3x3f rotation;
    CalcBaseVelocity(inverseDeltaTime, velocity, rotation);
    SetupParticles(m_Particles, velocity, rotation, first);
}

void ParticleEmitter::InitParticleEnergy(ParticleRandom& random, EmitterParticle& particle, float deltaTime) const
{
    float energy = DrawBetween(random, minEnergy, maxEnergy);
    energy = energy < 0.0f ? 0.0f : std::min(energy, 1e20f);
    // The particle starts with slightly more than its nominal life: a draw of 3 with a 0.02 s step
    // gives energy 3.021 and startEnergy 3.
    particle.energy = energy + deltaTime + 0.001f;
    particle.startEnergy = energy;
}

void ParticleEmitter::Emit(const Vector3f& position, const Vector3f& velocity, float size, float energy,
                           ColorRGBA32 color, float rotation, float angularVelocityDegrees)
{
    if (int(m_Particles.size()) >= kMaxParticles)
        return;
    EmitterParticle particle{};
    particle.position = position;
    particle.velocity = velocity;
    particle.size = size;
    particle.rotation = DegreesToRadians(rotation);
    particle.angularVelocity = DegreesToRadians(angularVelocityDegrees);
    particle.energy = particle.startEnergy = energy;
    particle.color = color;
    m_Particles.push_back(particle);
    m_State.aabb.Encapsulate(position);
    // Puts an active emitter in the list, so that particles emitted by script get stepped.
    UpdateManagerState(IsActive());
}

bool ParticleEmitter::GetParticles(ScriptParticle* destination, int first, int count) const
{
    // Added in 64 bits, so a large first and count can't wrap past the test. An empty range right
    // at the end is accepted.
    if (first < 0 || count < 0 || std::int64_t(first) + count > std::int64_t(m_Particles.size()))
    {
        ErrorString("Reading out of bounds particles");
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const EmitterParticle& p = m_Particles[size_t(first + i)];
        ScriptParticle& out = destination[i];
        out.position = p.position;
        out.velocity = p.velocity;
        out.size = p.size;
        out.rotation = RadiansToDegrees(p.rotation);
        out.angularVelocity = RadiansToDegrees(p.angularVelocity);
        out.energy = p.energy;
        out.startEnergy = p.startEnergy;
        out.color = ColorRGBAf(p.color.r / 255.0f, p.color.g / 255.0f, p.color.b / 255.0f, p.color.a / 255.0f);
    }
    return true;
}

void ParticleEmitter::SetParticles(const ScriptParticle* source, int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxParticles)
    {
        ErrorString(FormatString("You are assigning more than %d particles", kMaxParticles));
        count = kMaxParticles;
    }
    m_State.aabb = MinMaxAABB();
    m_Particles.resize(size_t(count));
    int live = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptParticle& in = source[i];
        EmitterParticle& p = m_Particles[size_t(live)];
        p.position = in.position;
        m_State.aabb.Encapsulate(in.position);
        p.velocity = in.velocity;
        p.size = in.size;
        // The same conversion as DegreesToRadians with the operations in another order, so the
        // last bits may differ: 90 gives (0.25 + 0.25) * pi.
        p.rotation = (in.rotation / 360.0f + in.rotation / 360.0f) * 3.1415927f;
        p.angularVelocity = (in.angularVelocity / 360.0f + in.angularVelocity / 360.0f) * 3.1415927f;
        p.energy = in.energy;
        // Keeps startEnergy from falling below the energy: 5 with a start of 3 is stored as 5 and
        // 5.
        p.startEnergy = std::max(in.startEnergy, in.energy);
        p.color = ColorRGBA32(ParticleColorChannelToByte(in.color.r), ParticleColorChannelToByte(in.color.g), ParticleColorChannelToByte(in.color.b),
                              ParticleColorChannelToByte(in.color.a));
        // A record without energy leaves live where it is, so the next one overwrites its slot.
        // Energies 1, 0, 2 end as two particles, in their original order.
        if (in.energy > 0.0f)
            ++live;
    }
    m_Particles.resize(size_t(live));
}
