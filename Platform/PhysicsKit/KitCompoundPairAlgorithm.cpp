/*
 * Collides two compound shapes by walking both bounding-box trees together and running one
 * algorithm for each pair of children that meet. The algorithms live in a hashed cache keyed by
 * the two child indices, which this object owns from constructor to destructor. A step drops the
 * cache if either compound has changed, refreshes the existing contacts, walks the trees through
 * Leaves, and finally frees the pairs that have parted. Two Children objects hold poses and boxes
 * for that one step, shared by the walk and the final pass. If either compound lacks a tree, the
 * base class does the work.
 */
#include "Platform/PhysicsKit/KitCompoundPairAlgorithm.h"

#include <new>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btHashedSimplePairCache.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btPoolAllocator.h>

#include "Platform/PhysicsKit/KitAlgorithmPlace.h"
#include "Platform/PhysicsKit/KitManifold.h"

namespace kit
{
// Each child's pose and box of one compound, worked out at the first test of a step that asks.
struct KitCompoundPairAlgorithm::Children
{
    // Children 0 to 7 are kept for the step; a later index is worked out again at each call.
    static constexpr int kKept = 8;
    Children(const btCollisionObjectWrapper* wrap) : wrap(wrap), shape(static_cast<const btCompoundShape*>(wrap->getCollisionShape())) {}
    // The child's world pose, and its box.
    const btTransform& pose(int index, btVector3& min, btVector3& max)
    {
        // The returned reference is to spare, so the next call for another such child of the same
        // compound overwrites it.
        if (index >= kKept)
        {
            spare = wrap->getWorldTransform() * shape->getChildTransform(index);
            shape->getChildShape(index)->getAabb(spare, min, max);
            return spare;
        }
        Kept& kept = children[index];
        if (!kept.known)
        {
            kept.pose = wrap->getWorldTransform() * shape->getChildTransform(index);
            shape->getChildShape(index)->getAabb(kept.pose, kept.min, kept.max);
            kept.known = true;
        }
        // The box is copied out because both callers widen their copy by the query distance; the
        // kept one must stay unwidened for the next caller.
        min = kept.min;
        max = kept.max;
        return kept.pose;
    }
    struct Kept
    {
        btTransform pose;
        btVector3 min, max;
        // Starts false in each step, since processCollision builds new Children objects. That is
        // what stops a pose from an earlier step being used.
        bool known = false;
    };
    const btCollisionObjectWrapper* wrap;
    const btCompoundShape* shape;
    Kept children[kKept];
    btTransform spare;
};

// The pairs of leaves as Bullet's compound-compound callback visits them.
struct KitCompoundPairAlgorithm::Leaves
{
    // Tests one pair of children and, where they meet, runs their algorithm with the result
    // pointing at the two children.
    void process(const btDbvtNode* leaf0, const btDbvtNode* leaf1)
    {
        const int childIndex0 = leaf0->dataAsInt;
        const int childIndex1 = leaf1->dataAsInt;
        const btCollisionShape* childShape0 = children0.shape->getChildShape(childIndex0);
        const btCollisionShape* childShape1 = children1.shape->getChildShape(childIndex1);
        btVector3 aabbMin0, aabbMax0, aabbMin1, aabbMax1;
        // The wrappers below refer to these poses without copying them. Each compound has its own
        // Children object, so fetching the second pose cannot overwrite the first, even when both
        // are spares.
        const btTransform& newChildWorldTrans0 = children0.pose(childIndex0, aabbMin0, aabbMax0);
        const btTransform& newChildWorldTrans1 = children1.pose(childIndex1, aabbMin1, aabbMax1);
        const btScalar reach = resultOut->m_closestPointDistanceThreshold;
        const btVector3 thresholdVec(reach, reach, reach);
        // One box is widened, not both, so the pair passes when the gap between the boxes is at
        // most the reach on each axis.
        aabbMin0 -= thresholdVec;
        aabbMax0 += thresholdVec;
        if (gCompoundCompoundChildShapePairCallback && !gCompoundCompoundChildShapePairCallback(childShape0, childShape1))
            return;
        if (!TestAabbAgainstAabb2(aabbMin0, aabbMax0, aabbMin1, aabbMax1))
            return;
        btCollisionObjectWrapper compoundWrap0(children0.wrap, childShape0, children0.wrap->getCollisionObject(), newChildWorldTrans0, -1, childIndex0);
        btCollisionObjectWrapper compoundWrap1(children1.wrap, childShape1, children1.wrap->getCollisionObject(), newChildWorldTrans1, -1, childIndex1);
        // The key is ordered, first compound's child then second's: (2, 5) and (5, 2) are
        // different pairs. Null means the pair has no cached algorithm yet.
        btSimplePair* pair = cache->findPair(childIndex0, childIndex1);
        bool removePair = false;
        btCollisionAlgorithm* colAlgo = nullptr;
        if (resultOut->m_closestPointDistanceThreshold > 0)
        {
            // A closest-point query gets a temporary algorithm without the shared manifold. It
            // does not enter the cache, and removePair has it destroyed below.
            colAlgo = dispatcher->findAlgorithm(&compoundWrap0, &compoundWrap1, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            removePair = true;
        }
        else if (pair)
            colAlgo = static_cast<btCollisionAlgorithm*>(pair->m_userPointer);
        else
        {
            colAlgo = dispatcher->findAlgorithm(&compoundWrap0, &compoundWrap1, sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
            // The pair takes its algorithm at once, so later steps find it and keep its contacts.
            // The cache's array may grow here, while the trees are being walked.
            pair = cache->addOverlappingPair(childIndex0, childIndex1);
            pair->m_userPointer = colAlgo;
        }
        const btCollisionObjectWrapper* tmpWrap0 = resultOut->getBody0Wrap();
        const btCollisionObjectWrapper* tmpWrap1 = resultOut->getBody1Wrap();
        resultOut->setBody0Wrap(&compoundWrap0);
        resultOut->setBody1Wrap(&compoundWrap1);
        resultOut->setShapeIdentifiersA(-1, childIndex0);
        resultOut->setShapeIdentifiersB(-1, childIndex1);
        colAlgo->processCollision(&compoundWrap0, &compoundWrap1, info, resultOut);
        // The child wrappers are locals, so the result must get the compounds' wrappers back
        // before this call returns.
        resultOut->setBody0Wrap(tmpWrap0);
        resultOut->setBody1Wrap(tmpWrap1);
        if (removePair)
        {
            colAlgo->~btCollisionAlgorithm();
            dispatcher->freeCollisionAlgorithm(colAlgo);
        }
    }

    // Bullet's walk of the two trees, the second's boxes taken into the first's space.
    void collide(const btDbvtNode* root0, const btDbvtNode* root1, const btTransform& xform)
    {
        // A tree without leaves has a null root, and the loop below reads its first nodes without
        // checking.
        if (root0 == nullptr || root1 == nullptr)
            return;
        const btScalar distanceThreshold = resultOut->m_closestPointDistanceThreshold;
        int depth = 1;
        // One round pushes at most four entries, so four slots are held in reserve. With 128 slots
        // the limit is 124: at depth 124 the pushes fill slots 124 to 127, and at 125 the stack is
        // doubled first.
        int treshold = btDbvt::DOUBLE_STACKSIZE - 4;
        btAlignedObjectArray<btDbvt::sStkNN> stkStack;
        ATTRIBUTE_ALIGNED16(btDbvt::sStkNN localStack[btDbvt::DOUBLE_STACKSIZE]);
        // The size is set to the full buffer because entries are written by index, not appended.
        stkStack.initializeFromBuffer(&localStack, btDbvt::DOUBLE_STACKSIZE, btDbvt::DOUBLE_STACKSIZE);
        stkStack[0] = btDbvt::sStkNN(root0, root1);
        do
        {
            // Taken by value, since the pushes below reuse this slot and a resize may move the
            // whole stack.
            btDbvt::sStkNN p = stkStack[--depth];
            btVector3 newmin, newmax;
            // Turning a box and boxing it again can make it larger but not smaller, so this test
            // may let extra pairs through but loses none that meet. The children's own boxes are
            // tested in process().
            btTransformAabb(p.b->volume.Mins(), p.b->volume.Maxs(), 0.f, xform, newmin, newmax);
            newmin -= btVector3(distanceThreshold, distanceThreshold, distanceThreshold);
            newmax += btVector3(distanceThreshold, distanceThreshold, distanceThreshold);
            const btDbvtAabbMm newb = btDbvtAabbMm::FromMM(newmin, newmax);
            if (!Intersect(p.a->volume, newb))
                continue;
            if (depth > treshold)
            {
                stkStack.resize(stkStack.size() * 2);
                treshold = stkStack.size() - 4;
            }
            if (p.a->isinternal())
            {
                if (p.b->isinternal())
                {
                    // The last entry pushed is the first visited, so the two second children come
                    // first. This order decides the order in which algorithms are made and
                    // contacts are added.
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b->childs[0]);
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b->childs[0]);
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b->childs[1]);
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b->childs[1]);
                }
                else
                {
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[0], p.b);
                    stkStack[depth++] = btDbvt::sStkNN(p.a->childs[1], p.b);
                }
            }
            else if (p.b->isinternal())
            {
                // When one side is already a leaf, it is held while the other side is descended,
                // until both are leaves.
                stkStack[depth++] = btDbvt::sStkNN(p.a, p.b->childs[0]);
                stkStack[depth++] = btDbvt::sStkNN(p.a, p.b->childs[1]);
            }
            else
                process(p.a, p.b);
        } while (depth);
    }

    // processCollision fills these by position, so its initialiser must follow the order of
    // declaration. The object owns nothing it points to.
    Children& children0;
    Children& children1;
    btDispatcher* dispatcher;
    const btDispatcherInfo& info;
    btManifoldResult* resultOut;
    btHashedSimplePairCache* cache;
    btPersistentManifold* sharedManifold;
};

