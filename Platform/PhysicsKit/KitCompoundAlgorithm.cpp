/*
 * Collides a compound shape with another shape by walking the compound's bounding-box tree. A step
 * refreshes the contacts the children already have, lets the tree hand each child near the other
 * shape to Leaves, which runs that child's algorithm, and then frees the algorithms of children
 * that have moved away. Leaves and the last pass share two small arrays of child boxes, so the
 * walk has to come first. Register puts the algorithm into a dispatcher's table, and CreateFunc
 * builds it for either order of the two shapes.
 */
#include "Platform/PhysicsKit/KitCompoundAlgorithm.h"

#include <new>

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>
#include <LinearMath/btPoolAllocator.h>

#include "Platform/PhysicsKit/KitManifold.h"

namespace kit
{
namespace
{
// Children whose box one step keeps for its second test; a larger compound works out
// the rest again, as Bullet does.
constexpr int kKeptChildren = 8;

// A child's box in world space, without the closest-point distance added.
struct ChildBox
{
    btVector3 min, max;
};
}

// The tree's leaves as Bullet's compound callback visits them: each child tested against the other
// shape's box and, where they meet, handed to its algorithm, made at its first meeting.
struct KitCompoundAlgorithm::Leaves : btDbvt::ICollide
{
    Leaves(const btCollisionObjectWrapper* compound, const btCollisionObjectWrapper* other, btDispatcher* dispatcher,
           const btDispatcherInfo& info, btManifoldResult* result, btCollisionAlgorithm** algorithms, btPersistentManifold* sharedManifold,
           const btVector3& otherMin, const btVector3& otherMax, ChildBox* kept, bool* tested)
        : compound(compound), other(other), dispatcher(dispatcher), info(info), result(result), algorithms(algorithms),
          sharedManifold(sharedManifold), otherMin(otherMin), otherMax(otherMax), kept(kept), tested(tested)
    {
    }

    void Process(const btDbvtNode* leaf) override
    {
        const int index = leaf->dataAsInt;
        const auto* shape = static_cast<const btCompoundShape*>(compound->getCollisionShape());
        processChild(shape->getChildShape(index), index);
    }

