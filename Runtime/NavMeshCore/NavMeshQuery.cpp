/*
 * Answers questions about a tiled mesh for one caller at a time: paths, nearest points, heights,
 * straightened corridors, moves over the surface, rays and walls. A path search is sliced:
 * BeginPathSearch seeds it, ContinuePathSearch spends a budget of iterations, and one of the two
 * finishing calls extracts the result and clears the search. Its state lives in m_Query,
 * m_NodePool and m_OpenList, and FindClosestEdge clears the last two, so it must not run in the
 * middle of a search. MoveAlongSurface and FindLocalNeighbourhood share m_TinyNodePool; although
 * const, they must not overlap on one query object.
 */
#include "Runtime/NavMeshCore/NavMeshQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/NavMeshCore/NavGeometry.h"

namespace
{
// A ray walks from polygon to polygon through their links; on a mesh whose links lead round in
// a circle it would never end, so the walk stops after this many polygons.
const int kMaxRayWalkSteps = 4096;
// Keeps the straight-line estimate a little below the real distance, so rounding does not push it
// above the true remaining cost where a unit of travel costs 1 or more.
const float kHeuristicScale = 0.999f;
// Bounds the local searches, which use the array first in, first out, despite its name. Polygons
// found while it is full are not expanded.
const int kMaxLocalStack = 48;


// verts needs room for three floats per vertex; callers size it by kNavMaxVertsPerPoly.
void CopyPolyVerts(const NavTile* tile, const NavPoly* poly, float* verts)
{
    for (int i = 0; i < poly->vertCount; ++i)
        NavVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
}

// Resolves vertex index `index` of a detail triangle of `poly`.
const float* DetailVertex(const NavTile* tile, const NavPoly* poly, const NavPolyDetail* detail, uint16_t index)
{
    // Indices below vertCount name the polygon's own corners, and the others continue into the
    // tile's detail vertices. With 4 corners and vertBase 10, index 6 is detail vertex 12.
    if (index < poly->vertCount)
        return &tile->verts[poly->verts[index] * 3];
    return &tile->detailVerts[(detail->vertBase + (index - poly->vertCount)) * 3];
}

// Pointer arithmetic, so poly must point into this tile's own array.
int PolyIndex(const NavTile* tile, const NavPoly* poly) { return static_cast<int>(poly - tile->polys); }
}

// A connection that carries its own cost uses it in place of the area's. All other polygons, and a
// connection whose index falls outside the table, pay by area, with the area number masked to
// 0..31.
float NavQueryFilter::GetCost(const NavTile* tile, const NavPoly* poly) const
{
    if (poly->IsOffMeshConnection() && (poly->OffMeshFlags() & kNavOffMeshHasCostOverride) != 0)
    {
        // Connection polygons follow the ground ones from offMeshBase on, in the order of
        // offMeshCons: with a base of 40, polygon 42 is connection 2.
        const int index = PolyIndex(tile, poly) - tile->header->offMeshBase;
        if (index >= 0 && index < tile->header->offMeshConCount)
            return tile->offMeshCons[index].costOverride;
    }
    return m_AreaCost[poly->GetArea() & 31];
}

// Builds the object in memory from NavAlloc, so it has to be released through Destroy and not with
// delete. Returns null when memory runs out or maxNodes is outside 4..65535.
NavMeshQuery* NavMeshQuery::Create(const TiledNavMesh* mesh, int maxNodes)
{
    void* memory = NavAlloc(sizeof(NavMeshQuery));
    if (memory == nullptr)
        return nullptr;
    NavMeshQuery* query = new (memory) NavMeshQuery();
    if (query->Init(mesh, maxNodes) != kNavSuccess)
    {
        // Init may have created some of its pools before failing; the destructor run by Destroy
        // releases them.
        Destroy(query);
        return nullptr;
    }
    return query;
}

void NavMeshQuery::Destroy(NavMeshQuery* query)
{
    if (query == nullptr)
        return;
    // Placement new needs an explicit destructor call before the memory goes back to NavFree.
    query->~NavMeshQuery();
    NavFree(query);
}

NavMeshQuery::~NavMeshQuery()
{
    NavNodePool::Destroy(m_TinyNodePool);
    NavNodePool::Destroy(m_NodePool);
    NavNodeQueue::Destroy(m_OpenList);
}

NavStatus NavMeshQuery::Init(const TiledNavMesh* mesh, int maxNodes)
{
    m_Mesh = mesh;
    // The lower bound keeps maxNodes / 4, from which the second argument of the pool is derived,
    // at 1 or more.
    if (maxNodes < 4 || maxNodes > 0xFFFF)
        return kNavFailure | kNavInvalidParam;
    NavNodePool::Destroy(m_TinyNodePool);
    NavNodePool::Destroy(m_NodePool);
    NavNodeQueue::Destroy(m_OpenList);
    m_TinyNodePool = NavNodePool::Create(64, 32);
    if (m_TinyNodePool == nullptr)
        return kNavFailure | kNavOutOfMemory;
    m_NodePool = NavNodePool::Create(maxNodes, static_cast<int>(NextPowerOfTwo(static_cast<unsigned int>(maxNodes / 4))));
    if (m_NodePool == nullptr)
        return kNavFailure | kNavOutOfMemory;
    m_OpenList = NavNodeQueue::Create(maxNodes);
    if (m_OpenList == nullptr)
        return kNavFailure | kNavOutOfMemory;
    std::memset(&m_Query, 0, sizeof(m_Query));
    return kNavSuccess;
}

// ---- Path search ----

NavStatus NavMeshQuery::BeginPathSearch(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                                        const NavQueryFilter* filter)
{
    // Any earlier search is dropped. The status starts out as failed, so each early return below
    // leaves a search that cannot be continued. The filter is kept by pointer and read in later
    // slices, so it must outlive the search.
    std::memset(&m_Query, 0, sizeof(m_Query));
    m_Query.status = kNavFailure;
    m_Query.startRef = startRef;
    m_Query.endRef = endRef;
    NavVcopy(m_Query.startPos, startPos);
    NavVcopy(m_Query.endPos, endPos);
    m_Query.filter = filter;

    if (startRef == 0 || endRef == 0 || !m_Mesh->IsValidPolyRef(startRef) || !m_Mesh->IsValidPolyRef(endRef))
        return kNavFailure | kNavInvalidParam;
    const NavTile* startTile;
    const NavPoly* startPoly;
    m_Mesh->GetTileAndPolyByRefUnsafe(startRef, &startTile, &startPoly);
    // Only the start is tested against the filter. An end polygon that the filter refuses is never
    // entered, and the search then finishes with the nearest polygon it could reach.
    if (!filter->PassFilter(startPoly))
        return kNavFailure;

    // No nodes are made in this case, so lastBestNode stays null; the finishing calls compare the
    // two references before they touch it.
    if (startRef == endRef)
    {
        m_Query.status = kNavSuccess;
        return kNavSuccess;
    }

    m_NodePool->Clear();
    m_OpenList->Clear();
    // The estimate runs from the point of the start polygon nearest to the goal, not from
    // startPos, and it is the first value for lastBestNodeCost to beat.
    float closest[3];
    ClosestPointOnPoly(startRef, endPos, closest);
    const float heuristic = NavVdist(endPos, closest) * kHeuristicScale;
    NavNode* startNode = m_NodePool->GetNode(startRef);
    NavVcopy(startNode->pos, startPos);
    startNode->cost = 0;
    startNode->total = heuristic;
    startNode->parentAndFlags = kNavNodeOpen;
    startNode->id = startRef;
    m_OpenList->Push(startNode);

    m_Query.status = kNavInProgress;
    m_Query.lastBestNode = startNode;
    m_Query.lastBestNodeCost = heuristic;
    return m_Query.status;
}

