/*
 * Keeps the lists of registered agents and obstacles and puts them into a crowd whenever one is
 * built on a mesh. Initialize first clears what depended on the mesh, then sets up the crowd, its
 * height query and the avoidance presets, and only then adds the components. Update runs once per
 * step and does nothing until a crowd with a query exists. List entries and the indices held by
 * the components must always agree, which the register and unregister pairs see to.
 */
#include "Runtime/NavMesh/NavMeshManager.h"

#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMeshCore/NavCrowd.h"
#include "Runtime/Scene/TimeManager.h"

namespace
{
NavMeshManager* s_Manager = nullptr;

// The crowd's timer hooks; nothing is measured.
class CrowdProfiler : public NavBuildContext
{
};

CrowdProfiler s_Profiler;

const int kInitialAgentCapacity = 4;
const int kPathIterationsPerUpdate = 100;

struct AvoidancePreset
{
    uint8_t divisions, rings, depth;
};
// Entry i holds the sampling settings for crowd preset i + 1, growing finer and costlier towards
// the end.
const AvoidancePreset kAvoidancePresets[4] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
}  // namespace

NavMeshManager::NavMeshManager() = default;

NavMeshManager::~NavMeshManager()
{
    // The crowd goes first because its query may still point at the height query.
    delete m_Crowd;
    delete m_HeightQuery;
}

void CreateNavMeshManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = new NavMeshManager();
    SetNavMeshManagerSlot(s_Manager);
}

void DestroyNavMeshManager()
{
    // The slot is emptied before the delete, so it never holds a dangling pointer.
    SetNavMeshManagerSlot(nullptr);
    delete s_Manager;
    s_Manager = nullptr;
}

NavMeshManager* GetNavMeshManagerIfExists()
{
    return s_Manager;
}

const NavMeshQuery* NavMeshManager::GetCrowdQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetNavMeshQuery() : nullptr;
}

TiledNavMesh* NavMeshManager::GetCrowdMesh() const
{
    const NavMeshQuery* query = GetCrowdQuery();
    return query != nullptr ? const_cast<TiledNavMesh*>(query->GetAttachedNavMesh()) : nullptr;
}

void NavMeshManager::Initialize(TiledNavMesh* mesh, const DynamicArray<HeightmapData>* heightmaps)
{
    // Has to come before the crowd is initialised again, so that components do not keep slots from
    // its earlier state.
    CleanupMeshDependencies(mesh);
    if (mesh == nullptr)
    {
        if (m_Crowd != nullptr)
            m_Crowd->Purge();
        return;
    }
    // Tile 0 stands for the whole mesh: its header supplies the agent radius, climb height and
    // flags used below. An empty mesh leaves here, before any agent is added.
    if (mesh->GetTileCount() == 0 || mesh->GetMaxTiles() == 0 || mesh->GetTile(0)->header == nullptr)
        return;
    const NavTileHeader& header = *mesh->GetTile(0)->header;

    if (m_Crowd == nullptr)
        m_Crowd = new NavCrowd();
    // The second argument scales with the mesh's agent radius: a walkable radius of 0.5 passes
    // 5.0.
    if (!m_Crowd->Init(kInitialAgentCapacity, 10.0f * header.walkableRadius, mesh, kPathIterationsPerUpdate))
        return;

    NavMeshQuery* query = m_Crowd->GetNavMeshQuery();
    // Either source is enough: separate heightmaps, or a height mesh that the tile says it
    // carries.
    if ((heightmaps != nullptr && !heightmaps->empty()) || (header.flags & kNavTileHasHeightMesh) != 0)
    {
        if (m_HeightQuery == nullptr)
            m_HeightQuery = new HeightMeshQuery();
        m_HeightQuery->Init(query, heightmaps, header.walkableClimb);
        query->SetHeightQuery(m_HeightQuery);
    }
    else
    {
        // Detaches a height query left from an earlier mesh; the object itself is kept for reuse.
        query->SetHeightQuery(nullptr);
    }

    mesh->ResetOffMeshConnections();

    // A copy, so each preset starts from the same base values and changes only the three adaptive
    // fields. Preset 0 keeps the crowd's own settings.
    const NavObstacleAvoidanceParams base = *m_Crowd->GetObstacleAvoidanceParams(0);
    for (int preset = 1; preset <= 4; ++preset)
    {
        NavObstacleAvoidanceParams params = base;
        params.adaptiveDivs = kAvoidancePresets[preset - 1].divisions;
        params.adaptiveRings = kAvoidancePresets[preset - 1].rings;
        params.adaptiveDepth = kAvoidancePresets[preset - 1].depth;
        m_Crowd->SetObstacleAvoidanceParams(preset, params);
    }

    // Components join last, once the query and the avoidance presets are in place.
    AddAllAgentsToCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->AddToCrowd();
}

