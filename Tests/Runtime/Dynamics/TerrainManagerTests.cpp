// The terrain service in the manager slot: heights under world points for terrain data only,
// inside the terrain only, lifted with the terrain.
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/ITerrainManager.h"
#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"

class TerrainManagerTests : public TerrainDataTest
{
};

TEST_F(TerrainManagerTests, HeightsComeFromTerrainDataUnderThePoint)
{
    // The class's initialisation registered the manager.
    ITerrainManager* terrains = GetTerrainManagerSlot();
    ASSERT_NE(terrains, nullptr);
    ASSERT_NE(dynamic_cast<TerrainManager*>(terrains), nullptr);

    TerrainData& data = Data();
    Heightmap& map = data.GetHeightmap();
    map.SetSize(Vector3f(64, 20, 32));
    // Sample (0, 0) at 0.25 of the height, (1, 0) at 0.5: x fastest.
    const float first[2] = {0.25f, 0.5f};
    ASSERT_TRUE(map.SetHeights(0, 0, 2, 1, first, 2, false));
    const float sample0 = float(int(0.25f * 32766 + 0.5f)) / 32766.0f * 20.0f;

    float height = -7.0f;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    EXPECT_FALSE(terrains->SampleHeight(mesh, Vector3f(0, 0, 0), Vector3f(1, 0, 1), height));
    EXPECT_FALSE(terrains->SampleHeight(nullptr, Vector3f(0, 0, 0), Vector3f(1, 0, 1), height));
    EXPECT_EQ(height, -7.0f);
    DestroyObjectImmediate(mesh);

    const Vector3f corner(100, 3, -50);
    ASSERT_TRUE(terrains->SampleHeight(&data, corner, Vector3f(100, 999, -50), height));
    EXPECT_NEAR(height, sample0 + 3.0f, 1e-5f);
    // Edges are inside; a unit beyond is not.
    EXPECT_TRUE(terrains->SampleHeight(&data, corner, Vector3f(164, 0, -18), height));
    height = -7.0f;
    EXPECT_FALSE(terrains->SampleHeight(&data, corner, Vector3f(165, 0, -30), height));
    EXPECT_FALSE(terrains->SampleHeight(&data, corner, Vector3f(99, 0, -30), height));
    EXPECT_FALSE(terrains->SampleHeight(&data, corner, Vector3f(120, 0, -17), height));
    EXPECT_EQ(height, -7.0f);

    // Half way between samples 0 and 1 along x, on the edge z = 0.
    float low = 0, high = 0;
    ASSERT_TRUE(terrains->SampleHeight(&data, corner, Vector3f(101, 0, -50), low));
    ASSERT_TRUE(terrains->SampleHeight(&data, corner + Vector3f(0, 10, 0), Vector3f(101, 0, -50), high));
    EXPECT_NEAR(high - low, 10.0f, 1e-5f);
    EXPECT_NEAR(low - 3.0f, data.GetHeightmap().GetInterpolatedHeight(1.0f / 64.0f, 0.0f), 1e-5f);
    EXPECT_NEAR(low - 3.0f, (0.25f + 0.5f) / 2 * 20.0f, 1e-3f);
}