// Expands up to maxIterations polygons, cheapest total first, and keeps everything needed to
// resume in the members. Returns in progress while work remains. When there is no search running,
// or an end of the path is no longer valid, it returns before doneIterations is written.
NavStatus NavMeshQuery::ContinuePathSearch(int maxIterations, int* doneIterations)
{
    if (!NavStatusInProgress(m_Query.status))
        return m_Query.status;
    // The mesh may have changed since the last slice, so both ends are checked again before their
    // references are used.
    if (!m_Mesh->IsValidPolyRef(m_Query.startRef) || !m_Mesh->IsValidPolyRef(m_Query.endRef))
    {
        m_Query.status = kNavFailure;
        return kNavFailure;
    }

    int iterations = 0;
    while (iterations < maxIterations)
    {
        // Everything reachable has been seen without popping the goal. This still counts as
        // success: lastBestNode holds the polygon with the lowest estimate, and FinishPathSearch
        // marks the path as partial.
        if (m_OpenList->Empty())
        {
            m_Query.status = kNavSuccess | (m_Query.status & kNavStatusDetailMask);
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_Query.status;
        }
        NavNode* bestNode = m_OpenList->Pop();
        ++iterations;
        // A node carries one of the two flags once it is in use; having neither is how the loop
        // below recognises a node it has just created.
        bestNode->parentAndFlags = (bestNode->parentAndFlags & ~kNavNodeOpen) | kNavNodeClosed;

        // The goal ends the search when it is popped, not when it is first reached, because a
        // cheaper way in may still turn up while it waits in the queue.
        if (bestNode->id == m_Query.endRef)
        {
            m_Query.lastBestNode = bestNode;
            m_Query.status = kNavSuccess | (m_Query.status & kNavStatusDetailMask);
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return m_Query.status;
        }

        const NavPolyRef bestRef = bestNode->id;
        const NavTile* bestTile;
        const NavPoly* bestPoly;
        // Nodes queued in an earlier slice can name polygons of a tile that has since been
        // removed, hence the checked lookup here and for the parent.
        if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(bestRef, &bestTile, &bestPoly)))
        {
            m_Query.status = kNavFailure;
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return kNavFailure;
        }
        NavPolyRef parentRef = 0;
        const NavTile* parentTile = nullptr;
        const NavPoly* parentPoly = nullptr;
        // Index 0 means no parent, which is the case for the start node.
        if (bestNode->GetParentIndex() != 0)
            parentRef = m_NodePool->GetNodeAtIndex(bestNode->GetParentIndex())->id;
        if (parentRef != 0 && NavStatusFailed(m_Mesh->GetTileAndPolyByRef(parentRef, &parentTile, &parentPoly)))
        {
            m_Query.status = kNavFailure;
            if (doneIterations != nullptr)
                *doneIterations = iterations;
            return kNavFailure;
        }

        for (uint32_t i = bestPoly->firstLink; i != kNavNullLink; i = bestTile->links[i].next)
        {
            const NavPolyRef neighbourRef = bestTile->links[i].ref;
            // Stepping straight back to the parent could not lower its cost, so that link is
            // skipped.
            if (neighbourRef == 0 || neighbourRef == parentRef)
                continue;
            const NavTile* neighbourTile;
            const NavPoly* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!m_Query.filter->PassFilter(neighbourPoly))
                continue;
            NavNode* neighbourNode = m_NodePool->GetNode(neighbourRef);
            // A full pool does not end the search. It goes on among the nodes it already has, and
            // the detail flag tells the caller that the path may be worse than the best one.
            if (neighbourNode == nullptr)
            {
                m_Query.status |= kNavOutOfNodes;
                continue;
            }
            // The crossing point is fixed when a node is first touched and is kept even if a
            // cheaper parent reaches the polygon through another edge.
            if ((neighbourNode->parentAndFlags & (kNavNodeOpen | kNavNodeClosed)) == 0)
            {
                float left[3], right[3];
                if (NavStatusFailed(GetPortalPoints(bestRef, bestPoly, bestTile, neighbourRef, neighbourPoly, neighbourTile, left, right)))
                    return kNavFailure;
                float d[3];
                NavVsub(d, right, left);
                const float lengthSqr = NavVdot(d, d);
                // The crossing is the previous position projected on the portal and held 5% away
                // from both ends. On a portal 4 units long, a projection at 0.1 becomes 0.2. A
                // portal shorter than 0.01, such as the single point of an off-mesh connection,
                // takes its left end instead.
                if (lengthSqr > 1e-4f)
                {
                    float toBest[3];
                    NavVsub(toBest, bestNode->pos, left);
                    float t = NavVdot(toBest, d) / lengthSqr;
                    t = std::min(std::max(t, 0.05f), 0.95f);
                    NavVmad(neighbourNode->pos, left, d, t);
                }
                else
                {
                    NavVcopy(neighbourNode->pos, left);
                }
            }

            // The stretch from the last crossing to this one lies in bestPoly and is charged at
            // its rate: 3 units at a rate of 2 on top of a cost of 10 make 16.
            float cost = bestNode->cost + NavVdist(neighbourNode->pos, bestNode->pos) * m_Query.filter->GetCost(bestTile, bestPoly);
            float heuristic;
            if (neighbourRef == m_Query.endRef)
            {
                // The last leg, from the crossing to the goal itself, is charged at the goal
                // polygon's rate. Nothing is left to estimate after that.
                cost += NavVdist(m_Query.endPos, neighbourNode->pos) * m_Query.filter->GetCost(neighbourTile, neighbourPoly);
                heuristic = 0;
            }
            else
            {
                float closest[3];
                ClosestPointOnPoly(neighbourRef, m_Query.endPos, closest);
                heuristic = NavVdist(m_Query.endPos, closest) * kHeuristicScale;
            }
            // Remembers the polygon nearest to the goal by estimate, so a search that cannot
            // arrive still has a sensible place to end. On a tie the earlier polygon stays.
            if (heuristic < m_Query.lastBestNodeCost)
            {
                m_Query.lastBestNodeCost = heuristic;
                m_Query.lastBestNode = neighbourNode;
            }
            const float total = cost + heuristic;
            if (neighbourNode->IsOpen() && total >= neighbourNode->total)
                continue;
            // A closed node can be reopened by a cheaper route, since the crossing points are
            // approximations and the first expansion need not have been the best.
            if (neighbourNode->IsClosed() && total >= neighbourNode->total)
                continue;

            // Read before the flags change: a node already in the queue has to be moved to its new
            // place, while a new or reopened one has to be inserted. Pushing a queued node again
            // would put it there twice.
            const bool wasOpen = neighbourNode->IsOpen();
            neighbourNode->SetParentIndex(m_NodePool->GetNodeIndex(bestNode));
            neighbourNode->id = neighbourRef;
            neighbourNode->cost = cost;
            neighbourNode->total = total;
            neighbourNode->parentAndFlags &= ~kNavNodeClosed;
            if (wasOpen)
            {
                m_OpenList->Modify(neighbourNode);
            }
            else
            {
                neighbourNode->parentAndFlags |= kNavNodeOpen;
                m_OpenList->Push(neighbourNode);
            }
        }
    }
    // The budget may run out on the very iteration that empties the queue; this saves the caller
    // another slice just to learn that.
    if (m_OpenList->Empty())
        m_Query.status = kNavSuccess | (m_Query.status & kNavStatusDetailMask);
    if (doneIterations != nullptr)
        *doneIterations = iterations;
    return m_Query.status;
}

namespace
{
// Reverses the parent chain ending at `node` in place, so the start node comes first, and returns it.
NavNode* ReverseParentChain(NavNodePool* pool, NavNode* node)
{
    // Parents lead from the goal back to the start, and the walk turns each link round: C to B to
    // A becomes A to B to C. The search tree is spoiled by this, so a chain can be extracted once
    // and the search not continued.
    NavNode* previous = nullptr;
    NavNode* current = node;
    while (current != nullptr)
    {
        NavNode* next = pool->GetNodeAtIndex(current->GetParentIndex());
        current->SetParentIndex(pool->GetNodeIndex(previous));
        previous = current;
        current = next;
    }
    return previous;
}

// Copies references from the (reversed) chain; a copy that reaches `maxPath` is reported as too small.
NavStatus CopyChain(NavNodePool* pool, NavNode* first, NavPolyRef* path, int* pathCount, int maxPath)
{
    NavStatus detail = 0;
    int n = 0;
    for (NavNode* node = first; node != nullptr; node = pool->GetNodeAtIndex(node->GetParentIndex()))
    {
        // Reached with n at 0 when maxPath is 0 or less; otherwise the check after the copy ends
        // the loop first. That check also flags an exact fit, so four polygons in a buffer of four
        // are reported as too small.
        if (n >= maxPath)
        {
            detail |= kNavBufferTooSmall;
            break;
        }
        path[n++] = node->id;
        if (n >= maxPath)
        {
            detail |= kNavBufferTooSmall;
            break;
        }
    }
    *pathCount = n;
    return detail;
}
}

// Writes the polygons from the start to the best node and clears the search, so the result can be
// taken once. A search still in progress is accepted too and yields the route to the best polygon
// so far, marked partial.
NavStatus NavMeshQuery::FinishPathSearch(NavPolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavStatusFailed(m_Query.status))
    {
        std::memset(&m_Query, 0, sizeof(m_Query));
        return kNavFailure;
    }
    if (m_Query.startRef == m_Query.endRef)
    {
        if (maxPath > 0)
        {
            path[0] = m_Query.startRef;
            *pathCount = 1;
        }
    }
    else
    {
        if (m_Query.lastBestNode->id != m_Query.endRef)
            m_Query.status |= kNavPartialResult;
        NavNode* first = ReverseParentChain(m_NodePool, m_Query.lastBestNode);
        m_Query.status |= CopyChain(m_NodePool, first, path, pathCount, maxPath);
    }
    // Detail bits, such as running out of nodes or a short buffer, are saved before the state is
    // wiped and then returned along with success.
    const NavStatus detail = m_Query.status & kNavStatusDetailMask;
    std::memset(&m_Query, 0, sizeof(m_Query));
    return kNavSuccess | detail;
}

