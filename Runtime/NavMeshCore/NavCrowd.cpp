/*
 * Moves agents over a navigation mesh while steering them around each other, walls and obstacles.
 * Agents, filters and link traversals are parallel arrays indexed by slot, while Update works on a
 * compact list of active agents. Indexes into that list, followed by obstacle slots, are the ids
 * in the grid and neighbour lists. Update settles path requests, gathers neighbours and walls,
 * picks desired velocities, samples avoidance, integrates, separates overlaps and puts agents back
 * on their corridors. Init must come before adding anything, and growing reallocates the arrays,
 * so agent pointers do not outlive AddAgent.
 */
#include "Runtime/NavMeshCore/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/NavMeshCore/NavGeometry.h"

namespace
{
const int kMaxNeighbours = 8;
const int kPathMaxAgents = 256;
// The grid's cells are at least this wide: tiny radii with no motion would otherwise make
// cells so small that their 16-bit coordinates could not hold a position.
const float kMinGridCellSize = 0.01f;

// Returns raw memory or null: no constructor runs, so callers must construct or zero the elements
// before reading them.
template <class T>
T* AllocArray(int count)
{
    return static_cast<T*>(NavAlloc(sizeof(T) * static_cast<size_t>(count)));
}

float Vdist2D(const float* a, const float* b) { return std::sqrt(NavVdist2DSqr(a, b)); }

// Inserts into a list sorted by ascending value and returns the new count. With {0.2, 0.5, 0.9}
// and a new 0.4, i stops at 1, two entries move up and the count becomes 4. A full list drops its
// last entry, or ignores the new one if that is no smaller than the last.
int InsertNeighbour(int id, float value, NavCrowdNeighbour* neighbours, int count, int maxNeighbours)
{
    NavCrowdNeighbour* slot = nullptr;
    if (count == 0)
    {
        slot = &neighbours[0];
    }
    else if (value >= neighbours[count - 1].value)
    {
        if (count >= maxNeighbours)
            return count;
        slot = &neighbours[count];
    }
    else
    {
        int i = 0;
        while (i < count && value > neighbours[i].value)
            ++i;
        // Limiting the tail to maxNeighbours - 1 keeps the memmove inside the array when the list
        // is full: with 8 of 8 used and i = 5, entries 5 and 6 move and the old entry 7 is
        // overwritten.
        const int moved = std::min(count, maxNeighbours - 1) - i;
        if (moved > 0)
            std::memmove(&neighbours[i + 1], &neighbours[i], sizeof(NavCrowdNeighbour) * static_cast<size_t>(moved));
        slot = &neighbours[i];
    }
    slot->id = id;
    slot->value = value;
    return std::min(count + 1, maxNeighbours);
}

// Horizontal straight-line distance to the end of the path, capped at range. A result equal to
// range therefore means "at least that far", which also covers a path whose end is not among the
// known corners.
float GetDistanceToGoal(const NavCrowdAgent& agent, float range)
{
    if (agent.cornerCount <= 1)
        return std::min(range, Vdist2D(agent.npos, agent.corridor.GetTarget()));
    if (agent.cornerFlags[agent.cornerCount - 1] & kNavStraightPathEnd)
        return std::min(range, Vdist2D(agent.npos, &agent.cornerVerts[(agent.cornerCount - 1) * 3]));
    return range;
}

// Separation factor and avoidance/collision factor by the other party's priority value.
void ResponsibilityFactors(int own, int other, float& separation, float& avoidance)
{
    // Equal values share the work, so each side does half. Facing a higher value, the agent does
    // the full avoidance and separates twice as hard; facing a lower one it does nothing. Own 50
    // against 50 gives (1, 0.5), against an obstacle's 255 it gives (2, 1).
    if (other == own)
    {
        separation = 1;
        avoidance = 0.5f;
    }
    else if (other > own)
    {
        separation = 2;
        avoidance = 1;
    }
    else
    {
        separation = 0;
        avoidance = 0;
    }
}

// Times the enclosing scope, stopping on each way out of it, including continue and return. The
// context is held by reference and must outlive the timer.
struct ScopedTimer
{
    ScopedTimer(NavBuildContext& context, int label) : m_Context(context), m_Label(label)
    {
        if (m_Context.m_TimerEnabled)
            m_Context.StartTimer(m_Label);
    }
    ~ScopedTimer()
    {
        if (m_Context.m_TimerEnabled)
            m_Context.StopTimer(m_Label);
    }
    NavBuildContext& m_Context;
    int m_Label;
};
}

NavCrowd::~NavCrowd()
{
    Purge();
}

// Releases everything and leaves the members null or zero, so it can run again from the destructor
// and serves as the first step of Init.
void NavCrowd::Purge()
{
    // The agents live in raw memory and were built with placement new, so their destructors must
    // be called by hand before the block is freed.
    for (int i = 0; i < m_MaxAgents; ++i)
        m_Agents[i].~NavCrowdAgent();
    NavFree(m_Agents);
    NavFree(m_ActiveAgents);
    NavFree(m_Traversals);
    NavFree(m_Filters);
    NavFree(m_MoveRequests);
    m_Agents = nullptr;
    m_ActiveAgents = nullptr;
    m_Traversals = nullptr;
    m_Filters = nullptr;
    m_MoveRequests = nullptr;
    m_MaxAgents = 0;
    m_MoveRequestCount = 0;
    NavProximityGrid::Destroy(m_Grid);
    m_Grid = nullptr;
    NavObstacleAvoidanceQuery::Destroy(m_ObstacleQuery);
    m_ObstacleQuery = nullptr;
    NavMeshQuery::Destroy(m_NavQuery);
    m_NavQuery = nullptr;
    NavFree(m_PathResult);
    m_PathResult = nullptr;
    NavFree(m_ObstacleInUse);
    NavFree(m_Obstacles);
    m_ObstacleInUse = nullptr;
    m_Obstacles = nullptr;
    m_MaxObstacles = 0;
    m_ObstacleCount = 0;
    m_Mesh = nullptr;
}

// Rebuilds the crowd from scratch for one mesh. On false the crowd is partly built; what was
// allocated stays in the members for the next Purge.
bool NavCrowd::Init(int agentCapacity, float maxAgentRadius, const TiledNavMesh* mesh, int pathIterationsPerUpdate)
{
    Purge();
    m_Mesh = mesh;
    m_MaxPathqIterations = pathIterationsPerUpdate;
    // The search box for placing new agents: a largest radius of 0.5 gives (1, 0.75, 1).
    NavVset(m_Ext, maxAgentRadius * 2.0f, maxAgentRadius * 1.5f, maxAgentRadius * 2.0f);

    m_ObstacleQuery = NavObstacleAvoidanceQuery::Create();
    if (m_ObstacleQuery == nullptr || !m_ObstacleQuery->Init(8, 8))
        return false;
    for (NavObstacleAvoidanceParams& params : m_ObstacleQueryParams)
        params = NavObstacleAvoidanceParams();

    m_PathResult = AllocArray<NavPolyRef>(kMaxPathResult);
    if (m_PathResult == nullptr)
        return false;
    if (!m_PathQueue.Init(kPathMaxAgents, 4096, mesh))
        return false;

    m_ObstacleInUse = AllocArray<uint8_t>(4);
    m_Obstacles = AllocArray<NavCrowdObstacle>(4);
    // Obstacles are optional: if either array is missing, m_MaxObstacles stays 0 and AddObstacle
    // returns -1 while the agents still work.
    if (m_ObstacleInUse != nullptr && m_Obstacles != nullptr)
    {
        m_MaxObstacles = 4;
        std::memset(m_ObstacleInUse, 0, 4);
        std::memset(m_Obstacles, 0, sizeof(NavCrowdObstacle) * 4);
    }

    m_NavQuery = NavMeshQuery::Create(mesh, 512);
    if (m_NavQuery == nullptr)
        return false;
    m_MoveRequestCount = 0;
    // Comes last because Resize builds the proximity grid, whose size also counts the obstacle
    // slots set up above.
    return Resize(agentCapacity);
}

