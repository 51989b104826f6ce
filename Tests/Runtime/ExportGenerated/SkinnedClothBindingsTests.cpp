// The skinned cloth's scripting API driven from scripts, with real frames of the player loop.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/PhysicsKit/KitCloth.h"
#include "Runtime/Dynamics/SkinnedCloth.h"
#include "Runtime/ExportGenerated/iPhonePlayer/SkinnedClothBindings.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/ExportGenerated/ScriptApiTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"

namespace
{
class SkinnedClothScripts : public ProbeScriptsTest
{
protected:
    SkinnedClothScripts() : ProbeScriptsTest("SkinnedClothProbe") {}

    static SkinnedCloth* Build(int side)
    {
        // The side is squared into particles: 10 gives the 100 coefficients the tests expect, 0
        // gives a cloth with none. The native pointer belongs to what the probe built, so it is
        // good only until the probe is cleared.
        void* arguments[] = {&side};
        return ManagedWrapperToNative<SkinnedCloth>(CallProbe("SkinnedClothProbe", "Build", arguments));
    }
    static std::vector<std::string> Assign(int length)
    {
        // A length of -1 stands for a null array. The probe answers with its report after the
        // attempt, so one call shows both whether the assignment was taken and what the cloth
        // holds now.
        void* arguments[] = {&length};
        MonoObject* text = CallProbe("SkinnedClothProbe", "Assign", arguments);
        return text != nullptr ? Lines(ManagedStringToUtf8(reinterpret_cast<MonoString*>(text))) : std::vector<std::string>{};
    }
};
}

TEST_F(SkinnedClothScripts, TheManagedCoefficientIsLaidOutAsTheEngines)
{
    EXPECT_TRUE(CheckClothSkinningCoefficientLayout());
}

TEST_F(SkinnedClothScripts, CoefficientsOfTheRightLengthOnly)
{
    SkinnedCloth* cloth = Build(10);
    ASSERT_NE(cloth, nullptr);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // The baseline: each refused assignment below must give back these same three lines.
    EXPECT_EQ(Lines(CallProbeString("SkinnedClothProbe", "Report")),
              (std::vector<std::string>{"count 100", "first 0.05 0 0.5 0", "last 0.05 0 0.5 0"}));

    // One short, none and one long: refused with the message, nothing changed, nothing thrown.
    for (int length : {99, -1, 101})
    {
        // A fresh capture for each length, so that each refusal has to log its own single message.
        TestLogCapture log;
        EXPECT_EQ(Assign(length), (std::vector<std::string>{"count 100", "first 0.05 0 0.5 0", "last 0.05 0 0.5 0"})) << length;
        EXPECT_EQ(log.Count("Number of coefficients must match number of vertices!"), 1) << length;
    }
    TestLogCapture log;
    // The second number is the coefficient's own index, so the last of 100 shows 99 and entry 42
    // holds a bias of 42. Entries shifted or repeated on the way would show.
    EXPECT_EQ(Assign(100), (std::vector<std::string>{"count 100", "first 0.25 0 0 0", "last 0.25 99 0 0"}));
    EXPECT_EQ(log.ErrorCount(), 0);
    EXPECT_EQ(cloth->GetCoefficients()[42].maxDistanceBias, 42.0f);
    // The component's copy and the simulated cloth's are separate, and the assignment has to reach
    // both.
    EXPECT_FLOAT_EQ(cloth->GetKitCloth()->getConstrainCoefficients()[42].maxDistanceBias, 42.0f) << "applied to the kit";
}

TEST_F(SkinnedClothScripts, AClothWithoutParticlesTakesNull)
{
    SkinnedCloth* cloth = Build(0);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->GetKitCloth(), nullptr);
    TestLogCapture log;
    // With no vertices, a null and an empty array both have the matching length of 0, so neither
    // is refused.
    EXPECT_EQ(Assign(-1), std::vector<std::string>{"count 0"});
    EXPECT_EQ(Assign(0), std::vector<std::string>{"count 0"});
    EXPECT_EQ(log.ErrorCount(), 0);
    // Ten against zero vertices is refused, and it is the first error in this capture.
    EXPECT_EQ(Assign(10), std::vector<std::string>{"count 0"});
    EXPECT_EQ(log.Count("Number of coefficients must match number of vertices!"), 1);
}

TEST_F(SkinnedClothScripts, ScalesAndFading)
{
    SkinnedCloth* cloth = Build(4);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(Lines(CallProbeString("SkinnedClothProbe", "Scales")), (std::vector<std::string>{"defaults 0.5 1", "set 2 -0.5"}));
    // The values set by the script are read back natively; the negative scale arrives unclamped.
    EXPECT_EQ(cloth->GetWorldVelocityScale(), 2.0f);
    EXPECT_EQ(cloth->GetWorldAccelerationScale(), -0.5f);

    // Fading in enables at once, over 0.5 s: a quarter second later it is halfway.
    EXPECT_EQ(Lines(CallProbeString("SkinnedClothProbe", "FadeIn")), (std::vector<std::string>{"before False", "after True"}));
    // No frame has run since the call, and the weight moves only with frames: 0.25 s of a 0.5 s
    // fade then gives 0.5.
    EXPECT_EQ(cloth->GetFadeWeight(), 0.0f);
    RunScriptApiFrame(0.25);
    EXPECT_FLOAT_EQ(cloth->GetFadeWeight(), 0.5f);

    // Fading out over no time disables it in the next frame's late update.
    float none = 0.0f;
    void* arguments[] = {&none};
    CallProbe("SkinnedClothProbe", "FadeOut", arguments);
    // Even with no duration the call itself leaves the cloth enabled; the frame after it does the
    // disabling.
    EXPECT_TRUE(cloth->GetEnabled());
    RunScriptApiFrame(0.02);
    EXPECT_FALSE(cloth->GetEnabled());
    EXPECT_EQ(cloth->GetFadeWeight(), 0.0f);
}
