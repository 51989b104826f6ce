#pragma once
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

// A Bullet world's state as bits, for twin worlds compared after every step: each body's pose, its
// velocities (the split-impulse ones too), activation and hit fraction, then each manifold's points.
inline void AppendBodyStates(std::vector<float>& out, const std::vector<std::unique_ptr<btRigidBody>>& bodies)
{
    for (const auto& body : bodies)
    {
        const btTransform& pose = body->getWorldTransform();
        for (const btVector3& v : {pose.getOrigin(), pose.getBasis()[0], pose.getBasis()[1], pose.getBasis()[2], body->getLinearVelocity(),
                                   body->getAngularVelocity(), body->getPushVelocity(), body->getTurnVelocity()})
            out.insert(out.end(), {float(v.x()), float(v.y()), float(v.z())});
        out.push_back(float(body->getActivationState()));
        out.push_back(body->getHitFraction());
    }
}

inline void AppendManifoldStates(std::vector<float>& out, const btCollisionDispatcher& dispatcher)
{
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        out.push_back(float(manifold->getNumContacts()));
        for (int k = 0; k < manifold->getNumContacts(); ++k)
        {
            const btManifoldPoint& point = manifold->getContactPoint(k);
            out.insert(out.end(), {point.getDistance(), point.m_positionWorldOnB.x(), point.m_positionWorldOnB.y(), point.m_positionWorldOnB.z(),
                                   point.m_appliedImpulse, float(point.m_index0), float(point.m_index1), float(point.getLifeTime())});
        }
    }
}
