#include "Runtime/Memory/BaseAllocator.h"

#include <atomic>

namespace
{
std::atomic<uint32_t> g_NextAllocatorIdentifier{16};
}

BaseAllocator::BaseAllocator(const char* name)
    : m_Name(name)
    , m_AllocatorIdentifier(g_NextAllocatorIdentifier.fetch_add(1, std::memory_order_relaxed))
{
}

void BaseAllocator::RegisterAllocation(size_t size, size_t overhead)
{
    m_TotalAllocatedBytes += size;
    m_BookKeepingMemoryUsage += overhead;
    if (m_TotalAllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_TotalAllocatedBytes;
    ++m_NumAllocations;
}

void BaseAllocator::RegisterDeallocation(size_t size, size_t overhead)
{
    m_TotalAllocatedBytes -= size;
    m_BookKeepingMemoryUsage -= overhead;
    --m_NumAllocations;
}