// Grows the per-slot arrays and does not shrink them. All allocations come before any change, so a
// failure leaves the crowd as it was. Slot numbers stay valid afterwards, but pointers to agents,
// filters and traversals do not.
bool NavCrowd::Resize(int agentCapacity)
{
    // Agent ids are stored as 16-bit values in the grid, which limits the capacity to 0xFFFF.
    if (m_MaxAgents >= agentCapacity || agentCapacity > 0xFFFF)
        return false;
    NavCrowdAgent* agents = AllocArray<NavCrowdAgent>(agentCapacity);
    MoveRequest* requests = AllocArray<MoveRequest>(agentCapacity);
    NavQueryFilter* filters = AllocArray<NavQueryFilter>(agentCapacity);
    NavOffMeshTraversal* traversals = AllocArray<NavOffMeshTraversal>(agentCapacity);
    NavCrowdAgent** active = AllocArray<NavCrowdAgent*>(agentCapacity);
    if (agents == nullptr || requests == nullptr || filters == nullptr || traversals == nullptr || active == nullptr)
    {
        NavFree(agents);
        NavFree(requests);
        NavFree(filters);
        NavFree(traversals);
        NavFree(active);
        return false;
    }
    // Agents hold their corridor buffers by pointer: moving the bytes keeps them.
    if (m_MaxAgents > 0)
    {
        std::memcpy(static_cast<void*>(agents), m_Agents, sizeof(NavCrowdAgent) * static_cast<size_t>(m_MaxAgents));
        std::memcpy(requests, m_MoveRequests, sizeof(MoveRequest) * static_cast<size_t>(m_MaxAgents));
        std::memcpy(static_cast<void*>(filters), m_Filters, sizeof(NavQueryFilter) * static_cast<size_t>(m_MaxAgents));
        std::memcpy(traversals, m_Traversals, sizeof(NavOffMeshTraversal) * static_cast<size_t>(m_MaxAgents));
    }
    // The old blocks are freed without running destructors, since the copied agents now own the
    // corridor buffers; destroying the old ones would release buffers still in use.
    NavFree(m_Agents);
    NavFree(m_MoveRequests);
    NavFree(m_Filters);
    NavFree(m_Traversals);
    // The active list needs no copy, because Update fills it anew before reading it.
    NavFree(m_ActiveAgents);
    // The new slots are raw memory and must be constructed here. AddAgent looks for a cleared
    // active bit, and Purge later runs the destructor on each slot.
    for (int i = m_MaxAgents; i < agentCapacity; ++i)
    {
        new (&filters[i]) NavQueryFilter();
        NavCrowdAgent* agent = new (&agents[i]) NavCrowdAgent();
        agent->neighbourCount = 0;
        agent->cornerCount = 0;
        agent->active = 0;
        agent->state = kNavAgentIdle;
        agent->requestPending = 0;
        std::memset(&traversals[i], 0, sizeof(NavOffMeshTraversal));
    }
    m_Agents = agents;
    m_MoveRequests = requests;
    m_Filters = filters;
    m_Traversals = traversals;
    m_ActiveAgents = active;
    m_MaxAgents = agentCapacity;
    RebuildProximityGrid();
    return true;
}

// Builds the replacement before dropping the old grid, so a failed allocation keeps the old one in
// service. The pool allows four entries per agent or obstacle slot: 100 agents and 4 obstacles
// give 416, with 0xFFFF as the ceiling.
void NavCrowd::RebuildProximityGrid()
{
    NavProximityGrid* grid = NavProximityGrid::Create();
    if (grid == nullptr || !grid->Init(std::min(4 * (m_MaxAgents + m_MaxObstacles), 0xFFFF)))
    {
        NavProximityGrid::Destroy(grid);
        return;
    }
    NavProximityGrid::Destroy(m_Grid);
    m_Grid = grid;
}

// Checks the slot number but not the active bit, so the agent of a removed slot is returned as
// well.
NavCrowdAgent* NavCrowd::GetAgent(int slot)
{
    return ValidSlot(slot) ? &m_Agents[slot] : nullptr;
}

// The slot is found by pointer difference, so the agent must be an element of m_Agents and not a
// copy.
const NavQueryFilter* NavCrowd::GetAgentFilter(const NavCrowdAgent* agent) const
{
    return &m_Filters[agent - m_Agents];
}

NavQueryFilter* NavCrowd::GetAgentFilter(int slot)
{
    return ValidSlot(slot) ? &m_Filters[slot] : nullptr;
}

NavOffMeshTraversal* NavCrowd::GetOffMeshTraversal(int slot)
{
    return ValidSlot(slot) ? &m_Traversals[slot] : nullptr;
}

// Packs pointers to the active agents in slot order and returns their number. In Update a position
// in this list is the agent's id, which differs from its slot as soon as an earlier slot is free:
// with slots 0 and 2 active, slot 2 has id 1.
int NavCrowd::GetActiveAgents(NavCrowdAgent** agents, int maxAgents)
{
    int n = 0;
    for (int i = 0; i < m_MaxAgents && n < maxAgents; ++i)
    {
        if (m_Agents[i].active & 1)
            agents[n++] = &m_Agents[i];
    }
    return n;
}

// The next corner if there is one, otherwise the end of the corridor.
void NavCrowd::GetSteeringTarget(float* target, const NavCrowdAgent* agent) const
{
    if (agent->cornerCount > 0)
        NavVcopy(target, agent->cornerVerts);
    else
        NavVcopy(target, agent->corridor.GetTarget());
}

const NavObstacleAvoidanceParams* NavCrowd::GetObstacleAvoidanceParams(int index) const
{
    return index >= 0 && index < kMaxAvoidanceParams ? &m_ObstacleQueryParams[index] : nullptr;
}

void NavCrowd::SetObstacleAvoidanceParams(int index, const NavObstacleAvoidanceParams& params)
{
    if (index >= 0 && index < kMaxAvoidanceParams)
        m_ObstacleQueryParams[index] = params;
}

bool NavCrowd::IsPassable(NavPolyRef ref, const NavQueryFilter& filter) const
{
    const NavTile* tile;
    const NavPoly* poly;
    // The order matters: poly is set by a successful lookup, so the filter must not be asked
    // before the status is known. A reference the mesh no longer resolves counts as impassable.
    return m_Mesh != nullptr && !NavStatusFailed(m_Mesh->GetTileAndPolyByRef(ref, &tile, &poly)) && filter.PassFilter(poly);
}

// ---- Agents ----

int NavCrowd::AddAgent(const float* pos, const NavCrowdAgentParams& params)
{
    int slot = -1;
    for (int i = 0; i < m_MaxAgents; ++i)
    {
        if ((m_Agents[i].active & 1) == 0)
        {
            slot = i;
            break;
        }
    }
    if (slot == -1)
    {
        const int oldCapacity = m_MaxAgents;
        // Doubling keeps repeated adds cheap, and the max covers a crowd that starts with no
        // slots. Going from 4 to 8 makes slot 4 the first free one.
        if (!Resize(std::max(1, 2 * m_MaxAgents)))
            return -1;
        slot = oldCapacity;
    }
    if (m_NavQuery == nullptr || m_NavQuery->GetAttachedNavMesh() == nullptr)
        return -1;
    const NavQueryFilter filter(params.walkableMask);
    NavPolyRef ref = 0;
    float nearest[3];
    // The result is judged by ref: 0 means that no polygon accepted by the filter lies within
    // m_Ext of the position, and the agent is refused.
    m_NavQuery->FindNearestPoly(pos, m_Ext, &filter, &ref, nearest);
    if (ref == 0)
        return -1;

    NavCrowdAgent& agent = m_Agents[slot];
    // Nothing has been marked active yet, so a failed buffer allocation leaves the slot free.
    if (!agent.corridor.Init(m_Mesh, kMaxPathResult))
        return -1;
    agent.corridor.Reset(ref, nearest);
    agent.boundary.Reset();
    UpdateAgentParameters(slot, params);
    agent.topologyOptTime = 0;
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    NavVset(agent.dvel, 0, 0, 0);
    NavVset(agent.nvel, 0, 0, 0);
    NavVset(agent.vel, 0, 0, 0);
    NavVset(agent.disp, 0, 0, 0);
    NavVset(agent.avel, 0, 0, 0);
    // The agent starts at the point found on the mesh, which can differ from the requested
    // position.
    NavVcopy(agent.npos, nearest);
    agent.desiredSpeed = 0;
    agent.state = kNavAgentIdle;
    agent.active = 1;
    agent.stopped = 0;
    agent.braking = 0;
    // Also makes UpdateMoveRequests discard a request that the slot's former agent left in the
    // list.
    agent.requestPending = 0;
    std::memset(&m_Traversals[slot], 0, sizeof(NavOffMeshTraversal));
    return slot;
}

void NavCrowd::RemoveAgent(int slot)
{
    if (!ValidSlot(slot))
        return;
    // Must run before the slot is given up, or the connection the agent was crossing would stay
    // marked as occupied.
    CompleteOffMeshLink(slot);
    m_Agents[slot].active = 0;
    m_Agents[slot].corridor.Release();
}

