// Simulation of the kit against closed-form results.
#include <cfloat>
#include <cmath>

#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>
#include <btBulletDynamicsCommon.h>

#include "Tests/Platform/PhysicsKit/KitFixture.h"

using namespace kit;

TEST_F(KitTest, FreeFallFollowsTheSemiImplicitEulerSteps)
{
    KitActor* ball = DynamicSphere(Vec3{0.0f, 100.0f, 0.0f}, 0.5f);
    ball->setAngularDamping(0.0f);
    const float dt = 0.02f;
    const float g = 9.81f;
    for (int n = 1; n <= 50; ++n)
    {
        Step(dt);
        EXPECT_NEAR(ball->getLinearVelocity().y, -g * n * dt, 1e-3f) << n;
        EXPECT_NEAR(ball->getGlobalPose().position.y, 100.0f - g * dt * dt * n * (n + 1) / 2.0f, 2e-3f) << n;
    }
    EXPECT_GT(allocator.allocations, 0);
}

TEST_F(KitTest, ParametersKeepTheirRanges)
{
    EXPECT_FLOAT_EQ(sdk->getParameter(kParamBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(sdk->getParameter(kParamMaxAngularVelocity), 7.0f);
    EXPECT_FALSE(sdk->setParameter(kParamBounceThreshold, 1.0f));
    ASSERT_EQ(stream.errors.size(), 1u);
    EXPECT_EQ(stream.errors[0].message, "setParameter: parameter value out of range.");
    EXPECT_FLOAT_EQ(sdk->getParameter(kParamBounceThreshold), -2.0f);
    EXPECT_FALSE(sdk->setParameter(kParamDefaultSleepLinVelSquared, -0.5f));
    EXPECT_TRUE(sdk->setParameter(kParamDefaultSleepLinVelSquared, 0.0225f));
    EXPECT_FLOAT_EQ(sdk->getParameter(kParamDefaultSleepLinVelSquared), 0.0225f);
}

TEST(KitSDKTest, CreationCanBeMadeToFailAndOnlyOneLives)
{
    KitSDK::setCreationFailsForTesting(true);
    EXPECT_EQ(KitSDK::create(nullptr, nullptr), nullptr);
    KitSDK::setCreationFailsForTesting(false);
    KitSDK* first = KitSDK::create(nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(KitSDK::create(nullptr, nullptr), nullptr);
    first->release();
    EXPECT_EQ(KitSDK::get(), nullptr);
}

TEST_F(KitTest, SphereComesToRestOnABoxAndSleeps)
{
    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    const float radius = 0.3f;
    KitActor* ball = DynamicSphere(Vec3{0.0f, 1.0f, 0.0f}, radius);
    Step(0.02f, 200);
    EXPECT_NEAR(ball->getGlobalPose().position.y, radius, 0.01f + 1e-3f);
    EXPECT_TRUE(ball->isSleeping());
    ball->wakeUp(0.4f);
    EXPECT_FALSE(ball->isSleeping());
}

// A static body's box is not computed again each step: moved or given a larger shape, the body
// is met where it is now (a ball falling past its old box would find no pair and fall through).
TEST_F(KitTest, AStaticBoxMovedOrGrownIsMetWhereItIsNow)
{
    KitActor* floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{1.0f, 0.5f, 1.0f});
    const float radius = 0.3f;
    KitActor* ball = DynamicSphere(Vec3{0.0f, 1.0f, 0.0f}, radius);
    Step(0.02f, 100);
    EXPECT_NEAR(ball->getGlobalPose().position.y, radius, 0.011f);

    Pose lowered = floor->getGlobalPose();
    lowered.position.y = -2.5f;
    floor->setGlobalPose(lowered);
    ball->wakeUp(0.4f);
    Step(0.02f, 150);
    EXPECT_NEAR(ball->getGlobalPose().position.y, -2.0f + radius, 0.011f);

    floor->getShapes()[0]->setDimensions(Vec3{4.0f, 0.5f, 1.0f});
    Pose aside = ball->getGlobalPose();
    aside.position = Vec3{3.0f, -1.0f, 0.0f};
    ball->setGlobalPose(aside);
    Step(0.02f, 150);
    EXPECT_NEAR(ball->getGlobalPose().position.x, 3.0f, 0.01f);
    EXPECT_NEAR(ball->getGlobalPose().position.y, -2.0f + radius, 0.011f);
}

// A scene nothing steps takes none of Bullet's default pools (4096 contact manifolds of four
// points each, over 3 MB, and 4096 collision pairs); stepped all the same, its bodies still meet.
TEST_F(KitTest, AParkingSceneTakesNoContactPoolsAndItsBodiesStillMeet)
{
    size_t before = allocator.bytes;
    sdk->createScene(KitSceneDesc{Vec3{0.0f, -9.81f, 0.0f}});
    const size_t simulatedBytes = allocator.bytes - before;
    KitSceneDesc parking{Vec3{0.0f, -9.81f, 0.0f}};
    parking.simulated = false;
    before = allocator.bytes;
    scene = sdk->createScene(parking);
    ASSERT_NE(scene, nullptr);
    const size_t parkingBytes = allocator.bytes - before;
    constexpr size_t kManifoldPool = 3000000;
    EXPECT_GT(simulatedBytes, kManifoldPool);
    EXPECT_LT(parkingBytes, simulatedBytes - kManifoldPool);

    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    std::vector<KitActor*> balls;
    for (int i = 0; i < 4; ++i)
        balls.push_back(DynamicSphere(Vec3{-1.5f + float(i), 1.0f, 0.0f}, 0.3f));
    Step(0.02f, 200);
    for (KitActor* ball : balls)
        EXPECT_NEAR(ball->getGlobalPose().position.y, 0.3f, 0.01f + 1e-3f);
}

// Height of the first rebound of a ball of radius 0.1 dropped so that its bottom starts at h.
float ReboundHeight(KitTest& test, KitScene& scene, float restitution, float h, float dt)
{
    KitMaterialDesc bouncy;
    bouncy.restitution = restitution;
    bouncy.restitutionCombineMode = kCombineMax;
    KitMaterial* material = scene.createMaterial(bouncy);
    KitActor* ball = nullptr;
    {
        KitBodyDesc body;
        KitActorDesc desc;
        desc.body = &body;
        desc.globalPose.position = Vec3{0.0f, h + 0.1f, 0.0f};
        ball = scene.createActor(desc);
        KitShapeDesc shape;
        shape.type = kShapeSphere;
        shape.radius = 0.1f;
        shape.materialIndex = material->index;
        ball->createShape(shape);
        ball->updateMassFromShapes(0.0f, 1.0f);
    }
    bool rising = false;
    float best = 0.0f;
    for (int i = 0; i < int(4.0f / dt); ++i)
    {
        scene.simulate(dt);
        scene.fetchResults();
        const float vy = ball->getLinearVelocity().y;
        const float y = ball->getGlobalPose().position.y - 0.1f;
        if (vy > 0.0f)
            rising = true;
        if (rising)
        {
            best = std::max(best, y);
            if (vy < 0.0f)
                break;
        }
    }
    scene.releaseActor(*ball);
    return best;
}

TEST_F(KitTest, RestitutionReboundsToTheSquareOfItsHeight)
{
    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    const float dt = 0.005f;
    for (float e : {0.5f, 0.8f})
    {
        const float h = 2.0f;
        const float expected = e * e * h;
        // One step of the fall and of the rise.
        const float impact = std::sqrt(2.0f * 9.81f * h);
        EXPECT_NEAR(ReboundHeight(*this, *scene, e, h, dt), expected, 2.0f * impact * dt) << e;
    }
    // Below the bounce threshold (2 m/s) nothing bounces: an impact at ~1.4 m/s.
    EXPECT_LT(ReboundHeight(*this, *scene, 0.8f, 0.1f, dt), 0.005f);
}

TEST(KitMaterialTest, CombineModesTakeTheGreaterMode)
{
    struct Case
    {
        int modeA, modeB;
        float expected;
    };
    const Case cases[] = {{kCombineAverage, kCombineAverage, 0.5f}, {kCombineMin, kCombineAverage, 0.2f},
                          {kCombineAverage, kCombineMultiply, 0.16f}, {kCombineMax, kCombineMin, 0.8f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CombineMaterialValues(0.2f, c.modeA, 0.8f, c.modeB), c.expected) << c.modeA << " " << c.modeB;
    KitMaterial material;
    material.setRestitution(1.5f);
    EXPECT_FLOAT_EQ(material.desc.restitution, 1.0f);
}

TEST_F(KitTest, IgnoredGroupsPassThroughEachOther)
{
    StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f}, 9);
    scene->setGroupCollisionFlag(8, 9, false);
    EXPECT_FALSE(scene->getGroupCollisionFlag(9, 8));
    KitActor* falling = DynamicSphere(Vec3{0.0f, 1.0f, 0.0f}, 0.3f, 8);
    KitActor* resting = DynamicSphere(Vec3{2.0f, 1.0f, 0.0f}, 0.3f, 7);
    // A shape moved into the ignored group after it was made falls through as well.
    KitActor* moved = DynamicSphere(Vec3{-2.0f, 1.0f, 0.0f}, 0.3f, 7);
    moved->getShapes()[0]->setGroup(8);
    Step(0.02f, 100);
    EXPECT_LT(falling->getGlobalPose().position.y, -1.0f);
    EXPECT_LT(moved->getGlobalPose().position.y, -1.0f);
    EXPECT_NEAR(resting->getGlobalPose().position.y, 0.3f, 0.02f);
}

TEST_F(KitTest, IgnoredShapePairsPassThroughEachOther)
{
    KitActor* floor = StaticBox(Vec3{0.0f, -0.5f, 0.0f}, Vec3{5.0f, 0.5f, 5.0f});
    KitActor* ball = DynamicSphere(Vec3{0.0f, 1.0f, 0.0f}, 0.3f);
    scene->setShapePairFlags(*floor->getShapes()[0], *ball->getShapes()[0], 1);
    EXPECT_EQ(scene->getShapePairFlags(*ball->getShapes()[0], *floor->getShapes()[0]), 1u);
    Step(0.02f, 100);
    EXPECT_LT(ball->getGlobalPose().position.y, -1.0f);
}

TEST_F(KitTest, KinematicTargetPushesADynamicBox)
{
    scene->setGravity(Vec3{});
    KitBodyDesc kinematicBody;
    kinematicBody.flags = kBodyKinematic;
    KitActorDesc desc;
    desc.body = &kinematicBody;
    KitActor* pusher = scene->createActor(desc);
    KitShapeDesc box;
    box.type = kShapeBox;
    pusher->createShape(box);
    KitBodyDesc body;
    desc.body = &body;
    desc.globalPose.position = Vec3{1.5f, 0.0f, 0.0f};
    KitActor* pushed = scene->createActor(desc);
    pushed->createShape(box);
    pushed->updateMassFromShapes(0.0f, 1.0f);
    const float dt = 0.02f;
    for (int i = 1; i <= 100; ++i)
    {
        pusher->moveGlobalPosition(Vec3{i * dt, 0.0f, 0.0f});
        Step(dt);
    }
    EXPECT_NEAR(pusher->getGlobalPose().position.x, 2.0f, 1e-4f);
    EXPECT_GT(pushed->getGlobalPose().position.x, 2.9f);
}

TEST_F(KitTest, FastBallStopsAtAThinWallOnlyWithContinuousCollision)
{
    scene->setGravity(Vec3{});
    StaticBox(Vec3{5.0f, 0.0f, 0.0f}, Vec3{0.05f, 2.0f, 2.0f});
    for (bool ccd : {false, true})
    {
        KitActor* ball = DynamicSphere(Vec3{0.0f, 0.0f, 0.0f}, 0.05f, 0, ccd ? 0.05f : 0.0f);
        ball->setLinearVelocity(Vec3{100.0f, 0.0f, 0.0f});
        Step(0.02f, 10);
        if (ccd)
            EXPECT_LT(ball->getGlobalPose().position.x, 5.0f);
        else
            EXPECT_GT(ball->getGlobalPose().position.x, 5.05f);
        scene->releaseActor(*ball);
    }
}

// A continuous ball's sweep leaves out a box it stays clear of, never one its path reaches: the
// floor it glides over does not hide the thin wall standing on it, nor the floor itself from a
// ball coming down onto it, whatever the floor's turn.
TEST_F(KitTest, AContinuousBallOverAFloorStillStopsAtWhatItsPathReaches)
{
    scene->setGravity(Vec3{});
    struct Case
    {
        const char* name;
        Vec3 start, velocity;
        float floorTurn;  // about z, in radians
        bool (*stopped)(const Vec3& position);
    };
    const Case cases[] = {
        {"gliding into the wall", {0.0f, 0.06f, 0.0f}, {100.0f, 0.0f, 0.0f}, 0.0f,
         [](const Vec3& p) { return p.x < 5.0f; }},
        {"coming down onto the floor", {1.0f, 3.0f, 0.0f}, {0.0f, -150.0f, 0.0f}, 0.0f,
         [](const Vec3& p) { return p.y > -0.05f; }},
        {"coming down onto a turned floor", {1.0f, 3.0f, 0.0f}, {0.0f, -150.0f, 0.0f}, 0.3f,
         [](const Vec3& p) { return p.y > -1.0f; }},
    };
    for (const Case& c : cases)
    {
        Pose floorPose;
        floorPose.position = Vec3{2.0f, -0.025f, 0.0f};
        floorPose.rotation = Quat{0.0f, 0.0f, std::sin(c.floorTurn / 2.0f), std::cos(c.floorTurn / 2.0f)};
        KitActor* floor = StaticBox(Vec3{}, Vec3{4.0f, 0.025f, 1.0f});
        floor->setGlobalPose(floorPose);
        KitActor* wall = StaticBox(Vec3{5.05f, 0.25f, 0.0f}, Vec3{0.05f, 0.25f, 1.0f});
        KitActor* ball = DynamicSphere(c.start, 0.05f, 0, 0.05f);
        ball->setLinearVelocity(c.velocity);
        Step(0.02f, 5);
        EXPECT_TRUE(c.stopped(ball->getGlobalPose().position)) << c.name << ": the ball passed through, at x "
                                                                << ball->getGlobalPose().position.x << ", y "
                                                                << ball->getGlobalPose().position.y;
        scene->releaseActor(*ball);
        scene->releaseActor(*wall);
        scene->releaseActor(*floor);
    }
}

// A fast continuous ball reaches the body ahead of it through its predictive contact in the step
// that would take it through: from that step the two are one island, solved together.
TEST_F(KitTest, AContinuousBallSharesTheIslandOfTheBodyItsStepReaches)
{
    scene->setGravity(Vec3{});
    KitActor* target = DynamicSphere(Vec3{5.0f, 0.0f, 0.0f}, 0.5f);
    KitActor* ball = DynamicSphere(Vec3{0.0f, 0.0f, 0.0f}, 0.05f, 0, 0.05f);
    ball->setLinearVelocity(Vec3{100.0f, 0.0f, 0.0f});
    const btCollisionObject* ballBody = ball->getBody();
    const btCollisionObject* targetBody = target->getBody();
    btDispatcher& dispatcher = *scene->getWorld().getDispatcher();
    int touchingSteps = 0;
    for (int step = 0; step < 4; ++step)
    {
        Step(0.02f);
        bool touching = false;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            touching = touching || (manifold->getNumContacts() > 0 &&
                                    ((manifold->getBody0() == ballBody && manifold->getBody1() == targetBody) ||
                                     (manifold->getBody0() == targetBody && manifold->getBody1() == ballBody)));
        }
        if (!touching)
            continue;
        ++touchingSteps;
        EXPECT_EQ(ballBody->getIslandTag(), targetBody->getIslandTag()) << "step " << step;
    }
    // The ball meets the target in the third step (4 m in 0.04 s) and pushes it on.
    EXPECT_GE(touchingSteps, 1);
    EXPECT_LT(ball->getGlobalPose().position.x, target->getGlobalPose().position.x);
    EXPECT_GT(target->getGlobalPose().position.x, 5.0f);
}

