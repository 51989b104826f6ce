#include "Runtime/Memory/KorvaDefaultAllocator.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "Runtime/Memory/HeapBlockHeader.h"
#include "Runtime/Memory/LowLevelAllocator.h"
#include "Runtime/Memory/ThreadCacheCounts.h"
#include "Runtime/Utilities/Log.h"

// Every node of the ownership map counts the blocks held below it and leaves the tree when the
// count returns to zero; the mutex guards the counts and the tree's shape. A node that left the
// tree is kept for reuse, so a reader that still holds it reads valid memory. A block's own path
// cannot leave the tree while the block is held.
namespace
{
using namespace OwnershipMap;

constexpr size_t kCachedAlignment = DefaultHeapCache::kAlignment;
constexpr size_t kCachedMaxSize = DefaultHeapCache::kMaxSize;
constexpr int kCacheClassCount = DefaultHeapCache::kClassCount;
using DefaultHeapCache::ClassBatch;
using DefaultHeapCache::ClassDepth;
using DefaultHeapCache::ClassRawSize;
using DefaultHeapCache::SizeClass;

// One bit per cache slot in use; a destroyed allocator's slot serves the next one.
std::atomic<uint32_t> g_CacheSlotsInUse{0};
}

namespace
{
using MapNode = OwnershipMapNode;

thread_local constinit bool t_CachesClosed = false;

char*& CachedNext(char* p) { return *reinterpret_cast<char**>(p); }

// Blocks left in a cache whose allocator was destroyed go straight back to the system.
void FreeOrphanedBlocks(DefaultAllocatorThreadCache& cache)
{
    for (int sizeClass = 0; sizeClass < kCacheClassCount; ++sizeClass)
    {
        while (char* block = cache.heads[sizeClass])
        {
            cache.heads[sizeClass] = CachedNext(block);
            LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(block));
        }
        cache.lengths[sizeClass] = 0;
    }
    cache.leafHint = nullptr;
}

// Gives every cache of the thread back when it exits.
struct ThreadCacheGuard
{
    bool armed = false;
    ~ThreadCacheGuard()
    {
        t_CachesClosed = true;
        for (DefaultAllocatorThreadCache& cache : t_DefaultHeapCaches)
        {
            if (KorvaDefaultAllocator* allocator = cache.allocator.load(std::memory_order_acquire))
                allocator->ReleaseThreadCache(cache);
            else
                FreeOrphanedBlocks(cache);
        }
    }
};

void ArmThreadCacheGuard()
{
    static thread_local ThreadCacheGuard guard;
    guard.armed = true;
}

bool IsCachedShape(size_t size, size_t align)
{
    return align == kCachedAlignment && size <= kCachedMaxSize;
}
}

KorvaDefaultAllocator::KorvaDefaultAllocator(const char* name) : BaseAllocator(name) {}

KorvaDefaultAllocator::~KorvaDefaultAllocator()
{
    if (DefaultAllocatorThreadCache* own = ThreadCache())
        ReleaseThreadCache(*own);
    {
        Mutex::AutoLock lock(m_Mutex);
        // Other threads give their cached blocks straight back to the system when they exit or
        // next register with the slot.
        for (DefaultAllocatorThreadCache* cache = m_Caches; cache != nullptr; cache = cache->next)
            cache->allocator.store(nullptr, std::memory_order_release);
        m_Caches = nullptr;
        FreeTree();
        for (OwnershipMapNode*& list : m_FreeNodes)
            while (list != nullptr)
            {
                MapNode* node = list;
                list = node->nextFree;
                LowLevelAllocator::Free(node);
            }
    }
    if (m_CacheSlot >= 0)
        g_CacheSlotsInUse.fetch_and(~(1u << m_CacheSlot), std::memory_order_acq_rel);
}

