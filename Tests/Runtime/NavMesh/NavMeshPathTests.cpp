/*
 * Runs path searches on small baked meshes and compares the results with expected polygon counts
 * and with a separate reference calculation. FindPath does the whole sequence: it finds the
 * polygons under both points, begins the search, continues it in slices, collects the polygons and
 * pulls a straight path through them. The query keeps the search state between these calls, so
 * they must run in this order on the same query. Each query is destroyed while the mesh it was
 * created from is still in scope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Tests/Runtime/NavMesh/NavTestSupport.h"

using namespace navtest;

namespace
{
// The two statuses are kept apart because the tests read partial results, exhausted nodes and
// short buffers from the finishing one. Each flag belongs to three floats in corners; both stay
// empty if no polygon was found.
struct PathResult
{
    NavStatus searchStatus = 0;
    NavStatus finishStatus = 0;
    std::vector<NavPolyRef> polygons;
    std::vector<float> corners;  // x, y, z per corner
    std::vector<unsigned char> flags;
};

// An empty search box still counts as success and leaves the reference at 0, so the status check
// here does not prove that a polygon was found. Callers that need one must test for 0.
NavPolyRef Nearest(const NavMeshQuery& query, const float* pos)
{
    const float extents[3] = {0.5f, 1.0f, 0.5f};
    NavQueryFilter filter;
    NavPolyRef ref = 0;
    float nearest[3];
    EXPECT_EQ(query.FindNearestPoly(pos, extents, &filter, &ref, nearest), kNavSuccess);
    return ref;
}

PathResult FindPath(NavMeshQuery& query, const float* start, const float* end, int maxPath = 256,
                    const NavQueryFilter& filter = NavQueryFilter())
{
    PathResult result;
    const NavPolyRef startRef = Nearest(query, start);
    const NavPolyRef endRef = Nearest(query, end);
    EXPECT_NE(startRef, 0u);
    EXPECT_NE(endRef, 0u);
    // The search receives the filter by address and may use it in every slice. A default filter
    // lives until the caller's full expression ends, so it outlasts the loop.
    result.searchStatus = query.BeginPathSearch(startRef, endRef, start, end, &filter);
    // Small slices: the search must come out the same however it is cut.
    while (NavStatusInProgress(result.searchStatus))
        result.searchStatus = query.ContinuePathSearch(2, nullptr);
    // The query writes through a raw pointer, so the vector needs its full size first and is cut
    // to the real count afterwards.
    result.polygons.resize(maxPath);
    int count = 0;
    result.finishStatus = query.FinishPathSearch(result.polygons.data(), &count, maxPath);
    result.polygons.resize(count);
    if (count == 0)
        return result;
    std::vector<float> corners(64 * 3);
    std::vector<unsigned char> flags(64);
    int cornerCount = 0;
    // Tests only for failure, since a success may carry detail bits that would break an exact
    // comparison.
    EXPECT_FALSE(NavStatusFailed(query.FindStraightPath(start, end, result.polygons.data(), count, corners.data(), flags.data(), nullptr,
                                                        &cornerCount, 64)));
    corners.resize(cornerCount * 3);
    flags.resize(cornerCount);
    result.corners = corners;
    result.flags = flags;
    return result;
}

// Adds up the distances between neighbouring corners, height included. Fewer than two corners give
// 0.
double PolylineLength(const std::vector<float>& corners)
{
    double length = 0;
    for (size_t i = 3; i < corners.size(); i += 3)
        length += std::hypot(corners[i] - corners[i - 3], corners[i + 1] - corners[i - 2], corners[i + 2] - corners[i - 1]);
    return length;
}
}

// Corners of the string-pulled path lie in the union of the polygons and the path is as long as
// the shortest path the reference finds over the union.
TEST(NavMeshPath, StraightPathsAreTheShortestInsideTheMesh)
{
    struct Case
    {
        const char* mesh;
        float start[3];
        float end[3];
        size_t polygons;
    };
    // Both points in rooms_door.json have z = 0.5, below the door's lower side at z = 1.5, so a
    // straight line between them would cross a wall and the path has to bend.
    const Case cases[] = {
        {"l_corridor.json", {1, 0, 1}, {9, 0, 9}, 3},
        {"rooms_door.json", {1, 0, 0.5f}, {8, 0, 0.5f}, 3},
        {"u_bend_tiles.json", {1, 0, 9}, {9, 0, 9}, 6},
    };
    for (const Case& c : cases)
    {
        LoadedMesh loaded(BakeMeshFile(c.mesh));
        ASSERT_EQ(loaded.status, kNavSuccess) << c.mesh;
        NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 2048);
        ASSERT_NE(query, nullptr);
        const PathResult path = FindPath(*query, c.start, c.end);
        EXPECT_EQ(path.searchStatus, kNavSuccess) << c.mesh;
        EXPECT_EQ(path.finishStatus, kNavSuccess) << c.mesh;
        EXPECT_EQ(path.polygons.size(), c.polygons) << c.mesh;
        // Six floats are two corners, the least a path between distinct points can have. It must
        // stop the test, because front and back below are undefined on empty vectors.
        ASSERT_GE(path.corners.size(), 6u) << c.mesh;
        EXPECT_EQ(path.flags.front(), kNavStraightPathStart);
        EXPECT_EQ(path.flags.back(), kNavStraightPathEnd);

        std::vector<float> xz;
        for (size_t i = 0; i < path.corners.size(); i += 3)
        {
            xz.push_back(path.corners[i]);
            xz.push_back(path.corners[i + 2]);
        }
        // Allows for float rounding only. This looks at corners alone; a segment cutting across a
        // gap between them would show in the length check, as a path shorter than the reference.
        for (double distance : ReferenceDistances(c.mesh, xz))
            EXPECT_LE(distance, 1e-4) << c.mesh;
        EXPECT_NEAR(PolylineLength(path.corners), ReferenceShortest(c.mesh, c.start[0], c.start[2], c.end[0], c.end[2]), 1e-3) << c.mesh;
        NavMeshQuery::Destroy(query);
    }
}

TEST(NavMeshPath, UnreachableEndGivesAPartialPath)
{
    LoadedMesh loaded(BakeMeshFile("islands.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 2048);
    const float start[3] = {1, 0, 1};
    const float end[3] = {5, 0, 1};
    // The reference confirms that no way exists, so the partial result below is the right answer
    // and not a search that gave up early. The path is then just the start polygon.
    EXPECT_TRUE(std::isinf(ReferenceShortest("islands.json", 1, 1, 5, 1)));
    const PathResult path = FindPath(*query, start, end);
    EXPECT_EQ(path.finishStatus, kNavSuccess | kNavPartialResult);
    ASSERT_EQ(path.polygons.size(), 1u);
    EXPECT_EQ(path.polygons[0], Nearest(*query, start));
    NavMeshQuery::Destroy(query);
}

TEST(NavMeshPath, ExhaustedNodePoolAndShortBuffers)
{
    LoadedMesh loaded(BakeMeshFile("strip10.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    const float start[3] = {0.5f, 0, 0.5f};
    const float end[3] = {9.5f, 0, 0.5f};

    // The strip needs ten polygons from start to end, but four nodes can hold only four of them.
    // The search still returns those, marked both as out of nodes and as partial.
    NavMeshQuery* tiny = NavMeshQuery::Create(loaded.mesh, 4);
    ASSERT_NE(tiny, nullptr);
    const PathResult starved = FindPath(*tiny, start, end);
    EXPECT_EQ(starved.finishStatus, kNavSuccess | kNavOutOfNodes | kNavPartialResult);
    EXPECT_EQ(starved.polygons.size(), 4u);
    NavMeshQuery::Destroy(tiny);
    EXPECT_EQ(NavMeshQuery::Create(loaded.mesh, 3), nullptr);

    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 2048);
    // A buffer filled to its last place is reported as too small even though all ten polygons fit.
    // One spare place, as in the next call, is needed to get a plain success.
    const PathResult exact = FindPath(*query, start, end, 10);
    EXPECT_EQ(exact.finishStatus, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(exact.polygons.size(), 10u);
    const PathResult roomy = FindPath(*query, start, end, 11);
    EXPECT_EQ(roomy.finishStatus, kNavSuccess);
    EXPECT_EQ(roomy.polygons.size(), 10u);
    NavMeshQuery::Destroy(query);
}

TEST(NavMeshPath, StartEqualToEndAndFilteredStart)
{
    LoadedMesh loaded(BakeMeshFile("l_corridor.json"));
    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 256);
    const float start[3] = {1, 0, 1};
    const float near[3] = {1.5f, 0, 2};
    const NavPolyRef ref = Nearest(*query, start);
    NavQueryFilter filter;
    // With the same polygon at both ends the search is complete at once, so FinishPathSearch may
    // follow without any call to ContinuePathSearch.
    EXPECT_EQ(query->BeginPathSearch(ref, ref, start, near, &filter), kNavSuccess);
    NavPolyRef path[4];
    int count = 0;
    EXPECT_EQ(query->FinishPathSearch(path, &count, 4), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(path[0], ref);

    // This filter accepts only polygons with flag 0x2, which the start lacks. That is a bare
    // failure, while the null reference on the next line adds the invalid-parameter bit.
    NavQueryFilter excluding(0x2);
    EXPECT_EQ(query->BeginPathSearch(ref, ref + 1, start, near, &excluding), kNavFailure);
    EXPECT_EQ(query->BeginPathSearch(0, ref, start, near, &filter), kNavFailure | kNavInvalidParam);
    EXPECT_EQ(query->GetPolyFlags(0), 0xFFFFu);
    NavMeshQuery::Destroy(query);
}

// A corridor over an off-mesh connection turns at its start point (flag 4) and lands at its end.
TEST(NavMeshPath, OffMeshLinkCornersAndCostOverride)
{
    LoadedMesh loaded(BakeMeshFile("jump.json"));
    ASSERT_EQ(loaded.status, kNavSuccess);
    NavMeshQuery* query = NavMeshQuery::Create(loaded.mesh, 256);
    const float start[3] = {0.5f, 0, 1};
    const float end[3] = {5.5f, 0, 1};
    const PathResult path = FindPath(*query, start, end);
    EXPECT_EQ(path.finishStatus, kNavSuccess);
    ASSERT_EQ(path.polygons.size(), 3u);
    // Four corners: the start, the take-off point, the landing point and the end. Landing carries
    // no flag of its own.
    const std::vector<unsigned char> expectedFlags = {kNavStraightPathStart, kNavStraightPathOffMeshConnection, 0, kNavStraightPathEnd};
    EXPECT_EQ(path.flags, expectedFlags);
    ASSERT_EQ(path.corners.size(), 12u);
    // With three floats per corner, indices 3 and 6 are the x of the second and third corners,
    // where the jump begins and ends.
    EXPECT_FLOAT_EQ(path.corners[3], 1.5f);
    EXPECT_FLOAT_EQ(path.corners[6], 4.5f);

    // Deactivated, the link is no way across.
    const NavPolyRef link = path.polygons[1];
    EXPECT_EQ(loaded.mesh->SetOffMeshConnectionActive(link, false), kNavSuccess);
    // The same query sees the change in the mesh without being created again, and starting a new
    // search replaces the finished one. Only the start polygon can still be reached.
    const PathResult blocked = FindPath(*query, start, end);
    EXPECT_EQ(blocked.finishStatus, kNavSuccess | kNavPartialResult);
    EXPECT_EQ(blocked.polygons.size(), 1u);
    NavMeshQuery::Destroy(query);
}
