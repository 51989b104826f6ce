/*
 * Serves each request from one fixed buffer by moving a pointer forward, and returns null when a
 * request does not fit; the buffer stays the caller's.
 */
#pragma once
// A bump allocator inside a caller's buffer, for rebuilding a record image where it lies.
#include "External/kinetra/memory/Allocator.h"

namespace kinetra::memory
{
class InPlaceAllocator : public Allocator
{
public:
    InPlaceAllocator(void* buffer, std::uint32_t size)
        : top(static_cast<std::uint8_t*>(buffer)), start(static_cast<std::uint8_t*>(buffer)), capacity(size)
    {
    }

    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        const std::uintptr_t result = AlignAddress(reinterpret_cast<std::uintptr_t>(top), alignment);
        const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(start) + capacity;
        // Testing result first keeps end - result from wrapping below zero. A refused request
        // leaves top alone, so a smaller one can still succeed.
        if (result > end || size > end - result)
            return nullptr;
        top = reinterpret_cast<std::uint8_t*>(result + size);
        return reinterpret_cast<void*>(result);
    }
    void Deallocate(void* pointer) override {}

private:
    std::uint8_t* top;
    std::uint8_t* start;
    std::uint32_t capacity;
};
}
