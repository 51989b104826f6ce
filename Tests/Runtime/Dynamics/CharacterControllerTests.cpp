// The character controller: capsule sizes, collide-and-slide against walls, steps and ramps, the
// hit messages and walking with gravity, against closed-form results.
#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Platform/PhysicsKit/KitController.h"
#include "Runtime/Dynamics/CharacterController.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Support/TestLogCapture.h"

class CharacterControllerTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        time->SetCaptureFramerate(50);
    }
    // One frame of the time manager: delta time 0.02.
    void Frame() { time->Update(); }
    // A static box: centre, full size and rotation about z in degrees.
    GameObject& Box(const std::string& name, const Vector3f& centre, const Vector3f& size, float degreesAboutZ = 0.0f)
    {
        GameObject& box = Make(name, {"BoxCollider"}, centre);
        const float half = degreesAboutZ * 3.14159265f / 360.0f;
        box.GetTransformPtr()->SetRotation(Quaternionf(0, 0, std::sin(half), std::cos(half)));
        Get<BoxCollider>(box).SetSize(size);
        return box;
    }
    // A controller of radius 0.5 and height 2 standing on y = 0 at x.
    GameObject& Walker(float x)
    {
        GameObject& walker = Make("Walker", {"CharacterController", "MessageRecorder"}, Vector3f(x, 1.0f + 0.08f, 0));
        CharacterController& controller = Get<CharacterController>(walker);
        controller.SetRadius(0.5f);
        controller.SetHeight(2.0f);
        return walker;
    }
    static float Y(GameObject& gameObject) { return gameObject.GetTransformPtr()->GetPosition().y; }
};

TEST_F(CharacterControllerTest, KitCapsuleFollowsTheScaleAndTheSlopeLimit)
{
    GameObject& walker = Make("Walker", {"CharacterController"});
    CharacterController& controller = Get<CharacterController>(walker);
    EXPECT_EQ(controller.GetSlopeLimit(), 45.0f);
    EXPECT_EQ(controller.GetStepOffset(), 0.3f);
    ASSERT_NE(controller.GetKitController(), nullptr);
    EXPECT_NEAR(controller.GetKitController()->getSlopeLimit(), std::cos(45.0f * 3.14159265f / 180.0f), 1e-6f);
    controller.SetSlopeLimit(90.0f);
    ASSERT_NE(controller.GetKitController(), nullptr);
    EXPECT_EQ(controller.GetKitController()->getSlopeLimit(), 0.0f);

    walker.GetTransformPtr()->SetLocalScale(Vector3f(2, 1, 3));
    controller.SetRadius(0.5f);
    controller.SetHeight(2.0f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->getRadius(), 1.5f);
    EXPECT_FLOAT_EQ(controller.GetKitController()->getHeight(), 1e-5f);
    const ColliderBounds bounds = controller.GetBounds();
    EXPECT_FLOAT_EQ(bounds.extents.x, 1.5f);
    EXPECT_NEAR(bounds.extents.y, 1.5f, 1e-5f);

    walker.Deactivate(0);
    EXPECT_EQ(controller.GetKitController(), nullptr);
    EXPECT_EQ(controller.Move(Vector3f(1, 0, 0)), 0);
}

