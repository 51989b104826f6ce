/*
 * Keeps a polygon path usable while its two ends move, by patching it locally instead of replacing
 * it whole. The merge functions splice a list of visited polygons into the path at a polygon both
 * share, and return the new length. The corridor methods get such a list from the navmesh query,
 * through a surface walk, a raycast or a short search, and store that length in m_PathCount. The
 * first path entry must stay the polygon under m_Pos and the last the one under m_Target, because
 * the queries are started from those entries.
 */
#include "Runtime/NavMeshCore/NavPathCorridor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/NavMeshCore/NavGeometry.h"

namespace
{
// The furthest polygon of path (from its end) that visited holds, and its smallest index there.
bool FindFurthestCommon(const NavPolyRef* path, int count, const NavPolyRef* visited, int visitedCount, int& furthestPath,
                        int& furthestVisited)
{
    for (int i = count - 1; i >= 0; --i)
    {
        bool found = false;
        // There is no break on a match: the scan runs on down to 0, so the smallest matching index
        // is the one that remains.
        for (int j = visitedCount - 1; j >= 0; --j)
        {
            if (path[i] == visited[j])
            {
                furthestPath = i;
                furthestVisited = j;
                found = true;
            }
        }
        if (found)
            return true;
    }
    // The two outputs are left unset here, so callers must test the result before reading them.
    return false;
}
}

// Replaces the path's front after the start has walked through visited, whose last entry is the
// new start polygon. Path A B C D with visited A B gives B C D; with visited A X Y it gives Y X A
// B C D, the way back to the old route.
int MergeCorridorStartMoved(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount)
{
    int furthestPath, furthestVisited;
    if (!FindFurthestCommon(path, count, visited, visitedCount, furthestPath, furthestVisited))
        return count;
    const int req = visitedCount - furthestVisited;
    const int orig = std::min(furthestPath + 1, count);
    int size = std::max(0, count - orig);
    // When the result is too long the far end is dropped: req 3 and size 3 with maxPath 5 leave
    // size 2. If req alone exceeds maxPath, size turns negative, the move is skipped and the
    // return value clamps it to 0.
    if (req + size > maxPath)
        size = maxPath - req;
    // The tail has to move before the front is written, or the loop below could overwrite entries
    // still needed. The ranges can overlap, hence memmove.
    if (size > 0)
        std::memmove(path + req, path + orig, static_cast<size_t>(size) * sizeof(NavPolyRef));
    for (int i = 0; i < req && i < maxPath; ++i)
        path[i] = visited[(visitedCount - 1) - i];
    return std::min(req, maxPath) + std::max(size, 0);
}

// Extends or trims the path's end after the target has walked through visited. Path A B C with
// visited C D becomes A B C D; with visited C B the first shared polygon is B, so the path shrinks
// to A B.
int MergeCorridorEndMoved(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount)
{
    int furthestPath = -1, furthestVisited = -1;
    // The search runs from the front of the path and stops at the first polygon that is also in
    // visited, which cuts off a detour when the target moves back along the path.
    for (int i = 0; i < count && furthestPath == -1; ++i)
    {
        for (int j = visitedCount - 1; j >= 0; --j)
        {
            if (path[i] == visited[j])
            {
                furthestPath = i;
                furthestVisited = j;
            }
        }
    }
    if (furthestPath == -1)
        return count;
    const int ppos = furthestPath + 1;
    const int vpos = furthestVisited + 1;
    // The added part is limited to the room left after ppos; with a full buffer n is 0 and the
    // path just ends at the shared polygon.
    const int n = std::max(0, std::min(visitedCount - vpos, maxPath - ppos));
    if (n > 0)
        std::memcpy(path + ppos, visited + vpos, static_cast<size_t>(n) * sizeof(NavPolyRef));
    return ppos + n;
}

// Replaces the path's front with visited, which here runs forward from the start. Path A B C D
// with visited A X D shares D at path index 3 and visited index 2, so A X is written before D and
// the result is A X D.
int MergeCorridorStartShortcut(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount)
{
    int furthestPath, furthestVisited;
    if (!FindFurthestCommon(path, count, visited, visitedCount, furthestPath, furthestVisited))
        return count;
    const int req = std::min(furthestVisited, maxPath);
    // A shared polygon at visited index 0 has nothing in front of it to insert, so the path stays
    // as it was.
    if (req <= 0)
        return count;
    // The shared polygon is counted in the part that is kept, as the copy from visited stops just
    // before it.
    int size = std::max(0, count - furthestPath);
    if (req + size > maxPath)
        size = maxPath - req;
    if (size > 0)
        std::memmove(path + req, path + furthestPath, static_cast<size_t>(size) * sizeof(NavPolyRef));
    for (int i = 0; i < req; ++i)
        path[i] = visited[i];
    return req + std::max(size, 0);
}

