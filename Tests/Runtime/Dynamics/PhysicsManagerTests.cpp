// The physics manager, rigid bodies and colliders in the engine, against closed-form results.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <BulletSoftBody/btSoftRigidDynamicsWorld.h>

#include "Platform/PhysicsKit/KitActor.h"
#include "Platform/PhysicsKit/KitScene.h"
#include "Platform/PhysicsKit/KitSDK.h"
#include "Platform/PhysicsKit/KitShape.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Dynamics/ConstantForce.h"
#include "Runtime/Dynamics/PhysicsKitGlue.h"
#include "Runtime/Dynamics/RaycastCollider.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestConsoleCapture.h"
#include "Tests/Support/TestLogCapture.h"

TEST_F(PhysicsTest, SettingsKeepTheKitsForms)
{
    manager->SetSleepVelocity(0.15f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(kit::kParamDefaultSleepLinVelSquared), 0.0225f);
    EXPECT_NEAR(manager->GetSleepVelocity(), 0.15f, 1e-7f);
    manager->SetBounceThreshold(2.0f);
    EXPECT_FLOAT_EQ(GetPhysicsSDK()->getParameter(kit::kParamBounceThreshold), -2.0f);
    EXPECT_FLOAT_EQ(manager->GetBounceThreshold(), 2.0f);
    struct Case
    {
        int written, read;
    };
    for (const Case& c : {Case{0, 1}, Case{500, 100}, Case{12, 12}})
    {
        manager->SetSolverIterationCount(c.written);
        EXPECT_EQ(manager->GetSolverIterationCount(), c.read) << c.written;
    }
    EXPECT_FLOAT_EQ(manager->GetMinPenetrationForPenalty(), 0.01f);
}

TEST_F(PhysicsTest, KitReportsReachTheLogWithTheKitsSourcePosition)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    {
        // A kit call refused for its argument: the kit's own text at the kit's own file.
        TestLogCapture log;
        TestConsoleCapture console;
        Get<Rigidbody>(body).GetActor()->setMass(-1.0f);
        EXPECT_EQ(log.Count("Body::setMass: mass is -1.000000, should be positive!"), 1);
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_EQ(console.Count("KitActor.cpp Line: "), 1);
    }
    {
        // The kit's debug warnings are dropped; an assertion is logged and the kit goes on.
        TestLogCapture log;
        GetPhysicsSDK()->reportError(kit::kKitDebugWarning, "debug warning", "kit.cpp", 7);
        EXPECT_EQ(log.Size(), 0u);
        GetPhysicsSDK()->reportError(kit::kKitDebugWarning + 1, "other report", "kit.cpp", 7);
        EXPECT_EQ(log.Count("other report"), 1);
        EXPECT_EQ(GetPhysicsErrorStream().reportAssertViolation("kit assertion", "kit.cpp", 9), 0);
        EXPECT_EQ(log.Count("kit assertion"), 1);
    }
}

TEST_F(PhysicsTest, OnlyANewGravityWakesTheBodiesAndANegativeBounceIsRefused)
{
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 5, 0));
    Rigidbody& body = Get<Rigidbody>(ball);
    body.Sleep();
    manager->SetGravity(manager->GetGravity());
    EXPECT_TRUE(body.IsSleeping());
    manager->SetGravity(Vector3f(0, -4.0f, 0));
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_FLOAT_EQ(GetDynamicsScene()->getGravity().y, -4.0f);

    manager->SetBounceThreshold(2.0f);
    TestLogCapture log;
    manager->SetBounceThreshold(-1.0f);
    EXPECT_TRUE(log.Contains("setParameter: parameter value out of range."));
    EXPECT_FLOAT_EQ(manager->GetBounceThreshold(), 2.0f);
}

TEST_F(PhysicsTest, NonFiniteValuesAreRefusedBeforeTheyReachTheSolver)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        void (*apply)(Rigidbody& body, float bad);
        float bad;
        const char* message;
    };
    const Case cases[] = {
        {"velocity", [](Rigidbody& b, float v) { b.SetVelocity(Vector3f(v, 0, 0)); }, nan, "velocity is not finite"},
        {"angular velocity", [](Rigidbody& b, float v) { b.SetAngularVelocity(Vector3f(0, v, 0)); }, inf, "velocity is not finite"},
        {"position", [](Rigidbody& b, float v) { b.SetPosition(Vector3f(0, v, 0)); }, nan, "pose is not finite"},
        {"rotation", [](Rigidbody& b, float v) { b.SetRotation(Quaternionf(v, 0, 0, 1)); }, nan, "pose is not finite"},
        {"transform", [](Rigidbody& b, float v) { b.GetGameObject().GetTransformPtr()->SetPosition(Vector3f(v, 0, 0)); }, -inf,
         "pose is not finite"},
        {"force", [](Rigidbody& b, float v) { b.AddForce(Vector3f(v, 0, 0), 0); }, inf, "force is not finite"},
        {"torque", [](Rigidbody& b, float v) { b.AddTorque(Vector3f(0, 0, v), 1); }, nan, "torque is not finite"},
        {"force position", [](Rigidbody& b, float v) { b.AddForceAtPosition(Vector3f(0, 1, 0), Vector3f(v, 0, 0), 1); }, nan,
         "force or position is not finite"},
        {"centre of mass", [](Rigidbody& b, float v) { b.SetCenterOfMass(Vector3f(0, v, 0)); }, nan, "position is not finite"},
    };
    for (const Case& c : cases)
    {
        // Two balls overlapping on the floor: a poisoned one would spread to its neighbour.
        GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
        Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
        GameObject& first = Make("First", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.5f, 0));
        GameObject& second = Make("Second", {"SphereCollider", "Rigidbody"}, Vector3f(0.9f, 0.5f, 0));
        TestLogCapture log;
        c.apply(Get<Rigidbody>(first), c.bad);
        EXPECT_EQ(log.Count(c.message), 1) << c.what;
        Steps(20);
        for (GameObject* body : {&first, &second})
        {
            const Vector3f p = body->GetTransformPtr()->GetPosition();
            const Vector3f v = Get<Rigidbody>(*body).GetVelocity();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what << " " << body->GetName();
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << c.what << " " << body->GetName();
        }
        for (GameObject* object : {&second, &first, &floor})
            DestroyObjectImmediate(object);
        objects.clear();
    }
}

// A gravity that is not finite would reach every body in the scene: it is refused, and the old one
// stays both in the kit and in what the manager reports.
TEST_F(PhysicsTest, AGravityThatIsNotFiniteIsRefused)
{
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 5, 0));
    manager->SetGravity(Vector3f(0, -4.0f, 0));
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        TestLogCapture log;
        manager->SetGravity(Vector3f(0, bad, 0));
        EXPECT_EQ(log.Count("Scene::setGravity: gravity is not finite!"), 1);
        EXPECT_EQ(manager->GetGravity(), Vector3f(0, -4.0f, 0));
        EXPECT_FLOAT_EQ(GetDynamicsScene()->getGravity().y, -4.0f);
    }
    Steps(10);
    const float y = ball.GetTransformPtr()->GetPosition().y;
    EXPECT_TRUE(std::isfinite(y));
    EXPECT_LT(y, 5.0f);
}

