#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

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
        explicit Pose(const btTransform& pose)
        {
            const btMatrix3x3& basis = pose.getBasis();
            const __m128 row0 = _mm_loadu_ps(basis[0].m_floats), row1 = _mm_loadu_ps(basis[1].m_floats), row2 = _mm_loadu_ps(basis[2].m_floats);
            const __m128 low = _mm_unpacklo_ps(row0, row1);   // m00 m10 m01 m11
            const __m128 high = _mm_unpackhi_ps(row0, row1);  // m02 m12
            column0 = _mm_movelh_ps(low, row2);
            column1 = _mm_shuffle_ps(low, row2, _MM_SHUFFLE(3, 1, 3, 2));
            column2 = _mm_shuffle_ps(high, row2, _MM_SHUFFLE(3, 2, 1, 0));
            origin = _mm_loadu_ps(pose.getOrigin().m_floats);
        }
        __m128 operator()(const btVector3& point) const
        {
            const __m128 p = _mm_loadu_ps(point.m_floats);
            const __m128 x = _mm_shuffle_ps(p, p, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 y = _mm_shuffle_ps(p, p, _MM_SHUFFLE(1, 1, 1, 1));
            const __m128 z = _mm_shuffle_ps(p, p, _MM_SHUFFLE(2, 2, 2, 2));
            const __m128 three = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
            return _mm_and_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(column0, x), _mm_mul_ps(column1, y)), _mm_mul_ps(column2, z)), origin),
                              three);
        }
        __m128 column0, column1, column2, origin;
    };
    // (x + y) + z of the lanes.
    auto sum = [](__m128 v) { return _mm_cvtss_f32(_mm_add_ss(_mm_add_ss(v, _mm_shuffle_ps(v, v, 1)), _mm_movehl_ps(v, v))); };
    const Pose poseA(trA), poseB(trB);
    for (int i = manifold.getNumContacts() - 1; i >= 0; i--)
    {
        btManifoldPoint& point = manifold.getContactPoint(i);
        const __m128 onA = poseA(point.m_localPointA), onB = poseB(point.m_localPointB);
        _mm_storeu_ps(point.m_positionWorldOnA.m_floats, onA);
        _mm_storeu_ps(point.m_positionWorldOnB.m_floats, onB);
        point.m_distance1 = sum(_mm_mul_ps(_mm_sub_ps(onA, onB), _mm_loadu_ps(point.m_normalWorldOnB.m_floats)));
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
