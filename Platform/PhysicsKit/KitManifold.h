#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include "Platform/PhysicsKit/KitLanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
#if defined(__SSE2__)
    // Each lane of a pose's point is ((m[i][0] x + m[i][1] y) + m[i][2] z) + origin[i], the basis's
    // columns multiplied by the point's lanes; a world point's fourth lane is 0, as Bullet's
    // vector's.
    struct Pose
    {
        explicit Pose(const btTransform& pose) : basis(pose.getBasis()), origin(_mm_loadu_ps(pose.getOrigin().m_floats)) {}
        __m128 operator()(const btVector3& point) const
        {
            const __m128 three = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
            return _mm_and_ps(_mm_add_ps((basis * Load(point)).m, origin), three);
        }
        Basis3 basis;
        __m128 origin;
    };
    const Pose poseA(trA), poseB(trB);
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const __m128 onA = poseA(point.m_localPointA), onB = poseB(point.m_localPointB);
        _mm_storeu_ps(point.m_positionWorldOnA.m_floats, onA);
        _mm_storeu_ps(point.m_positionWorldOnB.m_floats, onB);
        point.m_distance1 = Dot(Lanes3{_mm_sub_ps(onA, onB)}, Load(point.m_normalWorldOnB));
        point.m_lifeTime++;
    }
#else
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        point.m_positionWorldOnA = trA(point.m_localPointA);
        point.m_positionWorldOnB = trB(point.m_localPointB);
        point.m_distance1 = (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(point.m_normalWorldOnB);
        point.m_lifeTime++;
    }
#endif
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
