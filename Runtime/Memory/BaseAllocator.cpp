/*
 * Hands out allocator identifiers from one atomic counter, so concurrent constructions get
 * different values.
 */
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