// A collider size that is not finite would reach the broadphase and every contact of the shape:
// the kit refuses it and the shape keeps its size, on a body and on a static collider alike. (The
// colliders' setters refuse such sizes first; the kit is called directly here.)
TEST_F(PhysicsTest, AColliderSizeThatIsNotFiniteLeavesTheShapeAsItWas)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        void (*apply)(GameObject& floor, GameObject& ball, float bad);
        float bad;
        const char* message;
    };
    const Case cases[] = {
        {"sphere radius", [](GameObject&, GameObject& b, float v) { b.QueryComponent<SphereCollider>()->GetShape()->setRadius(v); }, nan,
         "Shape::setRadius: radius is not finite!"},
        {"box size", [](GameObject& f, GameObject&, float v) { f.QueryComponent<BoxCollider>()->GetShape()->setDimensions(kit::Vec3{5, v, 5}); },
         inf, "Shape::setDimensions: dimensions are not finite!"},
    };
    for (const Case& c : cases)
    {
        GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
        Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
        GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.45f, 0));
        TestLogCapture log;
        c.apply(floor, ball, c.bad);
        EXPECT_EQ(log.Count(c.message), 1) << c.what;
        EXPECT_FLOAT_EQ(Get<SphereCollider>(ball).GetShape()->getRadius(), 0.5f) << c.what;
        EXPECT_FLOAT_EQ(Get<BoxCollider>(floor).GetShape()->getDimensions().y, 0.5f) << c.what;
        Steps(20);
        const Vector3f p = ball.GetTransformPtr()->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << c.what;
        // Still resting on the floor: neither shape lost its size.
        EXPECT_NEAR(p.y, 0.5f, 0.05f) << c.what;
        for (GameObject* object : {&ball, &floor})
            DestroyObjectImmediate(object);
        objects.clear();
    }

    // A raycast collider's capsule height the same way.
    GameObject& feeler = Make("Feeler", {"RaycastCollider"});
    TestLogCapture log;
    Get<RaycastCollider>(feeler).GetShape()->setHeight(nan);
    EXPECT_EQ(log.Count("Shape::setHeight: height is not finite!"), 1);
    EXPECT_FLOAT_EQ(Get<RaycastCollider>(feeler).GetShape()->getHeight(), 1.0f);
}

TEST_F(PhysicsTest, LayerMatrixIsSymmetricAndChecked)
{
    manager->IgnoreLayerCollision(8, 9, true);
    EXPECT_TRUE(manager->GetIgnoreLayerCollision(9, 8));
    EXPECT_EQ(manager->GetLayerCollisionMatrix()[8] & (1u << 9), 0u);
    EXPECT_EQ(manager->GetLayerCollisionMatrix()[9] & (1u << 8), 0u);
    TestLogCapture log;
    manager->IgnoreLayerCollision(32, 0, true);
    manager->IgnoreLayerCollision(-1, 0, true);
    EXPECT_EQ(log.Count("layer numbers must be between 0 and 32"), 2);
    manager->IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(manager->GetIgnoreLayerCollision(8, 9));
}

TEST_F(PhysicsTest, AnIgnoredPairLastsAsLongAsItsShapes)
{
    GameObject& a = Make("A", {"BoxCollider"});
    GameObject& b = Make("B", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0.5f, 0));
    BoxCollider& first = Get<BoxCollider>(a);
    SphereCollider& second = Get<SphereCollider>(b);
    manager->IgnoreCollision(first, second, true);
    EXPECT_EQ(GetDynamicsScene()->getShapePairFlags(*first.GetShape(), *second.GetShape()), 1u);
    // A recreated shape starts without the pair's flag.
    first.SetEnabled(false);
    first.SetEnabled(true);
    ASSERT_NE(first.GetShape(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->getShapePairFlags(*first.GetShape(), *second.GetShape()), 0u);

    a.SetActiveRecursively(false);
    TestLogCapture log;
    manager->IgnoreCollision(first, second, true);
    EXPECT_EQ(log.Count("Ignore collision failed. Both colliders need to be activated when calling this IgnoreCollision"), 1);
}

TEST_F(PhysicsTest, HidingABodyOfSeveralCollidersTakesItOutOnceAndShowingItGivesItsMassBack)
{
    // A pin as the lane's: a capsule and a base box, here with a trigger sphere too, among bodies
    // made before and after it.
    Make("Before", {"BoxCollider", "Rigidbody"}, Vector3f(-2, 0, 0));
    GameObject& pin = Make("Pin", {"CapsuleCollider", "BoxCollider", "SphereCollider", "Rigidbody"});
    Make("After", {"SphereCollider", "Rigidbody"}, Vector3f(2, 0, 0));
    Make("Last", {"BoxCollider"}, Vector3f(4, 0, 0));
    CapsuleCollider& capsule = Get<CapsuleCollider>(pin);
    capsule.SetRadius(0.06f);
    capsule.SetHeight(0.38f);
    capsule.SetCenter(Vector3f(0, 0.19f, 0));
    BoxCollider& base = Get<BoxCollider>(pin);
    base.SetSize(Vector3f(0.06f, 0.02f, 0.06f));
    base.SetCenter(Vector3f(0, 0.01f, 0));
    Get<SphereCollider>(pin).SetIsTrigger(true);
    Rigidbody& body = Get<Rigidbody>(pin);
    body.SetMass(1.5f);

    // The world after one removal of the pin's trigger object and then its body, each taking the
    // last object's place, as Bullet removes.
    const btCollisionObjectArray& world = GetDynamicsScene()->getWorld().getCollisionObjectArray();
    std::vector<btCollisionObject*> expected(&world[0], &world[0] + world.size());
    for (btCollisionObject* gone : {static_cast<btCollisionObject*>(Get<SphereCollider>(pin).GetShape()->getTriggerObject()),
                                    static_cast<btCollisionObject*>(body.GetActor()->getBody())})
    {
        auto at = std::find(expected.begin(), expected.end(), gone);
        ASSERT_NE(at, expected.end());
        std::iter_swap(at, expected.end() - 1);
        expected.pop_back();
    }
    pin.Deactivate(kNormalDeactivate);
    EXPECT_EQ(std::vector<btCollisionObject*>(&world[0], &world[0] + world.size()), expected);
    EXPECT_EQ(capsule.GetShape(), nullptr);
    EXPECT_EQ(base.GetShape(), nullptr);

    // Shown again, the solid shapes' mass properties by their volumes (worked out apart: the
    // capsule's cylinder and caps, the box, parallel axes about their common centre).
    pin.Activate();
    ASSERT_NE(body.GetActor(), nullptr);
    ASSERT_NE(capsule.GetShape(), nullptr);
    EXPECT_FLOAT_EQ(body.GetMass(), 1.5f);
    EXPECT_NEAR(body.GetCenterOfMass().y, 0.186692f, 1e-5f);
    EXPECT_NEAR(body.GetInertiaTensor().x, 0.0166231f, 1e-6f);
    EXPECT_NEAR(body.GetInertiaTensor().y, 0.00254219f, 1e-6f);
    EXPECT_NEAR(body.GetInertiaTensor().z, 0.0166231f, 1e-6f);
}

