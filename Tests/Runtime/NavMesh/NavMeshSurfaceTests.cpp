#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/NavMeshCore/NavGeometry.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

using namespace navtest;

namespace
{
struct Fixture
{
    explicit Fixture(const char* mesh) : loaded(BakeMeshFile(mesh)) { query = NavMeshQuery::Create(loaded.mesh, 512); }
    ~Fixture() { NavMeshQuery::Destroy(query); }
    NavPolyRef Nearest(float x, float z) const
    {
        const float pos[3] = {x, 0, z};
        const float extents[3] = {0.1f, 1, 0.1f};
        NavPolyRef ref = 0;
        float nearest[3];
        query->FindNearestPoly(pos, extents, &filter, &ref, nearest);
        return ref;
    }
    LoadedMesh loaded;
    NavMeshQuery* query = nullptr;
    NavQueryFilter filter;
};
}

TEST(NavMeshSurface, RaycastAcrossTheMesh)
{
    Fixture f("rooms_door.json");
    ASSERT_EQ(f.loaded.status, kNavSuccess);
    f.filter.SetAreaCost(0, 2.0f);
    const NavPolyRef room = f.Nearest(1, 1);

    // Ends inside the start polygon: the whole way, no wall, cost = length × area cost.
    const float start[3] = {1, 0, 1};
    const float inside[3] = {3, 0, 3};
    float t = -1, cost = -1, normal[3] = {9, 9, 9};
    uint32_t hitFlags = 9;
    EXPECT_EQ(f.query->Raycast(room, start, inside, &f.filter, &t, normal, &hitFlags, &cost), kNavSuccess);
    EXPECT_EQ(t, 1.0f);
    EXPECT_EQ(normal[0], 0.0f);
    EXPECT_EQ(normal[1], 0.0f);
    EXPECT_EQ(normal[2], 0.0f);
    EXPECT_EQ(hitFlags, 0u);
    EXPECT_NEAR(cost, std::sqrt(8.0) * 2.0, 1e-5);

    // Towards the wall at z = 4 from (1, 1) to (1, 7): stops at 3/6 with the wall's normal (0, 0, -1).
    const float up[3] = {1, 0, 7};
    EXPECT_EQ(f.query->Raycast(room, start, up, &f.filter, &t, normal, &hitFlags, &cost), kNavSuccess);
    EXPECT_NEAR(t, 0.5f, 1e-6);
    EXPECT_NEAR(normal[0], 0.0f, 1e-6);
    EXPECT_NEAR(normal[2], -1.0f, 1e-6);

    // Through the door into the other room and on to (8, 2): the whole way.
    const float door[3] = {1, 0, 2};
    const float far[3] = {8, 0, 2};
    EXPECT_EQ(f.query->Raycast(room, door, far, &f.filter, &t, normal, &hitFlags, &cost), kNavSuccess);
    EXPECT_EQ(t, 1.0f);

    // Starting in a polygon the filter excludes: stops at once with that polygon's flags and a
    // zero normal (never NaN).
    NavQueryFilter excluding(0x2);
    EXPECT_EQ(f.query->Raycast(room, start, up, &excluding, &t, normal, &hitFlags, &cost), kNavSuccess);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(hitFlags, 1u);
    for (float component : normal)
        EXPECT_EQ(component, 0.0f);
    // A cast from no polygon fails and reads as one that reached nothing, whatever the caller's
    // variables held (the crowd's shortcut test reads the fraction alone).
    t = 1.0f;
    cost = 5.0f;
    EXPECT_EQ(f.query->Raycast(0, start, up, &f.filter, &t, normal, &hitFlags, &cost), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(t, 0.0f);
    EXPECT_EQ(cost, 0.0f);
}

TEST(NavMeshSurface, RaycastVisitedReportsWallHitsAndEnds)
{
    Fixture f("l_corridor.json");
    const NavPolyRef leg = f.Nearest(1, 1);
    const float start[3] = {1, 0, 1};
    const float wall[3] = {5, 0, 1};  // x = 2 is a wall at this height
    float t, hitPos[3], normal[3];
    NavPolyRef visited[8];
    int count = 0;
    EXPECT_EQ(f.query->RaycastVisited(leg, start, wall, &f.filter, &t, hitPos, normal, visited, &count, 8), kNavSuccess);
    EXPECT_NEAR(t, 0.25f, 1e-6);
    EXPECT_NEAR(hitPos[0], 2.0f, 1e-5);
    EXPECT_NEAR(normal[0], -1.0f, 1e-6);
    EXPECT_EQ(count, 1);

    const float inside[3] = {1.5f, 0, 9.5f};
    EXPECT_EQ(f.query->RaycastVisited(leg, start, inside, &f.filter, &t, hitPos, normal, visited, &count, 8), kNavSuccess);
    EXPECT_EQ(t, kNavLargestFloat);
    EXPECT_EQ(count, 2);
}

TEST(NavMeshSurface, NearestPolygonsAndHeights)
{
    Fixture f("rooms_door.json");
    // Nothing in the box: success with no polygon.
    const float away[3] = {50, 0, 50};
    const float extents[3] = {1, 1, 1};
    NavPolyRef ref = 123;
    float nearest[3];
    EXPECT_EQ(f.query->FindNearestPoly(away, extents, &f.filter, &ref, nearest), kNavSuccess);
    EXPECT_EQ(ref, 0u);

    // Above the door: the door polygon, the point dropped onto it.
    const float above[3] = {4.5f, 0.7f, 2};
    EXPECT_EQ(f.query->FindNearestPoly(above, extents, &f.filter, &ref, nearest), kNavSuccess);
    EXPECT_EQ(ref, f.Nearest(4.5f, 2));
    EXPECT_FLOAT_EQ(nearest[0], 4.5f);
    EXPECT_FLOAT_EQ(nearest[1], 0.0f);

    // Beside the mesh: the nearest point of the nearest edge.
    const float beside[3] = {-0.5f, 0, 1};
    EXPECT_EQ(f.query->FindNearestPoly(beside, extents, &f.filter, &ref, nearest), kNavSuccess);
    EXPECT_NEAR(nearest[0], 0.0f, 1e-6);
    EXPECT_NEAR(nearest[2], 1.0f, 1e-6);
}

// A search box of any size visits only the cells that hold tiles: a box reaching 1e30 in every
// direction (or built around a point that far out) answers at once, with the nearest polygon.
TEST(NavMeshSurface, NearestPolygonInAHugeBoxVisitsOnlyCellsWithTiles)
{
    Fixture f("u_bend_tiles.json");
    const float huge[3] = {1e30f, 1e30f, 1e30f};
    const float inside[3] = {9, 0, 9};
    NavPolyRef ref = 0;
    float nearest[3];
    EXPECT_EQ(f.query->FindNearestPoly(inside, huge, &f.filter, &ref, nearest), kNavSuccess);
    EXPECT_EQ(ref, f.Nearest(9, 9));
    EXPECT_FLOAT_EQ(nearest[0], 9.0f);
    EXPECT_FLOAT_EQ(nearest[2], 9.0f);

    // Far away: the reference says how far the union lies; the corner (10, 10) is nearest.
    const float far[3] = {1e6f, 0, 1e6f};
    EXPECT_EQ(f.query->FindNearestPoly(far, huge, &f.filter, &ref, nearest), kNavSuccess);
    ASSERT_NE(ref, 0u);
    const double expected = ReferenceDistances("u_bend_tiles.json", {1e6f, 1e6f}).at(0);
    const double found = std::hypot(double(nearest[0]) - 1e6, double(nearest[2]) - 1e6);
    EXPECT_NEAR(found, expected, 1.0);
    EXPECT_NEAR(nearest[0], 10.0f, 1e-4);
    EXPECT_NEAR(nearest[2], 10.0f, 1e-4);

    const float nowhere[3] = {-3e38f, 0, 3e38f};
    EXPECT_EQ(f.query->FindNearestPoly(nowhere, huge, &f.filter, &ref, nearest), kNavSuccess);
}

TEST(NavMeshSurface, HeightMeshTakesTheHigherOfOverlappingTriangles)
{
    LoadedMesh loaded(BakeMeshJson(R"({"origin": [0,0,0], "tileWidth": 10, "tileHeight": 10, "tiles": [{"heightMesh": true,
        "verts": [[0,0,0], [0,0,2], [2,0,2], [2,0,0]],
        "polys": [{"verts": [0,1,2,3], "detailVerts": [[0,1,0], [0,1,2], [2,1,2]], "detailTris": [[0,1,2], [4,5,6], [0,2,3]]}]}]})"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 64);
    const NavPolyRef ref = loaded.mesh->GetPolyRefBase(loaded.mesh->GetTileAt(0, 0, 0));
    const float both[3] = {0.5f, 5, 1.0f};
    float h = -1;
    EXPECT_EQ(query->GetDetailHeight(ref, both, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 1.0f);
    const float lowOnly[3] = {1.5f, 5, 0.5f};
    EXPECT_EQ(query->GetDetailHeight(ref, lowOnly, &h), kNavSuccess);
    EXPECT_FLOAT_EQ(h, 0.0f);
    const float outside[3] = {5, 5, 5};
    EXPECT_EQ(query->GetDetailHeight(ref, outside, &h), kNavFailure | kNavInvalidParam);
    NavMeshQuery::Destroy(query);
}