// The nodes of blocks still held when the allocator goes, depth first over the fixed levels.
void KorvaDefaultAllocator::FreeTree()
{
    MapNode* path[kInnerLevelCount + 1];
    size_t nextChild[kInnerLevelCount + 1];
    path[0] = LoadNode(m_OwnershipRoot, std::memory_order_relaxed);
    StoreNode(m_OwnershipRoot, nullptr);
    if (path[0] == nullptr)
        return;
    nextChild[0] = 0;
    int level = 0;
    while (level >= 0)
    {
        MapNode* node = path[level];
        if (level < kInnerLevelCount)
        {
            const size_t childCount = size_t(1) << kInnerLevels[level].bits;
            MapNode** children = reinterpret_cast<MapNode**>(node + 1);
            size_t& next = nextChild[level];
            while (next < childCount && children[next] == nullptr)
                ++next;
            if (next < childCount)
            {
                path[level + 1] = children[next++];
                nextChild[++level] = 0;
                continue;
            }
        }
        LowLevelAllocator::Free(node);
        --level;
    }
}

bool KorvaDefaultAllocator::EnableThreadCache()
{
    if (m_CacheSlot >= 0)
        return true;
    uint32_t used = g_CacheSlotsInUse.load(std::memory_order_relaxed);
    for (;;)
    {
        const uint32_t free = ~used & ((1u << DefaultHeapCache::kMaxSlots) - 1);
        if (free == 0)
            return false;
        const int slot = __builtin_ctz(free);
        if (g_CacheSlotsInUse.compare_exchange_weak(used, used | (1u << slot), std::memory_order_acq_rel))
        {
            m_CacheSlot = slot;
            return true;
        }
    }
}

OwnershipMapNode* KorvaDefaultAllocator::TakeNode(int level, uintptr_t address)
{
    MapNode* node = m_FreeNodes[level];
    if (node != nullptr)
    {
        // Its children (or words) were all cleared before it left the tree.
        m_FreeNodes[level] = node->nextFree;
        node->nextFree = nullptr;
    }
    else
    {
        node = static_cast<MapNode*>(LowLevelAllocator::Calloc(1, NodeSize(level)));
        if (node == nullptr)
            return nullptr;
    }
    if (level == kInnerLevelCount)
        std::atomic_ref<uintptr_t>(node->key).store(address >> kLeafShift, std::memory_order_release);
    m_BookKeepingMemoryUsage += NodeSize(level);
    return node;
}

void KorvaDefaultAllocator::ReleaseNode(OwnershipMapNode* node, int level)
{
    // A leaf out of the tree names no range, so a reader holding it on to finds nothing there.
    if (level == kInnerLevelCount)
        std::atomic_ref<uintptr_t>(node->key).store(kNoRange, std::memory_order_release);
    m_BookKeepingMemoryUsage -= NodeSize(level);
    node->nextFree = m_FreeNodes[level];
    m_FreeNodes[level] = node;
}

inline bool KorvaDefaultAllocator::HoldBlock(const void* p)
{
    MapNode* path[kInnerLevelCount + 1];
    return HoldBlock(p, path, false);
}

inline bool KorvaDefaultAllocator::HoldBlock(const void* p, OwnershipMapNode** path, bool pathKept)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (!IsMappable(address))
        return false;
    // A batch's blocks come from the system one after another, mostly in the leaf of the one
    // before: the nodes of that block's walk are this one's, held while the mutex is.
    if (pathKept && LeafNames(path[kInnerLevelCount], address))
    {
        for (int level = 0; level <= kInnerLevelCount; ++level)
            ++path[level]->count;
        std::atomic_ref<uint32_t> word(LeafWord(path[kInnerLevelCount], address));
        word.store(word.load(std::memory_order_relaxed) | LeafBit(address), std::memory_order_release);
        return true;
    }
    MapNode** slot = &m_OwnershipRoot;
    for (int level = 0; level <= kInnerLevelCount; ++level)
    {
        MapNode* node = LoadNode(*slot, std::memory_order_relaxed);
        if (node == nullptr)
        {
            node = TakeNode(level, address);
            if (node == nullptr)
            {
                // Undo the nodes made for this block: they record nothing yet.
                for (int created = level - 1; created >= 0 && path[created]->count == 0; --created)
                {
                    StoreNode(created == 0 ? m_OwnershipRoot : ChildSlot(path[created - 1], address, created - 1), nullptr);
                    ReleaseNode(path[created], created);
                }
                return false;
            }
            StoreNode(*slot, node);
        }
        path[level] = node;
        if (level < kInnerLevelCount)
            slot = &ChildSlot(node, address, level);
    }
    for (int level = 0; level <= kInnerLevelCount; ++level)
        ++path[level]->count;
    // Bits change only under the mutex, so no read-modify-write is needed; readers see the
    // header written before the bit.
    std::atomic_ref<uint32_t> word(LeafWord(path[kInnerLevelCount], address));
    word.store(word.load(std::memory_order_relaxed) | LeafBit(address), std::memory_order_release);
    return true;
}

