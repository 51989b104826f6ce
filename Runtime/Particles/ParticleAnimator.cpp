/*
 * Advances live particles by one step and decides when the game object may go. UpdateAnimator
 * handles the empty array and the pause, resets the box and calls AnimateParticles, which removes
 * dead particles and updates colour, velocity, position and size of the rest. The emitter state
 * carries the box, the largest size and the emission flags between this class and the emitter.
 */
#include "Runtime/Particles/ParticleAnimator.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(ParticleAnimator, false)
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator)

namespace
{
// Division truncates towards zero, so a negative remainder takes one off: 180 to 10 at fraction 1
// gives 180 - 0 - 1 = 179, and 10 to 180 at 128 gives 95.
std::uint8_t Blend(std::uint8_t from, std::uint8_t to, unsigned fraction)
{
    // Integer arithmetic rounded down, as the stored colours are bytes.
    return std::uint8_t(int(from) + (int(to) - int(from)) * int(fraction) / 256 -
                        ((int(to) - int(from)) * int(fraction) % 256 < 0 ? 1 : 0));
}
}

ParticleAnimator::ParticleAnimator(MemLabelId label, ObjectCreationMode mode) : Component(label, mode)
{
    const std::uint8_t alphas[5] = {10, 180, 255, 180, 10};
    for (int i = 0; i < 5; ++i)
        colorAnimation[i] = ColorRGBA32(255, 255, 255, alphas[i]);
}

bool ParticleAnimator::WillAutoDestructIfNoParticles(const ParticleEmitterState& state) const
{
    if (m_Autodestruct == 0)
        return false;
    if (m_Autodestruct == 2)
        return true;
    // No particle was seen here yet, so an empty array counts only once the emitter has emitted
    // and stopped.
    return state.hasEmitted && !state.isEmitting;
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    if (particles.empty())
    {
        if (WillAutoDestructIfNoParticles(state) && GetGameObjectPtr() != nullptr)
            DestroyObjectDelayed(GetGameObjectPtr(), -100.0f);
        return;
    }
    // Comes before the pause test, so particles seen while paused count too.
    if (m_Autodestruct == 1)
        m_Autodestruct = 2;
    if (stopSimulation)
        return;
    // Starts afresh, because the step below only ever widens the box, and only by survivors.
    state.aabb = MinMaxAABB();
    AnimateParticles(particles, state, deltaTime);
    // Shrinking particles are largest at birth. Otherwise size 2, growth 0.5 and energy 2 allow 2
    // * 1.5 * 1.5 = 4.5.
    state.maxParticleSize =
        sizeGrow < 0.0f ? state.maxSize : state.maxSize * std::pow(sizeGrow + 1.0f, state.maxEnergy);
}

void ParticleAnimator::AnimateParticles(ParticleArray& particles, ParticleEmitterState& state, float deltaTime)
{
    // The axis of the other space is converted and added; without a transform it is left out.
    Vector3f axis = state.useWorldSpace ? worldRotationAxis : localRotationAxis;
    if (Transform* transform = GetGameObjectPtr() != nullptr ? GetGameObject().GetTransformPtr() : nullptr)
        axis += state.useWorldSpace ? transform->TransformDirection(localRotationAxis)
                                    : transform->InverseTransformDirection(worldRotationAxis);
    const Vector3f turn = axis * deltaTime;
    // The power makes the loss independent of the frame rate: damping 0.25 keeps 0.5 over half a
    // second, and two such steps keep 0.25.
    const float damp = std::pow(damping, deltaTime);
    const float grow = std::pow(1.0f + sizeGrow, deltaTime);
    const Vector3f push = force * deltaTime;
    const Vector3f randomPush = rndForce * deltaTime;
    ParticleRandom& random = GetLegacyParticleRandom(kAnimatorRandomSeed);
    // Reversed, because t below measures the life left and is highest at birth.
    const ColorRGBA32 keys[5] = {colorAnimation[4], colorAnimation[3], colorAnimation[2], colorAnimation[1],
                                 colorAnimation[0]};
    for (size_t i = 0; i < particles.size();)
    {
        EmitterParticle& p = particles[i];
        p.energy -= deltaTime;
        // The last particle fills the gap and i stays put, so that it gets its own step; the order
        // is not kept. The negated test also removes an energy that is not a number.
        if (!(p.energy > 0.0f))
        {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        if (doesAnimateColor)
        {
            // A start energy of 0, or one a script left not a number, reads as full energy; the
            // byte conversions below need t within 0 .. 4.
            float t = p.energy * 4.0f / p.startEnergy;
            t = !(t < 3.99999f) ? 3.99999f : (t > 0.0f ? t : 0.0f);
            // Energy 1.5 of 4 gives t = 1.5, k = 1 and f = 128, halfway from colorAnimation[3] to
            // colorAnimation[2]; alphas 180 and 255 give 217. The cap on t keeps k + 1 within the
            // keys.
            const unsigned k = unsigned(t);
            const unsigned f = unsigned((t - float(k)) * 255.0f + 0.5f);
            const ColorRGBA32& a = keys[k];
            const ColorRGBA32& b = keys[k + 1];
            p.color = ColorRGBA32(Blend(a.r, b.r, f), Blend(a.g, b.g, f), Blend(a.b, b.b, f), Blend(a.a, b.a, f));
        }
        p.velocity = p.velocity * damp + push;
        // Separate statements fix the order of the draws, which C++ leaves open for function
        // arguments.
        const float x = DrawBetween(random, -randomPush.x, randomPush.x);
        const float y = DrawBetween(random, -randomPush.y, randomPush.y);
        const float z = DrawBetween(random, -randomPush.z, randomPush.z);
        p.velocity += Vector3f(x, y, z);
        // Approximates a small rotation about the axis, applied after both pushes.
        p.velocity += Cross(turn, p.velocity);
        p.position += p.velocity * deltaTime;
        p.size *= grow;
        state.aabb.Encapsulate(p.position);
        p.rotation += p.angularVelocity * deltaTime;
        ++i;
    }
}

// The array parameter is really a pointer, so callers must provide room for five colours;
// SetColorAnimation likewise reads five.
void ParticleAnimator::GetColorAnimation(ColorRGBAf out[5]) const
{
    for (int i = 0; i < 5; ++i)
        out[i] = ColorRGBAf(colorAnimation[i].r / 255.0f, colorAnimation[i].g / 255.0f, colorAnimation[i].b / 255.0f,
                            colorAnimation[i].a / 255.0f);
}

void ParticleAnimator::SetColorAnimation(const ColorRGBAf colors[5])
{
    for (int i = 0; i < 5; ++i)
        colorAnimation[i] = ColorRGBA32(ParticleColorChannelToByte(colors[i].r), ParticleColorChannelToByte(colors[i].g),
                                        ParticleColorChannelToByte(colors[i].b), ParticleColorChannelToByte(colors[i].a));
}