// A hidden body is only held, in no world (the scene of inactive bodies is neither stepped nor
// asked): what a script sets on it meanwhile is kept, and shown again it comes back with its pose
// and velocities, awake, and it meets the others again.
TEST_F(PhysicsTest, AHiddenBodyIsHeldInNoWorldAndComesBackAsItWas)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(20, 1, 20));
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 2, 0));
    Make("Other", {"BoxCollider", "Rigidbody"}, Vector3f(3, 2, 0));
    Rigidbody& body = Get<Rigidbody>(ball);
    body.SetVelocity(Vector3f(1, 0, 0));
    body.SetAngularVelocity(Vector3f(0, 2, 0));
    const btDiscreteDynamicsWorld& hidden = GetInactiveScene()->getWorld();
    const int inWorld = GetDynamicsScene()->getWorld().getNumCollisionObjects();
    const int hiddenBefore = hidden.getNumCollisionObjects();

    ball.Deactivate(kNormalDeactivate);
    EXPECT_EQ(GetDynamicsScene()->getWorld().getNumCollisionObjects(), inWorld - 1);
    EXPECT_EQ(hidden.getNumCollisionObjects(), hiddenBefore) << "no body is made in a world nothing steps";
    ASSERT_NE(body.GetActor(), nullptr);
    EXPECT_EQ(body.GetVelocity(), Vector3f(1, 0, 0));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(0, 2, 0));
    EXPECT_FALSE(body.IsSleeping());
    body.SetVelocity(Vector3f(0, -1, 0));

    ball.Activate();
    EXPECT_EQ(GetDynamicsScene()->getWorld().getNumCollisionObjects(), inWorld);
    EXPECT_EQ(body.GetPosition(), Vector3f(0, 2, 0));
    EXPECT_EQ(body.GetVelocity(), Vector3f(0, -1, 0));
    EXPECT_EQ(body.GetAngularVelocity(), Vector3f(0, 2, 0));
    EXPECT_FALSE(body.IsSleeping());
    // Back in the world, the ball falls onto the floor and rests there.
    for (int i = 0; i < 200; ++i)
        manager->FixedStep();
    EXPECT_NEAR(body.GetPosition().y, 0.5f, 0.02f);
}

// A body asleep when its object is hidden is held asleep where it lay, and shown again it is woken,
// as every shown body is (its gravity is given back with a wake, its pose taken from its
// transform), with a whole quiet time before it may sleep again.
TEST_F(PhysicsTest, ASleepingBodyHiddenIsHeldAsleepAndShownAgainWakesForAWholeQuietTime)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(20, 1, 20));
    GameObject& box = Make("Box", {"BoxCollider", "Rigidbody"}, Vector3f(1, 0.5f, 2));
    Rigidbody& body = Get<Rigidbody>(box);
    int steps = 0;
    while (!body.IsSleeping() && steps < 500)
    {
        manager->FixedStep();
        ++steps;
    }
    ASSERT_TRUE(body.IsSleeping());
    const Vector3f position = body.GetPosition();
    const Quaternionf rotation = body.GetRotation();
    const Vector3f velocity = body.GetVelocity();
    const Vector3f spin = body.GetAngularVelocity();

    // Hidden, the body keeps its state but not its pose: that comes from the transform when shown.
    box.Deactivate(kNormalDeactivate);
    EXPECT_TRUE(body.IsSleeping()) << "hidden as it was";
    EXPECT_EQ(body.GetVelocity(), velocity);
    EXPECT_EQ(body.GetAngularVelocity(), spin);

    box.Activate();
    EXPECT_EQ(body.GetPosition(), position);
    EXPECT_EQ(body.GetRotation(), rotation);
    EXPECT_EQ(body.GetVelocity(), velocity);
    EXPECT_EQ(body.GetAngularVelocity(), spin);
    EXPECT_FALSE(body.IsSleeping());
    // Bullet lets it sleep once 0.4 s of quiet steps have passed: not in the first 0.3 s.
    const int quietSteps = int(0.3f / time->GetFixedDeltaTime());
    Steps(quietSteps);
    EXPECT_FALSE(body.IsSleeping()) << quietSteps;
    Steps(quietSteps);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_NEAR(body.GetPosition().y, position.y, 1e-4f);
}

TEST_F(PhysicsTest, FreezingRotationKeepsThePositionBitsAndExplosionsFadeToTheirRadius)
{
    GameObject& box = Make("Box", {"BoxCollider", "Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(box);
    body.SetUseGravity(false);
    body.SetConstraints(4);
    body.SetFreezeRotation(true);
    EXPECT_EQ(body.GetConstraints(), 0x74);
    EXPECT_TRUE(body.GetFreezeRotation());
    body.SetFreezeRotation(false);
    EXPECT_EQ(body.GetConstraints(), 4);
    body.SetConstraints(0);

    // At the body's own closest point (its top face's centre): straight up, at full strength.
    body.AddExplosionForce(10.0f, Vector3f(0, 0.5f, 0), 5.0f, 0.0f, 2);
    EXPECT_NEAR(body.GetVelocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body.GetVelocity().y, 10.0f, 1e-4f);
    EXPECT_NEAR(body.GetVelocity().z, 0.0f, 1e-5f);
    // 1.5 m above the face with a radius of 1.5: nothing left.
    body.AddExplosionForce(10.0f, Vector3f(0, 2.0f, 0), 1.5f, 0.0f, 2);
    EXPECT_NEAR(body.GetVelocity().y, 10.0f, 1e-4f);
    // Halfway to the radius: half the strength, pointing away from the centre of the blast.
    body.AddExplosionForce(10.0f, Vector3f(0, 1.25f, 0), 1.5f, 0.0f, 2);
    EXPECT_NEAR(body.GetVelocity().y, 10.0f - 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, RootMotionOnADynamicBodyKeepsOrReplacesTheFallByItsGravityWeight)
{
    const float dt = GetTimeManager().GetDeltaTime();
    const float inverse = dt > 1e-5f ? 1.0f / dt : 1.0f;
    const Vector3f gravity = manager->GetGravity();
    struct Case
    {
        float weight, expectedY, fallAfterStep;
    };
    // Weight 1 keeps the body's own vertical speed and lets gravity act; weight 0 takes the
    // animation's vertical motion and cancels gravity with an opposite force.
    for (const Case& c : {Case{1.0f, 3.0f, gravity.y * time->GetFixedDeltaTime()}, Case{0.0f, 0.2f * inverse, 0.0f}})
    {
        GameObject& body = Make("Body", {"SphereCollider", "Rigidbody"}, Vector3f(0, 10, 0));
        Rigidbody& rigidbody = Get<Rigidbody>(body);
        rigidbody.SetAngularDrag(0.0f);
        rigidbody.SetVelocity(Vector3f(0, 3, 0));
        AnimatorMoveData move;
        move.deltaPosition = Vector3f(0.1f, 0.2f, 0.0f);
        move.deltaRotation = Quaternionf(0, 0, 0, 1);
        move.gravityWeight = c.weight;
        MessageData data(kAnimatorMoveMessageParameter, reinterpret_cast<intptr_t>(&move));
        body.SendMessageToComponents(kOnAnimatorMoveBuiltin, data);
        EXPECT_TRUE(move.handled);
        EXPECT_NEAR(rigidbody.GetVelocity().x, 0.1f * inverse, 1e-3f) << c.weight;
        EXPECT_NEAR(rigidbody.GetVelocity().y, c.expectedY, 1e-3f) << c.weight;
        Steps(1);
        EXPECT_NEAR(rigidbody.GetVelocity().y, c.expectedY + c.fallAfterStep, 1e-3f) << c.weight;
        DestroyObjectImmediate(&body);
        objects.clear();
    }
}

TEST_F(PhysicsTest, FreeFallingBodyIsWrittenBackEachStep)
{
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 50, 0));
    Get<Rigidbody>(ball).SetAngularDrag(0.0f);
    const float dt = time->GetFixedDeltaTime();
    const float g = 9.81f;
    for (int n = 1; n <= 20; ++n)
    {
        Steps(1);
        EXPECT_NEAR(Get<Rigidbody>(ball).GetVelocity().y, -g * n * dt, 1e-3f) << n;
        EXPECT_NEAR(ball.GetTransformPtr()->GetPosition().y, 50.0f - g * dt * dt * n * (n + 1) / 2.0f, 2e-3f) << n;
    }
    // Paused (time scale 0) steps simulate nothing.
    const Vector3f before = ball.GetTransformPtr()->GetPosition();
    for (int i = 0; i < 5; ++i)
        manager->PausedStep();
    EXPECT_EQ(ball.GetTransformPtr()->GetPosition(), before);
}

TEST_F(PhysicsTest, SphereRestsOnABoxThenSleepsAndIsNotWrittenBack)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 1, 0));
    Get<SphereCollider>(ball).SetRadius(0.25f);
    Steps(200);
    EXPECT_NEAR(ball.GetTransformPtr()->GetPosition().y, 0.25f, manager->GetMinPenetrationForPenalty() + 1e-3f);
    ASSERT_TRUE(Get<Rigidbody>(ball).IsSleeping());
    // A sleeping actor moved behind the transform's back is not copied into it.
    Get<Rigidbody>(ball).GetActor()->setGlobalPosition(kit::Vec3{5, 5, 5});
    Get<Rigidbody>(ball).GetActor()->putToSleep();
    Steps(1);
    EXPECT_NEAR(ball.GetTransformPtr()->GetPosition().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, AnAwakeBodyThatDidNotMoveIsNotWrittenBackAgain)
{
    // Without gravity a body at rest stays where it is, awake until its quiet time runs out.
    GameObject& still = Make("Still", {"SphereCollider", "Rigidbody"}, Vector3f(1, 2, 3));
    Get<Rigidbody>(still).SetUseGravity(false);
    GameObject& falling = Make("Falling", {"SphereCollider", "Rigidbody"}, Vector3f(10, 2, 3));
    Transform& stillTransform = *still.GetTransformPtr();
    Transform& fallingTransform = *falling.GetTransformPtr();
    Steps(1);
    for (int step = 0; step < 3; ++step)
    {
        stillTransform.SetHasChanged(false);
        fallingTransform.SetHasChanged(false);
        Steps(1);
        ASSERT_FALSE(Get<Rigidbody>(still).IsSleeping());
        EXPECT_FALSE(stillTransform.GetHasChanged()) << step;
        EXPECT_TRUE(fallingTransform.GetHasChanged()) << step;
    }
    EXPECT_EQ(stillTransform.GetPosition(), Vector3f(1, 2, 3));
    // Moved behind the body's back (as drawing between steps does), the transform gets the
    // unmoved body's pose again.
    stillTransform.SetPositionAndRotationSilently(Vector3f(1, 2.5f, 3), Quaternionf(0, 0, 0, 1));
    Steps(1);
    EXPECT_EQ(stillTransform.GetPosition(), Vector3f(1, 2, 3));
}