TEST(NavMeshSurface, MoveAlongSurfaceSlidesAlongWalls)
{
    Fixture f("l_corridor.json");
    const NavPolyRef leg = f.Nearest(1, 1);
    const float start[3] = {1, 0, 1};
    float result[3];
    NavPolyRef visited[16];
    int count = 0;

    const float inside[3] = {1.5f, 0, 2};
    EXPECT_EQ(f.query->MoveAlongSurface(leg, start, inside, &f.filter, result, visited, &count, 16), kNavSuccess);
    EXPECT_FLOAT_EQ(result[0], 1.5f);
    EXPECT_FLOAT_EQ(result[2], 2.0f);
    EXPECT_EQ(count, 1);

    // Into the wall at x = 2: held at the wall.
    const float through[3] = {4, 0, 3};
    EXPECT_EQ(f.query->MoveAlongSurface(leg, start, through, &f.filter, result, visited, &count, 16), kNavSuccess);
    EXPECT_NEAR(result[0], 2.0f, 1e-5);
    EXPECT_NEAR(result[2], 3.0f, 1e-5);

    // Up the leg into the corner polygon.
    const float up[3] = {1, 0, 8.5f};
    EXPECT_EQ(f.query->MoveAlongSurface(leg, start, up, &f.filter, result, visited, &count, 16), kNavSuccess);
    EXPECT_FLOAT_EQ(result[2], 8.5f);
    EXPECT_EQ(count, 2);
}

