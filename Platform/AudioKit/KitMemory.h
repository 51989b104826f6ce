#pragma once
// The kit's large buffers allocate through the memory hooks the host installed.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace audiokit
{
void* KitAllocate(size_t bytes);
void KitFree(void* pointer);

template <class T>
struct KitAllocator
{
    using value_type = T;
    KitAllocator() = default;
    template <class U>
    KitAllocator(const KitAllocator<U>&) {}
    T* allocate(size_t count)
    {
        void* memory = KitAllocate(count * sizeof(T));
        if (memory == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(memory);
    }
    void deallocate(T* pointer, size_t) { KitFree(pointer); }
    template <class U>
    bool operator==(const KitAllocator<U>&) const { return true; }
};

// Leaves what a vector grows by unset, for a buffer that tracks which part it has written: a
// voice's first play would otherwise clear its 128 KiB output history, every page of it.
template <class T>
struct UnsetOnGrowthAllocator : std::allocator<T>
{
    template <class U>
    struct rebind
    {
        using other = UnsetOnGrowthAllocator<U>;
    };
    UnsetOnGrowthAllocator() = default;
    template <class U>
    UnsetOnGrowthAllocator(const UnsetOnGrowthAllocator<U>&) {}
    template <class U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <class U, class... Arguments>
    void construct(U* at, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Arguments>(arguments)...);
    }
};

using KitBytes = std::vector<unsigned char, KitAllocator<unsigned char>>;
using KitFloats = std::vector<float, KitAllocator<float>>;
}  // namespace audiokit