void NavCrowd::UpdateAgentParameters(int slot, const NavCrowdAgentParams& params)
{
    if (!ValidSlot(slot))
        return;
    NavCrowdAgentParams clamped = params;
    // Only presets 0..7 exist.
    clamped.obstacleAvoidanceType = std::min<uint8_t>(clamped.obstacleAvoidanceType, kMaxAvoidanceParams - 1);
    m_Agents[slot].params = clamped;
    // A new mask changes which polygons the agent may enter, so the present path can no longer be
    // relied on. Other parameters take effect without touching the path.
    if (m_Filters[slot].GetIncludeFlags() != params.walkableMask)
    {
        m_Filters[slot].SetIncludeFlags(params.walkableMask);
        MarkAgentPathStale(slot);
    }
}

void NavCrowd::MarkAgentPathStale(int slot)
{
    NavCrowdAgent& agent = m_Agents[slot];
    // An agent without corners, on a complete corridor of one polygon, has no route that could be
    // outdated.
    if (agent.cornerCount > 0 || agent.corridor.GetPathCount() > 1 || agent.corridor.IsPartial())
        agent.corridor.SetStale(true);
    // A search still in the queue was started under the old filter settings, so its result must be
    // marked too.
    if (agent.requestPending & 1)
    {
        if (MoveRequest* request = FindMoveRequest(slot))
            m_PathQueue.MarkRequestStale(request->pathqRef);
    }
}

void NavCrowd::SetAgentPosition(int slot, const float* pos)
{
    if (ValidSlot(slot))
        NavVcopy(m_Agents[slot].npos, pos);
}

void NavCrowd::SetAgentVelocity(int slot, const float* vel)
{
    if (ValidSlot(slot))
        NavVcopy(m_Agents[slot].vel, vel);
}

// Moves the agent along the surface by way of its corridor. Reading the position back matters:
// where the corridor could not reach pos, the agent stays at the point it did reach.
void NavCrowd::MoveAgentPosition(int slot, const float* pos)
{
    if (!ValidSlot(slot) || (m_Agents[slot].active & 1) == 0)
        return;
    NavCrowdAgent& agent = m_Agents[slot];
    agent.corridor.MovePosition(pos, m_NavQuery, &m_Filters[slot]);
    NavVcopy(agent.npos, agent.corridor.GetPos());
}

void NavCrowd::StopAgent(int slot)
{
    if (ValidSlot(slot))
        m_Agents[slot].stopped = 1;
}

void NavCrowd::ResumeAgent(int slot)
{
    if (ValidSlot(slot))
        m_Agents[slot].stopped = 0;
}

// A slot has at most one request, because both callers that append one look here first.
NavCrowd::MoveRequest* NavCrowd::FindMoveRequest(int slot)
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        if (m_MoveRequests[i].agent == slot)
            return &m_MoveRequests[i];
    }
    return nullptr;
}

// The returned pointer holds until the list is compacted or the arrays grow. One request per slot
// means that m_MaxAgents entries are enough.
NavCrowd::MoveRequest* NavCrowd::AppendMoveRequest(int slot)
{
    if (m_MoveRequestCount >= m_MaxAgents)
        return nullptr;
    MoveRequest* request = &m_MoveRequests[m_MoveRequestCount++];
    std::memset(request, 0, sizeof(MoveRequest));
    request->agent = slot;
    return request;
}

// Queues a path search, replacing the target of a request the slot already has. True means that
// the request was accepted, not that a path exists; the outcome shows after UpdateMoveRequests has
// handled it.
bool NavCrowd::RequestMoveTarget(int slot, NavPolyRef ref, const float* pos)
{
    if (!ValidSlot(slot) || ref == 0)
        return false;
    MoveRequest* request = FindMoveRequest(slot);
    if (request == nullptr && (request = AppendMoveRequest(slot)) == nullptr)
        return false;
    request->agent = slot;
    request->ref = ref;
    NavVcopy(request->pos, pos);
    request->pathqRef = 0;
    request->state = kRequestRequesting;
    // Starts the trail of polygons the target passes through if it is shifted while the search
    // runs; UpdateMoveRequests later joins that trail to the path found.
    request->temp[0] = ref;
    request->ntemp = 1;
    NavCrowdAgent& agent = m_Agents[slot];
    // An agent in the middle of a link keeps its state, since Update relies on it to leave the
    // agent out of normal steering. It walks on after CompleteOffMeshLink.
    if (agent.state != kNavAgentOffMesh)
        agent.state = kNavAgentWalking;
    agent.requestPending = 1;
    return true;
}

// Shifts the target without a new search. If a request is already pending, the new point is stored
// beside it and merged in by UpdateMoveRequests; otherwise a short-lived request moves the end of
// the present corridor.
bool NavCrowd::AdjustMoveTarget(int slot, NavPolyRef ref, const float* pos)
{
    if (!ValidSlot(slot) || ref == 0)
        return false;
    MoveRequest* request = FindMoveRequest(slot);
    if (request == nullptr)
    {
        if ((request = AppendMoveRequest(slot)) == nullptr)
            return false;
        request->state = kRequestAdjustTarget;
    }
    request->aref = ref;
    NavVcopy(request->apos, pos);
    NavCrowdAgent& agent = m_Agents[slot];
    if (agent.state != kNavAgentOffMesh)
        agent.state = kNavAgentWalking;
    agent.requestPending = 1;
    return true;
}

// Puts an agent on a ready-made path. If the path contains the agent's current polygon, the part
// before it is cut off: polygon 8 on path {7, 8, 9, 10} gives the corridor {8, 9, 10}. On false
// the agent stands idle on its old polygon with an invalid corridor.
bool NavCrowd::SetAgentPath(int slot, const float* startPos, const float* targetPos, const NavPolyRef* path, int count, bool partial)
{
    // A removed slot's corridor has no buffer to write.
    if (!ValidSlot(slot) || (m_Agents[slot].active & 1) == 0)
        return false;
    NavCrowdAgent& agent = m_Agents[slot];
    CompleteOffMeshLink(slot);
    agent.cornerCount = 0;
    const NavPolyRef first = agent.corridor.GetFirstPoly();
    float position[3];
    NavVcopy(position, agent.npos);
    const NavQueryFilter& filter = m_Filters[slot];

    bool accepted = count > 0;
    int start = 0;
    if (accepted && first != 0)
    {
        // Starting at count marks "current polygon not found", which selects the reconnecting
        // branch below.
        start = count;
        for (int i = 0; i < count; ++i)
        {
            if (path[i] == first)
            {
                start = i;
                break;
            }
        }
    }
    for (int i = start; accepted && i < count; ++i)
        accepted = IsPassable(path[i], filter);
    if (accepted)
    {
        if (start < count)
        {
            agent.corridor.SetCorridor(targetPos, path + start, count - start, partial);
        }
        else
        {
            agent.corridor.SetCorridor(targetPos, path, count, partial);
            // The path does not touch the agent's polygon, so the corridor is laid from startPos
            // and then dragged to where the agent really stands. It is accepted if that movement
            // ends in the agent's own polygon, which proves the two are connected.
            agent.corridor.SetPos(startPos);
            agent.corridor.MovePosition(position, m_NavQuery, &filter);
            accepted = agent.corridor.GetFirstPoly() == first;
        }
    }
    if (!accepted)
    {
        // The corridor may have been overwritten by the attempt, so it is rebuilt from the polygon
        // and position saved at the start.
        agent.corridor.Reset(first, position);
        agent.corridor.SetValid(false);
        agent.state = kNavAgentIdle;
        return false;
    }
    agent.cornerCount = agent.corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, kMaxCorners, m_NavQuery);
    agent.state = kNavAgentWalking;
    return true;
}

void NavCrowd::ResetMoveTarget(int slot)
{
    if (!ValidSlot(slot) || (m_Agents[slot].active & 1) == 0)
        return;
    NavCrowdAgent& agent = m_Agents[slot];
    CompleteOffMeshLink(slot);
    agent.cornerCount = 0;
    // Cancels a pending request indirectly: UpdateMoveRequests drops requests whose agent no
    // longer has this flag.
    agent.requestPending = 0;
    agent.corridor.Reset(agent.corridor.GetFirstPoly(), agent.npos);
    // Must follow CompleteOffMeshLink, which would set the agent walking again.
    agent.state = kNavAgentIdle;
    NavVset(agent.dvel, 0, 0, 0);
}

