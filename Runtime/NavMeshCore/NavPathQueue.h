#pragma once
// Up to 8 path searches that share one iteration budget per update, so that many agents asking
// for paths at once do not stall a frame.
#include "Runtime/NavMeshCore/NavMeshQuery.h"

class NavPathQueue
{
public:
    static constexpr int kMaxQueue = 8;
    static_assert((kMaxQueue & (kMaxQueue - 1)) == 0, "the head's wrap keeps the round order");

    NavPathQueue() = default;
    ~NavPathQueue() { Purge(); }
    NavPathQueue(const NavPathQueue&) = delete;
    NavPathQueue& operator=(const NavPathQueue&) = delete;

    bool Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh);
    void Purge();
    // A handle, or 0 when every slot is busy.
    uint32_t Request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos, const NavQueryFilter* filter);
    void Update(int maxIterations);
    NavStatus GetRequestStatus(uint32_t handle) const;
    NavStatus GetPathResult(uint32_t handle, NavPolyRef* path, int* pathCount, uint32_t* stamp, int maxPath);
    void MarkRequestStale(uint32_t handle);

private:
    struct PathQuery
    {
        uint32_t handle = 0;
        float startPos[3];
        float endPos[3];
        NavPolyRef startRef = 0, endRef = 0;
        NavPolyRef* path = nullptr;
        int pathCount = 0;
        NavStatus status = 0;
        int keepAlive = 0;
        uint32_t stamp = 0;
        NavQueryFilter filter;
    };
    friend struct NavPathQueueTestAccess;
    PathQuery* FindSlot(uint32_t handle);
    const PathQuery* FindSlot(uint32_t handle) const;

    PathQuery m_Queue[kMaxQueue];
    uint32_t m_NextHandle = 1;
    int m_MaxPathSize = 0;
    // Counts every slot visited, 2^31 of them in about 52 days of frames: unsigned, so that it
    // wraps, and a whole number of rounds of the queue (kMaxQueue divides 2^32).
    uint32_t m_QueueHead = 0;
    NavMeshQuery* m_Query = nullptr;
};
