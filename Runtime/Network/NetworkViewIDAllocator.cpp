/*
 * Hands out allocated view identifiers from numbered batches and maps an identifier back to a
 * player. Batch n starts at n * m_BatchSize, so dividing a number by the size recovers its batch.
 * Clear sets that size and drops earlier batches, so it must come before the other calls.
 */
#include "Runtime/Network/NetworkViewIDAllocator.h"

#include <algorithm>

void NetworkViewIDAllocator::Clear(int batchSize, int minimumFree, int serverPlayerID, int ownPlayerID)
{
    // At least 1, because FindOwner and ShouldRequestMoreBatches divide by it.
    m_BatchSize = batchSize > 0 ? batchSize : 1;
    m_MinimumFree = minimumFree;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_BatchOwners.clear();
    m_OwnBatches.clear();
    m_FreeRanges.clear();
    m_PendingBatches = 0;
}

UInt32 NetworkViewIDAllocator::AllocateBatch(int playerID)
{
    m_BatchOwners.push_back(playerID);
    return static_cast<UInt32>(m_BatchOwners.size() - 1);
}

// Batch 0 gives up number 0, because an allocated identifier 0 equals the unassigned one.
void NetworkViewIDAllocator::AddAvailableBatch(UInt32 batch)
{
    if (batch == 0)
        m_FreeRanges.emplace_back(1u, static_cast<UInt32>(m_BatchSize - 1));
    else
        m_FreeRanges.emplace_back(batch * static_cast<UInt32>(m_BatchSize), static_cast<UInt32>(m_BatchSize));
}

void NetworkViewIDAllocator::FeedAvailableBatch(UInt32 batch)
{
    m_OwnBatches.push_back(batch);
    m_FreeRanges.emplace_back(batch * static_cast<UInt32>(m_BatchSize), static_cast<UInt32>(m_BatchSize));
}

bool NetworkViewIDAllocator::HoldsBatch(UInt32 batch) const
{
    return std::find(m_OwnBatches.begin(), m_OwnBatches.end(), batch) != m_OwnBatches.end();
}

NetworkViewID NetworkViewIDAllocator::AllocateViewID()
{
    NetworkViewID result;
    // Batch 0 of size 1 leaves an empty range; decrementing its unsigned count would wrap.
    while (!m_FreeRanges.empty() && m_FreeRanges.front().second == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    if (m_FreeRanges.empty())
        return result;
    auto& range = m_FreeRanges.front();
    result.SetAllocatedID(range.first);
    ++range.first;
    if (--range.second == 0)
        m_FreeRanges.erase(m_FreeRanges.begin());
    return result;
}

int NetworkViewIDAllocator::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.m_Type == 1)
        return m_ServerPlayerID;
    const UInt32 batch = viewID.m_ID / static_cast<UInt32>(m_BatchSize);
    // Once batches have been fed in, numbers outside them count as the server's.
    if (!m_OwnBatches.empty())
        return HoldsBatch(batch) ? m_OwnPlayerID : m_ServerPlayerID;
    // With batches of 50, number 120 lies in batch 2; an unrecorded batch gives -1.
    return batch < m_BatchOwners.size() ? m_BatchOwners[batch] : -1;
}

int NetworkViewIDAllocator::ShouldRequestMoreBatches() const
{
    long long available = static_cast<long long>(m_BatchSize) * m_PendingBatches;
    for (const auto& range : m_FreeRanges)
        available += range.second;
    // Rounds the shortfall up to whole batches: size 50, minimum 100 and 30 available give 69 / 50
    // + 1 = 2.
    if (available < m_MinimumFree)
        return static_cast<int>((m_MinimumFree - available - 1) / m_BatchSize + 1);
    return 0;
}
