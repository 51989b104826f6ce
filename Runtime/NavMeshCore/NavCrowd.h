#pragma once
// The crowd: agent slots walking on one mesh, each with its corridor and filter, cylinder
// obstacles they avoid, move requests turned into corridors by the path queue, and the per-step
// simulation. Slots are addressed by index; storage only grows (by doubling), so an index stays
// valid for the life of its agent or obstacle.
#include "Runtime/NavMeshCore/NavLocalBoundary.h"
#include "Runtime/NavMeshCore/NavObstacleAvoidance.h"
#include "Runtime/NavMeshCore/NavPathCorridor.h"
#include "Runtime/NavMeshCore/NavPathQueue.h"

enum NavAgentState : uint8_t
{
    kNavAgentIdle = 0,
    kNavAgentWalking = 1,
    kNavAgentOffMesh = 2,
    kNavAgentWaitingOffMesh = 3,
};

enum NavCrowdUpdateFlags : uint8_t
{
    kNavCrowdAnticipateTurns = 1,
    kNavCrowdObstacleAvoidance = 2,
    kNavCrowdSeparation = 4,
    kNavCrowdOptimizeVisibility = 8,
    kNavCrowdOptimizeTopology = 16,
    kNavCrowdAutoTraverseOffMeshLinks = 32,
    kNavCrowdAutoBraking = 64,
};

struct NavCrowdAgentParams
{
    float radius = 0;
    float height = 0;
    float maxAcceleration = 0;
    float maxSpeed = 0;
    int avoidancePriority = 0;  // higher: more important
    uint8_t updateFlags = 0;
    uint8_t obstacleAvoidanceType = 0;  // preset 0..7
    uint32_t walkableMask = 0xFFFFFFFFu;
};

struct NavCrowdNeighbour
{
    int id;       // active-list index of an agent; active count + slot of an obstacle
    float value;  // time to contact, 0 when touching
};

struct NavCrowdAgent
{
    NavPathCorridor corridor;
    NavLocalBoundary boundary;
    NavCrowdAgentParams params;
    NavCrowdNeighbour neighbours[8];
    int neighbourCount;
    NavPolyRef cornerPolys[4];
    float cornerVerts[4 * 3];
    uint8_t cornerFlags[4];
    int cornerCount;
    float npos[3];
    float disp[3];
    float dvel[3];
    float vel[3];
    float nvel[3];
    float avel[3];  // (position after the step − before) / dt; the position before during the step
    float topologyOptTime;
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t stopped;
    uint8_t braking;
    uint8_t requestPending;
};

struct NavOffMeshTraversal
{
    float initPos[3];
    float startPos[3];
    float endPos[3];
    NavPolyRef polyRef;  // 0: no traversal
    float t;             // progress, distance units
    float tmax;          // 2D length
};

struct NavCrowdObstacle
{
    float pos[3];  // bottom of the cylinder
    float vel[3];
    float radius;
    float height;
};

struct NavCrowdDebugInfo
{
    int agentIndex;  // traced agent: an index in the active list
    NavAvoidanceDebugData* vod;
};

// Timer hooks around the update's phases; the default does nothing.
class NavBuildContext
{
public:
    virtual ~NavBuildContext() {}
    virtual void StartTimer(int /*label*/) {}
    virtual void StopTimer(int /*label*/) {}
    bool m_LogEnabled = true;
    bool m_TimerEnabled = true;
};

class NavCrowd
{
public:
    static constexpr int kMaxPathResult = 256;
    static constexpr int kMaxAvoidanceParams = 8;
    static constexpr int kMaxCorners = 4;

    NavCrowd() = default;
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    bool Init(int agentCapacity, float maxAgentRadius, const TiledNavMesh* mesh, int pathIterationsPerUpdate);
    void Purge();
    bool Resize(int agentCapacity);

    int GetAgentCount() const { return m_MaxAgents; }
    NavCrowdAgent* GetAgent(int slot);
    const NavQueryFilter* GetAgentFilter(const NavCrowdAgent* agent) const;
    NavQueryFilter* GetAgentFilter(int slot);
    NavOffMeshTraversal* GetOffMeshTraversal(int slot);
    int GetActiveAgents(NavCrowdAgent** agents, int maxAgents);
    void GetSteeringTarget(float* target, const NavCrowdAgent* agent) const;
    const NavObstacleAvoidanceParams* GetObstacleAvoidanceParams(int index) const;
    void SetObstacleAvoidanceParams(int index, const NavObstacleAvoidanceParams& params);
    const NavMeshQuery* GetNavMeshQuery() const { return m_NavQuery; }
    NavMeshQuery* GetNavMeshQuery() { return m_NavQuery; }
    const float* GetQueryExtents() const { return m_Ext; }
    int GetVelocitySampleCount() const { return m_VelocitySampleCount; }
    int GetObstacleCapacity() const { return m_MaxObstacles; }
    int GetMoveRequestCount() const { return m_MoveRequestCount; }

