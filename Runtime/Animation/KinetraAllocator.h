#pragma once
// The animator's allocator for the kinetra library: blocks of the engine heap under one label
// (the assets' chained allocators take their blocks from one of these, under "Animation").
#include "External/kinetra/memory/Allocator.h"
#include "Runtime/Memory/MemoryLabels.h"

namespace kinetra::memory
{
class KinetraAllocator : public Allocator
{
public:
    explicit KinetraAllocator(MemLabelId label) : m_Label(label) {}
    void* Allocate(std::size_t size, std::size_t alignment) override;
    void Deallocate(void* pointer) override;

private:
    MemLabelId m_Label;
};

// The block source of the assets' constants ("Animation").
KinetraAllocator& GetAnimationBlockAllocator();
}
