#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "Runtime/Memory/MemoryLabels.h"

class BaseAllocator;
class StackAllocator;
class TLSAllocator;
class LowLevelAllocator;
template <class LLAllocator> class DynamicHeapAllocator;

// Allocation option bits.
enum AllocateOptions
{
    kAllocateOptionNone = 0,
    // On failure give null without the out-of-memory report.
    kAllocateOptionReturnNullIfOutOfMemory = 1,
};

inline constexpr size_t kDefaultMemoryAlignment = 16;

// The allocation interface of the whole program. Allocation never throws: a failure is reported
// (unless the options ask otherwise) and gives null. file and line are reported on failure only.
void* MallocWithLabel(size_t size, size_t align, MemLabelId label, int options, const char* file, int line);
// count * size zero-filled bytes; a product that overflows is a failed allocation.
void* CallocWithLabel(size_t count, size_t size, size_t align, MemLabelId label, int options, const char* file, int line);
// A null pointer allocates; on failure the old block stays valid.
void* ReallocWithLabel(void* p, size_t size, size_t align, MemLabelId label, int options, const char* file, int line);
// Frees a block; null is ignored. A label other than the allocation's still frees it (by ownership).
void FreeWithLabel(void* p, MemLabelId label);
// Alignment 16, options 0; the flag is ignored.
void* NewWithLabel(size_t size, MemLabelId label, bool ignored, const char* file, int line);

// External allocations (texture and buffer memory of the graphics device), kept for reports.
// A key registered twice is reported and keeps its first entry; owner null means the key itself.
void RegisterExternalAllocation(void* key, size_t size, void* owner, const char* file, int line);
void UnregisterExternalAllocation(void* key);
// The registered external allocations' bytes and count.
size_t GetExternalAllocationTotal(size_t& count);

// Standard-container allocator whose storage carries a fixed label.
template <typename T, MemLabelId Label>
class LabelledStlAllocator
{
public:
    using value_type = T;
    template <typename U> struct rebind { using other = LabelledStlAllocator<U, Label>; };

    LabelledStlAllocator() = default;
    template <typename U> LabelledStlAllocator(const LabelledStlAllocator<U, Label>&) {}

    T* allocate(size_t count)
    {
        return static_cast<T*>(MallocWithLabel(count * sizeof(T), alignof(T), Label, kAllocateOptionNone, "STL", 0));
    }
    void deallocate(T* p, size_t) { FreeWithLabel(p, Label); }

    template <typename U> bool operator==(const LabelledStlAllocator<U, Label>&) const { return true; }
};

// The text of the out-of-memory report: temporary storage, so building it needs no system heap.
using MemoryReportString =
    std::basic_string<char, std::char_traits<char>, LabelledStlAllocator<char, kMemMemoryProfilerStringTemp>>;

class MemoryManager
{
public:
    static constexpr int kMaxRegisteredAllocators = 16;
    static constexpr int kMaxThreadTempAllocators = 128;
    static constexpr size_t kThreadTempAllocatorSize = 65536;

    MemoryManager();

    // The three routes; alignment is rounded up to a multiple of 16.
    void* Allocate(size_t size, size_t align, MemLabelId label, int options = 0, const char* file = "", int line = 0);
    void Deallocate(void* p, MemLabelId label);
    void* Reallocate(void* p, size_t size, size_t align, MemLabelId label, int options = 0, const char* file = "", int line = 0);

    // The allocator that serves a label for the calling thread; null for 177 and above.
    BaseAllocator* GetAllocator(MemLabelId label);
    // The allocator that owns a block, or null.
    BaseAllocator* FindAllocatorContaining(const void* p);
    // Frees a block found by ownership. A block that no allocator owns is reported and left alone.
    void FreeWithoutLabel(void* p);

    // First thing on every engine thread; on the main thread the first call creates the standard
    // allocators. Gives the thread its temporary allocator.
    void InitializeThread();
    // Last thing on every engine thread; on the main thread it shuts the manager down.
    void CleanupThread();

    // Frees the blocks other threads handed to the main thread.
    void FlushPendingFrees();
    // Flushes, then frees the queue's storage (engine shutdown).
    void ReleasePendingFreeQueue();

    size_t GetTotalAllocatedMemory();
    size_t GetTotalReservedMemory();
    size_t GetTotalUnusedReservedMemory();
    // Bytes allocated by the allocator serving the label; 0 for the temporary front.
    size_t GetAllocatedMemoryForLabel(MemLabelId label);

    // Around the managed heap's liveness pass; nothing to do here.
    void EnterLivenessPass() {}
    void LeaveLivenessPass() {}

    void ReportOutOfMemory(size_t size, size_t align, MemLabelId label, const char* file, int line);
    void AppendMemoryOverview(MemoryReportString& text);
    // The overview, then what it leaves out: the fallback heap, the graphics device's registered
    // allocations and the process's resident memory with its peak.
    void AppendMemoryAreas(MemoryReportString& text);

    bool IsInitialized() const { return m_Initialized; }
    int GetRegisteredAllocatorCount() const { return m_RegisteredAllocatorCount; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_RegisteredAllocators[index]; }
    BaseAllocator* GetFallbackAllocator() const;

    struct PendingFreeQueue;

private:
    void* AllocateInline(size_t size, size_t align, MemLabelId label, int options, const char* file, int line);
    void DeallocateInline(void* p, MemLabelId label);
    BaseAllocator* ServingAllocator(MemLabelId label);
    BaseAllocator* RouteTarget(MemLabelId label, bool& temporary);
    void CreateStandardAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    void FlushPendingFreesOnMainThread(bool temporary);
    void PushPendingFree(void* p, MemLabelId label);
    // Takes p out of the pending-free queue; false when it is not there.
    bool TakePendingFree(const void* p);
    void FreeFromOtherThread(void* p, MemLabelId label);
    // Frees p through the allocator that owns it; false when none does.
    bool DeallocateThroughOwner(void* p);
    void ReportNotOwned(const void* p);
    // A second free of a block the engine knows to be freed.
    void ReportFreedAlready(const void* p);
    void DestroyPendingFreeQueue();
    size_t SumOverAllocators(size_t (BaseAllocator::*statistic)() const);

    TLSAllocator* m_TempAllocator = nullptr;
    DynamicHeapAllocator<LowLevelAllocator>* m_FallbackAllocator = nullptr;
    BaseAllocator* m_RegisteredAllocators[kMaxRegisteredAllocators] = {};
    int m_RegisteredAllocatorCount = 0;
    std::atomic<StackAllocator*> m_ThreadTempAllocators[kMaxThreadTempAllocators] = {};
    bool m_Initialized = false;
    bool m_ShutDown = false;
    PendingFreeQueue* m_PendingFrees = nullptr;
    BaseAllocator* m_LabelAllocators[kMemLabelCount] = {};
};

// The one manager, built in static storage on first use (usually by the first static initializer
// that allocates), so allocation works before initialization and after shutdown.
MemoryManager& GetMemoryManager();