TEST_F(CharacterControllerTest, WalkingIntoAWallOnAFloorTouchesBothOnce)
{
    Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    Box("Wall", Vector3f(2, 1, 0), Vector3f(1, 2, 4));
    GameObject& walker = Walker(0.0f);
    Frame();
    int flags = 0;
    for (int i = 0; i < 10; ++i)
        flags = Get<CharacterController>(walker).Move(Vector3f(0.5f, -0.1f, 0));
    EXPECT_EQ(flags, 5);
    EXPECT_EQ(Get<CharacterController>(walker).GetCollisionFlags(), 5);
    EXPECT_TRUE(Get<CharacterController>(walker).IsGrounded());
    // It stops a skin short of the wall face at x = 1.5 and stands a skin above the floor.
    EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().x, 1.5f - 0.5f - 0.08f, 2e-3f);
    EXPECT_NEAR(Y(walker), 1.0f + 0.08f, 2e-3f);
    Recorder(walker).messages.clear();
    Get<CharacterController>(walker).Move(Vector3f(0.5f, -0.1f, 0));
    const std::vector<std::string> expected = {"ControllerHit Wall", "ControllerHit Floor"};
    EXPECT_EQ(Recorder(walker).messages, expected);
    // Nothing touched, nothing told.
    Recorder(walker).messages.clear();
    EXPECT_EQ(Get<CharacterController>(walker).Move(Vector3f(-0.2f, 0.5f, 0)), 0);
    EXPECT_TRUE(Recorder(walker).messages.empty());
}

TEST_F(CharacterControllerTest, StepsUpToTheStepOffsetAreClimbed)
{
    struct Case
    {
        float stepHeight;
        bool climbed;
    };
    for (const Case& c : {Case{0.2f, true}, Case{0.5f, false}})
    {
        GameObject& floor = Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
        GameObject& step = Box("Step", Vector3f(3, c.stepHeight * 0.5f, 0), Vector3f(2, c.stepHeight, 4));
        GameObject& walker = Walker(0.0f);
        Get<CharacterController>(walker).SetRadius(0.3f);
        for (int i = 0; i < 30; ++i)
            Get<CharacterController>(walker).Move(Vector3f(0.1f, -0.05f, 0));
        if (c.climbed)
        {
            EXPECT_NEAR(Y(walker), 1.0f + 0.08f + c.stepHeight, 2e-3f) << c.stepHeight;
            EXPECT_GT(walker.GetTransformPtr()->GetPosition().x, 2.5f) << c.stepHeight;
        }
        else
        {
            EXPECT_NEAR(Y(walker), 1.0f + 0.08f, 2e-3f) << c.stepHeight;
            EXPECT_LT(walker.GetTransformPtr()->GetPosition().x, 2.0f - 0.3f) << c.stepHeight;
        }
        for (GameObject* made : {&walker, &step, &floor})
        {
            objects.erase(std::find(objects.begin(), objects.end(), made));
            DestroyObjectImmediate(made);
        }
    }
}

TEST_F(CharacterControllerTest, RampsUnderTheSlopeLimitAreWalked)
{
    struct Case
    {
        float degrees;
        bool walked;
    };
    for (const Case& c : {Case{30.0f, true}, Case{60.0f, false}})
    {
        GameObject& floor = Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(40, 1, 20));
        // A long thin slab through (3, 0, 0) rising towards +x.
        GameObject& ramp = Box("Ramp", Vector3f(3, 0, 0), Vector3f(20, 0.2f, 4), c.degrees);
        GameObject& walker = Walker(-1.0f);
        Get<CharacterController>(walker).SetStepOffset(0.1f);
        for (int i = 0; i < 60; ++i)
            Get<CharacterController>(walker).Move(Vector3f(0.1f, -0.2f, 0));
        if (c.walked)
            EXPECT_GT(Y(walker), 2.0f) << c.degrees;
        else
            EXPECT_LT(Y(walker), 1.0f + 0.08f + 0.2f) << c.degrees;
        for (GameObject* made : {&walker, &ramp, &floor})
        {
            objects.erase(std::find(objects.begin(), objects.end(), made));
            DestroyObjectImmediate(made);
        }
    }
}

