// The cloth base's scripting API driven from scripts.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <mono/metadata/object.h>

#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
// The base gets the probe's name once here, while calls made directly through CallProbe name it
// again.
class ClothScripts : public ProbeScriptsTest
{
protected:
    ClothScripts() : ProbeScriptsTest("ClothProbe") {}

    // Arguments go to the script as pointers to their values, so the flag is first copied into a
    // MonoBoolean, the size the managed side reads. The probe returns a managed wrapper, which is
    // turned into the engine object behind it. Callers check the result for null before using it.
    static InteractiveCloth* MakeCloth(bool active, Vector3f position)
    {
        MonoBoolean activeArgument = active;
        void* arguments[] = {&activeArgument, &position};
        return ManagedWrapperToNative<InteractiveCloth>(CallProbe("ClothProbe", "MakeCloth", arguments));
    }
};
}

TEST_F(ClothScripts, FloatSettersClampWithTheirMessages)
{
    ASSERT_NE(MakeCloth(false, Vector3f(0, 0, 0)), nullptr);
    // Each row holds the property, the value set, the value read back and the message expected, or
    // nullptr for none. A bound that is itself forbidden still serves as the clamped value:
    // thickness -1 and thickness 0 both read back 0 with a message. Where the bound is allowed,
    // only values beyond it are clamped, as bendingStiffness 1.5 becomes 1.
    ExpectFloatSetters({
        {"thickness", -1.0f, 0.0f, "value must be greater than 0"},
        {"thickness", 0.0f, 0.0f, "value must be greater than 0"},
        {"thickness", 0.35f, 0.35f, nullptr},
        {"bendingStiffness", 1.5f, 1.0f, "value must be smaller than or equal to 1"},
        {"bendingStiffness", -0.5f, 0.0f, "value must be greater than or equal to 0"},
        {"bendingStiffness", 0.5f, 0.5f, nullptr},
        {"stretchingStiffness", 0.0f, 0.0f, "value must be greater than 0"},
        {"stretchingStiffness", 2.0f, 1.0f, "value must be smaller than or equal to 1"},
        {"damping", -1.0f, 0.0f, "value must be greater than or equal to 0"},
        {"damping", 0.25f, 0.25f, nullptr},
    });
}

TEST_F(ClothScripts, VectorsFlagsAndEnabling)
{
    InteractiveCloth* cloth = MakeCloth(false, Vector3f(0, 0, 0));
    ASSERT_NE(cloth, nullptr);
    // One probe call makes all the changes and reports them, so it must run before the native
    // getters below are compared.
    const std::vector<std::string> lines = Lines(CallProbeString("ClothProbe", "Others"));
    EXPECT_EQ(Find(lines, "defaults"), "defaults 0 0 0 True False True") << ::testing::PrintToString(lines);
    EXPECT_EQ(Find(lines, "external"), "external 1 -2 3.5");
    EXPECT_EQ(Find(lines, "random"), "random 0.25 0 -4");
    EXPECT_EQ(Find(lines, "flags"), "flags False True");
    EXPECT_EQ(Find(lines, "enabled"), "enabled False");
    EXPECT_EQ(Find(lines, "found"), "found True");
    // What the script set is what the engine holds; disabling went through the cloth's own step.
    EXPECT_EQ(cloth->GetExternalAcceleration(), Vector3f(1, -2, 3.5f));
    EXPECT_EQ(cloth->GetRandomAcceleration(), Vector3f(0.25f, 0, -4));
    EXPECT_FALSE(cloth->GetUseGravity());
    EXPECT_TRUE(cloth->GetSelfCollision());
    EXPECT_FALSE(cloth->GetEnabled());
    // A single disable leaves a count of one. The enabled flag alone would not show that the
    // suspension happened.
    EXPECT_EQ(cloth->GetSuspendCount(), 1);
    // Comes last, so that the native pointer is not read after this call.
    EXPECT_EQ(CallProbeString("ClothProbe", "Destroyed"), "destroyed thrown");
}

TEST_F(ClothScripts, VerticesAreEmptyUntilBuiltThenInWorldSpace)
{
    InteractiveCloth* cloth = MakeCloth(true, Vector3f(1, 2, 3));
    ASSERT_NE(cloth, nullptr);
    // Never built (no mesh): empty arrays, not null.
    EXPECT_EQ(Lines(CallProbeString("ClothProbe", "Vertices")), std::vector<std::string>{"counts 0 0"});

    Mesh* square = ManagedWrapperToNative<Mesh>(CallProbe("ClothProbe", "MakeSquare"));
    ASSERT_NE(square, nullptr);
    // Setting the mesh builds the simulated cloth at once, with no frame run in between. The next
    // check stops the test if it did not.
    cloth->SetMesh(square);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // The square's corners moved by the object's position; normals up.
    const std::vector<std::string> expected = {
        "counts 4 4",       "vertex 1 2 3",     "vertex 2 2 3",     "vertex 1 2 4",     "vertex 2 2 4",
        "normal 0 1 0",     "normal 0 1 0",     "normal 0 1 0",     "normal 0 1 0",
    };
    // Corner (1, 0, 1) of the square, for example, is reported as (2, 2, 4) with the object at (1,
    // 2, 3). The normals are directions and take no offset.
    EXPECT_EQ(Lines(CallProbeString("ClothProbe", "Vertices")), expected);
}

TEST_F(ClothScripts, RendererFlag)
{
    // The list is compared whole, so an extra line or another order fails as well, unlike the
    // lookups with Find.
    const std::vector<std::string> lines = Lines(CallProbeString("ClothProbe", "Renderer"));
    EXPECT_EQ(lines, (std::vector<std::string>{"default True", "set False", "cloth True"}));
}