    // Filters the child, tests its box, finds or makes its algorithm, and runs it with the result
    // pointing at the child instead of the whole compound.
    void processChild(const btCollisionShape* childShape, int index)
    {
        const auto* shape = static_cast<const btCompoundShape*>(compound->getCollisionShape());
        // A child refused here has no box kept, so if it still holds an algorithm the last pass of
        // processCollision works its box out itself.
        if (gCompoundChildShapePairCallback != nullptr && !gCompoundChildShapePairCallback(other->getCollisionShape(), childShape))
            return;
        const btTransform& childTrans = shape->getChildTransform(index);
        const btTransform childPose = compound->getWorldTransform() * childTrans;
        btVector3 childMin, childMax;
        childShape->getAabb(childPose, childMin, childMax);
        // Stored before the overlap test, so a child that fails the test still leaves its box for
        // the last pass. Indices 0 to 7 fit; child 8 and later are worked out again there.
        if (index < kKeptChildren)
        {
            kept[index] = ChildBox{childMin, childMax};
            tested[index] = true;
        }
        // Widens the child's box by the query distance. With a reach of 0.5, a child ending at x =
        // 1.0 meets a shape starting at 1.4, because 1.5 is past 1.4; with a reach of 0 it does
        // not.
        const btScalar reach = result->m_closestPointDistanceThreshold;
        const btVector3 extend(reach, reach, reach);
        if (!TestAabbAgainstAabb2(childMin - extend, childMax + extend, otherMin, otherMax))
            return;
        btTransform preTransform = childTrans;
        if (compound->m_preTransform != nullptr)
            preTransform = preTransform * *compound->m_preTransform;
        // The wrapper refers to childPose instead of copying it, so the pose has to live as long
        // as the wrapper does.
        btCollisionObjectWrapper childWrap(compound, childShape, compound->getCollisionObject(), childPose, preTransform, -1, index);
        btCollisionAlgorithm* algorithm = nullptr;
        // A positive threshold means a closest-point query. Its algorithm gets no shared manifold,
        // stays out of the algorithms array and is destroyed at the end of this call.
        const bool ownAlgorithm = result->m_closestPointDistanceThreshold > 0;
        if (ownAlgorithm)
            algorithm = dispatcher->findAlgorithm(&childWrap, other, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        else
        {
            // A contact algorithm stays in its child's slot from step to step, which keeps its
            // manifold and the contacts in it alive.
            if (algorithms[index] == nullptr)
                algorithms[index] = dispatcher->findAlgorithm(&childWrap, other, sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
            algorithm = algorithms[index];
        }
        const btCollisionObjectWrapper* kept0 = nullptr;
        // The result may hold the two bodies in either order, so the compound's side is found by
        // comparing collision objects.
        const bool first = result->getBody0Internal() == compound->getCollisionObject();
        if (first)
        {
            kept0 = result->getBody0Wrap();
            result->setBody0Wrap(&childWrap);
            result->setShapeIdentifiersA(-1, index);
        }
        else
        {
            kept0 = result->getBody1Wrap();
            result->setBody1Wrap(&childWrap);
            result->setShapeIdentifiersB(-1, index);
        }
        algorithm->processCollision(&childWrap, other, info, result);
        // childWrap carries the compound's own collision object, so this comparison still picks
        // the side chosen above. The old wrapper must go back, because childWrap is a local and
        // the result outlives it.
        if (result->getBody0Internal() == compound->getCollisionObject())
            result->setBody0Wrap(kept0);
        else
            result->setBody1Wrap(kept0);
        if (ownAlgorithm)
        {
            // The memory belongs to the dispatcher, so the destructor is run by hand before the
            // block is given back.
            algorithm->~btCollisionAlgorithm();
            dispatcher->freeCollisionAlgorithm(algorithm);
        }
    }

    const btCollisionObjectWrapper* compound;
    const btCollisionObjectWrapper* other;
    btDispatcher* dispatcher;
    const btDispatcherInfo& info;
    btManifoldResult* result;
    btCollisionAlgorithm** algorithms;
    btPersistentManifold* sharedManifold;
    const btVector3& otherMin;
    const btVector3& otherMax;
    ChildBox* kept;
    bool* tested;
};

void KitCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0Wrap, const btCollisionObjectWrapper* body1Wrap,
                                            const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut)
{
    const btCollisionObjectWrapper* compoundWrap = m_isSwapped ? body1Wrap : body0Wrap;
    const btCollisionObjectWrapper* otherWrap = m_isSwapped ? body0Wrap : body1Wrap;
    const auto* compound = static_cast<const btCompoundShape*>(compoundWrap->getCollisionShape());
    const btDbvt* tree = compound->getDynamicAabbTree();
    // The algorithms array is indexed by child, so after a change to the compound its slots may no
    // longer match the children. The base class takes that step, as it does for a compound without
    // a tree.
    if (tree == nullptr || compound->getUpdateRevision() != m_compoundShapeRevision)
    {
        btCompoundCollisionAlgorithm::processCollision(body0Wrap, body1Wrap, dispatchInfo, resultOut);
        return;
    }
    const int children = m_childCollisionAlgorithms.size();
    // Also keeps &m_childCollisionAlgorithms[0] below from addressing an element of an empty
    // array.
    if (children == 0)
        return;
    // Every manifold of the children is brought up to the poses before any child is tested. The
    // lists start in buffers here (Bullet's tree walk reserves 64 entries).
    btPersistentManifold* manifoldBuffer[4];
    btManifoldArray manifolds;
    manifolds.initializeFromBuffer(manifoldBuffer, 0, 4);
    const btDbvtNode* stackBuffer[btDbvt::SIMPLE_STACKSIZE];
    btNodeStack stack;
    stack.initializeFromBuffer(stackBuffer, 0, btDbvt::SIMPLE_STACKSIZE);
    for (int i = 0; i < children; ++i)
    {
        if (m_childCollisionAlgorithms[i] == nullptr)
            continue;
        m_childCollisionAlgorithms[i]->getAllContactManifolds(manifolds);
        for (int m = 0; m < manifolds.size(); ++m)
            if (manifolds[m]->getNumContacts() != 0)
            {
                // The result is lent one manifold at a time for the refresh and then cleared, so
                // none of these is still set when the child tests begin.
                resultOut->setPersistentManifold(manifolds[m]);
                RefreshContactPoints(*resultOut);
                resultOut->setPersistentManifold(nullptr);
            }
        // The call above appends to the list, so without this the next child would refresh the
        // same manifolds again.
        manifolds.resize(0);
    }
    btVector3 otherMin, otherMax;
    otherWrap->getCollisionShape()->getAabb(otherWrap->getWorldTransform(), otherMin, otherMax);
    // The boxes start uninitialised; an entry may be read only where tested is true.
    ChildBox kept[kKeptChildren];
    bool tested[kKeptChildren] = {};
    Leaves leaves(compoundWrap, otherWrap, m_dispatcher, dispatchInfo, resultOut, &m_childCollisionAlgorithms[0], m_sharedManifold, otherMin,
                  otherMax, kept, tested);
    {
        // The tree's boxes are in the compound's own space, so the other shape is moved there.
        // Without rotation, a compound at x = 10 and a shape at x = 12 give a local x of 2.
        const btTransform otherInCompound = compoundWrap->getWorldTransform().inverse() * otherWrap->getWorldTransform();
        btVector3 localMin, localMax;
        otherWrap->getCollisionShape()->getAabb(otherInCompound, localMin, localMax);
        const btScalar reach = resultOut->m_closestPointDistanceThreshold;
        const btVector3 extend(reach, reach, reach);
        localMin -= extend;
        localMax += extend;
        const ATTRIBUTE_ALIGNED16(btDbvtVolume) bounds = btDbvtVolume::FromMM(localMin, localMax);
        tree->collideTVNoStackAlloc(tree->m_root, bounds, stack, leaves);
    }
    // A child whose box no longer meets the other shape's loses its algorithm (and its manifold).
    for (int i = 0; i < children; ++i)
    {
        if (m_childCollisionAlgorithms[i] == nullptr)
            continue;
        btVector3 childMin, childMax;
        if (i < kKeptChildren && tested[i])
        {
            childMin = kept[i].min;
            childMax = kept[i].max;
        }
        else
        {
            const btTransform childPose = compoundWrap->getWorldTransform() * compound->getChildTransform(i);
            compound->getChildShape(i)->getAabb(childPose, childMin, childMax);
        }
        // No reach is added here, unlike in the walk. The slot is set to null and not removed,
        // since slots are found by child index and a null one gets a new algorithm at the next
        // meeting.
        if (!TestAabbAgainstAabb2(childMin, childMax, otherMin, otherMax))
        {
            m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
            m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
            m_childCollisionAlgorithms[i] = nullptr;
        }
    }
}

struct KitCompoundAlgorithm::CreateFunc : btCollisionAlgorithmCreateFunc
{
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0Wrap,
                                                   const btCollisionObjectWrapper* body1Wrap) override
    {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(KitCompoundAlgorithm));
        return new (memory) KitCompoundAlgorithm(ci, body0Wrap, body1Wrap, m_swapped);
    }
};