// Allocates room for capacity polygons and leaves the path empty; Reset or SetCorridor has to fill
// it. Without a mesh the stamp is 0, the same value SetStale(true) sets.
bool NavPathCorridor::Init(const TiledNavMesh* mesh, int capacity)
{
    Release();
    m_Path = static_cast<NavPolyRef*>(NavAlloc(sizeof(NavPolyRef) * static_cast<size_t>(capacity)));
    if (m_Path == nullptr)
        return false;
    m_Mesh = mesh;
    m_PathCount = 0;
    m_MaxPath = capacity;
    m_Flags = kValid;
    m_Stamp = mesh != nullptr ? mesh->GetChangeStamp() : 0;
    return true;
}

void NavPathCorridor::Release()
{
    NavFree(m_Path);
    // Clearing the pointer keeps a second Release, such as the destructor's after an explicit
    // call, from freeing the same block again.
    m_Path = nullptr;
    m_PathCount = 0;
    m_MaxPath = 0;
}

// Puts position and target on the same point with a path of one polygon. The flags are assigned
// whole, so an earlier partial mark is dropped too.
void NavPathCorridor::Reset(NavPolyRef ref, const float* pos)
{
    NavVcopy(m_Pos, pos);
    NavVcopy(m_Target, pos);
    if (m_Path != nullptr && m_MaxPath > 0)
    {
        m_Path[0] = ref;
        m_PathCount = 1;
    }
    m_Flags = kValid;
    m_Stamp = m_Mesh != nullptr ? m_Mesh->GetChangeStamp() : 0;
}

// Takes over a new path and target but leaves m_Pos and the stamp alone, so the path should begin
// at the agent's polygon and the caller sets the stamp itself.
void NavPathCorridor::SetCorridor(const float* target, const NavPolyRef* path, int count, bool partial)
{
    NavVcopy(m_Target, target);
    const int n = std::max(0, std::min(count, m_MaxPath));
    // A caller may edit the buffer in place and pass it back, in which case no copy is needed.
    if (n > 0 && path != m_Path)
        std::memmove(m_Path, path, sizeof(NavPolyRef) * static_cast<size_t>(n));
    m_PathCount = n;
    m_Flags = static_cast<unsigned char>((n > 0 ? kValid : 0) | (partial ? kPartial : 0));
}

void NavPathCorridor::SetToTarget()
{
    NavVcopy(m_Pos, m_Target);
    if (m_PathCount > 0)
    {
        // Only the target's polygon remains, so that the path's first entry matches the new
        // position.
        m_Path[0] = m_Path[m_PathCount - 1];
        m_PathCount = 1;
    }
}

void NavPathCorridor::SetStale(bool stale)
{
    m_Stamp = stale ? 0 : (m_Mesh != nullptr ? m_Mesh->GetChangeStamp() : 0);
}

// Fills the three arrays with the next corners towards the target and returns their number. The
// arrays need room for maxCorners entries, with three floats each in cornerVerts. A result of 0
// means an empty path or that no corner is left ahead.
int NavPathCorridor::FindCorners(float* cornerVerts, unsigned char* cornerFlags, NavPolyRef* cornerPolys, int maxCorners,
                                 const NavMeshQuery* query) const
{
    int count = 0;
    if (m_PathCount <= 0)
        return 0;
    query->FindStraightPath(m_Pos, m_Target, m_Path, m_PathCount, cornerVerts, cornerFlags, cornerPolys, &count, maxCorners);
    // Corners within 0.01 of the position are already reached (an off-mesh start never is).
    while (count > 0 && (cornerFlags[0] & kNavStraightPathOffMeshConnection) == 0 &&
           NavVdist2DSqr(&cornerVerts[0], m_Pos) <= 0.01f * 0.01f)
    {
        // The count drops first, so it is also the number of entries to shift down by one.
        --count;
        if (count > 0)
        {
            std::memmove(cornerFlags, cornerFlags + 1, static_cast<size_t>(count));
            std::memmove(cornerPolys, cornerPolys + 1, sizeof(NavPolyRef) * static_cast<size_t>(count));
            std::memmove(cornerVerts, cornerVerts + 3, sizeof(float) * 3 * static_cast<size_t>(count));
        }
    }
    // The list ends with the first off-mesh connection, as the agent has to cross it before later
    // corners matter: if the second of three corners has the flag, 2 are returned.
    for (int i = 0; i < count; ++i)
    {
        if (cornerFlags[i] & kNavStraightPathOffMeshConnection)
        {
            count = i + 1;
            break;
        }
    }
    return count;
}

void NavPathCorridor::MovePosition(const float* pos, const NavMeshQuery* query, const NavQueryFilter* filter)
{
    // Only x and z are compared, so a change in height alone does not move the agent.
    if (pos[0] == m_Pos[0] && pos[2] == m_Pos[2])
        return;
    if (m_PathCount <= 0)
        return;
    float result[3];
    const int maxVisited = 16;
    NavPolyRef visited[maxVisited];
    int visitedCount = 0;
    if (NavStatusFailed(query->MoveAlongSurface(m_Path[0], m_Pos, pos, filter, result, visited, &visitedCount, maxVisited)))
    {
        // The position and path stay as they were; only the valid flag is cleared.
        SetValid(false);
        return;
    }
    m_PathCount = MergeCorridorStartMoved(m_Path, m_PathCount, m_MaxPath, visited, visitedCount);
    // The merge must come first, so that m_Path[0] is the polygon under result. The old height is
    // the starting value and remains if the lookup writes none.
    float h = m_Pos[1];
    query->GetPolyHeight(m_Path[0], result, &h);
    result[1] = h;
    NavVcopy(m_Pos, result);
}

