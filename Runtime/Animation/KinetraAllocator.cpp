/*
 * Forwards the library's allocation calls to the engine heap, using the same label to allocate and
 * to free.
 */
#include "Runtime/Animation/KinetraAllocator.h"

#include "Runtime/Memory/MemoryManager.h"

namespace kinetra::memory
{
void* KinetraAllocator::Allocate(std::size_t size, std::size_t alignment)
{
    return MallocWithLabel(size, alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__);
}

void KinetraAllocator::Deallocate(void* pointer)
{
    FreeWithLabel(pointer, m_Label);
}

KinetraAllocator& GetAnimationBlockAllocator()
{
    // Built on the first call and shared by the later ones.
    static KinetraAllocator blocks(kMemAnimation);
    return blocks;
}
}