void NavMeshManager::CleanupMeshDependencies(const TiledNavMesh* mesh)
{
    // Cleaning up a mesh the crowd does not use changes nothing, while null means whatever mesh is
    // in use.
    if (mesh != nullptr && mesh != GetCrowdMesh())
        return;
    // Agents leave while their slots still exist; after the purge their handles would refer to
    // nothing.
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->ForgetCrowdSlot();
    if (m_Crowd != nullptr)
        m_Crowd->Purge();
}

void NavMeshManager::Update()
{
    if (m_Crowd == nullptr || m_Crowd->GetNavMeshQuery() == nullptr)
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    // With no time passing the whole step is skipped, so UpdateState is never given a zero dt from
    // here.
    if (dt == 0.0f)
        return;
    m_Crowd->Update(dt, nullptr, s_Profiler);
    for (size_t i = 0; i < m_Agents.size(); ++i)
    {
        if (m_Agents[i]->InCrowd())
            m_Agents[i]->UpdateState(dt);
    }
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    index = static_cast<int>(m_Agents.size());
    m_Agents.push_back(&agent);
}

// Removes in constant time by moving the last entry into the gap, so list order is not kept. With
// A, B, C and index 0 the list becomes C, B and C is told its index is now 0.
void NavMeshManager::UnregisterAgent(int& index)
{
    if (index < 0 || index >= static_cast<int>(m_Agents.size()))
        return;
    const int last = static_cast<int>(m_Agents.size()) - 1;
    if (index != last)
    {
        m_Agents[index] = m_Agents[last];
        m_Agents[index]->SetManagerIndex(index);
    }
    m_Agents.pop_back();
    // The index is a reference to the caller's variable, so it is reset only after its last use
    // above.
    index = -1;
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    index = static_cast<int>(m_Obstacles.size());
    m_Obstacles.push_back(&obstacle);
}

// Works like UnregisterAgent: the last obstacle fills the gap and learns its new index.
void NavMeshManager::UnregisterObstacle(int& index)
{
    if (index < 0 || index >= static_cast<int>(m_Obstacles.size()))
        return;
    const int last = static_cast<int>(m_Obstacles.size()) - 1;
    if (index != last)
    {
        m_Obstacles[index] = m_Obstacles[last];
        m_Obstacles[index]->SetManagerIndex(index);
    }
    m_Obstacles.pop_back();
    index = -1;
}

void NavMeshManager::AddAllAgentsToCrowd()
{
    for (size_t i = 0; i < m_Agents.size(); ++i)
        m_Agents[i]->AddToCrowd();
}

void NavMeshManager::SetLayerCostForAllAgents(int layer, float cost)
{
    if (m_Crowd == nullptr)
        return;
    // Walks the crowd's slots rather than m_Agents, so registered agents without a slot are not
    // touched.
    for (int slot = 0; slot < m_Crowd->GetAgentCount(); ++slot)
        m_Crowd->SetAgentAreaCost(slot, layer, cost);
}
