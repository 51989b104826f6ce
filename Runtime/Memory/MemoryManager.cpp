#include "Runtime/Memory/MemoryManager.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <new>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Memory/DynamicHeapAllocator.h"
#include "Runtime/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Memory/KorvaDefaultAllocator.h"
#include "Runtime/Memory/StackAllocator.h"
#include "Runtime/Memory/TLSAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"

using FallbackAllocator = DynamicHeapAllocator<LowLevelAllocator>;

// Blocks freed on other threads that only the main thread can free.
struct MemoryManager::PendingFreeQueue
{
    struct Entry
    {
        void* pointer;
        MemLabelId label;
    };
    DynamicArray<Entry> entries{kMemGfxThread};
    Mutex mutex;
};

namespace
{
constexpr size_t kFallbackPoolSize = 1048576;
// A thread's cache keeps its small freed blocks for its next allocations: the sanitizers would
// see neither a use after free nor a race on them, so their builds give every block back.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kThreadCaches = false;
#else
constexpr bool kThreadCaches = true;
#endif
constexpr size_t kReportTextCapacity = 30720;

template <class... Types>
constexpr size_t ArenaBytes()
{
    return ((sizeof(Types) + alignof(Types)) + ...);
}

// The manager and its standard allocators, constructed in place in static storage and never
// freed, so that allocation needs no heap from the first static initializer on.
constexpr size_t kArenaSize = ArenaBytes<MemoryManager, FallbackAllocator, TLSAllocator, KorvaDefaultAllocator,
                                         IphoneNewLabelAllocator, KorvaDefaultAllocator, KorvaDefaultAllocator,
                                         KorvaDefaultAllocator, MemoryManager::PendingFreeQueue>();
alignas(16) unsigned char g_Arena[kArenaSize];
size_t g_ArenaUsed = 0;

// Null when the object would pass the end of the arena.
template <class T, class... Args>
T* ConstructInArena(Args&&... args)
{
    const size_t start = (g_ArenaUsed + alignof(T) - 1) & ~(alignof(T) - 1);
    if (start + sizeof(T) > kArenaSize)
        return nullptr;
    g_ArenaUsed = start + sizeof(T);
    return new (g_Arena + start) T(std::forward<Args>(args)...);
}

// Multiples of 16 (0 to 16 become 16), and powers of two as the allocators' headers need.
size_t RoundAlignment(size_t align)
{
    size_t rounded = align <= 16 ? 16 : ((align - 1) | 15) + 1;
    if ((rounded & (rounded - 1)) != 0)
        rounded = size_t(1) << (64 - __builtin_clzll(static_cast<unsigned long long>(rounded)));
    return rounded;
}

const char* FileText(const char* file) { return file != nullptr ? file : ""; }

// The allocation functions' own routes, without the manager, set while the standard allocators
// exist: each label names the kind of its allocator and the allocator, whose common cases (a
// thread's cache, its temporary stack) the functions inline; kind none sends every call of the
// label through the manager.
enum class FastRouteKind : uint8_t
{
    kNone,
    kDefaultHeap,   // a KorvaDefaultAllocator with a thread cache
    kFallbackHeap,  // the fallback heap, with a thread cache
    kThreadStack,   // the temporary front: the thread's own stack
    kNewDelete,     // the system allocator behind operator new, with a thread cache
};
struct FastRoute
{
    BaseAllocator* allocator;
    FastRouteKind kind;
};
constinit FastRoute g_FastRoutes[kMemLabelCount] = {};
// Blocks wait in the pending-free queue: the main thread's next allocation or free takes the
// manager's route, which frees them.
constinit std::atomic<bool> g_PendingFreesWaiting{false};
}

namespace
{
// The allocation functions below reach the manager without a call.
[[gnu::always_inline]] inline MemoryManager& TheManager()
{
    static MemoryManager* const manager = ConstructInArena<MemoryManager>();
    return *manager;
}
}

MemoryManager& GetMemoryManager()
{
    return TheManager();
}

