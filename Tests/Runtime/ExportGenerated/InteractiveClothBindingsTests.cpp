// The interactive cloth's scripting API driven from scripts.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// Exercises InteractiveCloth through the managed InteractiveClothProbe class and checks the native
// result. Each test calls a probe method by name, then compares the text it returns or reads the
// native cloth behind the managed wrapper. SetSquare, Attach and Push are given no cloth, so
// MakeCloth has to run before them. The simulated shape is a separate kit cloth reached through
// GetKitCloth, which tests look at only after SetSquare has given it a mesh, or to see that it is
// gone.
class InteractiveClothScripts : public ProbeScriptsTest
{
protected:
    InteractiveClothScripts() : ProbeScriptsTest("InteractiveClothProbe") {}

    static InteractiveCloth* MakeCloth() { return ManagedWrapperToNative<InteractiveCloth>(CallProbe("InteractiveClothProbe", "MakeCloth")); }
    // Value types go to a managed method as the address of the value, so the array points at the
    // parameter itself and is good only during this call.
    static void Attach(int step)
    {
        void* arguments[] = {&step};
        CallProbe("InteractiveClothProbe", "Attach", arguments);
    }
};
}

TEST_F(InteractiveClothScripts, FloatSettersClampWithTheirMessages)
{
    const char* const negative = "value must be greater than or equal to 0";
    const char* const aboveOne = "value must be smaller than or equal to 1";
    ASSERT_NE(MakeCloth(), nullptr);
    // Each row is a property, the value set, the value expected back and the message, or nullptr
    // for a value taken silently. Friction 1.5 comes back as 1 with the upper message; density 0
    // stays 0 but still complains, because its bound is exclusive.
    ExpectFloatSetters({
        {"friction", 1.5f, 1.0f, aboveOne},
        {"friction", -1.0f, 0.0f, negative},
        {"friction", 0.25f, 0.25f, nullptr},
        {"density", 0.0f, 0.0f, "value must be greater than 0"},
        {"density", 3.0f, 3.0f, nullptr},
        {"pressure", -1.0f, 0.0f, negative},
        {"pressure", 2.0f, 2.0f, nullptr},
        {"collisionResponse", -0.5f, 0.0f, negative},
        {"tearFactor", -1.0f, 0.0f, negative},
        {"tearFactor", 0.5f, 0.5f, nullptr},
        {"attachmentTearFactor", -1.0f, 0.0f, negative},
        {"attachmentResponse", 1.5f, 1.0f, aboveOne},
        {"attachmentResponse", 0.3f, 0.3f, nullptr},
    });
    EXPECT_EQ(CallProbeString("InteractiveClothProbe", "Destroyed"), "destroyed thrown");
}

TEST_F(InteractiveClothScripts, MeshAndTearFactorRebuildTheCloth)
{
    InteractiveCloth* cloth = MakeCloth();
    ASSERT_NE(cloth, nullptr);
    // A tearable cloth has room for as many vertices again; 0.5 -> 0.8 only updates the kit.
    const std::vector<std::string> expected = {"before True 0 False", "mesh True 4", "tear 0.5 8", "tear 0.8 8",
                                               "tear 0 4",            "teared False", "none True 0"};
    // The number is the vertex count: 4 for the square, 8 while it can tear, and 4 again once the
    // factor returns to 0. Comparing whole vectors also fixes the order and number of lines.
    EXPECT_EQ(Lines(CallProbeString("InteractiveClothProbe", "MeshAndTearing")), expected);
    // Taking the mesh away drops the kit cloth, while the component that held it lives on.
    EXPECT_EQ(cloth->GetKitCloth(), nullptr);
}

TEST_F(InteractiveClothScripts, AttachingAndDetachingThroughTheOverloads)
{
    InteractiveCloth* cloth = MakeCloth();
    ASSERT_NE(cloth, nullptr);
    CallProbe("InteractiveClothProbe", "SetSquare");
    // The loop dereferences the kit cloth without a check, so the test has to stop here if the
    // mesh built none.
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    const int expected[] = {0, 1, 1, 0, 0};  // null; the corner; again (nothing new); detached; null
    for (int step = 0; step < 5; ++step)
    {
        // A new capture in each pass keeps the error count to that step alone.
        TestLogCapture log;
        Attach(step);
        EXPECT_EQ(cloth->GetKitCloth()->getNbAttachments(), expected[step]) << step;
        EXPECT_EQ(log.ErrorCount(), 0) << step;
    }
    // The engine keeps its own list beside the kit's attachments, and detaching has to empty both.
    EXPECT_TRUE(cloth->GetAttachedColliders().empty());
}

TEST_F(InteractiveClothScripts, ForceAtPositionPushesWithEitherOverload)
{
    for (const bool withMode : {true, false})
    {
        // Clearing first means that the second pass starts from a new cloth at its starting
        // height, not from one the first push has already raised.
        CallProbe("InteractiveClothProbe", "Clear");
        InteractiveCloth* cloth = MakeCloth();
        ASSERT_NE(cloth, nullptr);
        CallProbe("InteractiveClothProbe", "SetSquare");
        // A managed bool is passed as a MonoBoolean, and its address has to point at that type.
        MonoBoolean argument = withMode;
        void* arguments[] = {&argument};
        CallProbe("InteractiveClothProbe", "Push", arguments);
        const float dt = GetTimeManager().GetFixedDeltaTime();
        RunScriptApiFrame(dt);
        const std::vector<Vector3f> vertices = cloth->GetVertices();
        ASSERT_EQ(vertices.size(), 4u);
        // Velocity change: about 1 m/s up (the weights are at least 1 - 0.5 / 100); a force of 1
        // on masses of a sixth or third moves far less.
        for (const Vector3f& v : vertices)
        {
            // The cloth starts at y = 5 and moves for one step, so 1 m/s lifts it by dt: with dt =
            // 0.02, to 5.02 give or take 0.0002. The smallest weight, 0.995, is half a percent
            // short and fits in the one percent allowed.
            if (withMode)
                EXPECT_NEAR(v.y - 5.0f, dt, 0.01f * dt);
            else
                EXPECT_GT(v.y, 5.0f);
        }
    }
}