KitCompoundPairAlgorithm::KitCompoundPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap)
    : btCompoundCollisionAlgorithm(ci, body0Wrap, body1Wrap, false)
{
    // Bullet's aligned allocator supplies the memory, so the destructor has to pair an explicit
    // destructor call with btAlignedFree.
    void* memory = btAlignedAlloc(sizeof(btHashedSimplePairCache), 16);
    m_ChildAlgorithms = new (memory) btHashedSimplePairCache();
    // The revisions the cached child indices belong to; processCollision compares them at each
    // step.
    m_Revision0 = static_cast<const btCompoundShape*>(body0Wrap->getCollisionShape())->getUpdateRevision();
    m_Revision1 = static_cast<const btCompoundShape*>(body1Wrap->getCollisionShape())->getUpdateRevision();
}

KitCompoundPairAlgorithm::~KitCompoundPairAlgorithm()
{
    // Must come before the cache goes, since the cache holds the only list of the child
    // algorithms.
    removeChildAlgorithms();
    m_ChildAlgorithms->~btHashedSimplePairCache();
    btAlignedFree(m_ChildAlgorithms);
}

// Destroys the child algorithms and empties the cache, leaving it ready for use. The cache holds
// plain pointers, so emptying it alone would not free them.
void KitCompoundPairAlgorithm::removeChildAlgorithms()
{
    btSimplePairArray& pairs = m_ChildAlgorithms->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); i++)
        if (pairs[i].m_userPointer)
        {
            auto* algorithm = static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer);
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
        }
    m_ChildAlgorithms->removeAllPairs();
}

