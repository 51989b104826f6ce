// Navigation: the path query between 100 random point pairs of a 64 x 64-tile mesh (4 x 4 square
// cells a tile, single cells left out as holes) against Godot 3's Navigation.get_simple_path on
// the same polygons (bench/peers/godot-navigation), and one crowd update of 300 agents crossing a
// room with obstacle avoidance against the same crowd without it; times and ratios.
//
// The path query is the one NavMesh.CalculatePath runs (the nearest polygons of both ends, the
// polygon search, then the corners), on a query of 65535 search nodes instead of the asset's 2048,
// so that ways across the whole mesh complete as Godot's do.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Tests/Support/TemporaryFolder.h"
#include "bench/BestSeconds.h"
#include "bench/GodotPeer.h"

namespace
{
constexpr int kPathPolygons = 4096;
constexpr int kCorners = 2048;
constexpr int kAgents = 300;
constexpr int kTimedUpdates = 50;

struct PointPair
{
    float start[3];
    float end[3];
};

bool Run(const std::string& command)
{
    if (std::system(command.c_str()) == 0)
        return true;
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    return false;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The generator's point pairs, one "sx sy sz ex ey ez" line each.
std::vector<PointPair> ReadPairs(const std::string& path)
{
    std::vector<PointPair> pairs;
    std::ifstream file(path);
    PointPair pair;
    while (file >> pair.start[0] >> pair.start[1] >> pair.start[2] >> pair.end[0] >> pair.end[1] >> pair.end[2])
        pairs.push_back(pair);
    return pairs;
}

// What NavMesh::CalculatePolygonPath and CalculatePathCorners do for one pair; the corner count.
int CalculatePath(NavMeshQuery& query, const PointPair& pair, std::vector<NavPolyRef>& polygons, std::vector<float>& corners)
{
    const float extents[3] = {0.5f, 2.0f, 0.5f};
    NavQueryFilter filter;
    NavPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    query.FindNearestPoly(pair.end, extents, &filter, &endRef, endPos);
    query.FindNearestPoly(pair.start, extents, &filter, &startRef, startPos);
    if (startRef == 0 || endRef == 0)
        return 0;
    int count = 0;
    NavStatus status = query.BeginPathSearch(startRef, endRef, startPos, endPos, &filter);
    if (!NavStatusFailed(status))
        status = query.ContinuePathSearch(65535, nullptr);
    if (!NavStatusFailed(status))
        status = query.FinishPathSearch(polygons.data(), &count, kPathPolygons);
    if (NavStatusFailed(status))
        return 0;
    int cornerCount = 0;
    query.FindStraightPath(startPos, endPos, polygons.data(), count, corners.data(), nullptr, nullptr, &cornerCount, kCorners);
    return cornerCount;
}

// Seconds for one crowd update of 300 agents walking to the mirrored point of a 64 x 48 room,
// the best of three crowds each timed over 50 updates after 10 that plan their paths.
double CrowdUpdateSeconds(const TiledNavMesh& mesh, bool avoidance)
{
    double best = 1e9;
    for (int run = 0; run < 3; ++run)
    {
        NavCrowd crowd;
        if (!crowd.Init(kAgents, 5.0f, &mesh, 100))
            return -1;
        // The navigation manager's presets.
        const NavObstacleAvoidanceParams base = *crowd.GetObstacleAvoidanceParams(0);
        const uint8_t presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
        for (int i = 0; i < 4; ++i)
        {
            NavObstacleAvoidanceParams params = base;
            params.adaptiveDivs = presets[i][0];
            params.adaptiveRings = presets[i][1];
            params.adaptiveDepth = presets[i][2];
            crowd.SetObstacleAvoidanceParams(i + 1, params);
        }
        NavCrowdAgentParams params;
        params.radius = 0.5f;
        params.height = 2.0f;
        params.maxAcceleration = 8.0f;
        params.maxSpeed = 3.5f;
        params.avoidancePriority = 49;
        params.updateFlags = 0x1C | kNavCrowdAutoTraverseOffMeshLinks | kNavCrowdAutoBraking | (avoidance ? kNavCrowdObstacleAvoidance : 0);
        params.obstacleAvoidanceType = 4;
        const NavMeshQuery* query = crowd.GetNavMeshQuery();
        const float extents[3] = {1.0f, 2.0f, 1.0f};
        NavQueryFilter filter;
        int added = 0;
        for (int i = 0; added < kAgents && i < 4 * kAgents; ++i)
        {
            // Odd cell centres of a 64 x 48 room, 20 to a row.
            const float pos[3] = {3.0f + 3.0f * static_cast<float>(i % 20), 0.0f, 3.0f + 3.0f * static_cast<float>(i / 20)};
            const int slot = crowd.AddAgent(pos, params);
            if (slot < 0)
                continue;
            const float goal[3] = {64.0f - pos[0], 0.0f, 48.0f - pos[2]};
            NavPolyRef ref = 0;
            float nearest[3];
            const_cast<NavMeshQuery*>(query)->FindNearestPoly(goal, extents, &filter, &ref, nearest);
            if (ref != 0)
                crowd.RequestMoveTarget(slot, ref, nearest);
            ++added;
        }
        if (added < kAgents)
            return -1;
        NavBuildContext profiler;
        for (int i = 0; i < 10; ++i)
            crowd.Update(0.1f, nullptr, profiler);
        best = std::min(best, BestSeconds(1, [&] {
                            for (int i = 0; i < kTimedUpdates; ++i)
                                crowd.Update(0.1f, nullptr, profiler);
                        }) / kTimedUpdates);
    }
    return best;
}
}

int main()
{
    // Removed with whatever is in it at every return.
    const TemporaryFolder temporary("korva-navigation-bench");
    const char* const folder = temporary.Path().c_str();
    if (temporary.Path().empty())
        return 1;
    const std::string dir = folder;
    const std::string bakerInput = dir + "/grid.json", peerInput = dir + "/peer.json", pairFile = dir + "/pairs.txt";
    const std::string setFile = dir + "/grid.navmesh";
    if (!Run("/usr/bin/python3 '" KORVA_GODOT_PEER_DIR "/make_grid.py' '" + bakerInput + "' '" + peerInput + "' '" + pairFile + "'") ||
        !Run("/usr/bin/python3 '" KORVA_NAVMESH_BAKER "' '" + bakerInput + "' '" + setFile + "'"))
        return 1;
    const std::vector<uint8_t> bytes = ReadFile(setFile);
    const std::vector<PointPair> pairs = ReadPairs(pairFile);
    TiledNavMesh* mesh = TiledNavMesh::Create();
    const NavStatus loaded = mesh->InitFromSetData(bytes.data(), bytes.size());
    NavMeshQuery* query = NavMeshQuery::Create(mesh, 65535);
    if (NavStatusFailed(loaded) || query == nullptr || pairs.empty())
    {
        std::fprintf(stderr, "the benchmark mesh did not load (status 0x%x, %zu pairs)\n", loaded, pairs.size());
        return 1;
    }

    std::vector<NavPolyRef> polygons(kPathPolygons);
    std::vector<float> corners(3 * kCorners);
    long cornerTotal = 0;
    int found = 0;
    for (const PointPair& pair : pairs)
    {
        const int count = CalculatePath(*query, pair, polygons, corners);
        cornerTotal += count;
        found += count > 0 ? 1 : 0;
    }
    const double pathSeconds = BestSeconds(5, [&] {
                                   for (const PointPair& pair : pairs)
                                       CalculatePath(*query, pair, polygons, corners);
                               }) / static_cast<double>(pairs.size());

    setenv("KORVA_NAV_GRID", peerInput.c_str(), 1);
    const double godotMicroseconds = RunGodotPeer(KORVA_GODOT_PEER_DIR, 60, false, "usec_per_path");

    std::printf("Path between random points, %zu pairs on 64 x 64 tiles (%d found, %ld corners)\n", pairs.size(), found, cornerTotal);
    std::printf("%-44s %12s %10s\n", "", "us/path", "vs Godot");
    if (godotMicroseconds > 0)
    {
        std::printf("%-44s %12.2f %9.3fx\n", "CalculatePath", pathSeconds * 1e6, pathSeconds * 1e6 / godotMicroseconds);
        std::printf("%-44s %12.2f %9.3fx\n", "Godot 3 Navigation.get_simple_path", godotMicroseconds, 1.0);
    }
    else
    {
        std::printf("%-44s %12.2f\n", "CalculatePath", pathSeconds * 1e6);
        std::printf("Godot 3: godot3-server did not run the peer project (scripts/setup.sh installs it)\n");
    }

    const double withAvoidance = CrowdUpdateSeconds(*mesh, true);
    const double without = CrowdUpdateSeconds(*mesh, false);
    std::printf("\nCrowd update, %d agents crossing a room, dt 0.1\n", kAgents);
    std::printf("%-44s %12s %10s\n", "", "us/update", "vs without");
    std::printf("%-44s %12.2f %9.3fx\n", "with obstacle avoidance", withAvoidance * 1e6, without > 0 ? withAvoidance / without : 0.0);
    std::printf("%-44s %12.2f %9.3fx\n", "without obstacle avoidance", without * 1e6, 1.0);

    NavMeshQuery::Destroy(query);
    TiledNavMesh::Destroy(mesh);
    Run("rm -rf '" + dir + "'");
    return withAvoidance > 0 && without > 0 ? 0 : 1;
}