// Ends a link crossing and frees the connection for others. A polyRef of 0 means that no crossing
// is under way, so repeated calls do nothing.
void NavCrowd::CompleteOffMeshLink(int slot)
{
    if (!ValidSlot(slot))
        return;
    NavOffMeshTraversal& traversal = m_Traversals[slot];
    if (traversal.polyRef == 0)
        return;
    // The crowd otherwise treats the mesh as read-only; the occupied flag is the exception,
    // because it is stored in the mesh.
    if (m_Mesh != nullptr)
        const_cast<TiledNavMesh*>(m_Mesh)->SetOffMeshConnectionOccupied(traversal.polyRef, false);
    traversal.polyRef = 0;
    m_Agents[slot].state = kNavAgentWalking;
}

void NavCrowd::SetAgentAreaCost(int slot, int area, float cost)
{
    if (!ValidSlot(slot) || area < 0 || area > 31)
        return;
    // The path is marked stale for a real change alone, so setting the same cost each frame does
    // not discard good paths.
    if (m_Filters[slot].GetAreaCost(area) != cost)
    {
        m_Filters[slot].SetAreaCost(area, cost);
        MarkAgentPathStale(slot);
    }
}

void NavCrowd::SetAgentAreaCosts(int slot, const float* costs, int count)
{
    if (!ValidSlot(slot) || count < 1)
        return;
    // A filter has 32 areas, so further entries are ignored; costs must hold at least the smaller
    // of count and 32.
    for (int i = 0; i < std::min(count, 32); ++i)
        m_Filters[slot].SetAreaCost(i, costs[i]);
}

// Distance along the corners to the end of the path. Infinity means "not known yet": the slot is
// bad, the agent is on a link, or the end of the path is not among the corners found.
float NavCrowd::GetAgentRemainingDistance(int slot)
{
    const float infinity = std::numeric_limits<float>::infinity();
    if (!ValidSlot(slot))
        return infinity;
    NavCrowdAgent& agent = m_Agents[slot];
    if (agent.state == kNavAgentOffMesh)
        return infinity;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    NavPolyRef polys[kMaxCorners];
    const int n = agent.corridor.FindCorners(corners, flags, polys, kMaxCorners, m_NavQuery);
    // Without corners an agent in the target's own polygon can go straight there, so the direct
    // distance is exact.
    if (n == 0)
        return agent.corridor.GetPathCount() == 1 ? NavVdist(agent.npos, agent.corridor.GetTarget()) : infinity;
    if ((flags[n - 1] & kNavStraightPathEnd) == 0)
        return infinity;
    float distance = 0;
    const float* previous = agent.npos;
    for (int i = 0; i < std::min(n, agent.cornerCount); ++i)
    {
        distance += NavVdist(previous, &agent.cornerVerts[i * 3]);
        previous = &agent.cornerVerts[i * 3];
    }
    return distance;
}

// ---- Obstacles ----

int NavCrowd::AddObstacle()
{
    // Doubling a capacity of 0 would still give 0, so a crowd without obstacle arrays has to stop
    // here.
    if (m_MaxObstacles == 0)
        return -1;
    int slot = -1;
    // The count tells whether a free slot exists, so a full table skips the search and goes
    // straight to growing.
    if (m_ObstacleCount < m_MaxObstacles)
    {
        for (int i = 0; i < m_MaxObstacles; ++i)
        {
            if ((m_ObstacleInUse[i] & 1) == 0)
            {
                slot = i;
                break;
            }
        }
    }
    if (slot == -1)
    {
        const int capacity = m_MaxObstacles * 2;
        uint8_t* inUse = AllocArray<uint8_t>(capacity);
        NavCrowdObstacle* obstacles = AllocArray<NavCrowdObstacle>(capacity);
        if (inUse == nullptr || obstacles == nullptr)
        {
            NavFree(inUse);
            NavFree(obstacles);
            return -1;
        }
        // All flags are cleared before the old ones are copied over, which leaves the added half
        // free. Growing from 4 to 8 makes slot 4 the new handle, and existing handles stay valid
        // because they are indexes.
        std::memset(inUse, 0, static_cast<size_t>(capacity));
        std::memcpy(inUse, m_ObstacleInUse, static_cast<size_t>(m_MaxObstacles));
        std::memcpy(obstacles, m_Obstacles, sizeof(NavCrowdObstacle) * static_cast<size_t>(m_MaxObstacles));
        NavFree(m_ObstacleInUse);
        NavFree(m_Obstacles);
        m_ObstacleInUse = inUse;
        m_Obstacles = obstacles;
        slot = m_MaxObstacles;
        m_MaxObstacles = capacity;
        // The grid's pool was sized for the old number of slots.
        RebuildProximityGrid();
    }
    // A reused slot still holds its former values, so it is cleared; the caller must then send
    // position, extents and velocity.
    std::memset(&m_Obstacles[slot], 0, sizeof(NavCrowdObstacle));
    m_ObstacleInUse[slot] = 1;
    ++m_ObstacleCount;
    return slot;
}

void NavCrowd::RemoveObstacle(int handle)
{
    // Turning away a handle that is not in use keeps m_ObstacleCount from being lowered twice for
    // one obstacle.
    if (!ObstacleInUse(handle))
        return;
    m_ObstacleInUse[handle] = 0;
    --m_ObstacleCount;
}

void NavCrowd::SetObstaclePosition(int handle, const float* pos)
{
    if (ObstacleInUse(handle))
        NavVcopy(m_Obstacles[handle].pos, pos);
}

void NavCrowd::SetObstacleVelocity(int handle, const float* vel)
{
    if (ObstacleInUse(handle))
        NavVcopy(m_Obstacles[handle].vel, vel);
}

void NavCrowd::SetObstacleExtents(int handle, const float* extents)
{
    if (!ObstacleInUse(handle))
        return;
    // Radius comes from x and height from y; z is not read, as the cylinder is round.
    m_Obstacles[handle].radius = extents[0];
    m_Obstacles[handle].height = extents[1];
}

const NavCrowdObstacle* NavCrowd::GetObstacle(int handle) const
{
    return ObstacleInUse(handle) ? &m_Obstacles[handle] : nullptr;
}

// ---- Move requests ----