MemoryManager::MemoryManager()
{
    m_FallbackAllocator = ConstructInArena<FallbackAllocator>(kFallbackPoolSize, 0, true, "ALLOC_FALLBACK");
    // Before its first block: each thread may keep its small freed blocks.
    if (kThreadCaches && m_FallbackAllocator != nullptr)
        m_FallbackAllocator->EnableThreadCache();
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = m_FallbackAllocator;
}

BaseAllocator* MemoryManager::GetFallbackAllocator() const
{
    return m_FallbackAllocator;
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    if (allocator != nullptr && m_RegisteredAllocatorCount < kMaxRegisteredAllocators)
        m_RegisteredAllocators[m_RegisteredAllocatorCount++] = allocator;
}

void MemoryManager::CreateStandardAllocators()
{
    m_TempAllocator = ConstructInArena<TLSAllocator>("ALLOC_TEMP_THREAD");
    RegisterAllocator(m_TempAllocator);
    KorvaDefaultAllocator* defaultAllocator = ConstructInArena<KorvaDefaultAllocator>("ALLOC_DEFAULT");
    RegisterAllocator(defaultAllocator);
    IphoneNewLabelAllocator* newDeleteAllocator = ConstructInArena<IphoneNewLabelAllocator>("IOS new_delete");
    if (kThreadCaches && newDeleteAllocator != nullptr)
        newDeleteAllocator->EnableThreadCache();
    RegisterAllocator(newDeleteAllocator);
    KorvaDefaultAllocator* gameObjectAllocator = ConstructInArena<KorvaDefaultAllocator>("ALLOC_GAMEOBJECT");
    RegisterAllocator(gameObjectAllocator);
    KorvaDefaultAllocator* gfxAllocator = ConstructInArena<KorvaDefaultAllocator>("ALLOC_GFX");
    RegisterAllocator(gfxAllocator);
    KorvaDefaultAllocator* profilerAllocator = ConstructInArena<KorvaDefaultAllocator>("ALLOC_PROFILER");
    RegisterAllocator(profilerAllocator);
    // They live until the process ends: each thread may keep its small freed blocks.
    for (KorvaDefaultAllocator* heap : {defaultAllocator, gameObjectAllocator, gfxAllocator, profilerAllocator})
        if (kThreadCaches && heap != nullptr)
            heap->EnableThreadCache();

    for (MemLabelId label = 0; label < kMemLabelSeparator; ++label)
        m_LabelAllocators[label] = defaultAllocator;
    for (MemLabelId label = kMemLabelSeparator; label < kMemLabelCount; ++label)
        m_LabelAllocators[label] = m_TempAllocator;
    m_LabelAllocators[kMemNewDelete] = newDeleteAllocator;
    for (MemLabelId label : {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry,
                             kMemBatchedGeometry, kMemTexture})
        m_LabelAllocators[label] = gfxAllocator;
    m_LabelAllocators[kMemBaseObject] = gameObjectAllocator;
    for (MemLabelId label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_LabelAllocators[label] = profilerAllocator;
    m_LabelAllocators[kMemStaticString] = m_FallbackAllocator;

    for (int i = 0; i < m_RegisteredAllocatorCount; ++i)
        m_RegisteredAllocators[i]->InitializeForThread(nullptr);
    m_Initialized = true;
    m_PendingFrees = ConstructInArena<PendingFreeQueue>();
    for (MemLabelId label = 0; label < kMemLabelCount; ++label)
    {
        BaseAllocator* allocator = m_LabelAllocators[label];
        FastRouteKind kind = FastRouteKind::kNone;
        for (KorvaDefaultAllocator* heap : {defaultAllocator, gameObjectAllocator, gfxAllocator, profilerAllocator})
            if (heap != nullptr && heap->HasThreadCache() && allocator == heap)
                kind = FastRouteKind::kDefaultHeap;
        if (allocator != nullptr && allocator == m_FallbackAllocator && m_FallbackAllocator->HasThreadCache())
            kind = FastRouteKind::kFallbackHeap;
        else if (allocator != nullptr && allocator == m_TempAllocator)
            kind = FastRouteKind::kThreadStack;
        else if (allocator != nullptr && allocator == newDeleteAllocator)
            kind = FastRouteKind::kNewDelete;
        g_FastRoutes[label] = FastRoute{kind != FastRouteKind::kNone ? allocator : nullptr, kind};
    }
}

void MemoryManager::InitializeThread()
{
    if (CurrentThreadIsMainThread() && !m_Initialized)
        CreateStandardAllocators();
    // A thread started before the main thread's set-up (or after shutdown) has no temporary
    // allocator: its temporary labels are served like any other.
    if (!m_Initialized || m_ShutDown || m_TempAllocator == nullptr)
        return;
    for (int i = 0; i < m_RegisteredAllocatorCount; ++i)
        m_RegisteredAllocators[i]->InitializeForThread(nullptr);
    if (m_TempAllocator->IsAvailableOnThisThread())
        return;

    void* storage = MallocWithLabel(sizeof(StackAllocator), alignof(StackAllocator), kMemNewDelete,
                                    kAllocateOptionNone, __FILE__, __LINE__);
    if (storage == nullptr)
        return;
    StackAllocator* stack = new (storage) StackAllocator(kThreadTempAllocatorSize, "ALLOC_TEMP_THREAD");
    m_TempAllocator->InitializeForThread(stack);
    // Threads start concurrently: each claims its slot atomically. With every slot taken the
    // allocator is still used, only left out of the statistics.
    for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
    {
        StackAllocator* empty = nullptr;
        if (slot.compare_exchange_strong(empty, stack, std::memory_order_acq_rel))
            break;
    }
}

void MemoryManager::CleanupThread()
{
    if (!CurrentThreadIsMainThread())
    {
        if (m_TempAllocator == nullptr || m_ShutDown)
            return;
        StackAllocator* stack = static_cast<StackAllocator*>(m_TempAllocator->TakeThreadAllocator());
        if (stack != nullptr)
        {
            for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
            {
                StackAllocator* expected = stack;
                if (slot.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel))
                    break;
            }
            stack->~StackAllocator();
            FreeWithLabel(stack, kMemNewDelete);
        }
        TLSAllocator::FreeThreadTable();
        return;
    }

    if (m_ShutDown)
        return;
    DestroyPendingFreeQueue();
    // No route leads to the allocators any more before they go.
    for (FastRoute& route : g_FastRoutes)
        route = FastRoute{nullptr, FastRouteKind::kNone};
    const int count = m_RegisteredAllocatorCount;
    m_RegisteredAllocatorCount = 0;
    for (BaseAllocator*& entry : m_LabelAllocators)
        entry = m_FallbackAllocator;
    for (int i = 0; i < count; ++i)
        m_RegisteredAllocators[i]->~BaseAllocator();
    m_ShutDown = true;
}

