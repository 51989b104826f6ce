// The kit's compound algorithm against Bullet's own, on twin dynamics worlds.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "Platform/PhysicsKit/KitCompoundAlgorithm.h"
#include "Platform/PhysicsKit/KitCompoundPairAlgorithm.h"
#include "Tests/Platform/PhysicsKit/KitWorldState.h"

namespace
{
// Pins (a capsule on a flat base box, as the colliders build them), a compound of three boxes, a
// compound of twelve small boxes (more children than the algorithm keeps boxes for) and one
// without a tree, dropped tumbling onto a floor, onto a ball and onto each other.
struct World
{
    explicit World(bool kit, bool kitPairs = false) : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration)
    {
        if (kit)
            kit::KitCompoundAlgorithm::Register(dispatcher, configuration);
        if (kitPairs)
            pairsTaken = kit::KitCompoundPairAlgorithm::Register(dispatcher, configuration);
        world.getSolverInfo().m_splitImpulse = 1;
        add(&floor, 0.0f, btVector3(0.0f, -0.5f, 0.0f), btQuaternion::getIdentity());
        // The ball first, so that it comes before the compounds in their pairs.
        add(&ball, 1.0f, btVector3(0.1f, 0.3f, 0.0f), btQuaternion::getIdentity());
        for (int i = 0; i < 4; ++i)
        {
            auto pin = std::make_unique<btCompoundShape>(true, 2);
            pin->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.06f, 0.0f)), &capsule);
            pin->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.18f, 0.0f)), &base);
            add(pin.get(), 1.5f, btVector3(0.25f * float(i) - 0.3f, 0.9f + 0.3f * float(i), 0.05f * float(i)),
                btQuaternion(btVector3(1.0f, 0.2f, 0.4f).normalized(), 0.4f * float(i)));
            compounds.push_back(std::move(pin));
        }
        auto three = std::make_unique<btCompoundShape>(true, 3);
        for (int i = 0; i < 3; ++i)
            three->addChildShape(btTransform(btQuaternion(btVector3(0.0f, 1.0f, 0.0f), 0.5f * float(i)), btVector3(0.3f * float(i) - 0.3f, 0.0f, 0.0f)),
                                 &small);
        add(three.get(), 2.0f, btVector3(0.8f, 1.0f, 0.2f), btQuaternion(btVector3(0.0f, 0.0f, 1.0f), 0.6f));
        compounds.push_back(std::move(three));
        auto many = std::make_unique<btCompoundShape>(true, 12);
        for (int i = 0; i < 12; ++i)
            many->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.12f * float(i % 4), 0.12f * float(i / 4), 0.0f)), &tiny);
        add(many.get(), 2.0f, btVector3(-0.9f, 0.6f, -0.1f), btQuaternion(btVector3(1.0f, 1.0f, 0.0f).normalized(), 0.9f));
        compounds.push_back(std::move(many));
        auto flat = std::make_unique<btCompoundShape>(false, 2);
        flat->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(-0.15f, 0.0f, 0.0f)), &small);
        flat->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.15f, 0.0f, 0.0f)), &small);
        add(flat.get(), 1.0f, btVector3(0.2f, 1.6f, -0.3f), btQuaternion(btVector3(0.0f, 1.0f, 1.0f).normalized(), 0.3f));
        compounds.push_back(std::move(flat));
    }
    ~World()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    void add(btCollisionShape* shape, float mass, const btVector3& at, const btQuaternion& turn) { AddTwinBody(world, bodies, shape, mass, at, turn); }
    // Every body's state, and every manifold's points, as bits.
    std::vector<float> state() const
    {
        std::vector<float> out;
        AppendBodyStates(out, bodies);
        AppendManifoldStates(out, dispatcher);
        return out;
    }
    // How many of the world's pairs the kit's algorithm handles.
    int kitPairs() { return PairsHandledBy<kit::KitCompoundAlgorithm>(world); }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floor{btVector3(5.0f, 0.5f, 5.0f)};
    btSphereShape ball{0.3f};
    btCapsuleShape capsule{0.06f, 0.26f};
    btBoxShape base{btVector3(0.03f, 0.01f, 0.03f)};
    btBoxShape small{btVector3(0.15f, 0.1f, 0.1f)};
    btBoxShape tiny{btVector3(0.05f, 0.05f, 0.05f)};
    std::vector<std::unique_ptr<btCompoundShape>> compounds;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    bool pairsTaken = false;
};
}

// Steps both worlds 400 steps, the three-box compound given another child at step 150, and
// checks every body and manifold the same to the bit after each; gives the sum of count(kit)
// over the steps (count(bullet) is to stay 0).
template <class Count>
int StepTwinsAlike(World& bullet, World& kit, Count count)
{
    int counted = 0;
    for (int step = 0; step < 400; ++step)
    {
        if (step == 150)
            for (World* world : {&bullet, &kit})
                world->compounds[4]->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, 0.25f, 0.0f)), &world->tiny);
        bullet.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        kit.world.stepSimulation(1.0f / 60.0f, 0, 1.0f / 60.0f);
        counted += count(kit);
        EXPECT_EQ(count(bullet), 0);
        const std::vector<float> expected = bullet.state(), actual = kit.state();
        if (expected.size() != actual.size() || std::memcmp(expected.data(), actual.data(), expected.size() * sizeof(float)) != 0)
        {
            ADD_FAILURE() << "the worlds differ after step " << step;
            break;
        }
    }
    return counted;
}

// Every body and every manifold the same to the bit after each step as with Bullet's own
// algorithm, while the compounds fall, tumble, meet and part; a compound given another child
// midway, and one without a tree, are handled as Bullet does.
TEST(KitCompoundAlgorithmTest, CollidesEachStepAsBulletsCompoundAlgorithm)
{
    World bullet(false), kit(true);
    EXPECT_GT(StepTwinsAlike(bullet, kit, [](World& world) { return world.kitPairs(); }), 0);
}

// The same with the kit's compound-against-compound algorithm as well, as the kit's scenes run
// both: the compounds (of two, three and twelve children, more than the algorithm keeps poses
// for) land on and tumble off each other, part and meet again.
TEST(KitCompoundAlgorithmTest, CollidesCompoundsAgainstEachOtherAsBulletsAlgorithm)
{
    World bullet(false), kit(true, true);
    EXPECT_TRUE(kit.pairsTaken);
    EXPECT_GT(StepTwinsAlike(bullet, kit, [](World& world) { return PairsHandledBy<kit::KitCompoundPairAlgorithm>(world.world); }), 100);
}
