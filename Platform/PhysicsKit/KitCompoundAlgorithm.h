#pragma once

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace kit
{
// Bullet's algorithm for a compound against another shape, where each step works out every
// child's pose and box twice, and the other shape's box once for each child and once more for each
// child it keeps an algorithm for: first to test the children the compound's tree finds, then to
// free the algorithms of the children whose boxes have parted. Here each is worked out once a
// step and the same values answer both tests; the tree is walked, the children tested and their
// algorithms made, run and freed as Bullet does, in the same order. A compound without a tree is
// left to Bullet's own pass.
class KitCompoundAlgorithm : public btCompoundCollisionAlgorithm
{
public:
    KitCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                         const btCollisionObjectWrapper* body1Wrap, bool isSwapped)
        : btCompoundCollisionAlgorithm(ci, body0Wrap, body1Wrap, isSwapped)
    {
    }
    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;

    // Puts this algorithm in the place of Bullet's compound algorithm for every pair of shape
    // types the configuration gives it: not a compound against a compound, but a compound against
    // a cloth, whose box (of its nodes' bounds) no child's test moves.
    static void Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    struct CreateFunc;
    struct Leaves;
    // No members of its own: the dispatcher's pool holds blocks of the largest of Bullet's
    // algorithms, and this one takes a block of Bullet's compound algorithm's size.
};
}
