/*
 * Ties three things together: a filter that decides which polygons may be used and what each area
 * costs, an optional height override, and a query object bound to one mesh. A path search is split
 * over calls: BeginPathSearch, then ContinuePathSearch as often as needed, then one of the two
 * finishing calls, with its progress held in m_Query. One object therefore carries one sliced
 * search at a time. The open list holds pointers into pool memory, so the pool and the list have
 * to be cleared together.
 */
#pragma once
// Questions about one TiledNavMesh: nearest polygons, heights, sliced polygon path searches and
// the surface queries near a corridor (corners, moves, rays, neighbourhoods, walls, edges).

#include "Runtime/NavMeshCore/NavNodePool.h"
#include "Runtime/NavMeshCore/TiledNavMesh.h"

class NavQueryFilter
{
public:
    // All 32 bits are set, so a polygon with at least one flag passes the mask test.
    NavQueryFilter() : NavQueryFilter(0xFFFFFFFFu) {}
    explicit NavQueryFilter(uint32_t includeFlags) : m_IncludeFlags(includeFlags)
    {
        // Equal costs mean that no area is preferred until SetAreaCost is called.
        for (float& cost : m_AreaCost)
            cost = 1.0f;
    }

    // Flags shared with the include mask, and an off-mesh connection only while it is active.
    bool PassFilter(const NavPoly* poly) const
    {
        // One shared bit is enough: polygon flags 6 pass a mask of 2, flags 4 do not. A polygon
        // without flags fails under every mask.
        if ((poly->flags & m_IncludeFlags) == 0)
            return false;
        return !poly->IsOffMeshConnection() || (poly->OffMeshFlags() & kNavOffMeshActive) != 0;
    }
    float GetCost(const NavTile* tile, const NavPoly* poly) const;

    // The index wraps into the 32 entries instead of being checked, so area 33 uses entry 1 and a
    // negative area still lands inside the array. SetAreaCost wraps the same way.
    float GetAreaCost(int area) const { return m_AreaCost[area & 31]; }
    void SetAreaCost(int area, float cost) { m_AreaCost[area & 31] = cost; }
    uint32_t GetIncludeFlags() const { return m_IncludeFlags; }
    void SetIncludeFlags(uint32_t flags) { m_IncludeFlags = flags; }

private:
    float m_AreaCost[32];
    uint32_t m_IncludeFlags;
};

// Replaces the detail-triangle height of ground polygons when attached to a query.
class NavHeightQuery
{
public:
    // Virtual, so that an implementation can be deleted through this base.
    virtual ~NavHeightQuery() {}
    virtual NavStatus getHeight(NavPolyRef ref, const float* pos, float* height) const = 0;
};

// Separate bits that share one byte, so they can be combined: 5 marks a start that is also an
// off-mesh connection.
enum : uint8_t
{
    kNavStraightPathStart = 1,
    kNavStraightPathEnd = 2,
    kNavStraightPathOffMeshConnection = 4,
};

class NavMeshQuery
{
public:
    // The constructor and destructor are private, so objects are made and released through this
    // pair and cannot live on the stack.
    static NavMeshQuery* Create(const TiledNavMesh* mesh, int maxNodes);
    static void Destroy(NavMeshQuery* query);
    NavStatus Init(const TiledNavMesh* mesh, int maxNodes);

    const TiledNavMesh* GetAttachedNavMesh() const { return m_Mesh; }
    // Keeps the bare pointer, so the attached object must stay alive while it is in use. Null, the
    // default, means no override.
    void SetHeightQuery(const NavHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }

    // Sliced path search.
    NavStatus BeginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos, const NavQueryFilter* filter);
    NavStatus ContinuePathSearch(int maxIterations, int* doneIterations);
    NavStatus FinishPathSearch(NavPolyRef* path, int* pathCount, int maxPath);
    NavStatus FinishPathSearchPartial(const NavPolyRef* existing, int existingCount, NavPolyRef* path, int* pathCount, int maxPath);

    NavStatus FindNearestPoly(const float* center, const float* extents, const NavQueryFilter* filter, NavPolyRef* nearestRef,
                              float* nearestPt) const;
    NavStatus ClosestPointOnPoly(NavPolyRef ref, const float* pos, float* closest) const;
    NavStatus ClosestPointOnPolyBoundary(NavPolyRef ref, const float* pos, float* closest) const;
    void ClosestPointOnPolyInTile(const NavTile* tile, const NavPoly* poly, NavPolyRef ref, const float* pos, float* closest) const;

    NavStatus GetPolyHeight(NavPolyRef ref, const float* pos, float* height) const;
    NavStatus GetDetailHeight(NavPolyRef ref, const float* pos, float* height) const;
    NavStatus GetPolyFanHeight(const NavTile* tile, const NavPoly* poly, const float* pos, float* height) const;

    NavStatus GetPortalPoints(NavPolyRef from, NavPolyRef to, float* left, float* right, unsigned char* fromType,
                              unsigned char* toType) const;
    NavStatus GetPortalPoints(NavPolyRef from, const NavPoly* fromPoly, const NavTile* fromTile, NavPolyRef to, const NavPoly* toPoly,
                              const NavTile* toTile, float* left, float* right) const;
    uint32_t GetPolyFlags(NavPolyRef ref) const;
    bool IsPolyPassable(NavPolyRef ref, const NavQueryFilter* filter) const;

    // Surface queries.
    NavStatus FindStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathSize, float* straightPath,
                               unsigned char* straightPathFlags, NavPolyRef* straightPathRefs, int* straightPathCount,
                               int maxStraightPath) const;
    NavStatus MoveAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter,
                               float* resultPos, NavPolyRef* visited, int* visitedCount, int maxVisited) const;
    NavStatus Raycast(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter, float* t,
                      float* hitNormal, uint32_t* hitFlags, float* cost) const;
    NavStatus RaycastVisited(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter, float* t,
                             float* hitPos, float* hitNormal, NavPolyRef* path, int* pathCount, int maxPath) const;
    NavStatus FindLocalNeighbourhood(NavPolyRef startRef, const float* centerPos, float radius, const NavQueryFilter* filter,
                                     NavPolyRef* resultRef, NavPolyRef* resultParent, int* resultCount, int maxResult) const;
    NavStatus GetPolyWallSegments(NavPolyRef ref, const NavQueryFilter* filter, float* segmentVerts, NavPolyRef* segmentRefs,
                                  int* segmentCount, int maxSegments) const;
    bool GetPolyEdge(NavPolyRef ref, int edge, float* a, float* b) const;
    // Unlike the other surface queries this one is not const, so do not count on a sliced search
    // surviving a call to it.
    NavStatus FindClosestEdge(NavPolyRef startRef, const float* centerPos, const NavQueryFilter* filter, uint32_t* hitFlags,
                              float* hitNormal, float* hitPos);

    // Hands out a mutable pool from a const method: const on this class covers the pointers, not
    // the nodes behind them.
    NavNodePool* GetNodePool() const { return m_NodePool; }

private:
    NavMeshQuery() = default;
    ~NavMeshQuery();
    void RelaxEdgeNode(NavPolyRef ref, float distance, NavNode* parent, int edge);

    // State that lives from one slice of a path search to the next.
    struct QueryData
    {
        NavStatus status;
        // Points into a node pool, so it loses its meaning as soon as that pool is cleared and its
        // slots are reused.
        NavNode* lastBestNode;
        float lastBestNodeCost;
        NavPolyRef startRef, endRef;
        float startPos[3], endPos[3];
        // Held by pointer and not as a copy, so the filter has to outlive the search.
        const NavQueryFilter* filter;
    };

    const TiledNavMesh* m_Mesh = nullptr;
    const NavHeightQuery* m_HeightQuery = nullptr;
    QueryData m_Query = {};
    NavNodePool* m_TinyNodePool = nullptr;
    NavNodePool* m_NodePool = nullptr;
    NavNodeQueue* m_OpenList = nullptr;
};