// Every route starts here.
[[gnu::always_inline]] inline BaseAllocator* MemoryManager::ServingAllocator(MemLabelId label)
{
    // No custom allocators exist for labels above the built-in ones.
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelCount))
        return nullptr;
    BaseAllocator* allocator = m_LabelAllocators[label];
    if (allocator == m_TempAllocator && allocator != nullptr && !m_TempAllocator->IsAvailableOnThisThread())
        return m_LabelAllocators[kMemDefault];
    return allocator;
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelId label)
{
    return ServingAllocator(label);
}

// As ServingAllocator, but a temporary label goes straight to the thread's own stack, which the
// front would forward to.
[[gnu::always_inline]] inline BaseAllocator* MemoryManager::RouteTarget(MemLabelId label, bool& temporary)
{
    temporary = false;
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelCount))
        return nullptr;
    BaseAllocator* allocator = m_LabelAllocators[label];
    if (allocator == m_TempAllocator && allocator != nullptr)
    {
        if (BaseAllocator* stack = m_TempAllocator->GetThreadAllocator())
        {
            temporary = true;
            return stack;
        }
        return m_LabelAllocators[kMemDefault];
    }
    return allocator;
}

BaseAllocator* MemoryManager::FindAllocatorContaining(const void* p)
{
    for (int i = 0; i < m_RegisteredAllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_RegisteredAllocators[i];
        if (allocator->IsAvailableOnThisThread() && allocator->Contains(p))
            return allocator;
    }
    if (m_FallbackAllocator->Contains(p))
        return m_FallbackAllocator;
    return nullptr;
}