TEST_F(PhysicsTest, AKinematicBodyBelowAFallingOneFollowsItsWriteBackAndTheFallingOneKeepsItsOwnPose)
{
    // The falling body's write-back moves the kinematic one's transform with it: the kinematic
    // body hears it and its actor follows, while the falling body's own actor is left as the
    // physics put it.
    GameObject& falling = Make("Falling", {"SphereCollider", "Rigidbody"}, Vector3f(0, 50, 0));
    Get<Rigidbody>(falling).SetAngularDrag(0.0f);
    GameObject& carried = Make("Carried", {"BoxCollider", "Rigidbody"}, Vector3f(0, 53, 0));
    Get<Rigidbody>(carried).SetIsKinematic(true);
    carried.GetTransformPtr()->SetParent(falling.GetTransformPtr(), 1);
    const float dt = time->GetFixedDeltaTime();
    const float g = 9.81f;
    for (int n = 1; n <= 10; ++n)
    {
        Steps(1);
        const float y = 50.0f - g * dt * dt * n * (n + 1) / 2.0f;
        EXPECT_NEAR(falling.GetTransformPtr()->GetPosition().y, y, 2e-3f) << n;
        EXPECT_NEAR(Get<Rigidbody>(falling).GetVelocity().y, -g * n * dt, 1e-3f) << n;
        EXPECT_NEAR(carried.GetTransformPtr()->GetPosition().y, y + 3.0f, 2e-3f) << n;
        // The kinematic actor is put where the write-back took its transform.
        EXPECT_NEAR(Get<Rigidbody>(carried).GetActor()->getGlobalPose().position.y, y + 3.0f, 2e-3f) << n;
    }
}

TEST_F(PhysicsTest, BodiesAtEveryDepthAreWrittenBackAsTheDeepestComeAndGo)
{
    // The write-back walks the depth lists up to the deepest one holding a body: a body deeper
    // than any before is written back from its first step, one at the first depth again once
    // the deeper are gone, and one deeper again after that.
    std::vector<Transform*> chain;
    for (int depth = 0; depth < 6; ++depth)
    {
        GameObject& link = Make("Link" + std::to_string(depth), {});
        if (!chain.empty())
            link.GetTransformPtr()->SetParent(chain.back(), 1);
        chain.push_back(link.GetTransformPtr());
    }
    const auto makeBody = [&](const char* name, float x, Transform* parent) -> GameObject& {
        GameObject& body = Make(name, {"SphereCollider"}, Vector3f(x, 50, 0));
        if (parent != nullptr)
            body.GetTransformPtr()->SetParent(parent, 1);
        AddComponentsByName(body, {"Rigidbody"});
        return body;
    };
    const auto expectFalling = [&](std::initializer_list<GameObject*> bodies, const char* when) {
        std::vector<float> heights;
        for (GameObject* body : bodies)
            heights.push_back(body->GetTransformPtr()->GetPosition().y);
        Steps(1);
        size_t index = 0;
        for (GameObject* body : bodies)
            EXPECT_LT(body->GetTransformPtr()->GetPosition().y, heights[index++]) << body->GetName() << " " << when;
    };
    GameObject& shallow = makeBody("Shallow", 0.0f, nullptr);
    expectFalling({&shallow}, "alone");
    GameObject& deep = makeBody("Deep", 10.0f, chain[2]);
    expectFalling({&shallow, &deep}, "with a body three deep");
    objects.erase(std::find(objects.begin(), objects.end(), &deep));
    DestroyObjectImmediate(&deep);
    expectFalling({&shallow}, "once the deep body is gone");
    GameObject& root = makeBody("Root", 20.0f, nullptr);
    expectFalling({&shallow, &root}, "with another at the first depth");
    GameObject& deeper = makeBody("Deeper", 30.0f, chain[5]);
    expectFalling({&shallow, &root, &deeper}, "with a body six deep");
}

TEST_F(PhysicsTest, RaysAndOverlapsFindCollidersByLayer)
{
    GameObject& near = Make("Near", {"BoxCollider"}, Vector3f(0, 0, 5));
    GameObject& hidden = Make("Hidden", {"BoxCollider"}, Vector3f(0, 0, 10));
    hidden.SetLayer(2);
    NativeRaycastHit hit;
    ASSERT_TRUE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, UInt32(-5)));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(near));
    EXPECT_EQ(manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, UInt32(-5)).size(), 1u);
    EXPECT_EQ(manager->RaycastAll(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, UInt32(-1)).size(), 2u);
    const std::vector<Collider*>& found = manager->OverlapSphere(Vector3f(0, 0, 10), 0.25f, UInt32(-1));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], &Get<BoxCollider>(hidden));
    // A sphere cast stops its radius before the surface.
    ASSERT_TRUE(manager->CapsuleCast(Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0.5f, Vector3f(0, 0, 1), 100.0f, hit, UInt32(-5)));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Disabled colliders have no shape and are never hit.
    Get<BoxCollider>(near).SetEnabled(false);
    EXPECT_FALSE(manager->RaycastTest(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, UInt32(-5)));
}

