/*
 * Keeps free identifiers as a list threaded through the vector itself; an empty list shows as a
 * head equal to the vector's size, which grows the vector.
 */
#include "Runtime/Filters/Mesh/MeshIDAllocator.h"

UInt32 MeshIDAllocator::Allocate()
{
    const UInt32 id = m_FreeHead;
    if (id == m_NextFree.size())
        m_NextFree.push_back(id + 1);
    m_FreeHead = m_NextFree[id];
    return id;
}

void MeshIDAllocator::Free(UInt32 id)
{
    if (id == 0 || id >= m_NextFree.size())
        return;
    m_NextFree[id] = m_FreeHead;
    m_FreeHead = id;
}

MeshIDAllocator& GetMeshIDAllocator()
{
    static MeshIDAllocator allocator;
    return allocator;
}
