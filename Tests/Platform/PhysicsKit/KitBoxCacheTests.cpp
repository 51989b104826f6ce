// The kit's broadphase box pass against Bullet's own, on twin worlds.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitBoxCache.h"

using kit::KitBoxCache;

namespace
{
// A collision world of static boxes, a resting body and a moving one, as Bullet builds it.
struct Twin
{
    Twin()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &configuration)
    {
        world.getDispatchInfo().m_useContinuous = true;
        for (int i = 0; i < 6; ++i)
            addStatic(btVector3(float(i) * 1.5f, 0.0f, 0.0f), btVector3(0.5f, 0.5f, 0.5f));
        resting = addBody(btVector3(0.0f, 1.2f, 0.0f));
        moving = addBody(btVector3(4.0f, 1.2f, 0.0f));
    }
    ~Twin()
    {
        while (world.getNumCollisionObjects() > 0)
            world.removeCollisionObject(world.getCollisionObjectArray()[world.getNumCollisionObjects() - 1]);
    }
    btCollisionObject* addStatic(const btVector3& at, const btVector3& half)
    {
        shapes.push_back(std::make_unique<btBoxShape>(half));
        objects.push_back(std::make_unique<btCollisionObject>());
        btCollisionObject* object = objects.back().get();
        object->setCollisionShape(shapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(object);
        return object;
    }
    btRigidBody* addBody(const btVector3& at)
    {
        shapes.push_back(std::make_unique<btSphereShape>(0.2f));
        bodies.push_back(std::make_unique<btRigidBody>(1.0f, nullptr, shapes.back().get(), btVector3(0.01f, 0.01f, 0.01f)));
        btRigidBody* body = bodies.back().get();
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        body->setInterpolationWorldTransform(body->getWorldTransform());
        world.addCollisionObject(body);
        return body;
    }
    btCollisionObject* object(int i) { return world.getCollisionObjectArray()[i]; }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btCollisionWorld world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* resting = nullptr;
    btRigidBody* moving = nullptr;
};

// Everything of the broadphase a later step reads: the proxies' boxes, leaves and stages, the
// stages' lists in their order, its counters and the pairs in the cache's order.
void ExpectSameBroadphase(Twin& bullet, Twin& kit, int step)
{
    SCOPED_TRACE(step);
    ASSERT_EQ(bullet.world.getNumCollisionObjects(), kit.world.getNumCollisionObjects());
    for (int i = 0; i < bullet.world.getNumCollisionObjects(); ++i)
    {
        const auto* a = static_cast<const btDbvtProxy*>(bullet.object(i)->getBroadphaseHandle());
        const auto* b = static_cast<const btDbvtProxy*>(kit.object(i)->getBroadphaseHandle());
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(a->m_aabbMin[k], b->m_aabbMin[k]) << i;
            EXPECT_EQ(a->m_aabbMax[k], b->m_aabbMax[k]) << i;
            EXPECT_EQ(a->leaf->volume.Mins()[k], b->leaf->volume.Mins()[k]) << i;
            EXPECT_EQ(a->leaf->volume.Maxs()[k], b->leaf->volume.Maxs()[k]) << i;
        }
        EXPECT_EQ(a->stage, b->stage) << i;
        EXPECT_EQ(a->m_uniqueId, b->m_uniqueId) << i;
    }
    const btDbvtBroadphase& pa = bullet.broadphase;
    const btDbvtBroadphase& pb = kit.broadphase;
    EXPECT_EQ(pa.m_stageCurrent, pb.m_stageCurrent);
    EXPECT_EQ(pa.m_updates_call, pb.m_updates_call);
    EXPECT_EQ(pa.m_updates_done, pb.m_updates_done);
    for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage)
    {
        std::vector<int> listA, listB;
        for (const btDbvtProxy* p = pa.m_stageRoots[stage]; p != nullptr; p = p->links[1])
            listA.push_back(p->m_uniqueId);
        for (const btDbvtProxy* p = pb.m_stageRoots[stage]; p != nullptr; p = p->links[1])
            listB.push_back(p->m_uniqueId);
        EXPECT_EQ(listA, listB) << "stage " << stage;
    }
    const btBroadphasePairArray& pairsA = bullet.world.getPairCache()->getOverlappingPairArray();
    const btBroadphasePairArray& pairsB = kit.world.getPairCache()->getOverlappingPairArray();
    ASSERT_EQ(pairsA.size(), pairsB.size());
    for (int i = 0; i < pairsA.size(); ++i)
    {
        EXPECT_EQ(pairsA[i].m_pProxy0->m_uniqueId, pairsB[i].m_pProxy0->m_uniqueId) << i;
        EXPECT_EQ(pairsA[i].m_pProxy1->m_uniqueId, pairsB[i].m_pProxy1->m_uniqueId) << i;
    }
}

