// Wind zones and the tree component: the wind manager's sum (none, pulse off, opposite zones,
// spherical fall-off, degenerate zones, disabled zones) and "_Wind" handed to a tree's renderer.
#include <cmath>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"

namespace
{
const AABB kBox(Vector3f(3, 1, 4), Vector3f(0.5f, 1, 0.5f));

void ExpectForce(const Vector4f& force, float x, float y, float z, float w)
{
    EXPECT_NEAR(force.x, x, 1e-5f);
    EXPECT_NEAR(force.y, y, 1e-5f);
    EXPECT_NEAR(force.z, z, 1e-5f);
    EXPECT_NEAR(force.w, w, 1e-5f);
}

bool Finite(const Vector4f& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}
}

class TerrainWindTests : public TerrainDataTest
{
protected:
    WindZone& Zone(const Vector3f& position)
    {
        GameObject& object = Make("Wind", {"WindZone"}, position);
        return Get<WindZone>(object);
    }
};

TEST_F(TerrainWindTests, ZonesSumAtABox)
{
    WindManager& manager = WindManager::Get();
    ExpectForce(manager.ComputeWindForce(kBox), 0, 0, 0, 0);

    WindZone& first = Zone(Vector3f(0, 0, 0));
    first.SetWindPulseMagnitude(0);
    first.SetWindMain(2.5f);
    first.SetWindTurbulence(0.75f);
    // No pulse: exactly the main strength along +z, whatever the time.
    const Vector4f alone = manager.ComputeWindForce(kBox);
    EXPECT_EQ(alone.x, 0.0f);
    EXPECT_EQ(alone.z, 2.5f);
    EXPECT_EQ(alone.w, 0.75f);

    WindZone& second = Zone(Vector3f(0, 0, 0));
    second.SetWindPulseMagnitude(0);
    second.SetWindMain(2.5f);
    second.SetWindTurbulence(0.75f);
    second.GetGameObject().GetTransformPtr()->SetRotation(Quaternionf(0, 1, 0, 0));
    ExpectForce(manager.ComputeWindForce(kBox), 0, 0, 0, 1.5f);

    second.SetEnabled(false);
    ExpectForce(manager.ComputeWindForce(kBox), 0, 0, 2.5f, 0.75f);
    first.SetEnabled(false);
    ExpectForce(manager.ComputeWindForce(kBox), 0, 0, 0, 0);
}

// The pulse's clock is the time since the level loaded: 12.5 s of play, a level loaded at 10 s.
// Strengths from the pulse formula in Python at t = 2.5 (at 12.5 it would be 0.9516910).
TEST_F(TerrainWindTests, ThePulseRunsOnTheTimeSinceTheLevelLoaded)
{
    WindZone& zone = Zone(Vector3f(0, 0, 0));
    zone.SetWindPulseFrequency(0.25f);
    time->SetTime(10.0);
    time->DidLoadLevel();
    time->SetTime(12.5);
    ExpectForce(WindManager::Get().ComputeWindForce(kBox), 0, 0, 1.1073219f, 1.1073219f);
}

TEST_F(TerrainWindTests, SphericalZonesFadeToTheirRadius)
{
    WindZone& zone = Zone(Vector3f(0, 0, 0));
    zone.SetMode(1);
    zone.SetWindPulseMagnitude(0);
    // The box's nearest point 20 away: nothing; 10 away: three quarters, outwards.
    ExpectForce(zone.ComputeWindForce(AABB(Vector3f(21, 0, 0), Vector3f(1, 1, 1)), 3.0f), 0, 0, 0, 0);
    const Vector4f half = zone.ComputeWindForce(AABB(Vector3f(11, 0, 0), Vector3f(1, 0, 1)), 3.0f);
    ExpectForce(half, 0.75f, 0, 0, 0.75f);
    // A box around the zone gets full strength, upwards to its three-quarter point.
    ExpectForce(zone.ComputeWindForce(AABB(Vector3f(0, 0, 0), Vector3f(1, 2, 1)), 3.0f), 0, 1, 0, 1);
    // At the zone's own point there is no outward direction; radius 0 divides nothing.
    const Vector4f flat = zone.ComputeWindForce(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), 3.0f);
    EXPECT_TRUE(Finite(flat));
    ExpectForce(flat, 0, 0, 0, 1);
    zone.SetRadius(0);
    const Vector4f none = zone.ComputeWindForce(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), 3.0f);
    EXPECT_TRUE(Finite(none));
    ExpectForce(none, 0, 0, 0, 0);
}

TEST_F(TerrainWindTests, ATreeHandsItsRendererOnlyTheWind)
{
    WindZone& zone = Zone(Vector3f(0, 0, 0));
    zone.SetWindPulseMagnitude(0);
    GameObject& bare = Make("Bare", {"Tree"});
    MessageData none;
    bare.SendMessageToComponents(kOnWillRenderObject, none);  // no renderer: nothing happens

    GameObject& tree = Make("Tree", {"MeshRenderer", "Tree"}, Vector3f(5, 0, 5));
    tree.SendMessageToComponents(kOnWillRenderObject, none);
    const MaterialPropertyBlock* block = Get<MeshRenderer>(tree).GetCustomProperties();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetProperties().size(), 1u);
    EXPECT_EQ(block->GetProperties()[0].name, FastPropertyName("_Wind"));
    const float* wind = block->GetValue(block->GetProperties()[0]);
    EXPECT_EQ(wind[2], 1.0f);
    EXPECT_EQ(wind[3], 1.0f);
    tree.SendMessageToComponents(kOnWillRenderObject, none);
    EXPECT_EQ(Get<MeshRenderer>(tree).GetCustomProperties()->GetProperties().size(), 1u);
}