TEST_F(PhysicsTest, ColliderSizesFollowTheWorldScale)
{
    GameObject& box = Make("Box", {"BoxCollider"});
    box.GetTransformPtr()->SetLocalScale(Vector3f(-1, 3, 0.5f));
    Get<BoxCollider>(box).SetSize(Vector3f(2, 1, 4));
    const Vector3f extents = Get<BoxCollider>(box).GetGlobalExtents();
    EXPECT_FLOAT_EQ(extents.x, 1.0f);
    EXPECT_FLOAT_EQ(extents.y, 1.5f);
    EXPECT_FLOAT_EQ(extents.z, 1.0f);

    struct CapsuleCase
    {
        Vector3f scale;
        float radius, height;
        int direction;
        float kitRadius, kitHeight;
    };
    const CapsuleCase cases[] = {{Vector3f(1, 1, 1), 0.5f, 1.0f, 1, 0.5f, 1e-5f},
                                 {Vector3f(1, 1, 1), 0.5f, 3.0f, 1, 0.5f, 2.0f},
                                 {Vector3f(2, 1, 1), 0.5f, 3.0f, 0, 1.0f, 1.0f}};
    for (const CapsuleCase& c : cases)
    {
        GameObject& capsule = Make("Capsule", {"CapsuleCollider"});
        capsule.GetTransformPtr()->SetLocalScale(c.scale);
        CapsuleCollider& collider = Get<CapsuleCollider>(capsule);
        collider.SetRadius(c.radius);
        collider.SetHeight(c.height);
        collider.SetDirection(c.direction);
        float radius, height;
        collider.GetGlobalExtents(radius, height);
        EXPECT_FLOAT_EQ(radius, c.kitRadius) << c.height;
        EXPECT_FLOAT_EQ(height, c.kitHeight) << c.height;
        ASSERT_NE(collider.GetShape(), nullptr);
        EXPECT_FLOAT_EQ(collider.GetShape()->getHeight(), c.kitHeight);
    }

    GameObject& sphere = Make("Sphere", {"SphereCollider"});
    sphere.GetTransformPtr()->SetLocalScale(Vector3f(2, 3, -4));
    Get<SphereCollider>(sphere).SetRadius(0.5f);
    EXPECT_FLOAT_EQ(Get<SphereCollider>(sphere).GetScaledRadius(), 2.0f);
}

// The box and capsule setters reach a live shape: a centre re-poses it on its body (and moves the
// body's centre of mass) or moves a static one in the world, a radius alone also shortens the kit
// height, and a direction turns the capsule.
TEST_F(PhysicsTest, PrimitiveColliderSettersReachTheLiveShape)
{
    GameObject& body = Make("Body", {"Rigidbody"}, Vector3f(0, 5, 0));
    GameObject& child = Make("Child", {}, Vector3f(0, 5, 2));
    child.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
    AddComponentsByName(child, {"BoxCollider"});
    BoxCollider& attached = Get<BoxCollider>(child);
    ASSERT_NE(attached.GetShape(), nullptr);
    attached.SetCenter(Vector3f(0, 0, 1));
    EXPECT_NEAR(attached.GetShape()->getLocalPose().position.z, 3.0f, 1e-5f);
    EXPECT_NEAR(Get<Rigidbody>(body).GetCenterOfMass().z, 3.0f, 1e-4f);

    GameObject& still = Make("Still", {"BoxCollider"}, Vector3f(10, 0, 0));
    BoxCollider& box = Get<BoxCollider>(still);
    box.SetCenter(Vector3f(0, 2, 0));
    EXPECT_NEAR(box.GetShape()->getGlobalPose().position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(box.GetShape()->getGlobalPose().position.y, 2.0f, 1e-5f);

    GameObject& pill = Make("Pill", {"CapsuleCollider"}, Vector3f(-10, 0, 0));
    CapsuleCollider& capsule = Get<CapsuleCollider>(pill);
    capsule.SetHeight(3.0f);
    ASSERT_FLOAT_EQ(capsule.GetShape()->getHeight(), 2.0f);
    capsule.SetRadius(1.0f);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(capsule.GetShape()->getHeight(), 1.0f) << "3 less twice the new radius";
    // Lying along x, the capsule's bounds reach 1.5 along x and its radius along y.
    capsule.SetDirection(0);
    const ColliderBounds bounds = capsule.GetBounds();
    EXPECT_NEAR(bounds.extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 1.0f, 1e-5f);
    const kit::Bounds3 kitBounds = capsule.GetShape()->getWorldBounds();
    EXPECT_NEAR(kitBounds.max.x - kitBounds.min.x, 3.0f, 1e-3f) << "the kit shape turned too";
}

TEST_F(PhysicsTest, ChildColliderSitsOnTheParentBodyAndMovesWhenReparented)
{
    GameObject& parent = Make("Parent", {"Rigidbody"}, Vector3f(1, 2, 3));
    GameObject& child = Make("Child", {}, Vector3f(1, 2, 5));
    child.GetTransformPtr()->SetParent(parent.GetTransformPtr(), 1);
    AddComponentsByName(child, {"BoxCollider"});
    BoxCollider& box = Get<BoxCollider>(child);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), &Get<Rigidbody>(parent));
    EXPECT_NEAR(box.GetShape()->getLocalPose().position.z, 2.0f, 1e-5f);
    // The body's centre of mass follows the only shape.
    EXPECT_NEAR(Get<Rigidbody>(parent).GetCenterOfMass().z, 2.0f, 1e-4f);
    child.GetTransformPtr()->SetParent(nullptr, 1);
    ASSERT_NE(box.GetShape(), nullptr);
    EXPECT_EQ(box.GetAttachedRigidbody(), nullptr);
    // The body that lost its shape keeps its mass, centred again.
    EXPECT_NEAR(Get<Rigidbody>(parent).GetCenterOfMass().z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(Get<Rigidbody>(parent).GetMass(), 1.0f);
}

TEST_F(PhysicsTest, TriggerLeavesTheCentreOfMassAlone)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {}, Vector3f(0, 0, 3));
    child.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
    AddComponentsByName(child, {"SphereCollider"});
    Get<SphereCollider>(child).SetIsTrigger(true);
    EXPECT_NEAR(Get<Rigidbody>(body).GetCenterOfMass().z, 0.0f, 1e-5f);
    Get<SphereCollider>(child).SetIsTrigger(false);
    EXPECT_NEAR(Get<Rigidbody>(body).GetCenterOfMass().z, 3.0f, 1e-4f);
}

TEST_F(PhysicsTest, NonFinitePoseIsRefused)
{
    GameObject& body = Make("Body", {"Rigidbody"});
    GameObject& child = Make("Child", {});
    child.GetTransformPtr()->SetParent(body.GetTransformPtr(), 1);
    child.GetTransformPtr()->SetLocalPosition(Vector3f(NAN, 0, 0));
    TestLogCapture log;
    AddComponentsByName(child, {"BoxCollider"});
    EXPECT_TRUE(log.Contains("Invalid parameter because it was infinity or nan."));
    EXPECT_EQ(Get<BoxCollider>(child).GetShape(), nullptr);
}

