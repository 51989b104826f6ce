#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/PhysicsKit/KitLanes.h"

namespace kit
{
// The manifold's points brought up to the poses and those that parted dropped, as
// btPersistentManifold::refreshContactPoints does, every float operation as Bullet's and in its
// order, for the kit's algorithms' refresh of their children's manifolds (Bullet's asks for the
// breaking threshold out of line up to three times a point). With a contact callback set that a
// refresh can call (processed, destroyed, ended) it is Bullet's own.
inline void RefreshContactPoints(btPersistentManifold& manifold, const btTransform& trA, const btTransform& trB)
{
    if (gContactProcessedCallback || gContactDestroyedCallback || gContactEndedCallback)
    {
        manifold.refreshContactPoints(trA, trB);
        return;
    }
    // Nothing the refresh calls can change it.
    const btScalar threshold = manifold.getContactBreakingThreshold();
    // Each lane of a pose's point is ((m[i][0] x + m[i][1] y) + m[i][2] z) + origin[i], as Bullet's
    // transform; a world point is stored with 0 in its fourth lane, as Bullet's vector's.
    const Basis3 basisA(trA.getBasis()), basisB(trB.getBasis());
    const Lanes3 originA = Load(trA.getOrigin()), originB = Load(trB.getOrigin());
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const Lanes3 onA = ZeroFourth(basisA * Load(point.m_localPointA) + originA), onB = ZeroFourth(basisB * Load(point.m_localPointB) + originB);
        StoreLanes(point.m_positionWorldOnA, onA);
        StoreLanes(point.m_positionWorldOnB, onB);
        point.m_distance1 = Dot(onA - onB, Load(point.m_normalWorldOnB));
        point.m_lifeTime++;
    }
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        if (!(point.m_distance1 <= threshold))
            manifold.removeContactPoint(i);
        else
        {
            // A point also parts when it moved along the surface by more than the threshold.
            const btVector3 projectedPoint = point.m_positionWorldOnA - point.m_normalWorldOnB * point.m_distance1;
            const btVector3 projectedDifference = point.m_positionWorldOnB - projectedPoint;
            const btScalar distance2d = projectedDifference.dot(projectedDifference);
            if (distance2d > threshold * threshold)
                manifold.removeContactPoint(i);
        }
    }
}

// btManifoldResult::refreshContactPoints with the refresh above: the result's manifold, each body
// by its collision object's pose, in the manifold's order.
inline void RefreshContactPoints(btManifoldResult& result)
{
    btPersistentManifold& manifold = *result.getPersistentManifold();
    if (!manifold.getNumContacts())
        return;
    const btCollisionObject* object0 = result.getBody0Wrap()->getCollisionObject();
    const btCollisionObject* object1 = result.getBody1Wrap()->getCollisionObject();
    if (manifold.getBody0() != object0)
        RefreshContactPoints(manifold, object1->getWorldTransform(), object0->getWorldTransform());
    else
        RefreshContactPoints(manifold, object0->getWorldTransform(), object1->getWorldTransform());
}
}