inline bool KorvaDefaultAllocator::FindPathLocked(uintptr_t address, OwnershipMapNode** path)
{
    MapNode* node = LoadNode(m_OwnershipRoot, std::memory_order_relaxed);
    for (int level = 0; level <= kInnerLevelCount; ++level)
    {
        if (node == nullptr)
            return false;
        path[level] = node;
        if (level < kInnerLevelCount)
            node = LoadNode(ChildSlot(node, address, level), std::memory_order_relaxed);
    }
    return true;
}

inline void KorvaDefaultAllocator::ReleaseBlock(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    MapNode* path[kInnerLevelCount + 1];
    if (FindPathLocked(address, path))
        ReleasePath(path, address);
}

// Counts one block less along its path; nodes left empty leave the tree.
inline void KorvaDefaultAllocator::ReleasePath(OwnershipMapNode** path, uintptr_t address)
{
    for (int level = kInnerLevelCount; level >= 0; --level)
    {
        if (--path[level]->count != 0)
            continue;
        StoreNode(level == 0 ? m_OwnershipRoot : ChildSlot(path[level - 1], address, level - 1), nullptr);
        ReleaseNode(path[level], level);
    }
}

namespace
{
// Under the mutex (bits change only there); false when the bit was clear already.
bool ClearBit(uint32_t* word, uintptr_t address)
{
    const uint32_t bit = LeafBit(address);
    std::atomic_ref<uint32_t> value(*word);
    const uint32_t old = value.load(std::memory_order_relaxed);
    value.store(old & ~bit, std::memory_order_release);
    return (old & bit) != 0;
}

// The tag of a held block: its identifier and mark while it is live, 0 while it waits in a
// thread cache.
std::atomic_ref<uint32_t> BlockTag(const void* p)
{
    return std::atomic_ref<uint32_t>(*HeapBlockHeader::TagWord(p));
}

using HeapBlockHeader::IsLiveTag;
}

bool KorvaDefaultAllocator::Contains(const void* p)
{
    DefaultAllocatorThreadCache* cache = ThreadCache();
    if (FindHeldBlock(m_OwnershipRoot, reinterpret_cast<uintptr_t>(p), cache != nullptr ? &cache->leafHint : nullptr) == nullptr)
        return false;
    // Held, so its header is ours to read.
    return IsLiveTag(BlockTag(p).load(std::memory_order_relaxed), m_AllocatorIdentifier);
}

bool KorvaDefaultAllocator::IsFreedBlock(const void* p)
{
    if (FindHeldBlock(m_OwnershipRoot, reinterpret_cast<uintptr_t>(p), nullptr) == nullptr)
        return false;
    return BlockTag(p).load(std::memory_order_relaxed) == 0;
}

inline DefaultAllocatorThreadCache* KorvaDefaultAllocator::RegisterThreadCache()
{
    if (m_CacheSlot < 0 || t_CachesClosed)
        return nullptr;
    DefaultAllocatorThreadCache& cache = t_DefaultHeapCaches[m_CacheSlot];
    if (cache.allocator.load(std::memory_order_relaxed) == this)
        return &cache;
    if (cache.allocator.load(std::memory_order_relaxed) != nullptr)
        return nullptr;
    FreeOrphanedBlocks(cache);
    ArmThreadCacheGuard();
    cache.next = m_Caches;
    m_Caches = &cache;
    cache.allocator.store(this, std::memory_order_release);
    return &cache;
}

