/*
 * Spreads path searches over several updates, with one shared query and a fixed set of slots.
 * Request fills a free slot and returns a handle, Update works through the slots in turn within an
 * iteration budget, and the caller polls GetRequestStatus before it collects the path with
 * GetPathResult. A handle of 0 marks a free slot, and a status of 0 marks a request whose search
 * has not begun.
 */
#include "Runtime/NavMeshCore/NavPathQueue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/NavMeshCore/NavGeometry.h"

bool NavPathQueue::Init(int maxPathSize, int maxSearchNodes, const TiledNavMesh* mesh)
{
    // Drops all requests and buffers from an earlier Init. The handle counter runs on, so an old
    // handle does not soon match a new request.
    Purge();
    m_Query = NavMeshQuery::Create(mesh, maxSearchNodes);
    if (m_Query == nullptr)
        return false;
    m_MaxPathSize = maxPathSize;
    for (PathQuery& slot : m_Queue)
    {
        slot.handle = 0;
        slot.path = static_cast<NavPolyRef*>(NavAlloc(sizeof(NavPolyRef) * static_cast<size_t>(maxPathSize)));
        if (slot.path == nullptr)
            return false;
    }
    m_QueueHead = 0;
    return true;
}

void NavPathQueue::Purge()
{
    NavMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    for (PathQuery& slot : m_Queue)
    {
        NavFree(slot.path);
        slot.path = nullptr;
        slot.handle = 0;
        slot.status = 0;
    }
}

uint32_t NavPathQueue::Request(NavPolyRef startRef, NavPolyRef endRef, const float* startPos, const float* endPos,
                               const NavQueryFilter* filter)
{
    PathQuery* slot = FindSlot(0);
    if (slot == nullptr || slot->path == nullptr)
        return 0;
    const uint32_t handle = m_NextHandle++;
    // After 0xFFFFFFFF the counter wraps to 0, which would read as a free slot, so it skips to 1.
    if (m_NextHandle == 0)
        m_NextHandle = 1;
    slot->handle = handle;
    NavVcopy(slot->startPos, startPos);
    NavVcopy(slot->endPos, endPos);
    slot->startRef = startRef;
    slot->endRef = endRef;
    slot->pathCount = 0;
    slot->status = 0;
    slot->keepAlive = 0;
    // The filter is copied because the search runs later, in Update.
    slot->filter = *filter;
    return handle;
}

void NavPathQueue::Update(int maxIterations)
{
    const int maxKeepAlive = 2;
    int budget = maxIterations;
    for (int i = 0; i < kMaxQueue; ++i)
    {
        PathQuery& slot = m_Queue[m_QueueHead % kMaxQueue];
        if (slot.handle == 0)
        {
            ++m_QueueHead;
            continue;
        }
        if (NavStatusSucceeded(slot.status) || NavStatusFailed(slot.status))
        {
            // A finished request nobody collects stays for two more visits and is freed on the
            // third.
            if (++slot.keepAlive > maxKeepAlive)
            {
                slot.handle = 0;
                slot.status = 0;
            }
            ++m_QueueHead;
            continue;
        }
        if (slot.status == 0)
        {
            slot.status = m_Query->BeginPathSearch(slot.startRef, slot.endRef, slot.startPos, slot.endPos, &slot.filter);
            // The stamp is taken as the search begins, so the caller can tell whether the mesh has
            // changed since.
            slot.stamp = m_Query->GetAttachedNavMesh()->GetChangeStamp();
        }
        if (NavStatusInProgress(slot.status))
        {
            int iterations = 0;
            slot.status = m_Query->ContinuePathSearch(budget, &iterations);
            budget -= iterations;
        }
        if (NavStatusSucceeded(slot.status))
            slot.status = m_Query->FinishPathSearch(slot.path, &slot.pathCount, m_MaxPathSize);
        // The head stays on this slot, so the next Update resumes the same search. Moving on could
        // begin another one in the shared query and lose its progress.
        if (budget <= 0)
            break;
        ++m_QueueHead;
    }
}

NavPathQueue::PathQuery* NavPathQueue::FindSlot(uint32_t handle)
{
    for (PathQuery& slot : m_Queue)
    {
        if (slot.handle == handle)
            return &slot;
    }
    return nullptr;
}

const NavPathQueue::PathQuery* NavPathQueue::FindSlot(uint32_t handle) const
{
    return const_cast<NavPathQueue*>(this)->FindSlot(handle);
}

NavStatus NavPathQueue::GetRequestStatus(uint32_t handle) const
{
    // Handle 0 is ruled out first, because FindSlot(0) would find a free slot.
    const PathQuery* slot = handle != 0 ? FindSlot(handle) : nullptr;
    return slot != nullptr ? slot->status : kNavFailure;
}

// Hands over the path and frees the slot, so a result can be collected once. Success means only
// that the handle was known, and a path longer than maxPath is cut.
NavStatus NavPathQueue::GetPathResult(uint32_t handle, NavPolyRef* path, int* pathCount, uint32_t* stamp, int maxPath)
{
    PathQuery* slot = handle != 0 ? FindSlot(handle) : nullptr;
    if (slot == nullptr)
        return kNavFailure;
    slot->handle = 0;
    slot->status = 0;
    const int n = std::min(slot->pathCount, maxPath);
    std::memcpy(path, slot->path, sizeof(NavPolyRef) * static_cast<size_t>(n));
    *pathCount = n;
    *stamp = slot->stamp;
    return kNavSuccess;
}

void NavPathQueue::MarkRequestStale(uint32_t handle)
{
    PathQuery* slot = handle != 0 ? FindSlot(handle) : nullptr;
    // A request still waiting gets its stamp when Update begins it, so a mark set now would be
    // overwritten.
    if (slot != nullptr && NavStatusInProgress(slot->status))
        slot->stamp = 0;
}
