#pragma once
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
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
                                   point.m_appliedImpulse, float(point.m_index0), float(point.m_index1), float(point.getLifeTime()),
                                   point.m_appliedImpulseLateral1, point.m_appliedImpulseLateral2, float(point.m_contactPointFlags)});
            for (const btVector3& v : {point.m_lateralFrictionDir1, point.m_lateralFrictionDir2})
                out.insert(out.end(), {float(v.x()), float(v.y()), float(v.z())});
        }
    }
}

// A body of the shape at a pose (mass 0: static) with friction 0.4, added to the world and kept.
inline void AddTwinBody(btDiscreteDynamicsWorld& world, std::vector<std::unique_ptr<btRigidBody>>& bodies, btCollisionShape* shape, float mass,
                        const btVector3& at, const btQuaternion& turn)
{
    btVector3 inertia(0.0f, 0.0f, 0.0f);
    if (mass > 0.0f)
        shape->calculateLocalInertia(mass, inertia);
    bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, shape, inertia));
    bodies.back()->setWorldTransform(btTransform(turn, at));
    bodies.back()->setFriction(0.4f);
    world.addRigidBody(bodies.back().get());
}

// How many of the world's pairs an algorithm of the class handles.
template <class Algorithm>
int PairsHandledBy(btCollisionWorld& world)
{
    int count = 0;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i)
        count += dynamic_cast<Algorithm*>(pairs[i].m_algorithm) != nullptr ? 1 : 0;
    return count;
}
