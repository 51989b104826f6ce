#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Utilities/WideKeyTable.h"

// One serialized file's local identifiers and their instance IDs. A file's identifiers mostly
// run from 1 upwards: while they are dense enough, identifiers 1 .. n sit in an array indexed by
// identifier (no hashing, neighbours in memory); any other identifier goes to a hash table.
class LocalIdentifierTable
{
public:
    // False when the identifier is unknown.
    bool Find(SInt32 localIdentifier, int& instanceID) const
    {
        const size_t index = static_cast<size_t>(static_cast<UInt32>(localIdentifier) - 1u);
        if (index < m_Dense.size() && m_Dense[index] != kNone)
        {
            instanceID = m_Dense[index];
            return true;
        }
        return !m_Sparse.empty() && FindSparse(localIdentifier, instanceID);
    }
    // The identifier must be unknown.
    void Insert(SInt32 localIdentifier, int instanceID);
    // False when the identifier was unknown.
    bool Erase(SInt32 localIdentifier);
    bool Empty() const { return Size() == 0; }
    size_t Size() const { return m_DenseCount + m_Sparse.size(); }
    // Room for count more identifiers, none above highest.
    void Reserve(size_t count, SInt32 highest);
    // Every (identifier, ID) pair, in ascending identifier order.
    void CollectSorted(std::vector<std::pair<SInt32, int>>& entries) const;
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (size_t i = 0; i < m_Dense.size(); ++i)
        {
            if (m_Dense[i] != kNone)
                visit(static_cast<SInt32>(i + 1), m_Dense[i]);
        }
        for (const auto& [localIdentifier, instanceID] : m_Sparse)
            visit(static_cast<SInt32>(localIdentifier), instanceID);
    }

private:
    static constexpr int kNone = 0;  // an empty array slot; an ID of 0 is kept in the hash table
    static constexpr size_t kSmallestDenseSize = 64;

    bool FindSparse(SInt32 localIdentifier, int& instanceID) const;
    // Grows the array to cover identifiers up to highest when it stays dense enough with
    // expectedCount identifiers in it; the hash table's identifiers it then covers move over.
    bool GrowDense(size_t highest, size_t expectedCount);

    DynamicArray<int> m_Dense{kMemSerialization};  // slot i: identifier i + 1
    size_t m_DenseCount = 0;
    WideKeyTable<int, kMemSerialization> m_Sparse;
};