TEST_F(CharacterControllerTest, SimpleMoveFallsOffALedgeAsABodyUnderGravity)
{
    Box("Ledge", Vector3f(0, -0.5f, 0), Vector3f(4, 1, 4));
    GameObject& walker = Walker(0.0f);
    CharacterController& controller = Get<CharacterController>(walker);
    const float dt = 0.02f, g = 9.81f, speed = 3.0f;
    // Settle on the ledge.
    for (int i = 0; i < 3; ++i)
    {
        Frame();
        controller.SimpleMove(Vector3f(0, 0, 0));
    }
    ASSERT_FLOAT_EQ(time->GetDeltaTime(), dt);
    ASSERT_TRUE(controller.IsGrounded());
    float groundedY = Y(walker), groundedX = 0;
    int airborne = 0;
    for (int frame = 0; frame < 80 && airborne < 20; ++frame)
    {
        Frame();
        // Airborne, the new speed is ignored: the last grounded one carries on.
        const bool grounded = controller.SimpleMove(Vector3f(airborne > 0 ? -speed : speed, 5.0f, 0));
        if (grounded)
        {
            groundedY = Y(walker);
            groundedX = walker.GetTransformPtr()->GetPosition().x;
            continue;
        }
        ++airborne;
        EXPECT_NEAR(groundedY - Y(walker), g * dt * dt * airborne * (airborne + 1) / 2.0f, 1e-4f) << airborne;
        EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().x - groundedX, speed * dt * airborne, 1e-4f) << airborne;
        EXPECT_NEAR(controller.GetVelocity().y, -g * dt * airborne, 1e-3f) << airborne;
    }
    EXPECT_EQ(airborne, 20);
}

TEST_F(CharacterControllerTest, LandingAndTeleportsResetTheVerticalSpeed)
{
    Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(20, 1, 20));
    GameObject& walker = Walker(0.0f);
    walker.GetTransformPtr()->SetPosition(Vector3f(0, 3, 0));
    CharacterController& controller = Get<CharacterController>(walker);
    int frames = 0;
    while (!controller.IsGrounded() && frames < 200)
    {
        Frame();
        controller.SimpleMove(Vector3f(0, 0, 0));
        ++frames;
    }
    ASSERT_TRUE(controller.IsGrounded());
    // Landed: the next frame starts falling from rest again.
    Frame();
    controller.SimpleMove(Vector3f(0, 0, 0));
    EXPECT_NEAR(controller.GetVelocity().y, 0.0f, 1e-4f);

    // A script's move of the transform (with a rotation too) teleports the kit capsule.
    walker.GetTransformPtr()->SetPositionAndRotation(Vector3f(5, 4, 0), Quaternionf(0, 0.7071068f, 0, 0.7071068f));
    double position[3];
    controller.GetKitController()->getPosition(position);
    EXPECT_NEAR(position[0], 5.0, 1e-5);
    EXPECT_NEAR(position[1], 4.0, 1e-5);
    Frame();
    controller.SimpleMove(Vector3f(0, 0, 0));
    EXPECT_NEAR(controller.GetVelocity().y, -9.81f * 0.02f, 1e-4f);
}

// A script that put the walker's transform at NaN or infinity teleported the kit capsule there, and
// every later move kept it (and the transform) there. The kit refuses the position with a report;
// the capsule stays where it stood and the next move brings the transform back beside it.
TEST_F(CharacterControllerTest, ATransformPositionThatIsNotFiniteLeavesTheCapsuleWhereItStood)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(200, 1, 20));
    float x = -60.0f;
    for (const Vector3f& bad : {Vector3f(nan, 0, 0), Vector3f(0, infinity, 0), Vector3f(0, 0, -infinity)})
    {
        GameObject& walker = Walker(x += 10.0f);
        CharacterController& controller = Get<CharacterController>(walker);
        Frame();
        controller.Move(Vector3f(0, -0.2f, 0));
        ASSERT_TRUE(controller.IsGrounded()) << x;
        const Vector3f before = walker.GetTransformPtr()->GetPosition();
        double kitBefore[3];
        controller.GetKitController()->getPosition(kitBefore);
        TestLogCapture log;
        walker.GetTransformPtr()->SetPosition(bad);
        EXPECT_TRUE(log.Contains("Controller::setPosition: position is not finite!")) << x;
        double kitAfter[3];
        controller.GetKitController()->getPosition(kitAfter);
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(kitAfter[axis], kitBefore[axis]) << x << " axis " << axis;
        controller.Move(Vector3f(1.0f, -0.2f, 0.0f));
        EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().x, before.x + 1.0f, 1e-3f) << x;
        EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().y, before.y, 1e-3f) << x;
        EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().z, before.z, 1e-3f) << x;
        EXPECT_TRUE(controller.IsGrounded()) << x;
    }
}

