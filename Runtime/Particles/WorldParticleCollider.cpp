/*
 * Tests each particle's last step against the physics scene, reflects and damps those that hit,
 * and removes the ones left too slow or out of energy. Rays and bounces are computed in world
 * space; for a locally simulated emitter, values are converted on the way in and back on the way
 * out. Collision messages run handlers in the middle of the loop, so the objects are looked up
 * again by ID after each send.
 */
#include "Runtime/Particles/WorldParticleCollider.h"

#include <cmath>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(WorldParticleCollider, false)
IMPLEMENT_OBJECT_SERIALIZE(WorldParticleCollider)

namespace
{
// Compares addresses, so it holds only while the object's present emitter contains this very
// array. The object must be alive, which the callers check by ID first.
bool OwnsParticles(GameObject& gameObject, const ParticleArray& particles)
{
    ParticleEmitter* emitter = gameObject.QueryComponent<ParticleEmitter>();
    return emitter != nullptr && &emitter->GetParticles() == &particles;
}
}

void WorldParticleCollider::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith = BitField(0xFFFFFFFFu);
    m_SendCollisionMessage = false;
}

void WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, ParticleEmitterState& state,
                                                   float deltaTime)
{
    PhysicsManager* physics = GetPhysicsManagerIfExists();
    GameObject* self = GetGameObjectPtr();
    if (physics == nullptr || self == nullptr)
        return;
    const bool world = state.useWorldSpace;
    // Identity and a zero origin stand for world space. Scale is left out, so a velocity has the
    // same length in both spaces and the kill test works in either.
    Matrix3x3f rotation;
    rotation.SetIdentity();
    Vector3f origin(0, 0, 0);
    if (!world)
        if (Transform* transform = self->GetTransformPtr())
        {
            QuaternionToMatrix3x3(transform->GetRotation(), rotation);
            origin = transform->GetPosition();
        }
    Matrix3x3f inverse = rotation;
    inverse.Invert();
    const float killSpeed2 = m_MinKillVelocity * m_MinKillVelocity;
    const int selfID = self->GetInstanceID();
    const int colliderSelfID = GetInstanceID();
    for (size_t i = 0; i < particles.size();)
    {
        EmitterParticle& p = particles[i];
        const Vector3f velocity = world ? p.velocity : rotation.MultiplyVector3(p.velocity);
        const Vector3f step = velocity * deltaTime;
        const Vector3f position = world ? p.position : rotation.MultiplyVector3(p.position) + origin;
        const float length = Magnitude(step);
        NativeRaycastHit hit;
        // The ray starts where the particle was before this step and reaches half its size past
        // where it is now: a step of 0.2 and a size of 0.1 give 0.25. Testing the length first
        // keeps the division from meeting zero.
        if (length < 0.00001f ||
            !physics->Raycast(position - step, step / length, length + 0.5f * p.size, hit, m_CollidesWith.m_Bits))
        {
            ++i;
            continue;
        }
        const Vector3f kept = velocity * m_BounceFactor;
        // Mirrors the damped velocity about the surface: (0, -4, 0) with factor 0.5 is kept as (0,
        // -2, 0), and the normal (0, 1, 0) turns it into (0, 2, 0).
        Vector3f bounced = kept - hit.normal * (2.0f * Dot(hit.normal, kept));
        // The particle rests at the contact for the rest of the frame, just off the surface.
        Vector3f placed = hit.point + hit.normal * (0.51f * p.size);
        if (!world)
        {
            placed = inverse.MultiplyVector3(placed - origin);
            bounced = inverse.MultiplyVector3(bounced);
        }
        // Stored before any message goes out, so handlers find the particle already bounced.
        p.position = placed;
        p.velocity = bounced;
        if (m_SendCollisionMessage && hit.collider != nullptr)
        {
            // Taken before the first send, because the collider pointer may dangle afterwards.
            const int colliderID = hit.collider->GetInstanceID();
            GameObject* other = hit.collider->GetGameObjectPtr();
            if (other != nullptr)
            {
                MessageData toSelf = MessageData::FromObject(GameObject::kClassID, other);
                self->SendMessageToComponents(kOnParticleCollision, toSelf);
            }
            // A handler may have destroyed either object or the particles' owner.
            Object* stillSelf = Object::IDToPointer(selfID);
            Object* collider = Object::IDToPointer(colliderID);
            other = collider != nullptr ? static_cast<Collider*>(collider)->GetGameObjectPtr() : nullptr;
            if (stillSelf == nullptr || Object::IDToPointer(colliderSelfID) == nullptr || !OwnsParticles(*self, particles))
                return;
            if (other != nullptr)
            {
                MessageData toOther = MessageData::FromObject(GameObject::kClassID, self);
                other->SendMessageToComponents(kOnParticleCollision, toOther);
            }
            // Nor may the particles, or this collider's settings, be touched once a handler removed
            // their emitter or this component.
            if (Object::IDToPointer(selfID) == nullptr || Object::IDToPointer(colliderSelfID) == nullptr ||
                !OwnsParticles(*self, particles) || i >= particles.size())
                return;
        }
        // Fetched afresh, since a handler may have changed the array and left p dangling.
        EmitterParticle& after = particles[i];
        after.energy -= m_CollisionEnergyLoss;
        // The negated test also removes a NaN energy. The last particle fills the gap and i stays
        // put, because that one has not been tested yet.
        if (!(after.energy > 0.0f) || SqrMagnitude(after.velocity) < killSpeed2)
        {
            after = particles.back();
            particles.pop_back();
            continue;
        }
        // Only surviving bounced particles extend the box here, in the emitter's own simulation
        // space.
        state.aabb.Encapsulate(after.position);
        ++i;
    }
}
