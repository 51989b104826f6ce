#pragma once

#include "Runtime/Memory/BaseAllocator.h"
#include "Runtime/Threads/Mutex.h"

struct OwnershipMapNode;

// General heap over LowLevelAllocator. Each live block's user address is recorded in an
// ownership map, one bit per 16-byte unit of address space, so Contains can answer for any
// pointer without reading the memory it points to.
class KorvaDefaultAllocator : public BaseAllocator
{
public:
    explicit KorvaDefaultAllocator(const char* name);
    ~KorvaDefaultAllocator() override;

    void* Allocate(size_t size, size_t align) override;
    void* Reallocate(void* p, size_t size, size_t align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) override;
    bool DeallocateIfOwned(void* p) override;
    size_t GetPtrSize(const void* p) const override;
    void* GetBlockRecord(void* p) override { return p; }

private:
    // Both under m_Mutex. RecordBlock fails when a map node cannot be had.
    bool RecordBlock(const void* p);
    bool IsRecorded(const void* p) const;
    // False (and nothing changed) when the block is not recorded.
    bool ForgetBlock(const void* p);
    // A node whose count returned to zero is all zeros again: one per level is kept for the
    // next block that needs it instead of going back to the system (its size leaves the
    // overhead all the same).
    OwnershipMapNode* TakeNode(int level);
    void ReleaseNode(OwnershipMapNode* node, int level);
    void RegisterBlock(size_t size, size_t align);
    void UnregisterBlock(size_t size, size_t align);

    static constexpr int kMapLevelCount = 6;
    OwnershipMapNode* m_OwnershipRoot = nullptr;  // null while no block is live
    OwnershipMapNode* m_SpareNodes[kMapLevelCount] = {};
    Mutex m_Mutex;
};