// The velocity is the move times the time manager's inverse step, which is 1 at and below the
// minimum step of 10 microseconds (a frame of 5 microseconds here) and 50 at 0.02 seconds.
TEST_F(CharacterControllerTest, VelocityIsTheMoveTimesTheTimeManagersInverseStep)
{
    GameObject& walker = Walker(0.0f);
    CharacterController& controller = Get<CharacterController>(walker);
    struct Case
    {
        int framerate;
        float inverseStep;
    };
    for (const Case& c : {Case{50, 50.0f}, Case{200000, 1.0f}})
    {
        time->SetCaptureFramerate(c.framerate);
        Frame();
        controller.Move(Vector3f(0.001f, 0, 0));
        EXPECT_NEAR(controller.GetVelocity().x, 0.001f * c.inverseStep, 1e-5f) << c.framerate;
        EXPECT_NEAR(controller.GetVelocity().y, 0.0f, 1e-5f) << c.framerate;
    }
}

TEST_F(CharacterControllerTest, SerializedFormReadsAndRewritesByteIdentical)
{
    const std::string hex = RunPython("import struct\n"
                                      "print((struct.pack('<ii', 0, 0) + struct.pack('<6f', 1.8, 0.4, 50, 0.25, 0.1, 0.01)"
                                      " + struct.pack('<3f', 0, 0.9, 0)).hex())\n");
    std::istringstream line(hex);
    std::string text;
    line >> text;
    ASSERT_EQ(HexBytes(text).size(), 44u);
    Object* object = ReadAndRewrite("CharacterController", HexBytes(text));
    ASSERT_NE(object, nullptr);
    CharacterController& controller = *static_cast<CharacterController*>(object);
    EXPECT_FLOAT_EQ(controller.GetHeight(), 1.8f);
    EXPECT_FLOAT_EQ(controller.GetSlopeLimit(), 50.0f);
    EXPECT_EQ(controller.GetCenter(), Vector3f(0, 0.9f, 0));
    // Enabled, not a trigger, whatever a collider's fields would have held.
    EXPECT_TRUE(controller.GetEnabled());
    EXPECT_FALSE(controller.GetIsTrigger());
    DeleteObject(&controller);
}

// A script's size, slope, step or centre that is not finite is refused with an error and the
// stored value stays: a NaN centre left no kit controller at all (the character stopped moving
// without a word), a NaN radius or height gave the kit its smallest capsule.
TEST_F(CharacterControllerTest, SettingsThatAreNotFiniteAreRefusedAndTheControllerStays)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* property;
        void (*set)(CharacterController&, float bad);
        bool (*kept)(const CharacterController&);
    };
    const Case cases[] = {
        {"radius", [](CharacterController& c, float bad) { c.SetRadius(bad); }, [](const CharacterController& c) { return c.GetRadius() == 0.5f; }},
        {"height", [](CharacterController& c, float bad) { c.SetHeight(bad); }, [](const CharacterController& c) { return c.GetHeight() == 2.0f; }},
        {"slopeLimit", [](CharacterController& c, float bad) { c.SetSlopeLimit(bad); },
         [](const CharacterController& c) { return c.GetSlopeLimit() == 45.0f; }},
        {"stepOffset", [](CharacterController& c, float bad) { c.SetStepOffset(bad); },
         [](const CharacterController& c) { return c.GetStepOffset() == 0.3f; }},
        {"center", [](CharacterController& c, float bad) { c.SetCenter(Vector3f(0.0f, bad, 0.0f)); },
         [](const CharacterController& c) { return c.GetCenter() == Vector3f(0, 0, 0); }},
    };
    float x = 0.0f;
    for (const Case& c : cases)
        for (float bad : {nan, infinity, -infinity})
        {
            const std::string name = std::string(c.property) + (std::isnan(bad) ? " NaN" : " infinite");
            GameObject& walker = Walker(x += 10.0f);
            CharacterController& controller = Get<CharacterController>(walker);
            TestLogCapture log;
            c.set(controller, bad);
            EXPECT_EQ(log.Count(std::string("Attempt to set CharacterController.") + c.property + " to " +
                                (std::isnan(bad) ? "NaN" : "infinite") + " value ignored!"),
                      1)
                << name;
            EXPECT_TRUE(c.kept(controller)) << name;
            walker.Deactivate(kNormalDeactivate);
            walker.Activate();
            ASSERT_NE(controller.GetKitController(), nullptr) << name;
            EXPECT_FLOAT_EQ(controller.GetKitController()->getRadius(), 0.5f) << name;
        }
}