namespace
{
// A dynamic actor of two unit cubes, their centres at x = 1 and x = 3 of its frame.
KitActor* TwoOffsetUnitCubes(KitScene& scene)
{
    KitBodyDesc body;
    KitActorDesc desc;
    desc.body = &body;
    KitActor* actor = scene.createActor(desc);
    KitShapeDesc box;
    box.type = kShapeBox;
    box.dimensions = Vec3{0.5f, 0.5f, 0.5f};
    box.localPose.position = Vec3{1.0f, 0.0f, 0.0f};
    actor->createShape(box);
    box.localPose.position = Vec3{3.0f, 0.0f, 0.0f};
    actor->createShape(box);
    return actor;
}
}

TEST_F(KitTest, MassFromShapesFollowsTheirVolumesAndOffsets)
{
    KitActor* actor = TwoOffsetUnitCubes(*scene);
    ASSERT_TRUE(actor->updateMassFromShapes(2.0f, 0.0f));
    EXPECT_FLOAT_EQ(actor->getMass(), 4.0f);
    EXPECT_NEAR(actor->getCMassLocalPose().position.x, 2.0f, 1e-5f);
    // Each unit cube of mass 2: I = 2/6 about its centre, plus 2 * 1^2 off the y and z axes.
    const Vec3 inertia = actor->getMassSpaceInertiaTensor();
    const float sorted[3] = {std::min({inertia.x, inertia.y, inertia.z}), 0, std::max({inertia.x, inertia.y, inertia.z})};
    EXPECT_NEAR(sorted[0], 2.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(sorted[2], 2.0f / 3.0f + 4.0f, 1e-4f);
    // The actor's frame does not move when its mass frame does.
    EXPECT_NEAR(actor->getGlobalPose().position.x, 0.0f, 1e-5f);
    EXPECT_NEAR(actor->getCMassGlobalPosition().x, 2.0f, 1e-5f);
}

// The actor's pose read back through its mass frame after each change of that frame: moved,
// then turned twice, the body under it each time put where the actor stays.
TEST_F(KitTest, TheActorsPoseStaysAsItsMassFrameMovesAndTurns)
{
    KitActor* actor = TwoOffsetUnitCubes(*scene);
    ASSERT_TRUE(actor->updateMassFromShapes(2.0f, 0.0f));
    Pose pose;
    pose.position = Vec3{1.0f, 2.0f, -3.0f};
    // 90 degrees about y.
    pose.rotation = Quat{0.0f, 0.70710678f, 0.0f, 0.70710678f};
    actor->setGlobalPose(pose);
    const Quat turns[] = {Quat{0.0f, 0.0f, 0.38268343f, 0.92387953f}, Quat{0.5f, 0.5f, 0.5f, 0.5f}};
    for (const Quat& turn : turns)
    {
        actor->setCMassOffsetLocalOrientation(turn);
        const Pose read = actor->getGlobalPose();
        EXPECT_NEAR(read.position.x, 1.0f, 1e-5f);
        EXPECT_NEAR(read.position.y, 2.0f, 1e-5f);
        EXPECT_NEAR(read.position.z, -3.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(read.rotation.y), 0.70710678f, 1e-5f);
        EXPECT_NEAR(std::fabs(read.rotation.w), 0.70710678f, 1e-5f);
        // The mass centre, at x = 2 of the actor's frame, turned to -z of the world.
        EXPECT_NEAR(actor->getCMassGlobalPosition().x, 1.0f, 1e-5f);
        EXPECT_NEAR(actor->getCMassGlobalPosition().z, -5.0f, 1e-5f);
    }
}

TEST_F(KitTest, ForceModesChangeVelocityAsTheyShould)
{
    scene->setGravity(Vec3{});
    struct Case
    {
        int mode;
        float expected;  // for F = 3 on mass 2 over dt = 0.02
    };
    const Case cases[] = {{kForce, 3.0f / 2.0f * 0.02f}, {kAcceleration, 3.0f * 0.02f}, {kImpulse, 3.0f / 2.0f}, {kVelocityChange, 3.0f}};
    for (const Case& c : cases)
    {
        KitActor* ball = DynamicSphere(Vec3{}, 0.5f);
        ball->setMass(2.0f);
        ball->addForce(Vec3{3.0f, 0.0f, 0.0f}, c.mode);
        Step(0.02f);
        EXPECT_NEAR(ball->getLinearVelocity().x, c.expected, 1e-5f) << c.mode;
        scene->releaseActor(*ball);
    }
}

// A rack of ten capsules hit by a sphere, respotted and hit again, time after time in one scene:
// every hit must leave the same poses. Between hits the broadphase keeps pairs of bodies that
// have parted for a while and sweeps them out a few at a time, so each hit meets another set of
// stale pairs; their empty manifolds must not change the order the real contacts are solved in.
TEST_F(KitTest, TheSameHitOnARespottedRackFellsItTheSameWayEveryTime)
{
    StaticBox(Vec3{0.0f, -0.5f, -10.0f}, Vec3{2.0f, 0.5f, 12.0f});
    std::vector<KitActor*> pins;
    std::vector<Vec3> spots;
    const float spacing = 0.3f;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
            spots.push_back(Vec3{(float(i) - 0.5f * float(row)) * spacing, 0.19f, -18.0f - 0.26f * float(row)});
    for (const Vec3& spot : spots)
    {
        KitBodyDesc body;
        KitActorDesc desc;
        desc.body = &body;
        desc.globalPose.position = spot;
        KitActor* pin = scene->createActor(desc);
        KitShapeDesc shape;
        shape.type = kShapeCapsule;
        shape.radius = 0.06f;
        shape.height = 0.26f;
        pin->createShape(shape);
        pin->updateMassFromShapes(0.0f, 1.5f);
        pins.push_back(pin);
    }
    KitActor* ball = DynamicSphere(Vec3{0.06f, 0.11f, 0.0f}, 0.11f, 0, 0.05f);
    ball->setMass(6.0f);
    std::vector<std::vector<float>> hits;
    for (int hit = 0; hit < 6; ++hit)
    {
        for (size_t i = 0; i < pins.size(); ++i)
        {
            Pose pose;
            pose.position = spots[i];
            pins[i]->setGlobalPose(pose);
            pins[i]->setLinearVelocity(Vec3{});
            pins[i]->setAngularVelocity(Vec3{});
        }
        Pose start;
        start.position = Vec3{0.06f, 0.11f, -16.0f};
        ball->setGlobalPose(start);
        ball->setAngularVelocity(Vec3{});
        ball->setLinearVelocity(Vec3{-0.02f, 0.0f, -8.0f});
        Step(0.01f, 300);
        std::vector<float> poses;
        for (KitActor* pin : pins)
        {
            const Pose pose = pin->getGlobalPose();
            poses.insert(poses.end(), {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                                       pose.rotation.y, pose.rotation.z, pose.rotation.w});
        }
        hits.push_back(poses);
    }
    for (size_t hit = 1; hit < hits.size(); ++hit)
    {
        EXPECT_EQ(hits[hit], hits[0]) << "hit " << hit + 1;
    }
    // The throw did knock the rack about, or the comparison would prove nothing.
    EXPECT_GT(std::fabs(hits[0][2] - spots[0].z), 0.1f);
}

// The same hit again, but before some hits a few pins leave the scene and come back as new actors
// (an object hidden and shown), in another order than they were made in. Handed their old body ids,
// they keep their places in the order contacts are paired and solved in, so every hit leaves the
// same poses; with new ids the rack fell another way.
TEST_F(KitTest, PinsTakenOutAndPutBackFellTheSameWayAsPinsThatStayed)
{
    StaticBox(Vec3{0.0f, -0.5f, -10.0f}, Vec3{2.0f, 0.5f, 12.0f});
    std::vector<Vec3> spots;
    const float spacing = 0.3f;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i <= row; ++i)
            spots.push_back(Vec3{(float(i) - 0.5f * float(row)) * spacing, 0.19f, -18.0f - 0.26f * float(row)});
    const auto makePin = [&](const Vec3& spot, KitBodyId id) {
        KitBodyDesc body;
        KitActorDesc desc;
        desc.body = &body;
        desc.globalPose.position = spot;
        desc.bodyId = id;
        KitActor* pin = scene->createActor(desc);
        KitShapeDesc shape;
        shape.type = kShapeCapsule;
        shape.radius = 0.06f;
        shape.height = 0.26f;
        pin->createShape(shape);
        pin->updateMassFromShapes(0.0f, 1.5f);
        return pin;
    };
    std::vector<KitActor*> pins;
    for (const Vec3& spot : spots)
        pins.push_back(makePin(spot, KitBodyId{}));
    KitActor* ball = DynamicSphere(Vec3{0.06f, 0.11f, 0.0f}, 0.11f, 0, 0.05f);
    ball->setMass(6.0f);
    // Pins put back before each hit, last made first.
    const std::vector<std::vector<int>> putBack = {{}, {5, 2, 0}, {9, 1}, {}, {3, 8, 4, 7}};
    std::vector<std::vector<float>> hits;
    for (const std::vector<int>& again : putBack)
    {
        std::vector<KitBodyId> ids;
        for (int i : again)
        {
            ids.push_back(pins[size_t(i)]->getBodyId());
            scene->releaseActor(*pins[size_t(i)]);
        }
        // Another body made meanwhile takes the next new id, not one of theirs.
        KitActor* other = DynamicSphere(Vec3{5.0f, 0.5f, 5.0f}, 0.1f);
        for (size_t k = 0; k < again.size(); ++k)
            pins[size_t(again[k])] = makePin(Vec3{1.0f, 3.0f, float(k)}, ids[k]);
        scene->releaseActor(*other);
        for (size_t i = 0; i < pins.size(); ++i)
        {
            Pose pose;
            pose.position = spots[i];
            pins[i]->setGlobalPose(pose);
            pins[i]->setLinearVelocity(Vec3{});
            pins[i]->setAngularVelocity(Vec3{});
        }
        Pose start;
        start.position = Vec3{0.06f, 0.11f, -16.0f};
        ball->setGlobalPose(start);
        ball->setAngularVelocity(Vec3{});
        ball->setLinearVelocity(Vec3{-0.02f, 0.0f, -8.0f});
        Step(0.01f, 300);
        std::vector<float> poses;
        for (KitActor* pin : pins)
        {
            const Pose pose = pin->getGlobalPose();
            poses.insert(poses.end(), {pose.position.x, pose.position.y, pose.position.z, pose.rotation.x,
                                       pose.rotation.y, pose.rotation.z, pose.rotation.w});
        }
        hits.push_back(poses);
    }
    for (size_t hit = 1; hit < hits.size(); ++hit)
    {
        EXPECT_EQ(hits[hit], hits[0]) << "hit " << hit + 1;
    }
    EXPECT_GT(std::fabs(hits[0][2] - spots[0].z), 0.1f);
}

