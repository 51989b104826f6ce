/*
 * Routes a sparsehash container's storage through the memory manager under a label fixed in the
 * type, so allocator objects carry no state.
 */
#pragma once

#include <cstddef>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"

// The allocator interface sparsehash expects, over a fixed label.
template <class T, MemLabelId Label>
class HashMapAllocator
{
public:
    using value_type = T;
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    // Needed because the default rebind of std::allocator_traits accepts only type parameters
    // after the first, and Label is a value.
    template <class U> struct rebind { using other = HashMapAllocator<U, Label>; };

    HashMapAllocator() = default;
    template <class U> HashMapAllocator(const HashMapAllocator<U, Label>&) {}

    pointer allocate(size_type count)
    {
        return static_cast<pointer>(MallocWithLabel(count * sizeof(T), alignof(T), Label, kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(pointer p, size_type) { FreeWithLabel(p, Label); }
    // Largest count whose byte size still fits size_type: with 64-bit sizes and a 16-byte T, 2^60
    // - 1.
    size_type max_size() const { return static_cast<size_type>(-1) / sizeof(T); }
    pointer address(reference value) const { return &value; }
    const_pointer address(const_reference value) const { return &value; }
    template <class U, class... Args> void construct(U* p, Args&&... args) { new (p) U(std::forward<Args>(args)...); }
    template <class U> void destroy(U* p) { p->~U(); }
    // Equal because a block from one instance can be freed through another: both pass the same
    // Label.
    bool operator==(const HashMapAllocator&) const { return true; }
    bool operator!=(const HashMapAllocator&) const { return false; }
};
