/*
 * Adds a contact to a Bullet manifold with the arithmetic inlined, for results whose class is
 * exactly btManifoldResult. The caller has to ask IsPlainManifoldResult first, since
 * AddContactPoint does not test the class itself. The new point is expressed in both bodies' local
 * frames, replaces a near kept point or is added as a new one, and then goes to Bullet's global
 * contact callbacks. Everything stored follows the manifold's body order, which can be the reverse
 * of the result's.
 */
#pragma once

#include <typeinfo>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace kit
{
// The result's shape identifiers, which Bullet keeps protected.
struct ManifoldResultFields : btManifoldResult
{
    // Naming the protected field through the derived class satisfies the access rule, while the
    // pointer's type stays that of the base, so it applies to a plain btManifoldResult.
    static constexpr int btManifoldResult::*partId0 = &ManifoldResultFields::m_partId0;
    static constexpr int btManifoldResult::*partId1 = &ManifoldResultFields::m_partId1;
    static constexpr int btManifoldResult::*index0 = &ManifoldResultFields::m_index0;
    static constexpr int btManifoldResult::*index1 = &ManifoldResultFields::m_index1;
};

// Whether the result is Bullet's own class, whose addContactPoint AddContactPoint repeats.
inline bool IsPlainManifoldResult(const btManifoldResult& result)
{
    // typeid on a polymorphic reference gives the dynamic class, so a subclass with its own
    // addContactPoint compares unequal.
    return typeid(result) == typeid(btManifoldResult);
}

// btManifoldResult::addContactPoint for a result of Bullet's own class, every float operation as
// Bullet's and in its order, the callbacks called as Bullet calls them; inline, with the nearest
// kept point looked up inline (Bullet's getCacheEntry is out of line) and the manifold's breaking
// threshold asked once.
inline void AddContactPoint(btManifoldResult& result, const btVector3& normalOnBInWorld, const btVector3& pointInWorld, btScalar depth)
{
    using Fields = ManifoldResultFields;
    btPersistentManifold& manifold = *result.getPersistentManifold();
    const btScalar threshold = manifold.getContactBreakingThreshold();
    // The depth is a signed gap, negative when the bodies overlap: with a threshold of 0.02, a
    // depth of 0.03 is dropped and -0.01 goes on.
    if (depth > threshold)
        return;
    const btCollisionObjectWrapper* body0Wrap = result.getBody0Wrap();
    const btCollisionObjectWrapper* body1Wrap = result.getBody1Wrap();
    const btCollisionObject* object0 = body0Wrap->getCollisionObject();
    const btCollisionObject* object1 = body1Wrap->getCollisionObject();
    const bool isSwapped = manifold.getBody0() != object0;
    // Read before the point goes in, as the count is no longer 0 afterwards.
    const bool isNewCollision = manifold.getNumContacts() == 0;
    // The given point lies on B. With normal (0, 1, 0) and depth -0.01, A's point is 0.01 below
    // it.
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    btVector3 localA, localB;
    if (isSwapped)
    {
        // Local A belongs to the manifold's first body, here object1; a later refresh applies that
        // body's pose to it.
        localA = object1->getWorldTransform().invXform(pointA);
        localB = object0->getWorldTransform().invXform(pointInWorld);
    }
    else
    {
        localA = object0->getWorldTransform().invXform(pointA);
        localB = object1->getWorldTransform().invXform(pointInWorld);
    }
    btManifoldPoint newPt(localA, localB, normalOnBInWorld, depth);
    newPt.m_positionWorldOnA = pointA;
    newPt.m_positionWorldOnB = pointInWorld;
    // The kept point nearest the new one within the threshold, the first on a tie.
    int insertIndex = -1;
    {
        // Squared distances in A's local frame are compared, so no root is needed; a point exactly
        // at the threshold does not match.
        btScalar shortestDist = threshold * threshold;
        for (int i = 0; i < manifold.getNumContacts(); i++)
        {
            const btVector3 diffA = manifold.getContactPoint(i).m_localPointA - newPt.m_localPointA;
            const btScalar distToManiPoint = diffA.dot(diffA);
            if (distToManiPoint < shortestDist)
            {
                shortestDist = distToManiPoint;
                insertIndex = i;
            }
        }
    }
    newPt.m_combinedFriction = gCalculateCombinedFrictionCallback(object0, object1);
    newPt.m_combinedRestitution = gCalculateCombinedRestitutionCallback(object0, object1);
    newPt.m_combinedRollingFriction = gCalculateCombinedRollingFrictionCallback(object0, object1);
    newPt.m_combinedSpinningFriction = gCalculateCombinedSpinningFrictionCallback(object0, object1);
    const int flags = object0->getCollisionFlags() | object1->getCollisionFlags();
    // The flags of both objects are joined, so one body with the flag is enough.
    if (flags & btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING)
    {
        newPt.m_combinedContactDamping1 = gCalculateCombinedContactDampingCallback(object0, object1);
        newPt.m_combinedContactStiffness1 = gCalculateCombinedContactStiffnessCallback(object0, object1);
        newPt.m_contactPointFlags |= BT_CONTACT_FLAG_CONTACT_STIFFNESS_DAMPING;
    }
    if (flags & btCollisionObject::CF_HAS_FRICTION_ANCHOR)
        newPt.m_contactPointFlags |= BT_CONTACT_FLAG_FRICTION_ANCHOR;
    btPlaneSpace1(newPt.m_normalWorldOnB, newPt.m_lateralFrictionDir1, newPt.m_lateralFrictionDir2);
    if (isSwapped)
    {
        // The part and index numbers change sides together with the local points.
        newPt.m_partId0 = result.*Fields::partId1;
        newPt.m_partId1 = result.*Fields::partId0;
        newPt.m_index0 = result.*Fields::index1;
        newPt.m_index1 = result.*Fields::index0;
    }
    else
    {
        newPt.m_partId0 = result.*Fields::partId0;
        newPt.m_partId1 = result.*Fields::partId1;
        newPt.m_index0 = result.*Fields::index0;
        newPt.m_index1 = result.*Fields::index1;
    }
    // Replacing keeps the number of points; otherwise the manifold chooses the slot, and
    // insertIndex then names the stored copy.
    if (insertIndex >= 0)
        manifold.replaceContactPoint(newPt, insertIndex);
    else
        insertIndex = manifold.addManifoldPoint(newPt);
    // The callback gets the stored point, not newPt, so what it changes there stays in the
    // manifold.
    if (gContactAddedCallback && (flags & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK))
    {
        const btCollisionObjectWrapper* obj0Wrap = isSwapped ? body1Wrap : body0Wrap;
        const btCollisionObjectWrapper* obj1Wrap = isSwapped ? body0Wrap : body1Wrap;
        (*gContactAddedCallback)(manifold.getContactPoint(insertIndex), obj0Wrap, newPt.m_partId0, newPt.m_index0, obj1Wrap, newPt.m_partId1,
                                 newPt.m_index1);
    }
    if (gContactStartedCallback && isNewCollision)
        gContactStartedCallback(&manifold);
}
}
