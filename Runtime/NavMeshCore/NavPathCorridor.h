/*
 * Owns the path buffer together with the position, target, flags and mesh stamp that describe it.
 * Init allocates the buffer, Reset or SetCorridor fills it, the move and optimize methods edit it
 * in place, and FindCorners turns it into points to steer by. The path methods do not compare the
 * stamp with the mesh; that is left to the caller, through GetStamp.
 */
#pragma once
// An agent's polygon path from the polygon it stands on to its target's, kept consistent while
// the position and the target move over the surface.
#include "Runtime/NavMeshCore/NavGeometry.h"
#include "Runtime/NavMeshCore/NavMeshQuery.h"

class NavPathCorridor
{
public:
    NavPathCorridor() = default;
    ~NavPathCorridor() { Release(); }
    // The destructor frees m_Path, so a member-wise copy would free the same buffer twice.
    NavPathCorridor(const NavPathCorridor&) = delete;
    NavPathCorridor& operator=(const NavPathCorridor&) = delete;

    bool Init(const TiledNavMesh* mesh, int capacity);
    void Release();
    void Reset(NavPolyRef ref, const float* pos);
    void SetCorridor(const float* target, const NavPolyRef* path, int count, bool partial);
    void SetToTarget();
    // Changes the valid bit alone; flags of 3 become 2, which keeps the partial mark.
    void SetValid(bool valid) { m_Flags = valid ? (m_Flags | kValid) : (m_Flags & ~kValid); }
    // true: stamp 0; false: the mesh's current change stamp.
    void SetStale(bool stale);

    int FindCorners(float* cornerVerts, unsigned char* cornerFlags, NavPolyRef* cornerPolys, int maxCorners,
                    const NavMeshQuery* query) const;
    void MovePosition(const float* pos, const NavMeshQuery* query, const NavQueryFilter* filter);
    void MoveTargetPosition(const float* pos, const NavMeshQuery* query, const NavQueryFilter* filter);
    void OptimizePathVisibility(const float* next, float range, const NavMeshQuery* query, const NavQueryFilter* filter);
    bool OptimizePathTopology(NavMeshQuery* query, const NavQueryFilter* filter);
    bool MoveOverOffMeshConnection(NavPolyRef offMeshRef, float* startPos, float* endPos, const NavMeshQuery* query);

    const float* GetPos() const { return m_Pos; }
    // Writing through this pointer, or calling SetPos, leaves the path untouched. The new point
    // must lie on the first polygon; otherwise use MovePosition.
    float* GetPos() { return m_Pos; }
    const float* GetTarget() const { return m_Target; }
    NavPolyRef GetFirstPoly() const { return m_PathCount > 0 ? m_Path[0] : 0; }
    NavPolyRef GetLastPoly() const { return m_PathCount > 0 ? m_Path[m_PathCount - 1] : 0; }
    // Points at the corridor's own buffer, which Init and Release free. Only the first
    // GetPathCount() entries have meaning.
    const NavPolyRef* GetPath() const { return m_Path; }
    int GetPathCount() const { return m_PathCount; }
    bool HasBuffer() const { return m_Path != nullptr; }
    bool IsValid() const { return (m_Flags & kValid) != 0; }
    bool IsPartial() const { return (m_Flags & kPartial) != 0; }
    uint32_t GetStamp() const { return m_Stamp; }
    void SetStamp(uint32_t stamp) { m_Stamp = stamp; }
    void SetPos(const float* pos) { NavVcopy(m_Pos, pos); }

private:
    // Separate bits, so a path can be both valid and partial, with the value 3.
    enum : unsigned char { kValid = 1, kPartial = 2 };

    float m_Pos[3] = {0, 0, 0};
    float m_Target[3] = {0, 0, 0};
    const TiledNavMesh* m_Mesh = nullptr;
    NavPolyRef* m_Path = nullptr;
    int m_PathCount = 0;
    int m_MaxPath = 0;
    unsigned char m_Flags = 0;
    uint32_t m_Stamp = 0;
};

// These edit path in place, and the caller must store the returned length. The buffer needs room
// for maxPath entries, as the result can be longer than count.
int MergeCorridorStartMoved(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount);
int MergeCorridorEndMoved(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount);
int MergeCorridorStartShortcut(NavPolyRef* path, int count, int maxPath, const NavPolyRef* visited, int visitedCount);
