/*
 * Looks up the calling thread's allocator through a thread-local table, at an index each front
 * draws when it is constructed. Threads share a front but not a table, so the lookup needs no
 * lock. InitializeForThread must have filled the entry before blocks are requested; the block
 * calls use it unchecked, while the availability test and the size queries accept a missing one.
 * At the end of a thread, TakeThreadAllocator hands back an entry and FreeThreadTable releases the
 * table alone, not the allocators still in it.
 */
#include "Runtime/Memory/TLSAllocator.h"

#include <atomic>

#include "Runtime/Memory/MemoryManager.h"

namespace
{
std::atomic<int> g_NextTLSAllocatorIndex{0};
}

TLSAllocator::TLSAllocator(const char* name)
    : BaseAllocator(name), m_Index(g_NextTLSAllocatorIndex.fetch_add(1, std::memory_order_relaxed))
{
}

BaseAllocator* TLSAllocator::TakeThreadAllocator()
{
    BaseAllocator* allocator = GetThreadAllocator();
    // A non-null result proves that the table exists and the index is in range, so the write needs
    // no test of its own.
    if (allocator != nullptr)
        t_ThreadTable[m_Index] = nullptr;
    return allocator;
}

void TLSAllocator::FreeThreadTable()
{
    BaseAllocator** table = t_ThreadTable;
    if (table == nullptr)
        return;
    // Cleared before the free, so a front asked during FreeWithLabel finds no table rather than
    // one being released.
    t_ThreadTable = nullptr;
    FreeWithLabel(table, kMemThread);
}

void TLSAllocator::InitializeForThread(BaseAllocator* allocator)
{
    BaseAllocator** table = t_ThreadTable;
    if (table == nullptr)
    {
        table = static_cast<BaseAllocator**>(CallocWithLabel(kMaxThreadAllocators, sizeof(BaseAllocator*), 16,
                                                             kMemThread, kAllocateOptionNone, __FILE__, __LINE__));
        if (table == nullptr)
            return;
        t_ThreadTable = table;
    }
    // An eleventh front draws index 10 and never gets an entry; the allocator passed is then
    // simply not stored.
    if (m_Index < kMaxThreadAllocators && table[m_Index] == nullptr)
        table[m_Index] = allocator;
}

bool TLSAllocator::IsAvailableOnThisThread() const
{
    return GetThreadAllocator() != nullptr;
}

void* TLSAllocator::Allocate(size_t size, size_t align)
{
    return GetThreadAllocator()->Allocate(size, align);
}

void* TLSAllocator::Reallocate(void* p, size_t size, size_t align)
{
    return GetThreadAllocator()->Reallocate(p, size, align);
}

void TLSAllocator::Deallocate(void* p)
{
    GetThreadAllocator()->Deallocate(p);
}

bool TLSAllocator::Contains(const void* p)
{
    return GetThreadAllocator()->Contains(p);
}

bool TLSAllocator::DeallocateIfOwned(void* p)
{
    return GetThreadAllocator()->DeallocateIfOwned(p);
}

bool TLSAllocator::CheckIntegrity()
{
    return GetThreadAllocator()->CheckIntegrity();
}

size_t TLSAllocator::GetPtrSize(const void* p) const
{
    return GetThreadAllocator()->GetPtrSize(p);
}

void* TLSAllocator::GetBlockRecord(void* p)
{
    return GetThreadAllocator()->GetBlockRecord(p);
}

size_t TLSAllocator::GetAllocatedMemorySize() const
{
    BaseAllocator* allocator = GetThreadAllocator();
    return allocator != nullptr ? allocator->GetAllocatedMemorySize() : 0;
}

size_t TLSAllocator::GetAllocatedPlusOverheadSize() const
{
    BaseAllocator* allocator = GetThreadAllocator();
    return allocator != nullptr ? allocator->GetAllocatedPlusOverheadSize() : 0;
}

size_t TLSAllocator::GetReservedMemorySize() const
{
    BaseAllocator* allocator = GetThreadAllocator();
    return allocator != nullptr ? allocator->GetReservedMemorySize() : 0;
}
