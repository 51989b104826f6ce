// The crowd's height query over a mesh's own heights (the polygons' detail triangles and the
// off-mesh connections) and the terrain slot, on a hand-made mesh (Meshes/ledge.json): a flat
// ground polygon, one rising from y 1 at x 4 to y 1.6 at x 6, and a connection from (1.5, 0, 1)
// to (4.5, 1.15, 1). The probe starts 1.05 × the tiles' climb (0.5) above the asked point.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/Math/ITerrainManager.h"
#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

using namespace navtest;

namespace
{
const float kRange = 1.05f * 0.5f;

struct Fixture
{
    Fixture() : loaded(BakeMeshFile("ledge.json"))
    {
        query = NavMeshQuery::Create(loaded.mesh, 64);
        const NavTile* tile = loaded.mesh->GetTile(0);
        base = loaded.mesh->GetPolyRefBase(tile);
        height.Init(query, &heightmaps, tile->header->walkableClimb);
    }
    ~Fixture() { NavMeshQuery::Destroy(query); }
    LoadedMesh loaded;
    NavMeshQuery* query = nullptr;
    NavPolyRef base = 0;
    DynamicArray<HeightmapData> heightmaps;
    HeightMeshQuery height;
};

// Answers every question with a fixed height, to show when terrains are asked at all.
class FixedTerrain : public ITerrainManager
{
public:
    bool SampleHeight(Object*, const Vector3f&, const Vector3f&, float& height) override
    {
        ++asked;
        height = 0.25f;
        return true;
    }
    int asked = 0;
};
}  // namespace

TEST(NavHeightQuery, AnOffMeshConnectionBlendsItsEndsByTheProbesDistances)
{
    Fixture f;
    const NavPolyRef link = f.base | 2;
    // Equally far from both ends (the probe at y 0.575, the ends' mid height): the mean.
    const float middle[3] = {3.0f, 0.575f - kRange, 1.0f};
    float h = -1;
    EXPECT_EQ(f.height.getHeight(link, middle, &h), kNavSuccess);
    EXPECT_NEAR(h, 0.575f, 1e-5f);

    // Nearer the start: the start's height plus the rise times dStart / (dStart + dEnd).
    const float nearStart[3] = {2.5f, 0.0f, 1.0f};
    const double py = kRange;
    const double dEnd = std::sqrt(2.0 * 2.0 + (py - 1.15) * (py - 1.15));
    const double dStart = std::sqrt(1.0 * 1.0 + py * py);
    EXPECT_EQ(f.height.getHeight(link, nearStart, &h), kNavSuccess);
    EXPECT_NEAR(h, 1.15 * dStart / (dStart + dEnd), 1e-5);
}

TEST(NavHeightQuery, AGroundPolygonAnswersFromItsTriangles)
{
    Fixture f;
    const NavPolyRef slope = f.base | 1;
    // On the rise, 1 + 0.6 · (x − 4) / 2, wherever the point stands above or below it.
    for (float y : {1.2f, 2.0f, 0.0f})
    {
        const float point[3] = {5.0f, y, 1.0f};
        float h = -1;
        EXPECT_EQ(f.height.getHeight(slope, point, &h), kNavSuccess) << y;
        EXPECT_NEAR(h, 1.3f, 1e-5f) << y;
    }
    // Beside the polygon no triangle holds the point; no terrain either: the point's own height.
    const float beside[3] = {8.0f, 0.7f, 1.0f};
    float h = -1;
    EXPECT_EQ(f.height.getHeight(slope, beside, &h), kNavFailure);
    EXPECT_FLOAT_EQ(h, 0.7f);
    // An invalid polygon reference and no terrain: failure, the point's height.
    EXPECT_EQ(f.height.getHeight(0, beside, &h), kNavFailure);
    EXPECT_FLOAT_EQ(h, 0.7f);
}

TEST(NavHeightQuery, TerrainsAreAskedOnlyWhenListedAndTheSlotIsFilled)
{
    Fixture f;
    FixedTerrain terrain;
    SetTerrainManagerSlot(&terrain);
    const float point[3] = {5.0f, 1.2f, 1.0f};
    float h = -1;
    // No terrain listed: the manager is not asked, the mesh answers.
    EXPECT_EQ(f.height.getHeight(f.base | 1, point, &h), kNavSuccess);
    EXPECT_NEAR(h, 1.3f, 1e-5f);
    EXPECT_EQ(terrain.asked, 0);
    // A listed terrain whose data does not resolve is skipped.
    f.heightmaps.push_back(HeightmapData());
    EXPECT_EQ(f.height.getHeight(0, point, &h), kNavFailure);
    EXPECT_FLOAT_EQ(h, 1.2f);
    EXPECT_EQ(terrain.asked, 0);
    SetTerrainManagerSlot(nullptr);
}
