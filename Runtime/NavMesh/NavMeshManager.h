#pragma once
// Ties the navigation components to the crowd: owns the crowd built on the scene's mesh and the
// height query attached to it, and runs the navigation step of the player loop.
#include <vector>

#include "Runtime/Math/INavMeshManager.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"

class NavCrowd;
class NavMeshAgent;
class NavMeshObstacle;
class TiledNavMesh;
struct HeightmapData;
template <typename T>
class DynamicArray;

class NavMeshManager : public INavMeshManager
{
public:
    NavMeshManager();
    ~NavMeshManager() override;

    // Builds the crowd on the mesh (none: purges it) and adds every registered agent to it.
    void Initialize(TiledNavMesh* mesh, const DynamicArray<HeightmapData>* heightmaps);
    // Takes every agent out of the crowd and purges it when mesh is none or the crowd's own.
    void CleanupMeshDependencies(const TiledNavMesh* mesh);
    // The navigation step: the crowd, then every agent's own step.
    void Update() override;

    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    // Obstacles are kept too, so that a rebuilt crowd gets them back.
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);
    void AddAllAgentsToCrowd();
    void SetLayerCostForAllAgents(int layer, float cost);

    NavCrowd* GetCrowd() const { return m_Crowd; }
    const NavMeshQuery* GetCrowdQuery() const;
    TiledNavMesh* GetCrowdMesh() const;

private:
    std::vector<NavMeshAgent*> m_Agents;
    std::vector<NavMeshObstacle*> m_Obstacles;
    NavCrowd* m_Crowd = nullptr;
    HeightMeshQuery* m_HeightQuery = nullptr;
};

// Class callbacks of NavMeshSettings: the manager lives from start-up to shutdown.
void CreateNavMeshManager();
void DestroyNavMeshManager();
// Null before start-up and after shutdown.
NavMeshManager* GetNavMeshManagerIfExists();
