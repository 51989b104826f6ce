// The kit's world's predictive-contact pass (its choice of the bodies that sweep) against Bullet's
// own pass, on twin dynamics worlds.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitSweepingBodies.h"
#include "Tests/Platform/PhysicsKit/KitWorldState.h"

namespace
{
// Two fast continuous balls thrown at a thin wall and at a box, boxes tumbling without a motion
// threshold, one body asleep from the start and one kinematic one moving.
template <class DynamicsWorld>
struct World
{
    World() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        add(floor, 0.0f, btVector3(0.0f, -0.5f, 0.0f));
        add(wall, 0.0f, btVector3(3.0f, 1.0f, 0.0f));
        btRigidBody* fast = add(ball, 1.0f, btVector3(0.0f, 0.5f, 0.0f));
        fast->setLinearVelocity(btVector3(60.0f, 0.0f, 0.0f));
        fast->setCcdMotionThreshold(0.1f);
        fast->setCcdSweptSphereRadius(0.1f);
        btRigidBody* second = add(ball, 1.0f, btVector3(-2.0f, 0.6f, 0.3f));
        second->setLinearVelocity(btVector3(30.0f, -2.0f, 0.0f));
        second->setCcdMotionThreshold(0.05f);
        second->setCcdSweptSphereRadius(0.08f);
        for (int i = 0; i < 4; ++i)
            add(box, 1.0f, btVector3(-1.0f + 0.6f * float(i), 0.3f + 0.4f * float(i), 0.3f))
                ->setAngularVelocity(btVector3(1.0f, float(i), 0.5f));
        add(box, 1.0f, btVector3(1.5f, 0.25f, -1.0f))->forceActivationState(ISLAND_SLEEPING);
        kinematic = add(box, 0.0f, btVector3(-3.0f, 0.25f, -1.0f));
        kinematic->setCollisionFlags(kinematic->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        kinematic->setActivationState(DISABLE_DEACTIVATION);
    }
    ~World()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    btRigidBody* add(btCollisionShape& shape, float mass, const btVector3& at)
    {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        if (mass > 0.0f)
            shape.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &shape, inertia));
        bodies.back()->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
    // Every body's state, and every manifold's points, as bits.
    std::vector<float> state() const
    {
        std::vector<float> out;
        AppendBodyStates(out, bodies);
        AppendManifoldStates(out, dispatcher);
        return out;
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world;
    btBoxShape floor{btVector3(10.0f, 0.5f, 10.0f)};
    btBoxShape wall{btVector3(0.02f, 1.0f, 2.0f)};
    btSphereShape ball{0.1f};
    btBoxShape box{btVector3(0.25f, 0.25f, 0.25f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btRigidBody* kinematic = nullptr;
};
}

// Every body and manifold the same to the bit after each step as with Bullet's own pass, while the
// balls sweep into the wall and the box, a ball loses its threshold, continuous detection is
// switched off and on and the kinematic box moves; only the continuous bodies are swept.
TEST(KitSweepingBodiesTest, LeavesTheWorldAsBulletsOwnPassAndSweepsOnlyContinuousBodies)
{
    World<btDiscreteDynamicsWorld> bullet;
    World<kit::KitSweepingWorld<btDiscreteDynamicsWorld>> kit;
    int swept = 0;
    for (int step = 0; step < 120; ++step)
    {
        for (auto* world : {&bullet.world, static_cast<btDiscreteDynamicsWorld*>(&kit.world)})
        {
            if (step == 40)
                world->getDispatchInfo().m_useContinuous = false;
            if (step == 50)
                world->getDispatchInfo().m_useContinuous = true;
        }
        if (step == 60)
        {
            bullet.bodies[3]->setCcdMotionThreshold(0.0f);
            kit.bodies[3]->setCcdMotionThreshold(0.0f);
        }
        const btTransform moved(btQuaternion::getIdentity(), btVector3(-3.0f + 0.02f * float(step), 0.25f, -1.0f));
        bullet.kinematic->setWorldTransform(moved);
        kit.kinematic->setWorldTransform(moved);
        bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        kit.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        EXPECT_LE(kit.world.sweptBodies(), 2);
        if (step >= 40 && step < 50)
        {
            EXPECT_EQ(kit.world.sweptBodies(), 0);
        }
        swept += kit.world.sweptBodies();
        const std::vector<float> expected = bullet.state(), actual = kit.state();
        ASSERT_EQ(expected.size(), actual.size()) << "step " << step;
        ASSERT_EQ(std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)), 0) << "step " << step;
    }
    EXPECT_GT(swept, 0);
    // The fast ball's predictive contact stopped it at the thin wall, 1 m in one step.
    EXPECT_LT(bullet.bodies[2]->getWorldTransform().getOrigin().x(), 3.0f);
}
