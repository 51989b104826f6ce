#pragma once
// The bookkeeping of view-identifier batches: which player owns each batch (server), which batches
// this peer received (client), and the numbers still free to hand out.
#include <utility>
#include <vector>

#include "Runtime/Network/NetworkViewID.h"

class NetworkViewIDAllocator
{
public:
    void Clear(int batchSize, int minimumFree, int serverPlayerID, int ownPlayerID);
    // Server: the next batch number, owned by the player.
    UInt32 AllocateBatch(int playerID);
    // Server: the batch's numbers become free here (batch 0 without number 0).
    void AddAvailableBatch(UInt32 batch);
    // Client: a batch granted to this peer.
    void FeedAvailableBatch(UInt32 batch);
    // The lowest free number of the first range; unassigned when none is left.
    NetworkViewID AllocateViewID();
    // Scene identifiers are the server's; -1 when the server knows no owner of the batch.
    int FindOwner(const NetworkViewID& viewID) const;
    // Batches to request so that free and pending numbers reach the minimum.
    int ShouldRequestMoreBatches() const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetMinimumFree() const { return m_MinimumFree; }
    void SetMinimumFree(int value) { m_MinimumFree = value; }
    int GetPendingBatches() const { return m_PendingBatches; }
    void SetPendingBatches(int value) { m_PendingBatches = value; }
    size_t GetBatchCount() const { return m_BatchOwners.size(); }
    bool HoldsBatch(UInt32 batch) const;

private:
    std::vector<SInt32> m_BatchOwners;
    std::vector<UInt32> m_OwnBatches;
    std::vector<std::pair<UInt32, UInt32>> m_FreeRanges;  // first, count
    SInt32 m_BatchSize = 50;
    SInt32 m_MinimumFree = 100;
    SInt32 m_PendingBatches = 0;
    SInt32 m_OwnPlayerID = -1;
    SInt32 m_ServerPlayerID = 0;
};
