// The physics scripting API driven from scripts, with real frames of the player loop.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/ExportGenerated/iPhonePlayer/PhysicsBindings.h"
#include "Runtime/Scene/TimeManager.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"

namespace
{
// Sets up physics scenes through the managed PhysicsProbe class, runs player loop frames and
// checks what the scripts saw. The probe answers in lines of text that start with a key: Find
// picks a line by its key, and Floats turns the rest into numbers. Floats stops at the first word
// that isn't a number and may return nothing, so the key has to be cut off beforehand and the line
// checked before an element is read. Collision messages build up in the probe while frames run and
// are fetched afterwards with Take.
std::vector<float> Floats(const std::string& text)
{
    std::vector<float> values;
    std::istringstream stream(text);
    float value;
    while (stream >> value)
        values.push_back(value);
    return values;
}

class PhysicsScripts : public ProbeScriptsTest
{
protected:
    PhysicsScripts() : ProbeScriptsTest("PhysicsProbe") {}
    // Used as the frame length, this makes each frame run one physics step, so tests count steps
    // by counting frames.
    static float FixedDelta() { return GetTimeManager().GetFixedDeltaTime(); }
};
}

TEST_F(PhysicsScripts, ManagedRecordsMatchTheEngineLayouts)
{
    EXPECT_TRUE(CheckPhysicsRecordLayouts());
}

TEST_F(PhysicsScripts, SettingsQueriesAndMaterials)
{
    const std::vector<std::string> lines = Lines(CallProbeString("PhysicsProbe", "Settings"));
    // The cut is the length of the key plus its space: "sleepVelocity" has 13 letters, so the
    // number starts at 14. The same holds for the other cuts in this test.
    EXPECT_NEAR(Floats(Find(lines, "sleepVelocity").substr(14))[0], 0.15f, 1e-6f);
    EXPECT_EQ(Find(lines, "bounceThreshold"), "bounceThreshold 2");
    // The number in the key is the value set: 0 is raised to 1, and 500 is lowered to 100.
    EXPECT_EQ(Find(lines, "iterations0"), "iterations0 1");
    EXPECT_EQ(Find(lines, "iterations500"), "iterations500 100");
    EXPECT_EQ(Find(lines, "penalty"), "penalty 0");
    EXPECT_EQ(Find(lines, "ignore98"), "ignore98 True");
    EXPECT_EQ(Find(lines, "zero"), "zero False True");
    // (0, 0, 5) acts as (0, 0, 1): the distance is measured along the unit direction.
    const std::string ray = Find(lines, "ray ");
    // This has to be fatal. After a miss there is no distance to read, and an absent line would be
    // too short for the substr below. The space in the key tells the line from rayHitTransform.
    ASSERT_EQ(ray.substr(0, 9), "ray True ");
    EXPECT_NEAR(Floats(ray.substr(9))[0], 4.5f, 1e-4f);
    EXPECT_NE(ray.find("Near 0 0 -1"), std::string::npos) << ray;
    EXPECT_EQ(Find(lines, "rayHitTransform"), "rayHitTransform Near True");
    // Layer 2 is missed by the default mask and found by OverlapSphere's.
    EXPECT_EQ(Find(lines, "all "), "all 1 2");
    EXPECT_EQ(Find(lines, "allZero"), "allZero 0");
    EXPECT_EQ(Find(lines, "overlap"), "overlap 1 Hidden");
    const std::string sphereCast = Find(lines, "sphereCast");
    ASSERT_EQ(sphereCast.substr(0, 16), "sphereCast True ");
    EXPECT_NEAR(Floats(sphereCast.substr(16))[0], 4.0f, 1e-3f);
    EXPECT_EQ(Find(lines, "check"), "check True False");
    EXPECT_EQ(Find(lines, "linecast"), "linecast False True");
    const std::vector<float> bounds = Floats(Find(lines, "bounds").substr(7));
    ASSERT_EQ(bounds.size(), 6u);
    // The six numbers are the center followed by the extents, so index 2 is the center's z and
    // index 3 the extent along x.
    EXPECT_NEAR(bounds[2], 5.0f, 1e-4f);
    EXPECT_NEAR(bounds[3], 0.5f, 0.05f);
    const std::string colliderRay = Find(lines, "colliderRay");
    ASSERT_EQ(colliderRay.substr(0, 17), "colliderRay True ");
    EXPECT_NEAR(Floats(colliderRay.substr(17))[0], 5.5f, 1e-4f);
    EXPECT_EQ(Find(lines, "material"), "material 0.4 0.4 0 Average ''");
    EXPECT_EQ(Find(lines, "instance"), "instance True Default (Instance)");
    EXPECT_EQ(Find(lines, "shared"), "shared True");
    EXPECT_EQ(Find(lines, "ignoreNull"), "ignoreNull thrown");
}