inline void KorvaDefaultAllocator::CountLocked(DefaultAllocatorThreadCache* cache, long long bytes, long long overhead,
                                        long long count)
{
    if (cache != nullptr)
    {
        cache->Count(bytes, overhead, count);
        return;
    }
    m_TotalAllocatedBytes += static_cast<size_t>(bytes);
    m_BookKeepingMemoryUsage += static_cast<size_t>(overhead);
    m_NumAllocations += static_cast<size_t>(count);
    if (m_Caches == nullptr && m_TotalAllocatedBytes > m_PeakAllocatedBytes)
        m_PeakAllocatedBytes = m_TotalAllocatedBytes;
}

ThreadCacheTotals KorvaDefaultAllocator::SumLocked() const
{
    ThreadCacheTotals totals(m_TotalAllocatedBytes, m_BookKeepingMemoryUsage, m_NumAllocations);
    for (const DefaultAllocatorThreadCache* cache = m_Caches; cache != nullptr; cache = cache->next)
        totals.Add(*cache);
    return totals;
}

// With threads counting on their own, the peak is the base total plus each thread's highest
// count: exact while one thread at a time allocates, and never below the true peak.
inline void KorvaDefaultAllocator::RaisePeakLocked(DefaultAllocatorThreadCache* cache)
{
    if (m_Caches == nullptr)
        return;
    const long long high = SumLocked().highBytes;
    if (high > static_cast<long long>(m_PeakAllocatedBytes))
        m_PeakAllocatedBytes = static_cast<size_t>(high);
    if (cache != nullptr)
        cache->highBytes.store(cache->bytes.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

size_t KorvaDefaultAllocator::GetAllocatedMemorySize() const
{
    if (m_CacheSlot < 0)
        return m_TotalAllocatedBytes;
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(SumLocked().bytes);
}

size_t KorvaDefaultAllocator::GetAllocatedPlusOverheadSize() const
{
    if (m_CacheSlot < 0)
        return m_TotalAllocatedBytes + m_BookKeepingMemoryUsage;
    Mutex::AutoLock lock(m_Mutex);
    const ThreadCacheTotals totals = SumLocked();
    return static_cast<size_t>(totals.bytes + totals.overhead);
}

size_t KorvaDefaultAllocator::GetPeakAllocatedMemorySize() const
{
    if (m_CacheSlot < 0)
        return m_PeakAllocatedBytes;
    Mutex::AutoLock lock(m_Mutex);
    const long long high = SumLocked().highBytes;
    return high > static_cast<long long>(m_PeakAllocatedBytes) ? static_cast<size_t>(high) : m_PeakAllocatedBytes;
}

size_t KorvaDefaultAllocator::GetNumberOfAllocations() const
{
    if (m_CacheSlot < 0)
        return m_NumAllocations;
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(SumLocked().count);
}

void* KorvaDefaultAllocator::Allocate(size_t size, size_t align)
{
    if (align == kCachedAlignment)
        if (void* p = AllocateCached(size))
            return p;
    return AllocateGeneral(size, align);
}

void* KorvaDefaultAllocator::AllocateGeneral(size_t size, size_t align)
{
    // Blocks that may wait in a cache are taken at their class's full size.
    if (m_CacheSlot >= 0 && IsCachedShape(size, align))
    {
        const int sizeClass = SizeClass(size);
        // Here with a cache, its list of the class is empty.
        if (DefaultAllocatorThreadCache* cache = ThreadCache())
        {
            if (cache->misses[sizeClass] >= DefaultHeapCache::kBatchAfterMisses)
                return AllocateBatch(size, sizeClass, *cache);
            ++cache->misses[sizeClass];
        }
        return AllocateSlow(size, align, ClassRawSize(sizeClass));
    }
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
    return rawSize != 0 ? AllocateSlow(size, align, rawSize) : nullptr;
}

void* KorvaDefaultAllocator::AllocateSlow(size_t size, size_t align, size_t rawSize)
{
    void* raw = LowLevelAllocator::Malloc(rawSize);
    if (raw == nullptr)
        return nullptr;
    void* p = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);
    {
        Mutex::AutoLock lock(m_Mutex);
        if (HoldBlock(p))
        {
            DefaultAllocatorThreadCache* cache = RegisterThreadCache();
            m_TotalReservedBytes += rawSize;
            CountLocked(cache, static_cast<long long>(size), static_cast<long long>(HeapBlockHeader::Overhead(align)), 1);
            RaisePeakLocked(cache);
            return p;
        }
    }
    LowLevelAllocator::Free(raw);
    return nullptr;
}

void* KorvaDefaultAllocator::AllocateBatch(size_t size, int sizeClass, DefaultAllocatorThreadCache& cache)
{
    constexpr int kMaxBatch = DefaultHeapCache::kDepth / 2;
    const size_t rawSize = ClassRawSize(sizeClass);
    const int wanted = ClassBatch(sizeClass);
    char* blocks[kMaxBatch];
    int taken = 0;
    // The system allocator outside the lock; the headers before the bits, as readers need. All
    // but the first wait in the cache, not live.
    for (; taken < wanted; ++taken)
    {
        void* raw = LowLevelAllocator::Malloc(rawSize);
        if (raw == nullptr)
            break;
        blocks[taken] = static_cast<char*>(HeapBlockHeader::Write(raw, taken == 0 ? size : rawSize - HeapBlockHeader::Overhead(kCachedAlignment),
                                                                  kCachedAlignment, m_AllocatorIdentifier));
        if (taken != 0)
            BlockTag(blocks[taken]).store(0, std::memory_order_relaxed);
    }
    if (taken == 0)
        return nullptr;
    int held = 0;
    {
        Mutex::AutoLock lock(m_Mutex);
        MapNode* path[kInnerLevelCount + 1];
        while (held < taken && HoldBlock(blocks[held], path, held != 0))
            ++held;
        if (held != 0)
        {
            m_TotalReservedBytes += size_t(held) * rawSize;
            CountLocked(&cache, static_cast<long long>(size), static_cast<long long>(HeapBlockHeader::Overhead(kCachedAlignment)), 1);
            RaisePeakLocked(&cache);
        }
    }
    // Blocks no map node could be had for go straight back.
    for (int i = held; i < taken; ++i)
        LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(blocks[i]));
    if (held == 0)
        return nullptr;
    for (int i = held - 1; i >= 1; --i)
    {
        CachedNext(blocks[i]) = cache.heads[sizeClass];
        cache.heads[sizeClass] = blocks[i];
    }
    cache.lengths[sizeClass] += held - 1;
    // The class stays in its burst: once these are taken, with no block given back between (a
    // free clears the count), the next miss takes another batch rather than 32 blocks one by one.
    return blocks[0];
}

