// Lens flares hidden by colliders: the flare manager's occlusion ray through the physics manager.
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/RenderManager.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

class FlareOcclusionTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_SavedWindow = GetRenderManager().GetWindowRect();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 160, 120));
        m_Camera = &Get<Camera>(Make("Camera", {"Camera", "FlareLayer"}));
        ASSERT_NE(GetFlareManager().GetFades(*m_Camera), nullptr);
    }
    void TearDown() override
    {
        PhysicsTest::TearDown();
        GetRenderManager().SetWindowRect(m_SavedWindow);
    }

    // Steps of 1/16 s: a fade rises by 3/16 and falls by 3/32.
    float Step(const LensFlare& flare)
    {
        m_Now += 1.0 / 16.0;
        time->SetTime(m_Now);
        GetFlareManager().UpdateFades(*m_Camera);
        return (*GetFlareManager().GetFades(*m_Camera))[size_t(flare.GetHandle())];
    }

    Camera* m_Camera = nullptr;
    Rectf m_SavedWindow;
    double m_Now = 0.0;
};

TEST_F(FlareOcclusionTest, AColliderOutsideTheIgnoredLayersHidesTheFlare)
{
    LensFlare& flare = Get<LensFlare>(Make("Flare", {"LensFlare"}, Vector3f(0, 0, 10)));
    LensFlare& sun = Get<LensFlare>(Make("Sun", {"LensFlare"}));
    sun.SetDirectional(true);
    // Facing the camera, so the sun lies straight ahead of it.
    sun.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    EXPECT_FLOAT_EQ(Step(flare), 0.1875f);
    EXPECT_FLOAT_EQ(Step(sun), 0.375f);

    GameObject& wall = Make("Wall", {"BoxCollider"}, Vector3f(0, 0, 5));
    EXPECT_FLOAT_EQ(Step(flare), 0.28125f) << "layer 0 occludes";
    EXPECT_FLOAT_EQ(Step(sun), 0.1875f) << "the sun's ray runs 10000 units";

    wall.SetLayer(1);
    EXPECT_FLOAT_EQ(Step(flare), 0.375f) << "layer 1 is ignored by default";
    flare.SetIgnoreLayers(0);
    flare.UpdateFlare();
    EXPECT_FLOAT_EQ(Step(flare), 0.28125f) << "without ignored layers layer 1 occludes";

    // A collider beyond the flare does not hide it: the ray ends at the flare.
    wall.SetLayer(0);
    wall.GetTransformPtr()->SetPosition(Vector3f(0, 0, 12));
    EXPECT_FLOAT_EQ(Step(flare), 0.46875f);
    EXPECT_FLOAT_EQ(Step(sun), 0.375f) << "but it hides the sun";

    // Without a physics manager nothing is occluded.
    SetManagerByIndex(kPhysicsManagerSlot, nullptr);
    EXPECT_FLOAT_EQ(Step(sun), 0.5625f);
    SetManagerByIndex(kPhysicsManagerSlot, manager);
}