// Not for temporary labels: the queue may hold blocks of the main thread's own stack.
[[gnu::always_inline]] inline void MemoryManager::FlushPendingFreesOnMainThread(bool temporary)
{
    if (g_PendingFreesWaiting.load(std::memory_order_acquire)) [[unlikely]]
    {
        if (m_PendingFrees != nullptr && !temporary && CurrentThreadIsMainThread())
            FlushPendingFrees();
    }
}

void* MemoryManager::Allocate(size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    return AllocateInline(size, align, label, options, file, line);
}

[[gnu::always_inline]] inline void* MemoryManager::AllocateInline(size_t size, size_t align, MemLabelId label, int options,
                                                                  const char* file, int line)
{
    bool temporary;
    BaseAllocator* allocator = RouteTarget(label, temporary);
    FlushPendingFreesOnMainThread(temporary);
    align = RoundAlignment(align);
    void* p = allocator != nullptr ? allocator->Allocate(size, align) : nullptr;
    if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, align, label, file, line);
    return p;
}

void MemoryManager::Deallocate(void* p, MemLabelId label)
{
    DeallocateInline(p, label);
}

[[gnu::always_inline]] inline void MemoryManager::DeallocateInline(void* p, MemLabelId label)
{
    if (p == nullptr)
        return;
    bool temporary;
    BaseAllocator* allocator = RouteTarget(label, temporary);
    FlushPendingFreesOnMainThread(temporary);
    // The main thread frees a temporary block that another thread handed to it already: freed
    // once, now, and left out of the queue, whose free would take the next block at its address.
    // The flag first: with nothing queued no lock is taken (and the label's fast route never
    // reaches here).
    if (temporary && g_PendingFreesWaiting.load(std::memory_order_acquire) && m_PendingFrees != nullptr &&
        CurrentThreadIsMainThread() && TakePendingFree(p)) [[unlikely]]
        ReportFreedAlready(p);
    if (allocator != nullptr && allocator->DeallocateIfOwned(p))
        return;
    if (CurrentThreadIsMainThread())
        FreeWithoutLabel(p);
    else
        FreeFromOtherThread(p, label);
}

// A block its label's allocator does not own, freed on a thread other than the main one. An
// allocator this thread reaches frees it now: left for the main thread, the block could be freed
// again and handed out anew meanwhile, and the main thread would free it under its new owner.
// Only the main thread's temporary blocks are beyond this thread's reach.
void MemoryManager::FreeFromOtherThread(void* p, MemLabelId label)
{
    if (m_PendingFrees == nullptr)
    {
        FreeWithoutLabel(p);
        return;
    }
    if (DeallocateThroughOwner(p))
        return;
    for (int i = 1; i < m_RegisteredAllocatorCount; ++i)
        if (m_RegisteredAllocators[i]->IsFreedBlock(p))
        {
            ReportFreedAlready(p);
            return;
        }
    PushPendingFree(p, label);
}

