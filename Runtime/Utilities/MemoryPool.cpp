#include "Runtime/Utilities/MemoryPool.h"

#include <new>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

MemoryPool::MemoryPool(bool, const char*, size_t blockSize, size_t bubbleSize, MemLabelId label)
    : m_BlockSize(blockSize < kMinBlockSize ? kMinBlockSize : blockSize)
    , m_BlockStride((m_BlockSize + alignof(void*) - 1) / alignof(void*) * alignof(void*))
    , m_BubbleSize(bubbleSize)
    , m_BlocksPerBubble(bubbleSize / m_BlockStride)
    , m_Bubbles(label)
    , m_Label(label)
{
}

MemoryPool::~MemoryPool()
{
    DeallocateAll();
}

void* MemoryPool::AllocateSized(size_t size)
{
    if (size > m_BlockSize)
    {
        ErrorString(FormatString("requested larger amount than block size! requested: %d, blocksize: %d",
                                 static_cast<int>(size), static_cast<int>(m_BlockSize)));
        return nullptr;
    }
    if (m_HeadOfFreeList == nullptr)
        AllocNewBubble();
    void* block = m_HeadOfFreeList;
    if (block != nullptr)
        m_HeadOfFreeList = *static_cast<void**>(block);
    return block;
}

void MemoryPool::Deallocate(void* block)
{
    if (block == nullptr)
        return;
    *static_cast<void**>(block) = m_HeadOfFreeList;
    m_HeadOfFreeList = block;
}

void MemoryPool::DeallocateAll()
{
    for (void* bubble : m_Bubbles)
        FreeWithLabel(bubble, m_Label);
    m_Bubbles.clear();
    m_HeadOfFreeList = nullptr;
}

void MemoryPool::AllocNewBubble()
{
    if (!m_AllocateMemoryAutomatically || m_BlocksPerBubble == 0)
        return;
    char* bubble = static_cast<char*>(MallocWithLabel(m_BubbleSize, 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    if (bubble == nullptr)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);
    // Blocks in address order, the last one leading to the previous head.
    for (size_t i = 0; i + 1 < m_BlocksPerBubble; ++i)
        *reinterpret_cast<void**>(bubble + i * m_BlockStride) = bubble + (i + 1) * m_BlockStride;
    *reinterpret_cast<void**>(bubble + (m_BlocksPerBubble - 1) * m_BlockStride) = m_HeadOfFreeList;
    m_HeadOfFreeList = bubble;
}

namespace
{
DynamicArray<MemoryPool*>* g_StaticMemoryPools = nullptr;

void CreateStaticMemoryPoolRegistry()
{
    if (g_StaticMemoryPools != nullptr)
        return;
    if (void* storage = NewWithLabel(sizeof(DynamicArray<MemoryPool*>), kMemPoolAlloc, true, __FILE__, __LINE__))
        g_StaticMemoryPools = new (storage) DynamicArray<MemoryPool*>(kMemPoolAlloc);
}

void DestroyStaticMemoryPools()
{
    if (g_StaticMemoryPools == nullptr)
        return;
    for (MemoryPool*& pool : *g_StaticMemoryPools)
    {
        pool->~MemoryPool();
        FreeWithLabel(pool, kMemPoolAlloc);
        pool = nullptr;
    }
    g_StaticMemoryPools->~DynamicArray();
    FreeWithLabel(g_StaticMemoryPools, kMemPoolAlloc);
    g_StaticMemoryPools = nullptr;
}

const bool g_StaticMemoryPoolCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(CreateStaticMemoryPoolRegistry, DestroyStaticMemoryPools), true);
}

void RegisterStaticMemoryPool(MemoryPool* pool)
{
    // A pool registered before the engine runtime starts still finds the registry.
    CreateStaticMemoryPoolRegistry();
    if (g_StaticMemoryPools != nullptr)
        g_StaticMemoryPools->push_back(pool);
}