// Ends the path on the existing corridor rather than near the goal, so a corridor can be repaired
// from a search that was cut short. Fails when none of the existing polygons was touched by the
// search.
NavStatus NavMeshQuery::FinishPathSearchPartial(const NavPolyRef* existing, int existingCount, NavPolyRef* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (existingCount <= 0)
        return kNavFailure;
    if (NavStatusFailed(m_Query.status))
    {
        std::memset(&m_Query, 0, sizeof(m_Query));
        return kNavFailure;
    }
    if (m_Query.startRef == m_Query.endRef)
    {
        if (maxPath > 0)
        {
            path[0] = m_Query.startRef;
            *pathCount = 1;
        }
    }
    else
    {
        NavNode* node = nullptr;
        // Goes backwards to keep as much of the corridor as possible: for A, B, C, D with nodes
        // for the first three, the path is built to C.
        for (int i = existingCount - 1; i >= 0; --i)
        {
            node = m_NodePool->FindNode(existing[i]);
            if (node != nullptr)
                break;
        }
        if (node == nullptr)
            return kNavFailure;
        NavNode* first = ReverseParentChain(m_NodePool, node);
        m_Query.status |= CopyChain(m_NodePool, first, path, pathCount, maxPath);
    }
    const NavStatus detail = m_Query.status & kNavStatusDetailMask;
    std::memset(&m_Query, 0, sizeof(m_Query));
    return kNavSuccess | detail;
}

// ---- Points and heights ----

NavStatus NavMeshQuery::FindNearestPoly(const float* center, const float* extents, const NavQueryFilter* filter, NavPolyRef* nearestRef,
                                        float* nearestPt) const
{
    // Takes the polygon whose nearest point has the smallest 3D distance, so height counts and a
    // floor directly below can lose to a ledge beside the point. Returns success even when nothing
    // is found; nearestRef is then 0 and nearestPt is left alone.
    float boxMin[3], boxMax[3];
    NavVsub(boxMin, center, extents);
    NavVadd(boxMax, center, extents);
    float best = kNavLargestFloat;
    NavPolyRef bestRef = 0;
    float bestPoint[3] = {0, 0, 0};

    // Tests the ground polygons of one tile, through its bounding tree when it has one, and keeps
    // the best over all tiles visited so far.
    auto processTile = [&](const NavTile* tile) {
        const NavPolyRef base = m_Mesh->GetPolyRefBase(tile);
        auto test = [&](int index) {
            const NavPoly* poly = &tile->polys[index];
            if (!filter->PassFilter(poly))
                return;
            float closest[3];
            ClosestPointOnPolyInTile(tile, poly, base | static_cast<NavPolyRef>(index), center, closest);
            const float d = NavVdistSqr(closest, center);
            if (d < best)
            {
                best = d;
                NavVcopy(bestPoint, closest);
                bestRef = base | static_cast<NavPolyRef>(index);
            }
        };
        if (tile->bvTree != nullptr)
        {
            TiledNavMesh::VisitTreeLeaves(tile, boxMin, boxMax, test);
        }
        else
        {
            for (int i = 0; i < tile->header->polyCount; ++i)
            {
                if (!tile->polys[i].IsOffMeshConnection())
                    test(i);
            }
        }
        // Nothing farther than the best hit can win, so the box shrinks to that distance: a hit 2
        // units away cuts a half size of 10 down to 2.
        if (best != kNavLargestFloat)
        {
            const float r = std::sqrt(best);
            for (int axis = 0; axis < 3; ++axis)
            {
                boxMin[axis] = std::max(boxMin[axis], center[axis] - r);
                boxMax[axis] = std::min(boxMax[axis], center[axis] + r);
            }
        }
    };

    const NavTile* tiles[32];
    int cx, cy;
    // The tile under the centre goes first, since it is likely to hold the nearest polygon. The
    // cell range is worked out from the box it has shrunk, which often leaves no other cells to
    // visit.
    m_Mesh->CalcTileLoc(center, &cx, &cy);
    int count = m_Mesh->GetTilesAt(cx, cy, tiles, 32);
    // The bound keeps the loop within the array of 32, whatever count comes back.
    for (int i = 0; i < std::min(count, 32); ++i)
        processTile(tiles[i]);

    int minx, miny, maxx, maxy;
    m_Mesh->CalcTileLoc(boxMin, &minx, &miny);
    m_Mesh->CalcTileLoc(boxMax, &maxx, &maxy);
    // Only cells that hold tiles are visited, however large the box.
    int cellMinX, cellMinY, cellMaxX, cellMaxY;
    // With no tiles there are no cell bounds; the inverted range makes the test below skip the
    // scan.
    if (!m_Mesh->GetTileCellBounds(&cellMinX, &cellMinY, &cellMaxX, &cellMaxY))
        maxy = miny - 1;
    const int loopMinX = std::max(minx, cellMinX), loopMaxX = std::min(maxx, cellMaxX);
    const int loopMinY = std::max(miny, cellMinY), loopMaxY = std::min(maxy, cellMaxY);
    // When the box lies within the centre cell, that cell has already been done.
    if (!((minx == cx && miny == cy && maxx == cx && maxy == cy) || maxy < miny))
    {
        for (int y = loopMinY; y <= loopMaxY; ++y)
        {
            for (int x = loopMinX; x <= loopMaxX; ++x)
            {
                if (x == cx && y == cy)
                    continue;
                count = m_Mesh->GetTilesAt(x, y, tiles, 32);
                for (int i = 0; i < std::min(count, 32); ++i)
                    processTile(tiles[i]);
            }
        }
    }
    if (nearestRef != nullptr)
        *nearestRef = bestRef;
    if (nearestPt != nullptr && bestRef != 0)
        NavVcopy(nearestPt, bestPoint);
    return kNavSuccess;
}

// Finds the nearest point in x and z first and looks up the height afterwards. A position over the
// polygon keeps its x and z; one outside moves to the nearest edge.
void NavMeshQuery::ClosestPointOnPolyInTile(const NavTile* tile, const NavPoly* poly, NavPolyRef ref, const float* pos, float* closest) const
{
    float verts[kNavMaxVertsPerPoly * 3] = {};
    float edgeDistances[kNavMaxVertsPerPoly];
    float edgeParameters[kNavMaxVertsPerPoly];
    const int nv = poly->vertCount;
    CopyPolyVerts(tile, poly, verts);
    NavVcopy(closest, pos);
    if (!PolygonEdgeDistances2D(pos, verts, nv, edgeDistances, edgeParameters))
    {
        float minDistance = edgeDistances[0];
        int minEdge = 0;
        for (int i = 1; i < nv; ++i)
        {
            if (edgeDistances[i] < minDistance)
            {
                minDistance = edgeDistances[i];
                minEdge = i;
            }
        }
        // Edge i runs from vertex i to the next, and the parameter from the distance test places
        // the point on it without a second projection.
        NavVlerp(closest, &verts[minEdge * 3], &verts[((minEdge + 1) % nv) * 3], edgeParameters[minEdge]);
    }
    // If neither lookup gives a height, y stays as it was: that of pos when inside, that of the
    // edge when outside. The fan over the polygon's corners is a fallback for tiles with a height
    // mesh.
    float h = closest[1];
    if (GetPolyHeight(ref, closest, &h) == kNavSuccess)
        closest[1] = h;
    else if ((tile->header->flags & 0xFF & kNavTileHasHeightMesh) != 0 && GetPolyFanHeight(tile, poly, closest, &h) == kNavSuccess)
        closest[1] = h;
}

// For ground polygons this is the surface point. A connection has no area, so the result is
// whichever of its two ends is nearer in 3D, the second one on a tie.
NavStatus NavMeshQuery::ClosestPointOnPoly(NavPolyRef ref, const float* pos, float* closest) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) || tile == nullptr)
        return kNavFailure | kNavInvalidParam;
    if (!poly->IsOffMeshConnection())
    {
        ClosestPointOnPolyInTile(tile, poly, ref, pos, closest);
        return kNavSuccess;
    }
    const float* v0 = &tile->verts[poly->verts[0] * 3];
    const float* v1 = &tile->verts[poly->verts[1] * 3];
    NavVcopy(closest, NavVdistSqr(pos, v0) < NavVdistSqr(pos, v1) ? v0 : v1);
    return kNavSuccess;
}