void* MemoryManager::Reallocate(void* p, size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    bool temporary;
    BaseAllocator* allocator = RouteTarget(label, temporary);
    FlushPendingFreesOnMainThread(temporary);
    align = RoundAlignment(align);

    if (p != nullptr && (allocator == nullptr || !allocator->Contains(p)))
    {
        // The block moves to the label's allocator.
        BaseAllocator* owner = FindAllocatorContaining(p);
        if (owner == nullptr)
        {
            char message[160];
            std::snprintf(message, sizeof(message), "Could not reallocate memory: %p is not owned by any allocator",
                          p);
            LogMessage(message, 0, FileText(file), line, kLogMemoryError, 0, 0);
            return nullptr;
        }
        void* moved = Allocate(size, align, label, options, file, line);
        if (moved == nullptr)
            return nullptr;
        const size_t oldSize = owner->GetPtrSize(p);
        std::memcpy(moved, p, oldSize < size ? oldSize : size);
        if (CurrentThreadIsMainThread())
            FreeWithoutLabel(p);
        else
            FreeFromOtherThread(p, label);
        return moved;
    }

    void* block = allocator != nullptr ? allocator->Reallocate(p, size, align) : nullptr;
    if (block == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        ReportOutOfMemory(size, align, label, file, line);
    return block;
}

bool MemoryManager::DeallocateThroughOwner(void* p)
{
    BaseAllocator* owner = FindAllocatorContaining(p);
    if (owner == nullptr)
        return false;
    owner->Deallocate(p);
    return true;
}

void MemoryManager::FreeWithoutLabel(void* p)
{
    if (p == nullptr || DeallocateThroughOwner(p))
        return;
    // Blocks of the destroyed standard allocators are still freed during exit: left alone then.
    if (m_ShutDown)
        return;
    ReportNotOwned(p);
}

void MemoryManager::ReportNotOwned(const void* p)
{
    char message[160];
    std::snprintf(message, sizeof(message), "Could not free memory: %p is not owned by any allocator", p);
    LogMessage(message, 0, "", __LINE__, kLogMemoryError, 0, 0);
}

void MemoryManager::ReportFreedAlready(const void* p)
{
    char message[160];
    std::snprintf(message, sizeof(message), "Could not free memory: %p was freed already (a double free)", p);
    LogMessage(message, 0, "", __LINE__, kLogMemoryError, 0, 0);
}

void MemoryManager::PushPendingFree(void* p, MemLabelId label)
{
    Mutex::AutoLock lock(m_PendingFrees->mutex);
    m_PendingFrees->entries.push_back(PendingFreeQueue::Entry{p, label});
    g_PendingFreesWaiting.store(true, std::memory_order_release);
}

bool MemoryManager::TakePendingFree(const void* p)
{
    Mutex::AutoLock lock(m_PendingFrees->mutex);
    DynamicArray<PendingFreeQueue::Entry>& entries = m_PendingFrees->entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].pointer == p)
        {
            entries.erase(entries.begin() + i);
            g_PendingFreesWaiting.store(!entries.empty(), std::memory_order_release);
            return true;
        }
    return false;
}

void MemoryManager::FlushPendingFrees()
{
    if (m_PendingFrees == nullptr)
        return;
    Mutex::AutoLock lock(m_PendingFrees->mutex);
    g_PendingFreesWaiting.store(false, std::memory_order_release);
    // Every other allocator was asked when the block was queued: one that holds it now gave the
    // address to a new block, which is not this free's to take.
    for (const PendingFreeQueue::Entry& entry : m_PendingFrees->entries)
        if (m_TempAllocator == nullptr || !m_TempAllocator->IsAvailableOnThisThread() ||
            !m_TempAllocator->DeallocateIfOwned(entry.pointer))
            ReportNotOwned(entry.pointer);
    m_PendingFrees->entries.resize(0);
}

void MemoryManager::ReleasePendingFreeQueue()
{
    if (m_PendingFrees == nullptr)
        return;
    FlushPendingFrees();
    Mutex::AutoLock lock(m_PendingFrees->mutex);
    m_PendingFrees->entries.clear();
}

void MemoryManager::DestroyPendingFreeQueue()
{
    if (m_PendingFrees == nullptr)
        return;
    FlushPendingFrees();
    PendingFreeQueue* queue = m_PendingFrees;
    m_PendingFrees = nullptr;
    queue->~PendingFreeQueue();
}

// The registered allocators from the second on (the temporary front is skipped) and every
// thread's temporary allocator.
size_t MemoryManager::SumOverAllocators(size_t (BaseAllocator::*statistic)() const)
{
    size_t total = 0;
    for (int i = 1; i < m_RegisteredAllocatorCount; ++i)
        total += (m_RegisteredAllocators[i]->*statistic)();
    for (std::atomic<StackAllocator*>& slot : m_ThreadTempAllocators)
        if (StackAllocator* stack = slot.load(std::memory_order_acquire))
            total += (stack->*statistic)();
    return total;
}

