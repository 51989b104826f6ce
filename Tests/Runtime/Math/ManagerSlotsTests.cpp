/*
 * Exercises process-wide slots that hold the active colour space and one pointer each for a
 * navigation and a terrain manager. The slots keep their values beyond a test, so each test begins
 * by expecting them unset and ends by putting them back. Two small managers record or echo what
 * reaches them, which shows that a virtual call made through a slot arrives at the registered
 * object.
 */
#include <gtest/gtest.h>

#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/INavMeshManager.h"
#include "Runtime/Math/ITerrainManager.h"
#include "Runtime/Math/ManagerSlots.h"

namespace
{
class CountingNavMeshManager : public INavMeshManager
{
public:
    void Update() override { ++updates; }
    int updates = 0;
};

class FlatTerrainManager : public ITerrainManager
{
public:
    bool SampleHeight(Object*, const Vector3f& position, const Vector3f&, float& height) override
    {
        height = position.y;
        return true;
    }
};
}

TEST(ProcessWideSlots, ColourSpaceIsUndecidedUntilSet)
{
    EXPECT_EQ(kUninitializedColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kLinearColorSpace);
    EXPECT_EQ(kLinearColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kGammaColorSpace);
    EXPECT_EQ(kGammaColorSpace, GetActiveColorSpace());
    SetActiveColorSpace(kUninitializedColorSpace);
}

TEST(ProcessWideSlots, ManagerSlotsFollowTheirModules)
{
    EXPECT_EQ(nullptr, GetNavMeshManagerSlot());
    EXPECT_EQ(nullptr, GetTerrainManagerSlot());

    CountingNavMeshManager navigation;
    FlatTerrainManager terrain;
    SetNavMeshManagerSlot(&navigation);
    SetTerrainManagerSlot(&terrain);
    ASSERT_EQ(&navigation, GetNavMeshManagerSlot());
    GetNavMeshManagerSlot()->Update();
    EXPECT_EQ(1, navigation.updates);
    float height = 0.0f;
    EXPECT_TRUE(GetTerrainManagerSlot()->SampleHeight(nullptr, Vector3f(0, 2.5f, 0), Vector3f(), height));
    EXPECT_EQ(2.5f, height);

    // Both managers are locals, so the slots have to be cleared before the scope ends or they
    // would keep dangling pointers.
    SetNavMeshManagerSlot(nullptr);
    SetTerrainManagerSlot(nullptr);
    EXPECT_EQ(nullptr, GetNavMeshManagerSlot());
    EXPECT_EQ(nullptr, GetTerrainManagerSlot());
}