// A position over the polygon comes back unchanged, its height included, so the result lies on the
// border only for positions outside. No surface height is looked up: y is interpolated along the
// edge.
NavStatus NavMeshQuery::ClosestPointOnPolyBoundary(NavPolyRef ref, const float* pos, float* closest) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    float verts[kNavMaxVertsPerPoly * 3];
    float edgeDistances[kNavMaxVertsPerPoly];
    float edgeParameters[kNavMaxVertsPerPoly];
    const int nv = poly->vertCount;
    CopyPolyVerts(tile, poly, verts);
    if (PolygonEdgeDistances2D(pos, verts, nv, edgeDistances, edgeParameters))
    {
        NavVcopy(closest, pos);
        return kNavSuccess;
    }
    float minDistance = edgeDistances[0];
    int minEdge = 0;
    for (int i = 1; i < nv; ++i)
    {
        if (edgeDistances[i] < minDistance)
        {
            minDistance = edgeDistances[i];
            minEdge = i;
        }
    }
    NavVlerp(closest, &verts[minEdge * 3], &verts[((minEdge + 1) % nv) * 3], edgeParameters[minEdge]);
    return kNavSuccess;
}

// Has three sources of height: the two ends of a connection, an installed height query, or the
// detail triangles. height may be null when the caller just wants the status.
NavStatus NavMeshQuery::GetPolyHeight(NavPolyRef ref, const float* pos, float* height) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    if (poly->IsOffMeshConnection())
    {
        if (height == nullptr)
            return kNavSuccess;
        const float* v0 = &tile->verts[poly->verts[0] * 3];
        const float* v1 = &tile->verts[poly->verts[1] * 3];
        const float d0 = NavVdist(pos, v0);
        const float d1 = NavVdist(pos, v1);
        // Weighs the ends by distance: 1 unit from an end at height 0 and 3 units from one at
        // height 4 gives u = 0.25 and height 1. The guard covers a connection whose ends both
        // coincide with pos.
        const float u = d0 + d1 > 0 ? d0 / (d0 + d1) : 0.0f;
        *height = v0[1] + (v1[1] - v0[1]) * u;
        return kNavSuccess;
    }
    // An installed height query replaces the detail triangles altogether, and its value is written
    // even when its status reports failure, so callers have to check the status.
    if (m_HeightQuery != nullptr)
    {
        float h = 0;
        const NavStatus status = m_HeightQuery->getHeight(ref, pos, &h);
        if (height != nullptr)
            *height = h;
        return status;
    }
    return GetDetailHeight(ref, pos, height);
}

// Tests the polygon's detail triangles in x and z and interpolates the height in the one that
// contains pos. Fails for connections, which have no detail surface, and for positions that no
// triangle covers.
NavStatus NavMeshQuery::GetDetailHeight(NavPolyRef ref, const float* pos, float* height) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) || poly->IsOffMeshConnection())
        return kNavFailure | kNavInvalidParam;
    const int index = PolyIndex(tile, poly);
    const NavPolyDetail* detail = &tile->detailMeshes[index];
    const bool heightMesh = (tile->header->flags & 0xFF & kNavTileHasHeightMesh) != 0;
    bool hit = false;
    float highest = -kNavLargestFloat;
    for (int j = 0; j < detail->triCount; ++j)
    {
        // Each triangle takes 8 bytes, of which the first three 16-bit values are its corner
        // indices.
        const uint16_t* tri = reinterpret_cast<const uint16_t*>(tile->detailTris + (detail->triBase + j) * 8);
        float h;
        if (!TriangleHeightAt(pos, DetailVertex(tile, poly, detail, tri[0]), DetailVertex(tile, poly, detail, tri[1]),
                              DetailVertex(tile, poly, detail, tri[2]), h))
            continue;
        // On a plain tile the first triangle hit decides. On one with a height mesh several
        // triangles can lie over the same spot, so all are tested and the highest surface wins.
        if (!heightMesh)
        {
            if (height != nullptr)
                *height = h;
            return kNavSuccess;
        }
        if (!hit || h > highest)
            highest = h;
        hit = true;
    }
    if (!hit)
        return kNavFailure | kNavInvalidParam;
    if (height != nullptr)
        *height = highest;
    return kNavSuccess;
}

// Splits the polygon into triangles that share vertex 0, so a quad gives 0-1-2 and 0-2-3. It is
// coarser than the detail surface, but needs nothing beyond the polygon's own corners.
NavStatus NavMeshQuery::GetPolyFanHeight(const NavTile* tile, const NavPoly* poly, const float* pos, float* height) const
{
    if (height == nullptr)
        return kNavFailure | kNavInvalidParam;
    const float* v0 = &tile->verts[poly->verts[0] * 3];
    for (int i = 2; i < poly->vertCount; ++i)
    {
        if (TriangleHeightAt(pos, v0, &tile->verts[poly->verts[i - 1] * 3], &tile->verts[poly->verts[i] * 3], *height))
            return kNavSuccess;
    }
    return kNavFailure;
}

// Resolves and checks both references before it hands over to the overload below, which trusts the
// pointers it receives. The types tell FindStraightPath when a portal leads into a connection.
NavStatus NavMeshQuery::GetPortalPoints(NavPolyRef from, NavPolyRef to, float* left, float* right, unsigned char* fromType,
                                        unsigned char* toType) const
{
    const NavTile *fromTile, *toTile;
    const NavPoly *fromPoly, *toPoly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(from, &fromTile, &fromPoly)))
        return kNavFailure | kNavInvalidParam;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(to, &toTile, &toPoly)))
        return kNavFailure | kNavInvalidParam;
    if (fromType != nullptr)
        *fromType = fromPoly->GetType();
    if (toType != nullptr)
        *toType = toPoly->GetType();
    return GetPortalPoints(from, fromPoly, fromTile, to, toPoly, toTile, left, right);
}

// Finds the stretch of edge through which one polygon leads into the other. Fails when no link
// joins them, which happens if the mesh has changed under a stored corridor.
NavStatus NavMeshQuery::GetPortalPoints(NavPolyRef from, const NavPoly* fromPoly, const NavTile* fromTile, NavPolyRef to, const NavPoly* toPoly,
                                        const NavTile* toTile, float* left, float* right) const
{
    const NavPolyLink* link = nullptr;
    for (uint32_t i = fromPoly->firstLink; i != kNavNullLink; i = fromTile->links[i].next)
    {
        if (fromTile->links[i].ref == to)
        {
            link = &fromTile->links[i];
            break;
        }
    }
    if (link == nullptr)
        return kNavFailure | kNavInvalidParam;

    if (fromPoly->IsOffMeshConnection())
    {
        // On a connection the link's edge is the number of an end point rather than of an edge,
        // and the portal shrinks to that point.
        if (link->edge >= fromPoly->vertCount)
            return kNavFailure | kNavInvalidParam;
        const float* v = &fromTile->verts[fromPoly->verts[link->edge] * 3];
        NavVcopy(left, v);
        NavVcopy(right, v);
        return kNavSuccess;
    }
    if (toPoly->IsOffMeshConnection())
    {
        // Going from ground into a connection, the ground polygon's link does not say which end is
        // meant, so the link leading back is looked up.
        for (uint32_t i = toPoly->firstLink; i != kNavNullLink; i = toTile->links[i].next)
        {
            if (toTile->links[i].ref == from)
            {
                if (toTile->links[i].edge >= toPoly->vertCount)
                    break;
                const float* v = &toTile->verts[toPoly->verts[toTile->links[i].edge] * 3];
                NavVcopy(left, v);
                NavVcopy(right, v);
                return kNavSuccess;
            }
        }
        return kNavFailure | kNavInvalidParam;
    }
    const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % fromPoly->vertCount] * 3];
    NavVcopy(left, v0);
    NavVcopy(right, v1);
    // A link across a tile border may cover part of the edge, stored in steps of 1/255. With bmin
    // 51 and bmax 204 on an edge 10 long, the portal runs from 2 to 8.
    if (link->side != 0xFF && (link->bmin != 0 || link->bmax != 255))
    {
        const float s = 1.0f / 255.0f;
        const float tmin = std::max(0.0f, link->bmin * s);
        const float tmax = std::min(1.0f, link->bmax * s);
        NavVlerp(left, v0, v1, tmin);
        NavVlerp(right, v0, v1, tmax);
    }
    return kNavSuccess;
}

// A reference that no longer resolves gives 0xFFFF, which looks like all sixteen low flags set
// rather than none.
uint32_t NavMeshQuery::GetPolyFlags(NavPolyRef ref) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)))
        return 0xFFFF;
    return poly->flags;
}

// The lookup comes first, because poly is not set for the filter when it fails.
bool NavMeshQuery::IsPolyPassable(NavPolyRef ref, const NavQueryFilter* filter) const
{
    const NavTile* tile;
    const NavPoly* poly;
    return !NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) && filter->PassFilter(poly);
}

// ---- Surface queries ----