// A body id is given back only within its own scene and only while no body holds it.
TEST_F(KitTest, ABodyIdIsReusedOnlyWhenFreeAndInItsOwnScene)
{
    KitActor* first = DynamicSphere(Vec3{0.0f, 1.0f, 0.0f}, 0.1f);
    const KitBodyId id = first->getBodyId();
    EXPECT_EQ(id.scene, scene->getSerial());
    EXPECT_GT(id.id, 0);
    KitBodyDesc body;
    KitActorDesc desc;
    desc.body = &body;
    desc.bodyId = id;
    // Held: the copy gets a new id.
    KitActor* copy = scene->createActor(desc);
    EXPECT_NE(copy->getBodyId().id, id.id);
    scene->releaseActor(*first);
    KitActor* again = scene->createActor(desc);
    EXPECT_EQ(again->getBodyId().id, id.id);
    // Another scene's id, or one never given, means a new id.
    KitScene* otherScene = sdk->createScene(KitSceneDesc{Vec3{0.0f, -9.81f, 0.0f}});
    ASSERT_NE(otherScene, nullptr);
    EXPECT_NE(otherScene->getSerial(), scene->getSerial());
    desc.bodyId = KitBodyId{scene->getSerial(), 1000};
    EXPECT_NE(scene->createActor(desc)->getBodyId().id, 1000);
    desc.bodyId = again->getBodyId();
    KitActor* foreign = otherScene->createActor(desc);
    EXPECT_EQ(foreign->getBodyId().scene, otherScene->getSerial());
    sdk->releaseScene(*otherScene);
}

