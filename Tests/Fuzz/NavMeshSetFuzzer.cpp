// Fuzzed bytes as a navigation-mesh set file: refused, or loaded whole and then queried: every
// polygon's nearest point, a path search between the first and the last polygon with its corners,
// a ray cast and a walk along the surface, and a crowd of two agents stepped a few times with
// moves towards each other.
#include <cstdint>
#include <vector>

#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"
#include "Runtime/Utilities/EngineRuntime.h"

namespace
{
// Returns a value so that a function-local static can hold it, which makes the engine start once
// per process, not once per input.
bool Initialize()
{
    InitializeEngineRuntime();
    return true;
}

// The ground polygons' references and a point on each.
void CollectPolygons(const TiledNavMesh& mesh, std::vector<NavPolyRef>& refs, std::vector<float>& points)
{
    // A tile slot without a header holds no tile and is skipped. The limit of 64 references counts
    // across tiles, so later tiles add nothing once it is reached.
    for (int i = 0; i < mesh.GetMaxTiles(); ++i)
    {
        const NavTile* tile = mesh.GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavPolyRef base = mesh.GetPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount && refs.size() < 64; ++p)
        {
            const NavPoly& poly = tile->polys[p];
            // The first vertex is read below, so a polygon without vertices has to be skipped
            // here.
            if (poly.IsOffMeshConnection() || poly.vertCount == 0)
                continue;
            // Vertices are stored as three floats each: vertex 4 starts at float 12.
            const float* v = &tile->verts[poly.verts[0] * 3];
            // A polygon's reference is its tile's base with the polygon's index in the low bits.
            // Each reference pushed gets exactly three floats in points, so refs[i] belongs to
            // points[i * 3]; callers rely on that pairing.
            refs.push_back(base | static_cast<NavPolyRef>(p));
            points.insert(points.end(), v, v + 3);
        }
    }
}

void Exercise(TiledNavMesh& mesh)
{
    NavMeshQuery* query = NavMeshQuery::Create(&mesh, 256);
    if (query == nullptr)
        return;
    NavQueryFilter filter;
    std::vector<NavPolyRef> refs;
    std::vector<float> points;
    CollectPolygons(mesh, refs, points);
    const float extents[3] = {2, 4, 2};
    // Results are not compared with anything; the calls only have to run to their end on whatever
    // the file held.
    for (size_t i = 0; i < refs.size(); ++i)
    {
        NavPolyRef nearest = 0;
        float point[3];
        query->FindNearestPoly(&points[i * 3], extents, &filter, &nearest, point);
        float height = 0;
        query->GetPolyHeight(refs[i], &points[i * 3], &height);
    }
    // front(), back() and the point addresses below need at least one polygon. With a single one,
    // start and end are the same point.
    if (!refs.empty())
    {
        const float* start = &points[0];
        // The last polygon's point: 64 references give 192 floats, so it starts at float 189.
        const float* end = &points[points.size() - 3];
        NavPolyRef path[64];
        int count = 0;
        if (NavStatusSucceeded(query->BeginPathSearch(refs.front(), refs.back(), start, end, &filter)))
        {
            // The search gets one slice of up to 4096 iterations and is finished even if done
            // stays 0, so the path may be partial.
            int done = 0;
            query->ContinuePathSearch(4096, &done);
            query->FinishPathSearch(path, &count, 64);
            // The three corner arrays share the limit of 16 passed last; changing one size means
            // changing them all.
            float corners[16 * 3];
            unsigned char flags[16];
            NavPolyRef cornerRefs[16];
            int cornerCount = 0;
            query->FindStraightPath(start, end, path, count, corners, flags, cornerRefs, &cornerCount, 16);
        }
        float t = 0, normal[3];
        uint32_t hitFlags = 0;
        float cost = 0;
        query->Raycast(refs.front(), start, end, &filter, &t, normal, &hitFlags, &cost);
        float result[3];
        NavPolyRef visited[16];
        int visitedCount = 0;
        query->MoveAlongSurface(refs.front(), start, end, &filter, result, visited, &visitedCount, 16);

        // Declared inside this block so that the crowd is destroyed before the query and before
        // the caller destroys the mesh it was given.
        NavCrowd crowd;
        if (crowd.Init(2, 2.0f, &mesh, 50))
        {
            NavCrowdAgentParams params;
            params.radius = 0.5f;
            params.height = 2.0f;
            params.maxAcceleration = 8.0f;
            params.maxSpeed = 3.5f;
            params.updateFlags = 0x7E;
            const int a = crowd.AddAgent(start, params);
            const int b = crowd.AddAgent(end, params);
            // A negative index means the agent was not added, so it gets no target; the crowd is
            // still stepped.
            if (a >= 0)
                crowd.RequestMoveTarget(a, refs.back(), end);
            if (b >= 0)
                crowd.RequestMoveTarget(b, refs.front(), start);
            NavBuildContext context;
            for (int step = 0; step < 8; ++step)
                crowd.Update(0.1f, nullptr, context);
        }
    }
    NavMeshQuery::Destroy(query);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = Initialize();
    (void)initialized;
    TiledNavMesh* mesh = TiledNavMesh::Create();
    if (mesh == nullptr)
        return 0;
    // A refused set skips the queries, but the mesh is destroyed either way, so no case leaves its
    // mesh to the next.
    if (NavStatusSucceeded(mesh->InitFromSetData(data, size)))
        Exercise(*mesh);
    TiledNavMesh::Destroy(mesh);
    return 0;
}