NavStatus NavMeshQuery::FindStraightPath(const float* startPos, const float* endPos, const NavPolyRef* path, int pathSize, float* straightPath,
                                         unsigned char* straightPathFlags, NavPolyRef* straightPathRefs, int* straightPathCount,
                                         int maxStraightPath) const
{
    *straightPathCount = 0;
    // Pulls a string through the corridor: a funnel of two sides is narrowed portal by portal, and
    // a corner is written where one side crosses the other. Needs at least one polygon and room
    // for one point; the first output is the start itself.
    if (pathSize <= 0 || path[0] == 0 || maxStraightPath <= 0)
        return kNavFailure | kNavInvalidParam;

    int n = 0;
    // Does no bounds check. Callers keep index below maxStraightPath, which holds because
    // appendCorner ends the path as soon as the buffer is full.
    auto store = [&](int index, const float* pos, unsigned char flag, NavPolyRef ref) {
        NavVcopy(&straightPath[index * 3], pos);
        if (straightPathFlags != nullptr)
            straightPathFlags[index] = flag;
        if (straightPathRefs != nullptr)
            straightPathRefs[index] = ref;
    };
    store(0, startPos, kNavStraightPathStart, path[0]);
    n = 1;
    if (maxStraightPath == 1)
    {
        *straightPathCount = 1;
        return kNavSuccess | kNavBufferTooSmall;
    }

    // Appends a corner, or retags the last one it equals; true when the path ends there.
    auto appendCorner = [&](const float* apex, NavPolyRef ref, unsigned char type, NavStatus& result) {
        // A reference of 0 marks the end of the path, because the last portal is the goal itself
        // and no polygon lies beyond it.
        const unsigned char flag = ref == 0 ? kNavStraightPathEnd : (type == kNavPolyTypeOffMeshConnection ? kNavStraightPathOffMeshConnection : 0);
        if (!NavVequal(&straightPath[(n - 1) * 3], apex))
        {
            store(n, apex, flag, ref);
            ++n;
            if (flag == kNavStraightPathEnd || n >= maxStraightPath)
            {
                *straightPathCount = n;
                result = kNavSuccess | (n >= maxStraightPath ? kNavBufferTooSmall : 0);
                return true;
            }
        }
        else
        {
            // The corner falls on the point stored last, so that point takes over the new flag and
            // reference instead of being stored twice. This matters for a connection that begins
            // right at the start, whose flag would otherwise be lost.
            if (straightPathFlags != nullptr)
                straightPathFlags[n - 1] = flag;
            if (straightPathRefs != nullptr)
                straightPathRefs[n - 1] = ref;
        }
        return false;
    };

    if (pathSize > 1)
    {
        // The funnel starts closed, with both sides on the start. leftIndex and rightIndex
        // remember the portal that last set each side, which is where the scan resumes after a
        // corner.
        float portalApex[3], portalLeft[3], portalRight[3];
        NavVcopy(portalApex, startPos);
        NavVcopy(portalLeft, portalApex);
        NavVcopy(portalRight, portalApex);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        unsigned char leftPolyType = 0, rightPolyType = 0;
        NavPolyRef leftPolyRef = path[0], rightPolyRef = path[0];
        // The apex moves to a funnel side and the funnel restarts there; true when the path ends.
        auto moveApex = [&](const float* corner, int cornerIndex, NavPolyRef ref, unsigned char type, NavStatus& result) {
            NavVcopy(portalApex, corner);
            apexIndex = cornerIndex;
            if (appendCorner(portalApex, ref, type, result))
                return true;
            NavVcopy(portalLeft, portalApex);
            NavVcopy(portalRight, portalApex);
            leftIndex = apexIndex;
            rightIndex = apexIndex;
            return false;
        };

        for (int i = 0; i < pathSize; ++i)
        {
            float left[3], right[3];
            unsigned char fromType = 0, toType = 0;
            if (i + 1 < pathSize)
            {
                // The corridor is broken here. The path ends at the point of the last good polygon
                // nearest to the goal, without an end flag, so a caller can tell that it does not
                // arrive.
                if (NavStatusFailed(GetPortalPoints(path[i], path[i + 1], left, right, &fromType, &toType)))
                {
                    float closestEnd[3];
                    if (NavStatusFailed(ClosestPointOnPolyBoundary(path[i], endPos, closestEnd)))
                        return kNavFailure | kNavInvalidParam;
                    store(n, closestEnd, 0, path[i]);
                    ++n;
                    *straightPathCount = n;
                    return kNavSuccess;
                }
                // The start stands on the first portal, within 0.001, where the areas are too
                // close to zero for their sign to guide the funnel.
                if (i == 0 && SegmentDistanceSqr2D(portalApex, left, right) < 1.0000001e-6f)
                    continue;
            }
            else
            {
                // The goal acts as a last portal of no width, which forces out the corners still
                // pending.
                NavVcopy(left, endPos);
                NavVcopy(right, endPos);
                fromType = toType = kNavPolyTypeGround;
            }

            // Zero or less means that the new right point does not widen the funnel. It is taken
            // if the funnel is still closed on that side or the point has not crossed the left
            // side; otherwise the path must bend round the left corner.
            if (NavTriArea2D(portalApex, portalRight, right) <= 0.0f)
            {
                if (NavVequal(portalApex, portalRight) || NavTriArea2D(portalApex, portalLeft, right) > 0.0f)
                {
                    NavVcopy(portalRight, right);
                    rightPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    rightPolyType = toType;
                    rightIndex = i;
                }
                else
                {
                    NavStatus result;
                    if (moveApex(portalLeft, leftIndex, leftPolyRef, leftPolyType, result))
                        return result;
                    // Goes back to the portal that set the corner, and the loop's increment moves
                    // on to the next. Portals in between are scanned again, since they were judged
                    // from the old apex.
                    i = apexIndex;
                    continue;
                }
            }

            // The mirror image for the left side: when the new left point crosses the right side,
            // the right corner joins the path.
            if (NavTriArea2D(portalApex, portalLeft, left) >= 0.0f)
            {
                if (NavVequal(portalApex, portalLeft) || NavTriArea2D(portalApex, portalRight, left) < 0.0f)
                {
                    NavVcopy(portalLeft, left);
                    leftPolyRef = i + 1 < pathSize ? path[i + 1] : 0;
                    leftPolyType = toType;
                    leftIndex = i;
                }
                else
                {
                    NavStatus result;
                    if (moveApex(portalRight, rightIndex, rightPolyRef, rightPolyType, result))
                        return result;
                    i = apexIndex;
                    continue;
                }
            }
        }
    }

    // The last stored point is already the goal, so it is overwritten by one that carries the end
    // flag. When start and goal coincide, the path is that one point, flagged as the end.
    if (NavVequal(&straightPath[(n - 1) * 3], endPos))
        --n;
    if (n < maxStraightPath)
    {
        store(n, endPos, kNavStraightPathEnd, 0);
        ++n;
    }
    *straightPathCount = n;
    return kNavSuccess | (n >= maxStraightPath ? kNavBufferTooSmall : 0);
}

