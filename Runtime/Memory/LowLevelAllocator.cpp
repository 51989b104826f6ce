/*
 * Puts a 16-byte prefix holding the requested size before each system block and hands out the
 * address after it; Realloc and Free step back over that prefix, so they take only pointers made
 * here.
 */
#include "Runtime/Memory/LowLevelAllocator.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void* StoreSize(void* raw, size_t size)
{
    if (raw == nullptr)
        return nullptr;
    *static_cast<size_t*>(raw) = size;
    return static_cast<char*>(raw) + LowLevelAllocator::kPrefixSize;
}

void* RawStart(const void* p)
{
    return const_cast<char*>(static_cast<const char*>(p)) - LowLevelAllocator::kPrefixSize;
}
}

void* LowLevelAllocator::Malloc(size_t size)
{
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    return StoreSize(std::malloc(size + kPrefixSize), size);
}

void* LowLevelAllocator::Calloc(size_t count, size_t size)
{
    // The limit leaves room for the prefix, so neither the product nor the sum below wraps.
    if (size != 0 && count > (SIZE_MAX - kPrefixSize) / size)
        return nullptr;
    return StoreSize(std::calloc(1, count * size + kPrefixSize), count * size);
}

void* LowLevelAllocator::Realloc(void* p, size_t size)
{
    if (p == nullptr)
        return Malloc(size);
    if (size > SIZE_MAX - kPrefixSize)
        return nullptr;
    // On failure the old block stays valid, its stored size unchanged.
    return StoreSize(std::realloc(RawStart(p), size + kPrefixSize), size);
}

void LowLevelAllocator::Free(void* p)
{
    if (p != nullptr)
        std::free(RawStart(p));
}
