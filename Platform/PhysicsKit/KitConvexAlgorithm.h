#pragma once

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

// Bullet 3.24's btGjkPairDetector::getClosestPointsNonVirtual for two shapes of which each is a
// box, a sphere or a capsule (any other shape's support points are asked of Bullet; no 2D shape),
// with its margins and degenerate cases, the same answer handed to output. The last of the three
// checks of the normal repeats the first's queries while the normal is the one first found, and
// takes its value instead.
void KitGjkClosestPoints(const btConvexShape* shapeA, const btConvexShape* shapeB, btVoronoiSimplexSolver& simplexSolver,
                         btConvexPenetrationDepthSolver* penetrationSolver, const btDiscreteCollisionDetectorInterface::ClosestPointInput& input,
                         btDiscreteCollisionDetectorInterface::Result& output);
}
