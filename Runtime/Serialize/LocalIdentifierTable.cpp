/*
 * Maintains the split between an array for dense identifiers and a hash table for the others.
 * Insert tries the array first and grows it through GrowDense when enough slots would be used,
 * which also pulls newly covered identifiers out of the hash table. An identifier lives in one of
 * the two places, so Size can add their counts.
 */
#include "Runtime/Serialize/LocalIdentifierTable.h"

#include <algorithm>

#include "Runtime/Utilities/DenseHashRoom.h"

bool LocalIdentifierTable::FindSparse(SInt32 localIdentifier, int& instanceID) const
{
    auto found = m_Sparse.find(localIdentifier);
    if (found == m_Sparse.end())
        return false;
    instanceID = found->second;
    return true;
}

bool LocalIdentifierTable::GrowDense(size_t highest, size_t expectedCount)
{
    if (highest <= m_Dense.size())
        return true;
    // At least one slot in four used (plus a small start), so that scattered identifiers from a
    // file cannot make the array large.
    const size_t limit = 4 * expectedCount + kSmallestDenseSize;
    // Doubling is preferred, but the exact size is tried when doubling breaks the limit. With 64
    // slots and 10 used, adding identifier 65 gives a limit of 108: 128 is too large, 65 fits. In
    // an empty table, identifier 1000 exceeds the limit of 68 and is refused.
    size_t size = std::max({highest, 2 * m_Dense.size(), kSmallestDenseSize});
    if (size > limit)
        size = highest;
    if (size > limit)
        return false;
    m_Dense.resize(size, kNone);
    if (m_Dense.size() != size)
        return false;  // the memory was refused (reported); the array is as it was
    if (m_Sparse.empty())
        return true;
    // Identifiers the array covers now move over from the hash table.
    std::vector<std::pair<SInt32, int>> moved;
    // Collected first because erasing while iterating could invalidate the iteration. Entries with
    // an ID of 0 stay behind, since the array would show them as empty slots.
    for (const auto& [localIdentifier, instanceID] : m_Sparse)
    {
        if (localIdentifier >= 1 && static_cast<size_t>(localIdentifier) <= size && instanceID != kNone)
            moved.emplace_back(static_cast<SInt32>(localIdentifier), instanceID);
    }
    for (const auto& [localIdentifier, instanceID] : moved)
    {
        m_Sparse.erase(localIdentifier);
        m_Dense[static_cast<size_t>(localIdentifier) - 1] = instanceID;
        ++m_DenseCount;
    }
    return true;
}

void LocalIdentifierTable::Insert(SInt32 localIdentifier, int instanceID)
{
    // Identifier 0 wraps to 4294967295; the test for at least 1 keeps it and negative identifiers
    // out of the array.
    const size_t index = static_cast<size_t>(static_cast<UInt32>(localIdentifier) - 1u);
    if (instanceID != kNone && localIdentifier >= 1 && (index < m_Dense.size() || GrowDense(index + 1, m_DenseCount + 1)))
    {
        m_Dense[index] = instanceID;
        // Counts without looking at the slot, so inserting a known identifier would make Size too
        // large.
        ++m_DenseCount;
        return;
    }
    m_Sparse[localIdentifier] = instanceID;
}

bool LocalIdentifierTable::Erase(SInt32 localIdentifier)
{
    const size_t index = static_cast<size_t>(static_cast<UInt32>(localIdentifier) - 1u);
    if (index < m_Dense.size() && m_Dense[index] != kNone)
    {
        m_Dense[index] = kNone;
        --m_DenseCount;
        return true;
    }
    return m_Sparse.erase(localIdentifier) != 0;
}

void LocalIdentifierTable::Reserve(size_t count, SInt32 highest)
{
    if (highest >= 1 && GrowDense(static_cast<size_t>(highest), m_DenseCount + count))
        return;
    ReserveDenseHashRoom(m_Sparse, count);
}

void LocalIdentifierTable::CollectSorted(std::vector<std::pair<SInt32, int>>& entries) const
{
    entries.reserve(entries.size() + Size());
    ForEach([&entries](SInt32 localIdentifier, int instanceID) { entries.emplace_back(localIdentifier, instanceID); });
    // The hash table part arrives unordered, so a sort is needed. It covers the whole vector,
    // including pairs the caller had in it before.
    std::sort(entries.begin(), entries.end());
}