void NavCrowd::UpdateMoveRequests()
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
    {
        MoveRequest& request = m_MoveRequests[i];
        NavCrowdAgent& agent = m_Agents[request.agent];
        if ((agent.active & 1) == 0 || (agent.requestPending & 1) == 0)
        {
            // Marked here and removed by the last loop, so that this loop does not alter the list
            // it walks.
            request.state = kRequestFailed;
            continue;
        }
        const NavQueryFilter& filter = m_Filters[request.agent];
        if (request.aref != 0)
        {
            if (request.state == kRequestAdjustTarget)
            {
                // No search is needed, as the corridor itself is dragged to the new end point.
                agent.corridor.MoveTargetPosition(request.apos, m_NavQuery, &filter);
                request.state = kRequestDone;
            }
            else
            {
                float reached[3];
                const int maxVisited = 16;
                NavPolyRef visited[maxVisited];
                int visitedCount = 0;
                // The search may already be running towards the old target, so the target is
                // walked across the surface and the polygons it crosses are recorded in temp. They
                // are joined to the search result when it arrives.
                if (!NavStatusFailed(m_NavQuery->MoveAlongSurface(request.temp[request.ntemp - 1], request.pos, request.apos, &filter,
                                                                  reached, visited, &visitedCount, maxVisited)))
                {
                    request.ntemp = MergeCorridorEndMoved(request.temp, request.ntemp, 32, visited, visitedCount);
                    NavVcopy(request.pos, reached);
                }
                // Clearing the shift keeps it from being applied again in the next update while
                // the search goes on.
                request.aref = 0;
                NavVset(request.apos, 0, 0, 0);
            }
        }
        if (request.state == kRequestRequesting)
        {
            const NavPolyRef startRef = agent.corridor.GetFirstPoly();
            float start[3];
            NavVcopy(start, agent.corridor.GetPos());
            request.pathqRef = m_PathQueue.Request(startRef, request.ref, start, request.pos, &filter);
            // A reference of 0 means that the queue took no request; the state stays unchanged and
            // the next update tries again.
            if (request.pathqRef != 0)
            {
                // While it waits the agent holds a corridor of just its own polygon with the
                // target at its feet. That polygon is also where the search starts, which the join
                // below depends on.
                agent.corridor.SetCorridor(start, &startRef, 1, false);
                request.state = kRequestWaitingForPath;
            }
        }
    }

    m_PathQueue.Update(m_MaxPathqIterations);

    // The index advances at the bottom alone, because removing a request moves the next one into
    // the same place.
    for (int i = 0; i < m_MoveRequestCount;)
    {
        MoveRequest& request = m_MoveRequests[i];
        NavCrowdAgent& agent = m_Agents[request.agent];
        if (request.state == kRequestWaitingForPath)
        {
            const NavStatus status = m_PathQueue.GetRequestStatus(request.pathqRef);
            if (NavStatusFailed(status))
            {
                request.pathqRef = 0;
                request.state = kRequestFailed;
                agent.corridor.SetValid(false);
            }
            else if (NavStatusSucceeded(status))
            {
                int count = 0;
                uint32_t stamp = 0;
                const bool usable = NavStatusSucceeded(m_PathQueue.GetPathResult(request.pathqRef, m_PathResult, &count, &stamp, kMaxPathResult)) &&
                                    count > 0;
                agent.corridor.SetStamp(stamp);
                // With two or more polygons in the trail the target has moved since the search
                // began, so the path's end is extended or trimmed to follow it.
                if (request.ntemp >= 2)
                    count = MergeCorridorEndMoved(m_PathResult, count, kMaxPathResult, request.temp, request.ntemp);
                const NavPolyRef* path = agent.corridor.GetPath();
                const int pathCount = agent.corridor.GetPathCount();
                // The agent may have drifted while waiting, but its corridor must still end in the
                // polygon where the search started; otherwise the two pieces cannot be joined.
                if (usable && pathCount > 0 && path[pathCount - 1] == m_PathResult[0])
                {
                    // Puts the drift in front of the result without repeating the shared polygon.
                    // Corridor {5, 3} and result {3, 8, 9} shift to {_, 3, 8, 9}, and with the 5
                    // copied in become {5, 3, 8, 9}.
                    if (pathCount >= 2)
                    {
                        // When the joined path would overflow the buffer its far end is cut,
                        // leaving exactly kMaxPathResult polygons.
                        if (count + pathCount - 1 > kMaxPathResult)
                            count = kMaxPathResult + 1 - pathCount;
                        std::memmove(m_PathResult + pathCount - 1, m_PathResult, sizeof(NavPolyRef) * static_cast<size_t>(count));
                        std::memcpy(m_PathResult, path, sizeof(NavPolyRef) * static_cast<size_t>(pathCount - 1));
                        count += pathCount - 1;
                    }
                    float target[3];
                    NavVcopy(target, request.pos);
                    bool projected = true;
                    // If the path ends in another polygon than the one requested, because it is
                    // partial, cut short or follows a moved target, the target is pulled onto the
                    // last polygon so that it lies inside the corridor.
                    if (m_PathResult[count - 1] != request.ref)
                        projected = !NavStatusFailed(m_NavQuery->ClosestPointOnPoly(m_PathResult[count - 1], request.pos, target));
                    if (projected)
                    {
                        agent.corridor.SetCorridor(target, m_PathResult, count, NavStatusDetail(status, kNavPartialResult));
                        request.state = kRequestDone;
                    }
                    else
                    {
                        request.state = kRequestFailed;
                    }
                }
                else
                {
                    request.state = kRequestFailed;
                }
            }
        }
        if (request.state == kRequestFailed || request.state == kRequestDone)
        {
            agent.requestPending = 0;
            --m_MoveRequestCount;
            // Closing the gap keeps the remaining requests in their order of arrival.
            if (i < m_MoveRequestCount)
                std::memmove(&m_MoveRequests[i], &m_MoveRequests[i + 1], sizeof(MoveRequest) * static_cast<size_t>(m_MoveRequestCount - i));
            continue;
        }
        ++i;
    }
}

// ---- Update ----

void NavCrowd::UpdateTopologyOptimization(NavCrowdAgent** agents, int count, float dt)
{
    NavCrowdAgent* queued = nullptr;
    for (int i = 0; i < count; ++i)
    {
        NavCrowdAgent* agent = agents[i];
        // With fewer than three polygons there is no detour that could be shortened.
        if (agent->state != kNavAgentWalking || (agent->params.updateFlags & kNavCrowdOptimizeTopology) == 0 ||
            agent->corridor.GetPathCount() < 3)
            continue;
        agent->topologyOptTime += dt;
        if (agent->topologyOptTime >= 0.5f && (queued == nullptr || agent->topologyOptTime > queued->topologyOptTime))
            queued = agent;
    }
    if (queued != nullptr)
    {
        queued->corridor.OptimizePathTopology(m_NavQuery, &m_Filters[SlotOf(queued)]);
        queued->topologyOptTime = 0;
    }
}

// Resolves an id to an agent or an obstacle. Ids below activeCount index the active list and the
// rest are obstacle slots: with 5 active agents, id 7 is obstacle 2. The pointers lead into live
// data, so ids and pointers hold within one update alone.
void NavCrowd::NeighbourParty(int id, int activeCount, NavCrowdAgent** agents, const float*& pos, float& radius, const float*& vel,
                              const float*& dvel, int& priority, int& tie) const
{
    if (id < activeCount)
    {
        const NavCrowdAgent* other = agents[id];
        pos = other->npos;
        radius = other->params.radius;
        vel = other->vel;
        dvel = other->dvel;
        priority = other->params.avoidancePriority;
        tie = SlotOf(other);
        return;
    }
    const NavCrowdObstacle& obstacle = m_Obstacles[id - activeCount];
    pos = obstacle.pos;
    radius = obstacle.radius;
    vel = obstacle.vel;
    // An obstacle does not steer, so its actual velocity doubles as its desired one. Priority 255
    // makes agents of lower priority do all the avoiding.
    dvel = obstacle.vel;
    priority = 255;
    tie = activeCount;
}

// Collects up to kMaxNeighbours parties that overlap the agent or would touch it within two
// seconds, soonest first. When there are more, the latest collisions are the ones dropped.
void NavCrowd::UpdateNeighbours(int index, NavCrowdAgent** agents, int count)
{
    NavCrowdAgent& agent = *agents[index];
    const float r = agent.params.radius;
    // The query covers the path of the next two seconds plus the radius: x = 1, velocity 3 and
    // radius 0.5 span 0.5 to 7.5. Update enters the items into the grid with the same sweep, so
    // two parties about to meet overlap there.
    const float minx = std::min(agent.npos[0], agent.npos[0] + 2 * agent.vel[0]) - r;
    const float maxx = std::max(agent.npos[0], agent.npos[0] + 2 * agent.vel[0]) + r;
    const float minz = std::min(agent.npos[2], agent.npos[2] + 2 * agent.vel[2]) - r;
    const float maxz = std::max(agent.npos[2], agent.npos[2] + 2 * agent.vel[2]) + r;
    const int maxIds = 64;
    uint16_t ids[maxIds];
    const int idCount = m_Grid != nullptr ? m_Grid->QueryItems(minx, minz, maxx, maxz, ids, maxIds) : 0;
    int n = 0;
    for (int i = 0; i < idCount; ++i)
    {
        const int id = ids[i];
        float otherHeight;
        if (id < count)
        {
            // Agents with a lower priority value are left out, since it is their task to make way.
            if (id == index || agents[id]->params.avoidancePriority < agent.params.avoidancePriority)
                continue;
            otherHeight = agents[id]->params.height;
        }
        else
        {
            const int obstacle = id - count;
            if (!ObstacleInUse(obstacle))
                continue;
            otherHeight = m_Obstacles[obstacle].height;
        }
        const float *otherPos, *otherVel, *otherDvel;
        float otherRadius;
        int priority, tie;
        NeighbourParty(id, count, agents, otherPos, otherRadius, otherVel, otherDvel, priority, tie);
        // Parties whose height ranges do not overlap, such as agents on different floors, cannot
        // collide.
        if (agent.npos[1] + agent.params.height < otherPos[1] || otherPos[1] + otherHeight < agent.npos[1])
            continue;
        const float distance = Vdist2D(agent.npos, otherPos);
        const float gap = distance - otherRadius - r;
        // Touching or overlapping parties get time 0, which sorts them ahead of all others.
        if (gap < 0.00001f)
        {
            n = InsertNeighbour(id, 0, agent.neighbours, n, kMaxNeighbours);
            continue;
        }
        // The relative velocity projected on the offset, still multiplied by the distance; the
        // next line cancels that factor. A gap of 2 at distance 3 and a closing speed of 4 gives 2
        // * 3 / 12 = 0.5 seconds.
        const float closing = (agent.vel[0] - otherVel[0]) * (otherPos[0] - agent.npos[0]) + (agent.vel[2] - otherVel[2]) * (otherPos[2] - agent.npos[2]);
        const float tc = gap * distance / closing;
        // A negative time means that they move apart. Equal velocities divide by zero and give
        // infinity, which the upper limit removes.
        if (tc < 0 || tc > 2 || std::isnan(tc))
            continue;
        n = InsertNeighbour(id, tc, agent.neighbours, n, kMaxNeighbours);
    }
    agent.neighbourCount = n;
}