// The counterpart of MovePosition for the far end: the walk starts on the last polygon and the
// merge changes the tail. The height is taken as the surface walk returns it.
void NavPathCorridor::MoveTargetPosition(const float* pos, const NavMeshQuery* query, const NavQueryFilter* filter)
{
    if (m_PathCount <= 0)
        return;
    float result[3];
    const int maxVisited = 16;
    NavPolyRef visited[maxVisited];
    int visitedCount = 0;
    if (NavStatusFailed(query->MoveAlongSurface(m_Path[m_PathCount - 1], m_Target, pos, filter, result, visited, &visitedCount, maxVisited)))
    {
        SetValid(false);
        return;
    }
    m_PathCount = MergeCorridorEndMoved(m_Path, m_PathCount, m_MaxPath, visited, visitedCount);
    NavVcopy(m_Target, result);
}

// Shortens the front of the path by casting a ray towards the corner next and beyond it. The range
// must be above 0, since it ends up in a divisor.
void NavPathCorridor::OptimizePathVisibility(const float* next, float range, const NavMeshQuery* query, const NavQueryFilter* filter)
{
    if (m_PathCount <= 0)
        return;
    float dist = std::sqrt(NavVdist2DSqr(m_Pos, next));
    if (dist < 0.01f)
        return;
    dist = std::min(dist + 0.01f, range);
    float delta[3], goal[3];
    NavVsub(delta, next, m_Pos);
    // With next 5 away and range 30 the factor is 30 / 5.01, about 5.99, so the goal lies about
    // 29.9 away. For a corner at or past the range the factor is 1 and the goal is next itself.
    NavVmad(goal, m_Pos, delta, range / dist);
    const int maxVisited = 32;
    NavPolyRef visited[maxVisited];
    int visitedCount = 0;
    float t = 0, hitPos[3], normal[3];
    query->RaycastVisited(m_Path[0], m_Pos, goal, filter, &t, hitPos, normal, visited, &visitedCount, maxVisited);
    // The ray must get practically all the way to the goal, and through more than one polygon,
    // before its polygons replace the front of the path. Both values start at 0, so a cast that
    // writes nothing changes nothing.
    if (visitedCount > 1 && t > 0.99f)
        m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_MaxPath, visited, visitedCount);
}

// Runs a small search from the first to the last polygon and merges its start into the path. The
// query holds the state of one search, so it must not be in the middle of another. True means a
// result was merged, even if the path came out the same.
bool NavPathCorridor::OptimizePathTopology(NavMeshQuery* query, const NavQueryFilter* filter)
{
    if (m_PathCount < 3)
        return false;
    const int maxIterations = 8;
    const int maxResult = 8;
    NavPolyRef result[maxResult];
    int count = 0;
    NavStatus status = query->BeginPathSearch(m_Path[0], m_Path[m_PathCount - 1], m_Pos, m_Target, filter);
    if (!NavStatusFailed(status))
        status = query->ContinuePathSearch(maxIterations, nullptr);
    if (!NavStatusSucceeded(status))
        return false;
    status = query->FinishPathSearchPartial(m_Path, m_PathCount, result, &count, maxResult);
    if (NavStatusSucceeded(status) && count > 0)
    {
        m_PathCount = MergeCorridorStartShortcut(m_Path, m_PathCount, m_MaxPath, result, count);
        return true;
    }
    return false;
}

// Cuts the path up to and including the connection and puts the position at its far end. For path
// A B L C with offMeshRef L the loop ends with prev B and k 3, leaving just C.
bool NavPathCorridor::MoveOverOffMeshConnection(NavPolyRef offMeshRef, float* startPos, float* endPos, const NavMeshQuery* query)
{
    NavPolyRef prev = 0;
    NavPolyRef cur = m_PathCount > 0 ? m_Path[0] : 0;
    int k = 0;
    while (k < m_PathCount && cur != offMeshRef)
    {
        prev = cur;
        cur = m_Path[k];
        ++k;
    }
    // This is reached when the connection is not in the path and also when it is the last entry,
    // so at least one polygon remains after the cut.
    if (k == m_PathCount)
        return false;
    m_PathCount -= k;
    if (k > 0 && m_PathCount > 0)
        std::memmove(m_Path, m_Path + k, sizeof(NavPolyRef) * static_cast<size_t>(m_PathCount));
    const TiledNavMesh* mesh = query->GetAttachedNavMesh();
    // The polygon before the connection is passed along, since the direction of travel decides
    // which end is the start.
    if (NavStatusSucceeded(mesh->GetOffMeshConnectionEndPoints(prev, offMeshRef, startPos, endPos)))
    {
        NavVcopy(m_Pos, endPos);
        return true;
    }
    return false;
}
