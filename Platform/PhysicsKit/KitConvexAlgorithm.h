#pragma once

#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace kit
{
// Bullet's convex-against-convex algorithm for a box against a sphere or a capsule (a pin's
// children on the lane, the ball on the lane and on a pin's base). Bullet's distance query there
// (btGjkPairDetector) runs an intersection test of its own, then its closest-points iteration,
// then three support queries to check the normal's direction, each support point asked of the
// shape through an out-of-line switch on its type (about 23 a call on the lane). Here the same
// query runs step for step, every float operation as Bullet's in the same order, with the three
// shapes' support points worked out inline and the simplex solver's steps inline on Bullet's own
// solver (KitConvexAlgorithmSimplex.h); the penetration solver is Bullet's own. The manifold is
// made, filled and refreshed as Bullet does (the refresh by the kit's copy, KitManifold.h).
class KitConvexAlgorithm : public btConvexConvexAlgorithm
{
public:
    KitConvexAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                       const btCollisionObjectWrapper* body1Wrap, btConvexPenetrationDepthSolver* penetrationSolver)
        : btConvexConvexAlgorithm(ci.m_manifold, ci, body0Wrap, body1Wrap, penetrationSolver, 0, 3),
          m_PenetrationSolver(penetrationSolver), m_SharedManifold(ci.m_manifold != nullptr)
    {
    }
    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Puts this algorithm in the place of Bullet's for a box against a sphere or a capsule, both
    // ways round, where the configuration gives Bullet's convex algorithm without perturbation
    // and the dispatcher's pool has room for it. Gives the number of shape pairs it took.
    static int Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    struct CreateFunc;
    btConvexPenetrationDepthSolver* m_PenetrationSolver;
    bool m_SharedManifold;
};

// Bullet's box-against-box algorithm (a pin's base on the lane and on another pin's base), the
// points of Bullet's box-box detector added by the kit's copy of btManifoldResult::addContactPoint
// where the result is of Bullet's own class, and the algorithm's own manifold refreshed by the
// kit's copy of the refresh (KitManifold.h), as the convex algorithm's. Without a manifold of its
// own, or with a result of another class, it is Bullet's.
class KitBoxBoxAlgorithm : public btBoxBoxCollisionAlgorithm
{
public:
    KitBoxBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                       const btCollisionObjectWrapper* body1Wrap);
    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Puts this algorithm in the place of Bullet's for two boxes, where the configuration gives
    // Bullet's box-box algorithm and the dispatcher's pool has room for it. Whether it did.
    static bool Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    // The manifold Bullet's constructor made for the pair, null where it made none.
    btPersistentManifold* m_OwnManifold = nullptr;
};

// Bullet 3.24's btGjkPairDetector::getClosestPointsNonVirtual for two shapes of which each is a
// box, a sphere or a capsule (any other shape's support points are asked of Bullet; no 2D shape),
// with its margins and degenerate cases, the same answer handed to output. The last of the three
// checks of the normal repeats the first's queries while the normal is the one first found, and
// takes its value instead.
void KitGjkClosestPoints(const btConvexShape* shapeA, const btConvexShape* shapeB, btVoronoiSimplexSolver& simplexSolver,
                         btConvexPenetrationDepthSolver* penetrationSolver, const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                         btDiscreteCollisionDetectorInterface::Result& output);
}