// Tests the near part of the corridor, up to the polygon of the next corner or else the second
// polygon. On path {4, 6, 9, 12} with the corner in 9, polygon 12 is not looked at. Problems
// farther off are noticed when the agent gets closer, and the flag becomes true again once the
// stretch is passable.
void NavCrowd::CheckPathValidity(NavCrowdAgent& agent)
{
    NavPolyRef stop = 0;
    if (agent.cornerCount > 0 && agent.cornerPolys[0] != 0)
        stop = agent.cornerPolys[0];
    else if (agent.corridor.GetPathCount() > 0)
        stop = agent.corridor.GetPath()[std::min(1, agent.corridor.GetPathCount() - 1)];
    if (stop == 0)
        return;
    const NavQueryFilter& filter = m_Filters[SlotOf(&agent)];
    bool valid = true;
    const NavPolyRef* path = agent.corridor.GetPath();
    for (int i = 0; i < agent.corridor.GetPathCount(); ++i)
    {
        if (!IsPassable(path[i], filter))
        {
            valid = false;
            break;
        }
        // Comes after the test, so the stop polygon itself is checked as well.
        if (path[i] == stop)
            break;
    }
    agent.corridor.SetValid(valid);
}

// Advances the whole crowd by dt. The phases depend on each other's results and must keep their
// order, and each loop finishes for all agents before the next begins. Agents on a link skip the
// ordinary steering and are moved along the link near the end.
void NavCrowd::Update(float dt, NavCrowdDebugInfo* debug, NavBuildContext& profiler)
{
    // Reset before the early return, so that a crowd without agents reports no samples.
    m_VelocitySampleCount = 0;
    NavCrowdAgent** agents = m_ActiveAgents;
    const int count = GetActiveAgents(agents, std::min(m_MaxAgents, 0xFFFF));
    if (count == 0)
        return;
    // Obstacle ids follow the agent ids and must also fit in 16 bits, so the obstacles get the
    // range the agents leave over.
    const int obstacleSlots = std::min(m_MaxObstacles, 0xFFFF - count);

    {
        ScopedTimer timer(profiler, 6);
        UpdateMoveRequests();
        UpdateTopologyOptimization(agents, count, dt);
    }

    {
        ScopedTimer timer(profiler, 3);
        float cellX = 0, cellZ = 0;
        for (int i = 0; i < count; ++i)
        {
            // The full width of an agent's two-second sweep: radius 0.5 and x velocity 3 give 7.
            // Taking the largest over all parties means that no item is wider than a cell.
            cellX = std::max(cellX, 2 * agents[i]->params.radius + 2 * std::fabs(agents[i]->vel[0]));
            cellZ = std::max(cellZ, 2 * agents[i]->params.radius + 2 * std::fabs(agents[i]->vel[2]));
        }
        for (int k = 0; k < obstacleSlots; ++k)
        {
            if (!ObstacleInUse(k))
                continue;
            cellX = std::max(cellX, 2 * m_Obstacles[k].radius + 2 * std::fabs(m_Obstacles[k].vel[0]));
            cellZ = std::max(cellZ, 2 * m_Obstacles[k].radius + 2 * std::fabs(m_Obstacles[k].vel[2]));
        }
        {
            ScopedTimer items(profiler, 4);
            if (m_Grid != nullptr)
            {
                m_Grid->Clear(std::max(cellX, kMinGridCellSize), std::max(cellZ, kMinGridCellSize));
                auto addItem = [&](int id, const float* pos, const float* vel, float radius) {
                    m_Grid->AddItem(static_cast<uint16_t>(id), std::min(pos[0], pos[0] + 2 * vel[0]) - radius,
                                    std::min(pos[2], pos[2] + 2 * vel[2]) - radius, std::max(pos[0], pos[0] + 2 * vel[0]) + radius,
                                    std::max(pos[2], pos[2] + 2 * vel[2]) + radius);
                };
                for (int i = 0; i < count; ++i)
                    addItem(i, agents[i]->npos, agents[i]->vel, agents[i]->params.radius);
                for (int k = 0; k < obstacleSlots; ++k)
                {
                    if (ObstacleInUse(k))
                        addItem(count + k, m_Obstacles[k].pos, m_Obstacles[k].vel, m_Obstacles[k].radius);
                }
            }
        }
        ScopedTimer neighbours(profiler, 5);
        auto gathered = [](const NavCrowdAgent& agent) {
            return agent.state != kNavAgentOffMesh && (agent.params.updateFlags & kNavCrowdObstacleAvoidance) != 0;
        };
        for (int i = 0; i < count; ++i)
        {
            // Lists not gathered here would name parties of an earlier update.
            if (gathered(*agents[i]))
                UpdateNeighbours(i, agents, count);
            else
                agents[i]->neighbourCount = 0;
        }
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (!gathered(agent))
                continue;
            const int pathCount = agent.corridor.GetPathCount();
            // Near the end, before a link or within a single polygon, walls are dropped so that
            // avoidance does not keep the agent from reaching its point. The corners are those
            // stored at the end of the previous update.
            if (pathCount == 0 || agent.corridor.GetFirstPoly() == agent.corridor.GetLastPoly() ||
                (agent.cornerCount > 0 && (agent.cornerFlags[0] & (kNavStraightPathEnd | kNavStraightPathOffMeshConnection)) != 0))
            {
                agent.boundary.Reset();
                continue;
            }
            const float range = agent.params.radius + 2 * NavVlen(agent.vel);
            // Walls are collected again once the agent has moved a quarter of the range from where
            // they were last gathered: radius 0.5 and speed 3.5 give range 7.5 and a refresh after
            // 1.875.
            if (Vdist2D(agent.npos, agent.boundary.GetCenter()) >= 0.25f * range)
                agent.boundary.Update(agent.corridor.GetFirstPoly(), agent.npos, range, m_NavQuery, &m_Filters[SlotOf(&agent)]);
        }
    }

    {
        ScopedTimer timer(profiler, 7);
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (agent.state != kNavAgentWalking)
                continue;
            const NavQueryFilter& filter = m_Filters[SlotOf(&agent)];
            agent.cornerCount = agent.corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, kMaxCorners, m_NavQuery);
            if (agent.cornerCount == 0 || (agent.params.updateFlags & kNavCrowdOptimizeVisibility) == 0)
                continue;
            const float* shortcut = nullptr;
            if (agent.cornerCount == 1)
            {
                shortcut = &agent.cornerVerts[0];
            }
            else
            {
                float t, normal[3], c1 = 0, c0 = 0, c01 = 0;
                uint32_t hitFlags;
                // Tries to skip the first corner by looking straight at the second; t is 1 when
                // the ray gets there unhindered.
                m_NavQuery->Raycast(agent.corridor.GetFirstPoly(), agent.corridor.GetPos(), &agent.cornerVerts[3], &filter, &t, normal, &hitFlags, &c1);
                if (t == 1.0f)
                {
                    m_NavQuery->Raycast(agent.corridor.GetFirstPoly(), agent.corridor.GetPos(), &agent.cornerVerts[0], &filter, &t, normal,
                                        &hitFlags, &c0);
                    m_NavQuery->Raycast(agent.cornerPolys[0], &agent.cornerVerts[0], &agent.cornerVerts[3], &filter, &t, normal, &hitFlags, &c01);
                    // A free line can still cross expensive areas, so its cost is compared with
                    // the way around the corner: 5 against 3 + 4 takes the shortcut, 8 would not.
                    if (c1 < c0 + c01)
                        shortcut = &agent.cornerVerts[3];
                }
            }
            if (shortcut != nullptr)
            {
                float target[3];
                NavVcopy(target, shortcut);
                agent.corridor.OptimizePathVisibility(target, Vdist2D(agent.corridor.GetPos(), target), m_NavQuery, &filter);
            }
        }

        // Runs after the visibility pass, which may have changed the corridors.
        for (int i = 0; i < count; ++i)
            CheckPathValidity(*agents[i]);

        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (agent.state == kNavAgentOffMesh)
                continue;
            // A link can begin once it is the last known corner and closer than 2.25 radii, which
            // is 1.125 for a radius of 0.5.
            const bool nearLink = agent.cornerCount > 0 && (agent.cornerFlags[agent.cornerCount - 1] & kNavStraightPathOffMeshConnection) != 0 &&
                                  Vdist2D(agent.npos, &agent.cornerVerts[(agent.cornerCount - 1) * 3]) < 2.25f * agent.params.radius;
            // An agent that has left the entrance, or whose path no longer leads there, must stop
            // waiting or it would stand still for good.
            if (!nearLink)
            {
                if (agent.state == kNavAgentWaitingOffMesh)
                    agent.state = kNavAgentWalking;
                continue;
            }
            agent.state = kNavAgentWaitingOffMesh;
            const int slot = SlotOf(&agent);
            NavOffMeshTraversal& traversal = m_Traversals[slot];
            // Read before the corner list is cleared below.
            const NavPolyRef link = agent.cornerPolys[agent.cornerCount - 1];
            // The usable test comes first because the second call already moves the corridor past
            // the link. If either fails the agent stays in the waiting state, with speed 0, and
            // tries again next update.
            if (m_Mesh->IsOffMeshConnectionUsable(link) &&
                agent.corridor.MoveOverOffMeshConnection(link, traversal.startPos, traversal.endPos, m_NavQuery))
            {
                const_cast<TiledNavMesh*>(m_Mesh)->SetOffMeshConnectionOccupied(link, true);
                // The agent may start a little away from the link's entrance; this point lets the
                // crossing begin without a jump.
                NavVcopy(traversal.initPos, agent.npos);
                traversal.polyRef = link;
                traversal.t = 0;
                traversal.tmax = Vdist2D(traversal.startPos, traversal.endPos);
                agent.state = kNavAgentOffMesh;
                agent.cornerCount = 0;
                agent.neighbourCount = 0;
            }
        }

        for (int i = 0; i < count; ++i)
            agents[i]->braking = 0;
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (agent.state != kNavAgentWalking && agent.state != kNavAgentWaitingOffMesh)
                continue;
            float dir[3] = {0, 0, 0};
            if (agent.params.updateFlags & kNavCrowdAnticipateTurns)
            {
                if (agent.cornerCount > 0)
                {
                    // Swings wide before a turn by leaning away from the second corner. From the
                    // origin with corners (4, 0, 0) and (4, 0, 3), b becomes (0.8, 0, 0.6) and dir
                    // is (2.4, 0, -1.2). With a single corner both points coincide and the heading
                    // stays straight.
                    const float* p0 = &agent.cornerVerts[0];
                    const float* p1 = &agent.cornerVerts[std::min(1, agent.cornerCount - 1) * 3];
                    float a[3] = {p0[0] - agent.npos[0], 0, p0[2] - agent.npos[2]};
                    float b[3] = {p1[0] - agent.npos[0], 0, p1[2] - agent.npos[2]};
                    const float la = NavVlen(a);
                    const float lb = NavVlen(b);
                    if (lb > 0.001f)
                        NavVscale(b, b, 1.0f / lb);
                    NavVmad(dir, a, b, -la * 0.5f);
                }
            }
            else if (agent.state == kNavAgentWalking)
            {
                const float* toward = agent.cornerCount > 0 ? &agent.cornerVerts[0]
                                                            : (agent.corridor.GetPathCount() > 0 ? agent.corridor.GetTarget() : nullptr);
                if (toward != nullptr)
                    NavVset(dir, toward[0] - agent.npos[0], 0, toward[2] - agent.npos[2]);
            }
            const float dirLength = NavVlen(dir);
            if (dirLength > 0)
                NavVscale(dir, dir, 1.0f / dirLength);

            float speed = (agent.stopped & 1) || agent.state == kNavAgentWaitingOffMesh ? 0.0f : agent.params.maxSpeed;
            if (agent.params.updateFlags & kNavCrowdAutoBraking)
            {
                const float range = 2 * agent.params.radius;
                const float goal = GetDistanceToGoal(agent, range);
                const float current = NavVlen(agent.vel);
                const float step = current * dt;
                // Arrival within this step. The second half handles fast agents whose step exceeds
                // the two-radius range: the first measurement was capped, so the distance is taken
                // again up to the step length.
                if ((goal < step + 0.0001f && goal < range) || (range < step && GetDistanceToGoal(agent, step) < step))
                {
                    speed = 0;
                    // Places the agent exactly on the target and clears its velocity, so that the
                    // integration below cannot carry it past.
                    agent.corridor.SetToTarget();
                    NavVcopy(agent.npos, agent.corridor.GetPos());
                    NavVset(agent.vel, 0, 0, 0);
                    agent.boundary.Reset();
                    agent.braking = 1;
                }
                else if (goal < range && goal * agent.params.maxSpeed < range * current)
                {
                    // Constant deceleration v * v / (2 * goal), which reaches zero at the goal.
                    // Speed 2, goal 0.5 and dt 0.1 give 2 - 0.4 = 1.6. The branch above has taken
                    // goals near zero, so the division holds.
                    speed = current - current * current * dt / (2 * goal);
                    agent.boundary.Reset();
                    agent.braking = 1;
                }
            }
            agent.desiredSpeed = speed;
            NavVscale(agent.dvel, dir, speed);

            if ((agent.params.updateFlags & kNavCrowdSeparation) && agent.neighbourCount > 0)
            {
                const float separationDist = 2.5f * agent.params.radius;
                float disp[3] = {0, 0, 0};
                float weights = 0;
                for (int j = 0; j < agent.neighbourCount; ++j)
                {
                    const int id = agent.neighbours[j].id;
                    // Obstacles are left to velocity sampling and the collision pass; separation
                    // applies between agents.
                    if (id >= count)
                        continue;
                    const NavCrowdAgent& other = *agents[id];
                    float diff[3] = {agent.npos[0] - other.npos[0], 0, agent.npos[2] - other.npos[2]};
                    const float distSqr = NavVdot(diff, diff);
                    if (distSqr < 0.00001f || distSqr > separationDist * separationDist)
                        continue;
                    const float dist = std::sqrt(distSqr);
                    float separation, avoidance;
                    ResponsibilityFactors(agent.params.avoidancePriority, other.params.avoidancePriority, separation, avoidance);
                    // Falls from full strength at contact to 0 at 2.5 radii. With radius 0.5 the
                    // limit is 1.25, and a distance of 0.5 between equals gives 0.7 * (1 - 0.16) =
                    // 0.588. Dividing by dist below turns diff into a unit direction.
                    const float weight = separation * 0.7f * (1.0f - (dist / separationDist) * (dist / separationDist));
                    NavVmad(disp, disp, diff, weight / dist);
                    weights += 1.0f;
                }
                if (weights > 0.0001f)
                {
                    NavVmad(agent.dvel, agent.dvel, disp, 1.0f / weights);
                    const float lengthSqr = NavVdot(agent.dvel, agent.dvel);
                    const float desiredSqr = agent.desiredSpeed * agent.desiredSpeed;
                    if (lengthSqr > desiredSqr)
                        NavVscale(agent.dvel, agent.dvel, desiredSqr / lengthSqr);
                }
            }
        }
    }

    {
        ScopedTimer timer(profiler, 1);
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (agent.state == kNavAgentOffMesh)
                continue;
            if ((agent.params.updateFlags & kNavCrowdObstacleAvoidance) == 0)
            {
                // Without avoidance the desired velocity passes straight on as the new one, since
                // the integration reads nvel for all agents that are not braking.
                NavVcopy(agent.nvel, agent.dvel);
                continue;
            }
            m_ObstacleQuery->Reset();
            for (int j = 0; j < agent.neighbourCount; ++j)
            {
                const int id = agent.neighbours[j].id;
                const float *pos, *vel, *dvel;
                float radius;
                int priority, tie;
                NeighbourParty(id, count, agents, pos, radius, vel, dvel, priority, tie);
                float separation, avoidance;
                ResponsibilityFactors(agent.params.avoidancePriority, priority, separation, avoidance);
                // The avoidance share tells the sampler how much of the evasion this agent takes
                // on; obstacles do not react, so the agent carries all of it.
                m_ObstacleQuery->AddCircle(pos, radius, id < count ? avoidance : 1.0f, vel, dvel);
            }
            for (int j = 0; j < agent.boundary.GetSegmentCount(); ++j)
            {
                const float* s = agent.boundary.GetSegment(j);
                // The sign of this cross product tells on which side of the wall the agent stands.
                // From the origin, a wall from (1, -1) to (1, 1) in x and z gives -2 and is
                // skipped; the same wall run the other way gives 2 and is kept.
                if ((s[3] - agent.npos[0]) * (s[2] - agent.npos[2]) - (s[0] - agent.npos[0]) * (s[5] - agent.npos[2]) < 0)
                    continue;
                m_ObstacleQuery->AddSegment(s, s + 3);
            }
            float target[3];
            GetSteeringTarget(target, &agent);
            // The mask keeps the index within the 8 presets.
            const NavObstacleAvoidanceParams& params = m_ObstacleQueryParams[agent.params.obstacleAvoidanceType & (kMaxAvoidanceParams - 1)];
            // agentIndex is compared with the position in the active list, not with the slot.
            NavAvoidanceDebugData* record = debug != nullptr && debug->agentIndex == i ? debug->vod : nullptr;
            ScopedTimer sampling(profiler, 2);
            if (params.gridSize == 0)
                m_VelocitySampleCount += m_ObstacleQuery->SampleVelocityAdaptive(agent.npos, agent.params.radius, agent.desiredSpeed, agent.vel,
                                                                                 agent.dvel, target, agent.nvel, params, record);
            else
                m_VelocitySampleCount += m_ObstacleQuery->SampleVelocityGrid(agent.npos, agent.params.radius, agent.desiredSpeed, agent.vel,
                                                                             agent.dvel, target, agent.nvel, params, record);
        }
    }

    {
        ScopedTimer timer(profiler, 8);
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            // Holds the old position for now; the last loop turns it into the velocity actually
            // achieved. It is done before the off-mesh test because that loop covers agents on
            // links too.
            NavVcopy(agent.avel, agent.npos);
            if (agent.state == kNavAgentOffMesh)
                continue;
            // Moves with the velocity of the previous update; the newly chosen one takes effect in
            // the next.
            NavVmad(agent.npos, agent.npos, agent.vel, dt);
            const float maxDelta = agent.params.maxAcceleration * dt;
            // Limits a change of velocity to what the acceleration allows: 8 with dt 0.1 permits
            // 0.8, so a change of length 2 is scaled by 0.4.
            auto limited = [maxDelta](float* dv) {
                const float length = NavVlen(dv);
                if (length > maxDelta && length > 0)
                    NavVscale(dv, dv, maxDelta / length);
            };
            float dv[3];
            // Braking slows down at once, whatever the acceleration limit, because its speed was
            // computed to stop at the goal; speeding up is still limited. The avoidance result is
            // replaced so that it cannot push the agent off its stop.
            if (agent.braking & 1)
            {
                if (NavVdot(agent.dvel, agent.dvel) > NavVdot(agent.vel, agent.vel))
                {
                    NavVsub(dv, agent.dvel, agent.vel);
                    limited(dv);
                    NavVadd(agent.dvel, agent.vel, dv);
                }
                NavVcopy(agent.vel, agent.dvel);
                NavVcopy(agent.nvel, agent.dvel);
            }
            else
            {
                NavVsub(dv, agent.nvel, agent.vel);
                limited(dv);
                NavVadd(agent.vel, agent.vel, dv);
            }
        }

        // Each round removes part of the overlap, and several rounds let pushes travel through a
        // dense group. Displacements are computed for all agents first and applied afterwards, so
        // the result does not depend on the order of agents.
        for (int iteration = 0; iteration < 4; ++iteration)
        {
            for (int i = 0; i < count; ++i)
            {
                NavCrowdAgent& agent = *agents[i];
                if (agent.state == kNavAgentOffMesh)
                    continue;
                NavVset(agent.disp, 0, 0, 0);
                float weights = 0;
                const int slot = SlotOf(&agent);
                for (int j = 0; j < agent.neighbourCount; ++j)
                {
                    const float *pos, *vel, *dvel;
                    float radius;
                    int priority, tie;
                    NeighbourParty(agent.neighbours[j].id, count, agents, pos, radius, vel, dvel, priority, tie);
                    float diff[3] = {agent.npos[0] - pos[0], 0, agent.npos[2] - pos[2]};
                    const float distSqr = NavVdot(diff, diff);
                    const float reach = agent.params.radius + radius;
                    if (distSqr > reach * reach)
                        continue;
                    const float dist = std::sqrt(distSqr);
                    float pen;
                    // At nearly the same point there is no usable direction, so the agent steps
                    // sideways to its desired velocity. Comparing slots sends two agents with the
                    // same heading to opposite sides.
                    if (dist < 0.0001f)
                    {
                        if (slot > tie)
                            NavVset(diff, -agent.dvel[2], 0, agent.dvel[0]);
                        else
                            NavVset(diff, agent.dvel[2], 0, -agent.dvel[0]);
                        pen = 0.01f;
                    }
                    else
                    {
                        float separation, avoidance;
                        ResponsibilityFactors(agent.params.avoidancePriority, priority, separation, avoidance);
                        // Two equals of radius 0.5 at distance 0.8 overlap by 0.2; each moves 0.5
                        // * 0.2 * 0.7 = 0.07, which leaves 0.06 for the next round. The division
                        // by dist normalizes diff.
                        pen = avoidance * (reach - dist) * 0.7f / dist;
                    }
                    NavVmad(agent.disp, agent.disp, diff, pen);
                    weights += 1.0f;
                }
                // The mean of the pushes keeps an agent with many neighbours from being thrown
                // far.
                if (weights > 0.0001f)
                    NavVscale(agent.disp, agent.disp, 1.0f / weights);
            }
            for (int i = 0; i < count; ++i)
            {
                NavCrowdAgent& agent = *agents[i];
                if (agent.state != kNavAgentOffMesh)
                    NavVadd(agent.npos, agent.npos, agent.disp);
            }
        }
    }

    {
        ScopedTimer timer(profiler, 7);
        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            const int slot = SlotOf(&agent);
            NavOffMeshTraversal& traversal = m_Traversals[slot];
            // A stopped agent pauses on the link. Without the auto-traverse flag the agent is not
            // moved here, and the crossing lasts until CompleteOffMeshLink is called.
            if ((agent.stopped & 1) || traversal.polyRef == 0 || (agent.params.updateFlags & kNavCrowdAutoTraverseOffMeshLinks) == 0)
                continue;
            // t counts distance, not time, so the link is crossed at twice the agent's top speed.
            traversal.t += 2 * agent.params.maxSpeed * dt;
            // Completing sets the state to walking, so the loop below already puts the agent back
            // on its corridor in this update.
            if (traversal.t > traversal.tmax)
                CompleteOffMeshLink(slot);
            // The first stretch leads from where the agent stood to the link's start, the rest
            // across it. With tmax 4 and radius 0.5, ta is 0.6: t = 0.3 is halfway to the start,
            // and t = 2.3 is halfway over the link.
            const float ta = std::min(0.15f * traversal.tmax, 2.25f * agent.params.radius);
            if (traversal.t < ta)
            {
                float delta[3];
                NavVsub(delta, traversal.startPos, traversal.initPos);
                NavVmad(agent.npos, traversal.initPos, delta, traversal.t / ta);
            }
            else
            {
                float delta[3];
                NavVsub(delta, traversal.endPos, traversal.startPos);
                const float span = traversal.tmax - ta;
                // A link whose ends lie directly above each other has tmax 0, so the span is 0 and
                // the agent is put at the end point.
                NavVmad(agent.npos, traversal.startPos, delta, span > 0 ? (traversal.t - ta) / span : 1.0f);
            }
        }

        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            if (agent.state == kNavAgentOffMesh)
                continue;
            // Steering and collision pushes ignore the mesh, so the corridor has the last word: it
            // follows the agent as far as the surface allows, and its position is copied back.
            agent.corridor.MovePosition(agent.npos, m_NavQuery, &m_Filters[SlotOf(&agent)]);
            NavVcopy(agent.npos, agent.corridor.GetPos());
            agent.cornerCount = agent.corridor.FindCorners(agent.cornerVerts, agent.cornerFlags, agent.cornerPolys, kMaxCorners, m_NavQuery);
        }

        for (int i = 0; i < count; ++i)
        {
            NavCrowdAgent& agent = *agents[i];
            float moved[3];
            NavVsub(moved, agent.npos, agent.avel);
            // The real displacement per second, including collision pushes, snapping to the target
            // and link movement, which vel does not reflect. A dt of 0 gives zero instead of a
            // division by zero.
            NavVscale(agent.avel, moved, dt > 0 ? 1.0f / dt : 0.0f);
        }
    }
}