inline void KorvaDefaultAllocator::ForgetCachedBlockLocked(const void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    MapNode* path[kInnerLevelCount + 1];
    if (FindPathLocked(address, path) && ClearBit(&LeafWord(path[kInnerLevelCount], address), address))
        ReleasePath(path, address);
}

void KorvaDefaultAllocator::GiveBackBatch(DefaultAllocatorThreadCache& cache, int sizeClass)
{
    const int count = ClassBatch(sizeClass);
    char* blocks = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        for (int i = 0; i < count && cache.heads[sizeClass] != nullptr; ++i)
        {
            char* block = cache.heads[sizeClass];
            cache.heads[sizeClass] = CachedNext(block);
            --cache.lengths[sizeClass];
            ForgetCachedBlockLocked(block);
            m_TotalReservedBytes -= ClassRawSize(sizeClass);
            CachedNext(block) = blocks;
            blocks = block;
        }
    }
    while (blocks != nullptr)
    {
        char* block = blocks;
        blocks = CachedNext(block);
        LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(block));
    }
}

// Without a thread cache every free takes the mutex anyway: one walk under it does all.
bool KorvaDefaultAllocator::DeallocateUncached(void* p)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    if (!IsMappable(address))
        return false;
    void* raw;
    {
        Mutex::AutoLock lock(m_Mutex);
        MapNode* path[kInnerLevelCount + 1];
        if (!FindPathLocked(address, path))
            return false;
        uint32_t* word = &LeafWord(path[kInnerLevelCount], address);
        if ((std::atomic_ref<uint32_t>(*word).load(std::memory_order_relaxed) & LeafBit(address)) == 0 ||
            !IsLiveTag(BlockTag(p).load(std::memory_order_relaxed), m_AllocatorIdentifier))
            return false;
        ClearBit(word, address);
        ReleasePath(path, address);
        raw = HeapBlockHeader::GetRawStart(p);
        m_TotalReservedBytes -= LowLevelAllocator::GetSize(raw);
        CountLocked(nullptr, -static_cast<long long>(HeapBlockHeader::GetSize(p)),
                    -static_cast<long long>(HeapBlockHeader::Overhead(HeapBlockHeader::GetAlignment(p))), -1);
    }
    LowLevelAllocator::Free(raw);
    return true;
}

