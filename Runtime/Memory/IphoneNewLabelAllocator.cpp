#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
using namespace NewDeleteBlocks;

char*& CachedNext(char* p) { return *reinterpret_cast<char**>(p); }

struct SystemBlockCacheGuard
{
    bool armed = false;
    ~SystemBlockCacheGuard()
    {
        t_Cache.closed = true;
        for (char*& head : t_Cache.heads)
            while (head != nullptr)
            {
                char* block = head;
                head = CachedNext(block);
                std::free(block - sizeof(Prefix));
            }
    }
};

// False when the thread is ending and may cache no more.
bool ArmThreadCache()
{
    if (t_Cache.closed)
        return false;
    if (!t_Cache.armed)
    {
        static thread_local SystemBlockCacheGuard guard;
        guard.armed = true;
        t_Cache.armed = true;
    }
    return true;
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
    if ((prefix.mark != kMark && prefix.mark != kClassMark) || prefix.owner != static_cast<uint16_t>(allocatorIdentifier))
        return 0;
    return (prefix.mark == kClassMark ? ClassCapacity(SizeClass(prefix.size)) : prefix.size) + prefix.offset;
}
}

void* IphoneNewLabelAllocator::Allocate(size_t size, size_t align)
{
    if (align <= kSystemAlignment)
        if (void* p = AllocateCached(size))
            return p;
    if (m_ThreadCache && align <= kSystemAlignment && size <= kCachedMaxSize)
    {
        const int sizeClass = SizeClass(size);
        char* userBlock = t_Cache.heads[sizeClass];
        if (userBlock != nullptr)
        {
            t_Cache.heads[sizeClass] = CachedNext(userBlock);
            --t_Cache.lengths[sizeClass];
        }
        else
        {
            char* block = static_cast<char*>(std::malloc(ClassCapacity(sizeClass) + sizeof(Prefix)));
            if (block == nullptr)
                return nullptr;
            userBlock = block + sizeof(Prefix);
        }
        PrefixOf(userBlock) = Prefix{size, sizeof(Prefix), static_cast<uint16_t>(m_AllocatorIdentifier), kClassMark};
        return userBlock;
    }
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
    // No longer at a class's full size.
    PrefixOf(userBlock).size = size;
    PrefixOf(userBlock).mark = kMark;
    return userBlock;
}

void IphoneNewLabelAllocator::Free(void* p)
{
    Prefix& prefix = PrefixOf(p);
    const bool classBlock = prefix.mark == kClassMark;
    prefix.mark = 0;
    if (classBlock && m_ThreadCache)
    {
        const int sizeClass = SizeClass(prefix.size);
        if (t_Cache.lengths[sizeClass] < kCacheDepth && ArmThreadCache())
        {
            char* userBlock = static_cast<char*>(p);
            CachedNext(userBlock) = t_Cache.heads[sizeClass];
            t_Cache.heads[sizeClass] = userBlock;
            ++t_Cache.lengths[sizeClass];
            return;
        }
    }
    std::free(SystemBlock(p));
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p != nullptr)
        Free(p);
}

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* p)
{
    if (FreeCached(p))
        return true;
    if (MallocSize(p, m_AllocatorIdentifier) == 0)
        return false;
    Free(p);
    return true;
}

bool IphoneNewLabelAllocator::IsFreedBlock(const void* p)
{
    if (!m_ThreadCache || p == nullptr || (reinterpret_cast<uintptr_t>(p) & (kSystemAlignment - 1)) != 0)
        return false;
    const Prefix& prefix = PrefixOf(p);
    return prefix.mark == 0 && prefix.offset == sizeof(Prefix) && prefix.owner == static_cast<uint16_t>(m_AllocatorIdentifier) &&
           prefix.size <= kCachedMaxSize;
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