TEST_F(PhysicsTest, ContactAndTriggerMessagesReachTheRightObjects)
{
    GameObject& floor = Make("Floor", {"BoxCollider", "MessageRecorder"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    GameObject& ball = Make("Ball", {"MessageRecorder", "Rigidbody"}, Vector3f(0, 0.6f, 0));
    GameObject& ballShape = Make("BallShape", {"MessageRecorder"}, Vector3f(0, 0.6f, 0));
    ballShape.GetTransformPtr()->SetParent(ball.GetTransformPtr(), 1);
    AddComponentsByName(ballShape, {"SphereCollider"});
    Get<SphereCollider>(ballShape).SetRadius(0.25f);
    Steps(30);
    const std::vector<std::string>& ballMessages = Recorder(ball).messages;
    ASSERT_FALSE(ballMessages.empty());
    EXPECT_EQ(ballMessages.front(), "Enter Floor");
    EXPECT_EQ(Recorder(floor).messages.front(), "Enter BallShape");
    EXPECT_NE(std::find(ballMessages.begin(), ballMessages.end(), "Stay Floor"), ballMessages.end());
    // The child collider's own object is not told: the body's object is.
    EXPECT_TRUE(Recorder(ballShape).messages.empty());

    GameObject& zone = Make("Zone", {"BoxCollider", "MessageRecorder"}, Vector3f(5, 0, 0));
    Get<BoxCollider>(zone).SetIsTrigger(true);
    Get<Rigidbody>(ball).SetUseGravity(false);
    Get<Rigidbody>(ball).SetPosition(Vector3f(3, 0, 0));
    Get<Rigidbody>(ball).SetVelocity(Vector3f(2, 0, 0));
    Recorder(zone).messages.clear();
    Steps(150);
    const std::vector<std::string>& zoneMessages = Recorder(zone).messages;
    ASSERT_GE(zoneMessages.size(), 3u);
    EXPECT_EQ(zoneMessages.front(), "TriggerEnter BallShape");
    EXPECT_EQ(zoneMessages.back(), "TriggerExit BallShape");
    EXPECT_EQ(std::count(zoneMessages.begin(), zoneMessages.end(), "TriggerEnter BallShape"), 1);
}

TEST_F(PhysicsTest, ABodyWhoseScriptsHandleOnlyEnterAndExitIsNeverToldOfStaying)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    GameObject& ball = Make("Ball", {"SphereCollider", "MessageRecorder", "Rigidbody"}, Vector3f(0, 0.3f, 0));
    Get<SphereCollider>(ball).SetRadius(0.25f);
    Rigidbody& body = Get<Rigidbody>(ball);
    // What the game object reports when its scripts define OnCollisionEnter or OnCollisionExit
    // but not OnCollisionStay.
    body.HandledMessagesChanged(2);
    EXPECT_EQ(body.GetActor()->getGroup(), 1u);
    Steps(30);
    body.SetUseGravity(false);
    body.SetVelocity(Vector3f(0, 0, 0));
    body.SetPosition(Vector3f(0, 5, 0));
    Steps(3);
    EXPECT_EQ(Recorder(ball).messages, (std::vector<std::string>{"Enter Floor", "Exit Floor"}));
}

TEST_F(PhysicsTest, KinematicMoveLandsAfterTheStep)
{
    GameObject& pusher = Make("Pusher", {"BoxCollider", "Rigidbody"});
    Rigidbody& body = Get<Rigidbody>(pusher);
    body.SetIsKinematic(true);
    body.MovePosition(Vector3f(0, 0, 1));
    EXPECT_EQ(pusher.GetTransformPtr()->GetPosition().z, 0.0f);
    Steps(1);
    EXPECT_NEAR(pusher.GetTransformPtr()->GetPosition().z, 1.0f, 1e-5f);
    body.SetConstraints(127);
    EXPECT_EQ(body.GetConstraints(), 126);
}

TEST_F(PhysicsTest, InterpolationDrawsTheBodyBetweenSteps)
{
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 0, 0));
    Rigidbody& body = Get<Rigidbody>(ball);
    body.SetUseGravity(false);
    body.SetInterpolation(1);
    body.SetVelocity(Vector3f(1, 0, 0));
    // The player loop's time and fixed-step hooks: the reset frame, then 1.5 fixed steps of real
    // time, which make one step drawn half way to the next.
    const auto frame = [&](double realSeconds) {
        time->realTime += realSeconds;
        time->Update();
        for (int step = 0; time->StepFixedTime(); ++step)
        {
            if (step == 0)
                manager->BeginFixedSteps();
            manager->FixedStep();
        }
        manager->EndFixedSteps();
    };
    frame(0.0);
    const float dt = time->GetFixedDeltaTime();
    const double start = time->GetFixedTime();
    frame(1.5 * dt);
    const float simulated = body.GetPosition().x;
    const double elapsed = time->GetCurTime() - time->GetFixedTime();
    ASSERT_GT(simulated, 0.0f);
    const float t = float(elapsed / dt);
    EXPECT_NEAR(ball.GetTransformPtr()->GetPosition().x, (simulated - dt) * (1 - t) + simulated * t, 1e-4f) << start;
    // A teleport is not blended from the old pose: the next frame draws it where it landed.
    body.SetPosition(Vector3f(10, 0, 0));
    frame(dt);
    EXPECT_GE(ball.GetTransformPtr()->GetPosition().x, 10.0f - 1e-4f);
    EXPECT_LE(ball.GetTransformPtr()->GetPosition().x, 10.0f + dt + 1e-4f);
}

TEST_F(PhysicsTest, RestitutionReboundsToTheSquareOfTheHeight)
{
    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    PhysicMaterial* bouncy = PhysicMaterial::GetInstantiatedMaterial(nullptr, 0);
    bouncy->SetBounciness(0.8f);
    bouncy->SetBounceCombine(3);
    Get<BoxCollider>(floor).SetMaterial(bouncy);
    const float h = 2.0f;
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, h + 0.1f, 0));
    Get<SphereCollider>(ball).SetRadius(0.1f);
    Rigidbody& body = Get<Rigidbody>(ball);
    bool rising = false;
    float best = 0.0f;
    for (int i = 0; i < 200; ++i)
    {
        Steps(1);
        const float vy = body.GetVelocity().y;
        rising = rising || vy > 0.0f;
        if (rising)
        {
            best = std::max(best, ball.GetTransformPtr()->GetPosition().y - 0.1f);
            if (vy < 0.0f)
                break;
        }
    }
    const float dt = time->GetFixedDeltaTime();
    EXPECT_NEAR(best, 0.8f * 0.8f * h, 2.0f * std::sqrt(2.0f * 9.81f * h) * dt);
    DestroyObjectImmediate(bouncy);
}

TEST(PhysicsKitlessTest, WithoutTheKitSettersAreInertAndQueriesFindNothing)
{
    PhysicsManager::CleanupClass();
    SetPhysicsKitFailsForTesting(true);
    {
        TestLogCapture log;
        PhysicsManager::InitializeClass();
        EXPECT_TRUE(log.Contains("Couldn't load physics"));
    }
    SetPhysicsKitFailsForTesting(false);
    EXPECT_EQ(GetPhysicsSDK(), nullptr);
    PhysicsManager* manager = static_cast<PhysicsManager*>(Object::CreateInstanceOfClass(PhysicsManager::kClassID, 0, kMemManager, kCreateObjectDefault));
    manager->SetSolverIterationCount(50);
    EXPECT_EQ(manager->GetSolverIterationCount(), 6);
    EXPECT_FLOAT_EQ(manager->GetMinPenetrationForPenalty(), 1.0f);
    manager->SetGravity(Vector3f(0, -1, 0));
    EXPECT_FLOAT_EQ(manager->GetGravity().y, -9.81f);
    NativeRaycastHit hit;
    EXPECT_FALSE(manager->Raycast(Vector3f(0, 0, 0), Vector3f(0, 0, 1), INFINITY, hit, UInt32(-1)));
    manager->FixedStep();
    // A body without an actor answers its stored values and only stores what it is given.
    GameObject& ball = CreateGameObject("Ball", {"Transform", "SphereCollider", "Rigidbody"});
    Rigidbody& body = *ball.QueryComponent<Rigidbody>();
    EXPECT_EQ(body.GetActor(), nullptr);
    body.SetMass(3.0f);
    body.SetDrag(0.5f);
    body.SetVelocity(Vector3f(1, 2, 3));
    EXPECT_FLOAT_EQ(body.GetMass(), 3.0f);
    EXPECT_FLOAT_EQ(body.GetDrag(), 0.5f);
    EXPECT_EQ(body.GetVelocity(), Vector3f(0, 0, 0));
    EXPECT_TRUE(body.GetDetectCollisions());
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_EQ(ball.QueryComponent<SphereCollider>()->GetShape(), nullptr);
    DestroyObjectImmediate(&ball);
    DeleteObject(manager);
    PhysicsManager::InitializeClass();
    EXPECT_NE(GetPhysicsSDK(), nullptr);
}