    int AddAgent(const float* pos, const NavCrowdAgentParams& params);
    void RemoveAgent(int slot);
    void UpdateAgentParameters(int slot, const NavCrowdAgentParams& params);
    void SetAgentPosition(int slot, const float* pos);
    void SetAgentVelocity(int slot, const float* vel);
    // Moves the corridor towards pos; refused for a slot not in use.
    void MoveAgentPosition(int slot, const float* pos);
    void StopAgent(int slot);
    void ResumeAgent(int slot);
    bool RequestMoveTarget(int slot, NavPolyRef ref, const float* pos);
    bool AdjustMoveTarget(int slot, NavPolyRef ref, const float* pos);
    // Refused (false) for a slot not in use.
    bool SetAgentPath(int slot, const float* startPos, const float* targetPos, const NavPolyRef* path, int count, bool partial);
    void ResetMoveTarget(int slot);
    void CompleteOffMeshLink(int slot);
    void SetAgentAreaCost(int slot, int area, float cost);
    void SetAgentAreaCosts(int slot, const float* costs, int count);
    float GetAgentRemainingDistance(int slot);

    int AddObstacle();
    void RemoveObstacle(int handle);
    void SetObstaclePosition(int handle, const float* pos);
    void SetObstacleVelocity(int handle, const float* vel);
    // radius := extents[0], height := extents[1]
    void SetObstacleExtents(int handle, const float* extents);
    const NavCrowdObstacle* GetObstacle(int handle) const;

    void Update(float dt, NavCrowdDebugInfo* debug, NavBuildContext& profiler);

private:
    enum MoveRequestState : uint8_t
    {
        kRequestFailed = 0,
        kRequestDone = 1,
        kRequestRequesting = 2,
        kRequestWaitingForPath = 3,
        kRequestAdjustTarget = 4,
    };
    struct MoveRequest
    {
        uint8_t state;
        int agent;
        NavPolyRef ref;
        float pos[3];
        uint32_t pathqRef;
        NavPolyRef aref;
        float apos[3];
        NavPolyRef temp[32];
        int ntemp;
    };

    bool ValidSlot(int slot) const { return slot >= 0 && slot < m_MaxAgents; }
    bool ObstacleInUse(int handle) const { return handle >= 0 && handle < m_MaxObstacles && (m_ObstacleInUse[handle] & 1) != 0; }
    bool IsPassable(NavPolyRef ref, const NavQueryFilter& filter) const;
    void RebuildProximityGrid();
    void MarkAgentPathStale(int slot);
    MoveRequest* FindMoveRequest(int slot);
    MoveRequest* AppendMoveRequest(int slot);
    void UpdateMoveRequests();
    void UpdateTopologyOptimization(NavCrowdAgent** agents, int count, float dt);
    void UpdateNeighbours(int index, NavCrowdAgent** agents, int count);
    void CheckPathValidity(NavCrowdAgent& agent);
    int SlotOf(const NavCrowdAgent* agent) const { return static_cast<int>(agent - m_Agents); }
    // The agent or obstacle a neighbour id of this update names: position, radius, velocity.
    void NeighbourParty(int id, int activeCount, NavCrowdAgent** agents, const float*& pos, float& radius, const float*& vel,
                        const float*& dvel, int& priority, int& tie) const;

    int m_MaxAgents = 0;
    int m_MaxPathqIterations = 0;
    NavCrowdAgent* m_Agents = nullptr;
    NavCrowdAgent** m_ActiveAgents = nullptr;
    NavOffMeshTraversal* m_Traversals = nullptr;
    NavQueryFilter* m_Filters = nullptr;
    NavPathQueue m_PathQueue;
    NavObstacleAvoidanceParams m_ObstacleQueryParams[kMaxAvoidanceParams];
    NavObstacleAvoidanceQuery* m_ObstacleQuery = nullptr;
    NavProximityGrid* m_Grid = nullptr;
    NavPolyRef* m_PathResult = nullptr;
    int m_MaxObstacles = 0;
    int m_ObstacleCount = 0;
    uint8_t* m_ObstacleInUse = nullptr;
    NavCrowdObstacle* m_Obstacles = nullptr;
    float m_Ext[3] = {0, 0, 0};
    int m_VelocitySampleCount = 0;
    MoveRequest* m_MoveRequests = nullptr;
    int m_MoveRequestCount = 0;
    NavMeshQuery* m_NavQuery = nullptr;
    const TiledNavMesh* m_Mesh = nullptr;
};