NavStatus NavMeshQuery::MoveAlongSurface(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter,
                                         float* resultPos, NavPolyRef* visited, int* visitedCount, int maxVisited) const
{
    *visitedCount = 0;
    // Spreads out from the start polygon towards endPos and stops where passable ground ends. The
    // y of the result is that of endPos or of an edge, not a surface height, so a caller that
    // needs one has to look it up.
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    const NavTile* startTile;
    const NavPoly* startPoly;
    m_Mesh->GetTileAndPolyByRefUnsafe(startRef, &startTile, &startPoly);
    if (!filter->PassFilter(startPoly))
        return kNavFailure;

    NavNode* stack[kMaxLocalStack];
    int stackSize = 0;
    m_TinyNodePool->Clear();
    NavNode* startNode = m_TinyNodePool->GetNode(startRef);
    startNode->cost = 0;
    startNode->total = 0;
    // Closed means already queued here, so no polygon enters the queue twice.
    startNode->parentAndFlags = kNavNodeClosed;
    startNode->id = startRef;
    stack[stackSize++] = startNode;

    float bestPos[3];
    NavVcopy(bestPos, startPos);
    float bestDistance = kNavLargestFloat;
    NavNode* bestNode = nullptr;
    float searchPos[3];
    // Limits the search to a circle around the middle of the move, just large enough to hold both
    // ends: for a move of 4 units, radius 2.001. Polygons whose connecting edge lies outside it
    // cannot help a straight move.
    NavVlerp(searchPos, startPos, endPos, 0.5f);
    const float searchRadius = NavVdist(startPos, endPos) * 0.5f + 0.001f;
    const float searchRadiusSqr = searchRadius * searchRadius;
    float verts[kNavMaxVertsPerPoly * 3];

    while (stackSize > 0)
    {
        // Takes the oldest entry, so polygons are visited in order of their steps from the start.
        NavNode* current = stack[0];
        for (int i = 0; i + 1 < stackSize; ++i)
            stack[i] = stack[i + 1];
        --stackSize;

        const NavTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(current->id, &tile, &poly);
        const int nv = poly->vertCount;
        CopyPolyVerts(tile, poly, verts);
        // The goal lies in a polygon that can be reached, so the move succeeds in full and nothing
        // nearer can be found.
        if (PointInConvexPolygon2D(endPos, verts, nv))
        {
            bestNode = current;
            NavVcopy(bestPos, endPos);
            break;
        }

        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            NavPolyRef neighbours[8];
            int neighbourCount = 0;
            // An edge on a tile border can have several neighbours, which are found through the
            // links. An inner edge has at most one, stored as its index plus 1, so that 0 can mean
            // a wall.
            if ((poly->neis[j] & kNavExternalLink) != 0)
            {
                for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
                {
                    const NavPolyLink& link = tile->links[k];
                    if (link.edge != j || link.ref == 0)
                        continue;
                    const NavTile* neighbourTile;
                    const NavPoly* neighbourPoly;
                    m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &neighbourTile, &neighbourPoly);
                    if (filter->PassFilter(neighbourPoly) && neighbourCount < 8)
                        neighbours[neighbourCount++] = link.ref;
                }
            }
            else if (poly->neis[j] != 0)
            {
                const uint32_t index = poly->neis[j] - 1u;
                const NavPolyRef ref = m_Mesh->GetPolyRefBase(tile) | index;
                if (filter->PassFilter(&tile->polys[index]))
                    neighbours[neighbourCount++] = ref;
            }

            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            float t;
            const float distanceSqr = SegmentDistanceSqr2D(endPos, vj, vi, t);
            // Edges that lead on count as well as walls. Such a point holds until a polygon beyond
            // it offers a nearer one or contains the goal. Starting from the largest float, the
            // first edge is accepted whatever its distance.
            if (distanceSqr < bestDistance)
            {
                NavVlerp(bestPos, vj, vi, t);
                bestDistance = distanceSqr;
                bestNode = current;
            }
            for (int k = 0; k < neighbourCount; ++k)
            {
                NavNode* neighbourNode = m_TinyNodePool->GetNode(neighbours[k]);
                // No node left in the small pool, or already queued.
                if (neighbourNode == nullptr || neighbourNode->IsClosed())
                    continue;
                if (SegmentDistanceSqr2D(searchPos, vj, vi) > searchRadiusSqr)
                    continue;
                if (stackSize < kMaxLocalStack)
                {
                    neighbourNode->SetParentIndex(m_TinyNodePool->GetNodeIndex(current));
                    neighbourNode->parentAndFlags |= kNavNodeClosed;
                    stack[stackSize++] = neighbourNode;
                }
            }
        }
    }

    NavStatus detail = 0;
    NavVcopy(resultPos, bestPos);
    if (bestNode != nullptr)
    {
        // The visited list is the chain of polygons from the start to the one that holds the
        // result, not everything searched, so a corridor can be updated from it.
        NavNode* first = ReverseParentChain(m_TinyNodePool, bestNode);
        detail = CopyChain(m_TinyNodePool, first, visited, visitedCount, maxVisited);
    }
    return kNavSuccess | detail;
}

NavStatus NavMeshQuery::Raycast(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter, float* t,
                                float* hitNormal, uint32_t* hitFlags, float* cost) const
{
    // A failed cast reads as one that reached nothing: callers such as the crowd's shortcut test
    // look at the fraction without the status.
    *t = 0;
    *cost = 0;
    *hitFlags = 0;
    NavVset(hitNormal, 0, 0, 0);
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    // Walks the ray in x and z through linked polygons, adding up the length in each times its
    // area cost. If start and end coincide no edge is crossed, so the cast succeeds at once with
    // fraction 1.
    const float dirx = endPos[0] - startPos[0];
    const float dirz = endPos[2] - startPos[2];
    const float lengthSqr = dirx * dirx + dirz * dirz;
    const float length = std::sqrt(lengthSqr);

    NavPolyRef current = startRef;
    for (int step = 0; current != 0 && step < kMaxRayWalkSteps; ++step)
    {
        const NavTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(current, &tile, &poly);
        // The ray has entered a polygon that the filter refuses. Its flags go out, while the
        // fraction and normal still describe the edge crossed to get here; if it is the start
        // polygon, both are zero.
        if (!filter->PassFilter(poly))
        {
            *hitFlags = poly->flags;
            break;
        }
        float exit = 1.0f;
        NavPolyRef next = 0;
        // The length charged if the ray ends in this polygon: at fraction 0.4 of a ray of 10, the
        // remaining 6.
        float travelled = (1.0f - *t) * length;
        const int nv = poly->vertCount;
        // side tells on which side of the ray's line a corner lies, and along how far it lies in
        // the ray's direction; both are scaled by the ray's length.
        auto side = [&](const float* v) { return (v[2] - startPos[2]) * dirx - (v[0] - startPos[0]) * dirz; };
        auto along = [&](const float* v) { return (v[0] - startPos[0]) * dirx + (v[2] - startPos[2]) * dirz; };
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float* vj = &tile->verts[poly->verts[j] * 3];
            const float* vi = &tile->verts[poly->verts[i] * 3];
            const float sj = side(vj), si = side(vi);
            // Only a change from positive to negative is an exit with this winding, so the edge
            // through which the ray came in is not taken. The small thresholds ignore an edge that
            // runs along the ray.
            const bool crossed = (sj > 1e-4f && si <= 0) || (sj >= 0 && si < -1e-4f);
            if (!crossed)
                continue;
            // Where side would be 0 on the edge, as a fraction of the ray: for a ray 10 long and
            // an edge across it at 4, along is 40 at both corners, and 40 / 100 = 0.4.
            const float s = (along(vi) * sj - si * along(vj)) / (sj - si) / lengthSqr;
            // When the ray leaves through a corner, two edges can give the same fraction; the
            // second is taken if the first led nowhere, so the ray does not stop at a corner that
            // has a way through.
            if (s < exit || (s == exit && next == 0))
            {
                next = 0;
                for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
                {
                    if (tile->links[k].edge == j)
                    {
                        next = tile->links[k].ref;
                        break;
                    }
                }
                NavVset(hitNormal, vi[2] - vj[2], 0, vj[0] - vi[0]);
                exit = s;
                travelled = (s - *t) * length;
            }
        }
        *cost += travelled * filter->GetAreaCost(poly->GetArea());
        // An exit this close to the end counts as having arrived, so a wall exactly at the target
        // is not reported as a hit.
        if (exit > 0.9999f)
        {
            *t = 1.0f;
            NavVset(hitNormal, 0, 0, 0);
            return kNavSuccess;
        }
        *t = std::max(0.0f, exit);
        // A wall gives 0 and ends the walk, with the fraction at the wall and hitFlags still 0.
        current = next;
    }
    // A ray stopped before crossing any edge has no wall to face: its normal stays zero.
    const float normalLength = NavVlen(hitNormal);
    if (normalLength > 0)
        NavVscale(hitNormal, hitNormal, 1.0f / normalLength);
    return kNavSuccess;
}

NavStatus NavMeshQuery::RaycastVisited(NavPolyRef startRef, const float* startPos, const float* endPos, const NavQueryFilter* filter, float* t,
                                       float* hitPos, float* hitNormal, NavPolyRef* path, int* pathCount, int maxPath) const
{
    *t = 0;
    if (pathCount != nullptr)
        *pathCount = 0;
    // Walks like Raycast, but lists the polygons passed and finds the exact hit point. A fraction
    // equal to the largest float means that the end was reached; hitPos is written only at a wall.
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    NavVset(hitNormal, 0, 0, 0);
    NavStatus status = kNavSuccess;
    int n = 0;
    NavPolyRef current = startRef;
    float verts[kNavMaxVertsPerPoly * 3];
    for (int step = 0; current != 0 && step < kMaxRayWalkSteps; ++step)
    {
        const NavTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(current, &tile, &poly);
        const int nv = poly->vertCount;
        CopyPolyVerts(tile, poly, verts);
        float tmin, tmax;
        int segMin, segMax;
        const bool overlap = IntersectSegmentPolygon2D(startPos, endPos, verts, nv, tmin, tmax, segMin, segMax);
        // The ray misses a polygon that the links led to, so the walk stops with what it has
        // gathered so far.
        if (segMax != -1 && !overlap)
        {
            if (pathCount != nullptr)
                *pathCount = n;
            return status;
        }
        *t = std::max(*t, tmax);
        // A full list does not stop the ray: the fraction and hit remain exact, and the flag says
        // that the list is cut short.
        if (n < maxPath)
            path[n++] = current;
        else
            status |= kNavBufferTooSmall;
        // There is no exit edge, so the ray ends inside this polygon.
        if (segMax == -1)
        {
            *t = kNavLargestFloat;
            if (pathCount != nullptr)
                *pathCount = n;
            return status;
        }

        NavPolyRef next = 0;
        for (uint32_t k = poly->firstLink; k != kNavNullLink && next == 0; k = tile->links[k].next)
        {
            const NavPolyLink& link = tile->links[k];
            if (link.edge != segMax)
                continue;
            const NavTile* nextTile;
            const NavPoly* nextPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &nextTile, &nextPoly);
            // Connections are not surface that a ray can cross. The others are tested by the
            // include flags alone, not by the whole filter.
            if (nextPoly->IsOffMeshConnection() || (filter->GetIncludeFlags() & nextPoly->flags) == 0)
                continue;
            // The link spans the whole edge, so there is no need to check where on it the ray
            // crosses.
            if (link.side == 0xFF || (link.bmin == 0 && link.bmax == 255))
            {
                next = link.ref;
                break;
            }
            const float* left = &verts[link.edge * 3];
            const float* right = &verts[((link.edge + 1) % nv) * 3];
            const float s = 1.0f / 255.0f;
            int axis;
            // Picks the coordinate that varies along the tile border for this side, so the
            // crossing can be compared in one dimension.
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            else
                continue;
            // The covered stretch in world units: on an edge from z 0 to z 10, bmin 51 and bmax
            // 102 give 2 to 4, so a ray crossing at z 3 goes through. The ends are swapped if the
            // edge runs downwards.
            float lmin = left[axis] + (right[axis] - left[axis]) * (link.bmin * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link.bmax * s);
            if (lmin > lmax)
                std::swap(lmin, lmax);
            const float x = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (x >= lmin && x <= lmax)
                next = link.ref;
        }

        if (next == 0)
        {
            // Nothing leads on from this edge, so it is a wall. The normal is the edge turned by a
            // quarter and points back into the polygon the ray came from.
            const float* va = &verts[segMax * 3];
            const float* vb = &verts[((segMax + 1) % nv) * 3];
            const float dx = vb[0] - va[0];
            const float dz = vb[2] - va[2];
            const float edgeLengthSqr = dx * dx + dz * dz;
            const float edgeLength = std::sqrt(edgeLengthSqr);
            if (edgeLength > 0)
                NavVset(hitNormal, dz / edgeLength, 0, -dx / edgeLength);
            NavVlerp(hitPos, startPos, endPos, *t);
            // Takes the height from the wall's edge at the hit, since the straight line between
            // the two ends may run above or below the ground.
            if (edgeLengthSqr > 0)
                hitPos[1] = va[1] + ((hitPos[0] - va[0]) * dx + (hitPos[2] - va[2]) * dz) / edgeLengthSqr * (vb[1] - va[1]);
            if (pathCount != nullptr)
                *pathCount = n;
            return status;
        }
        current = next;
    }
    if (pathCount != nullptr)
        *pathCount = n;
    return status;
}

