#include "Runtime/Memory/IphoneNewLabelAllocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "Runtime/Utilities/Log.h"

namespace
{
using namespace NewDeleteBlocks;
using namespace OwnershipMap;

char*& CachedNext(char* p) { return *reinterpret_cast<char**>(p); }

// The node in the slot, made when there is none; null when the system has no memory for it.
OwnershipMapNode* NodeIn(OwnershipMapNode*& slot, int level, uintptr_t address)
{
    if (OwnershipMapNode* node = LoadNode(slot, std::memory_order_acquire))
        return node;
    auto* made = static_cast<OwnershipMapNode*>(std::calloc(1, NodeSize(level)));
    if (made == nullptr)
        return nullptr;
    if (level == kInnerLevelCount)
        made->key = address >> kLeafShift;
    OwnershipMapNode* found = nullptr;
    if (std::atomic_ref<OwnershipMapNode*>(slot).compare_exchange_strong(found, made, std::memory_order_acq_rel,
                                                                         std::memory_order_acquire))
        return made;
    // Another thread made it first.
    std::free(made);
    return found;
}

// Records a user block just taken from the system; false when a node of the map cannot be had.
bool HoldSystemBlock(uintptr_t address)
{
    if (!IsMappable(address))
        return false;
    OwnershipMapNode** slot = &g_SystemBlocks;
    OwnershipMapNode* node = nullptr;
    for (int level = 0; level <= kInnerLevelCount; ++level)
    {
        node = NodeIn(*slot, level, address);
        if (node == nullptr)
            return false;
        if (level < kInnerLevelCount)
            slot = &ChildSlot(node, address, level);
    }
    // Its prefix is written before the bit is seen.
    std::atomic_ref<uint32_t>(LeafWord(node, address)).fetch_or(LeafBit(address), std::memory_order_release);
    return true;
}

bool IsSystemBlockHeld(const void* p)
{
    return FindHeldBlock(g_SystemBlocks, reinterpret_cast<uintptr_t>(p), &t_Cache.leafHint) != nullptr;
}

// Before the block goes back to the system (once it has gone, the address may be the system's
// next block, recorded by another thread). False when it was not held: of two threads giving the
// same block back at once, one does.
bool ForgetSystemBlock(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uint32_t* word = FindHeldBlock(g_SystemBlocks, address, &t_Cache.leafHint);
    if (word == nullptr)
        return false;
    const uint32_t bit = LeafBit(address);
    return (std::atomic_ref<uint32_t>(*word).fetch_and(~bit, std::memory_order_acq_rel) & bit) != 0;
}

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
                if (ForgetSystemBlock(block))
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
    if (p == nullptr || (reinterpret_cast<uintptr_t>(p) & (kSystemAlignment - 1)) != 0 || !IsSystemBlockHeld(p))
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
            if (!HoldSystemBlock(reinterpret_cast<uintptr_t>(block + sizeof(Prefix))))
            {
                std::free(block);
                return nullptr;
            }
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
    if (!HoldSystemBlock(reinterpret_cast<uintptr_t>(userBlock)))
    {
        std::free(block);
        return nullptr;
    }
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
    // Forgotten first: once the system has the old block back, its address may be recorded anew.
    if (!ForgetSystemBlock(p))
        return nullptr;
    char* block = static_cast<char*>(std::realloc(SystemBlock(p), size + sizeof(Prefix)));
    if (block == nullptr)
    {
        // Still the old block, whose nodes are there.
        HoldSystemBlock(reinterpret_cast<uintptr_t>(p));
        return nullptr;
    }
    char* userBlock = block + sizeof(Prefix);
    // No longer at a class's full size.
    PrefixOf(userBlock).size = size;
    PrefixOf(userBlock).mark = kMark;
    // Should no node be had, the block stays valid but unrecorded: freeing it is then reported
    // instead of reading what is not ours.
    HoldSystemBlock(reinterpret_cast<uintptr_t>(userBlock));
    return userBlock;
}

bool IphoneNewLabelAllocator::Free(void* p)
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
            return true;
        }
    }
    char* block = SystemBlock(p);
    if (!ForgetSystemBlock(p))
        return false;
    std::free(block);
    return true;
}

void IphoneNewLabelAllocator::Deallocate(void* p)
{
    if (p == nullptr || DeallocateIfOwned(p))
        return;
    char message[160];
    std::snprintf(message, sizeof(message), "Could not free memory: %p is not a live block of %s", p, m_Name);
    ErrorString(message);
}

bool IphoneNewLabelAllocator::DeallocateIfOwned(void* p)
{
    if (FreeCached(p))
        return true;
    if (MallocSize(p, m_AllocatorIdentifier) == 0)
        return false;
    return Free(p);
}

bool IphoneNewLabelAllocator::IsFreedBlock(const void* p)
{
    if (!m_ThreadCache || p == nullptr || (reinterpret_cast<uintptr_t>(p) & (kSystemAlignment - 1)) != 0 ||
        !IsSystemBlockHeld(p))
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
