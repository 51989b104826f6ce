#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// Directly before the user block. The mark sits where a heap block header keeps 0xDFA in its top
// bits, so neither is taken for the other.
struct Prefix
{
    size_t size;
    uint16_t offset;  // from the system block to the user block
    uint16_t owner;   // low 16 bits of the allocator identifier
    uint32_t mark;
};
static_assert(sizeof(Prefix) == 16);
constexpr uint32_t kMark = 0x4E657744;
constexpr size_t kSystemAlignment = 16;

Prefix& PrefixOf(const void* p)
{
    return *reinterpret_cast<Prefix*>(const_cast<char*>(static_cast<const char*>(p)) - sizeof(Prefix));
}

char* SystemBlock(const void* p)
{
    return const_cast<char*>(static_cast<const char*>(p)) - PrefixOf(p).offset;
}

size_t MallocSize(const void* p, uint32_t allocatorIdentifier)
{
    if (p == nullptr || (reinterpret_cast<uintptr_t>(p) & (kSystemAlignment - 1)) != 0)
        return 0;
    const Prefix& prefix = PrefixOf(p);
    if (prefix.mark != kMark || prefix.owner != static_cast<uint16_t>(allocatorIdentifier))
        return 0;
    return prefix.size + prefix.offset;
}
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t align)
{
    // Alignments beyond the system's get an aligned system block.
    const size_t offset = align > kSystemAlignment ? align : sizeof(Prefix);
    if (offset > UINT16_MAX || size > SIZE_MAX - offset - align)
        return nullptr;
    char* block = static_cast<char*>(align > kSystemAlignment
        ? std::aligned_alloc(align, (size + offset + align - 1) & ~(align - 1))
        : std::malloc(size + offset));
    if (block == nullptr)
        return nullptr;
    char* userBlock = block + offset;
    PrefixOf(userBlock) = Prefix{size, static_cast<uint16_t>(offset), static_cast<uint16_t>(m_AllocatorIdentifier), kMark};
    return userBlock;
}

void* IphoneNewLabelAllocator::Reallocate(void* p, size_t size, size_t align)
{
    if (p == nullptr)
        return Allocate(size, align);
    if (align > kSystemAlignment || PrefixOf(p).offset != sizeof(Prefix))
    {
        void* moved = Allocate(size, align);
        if (moved != nullptr)
        {
            std::memcpy(moved, p, PrefixOf(p).size < size ? PrefixOf(p).size : size);
            Deallocate(p);
        }
        return moved;
    }
    if (size > SIZE_MAX - sizeof(Prefix))
        return nullptr;
    char* block = static_cast<char*>(std::realloc(SystemBlock(p), size + sizeof(Prefix)));
    if (block == nullptr)
        return nullptr;
    char* userBlock = block + sizeof(Prefix);
    PrefixOf(userBlock).size = size;
    return userBlock;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p == nullptr)
        return;
    PrefixOf(p).mark = 0;
    std::free(SystemBlock(p));
}

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* p)
{
    if (MallocSize(p, m_AllocatorIdentifier) == 0)
        return false;
    PrefixOf(p).mark = 0;
    std::free(SystemBlock(p));
    return true;
}

bool IphoneNewLabelAllocator::Contains(const void* p)
{
    return MallocSize(p, m_AllocatorIdentifier) != 0;
}

size_t IphoneNewLabelAllocator::GetMallocSize(const void* p) const
{
    return MallocSize(p, m_AllocatorIdentifier);
}

size_t IphoneNewLabelAllocator::GetPtrSize(const void* p) const
{
    return PrefixOf(p).size;
}
