#pragma once

#include "Runtime/Memory/BaseAllocator.h"

// A front that forwards to the calling thread's own allocator. Each front has an index into the
// thread's table of per-thread allocators (10 entries, made on first need, label Thread).
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxThreadAllocators = 10;

    explicit TLSAllocator(const char* name);

    // Forwarded to the calling thread's allocator, which the caller makes sure exists.
    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    bool CheckIntegrity() override;
    size_t GetPtrSize(const void* p) const override;
    void* GetBlockRecord(void* p) override;

    // The thread's table exists and holds an allocator for this front.
    bool IsAvailableOnThisThread() const override;
    // 0 when the thread has no allocator for this front.
    size_t GetAllocatedMemorySize() const override;
    size_t GetAllocatedPlusOverheadSize() const override;
    size_t GetReservedMemorySize() const override;

    // Makes the thread's table if needed and sets this front's entry when it is empty (a set
    // entry is never replaced).
    void InitializeForThread(BaseAllocator* allocator) override;

    // The calling thread's allocator for this front, or null.
    BaseAllocator* GetThreadAllocator() const
    {
        BaseAllocator** table = t_ThreadTable;
        return table != nullptr && m_Index < kMaxThreadAllocators ? table[m_Index] : nullptr;
    }
    // Removes and returns the calling thread's allocator for this front.
    BaseAllocator* TakeThreadAllocator();
    // Frees the calling thread's table (at thread exit).
    static void FreeThreadTable();

private:
    // The calling thread's table; constant-initialized, so reading it needs no set-up and no
    // allocation on any thread (initial-exec: the engine links into programs only).
    [[gnu::tls_model("initial-exec")]] static inline thread_local constinit BaseAllocator** t_ThreadTable = nullptr;

    int m_Index;
};