size_t MemoryManager::GetTotalAllocatedMemory()
{
    return SumOverAllocators(&BaseAllocator::GetAllocatedMemorySize);
}

size_t MemoryManager::GetTotalReservedMemory()
{
    return SumOverAllocators(&BaseAllocator::GetReservedMemorySize);
}

size_t MemoryManager::GetTotalUnusedReservedMemory()
{
    return GetTotalReservedMemory() - GetTotalAllocatedMemory();
}

size_t MemoryManager::GetAllocatedMemoryForLabel(MemLabelId label)
{
    BaseAllocator* allocator = GetAllocator(label);
    for (int i = 1; i < m_RegisteredAllocatorCount; ++i)
        if (m_RegisteredAllocators[i] == allocator)
            return allocator->GetAllocatedMemorySize();
    return 0;
}

void MemoryManager::ReportOutOfMemory(size_t size, size_t align, MemLabelId label, const char* file, int line)
{
    char header[768];
    std::snprintf(header, sizeof(header),
                  "Could not allocate memory: System out of memory!\n"
                  "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                  "Allocation happend at: Line:%d in %s\n",
                  size, static_cast<int>(align), GetMemLabelName(label), line, FileText(file));

    // The report must not fail for want of its own text: the temporary storage is tried first
    // (and given back, so the text takes the same place). A report made while taking it (an
    // overflow of the temporary stack) prints the header alone.
    static thread_local bool t_Reporting = false;
    void* probe = nullptr;
    if (!t_Reporting)
    {
        t_Reporting = true;
        probe = Allocate(kReportTextCapacity + 1, 16, kMemMemoryProfilerStringTemp,
                         kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        t_Reporting = false;
    }
    if (probe == nullptr)
    {
        ConsolePrintf("%s", header);
        LogMessage(header, 0, FileText(file), line, kLogMemoryError, 0, 0);
        return;
    }
    Deallocate(probe, kMemMemoryProfilerStringTemp);

    MemoryReportString text;
    text.reserve(kReportTextCapacity);
    text += header;
    AppendMemoryOverview(text);
    ConsolePrintf("%s", text.c_str());
    LogMessage(text.c_str(), 0, FileText(file), line, kLogMemoryError, 0, 0);
}

void MemoryManager::AppendMemoryOverview(MemoryReportString& text)
{
    text += "Memory overview\n\n";
    for (int i = 0; i < m_RegisteredAllocatorCount; ++i)
    {
        BaseAllocator* allocator = m_RegisteredAllocators[i];
        char line[256];
        std::snprintf(line, sizeof(line), "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedMemorySize());
        text += line;
    }
}

namespace
{
// "VmRSS" and "VmHWM" of /proc/self/status in bytes; 0 where the system does not tell.
void ReadResidentMemory(size_t& resident, size_t& peak)
{
    resident = 0;
    peak = 0;
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return;
    char line[256];
    while (std::fgets(line, sizeof(line), status) != nullptr)
    {
        unsigned long long kilobytes = 0;
        if (std::sscanf(line, "VmRSS: %llu kB", &kilobytes) == 1)
            resident = static_cast<size_t>(kilobytes) * 1024;
        else if (std::sscanf(line, "VmHWM: %llu kB", &kilobytes) == 1)
            peak = static_cast<size_t>(kilobytes) * 1024;
    }
    std::fclose(status);
}
}

void MemoryManager::AppendMemoryAreas(MemoryReportString& text)
{
    AppendMemoryOverview(text);
    char line[256];
    if (m_FallbackAllocator != nullptr)
    {
        std::snprintf(line, sizeof(line), "\n[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                      m_FallbackAllocator->GetName(), m_FallbackAllocator->GetAllocatedMemorySize(),
                      m_FallbackAllocator->GetPeakAllocatedMemorySize(), m_FallbackAllocator->GetReservedMemorySize());
        text += line;
    }
    size_t externalCount = 0;
    const size_t external = GetExternalAllocationTotal(externalCount);
    std::snprintf(line, sizeof(line), "\n[ graphics device ] used: %zuB | allocations: %zu \n", external, externalCount);
    text += line;
    size_t resident = 0;
    size_t peak = 0;
    ReadResidentMemory(resident, peak);
    std::snprintf(line, sizeof(line), "\n[ process ] resident: %zuB | peak resident: %zuB \n", resident, peak);
    text += line;
}

// ---------------------------------------------------------------------------------------------
// The allocation interface

namespace
{
[[gnu::noinline]] void* MallocThroughManager(size_t size, size_t align, MemLabelId label, int options, const char* file,
                                             int line)
{
    return TheManager().Allocate(size, align, label, options, file, line);
}

[[gnu::noinline]] void FreeThroughManager(void* p, MemLabelId label)
{
    TheManager().Deallocate(p, label);
}

// Null when the label takes the manager's route.
[[gnu::always_inline]] inline const FastRoute* LabelFastRoute(MemLabelId label)
{
    if (static_cast<unsigned>(label) >= static_cast<unsigned>(kMemLabelCount) ||
        g_PendingFreesWaiting.load(std::memory_order_relaxed)) [[unlikely]]
        return nullptr;
    return &g_FastRoutes[label];
}

// The thread's temporary stack; null on a thread that has none (its temporary labels are served
// like any other).
[[gnu::always_inline]] inline StackAllocator* ThreadStack(BaseAllocator* front)
{
    return static_cast<StackAllocator*>(static_cast<TLSAllocator*>(front)->GetThreadAllocator());
}
}

// The common cases take the label's allocator's inline path directly; a call out of them is a
// tail call, so they need no frame.
void* MallocWithLabel(size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    const FastRoute* route = LabelFastRoute(label);
    if (route != nullptr && align <= kDefaultMemoryAlignment)
    {
        void* p = nullptr;
        switch (route->kind)
        {
        case FastRouteKind::kDefaultHeap:
            p = static_cast<KorvaDefaultAllocator*>(route->allocator)->AllocateCached(size);
            break;
        case FastRouteKind::kFallbackHeap:
            p = static_cast<FallbackAllocator*>(route->allocator)->AllocateCached(size);
            break;
        case FastRouteKind::kThreadStack:
            if (StackAllocator* stack = ThreadStack(route->allocator))
                p = stack->AllocateInBlock(size);
            break;
        case FastRouteKind::kNewDelete:
            p = static_cast<IphoneNewLabelAllocator*>(route->allocator)->AllocateCached(size);
            break;
        case FastRouteKind::kNone:
            break;
        }
        if (p != nullptr)
            return p;
    }
    return MallocThroughManager(size, align, label, options, file, line);
}

void* CallocWithLabel(size_t count, size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    if (size != 0 && count > SIZE_MAX / size)
    {
        if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        {
            char message[256];
            std::snprintf(message, sizeof(message),
                          "Could not allocate memory: %zu elements of %zuB overflow the size of a block. "
                          "MemoryLabel: %s",
                          count, size, GetMemLabelName(label));
            LogMessage(message, 0, FileText(file), line, kLogMemoryError, 0, 0);
        }
        return nullptr;
    }
    void* p = GetMemoryManager().Allocate(count * size, align, label, options, file, line);
    if (p != nullptr)
        std::memset(p, 0, count * size);
    return p;
}

void* ReallocWithLabel(void* p, size_t size, size_t align, MemLabelId label, int options, const char* file, int line)
{
    return GetMemoryManager().Reallocate(p, size, align, label, options, file, line);
}

void FreeWithLabel(void* p, MemLabelId label)
{
    if (const FastRoute* route = LabelFastRoute(label))
    {
        bool freed = false;
        switch (route->kind)
        {
        case FastRouteKind::kDefaultHeap:
            freed = static_cast<KorvaDefaultAllocator*>(route->allocator)->FreeCached(p);
            break;
        case FastRouteKind::kFallbackHeap:
            freed = static_cast<FallbackAllocator*>(route->allocator)->FreeCached(p);
            break;
        case FastRouteKind::kThreadStack:
            if (StackAllocator* stack = ThreadStack(route->allocator))
                freed = stack->FreeTopInBlock(p);
            break;
        case FastRouteKind::kNewDelete:
            freed = static_cast<IphoneNewLabelAllocator*>(route->allocator)->FreeCached(p);
            break;
        case FastRouteKind::kNone:
            break;
        }
        if (freed)
            return;
    }
    FreeThroughManager(p, label);
}

void* NewWithLabel(size_t size, MemLabelId label, bool, const char* file, int line)
{
    return GetMemoryManager().Allocate(size, kDefaultMemoryAlignment, label, kAllocateOptionNone, file, line);
}

// ---------------------------------------------------------------------------------------------
// External allocations

namespace
{
struct ExternalAllocation
{
    size_t size;
    void* owner;
    const char* file;
    int line;
};
using ExternalAllocationMap =
    std::map<void*, ExternalAllocation, std::less<void*>,
             LabelledStlAllocator<std::pair<void* const, ExternalAllocation>, kMemMemoryProfiler>>;

struct ExternalAllocationRegistry
{
    Mutex mutex;
    ExternalAllocationMap* allocations = nullptr;  // made on first registration
};

// Never destroyed: graphics objects may unregister during exit.
ExternalAllocationRegistry& GetExternalAllocationRegistry()
{
    alignas(ExternalAllocationRegistry) static unsigned char storage[sizeof(ExternalAllocationRegistry)];
    static ExternalAllocationRegistry* const registry = new (storage) ExternalAllocationRegistry();
    return *registry;
}
}

void RegisterExternalAllocation(void* key, size_t size, void* owner, const char* file, int line)
{
    ExternalAllocationRegistry& registry = GetExternalAllocationRegistry();
    Mutex::AutoLock lock(registry.mutex);
    if (registry.allocations == nullptr)
        registry.allocations = new ExternalAllocationMap();
    auto found = registry.allocations->find(key);
    if (found != registry.allocations->end())
    {
        const ExternalAllocation& stored = found->second;
        char message[1024];
        std::snprintf(message, sizeof(message),
                      "allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?", key,
                      FileText(stored.file), stored.line, static_cast<int>(stored.size), FileText(file), line,
                      static_cast<int>(size));
        LogMessage(message, 0, "", __LINE__, kLogError, 0, 0);
        return;
    }
    registry.allocations->emplace(key, ExternalAllocation{size, owner != nullptr ? owner : key, file, line});
}

size_t GetExternalAllocationTotal(size_t& count)
{
    ExternalAllocationRegistry& registry = GetExternalAllocationRegistry();
    Mutex::AutoLock lock(registry.mutex);
    count = registry.allocations != nullptr ? registry.allocations->size() : 0;
    size_t total = 0;
    if (registry.allocations != nullptr)
        for (const auto& entry : *registry.allocations)
            total += entry.second.size;
    return total;
}

void UnregisterExternalAllocation(void* key)
{
    if (key == nullptr)
        return;
    ExternalAllocationRegistry& registry = GetExternalAllocationRegistry();
    Mutex::AutoLock lock(registry.mutex);
    if (registry.allocations != nullptr)
        registry.allocations->erase(key);
}

// ---------------------------------------------------------------------------------------------
// The program's operator new and delete: label NewDelete, alignment 16, never throwing.

void* operator new(size_t size)
{
    return MallocWithLabel(size != 0 ? size : 4, kDefaultMemoryAlignment, kMemNewDelete, kAllocateOptionNone,
                           "Overloaded New", 0);
}

void* operator new[](size_t size)
{
    return MallocWithLabel(size != 0 ? size : 4, kDefaultMemoryAlignment, kMemNewDelete, kAllocateOptionNone,
                           "Overloaded New[]", 0);
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return operator new(size);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return operator new[](size);
}

void operator delete(void* p) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}

void operator delete[](void* p) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}

void operator delete(void* p, size_t) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}

void operator delete[](void* p, size_t) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}

void operator delete(void* p, const std::nothrow_t&) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    FreeWithLabel(p, kMemNewDelete);
}