TEST_F(PhysicsScripts, ForceModesChangeVelocityByMode)
{
    const float dt = FixedDelta();
    struct Case
    {
        int mode;
        float expected;  // F = 3 on mass 2
    };
    // Mode 0 divides by the mass and scales by the step, 1 only divides by the mass, 2 does
    // neither and 5 only scales by the step. With dt = 0.02 the speeds are 0.03, 1.5, 3 and 0.06.
    const Case cases[] = {{0, 3.0f / 2.0f * dt}, {1, 3.0f / 2.0f}, {2, 3.0f}, {5, 3.0f * dt}};
    for (const Case& c : cases)
    {
        // The argument array takes plain void pointers, so const is cast away; the mode is only
        // read.
        void* arguments[] = {const_cast<int*>(&c.mode)};
        CallProbe("PhysicsProbe", "PushWithMode", arguments);
        RunScriptApiFrame(dt);
        EXPECT_NEAR(Floats(CallProbeString("PhysicsProbe", "BodyVelocity"))[0], c.expected, 1e-5f) << c.mode;
        // The expected speeds count from rest, so nothing pushed in one case may last into the
        // next.
        CallProbe("PhysicsProbe", "Clear");
    }
}

TEST_F(PhysicsScripts, FreeFallFromScript)
{
    float height = 100.0f;
    void* arguments[] = {&height};
    CallProbe("PhysicsProbe", "DropBall", arguments);
    const float dt = FixedDelta();
    // A step changes the velocity first and then moves the body with the new velocity, so the
    // drops add up as 1 + 2 + ... + n, which gives n (n + 1) / 2 where exact free fall has n^2 /
    // 2. For n = 2 and dt = 0.02, v is -0.3924 and y is 100 - 9.81 * 0.0004 * 3 = 99.98823.
    for (int n = 1; n <= 10; ++n)
    {
        RunScriptApiFrame(dt);
        const std::vector<float> velocity = Floats(CallProbeString("PhysicsProbe", "BodyVelocity"));
        const std::vector<float> position = Floats(CallProbeString("PhysicsProbe", "BodyPosition"));
        const int steps = int(std::lround(GetTimeManager().GetFixedTime() / dt)) - 0;
        (void)steps;
        ASSERT_EQ(velocity.size(), 3u);
        // Every frame of dt runs one step: after n steps v = -g n dt, y = y0 - g dt^2 n (n + 1) / 2.
        EXPECT_NEAR(velocity[1], -9.81f * n * dt, 2e-3f) << n;
        EXPECT_NEAR(position[1], 100.0f - 9.81f * dt * dt * n * (n + 1) / 2.0f, 2e-3f) << n;
    }
}

// The collision tells the speed of the impact, not what the solver left of it.
TEST_F(PhysicsScripts, CollisionTellsTheImpactSpeed)
{
    CallProbe("PhysicsProbe", "BallIntoWall");
    // The frames only have to outlast the flight to the wall: the messages are kept until Take, so
    // the exact frame of impact doesn't matter.
    for (int frame = 0; frame < 40; ++frame)
        RunScriptApiFrame(FixedDelta());
    const std::vector<std::string> lines = Lines(CallProbeString("PhysicsProbe", "Take"));
    const std::string ballOnWall = Find(lines, "Enter Ball Wall");
    const std::string wallOnBall = Find(lines, "Enter Wall Ball");
    // Both lines must exist before they are parsed, since the helper below would throw on an empty
    // one.
    ASSERT_FALSE(ballOnWall.empty()) << ::testing::PrintToString(lines);
    ASSERT_FALSE(wallOnBall.empty());
    // Skips the key and reads the first number after it: "v=6 0 0" gives 6. The 2 is the length of
    // the key, so only keys of two characters work.
    const auto after = [](const std::string& line, const char* key) { return std::stof(line.substr(line.find(key) + 2)); };
    EXPECT_NEAR(std::fabs(after(ballOnWall, "v=")), 6.0f, 1e-3f) << ballOnWall;
    EXPECT_NEAR(after(wallOnBall, "v="), 6.0f, 1e-3f) << wallOnBall;
    // By now the ball has all but stopped, so the 6 in the messages can't have been taken from its
    // velocity after the solver ran.
    EXPECT_NEAR(Floats(CallProbeString("PhysicsProbe", "BodyVelocity"))[2], 0.0f, 0.5f);
}

TEST_F(PhysicsScripts, KinematicMovePositionLandsAfterTheStep)
{
    CallProbe("PhysicsProbe", "MakeKinematicAndMove");
    RunScriptApiFrame(FixedDelta());
    const std::vector<std::string> lines = Lines(CallProbeString("PhysicsProbe", "Take"));
    EXPECT_EQ(Find(lines, "constraints"), "constraints 126");
    // Read before the step, the position is still the origin; after one frame the body is at z =
    // 2. The move is a target for the next step, not an immediate change.
    EXPECT_EQ(Find(lines, "before"), "before 0 0 0");
    EXPECT_NEAR(Floats(CallProbeString("PhysicsProbe", "BodyPosition"))[2], 2.0f, 1e-5f);
}