// A script's motion or speed that is not finite slid the capsule to NaN and the walker's transform
// with it; the kit refuses it with a report, and the walker stays where it stood and walks on.
TEST_F(CharacterControllerTest, AMoveThatIsNotFiniteIsRefusedAndTheWalkerStays)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), infinity = std::numeric_limits<float>::infinity();
    Box("Floor", Vector3f(0, -0.5f, 0), Vector3f(200, 1, 20));
    struct Case
    {
        const char* name;
        // What the call answers: Move its collision flags, SimpleMove whether it stands.
        int (*move)(CharacterController&, float bad);
        int standing;
    };
    const Case cases[] = {
        {"Move sideways", [](CharacterController& c, float bad) { return c.Move(Vector3f(bad, 0.0f, 0.0f)); }, 4},
        {"Move down", [](CharacterController& c, float bad) { return c.Move(Vector3f(0.0f, bad, 0.0f)); }, 4},
        {"SimpleMove", [](CharacterController& c, float bad) { return int(c.SimpleMove(Vector3f(0.0f, 0.0f, bad))); }, 1},
    };
    float x = -60.0f;
    for (const Case& c : cases)
        for (float bad : {nan, infinity, -infinity})
        {
            const std::string name = std::string(c.name) + " " + std::to_string(bad);
            GameObject& walker = Walker(x += 10.0f);
            CharacterController& controller = Get<CharacterController>(walker);
            Frame();
            controller.Move(Vector3f(0, -0.2f, 0));
            ASSERT_TRUE(controller.IsGrounded()) << name;
            const Vector3f before = walker.GetTransformPtr()->GetPosition();
            const Vector3f velocityBefore = controller.GetVelocity();
            TestLogCapture log;
            const int answer = c.move(controller, bad);
            EXPECT_TRUE(log.Contains("Controller::move: displacement is not finite!")) << name;
            EXPECT_EQ(answer & c.standing, c.standing) << name;
            EXPECT_EQ(walker.GetTransformPtr()->GetPosition(), before) << name;
            // No move was made: the walker still stands on the floor, at its last move's speed.
            EXPECT_TRUE(controller.IsGrounded()) << name;
            EXPECT_EQ(controller.GetCollisionFlags() & 4, 4) << name;
            EXPECT_EQ(controller.GetVelocity(), velocityBefore) << name;
            EXPECT_TRUE(std::isfinite(controller.GetVelocity().x) && std::isfinite(controller.GetVelocity().y) &&
                        std::isfinite(controller.GetVelocity().z))
                << name;
            controller.Move(Vector3f(1.0f, -0.2f, 0.0f));
            EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().x, before.x + 1.0f, 1e-3f) << name;
            EXPECT_NEAR(walker.GetTransformPtr()->GetPosition().y, before.y, 1e-3f) << name;
        }
}