TEST(NavMeshSurface, WallSegmentsNeighbourhoodAndClosestEdge)
{
    Fixture f("rooms_door.json");
    const NavPolyRef door = f.Nearest(4.5f, 2);
    float segments[16 * 6];
    NavPolyRef refs[16];
    int count = 0;
    // The door: two walls, two portals.
    EXPECT_EQ(f.query->GetPolyWallSegments(door, &f.filter, segments, nullptr, &count, 16), kNavSuccess);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(f.query->GetPolyWallSegments(door, &f.filter, segments, refs, &count, 16), kNavSuccess);
    EXPECT_EQ(count, 4);
    int portals = 0;
    for (int i = 0; i < count; ++i)
        portals += refs[i] != 0;
    EXPECT_EQ(portals, 2);
    // Neighbours the filter excludes read as walls; a short output keeps the first.
    NavQueryFilter nothing(0);
    EXPECT_EQ(f.query->GetPolyWallSegments(door, &nothing, segments, nullptr, &count, 16), kNavSuccess);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(f.query->GetPolyWallSegments(door, &nothing, segments, nullptr, &count, 1), kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 1);

    NavPolyRef around[8];
    const float center[3] = {4.5f, 0, 2};
    EXPECT_EQ(f.query->FindLocalNeighbourhood(door, center, 1.0f, &f.filter, around, nullptr, &count, 8), kNavSuccess);
    EXPECT_EQ(count, 3);

    // From (4.5, 1.7) the nearest wall is the door's lower side z = 1.5.
    const float nearWall[3] = {4.5f, 0, 1.7f};
    uint32_t hitFlags = 9;
    float hitNormal[3], hitPos[3];
    EXPECT_EQ(f.query->FindClosestEdge(door, nearWall, &f.filter, &hitFlags, hitNormal, hitPos), kNavSuccess);
    EXPECT_EQ(hitFlags, 0u);
    EXPECT_NEAR(hitPos[0], 4.5f, 1e-5);
    EXPECT_NEAR(hitPos[2], 1.5f, 1e-5);
    EXPECT_NEAR(std::fabs(hitNormal[2]), 1.0f, 1e-5);
}

TEST(NavMeshSurface, StraightPathOfOnePolygonAndAStaleSecond)
{
    Fixture f("l_corridor.json");
    const NavPolyRef leg = f.Nearest(1, 1);
    const float start[3] = {1, 0, 1};
    const float end[3] = {1.5f, 0, 3};
    float corners[8 * 3];
    unsigned char flags[8];
    int count = 0;
    EXPECT_EQ(f.query->FindStraightPath(start, end, &leg, 1, corners, flags, nullptr, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(flags[0], kNavStraightPathStart);
    EXPECT_EQ(flags[1], kNavStraightPathEnd);
    EXPECT_EQ(f.query->FindStraightPath(start, start, &leg, 1, corners, flags, nullptr, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0], kNavStraightPathEnd);

    // The second polygon is stale: the corners end at the first polygon's nearest boundary point.
    const NavPolyRef stale[2] = {leg, leg ^ (1u << 20)};
    const float far[3] = {9, 0, 9};
    EXPECT_EQ(f.query->FindStraightPath(start, far, stale, 2, corners, flags, nullptr, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(flags[1], 0);
    EXPECT_NEAR(corners[3], 2.0f, 1e-5);
    EXPECT_NEAR(corners[5], 8.0f, 1e-5);
}