NavStatus NavMeshQuery::FindLocalNeighbourhood(NavPolyRef startRef, const float* centerPos, float radius, const NavQueryFilter* filter,
                                               NavPolyRef* resultRef, NavPolyRef* resultParent, int* resultCount, int maxResult) const
{
    *resultCount = 0;
    // Collects the polygons around a point such that those kept do not overlap in x and z, so the
    // result can be treated as a flat map even where floors lie above each other. The start comes
    // first, and parents, if asked for, name the polygon each was reached from.
    if (startRef == 0 || !m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure | kNavInvalidParam;
    NavNode* stack[kMaxLocalStack];
    int stackSize = 0;
    m_TinyNodePool->Clear();
    NavNode* startNode = m_TinyNodePool->GetNode(startRef);
    startNode->parentAndFlags = kNavNodeClosed;
    startNode->id = startRef;
    stack[stackSize++] = startNode;

    const float radiusSqr = radius * radius;
    NavStatus status = kNavSuccess;
    int n = 0;
    if (maxResult > 0)
    {
        resultRef[0] = startRef;
        if (resultParent != nullptr)
            resultParent[0] = 0;
        n = 1;
    }
    else
    {
        status |= kNavBufferTooSmall;
    }

    float pa[kNavMaxVertsPerPoly * 3];
    float pb[kNavMaxVertsPerPoly * 3];
    while (stackSize > 0)
    {
        NavNode* current = stack[0];
        for (int i = 0; i + 1 < stackSize; ++i)
            stack[i] = stack[i + 1];
        --stackSize;
        const NavPolyRef currentRef = current->id;
        const NavTile* currentTile;
        const NavPoly* currentPoly;
        m_Mesh->GetTileAndPolyByRefUnsafe(currentRef, &currentTile, &currentPoly);

        for (uint32_t i = currentPoly->firstLink; i != kNavNullLink; i = currentTile->links[i].next)
        {
            const NavPolyRef neighbourRef = currentTile->links[i].ref;
            if (neighbourRef == 0)
                continue;
            NavNode* neighbourNode = m_TinyNodePool->GetNode(neighbourRef);
            if (neighbourNode == nullptr || neighbourNode->IsClosed())
                continue;
            const NavTile* neighbourTile;
            const NavPoly* neighbourPoly;
            m_Mesh->GetTileAndPolyByRefUnsafe(neighbourRef, &neighbourTile, &neighbourPoly);
            // Uses the include flags alone, as RaycastVisited does, and leaves connections out,
            // because they have no area to stand on.
            if (neighbourPoly->IsOffMeshConnection() || (filter->GetIncludeFlags() & neighbourPoly->flags) == 0)
                continue;
            float left[3], right[3];
            if (NavStatusFailed(GetPortalPoints(currentRef, currentPoly, currentTile, neighbourRef, neighbourPoly, neighbourTile, left, right)))
                continue;
            // Measures to the portal rather than the polygon: what lies beyond an edge outside the
            // circle cannot be reached within it from here.
            if (SegmentDistanceSqr2D(centerPos, left, right) > radiusSqr)
                continue;
            // Marked before the overlap test, so a polygon rejected there is not tried again from
            // another neighbour.
            neighbourNode->parentAndFlags |= kNavNodeClosed;
            neighbourNode->SetParentIndex(m_TinyNodePool->GetNodeIndex(current));

            const int npa = neighbourPoly->vertCount;
            CopyPolyVerts(neighbourTile, neighbourPoly, pa);
            bool overlap = false;
            for (int j = 0; j < n; ++j)
            {
                const NavPolyRef pastRef = resultRef[j];
                bool connected = false;
                for (uint32_t k = currentPoly->firstLink; k != kNavNullLink; k = currentTile->links[k].next)
                {
                    // Polygons linked to the current one are exempt from the overlap test, because
                    // they lie side by side around it and rounding at shared borders must not
                    // reject them.
                    if (currentTile->links[k].ref == pastRef)
                    {
                        connected = true;
                        break;
                    }
                }
                if (connected)
                    continue;
                const NavTile* pastTile;
                const NavPoly* pastPoly;
                m_Mesh->GetTileAndPolyByRefUnsafe(pastRef, &pastTile, &pastPoly);
                CopyPolyVerts(pastTile, pastPoly, pb);
                // An overlap here means another floor above or below a polygon already taken; the
                // one found first stays.
                if (ConvexPolygonsOverlap2D(pa, npa, pb, pastPoly->vertCount))
                {
                    overlap = true;
                    break;
                }
            }
            if (overlap)
                continue;
            if (n < maxResult)
            {
                resultRef[n] = neighbourRef;
                if (resultParent != nullptr)
                    resultParent[n] = currentRef;
                ++n;
            }
            else
            {
                // Queued all the same, so the search runs on, but a polygon that is not stored
                // takes no part in later overlap tests.
                status |= kNavBufferTooSmall;
            }
            if (stackSize < kMaxLocalStack)
                stack[stackSize++] = neighbourNode;
        }
    }
    *resultCount = n;
    return status;
}

namespace
{
// A stretch of an edge in steps of 1/255 and the polygon behind it, 0 for none. The bounds are
// signed and wider than a byte because the end markers use -1 and 256.
struct SegmentInterval
{
    NavPolyRef ref;
    short tmin, tmax;
};

// Includes the two end markers that GetPolyWallSegments adds last; whatever exceeds it is dropped.
const int kMaxIntervals = 16;

void InsertSegmentInterval(SegmentInterval* intervals, int& count, int tmin, int tmax, NavPolyRef ref)
{
    if (count + 1 > kMaxIntervals)
        return;
    int index = 0;
    while (index < count && tmax > intervals[index].tmin)
        ++index;
    if (count - index > 0)
        std::memmove(intervals + index + 1, intervals + index, sizeof(SegmentInterval) * static_cast<size_t>(count - index));
    intervals[index].ref = ref;
    intervals[index].tmin = static_cast<short>(tmin);
    intervals[index].tmax = static_cast<short>(tmax);
    ++count;
}
}

NavStatus NavMeshQuery::GetPolyWallSegments(NavPolyRef ref, const NavQueryFilter* filter, float* segmentVerts, NavPolyRef* segmentRefs,
                                            int* segmentCount, int maxSegments) const
{
    *segmentCount = 0;
    const NavTile* tile;
    const NavPoly* poly;
    // Splits the polygon's edges into walls and, if segmentRefs is given, portals with their
    // neighbour. Each segment takes six floats, its two end points.
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)))
        return kNavFailure | kNavInvalidParam;
    NavStatus status = kNavSuccess;
    int n = 0;
    const bool storePortals = segmentRefs != nullptr;
    auto record = [&](const float* vj, const float* vi, float tmin, float tmax, NavPolyRef neighbour) {
        if (n < maxSegments)
        {
            float* segment = &segmentVerts[n * 6];
            NavVlerp(&segment[0], vj, vi, tmin);
            NavVlerp(&segment[3], vj, vi, tmax);
            if (storePortals)
                segmentRefs[n] = neighbour;
            ++n;
        }
        else
        {
            // Goes on without writing, so the segments already stored stay valid and the flag
            // reports the loss.
            status |= kNavBufferTooSmall;
        }
    };
    const NavPolyRef base = m_Mesh->GetPolyRefBase(tile);
    for (int i = 0, j = poly->vertCount - 1; i < poly->vertCount; j = i++)
    {
        const float* vj = &tile->verts[poly->verts[j] * 3];
        const float* vi = &tile->verts[poly->verts[i] * 3];
        if ((poly->neis[j] & kNavExternalLink) != 0)
        {
            SegmentInterval intervals[kMaxIntervals];
            int intervalCount = 0;
            for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
            {
                const NavPolyLink& link = tile->links[k];
                if (link.edge != j || link.ref == 0)
                    continue;
                const NavTile* neighbourTile;
                const NavPoly* neighbourPoly;
                m_Mesh->GetTileAndPolyByRefUnsafe(link.ref, &neighbourTile, &neighbourPoly);
                if (filter->PassFilter(neighbourPoly))
                    InsertSegmentInterval(intervals, intervalCount, link.bmin, link.bmax, link.ref);
            }
            // The markers enclose the edge so that the gaps at both ends are found by the same
            // loop. A link over 51..204 leaves walls over 0..51 and 204..255; with no links the
            // gap between the markers is the whole edge.
            InsertSegmentInterval(intervals, intervalCount, -1, 0, 0);
            InsertSegmentInterval(intervals, intervalCount, 255, 256, 0);
            for (int k = 1; k < intervalCount; ++k)
            {
                if (storePortals && intervals[k].ref != 0)
                    record(vj, vi, intervals[k].tmin / 255.0f, intervals[k].tmax / 255.0f, intervals[k].ref);
                const int wallMin = intervals[k - 1].tmax;
                const int wallMax = intervals[k].tmin;
                if (wallMin != wallMax)
                    record(vj, vi, wallMin / 255.0f, wallMax / 255.0f, 0);
            }
            continue;
        }
        NavPolyRef neighbourRef = 0;
        if (poly->neis[j] != 0)
        {
            const uint32_t index = poly->neis[j] - 1u;
            neighbourRef = base | index;
            // Without segmentRefs an inner edge that can be crossed is left out. With it the edge
            // is reported along with its neighbour even when the filter refuses that one, so the
            // caller must test the neighbour itself, as NavLocalBoundary does.
            if (!storePortals && filter->PassFilter(&tile->polys[index]))
                continue;
            if (!storePortals)
                neighbourRef = 0;
        }
        record(vj, vi, 0.0f, 1.0f, neighbourRef);
    }
    *segmentCount = n;
    return status;
}

