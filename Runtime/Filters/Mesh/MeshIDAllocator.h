#pragma once
// Small positive identifiers, distinct among the meshes alive at one time; a freed identifier is
// handed out again before a new one, the most recently freed first. Main thread only.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

class MeshIDAllocator
{
public:
    UInt32 Allocate();
    void Free(UInt32 id);

private:
    // For a free identifier i, element i is the free identifier after it; element 0 is unused.
    std::vector<UInt32> m_NextFree = {0};
    UInt32 m_FreeHead = 1;
};

MeshIDAllocator& GetMeshIDAllocator();
