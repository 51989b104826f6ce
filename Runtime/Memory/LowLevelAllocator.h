#pragma once

#include <cstddef>

// The raw source of memory for the heap allocators: the system allocator with the size kept in
// a 16-byte prefix (which keeps the system's 16-byte alignment). Failure gives null.
class LowLevelAllocator
{
public:
    static constexpr size_t kPrefixSize = 16;

    static void* Malloc(size_t size);
    // count * size zero bytes; an overflowing product fails.
    static void* Calloc(size_t count, size_t size);
    static void* Realloc(void* p, size_t size);
    static void Free(void* p);
    // The size the block was taken with (kept in its prefix).
    static size_t GetSize(const void* p) { return *reinterpret_cast<const size_t*>(static_cast<const char*>(p) - kPrefixSize); }
};