// Edge numbers wrap, so edge 3 of a quad runs from vertex 3 to vertex 0. The range check also
// turns away -1, which FindClosestEdge stores for its start node.
bool NavMeshQuery::GetPolyEdge(NavPolyRef ref, int edge, float* a, float* b) const
{
    const NavTile* tile;
    const NavPoly* poly;
    if (NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) || edge < 0 || edge >= poly->vertCount)
        return false;
    NavVcopy(a, &tile->verts[poly->verts[edge] * 3]);
    NavVcopy(b, &tile->verts[poly->verts[(edge + 1) % poly->vertCount] * 3]);
    return true;
}

// Queues a polygon by its distance from the centre, or lowers the distance if it is already
// waiting. pos[0] does not hold a position here but the number of the parent's edge through which
// the polygon was reached. Reference 0 stands for the outside, so all outer walls share one node,
// which keeps the nearest.
void NavMeshQuery::RelaxEdgeNode(NavPolyRef ref, float distance, NavNode* parent, int edge)
{
    NavNode* node = m_NodePool->FindNode(ref);
    if (node != nullptr)
    {
        if (node->IsClosed() || distance >= node->total)
            return;
        node->total = distance;
        node->SetParentIndex(m_NodePool->GetNodeIndex(parent));
        node->pos[0] = static_cast<float>(edge);
        m_OpenList->Modify(node);
        return;
    }
    node = m_NodePool->GetNode(ref);
    if (node == nullptr)
        return;
    node->total = distance;
    node->SetParentIndex(m_NodePool->GetNodeIndex(parent));
    node->pos[0] = static_cast<float>(edge);
    node->parentAndFlags |= kNavNodeOpen;
    m_OpenList->Push(node);
}

NavStatus NavMeshQuery::FindClosestEdge(NavPolyRef startRef, const float* centerPos, const NavQueryFilter* filter, uint32_t* hitFlags,
                                        float* hitNormal, float* hitPos)
{
    // Spreads out from the start, nearest edge first, until it pops the outside or a polygon that
    // may not be entered. The edge that led there is the closest obstacle, because anything nearer
    // would have been popped before it.
    if (!m_Mesh->IsValidPolyRef(startRef))
        return kNavFailure;
    m_NodePool->Clear();
    m_OpenList->Clear();
    RelaxEdgeNode(startRef, 0, nullptr, -1);

    NavNode* stopNode = nullptr;
    uint32_t flags = 0;
    while (!m_OpenList->Empty())
    {
        NavNode* best = m_OpenList->Pop();
        best->parentAndFlags = (best->parentAndFlags & ~kNavNodeOpen) | kNavNodeClosed;
        if (best->id == 0)
        {
            stopNode = best;
            flags = 0;
            break;
        }
        const NavTile* tile;
        const NavPoly* poly;
        m_Mesh->GetTileAndPolyByRefUnsafe(best->id, &tile, &poly);
        // An off-mesh connection that is not active blocks like a refused polygon, and the flags
        // of the blocker are handed to the caller.
        if ((filter->GetIncludeFlags() & poly->flags) == 0 ||
            (poly->IsOffMeshConnection() && (poly->OffMeshFlags() & kNavOffMeshActive) == 0))
        {
            stopNode = best;
            flags = poly->flags;
            break;
        }
        float verts[kNavMaxVertsPerPoly * 3];
        const int nv = poly->vertCount;
        CopyPolyVerts(tile, poly, verts);
        // Starts at 0, so an edge without a link leads to the outside.
        NavPolyRef neighbours[kNavMaxVertsPerPoly] = {};
        for (uint32_t k = poly->firstLink; k != kNavNullLink; k = tile->links[k].next)
        {
            if (tile->links[k].edge < nv)
                neighbours[tile->links[k].edge] = tile->links[k].ref;
        }
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const NavPolyRef ref = neighbours[j];
            const NavNode* existing = m_NodePool->FindNode(ref);
            if (existing != nullptr && existing->IsClosed())
                continue;
            const float* vj = &verts[j * 3];
            const float* vi = &verts[i * 3];
            const float ex = vi[0] - vj[0], ez = vi[2] - vj[2];
            const float denominator = ex * ex + ez * ez;
            float t = (centerPos[0] - vj[0]) * ex + (centerPos[2] - vj[2]) * ez;
            // An edge of no length leaves t at 0, and so its first corner, instead of dividing by
            // zero.
            if (denominator != 0)
                t /= denominator;
            t = std::min(std::max(t, 0.0f), 1.0f);
            float q[3];
            NavVlerp(q, vj, vi, t);
            // The point on the edge is found in x and z, but the distance includes height.
            RelaxEdgeNode(ref, NavVdist(q, centerPos), best, j);
        }
    }
    // The search ran dry without meeting an obstacle. This counts as success, yet none of the
    // outputs is written, so callers should preset them.
    if (stopNode == nullptr)
        return kNavSuccess;
    NavNode* parent = m_NodePool->GetNodeAtIndex(stopNode->GetParentIndex());
    // A stop node without a parent is the start polygon itself being refused: there is no edge to
    // report.
    if (parent == nullptr)
        return kNavFailure;
    float a[3], b[3];
    // The edge number belongs to the parent, the last polygon that could be entered, so the edge
    // is read from there and the normal points back into it.
    if (!GetPolyEdge(parent->id, static_cast<int>(stopNode->pos[0]), a, b))
        return kNavFailure;
    const float ex = b[0] - a[0], ez = b[2] - a[2];
    const float denominator = ex * ex + ez * ez;
    float t = (centerPos[0] - a[0]) * ex + (centerPos[2] - a[2]) * ez;
    if (denominator != 0)
        t /= denominator;
    t = std::min(std::max(t, 0.0f), 1.0f);
    NavVlerp(hitPos, a, b, t);
    const float length = std::sqrt(denominator);
    if (length > 0)
        NavVset(hitNormal, ez / length, 0, -ex / length);
    else
        NavVset(hitNormal, 0, 0, 0);
    *hitFlags = flags;
    return kNavSuccess;
}