TEST_F(KitTest, AnActorOnItsWayOutHoldsNoneOfItsReleasedShapesAndStaysOutOfTheWorld)
{
    KitActor* actor = TwoOffsetUnitCubes(*scene);
    btDynamicsWorld& world = scene->getWorld();
    const int objects = world.getNumCollisionObjects();
    ASSERT_TRUE(actor->isInWorld());
    ASSERT_TRUE(actor->usesCompound());

    actor->beginRelease();
    EXPECT_FALSE(actor->isInWorld());
    EXPECT_EQ(world.getNumCollisionObjects(), objects - 1);
    // One offset box left: a compound of it would be built only to be deleted with the actor.
    actor->releaseShape(*actor->getShapes()[0]);
    EXPECT_FALSE(actor->usesCompound());
    EXPECT_EQ(actor->getBody()->getCollisionShape()->getShapeType(), EMPTY_SHAPE_PROXYTYPE);
    actor->addToWorld();
    actor->refreshFiltering();
    EXPECT_FALSE(actor->isInWorld());
    EXPECT_EQ(world.getNumCollisionObjects(), objects - 1);
    actor->releaseShape(*actor->getShapes()[0]);
    EXPECT_EQ(actor->getNbShapes(), 0);
    EXPECT_EQ(actor->getBody()->getCollisionShape()->getShapeType(), EMPTY_SHAPE_PROXYTYPE);
    scene->releaseActor(*actor);
    EXPECT_EQ(world.getNumCollisionObjects(), objects - 1);
}
