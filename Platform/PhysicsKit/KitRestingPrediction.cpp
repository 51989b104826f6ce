/*
 * Walks the world's non-static bodies by index, comparing each with the entry its slot kept from
 * an earlier pass; a full match skips Bullet's damping and prediction, anything else runs both and
 * refreshes the entry.
 */
#include "Platform/PhysicsKit/KitRestingPrediction.h"

#include <cstring>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "Platform/PhysicsKit/KitConvert.h"

namespace kit
{
namespace
{
// Each of x, y and z a zero of either sign: any damping keeps it as it is.
bool IsZero(const btVector3& v)
{
    // Compares bits, not values: -0.0 is 0x80000000 and passes once the sign is masked off, while
    // a denormal or NaN does not.
    uint32_t bits[3];
    std::memcpy(bits, &v[0], sizeof(bits));
    return ((bits[0] | bits[1] | bits[2]) & 0x7FFFFFFFu) == 0;
}

// Outside 0..1 the damping factor, a power of one minus the damping, may be NaN and would turn a
// zero velocity into NaN; a NaN damping fails too.
bool DampingIsSound(const btRigidBody& body)
{
    return body.getLinearDamping() >= 0.0f && body.getLinearDamping() <= 1.0f && body.getAngularDamping() >= 0.0f &&
           body.getAngularDamping() <= 1.0f;
}
}

void KitRestingPrediction::predict(btAlignedObjectArray<btRigidBody*>& bodies, float dt)
{
    if (m_Entries.size() < size_t(bodies.size()))
        m_Entries.resize(size_t(bodies.size()));
    m_Predicted = 0;
    m_Left = 0;
    for (int i = 0; i < bodies.size(); ++i)
    {
        btRigidBody* body = bodies[i];
        if (body->isStaticOrKinematicObject())
            continue;
        Entry& entry = m_Entries[size_t(i)];
        const btVector3& linear = body->getLinearVelocity();
        const btVector3& angular = body->getAngularVelocity();
        // Fresh entries hold epoch 0 and m_Epoch starts at 1, so an unused slot never matches. The
        // epoch also catches a new body at an old address.
        if (entry.epoch == m_Epoch && entry.body == body && entry.dt == dt && IsZero(linear) && IsZero(angular) &&
            SameBits(entry.linear, linear) && SameBits(entry.angular, angular) && SameBits(entry.from, body->getWorldTransform()) &&
            SameBits(entry.predicted, body->getInterpolationWorldTransform()) && DampingIsSound(*body))
        {
            ++m_Left;
            continue;
        }
        body->applyDamping(dt);
        body->predictIntegratedTransform(dt, body->getInterpolationWorldTransform());
        ++m_Predicted;
        entry.body = body;
        entry.epoch = m_Epoch;
        entry.dt = dt;
        entry.from = body->getWorldTransform();
        entry.predicted = body->getInterpolationWorldTransform();
        entry.linear = body->getLinearVelocity();
        entry.angular = body->getAngularVelocity();
    }
}
}
