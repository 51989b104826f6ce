#pragma once

#include <cstddef>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"

// Standard-container allocator that takes single nodes from a MemoryPool, so that tree maps
// with thousands of entries do not go to the general heap for each node. Requests the pool's
// blocks cannot hold (arrays, larger nodes) go to the heap with the pool's label. The pool is
// not locked: the container's owner serialises its use.
template <class T>
class MemoryPoolAllocator
{
public:
    using value_type = T;
    template <class U> struct rebind { using other = MemoryPoolAllocator<U>; };

    MemoryPoolAllocator(MemoryPool& pool, MemLabelId label) : m_Pool(&pool), m_Label(label) {}
    template <class U>
    MemoryPoolAllocator(const MemoryPoolAllocator<U>& other) : m_Pool(other.m_Pool), m_Label(other.m_Label) {}

    T* allocate(size_t count)
    {
        if (FitsInPool(count))
            return static_cast<T*>(m_Pool->Allocate());
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(T* p, size_t count)
    {
        if (FitsInPool(count))
            m_Pool->Deallocate(p);
        else
            FreeWithLabel(p, m_Label);
    }

    template <class U> bool operator==(const MemoryPoolAllocator<U>& other) const { return m_Pool == other.m_Pool; }
    template <class U> bool operator!=(const MemoryPoolAllocator<U>& other) const { return m_Pool != other.m_Pool; }

    MemoryPool* m_Pool;
    MemLabelId m_Label;

private:
    bool FitsInPool(size_t count) const
    {
        return count == 1 && sizeof(T) <= m_Pool->GetBlockSize() && alignof(T) <= kDefaultMemoryAlignment &&
               m_Pool->GetBlockStride() % alignof(T) == 0;
    }
};

// Block size for the nodes of a tree map whose key and value take up to 16 bytes: the node
// header (colour and three links) and the pair.
inline constexpr size_t kTreeMapNodePoolBlockSize = 4 * sizeof(void*) + 16;