void KitCompoundAlgorithm::Register(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration)
{
    // The dispatcher's pool hands out blocks of the configuration's largest algorithm.
    static_assert(sizeof(KitCompoundAlgorithm) == sizeof(btCompoundCollisionAlgorithm));
    // If the pool's blocks are too small for this algorithm, nothing is registered and the
    // dispatcher's table stays as it was.
    if (configuration.getCollisionAlgorithmPool()->getElementSize() < int(sizeof(KitCompoundAlgorithm)))
        return;
    // The dispatcher keeps pointers to these, so they are static and outlive the call.
    static CreateFunc compoundFirst(false), compoundSecond(true);
    // The entries for a compound and a box serve as samples of Bullet's two compound functions.
    // Comparing pointers with them finds the other pairs that share those functions and leaves
    // pairs with a function of their own alone.
    btCollisionAlgorithmCreateFunc* bullets = configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    btCollisionAlgorithmCreateFunc* bulletsSwapped = configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE);
    for (int type0 = 0; type0 < MAX_BROADPHASE_COLLISION_TYPES; ++type0)
        for (int type1 = 0; type1 < MAX_BROADPHASE_COLLISION_TYPES; ++type1)
        {
            btCollisionAlgorithmCreateFunc* create = configuration.getCollisionAlgorithmCreateFunc(type0, type1);
            if (create == bullets)
                dispatcher.registerCollisionCreateFunc(type0, type1, &compoundFirst);
            else if (create == bulletsSwapped)
                dispatcher.registerCollisionCreateFunc(type0, type1, &compoundSecond);
        }
}
}
