#pragma once

#include <atomic>

#include "Runtime/Memory/ThreadCacheCounts.h"

class BaseAllocator;

// A thread's cache of small freed blocks of one dynamic heap (the first with a thread cache
// that the thread frees to). The blocks stay allocated in their pools, linked through their
// first word. Only its thread touches the lists; the heap reads the counts under its mutex.
struct DynamicHeapThreadCache : ThreadCacheCounts
{
    static constexpr int kClassCount = 8;  // 16-byte classes up to 128 bytes
    static constexpr int kDepth = 64;

    std::atomic<BaseAllocator*> owner{nullptr};  // set while registered with it
    // Gives the blocks back and folds the counts in (thread exit).
    void (*release)(BaseAllocator* owner, DynamicHeapThreadCache& cache) = nullptr;
    DynamicHeapThreadCache* next = nullptr;  // the owner's list, under its mutex
    int poolHint = 0;                        // the published pool the last free was in
    bool closed = false;                     // the thread is ending: no more caching
    char* heads[kClassCount] = {};
    int lengths[kClassCount] = {};
};

// Constant-initialized, so the fast paths read it without set-up; initial-exec as the engine
// links into programs only (no call to reach it).
extern thread_local constinit DynamicHeapThreadCache t_DynamicHeapCache [[gnu::tls_model("initial-exec")]];

// Makes the calling thread give its cache back when it ends.
void ArmDynamicHeapThreadCache();
