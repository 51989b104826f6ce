#pragma once
// The kit's large buffers allocate through the memory hooks the host installed.
#include <cstddef>
#include <new>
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

using KitBytes = std::vector<unsigned char, KitAllocator<unsigned char>>;
using KitFloats = std::vector<float, KitAllocator<float>>;
}  // namespace audiokit
