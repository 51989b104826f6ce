#pragma once
// The managed RectOffset and GUIStyle: the runtime's object header, then the address of the
// native value the managed object owns (created by its constructor, freed by its finalizer).
#include <mono/metadata/object.h>

#include "Runtime/Mono/ManagedOwnedValues.h"

template <class T>
struct ManagedValueWrapper
{
    MonoObject header;
    T* m_Ptr;
};

// Null for a null object.
template <class T>
T* GetWrappedNativeValue(MonoObject* wrapper)
{
    return wrapper != nullptr ? reinterpret_cast<ManagedValueWrapper<T>*>(wrapper)->m_Ptr : nullptr;
}

// A finalizer's clean-up: frees the value the object owns and clears its address, so a second
// call frees nothing.
template <class T>
void ReleaseWrappedNativeValue(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return;
    T*& value = reinterpret_cast<ManagedValueWrapper<T>*>(wrapper)->m_Ptr;
    DeleteManagedOwnedValue(value);
    value = nullptr;
}
