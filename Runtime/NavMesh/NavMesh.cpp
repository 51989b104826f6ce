/*
 * Turns the serialized tile data into a live mesh plus a query, and answers path, raycast and
 * nearest-point questions on them. AwakeFromLoad calls Create, which first tears down the previous
 * pair through Destroy, so mesh and query exist together or not at all. The public queries
 * therefore test m_Query alone before they touch m_Mesh. Most of them first snap the caller's
 * point to a polygon within m_QueryExtents and then work from the snapped position.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include <cmath>
#include <limits>

#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(NavMesh, false)
IMPLEMENT_OBJECT_SERIALIZE(NavMesh)

namespace
{
const int kAssetQueryNodes = 2048;
const float kInfinity = std::numeric_limits<float>::infinity();

// Lets a vector be passed where the query expects three consecutive floats; it relies on x, y and
// z lying next to each other in Vector3f.
const float* Ptr(const Vector3f& v) { return &v.x; }
float* Ptr(Vector3f& v) { return &v.x; }
}

NavMesh::~NavMesh()
{
    Destroy();
}

// True means the list has been filled from the image, and Transfer then stops before it would read
// the elements inline.
bool NavMesh::ReadHeightmapsFromResourceImage(BinaryReadTransfer& transfer)
{
    ResourceImage* image = transfer.GetResourceImage(kResourceImage);
    if (image == nullptr)
        return false;
    transfer.TransferArrayFromResourceImage(m_Heightmaps, *image);
    return true;
}

void NavMesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Create();
}

void NavMesh::Create()
{
    Destroy();
    if (m_MeshData.empty())
        return;
    m_Mesh = TiledNavMesh::Create();
    // The order of the tests matters: the query is created only on a mesh that has accepted its
    // data. Whichever step fails, Destroy brings both pointers back to null.
    if (m_Mesh == nullptr || NavStatusFailed(m_Mesh->InitFromSetData(m_MeshData.data(), m_MeshData.size())) ||
        (m_Query = NavMeshQuery::Create(m_Mesh, kAssetQueryNodes)) == nullptr)
    {
        ErrorString("Creating NavMesh failed");
        Destroy();
        return;
    }
    // The search box follows the agent size stored in the first tile: radius sideways and height
    // vertically. Without a header there it falls back to 1 on each axis.
    const NavTileHeader* header = m_Mesh->GetMaxTiles() > 0 ? m_Mesh->GetTile(0)->header : nullptr;
    m_QueryExtents = header != nullptr ? Vector3f(header->walkableRadius, header->walkableHeight, header->walkableRadius) : Vector3f(1, 1, 1);
}

void NavMesh::Destroy()
{
    // Only a mesh the crowd may stand on is released; an asset without one (not yet built, or one
    // that failed to build) leaves the scene's crowd alone instead of purging it.
    NavMeshManager* manager = GetNavMeshManagerIfExists();
    if (manager != nullptr && m_Mesh != nullptr)
        manager->CleanupMeshDependencies(m_Mesh);
    // The query was created on the mesh, so it goes first. Nulling both pointers afterwards lets
    // Create and the destructor call this again.
    NavMeshQuery::Destroy(m_Query);
    TiledNavMesh::Destroy(m_Mesh);
    m_Query = nullptr;
    m_Mesh = nullptr;
}

// Snaps both ends, searches between their polygons and returns the polygon count. If either end
// has no polygon nearby, it returns 0 before anything is written to path; a failed search does
// overwrite path and marks it invalid.
int NavMesh::CalculatePolygonPath(const Vector3f& source, const Vector3f& target, const NavQueryFilter& filter, NavMeshPath& path) const
{
    if (m_Query == nullptr)
        return 0;
    NavPolyRef targetRef = 0, sourceRef = 0;
    Vector3f targetPos, sourcePos;
    m_Query->FindNearestPoly(Ptr(target), Ptr(m_QueryExtents), &filter, &targetRef, Ptr(targetPos));
    if (targetRef == 0)
        return 0;
    m_Query->FindNearestPoly(Ptr(source), Ptr(m_QueryExtents), &filter, &sourceRef, Ptr(sourcePos));
    if (sourceRef == 0)
        return 0;

    // Works on a copy because the caller's filter is const. When the layers exist, their costs
    // replace the area costs the caller had set.
    NavQueryFilter layered = filter;
    if (const NavMeshLayers* layers = GetNavMeshLayersIfExists())
    {
        for (int layer = 0; layer < NavMeshLayers::kLayerCount; ++layer)
            layered.SetAreaCost(layer, layers->GetLayerCostUnchecked(layer));
    }

    int count = 0;
    NavStatus status = m_Query->BeginPathSearch(sourceRef, targetRef, Ptr(sourcePos), Ptr(targetPos), &layered);
    if (!NavStatusFailed(status))
        status = m_Query->ContinuePathSearch(65535, nullptr);
    if (!NavStatusFailed(status))
        status = m_Query->FinishPathSearch(path.m_Polygons, &count, NavMeshPath::kMaxPathPolygons);

    path.m_TimeStamp = m_Mesh->GetChangeStamp();
    path.m_PolygonCount = count;
    path.m_SourcePosition = sourcePos;
    path.m_TargetPosition = targetPos;
    if (NavStatusFailed(status))
    {
        path.m_Status = kPathInvalid;
        return 0;
    }
    // A search that cannot reach the target still yields a path to another polygon. If the target
    // is polygon 9 and the list ends in 7, the path is partial.
    path.m_Status = count >= 1 && path.m_Polygons[count - 1] != targetRef ? kPathPartial : kPathComplete;
    return count;
}

int NavMesh::CalculatePathCorners(const NavMeshPath& path, Vector3f* corners, int maxCorners) const
{
    if (m_Query == nullptr)
        return 0;
    int count = 0;
    // Writes into the caller's array, which must have room for maxCorners entries and at least
    // one.
    const NavStatus status = m_Query->FindStraightPath(Ptr(path.m_SourcePosition), Ptr(path.m_TargetPosition), path.m_Polygons,
                                                       path.m_PolygonCount, &corners[0].x, nullptr, nullptr, &count, maxCorners);
    return status == kNavSuccess ? count : 0;
}

void NavMesh::Triangulate(std::vector<Vector3f>& vertices, std::vector<int>& indices) const
{
    if (m_Query == nullptr)
        return;
    vertices.clear();
    indices.clear();
    for (int i = 0; i < m_Mesh->GetMaxTiles(); ++i)
    {
        const NavTile* tile = m_Mesh->GetTile(i);
        if (tile->header == nullptr)
            continue;
        const NavPolyRef base = m_Mesh->GetPolyRefBase(tile);
        for (int p = 0; p < tile->header->polyCount; ++p)
        {
            const NavPoly& poly = tile->polys[p];
            // Fewer than three vertices span no triangle; this passes over off-mesh connections,
            // which are described by two end points.
            if (poly.vertCount < 3)
                continue;
            const int first = static_cast<int>(vertices.size());
            for (int v = 0; v < poly.vertCount; ++v)
            {
                const float* position = &tile->verts[poly.verts[v] * 3];
                Vector3f vertex(position[0], position[1], position[2]);
                // The stored vertex height is only the starting value; the query replaces it with
                // the refined height. The reference is the tile's base combined with the polygon's
                // index.
                m_Query->GetPolyHeight(base | static_cast<NavPolyRef>(p), position, &vertex.y);
                vertices.push_back(vertex);
            }
            // Fans each polygon out from its first vertex. Four vertices starting at index 8 give
            // (8, 9, 10) and (8, 10, 11). Vertices are not shared between polygons.
            for (int v = 2; v < poly.vertCount; ++v)
            {
                indices.push_back(first);
                indices.push_back(first + v - 1);
                indices.push_back(first + v);
            }
        }
    }
}

// Returns true only when something blocks the ray. False means either a clear ray, with hit filled
// in at the target, or a failed lookup or cast, with hit untouched.
bool NavMesh::Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, const NavQueryFilter& filter) const
{
    if (m_Query == nullptr)
        return false;
    NavPolyRef sourceRef = 0;
    Vector3f sourcePos;
    if (m_Query->FindNearestPoly(Ptr(source), Ptr(m_QueryExtents), &filter, &sourceRef, Ptr(sourcePos)) != kNavSuccess || sourceRef == 0)
        return false;
    float t = 0, cost = 0;
    Vector3f normal(0, 0, 0);
    uint32_t mask = 0;
    if (NavStatusFailed(m_Query->Raycast(sourceRef, Ptr(sourcePos), Ptr(target), &filter, &t, Ptr(normal), &mask, &cost)))
        return false;
    const bool blocked = t < 1.0f;
    if (blocked)
    {
        // t is the fraction of the ray travelled: from x 2 to x 10 with t 0.25, the hit lies at x
        // 4.
        hit.position = sourcePos * (1.0f - t) + target * t;
        hit.mask = static_cast<int>(mask);
        hit.hit = 1;
    }
    else
    {
        hit.position = target;
        hit.mask = 0;
        hit.hit = 0;
    }
    // Measured from the caller's source, not from the snapped start of the ray.
    hit.distance = Magnitude(hit.position - source);
    hit.normal = normal;
    return blocked;
}

bool NavMesh::SamplePosition(const Vector3f& point, NavMeshHit& hit, const NavQueryFilter& filter, float maxDistance) const
{
    if (m_Query == nullptr)
        return false;
    const Vector3f extents(maxDistance, maxDistance, maxDistance);
    NavPolyRef ref = 0;
    Vector3f nearest;
    m_Query->FindNearestPoly(Ptr(point), Ptr(extents), &filter, &ref, Ptr(nearest));
    hit.normal = Vector3f(0, 0, 0);
    const float distance = ref != 0 ? Magnitude(nearest - point) : kInfinity;
    // The search region is a box, so its corners reach farther than maxDistance. With a limit of
    // 1, a point offset by (0.8, 0, 0.8) is about 1.13 away and is rejected here.
    if (ref != 0 && distance <= maxDistance)
    {
        hit.position = nearest;
        hit.distance = distance;
        hit.mask = static_cast<int>(m_Query->GetPolyFlags(ref));
        hit.hit = 1;
        return true;
    }
    hit.position = Vector3f(kInfinity, kInfinity, kInfinity);
    hit.distance = kInfinity;
    hit.mask = 0;
    hit.hit = 0;
    return false;
}

bool NavMesh::FindClosestEdge(const Vector3f& point, NavMeshHit& hit, const NavQueryFilter& filter) const
{
    if (m_Query == nullptr)
        return false;
    NavPolyRef ref = 0;
    Vector3f snapped;
    if (m_Query->FindNearestPoly(Ptr(point), Ptr(m_QueryExtents), &filter, &ref, Ptr(snapped)) != kNavSuccess || ref == 0)
        return false;
    hit.distance = kInfinity;
    uint32_t mask = 0;
    const NavStatus status = m_Query->FindClosestEdge(ref, Ptr(snapped), &filter, &mask, Ptr(hit.normal), Ptr(hit.position));
    hit.mask = static_cast<int>(mask);
    // The edge is searched from the snapped point, but the distance is taken from the point the
    // caller gave.
    hit.distance = Magnitude(hit.position - point);
    hit.hit = status == kNavSuccess ? 1 : 0;
    return status == kNavSuccess;
}
