#pragma once

#include <new>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"

// Constructs a T in a block with the label; null when the memory was refused (reported).
template <class T, class... Args>
T* NewObjectWithLabel(MemLabelId label, Args&&... args)
{
    void* memory = MallocWithLabel(sizeof(T), alignof(T), label, kAllocateOptionNone, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// Destroys and frees what NewObjectWithLabel made, and forgets it.
template <class T>
void DeleteObjectWithLabel(T*& object, MemLabelId label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, label);
    object = nullptr;
}
