#pragma once
// The one allocation interface of the library: every create and destroy function takes one.
#include <cstddef>
#include <cstdint>
#include <new>

namespace kinetra::memory
{
class Allocator
{
public:
    // The next address at or above the given one that is a multiple of alignment (a power of two).
    static std::uintptr_t AlignAddress(std::uintptr_t address, std::size_t alignment)
    {
        return address + ((0 - address) & (alignment - 1));
    }

    virtual void* Allocate(std::size_t size, std::size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
    // Told of every typed allocation before it is made; no allocator here keeps track.
    virtual void TrackAllocation(std::size_t size, std::size_t count, std::size_t alignment, const char* typeName,
                                 const char* file, int line)
    {
    }

protected:
    ~Allocator() = default;
};

// count default-constructed elements, or null for count 0 or a refused block. A count whose byte
// size overflows is refused as well.
template <class T>
T* AllocateArray(Allocator& allocator, std::size_t count, std::size_t alignment)
{
    if (count == 0)
        return nullptr;
    if (count > SIZE_MAX / sizeof(T))
        return nullptr;
    allocator.TrackAllocation(count * sizeof(T), count, alignment, "unknow", nullptr, 0);
    void* block = allocator.Allocate(count * sizeof(T), alignment);
    if (block == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(block);
    for (std::size_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

template <class T>
T* Construct(Allocator& allocator, std::size_t alignment)
{
    allocator.TrackAllocation(sizeof(T), 1, alignment, "unknow", nullptr, 0);
    void* block = allocator.Allocate(sizeof(T), alignment);
    return block != nullptr ? new (block) T() : nullptr;
}

// Gives a block back; null is ignored.
inline void Free(Allocator& allocator, const void* block)
{
    if (block != nullptr)
        allocator.Deallocate(const_cast<void*>(block));
}
}