bool KorvaDefaultAllocator::DeallocateIfOwned(void* p)
{
    return FreeCached(p) || DeallocateIfOwnedGeneral(p);
}

bool KorvaDefaultAllocator::DeallocateIfOwnedGeneral(void* p)
{
    if (m_CacheSlot < 0)
        return DeallocateUncached(p);
    DefaultAllocatorThreadCache* cache = ThreadCache();
    if (cache == nullptr && m_CacheSlot >= 0) [[unlikely]]
    {
        // The thread's first free: from now on its blocks may wait in its cache.
        Mutex::AutoLock lock(m_Mutex);
        cache = RegisterThreadCache();
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(p);
    uint32_t* word = FindHeldBlock(m_OwnershipRoot, address, cache != nullptr ? &cache->leafHint : nullptr);
    if (word == nullptr)
        return false;
    // Held, so its header is ours to read; a block waiting in a cache is no live block.
    std::atomic_ref<uint32_t> tag = BlockTag(p);
    if (!IsLiveTag(tag.load(std::memory_order_relaxed), m_AllocatorIdentifier))
        return false;
    const size_t size = HeapBlockHeader::GetSize(p);
    const size_t align = HeapBlockHeader::GetAlignment(p);
    if (cache != nullptr && IsCachedShape(size, align))
    {
        const int sizeClass = SizeClass(size);
        char* block = static_cast<char*>(p);
        if (LowLevelAllocator::GetSize(HeapBlockHeader::GetRawStart(p)) == ClassRawSize(sizeClass))
        {
            // A full list in a burst of frees gives half of it back at once.
            if (cache->lengths[sizeClass] >= ClassDepth(sizeClass))
                GiveBackBatch(*cache, sizeClass);
            tag.store(0, std::memory_order_relaxed);
            CachedNext(block) = cache->heads[sizeClass];
            cache->heads[sizeClass] = block;
            ++cache->lengths[sizeClass];
            cache->misses[sizeClass] = 0;
            cache->CountCachedFree(static_cast<long long>(size));
            return true;
        }
    }
    return DeallocateSlow(p, word);
}

bool KorvaDefaultAllocator::DeallocateSlow(void* p, uint32_t* word)
{
    const size_t size = HeapBlockHeader::GetSize(p);
    const size_t align = HeapBlockHeader::GetAlignment(p);
    void* raw = HeapBlockHeader::GetRawStart(p);
    {
        Mutex::AutoLock lock(m_Mutex);
        // Of two threads freeing the same block at once, one frees it.
        if (!ClearBit(word, reinterpret_cast<uintptr_t>(p)))
            return false;
        DefaultAllocatorThreadCache* cache = RegisterThreadCache();
        ReleaseBlock(p);
        m_TotalReservedBytes -= LowLevelAllocator::GetSize(raw);
        CountLocked(cache, -static_cast<long long>(size), -static_cast<long long>(HeapBlockHeader::Overhead(align)), -1);
    }
    LowLevelAllocator::Free(raw);
    return true;
}

void KorvaDefaultAllocator::Deallocate(void* p)
{
    if (p == nullptr || DeallocateIfOwned(p))
        return;
    char message[160];
    std::snprintf(message, sizeof(message), "Could not free memory: %p is not a live block of %s", p, m_Name);
    ErrorString(message);
}

void* KorvaDefaultAllocator::Reallocate(void* p, size_t size, size_t align)
{
    if (p == nullptr)
        return Allocate(size, align);
    const size_t rawSize = HeapBlockHeader::RawSize(size, align);
    if (rawSize == 0)
        return nullptr;
    const size_t oldSize = HeapBlockHeader::GetSize(p);
    const size_t oldAlign = HeapBlockHeader::GetAlignment(p);
    const size_t oldPadding = HeapBlockHeader::GetPadding(p);
    void* oldRaw = HeapBlockHeader::GetRawStart(p);
    const size_t oldRawSize = LowLevelAllocator::GetSize(oldRaw);
    // Resized first: on failure the old block is untouched and still recorded.
    void* raw = LowLevelAllocator::Realloc(oldRaw, rawSize);
    if (raw == nullptr)
        return nullptr;
    const size_t newPadding = HeapBlockHeader::PaddingFor(raw, align);
    char* moved = static_cast<char*>(raw) + 8;
    if (newPadding != oldPadding)
        std::memmove(moved + newPadding, moved + oldPadding, oldSize < size ? oldSize : size);
    void* newBlock = HeapBlockHeader::Write(raw, size, align, m_AllocatorIdentifier);

    Mutex::AutoLock lock(m_Mutex);
    DefaultAllocatorThreadCache* cache = RegisterThreadCache();
    m_TotalReservedBytes += rawSize - oldRawSize;
    CountLocked(cache, static_cast<long long>(size) - static_cast<long long>(oldSize),
                static_cast<long long>(HeapBlockHeader::Overhead(align)) - static_cast<long long>(HeapBlockHeader::Overhead(oldAlign)),
                0);
    RaisePeakLocked(cache);
    if (newBlock != p)
    {
        // Recorded before the old address is forgotten, so the map nodes they share survive.
        // Should no node be had, the block stays valid but unrecorded: freeing it is then
        // reported instead of corrupting anything.
        HoldBlock(newBlock);
        const uintptr_t oldAddress = reinterpret_cast<uintptr_t>(p);
        if (uint32_t* word = FindHeldBlock(m_OwnershipRoot, oldAddress, nullptr); word != nullptr && ClearBit(word, oldAddress))
            ReleaseBlock(p);
    }
    return newBlock;
}

void KorvaDefaultAllocator::ReleaseThreadCache(DefaultAllocatorThreadCache& cache)
{
    char* blocks = nullptr;
    {
        Mutex::AutoLock lock(m_Mutex);
        if (cache.allocator.load(std::memory_order_relaxed) != this)
            return;
        RaisePeakLocked(nullptr);
        for (int sizeClass = 0; sizeClass < kCacheClassCount; ++sizeClass)
        {
            while (char* block = cache.heads[sizeClass])
            {
                cache.heads[sizeClass] = CachedNext(block);
                const uintptr_t address = reinterpret_cast<uintptr_t>(block);
                if (uint32_t* word = FindHeldBlock(m_OwnershipRoot, address, nullptr); word != nullptr && ClearBit(word, address))
                    ReleaseBlock(block);
                m_TotalReservedBytes -= ClassRawSize(sizeClass);
                CachedNext(block) = blocks;
                blocks = block;
            }
            cache.lengths[sizeClass] = 0;
        }
        RetireThreadCacheCounts(cache, m_Caches, m_TotalAllocatedBytes, m_BookKeepingMemoryUsage, m_NumAllocations);
        cache.leafHint = nullptr;
        cache.allocator.store(nullptr, std::memory_order_release);
    }
    while (blocks != nullptr)
    {
        char* block = blocks;
        blocks = CachedNext(block);
        LowLevelAllocator::Free(HeapBlockHeader::GetRawStart(block));
    }
}

size_t KorvaDefaultAllocator::GetPtrSize(const void* p) const
{
    return HeapBlockHeader::GetSize(p);
}