void MoveTo(btCollisionObject& object, const btVector3& at)
{
    object.setWorldTransform(btTransform(object.getWorldTransform().getRotation(), at));
}
}

// The pass leaves the broadphase as Bullet's own leaves it, step by step, while statics are moved
// by little and back (their box set in between), teleported, given another shape, and objects come and go; the boxes it works
// out are those of what moved.
TEST(KitBoxCacheTest, LeavesTheBroadphaseAsBulletsOwnPassAndWorksOutOnlyWhatMoved)
{
    Twin bullet, kit;
    KitBoxCache cache;
    const int objectCount = bullet.world.getNumCollisionObjects();
    btBoxShape tallBullet(btVector3(0.5f, 2.0f, 0.5f)), tallKit(btVector3(0.5f, 2.0f, 0.5f));
    std::vector<int> workedOut;
    for (int step = 0; step < 40; ++step)
    {
        // What a scene's scripts and the kit do between steps, the same in both worlds.
        for (Twin* twin : {&bullet, &kit})
        {
            const btVector3 movingAt(4.0f - 0.05f * float(step), 1.2f, 0.0f);
            twin->moving->setInterpolationWorldTransform(twin->moving->getWorldTransform());
            MoveTo(*twin->moving, movingAt);
            if (step == 5)
                MoveTo(*twin->object(1), btVector3(1.51f, 0.0f, 0.0f));
            if (step == 6)
                MoveTo(*twin->object(1), btVector3(1.5f, 0.0f, 0.0f));
            if (step == 8)
            {
                // Set where it was after its box was set elsewhere in between.
                MoveTo(*twin->object(1), btVector3(1.52f, 0.0f, 0.0f));
                twin->world.updateSingleAabb(twin->object(1));
                MoveTo(*twin->object(1), btVector3(1.5f, 0.0f, 0.0f));
            }
            if (step == 10)
                MoveTo(*twin->object(2), btVector3(30.0f, 0.0f, 0.0f));
            if (step == 14)
                twin->object(3)->setCollisionShape(twin == &bullet ? static_cast<btCollisionShape*>(&tallBullet) : &tallKit);
            if (step == 18)
                twin->addStatic(btVector3(0.0f, 3.0f, 0.0f), btVector3(1.0f, 0.1f, 1.0f));
            if (step == 24)
                twin->world.removeCollisionObject(twin->object(0));
        }
        if (step == 18 || step == 24)
            cache.forget();
        bullet.world.updateAabbs();
        cache.updateAabbs(kit.world, kit.broadphase);
        workedOut.push_back(cache.boxesWorkedOut());
        bullet.world.computeOverlappingPairs();
        kit.world.computeOverlappingPairs();
        ExpectSameBroadphase(bullet, kit, step);
    }
    // The first pass works every box out; then the moving body alone, and what was changed.
    EXPECT_EQ(workedOut[0], objectCount);
    EXPECT_EQ(workedOut[1], 1);
    EXPECT_EQ(workedOut[5], 2);
    EXPECT_EQ(workedOut[6], 2);
    EXPECT_EQ(workedOut[8], 1);
    EXPECT_EQ(workedOut[10], 2);
    EXPECT_EQ(workedOut[14], 2);
    EXPECT_EQ(workedOut[18], objectCount + 1);
    EXPECT_EQ(workedOut[19], 1);
    EXPECT_EQ(workedOut[30], 1);
    EXPECT_EQ(cache.boxesMarked(), objectCount - 1);
    // The resting body was never worked out again, and it kept its place among the moving boxes.
    EXPECT_NE(static_cast<const btDbvtProxy*>(kit.resting->getBroadphaseHandle())->stage, int(btDbvtBroadphase::STAGECOUNT));
}