// Appends the manifolds of each cached pair to the caller's list without clearing it first.
void KitCompoundPairAlgorithm::getAllContactManifolds(btManifoldArray& manifoldArray)
{
    btSimplePairArray& pairs = m_ChildAlgorithms->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); i++)
        if (pairs[i].m_userPointer)
            static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer)->getAllContactManifolds(manifoldArray);
}

void KitCompoundPairAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                                const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    const auto* compoundShape0 = static_cast<const btCompoundShape*>(body0Wrap->getCollisionShape());
    const auto* compoundShape1 = static_cast<const btCompoundShape*>(body1Wrap->getCollisionShape());
    const btDbvt* tree0 = compoundShape0->getDynamicAabbTree();
    const btDbvt* tree1 = compoundShape1->getDynamicAabbTree();
    if (!tree0 || !tree1)
    {
        btCompoundCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
        return;
    }
    // After a change an index may name a different child, so all cached algorithms go. Storing the
    // new revisions lets the next step keep what this one makes.
    if (compoundShape0->getUpdateRevision() != m_Revision0 || compoundShape1->getUpdateRevision() != m_Revision1)
    {
        removeChildAlgorithms();
        m_Revision0 = compoundShape0->getUpdateRevision();
        m_Revision1 = compoundShape1->getUpdateRevision();
    }
    // Every manifold of the children is brought up to the poses before any child is tested.
    btPersistentManifold* manifoldBuffer[4];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(manifoldBuffer, 0, 4);
    // Refers to the cache's own array, so pairs added during the walk are seen by the last loop
    // too.
    btSimplePairArray& pairs = m_ChildAlgorithms->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); i++)
    {
        if (!pairs[i].m_userPointer)
            continue;
        static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer)->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); m++)
            if (manifolds[m]->getNumContacts())
            {
                resultOut->setPersistentManifold(manifolds[m]);
                RefreshContactPoints(*resultOut);
                resultOut->setPersistentManifold(nullptr);
            }
        // Emptied for each pair, or the next one would refresh these manifolds again.
        manifolds.resize(0);
    }
    Children children0(body0Wrap), children1(body1Wrap);
    Leaves leaves{children0, children1, m_dispatcher, dispatchInfo, resultOut, m_ChildAlgorithms, m_sharedManifold};
    // Takes the second compound's space into the first's. Without rotation, compounds at x = 10
    // and x = 13 give a shift of 3.
    const btTransform xform = body0Wrap->getWorldTransform().inverse() * body1Wrap->getWorldTransform();
    leaves.collide(tree0->m_root, tree1->m_root, xform);
    // A pair of children whose boxes no longer meet loses its algorithm (and its manifold).
    const btScalar reach = resultOut->m_closestPointDistanceThreshold;
    // Both boxes are widened here, so a pair is kept at a larger gap than starts one. With a reach
    // of 0.5 and a gap of 0.8, process() skips the pair but this pass keeps its algorithm.
    const btVector3 thresholdVec(reach, reach, reach);
    for (int i = 0; i < pairs.size(); i++)
    {
        if (!pairs[i].m_userPointer)
            continue;
        btVector3 aabbMin0, aabbMax0, aabbMin1, aabbMax1;
        children0.pose(pairs[i].m_indexA, aabbMin0, aabbMax0);
        aabbMin0 -= thresholdVec;
        aabbMax0 += thresholdVec;
        children1.pose(pairs[i].m_indexB, aabbMin1, aabbMax1);
        aabbMin1 -= thresholdVec;
        aabbMax1 += thresholdVec;
        if (!TestAabbAgainstAabb2(aabbMin0, aabbMax0, aabbMin1, aabbMax1))
        {
            auto* algorithm = static_cast<btCollisionAlgorithm*>(pairs[i].m_userPointer);
            algorithm->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(algorithm);
            // Pairs are noted and removed after the loop, because removal reorders the array being
            // walked. Until then the pair still holds a pointer to the freed algorithm, so nothing
            // may use the cache in between.
            m_RemovePairs.push_back(btSimplePair(pairs[i].m_indexA, pairs[i].m_indexB));
        }
    }
    for (int i = 0; i < m_RemovePairs.size(); i++)
        m_ChildAlgorithms->removeOverlappingPair(m_RemovePairs[i].m_indexA, m_RemovePairs[i].m_indexB);
    // The list is a member, so it must be empty before the next step; a leftover entry could
    // remove a pair whose algorithm is still alive.
    m_RemovePairs.clear();
}

bool KitCompoundPairAlgorithm::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    // Names Bullet's create function to stand in for and the pair of shape types, a compound on
    // both sides; the caller gets the helper's answer unchanged.
    return TakeBulletsPlace<KitCompoundPairAlgorithm, btCompoundCompoundCollisionAlgorithm::CreateFunc>(
        dispatcher, configuration, COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
}
}