TEST_F(PhysicsScripts, BallThrownIntoPinsReportsCollisions)
{
    CallProbe("PhysicsProbe", "BuildLane");
    for (int frame = 0; frame < 200; ++frame)
        RunScriptApiFrame(FixedDelta());
    const std::vector<std::string> lines = Lines(CallProbeString("PhysicsProbe", "Take"));
    // The ball and the floor each get one OnCollisionEnter about the other, with opposite
    // normals and relative velocities, their own collider as thisCollider, and the floor's with
    // the ball's body while the ball's names no body.
    const std::string ballOnFloor = Find(lines, "Enter Ball Floor");
    const std::string floorOnBall = Find(lines, "Enter Floor Ball");
    ASSERT_FALSE(ballOnFloor.empty()) << ::testing::PrintToString(lines);
    ASSERT_FALSE(floorOnBall.empty());
    EXPECT_NE(ballOnFloor.find("this=Ball other=Floor body=null"), std::string::npos) << ballOnFloor;
    EXPECT_NE(floorOnBall.find("this=Floor other=Ball body=Ball"), std::string::npos) << floorOnBall;
    const auto after = [](const std::string& line, const char* key) { return std::stof(line.substr(line.find(key) + 2)); };
    EXPECT_NEAR(after(ballOnFloor, "n="), -after(floorOnBall, "n="), 1e-5f);
    // Two zero normals would pass the check for opposite signs, so this one also fixes the
    // direction and size.
    EXPECT_GT(after(ballOnFloor, "n="), 0.9f);
    EXPECT_NEAR(after(ballOnFloor, "v="), -after(floorOnBall, "v="), 1e-4f);
    // rfind with position 0 tests only the start of the line. The ball goes on touching the floor
    // after landing, and that must not be announced as a second Enter.
    int ballEnters = 0;
    for (const std::string& line : lines)
        ballEnters += line.rfind("Enter Ball Floor", 0) == 0 ? 1 : 0;
    EXPECT_EQ(ballEnters, 1);
    // The head pin is struck by the ball.
    EXPECT_FALSE(Find(lines, "Enter Pin0 Ball").empty()) << ::testing::PrintToString(lines);
    // Counts pins that hit anything but the floor, be it the ball or another pin. Leaving the loop
    // at the first such line counts each pin once, however many contacts it had.
    int pinsTouched = 0;
    for (int pin = 0; pin < 10; ++pin)
    {
        const std::string prefix = "Enter Pin" + std::to_string(pin) + " ";
        for (const std::string& line : lines)
            if (line.rfind(prefix, 0) == 0 && line.find("Floor") == std::string::npos)
            {
                ++pinsTouched;
                break;
            }
    }
    // A lower bound, because how the pins knock each other over isn't fixed here.
    EXPECT_GE(pinsTouched, 4);
}

TEST_F(PhysicsScripts, PrimitivesAndRaycastCollidersFromScript)
{
    const std::vector<std::string> lines = Lines(CallProbeString("PhysicsProbe", "PrimitivesAndFeelers"));
    // A cylinder gets a capsule collider, and kind 6, one past the last, gives null. Each entry is
    // the full text expected after the kind, so a changed collider leaves its line unfound.
    const char* const expected[] = {"primitive 0 Sphere SphereCollider True True",   "primitive 1 Capsule CapsuleCollider True True",
                                    "primitive 2 Cylinder CapsuleCollider True True", "primitive 3 Cube BoxCollider True True",
                                    "primitive 4 Plane MeshCollider True True",       "primitive 5 Quad MeshCollider True True",
                                    "primitive 6 null"};
    for (const char* line : expected)
        EXPECT_FALSE(Find(lines, line).empty()) << line << "\n" << ::testing::PrintToString(lines);
    EXPECT_EQ(Find(lines, "height Capsule"), "height Capsule 2");
    EXPECT_EQ(Find(lines, "height Cylinder"), "height Cylinder 2");
    EXPECT_EQ(Find(lines, "feeler "), "feeler 2 1 0 0");
    // A capsule from (1, 0, 0) down to (1, -2, 0) of radius 1e-5.
    const std::vector<float> bounds = Floats(Find(lines, "feelerBounds").substr(13));
    ASSERT_EQ(bounds.size(), 6u);
    // Center, then extents: from y = 0 to y = -2 the middle is -1 and the half height 1. The
    // radius of 1e-5 is far below the tolerance, so the sides count as 0.
    const float expectedBounds[] = {1, -1, 0, 0, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(bounds[i], expectedBounds[i], 1e-3f) << i;
}