TEST_F(PhysicsTest, ConstantForceActsInEveryFixedStep)
{
    const auto fixedStep = [&]() {
        GetFixedBehaviourManager().Update();
        manager->FixedStep();
    };
    // (0, m g, 0) holds the body against gravity.
    GameObject& held = Make("Held", {"SphereCollider", "Rigidbody", "ConstantForce"}, Vector3f(0, 10, 0));
    Get<Rigidbody>(held).SetMass(2.0f);
    Get<ConstantForce>(held).force = Vector3f(0, 2.0f * 9.81f, 0);
    for (int i = 0; i < 10; ++i)
        fixedStep();
    EXPECT_NEAR(held.GetTransformPtr()->GetPosition().y, 10.0f, 1e-4f);
    EXPECT_NEAR(Get<Rigidbody>(held).GetVelocity().y, 0.0f, 1e-4f);

    // Two steps push twice: F / m dt each.
    GameObject& pushed = Make("Pushed", {"SphereCollider", "Rigidbody", "ConstantForce"}, Vector3f(5, 10, 0));
    Get<Rigidbody>(pushed).SetUseGravity(false);
    Get<ConstantForce>(pushed).force = Vector3f(4, 0, 0);
    fixedStep();
    fixedStep();
    EXPECT_NEAR(Get<Rigidbody>(pushed).GetVelocity().x, 2.0f * 4.0f * time->GetFixedDeltaTime(), 1e-5f);

    // A disabled component applies nothing; without a body the error comes every step.
    Get<ConstantForce>(pushed).SetEnabled(false);
    fixedStep();
    EXPECT_NEAR(Get<Rigidbody>(pushed).GetVelocity().x, 2.0f * 4.0f * time->GetFixedDeltaTime(), 1e-5f);
    // Added past the component requirements, which would bring a body along.
    AddComponentUnchecked(Make("Alone", {}), ConstantForce::kClassID, nullptr);
    TestLogCapture log;
    fixedStep();
    fixedStep();
    EXPECT_EQ(log.Count("ConstantForce requires a Rigidbody component, but non is present."), 2);
}

TEST_F(PhysicsTest, MaterialsKeepTheirValuesAndTheKitsLimits)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetToDefaults();
    material->SetBounciness(1.5f);
    material->AwakeFromLoad(0);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_FLOAT_EQ(material->GetKitMaterial()->desc.restitution, 1.0f);
    EXPECT_FLOAT_EQ(material->GetBounciness(), 1.5f);
    struct Case
    {
        Vector3f direction;
        bool anisotropic;
        float y;
    };
    for (const Case& c : {Case{Vector3f(0, 2, 0), true, 1.0f}, Case{Vector3f(0, 0.05f, 0), false, 0.0f}})
    {
        material->SetFrictionDirection2(c.direction);
        EXPECT_EQ((material->GetKitMaterial()->desc.flags & kit::kMaterialAnisotropic) != 0, c.anisotropic);
        EXPECT_FLOAT_EQ(material->GetKitMaterial()->desc.dirOfAnisotropy.y, c.y);
    }
    // The default material's friction reaches the scene default too.
    manager->SetDefaultMaterialReference(material);
    manager->ApplyDefaultMaterial();
    material->SetDynamicFriction(0.9f);
    EXPECT_FLOAT_EQ(GetDynamicsScene()->getMaterialFromIndex(0)->desc.dynamicFriction, 0.9f);
    manager->SetDefaultMaterialReference(nullptr);
    manager->ApplyDefaultMaterial();
    EXPECT_FLOAT_EQ(GetDynamicsScene()->getMaterialFromIndex(0)->desc.dynamicFriction, 0.6f);

    // A named material's per-owner copy.
    material->SetName("Rubber");
    PhysicMaterial* copy = PhysicMaterial::GetInstantiatedMaterial(material, 42);
    EXPECT_STREQ(copy->GetName(), "Rubber (Instance)");
    EXPECT_EQ(PhysicMaterial::GetInstantiatedMaterial(copy, 42), copy);
    EXPECT_FLOAT_EQ(copy->GetDynamicFriction(), 0.9f);
    // A collider whose material reference names something else uses the default material.
    GameObject& box = Make("Box", {"BoxCollider"});
    Get<BoxCollider>(box).SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(box.GetInstanceID()));
    EXPECT_EQ(Get<BoxCollider>(box).GetMaterialIndex(), 0);
    DestroyObjectImmediate(copy);
    DestroyObjectImmediate(material);
}

// A bounciness that is not a number (a script's, or a file's) bounces nothing: the clamp kept the
// NaN, and the first contact of a body with the material made the body NaN.
TEST_F(PhysicsTest, ABouncinessThatIsNotANumberBouncesNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetToDefaults();
    material->SetBounciness(nan);
    material->AwakeFromLoad(0);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(material->GetKitMaterial()->desc.restitution, 0.0f);
    material->SetBounciness(0.5f);
    EXPECT_EQ(material->GetKitMaterial()->desc.restitution, 0.5f);
    material->SetBounciness(nan);
    EXPECT_EQ(material->GetKitMaterial()->desc.restitution, 0.0f);

    GameObject& floor = Make("Floor", {"BoxCollider"});
    Get<BoxCollider>(floor).SetSize(Vector3f(10, 1, 10));
    Get<BoxCollider>(floor).SetMaterial(material);
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 4, 0));
    Steps(150);
    const Vector3f position = ball.GetTransformPtr()->GetPosition();
    EXPECT_TRUE(IsFinite(position));
    EXPECT_NEAR(position.y, 1.0f, 0.05f) << "at rest on the floor";
    DestroyObjectImmediate(material);
}

TEST_F(PhysicsTest, OldFieldNamesAreRegisteredForTheReaders)
{
    struct Case
    {
        const char* className;
        const char* newName;
        const char* oldName;
    };
    for (const Case& c : {Case{"PhysicsManager", "m_BounceThreshold", "m_BounceTreshold"}, Case{"PhysicMaterial", "bounciness", "bouncyness"}})
    {
        const TransferNameConversions::OldNames* oldNames = GetOldFieldNames(c.className, c.newName);
        ASSERT_NE(oldNames, nullptr) << c.className;
        EXPECT_STREQ(*oldNames->begin(), c.oldName);
    }
}

