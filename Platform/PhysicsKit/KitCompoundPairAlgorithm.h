#pragma once

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btHashedSimplePairCache.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace kit
{
// Bullet's algorithm for a compound against a compound (pin against pin), where each step works
// out both children's poses and boxes for every pair of leaves the two trees meet at, and again
// for every pair it keeps an algorithm for, to free those whose boxes parted; it also builds four
// manifolds on its stack a call to hold a list of pointers. Here each child's pose and box is
// worked out once a step and answers every test; the trees are walked, the leaves' pairs tested,
// their algorithms made, run and freed, and the manifolds refreshed as Bullet does, in its order.
// A compound without a tree is left to Bullet's own pass.
class KitCompoundPairAlgorithm : public btCompoundCollisionAlgorithm
{
public:
    KitCompoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                             const btCollisionObjectWrapper* body1Wrap);
    ~KitCompoundPairAlgorithm() override;
    void processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&, btManifoldResult*) override { return 0.f; }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    // Puts this algorithm in the place of Bullet's for a compound against a compound, where the
    // dispatcher's pool has room for it. Gives whether it did.
    static bool Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration);

private:
    struct Children;
    struct Leaves;
    void removeChildAlgorithms();
    btHashedSimplePairCache* m_ChildAlgorithms;
    btSimplePairArray m_RemovePairs;
    int m_Revision0, m_Revision1;
};
}
