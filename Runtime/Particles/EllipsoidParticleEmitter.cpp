/*
 * Gives new legacy particles their position, velocity, spin, colour and size in a hollow ellipsoid
 * around the emitter. SetupParticles walks the new tail of the array and hands each entry to
 * SetupParticle, which takes its random numbers from one generator, so the order of the draws
 * decides the outcome. The two unit-ball helpers supply the place in the shell and the random part
 * of the velocity; both are scaled per axis first and rotated afterwards.
 */
#include "Runtime/Particles/EllipsoidParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Scene/TimeManager.h"

IMPLEMENT_CLASS(EllipsoidParticleEmitter, false)
IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter)

namespace
{
constexpr float kTwoPi = 6.2831855f;

// Lengths up to 0.00001 give the zero vector, so an offset at the very centre adds no push instead
// of dividing by zero.
Vector3f NormalizeSafe(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
}

Vector3f PointAtRadius(float z, float angle, float radius)
{
    const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(std::cos(angle) * s * radius, std::sin(angle) * s * radius, z * radius);
}
}

// An even z and an even angle cover the sphere evenly, and the cube root does the same for the
// volume. With innerFraction 0.125 the smallest radius is 0.5, as 0.5 cubed is 0.125.
Vector3f RandomPointInUnitShell(ParticleRandom& random, float innerFraction)
{
    const float z = DrawBetween(random, -1.0f, 1.0f);
    const float angle = DrawBetween(random, 0.0f, kTwoPi);
    const float radius = std::pow(DrawBetween(random, innerFraction, 1.0f), 0.33333334f);
    return PointAtRadius(z, angle, radius);
}

Vector3f RandomPointInUnitBall(ParticleRandom& random)
{
    const float z = DrawBetween(random, -1.0f, 1.0f);
    const float angle = DrawBetween(random, 0.0f, kTwoPi);
    const float radius = std::pow(random.GetFloat(), 0.33333334f);
    return PointAtRadius(z, angle, radius);
}

void EllipsoidParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& velocity,
                                              const Matrix3x3f& rotation, int first)
{
    const float deltaTime = GetTimeManager().GetDeltaTime();
    for (size_t i = size_t(first); i < particles.size(); ++i)
    {
        SetupParticle(particles[i], velocity, rotation, deltaTime);
        m_State.aabb.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::SetupParticle(EmitterParticle& p, const Vector3f& velocity, const Matrix3x3f& rotation,
                                             float deltaTime)
{
    ParticleRandom& random = GetLegacyParticleRandom(kEllipsoidEmitterRandomSeed);
    InitParticleEnergy(random, p, deltaTime);
    // Born at a random moment of the frame, spread along the emitter's path.
    p.position = m_PreviousEmitterPosition + velocity * ((1.0f - random.GetFloat()) * deltaTime);
    p.position += (m_EmitterPosition - m_PreviousEmitterPosition) * random.GetFloat();
    const Vector3f unit = RandomPointInUnitShell(random, m_MinEmitterRange);
    const Vector3f offset(unit.x * m_Ellipsoid.x, unit.y * m_Ellipsoid.y, unit.z * m_Ellipsoid.z);
    p.position += rotation.MultiplyVector3(offset);
    const Vector3f spread = RandomPointInUnitBall(random);
    p.velocity = velocity + rotation.MultiplyVector3(
                                Vector3f(spread.x * rndVelocity.x, spread.y * rndVelocity.y, spread.z * rndVelocity.z));
    p.rotation = rndRotation ? DrawBetween(random, 0.0f, kTwoPi) : 0.0f;
    const float r = random.GetFloat();
    // The spread runs from plus to minus rndAngularVelocity as r grows: 90 with a spread of 30 and
    // r = 0.25 gives 90 + 22.5 - 7.5 = 105 degrees, about 1.83 radians.
    const float degrees = angularVelocity + rndAngularVelocity * (1.0f - r) - r * rndAngularVelocity;
    p.angularVelocity = (degrees / 360.0f * 2.0f) * 3.1415927f;
    // Level and at right angles to offset; zero when offset lies on the y axis.
    const Vector3f t1 = NormalizeSafe(Vector3f(offset.z, 0.0f, -offset.x));
    const Vector3f t2 = NormalizeSafe(Vector3f(offset.x, 0.0f, -offset.y));
    const Vector3f t3 = NormalizeSafe(offset);
    p.velocity += rotation.MultiplyVector3(t1 * tangentVelocity.x) + rotation.MultiplyVector3(t2 * tangentVelocity.y) +
                  rotation.MultiplyVector3(t3 * tangentVelocity.z);
    p.color = ColorRGBA32(255, 255, 255, 255);
    p.size = DrawBetween(random, minSize, maxSize);
}