TEST(PhysicsInterpolationTest, FractionKeepsItsPrecisionAfterHours)
{
    struct Case
    {
        double time, fixedTime;
        float expected;
    };
    // Ten hours in, 15 ms past a step of 20 ms: 0.75 (as floats the two times differ by 15.6 ms).
    const Case cases[] = {{36000.015, 36000.0, 0.75f}, {1.0, 1.0, 0.0f}, {1.05, 1.0, 1.0f}, {0.99, 1.0, 0.0f}};
    for (const Case& c : cases)
    {
        float elapsed = 0.0f;
        EXPECT_NEAR(PhysicsManager::InterpolationFraction(c.time, c.fixedTime, 0.02f, elapsed), c.expected, 1e-4f) << c.time;
    }
}

TEST_F(PhysicsTest, RecreatedWorldIsRefusedWhileUsedThenSimulatesWithTheMaterialsCarriedOver)
{
    PhysicMaterial* material = static_cast<PhysicMaterial*>(Object::CreateInstanceOfClass(PhysicMaterial::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->ResetToDefaults();
    material->SetBounciness(0.8f);
    material->SetBounceCombine(3);
    material->SetDynamicFriction(0.25f);
    material->AwakeFromLoad(0);
    manager->SetGravity(Vector3f(0, -4.0f, 0));

    GameObject& floor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    GameObject& ball = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 5, 0));
    kit::KitScene* before = GetDynamicsScene();
    // One static shape and one actor (the ball's).
    EXPECT_EQ(manager->RecreateWorld(), before->getNbActors() + before->getNbStaticShapes());
    EXPECT_GT(manager->RecreateWorld(), 0);
    EXPECT_EQ(GetDynamicsScene(), before);
    kit::KitScene* inactive = GetInactiveScene();
    objects.clear();
    DestroyObjectImmediate(&ball);
    DestroyObjectImmediate(&floor);

    EXPECT_EQ(manager->RecreateWorld(), 0);
    ASSERT_NE(GetDynamicsScene(), nullptr);
    EXPECT_EQ(GetInactiveScene(), inactive);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->getMaterialFromIndex(uint16_t(material->GetMaterialIndex())), material->GetKitMaterial());
    EXPECT_FLOAT_EQ(material->GetKitMaterial()->desc.restitution, 0.8f);
    EXPECT_FLOAT_EQ(material->GetKitMaterial()->desc.dynamicFriction, 0.25f);
    EXPECT_FLOAT_EQ(GetDynamicsScene()->getGravity().y, -4.0f);

    // The new world simulates and collides: a ball from 2 m lands when the closed form says and
    // bounces off the carried material.
    GameObject& newFloor = Make("Floor", {"BoxCollider"}, Vector3f(0, -0.5f, 0));
    Get<BoxCollider>(newFloor).SetSize(Vector3f(10, 1, 10));
    Get<BoxCollider>(newFloor).SetMaterial(material);
    GameObject& newBall = Make("Ball", {"SphereCollider", "Rigidbody"}, Vector3f(0, 2.1f, 0));
    Get<SphereCollider>(newBall).SetRadius(0.1f);
    const float dt = time->GetFixedDeltaTime();
    int landing = -1;
    for (int n = 1; n <= 200 && landing < 0; ++n)
    {
        Steps(1);
        if (Get<Rigidbody>(newBall).GetVelocity().y > 0.0f)
            landing = n;
    }
    const float fallTime = std::sqrt(2.0f * 2.0f / 4.0f);
    ASSERT_GT(landing, 0) << "the ball never bounced";
    EXPECT_NEAR(landing * dt, fallTime, 2.0f * dt);
    DestroyObjectImmediate(material);
}

// A size or centre the kit would refuse (or shrink to its smallest capsule) is refused by the
// collider too, with an error, and the stored value stays: the shape built again from it on
// reactivation is the collider's own.
TEST_F(PhysicsTest, ColliderSizesThatAreNotFiniteAreRefusedSoTheShapeIsBuiltAgain)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* component;
        const char* property;
        void (*set)(Collider&, float bad);
        bool (*kept)(const Collider&);
    };
    const Case cases[] = {
        {"BoxCollider", "BoxCollider.size", [](Collider& c, float bad) { static_cast<BoxCollider&>(c).SetSize(Vector3f(1.0f, bad, 1.0f)); },
         [](const Collider& c) { return static_cast<const BoxCollider&>(c).GetSize() == Vector3f(1, 1, 1); }},
        {"BoxCollider", "BoxCollider.center", [](Collider& c, float bad) { static_cast<BoxCollider&>(c).SetCenter(Vector3f(bad, 0.0f, 0.0f)); },
         [](const Collider& c) { return static_cast<const BoxCollider&>(c).GetCenter() == Vector3f(0, 0, 0); }},
        {"SphereCollider", "SphereCollider.radius", [](Collider& c, float bad) { static_cast<SphereCollider&>(c).SetRadius(bad); },
         [](const Collider& c) { return static_cast<const SphereCollider&>(c).GetRadius() == 0.5f; }},
        {"SphereCollider", "SphereCollider.center", [](Collider& c, float bad) { static_cast<SphereCollider&>(c).SetCenter(Vector3f(0.0f, 0.0f, bad)); },
         [](const Collider& c) { return static_cast<const SphereCollider&>(c).GetCenter() == Vector3f(0, 0, 0); }},
        {"CapsuleCollider", "CapsuleCollider.radius", [](Collider& c, float bad) { static_cast<CapsuleCollider&>(c).SetRadius(bad); },
         [](const Collider& c) { return static_cast<const CapsuleCollider&>(c).GetRadius() == 0.5f; }},
        {"CapsuleCollider", "CapsuleCollider.height", [](Collider& c, float bad) { static_cast<CapsuleCollider&>(c).SetHeight(bad); },
         [](const Collider& c) { return static_cast<const CapsuleCollider&>(c).GetHeight() == 1.0f; }},
        {"CapsuleCollider", "CapsuleCollider.center", [](Collider& c, float bad) { static_cast<CapsuleCollider&>(c).SetCenter(Vector3f(0.0f, bad, 0.0f)); },
         [](const Collider& c) { return static_cast<const CapsuleCollider&>(c).GetCenter() == Vector3f(0, 0, 0); }},
        {"RaycastCollider", "RaycastCollider.length", [](Collider& c, float bad) { static_cast<RaycastCollider&>(c).SetLength(bad); },
         [](const Collider& c) { return static_cast<const RaycastCollider&>(c).GetLength() == 1.0f; }},
        {"RaycastCollider", "RaycastCollider.center", [](Collider& c, float bad) { static_cast<RaycastCollider&>(c).SetCenter(Vector3f(0.0f, 0.0f, bad)); },
         [](const Collider& c) { return static_cast<const RaycastCollider&>(c).GetCenter() == Vector3f(0, 0, 0); }},
    };
    for (const Case& c : cases)
        for (float bad : {nan, infinity, -infinity})
        {
            const std::string name = std::string(c.property) + (std::isnan(bad) ? " NaN" : " infinite");
            GameObject& gameObject = Make(c.component, {c.component, "Rigidbody"});
            Collider& collider = *gameObject.QueryComponent<Collider>();
            TestLogCapture log;
            c.set(collider, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set ") + c.property + " to " + (std::isnan(bad) ? "NaN" : "infinite") + " value ignored!"), 1)
                << name;
            EXPECT_TRUE(c.kept(collider)) << name;
            gameObject.Deactivate(kNormalDeactivate);
            gameObject.Activate();
            EXPECT_NE(collider.GetShape(), nullptr) << name << ": the stored value made the rebuilt shape illegal";
            EXPECT_TRUE(IsFinite(Get<Rigidbody>(gameObject).GetWorldCenterOfMass())) << name;
        }
}
