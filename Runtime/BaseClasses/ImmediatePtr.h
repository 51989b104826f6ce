#pragma once

#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"

// A tagged reference in one pointer-sized word: the object's address (as an Object), or, until first use, its
// instance ID with bit 0 set (instance IDs are even). The first access resolves the ID, loading
// the object from its file when needed, and writes the address back.
template <class T>
class ImmediatePtr
{
public:
    ImmediatePtr() = default;
    ImmediatePtr(T* object) : m_Word(reinterpret_cast<uintptr_t>(static_cast<Object*>(object))) {}

    // The object, or null when the reference is empty, does not resolve or names an object that
    // is not a T (a damaged file); the ID is then kept.
    T* Get() const
    {
        if ((m_Word & 1) == 0)
            return static_cast<T*>(reinterpret_cast<Object*>(m_Word));
        Object* object = InstanceIDToObject(GetUnresolvedInstanceID());
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), T::GetClassIDStatic()))
            return nullptr;
        m_Word = reinterpret_cast<uintptr_t>(object);
        return static_cast<T*>(object);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    ImmediatePtr& operator=(T* object)
    {
        m_Word = reinterpret_cast<uintptr_t>(static_cast<Object*>(object));
        return *this;
    }
    // Stores an ID to be resolved on first use; 0 empties the reference.
    void SetInstanceID(int instanceID)
    {
        m_Word = instanceID != 0 ? static_cast<uintptr_t>(static_cast<intptr_t>(instanceID)) | 1 : 0;
    }
    // The ID without resolving: the stored one, or the resolved object's.
    int GetInstanceID() const
    {
        if ((m_Word & 1) != 0)
            return GetUnresolvedInstanceID();
        return m_Word != 0 ? reinterpret_cast<Object*>(m_Word)->GetInstanceID() : 0;
    }
    bool IsNull() const { return m_Word == 0; }
    bool IsResolved() const { return (m_Word & 1) == 0; }
    // The object when the reference is resolved already, else null: never loads anything.
    T* GetIfResolved() const { return IsResolved() ? static_cast<T*>(reinterpret_cast<Object*>(m_Word)) : nullptr; }

private:
    int GetUnresolvedInstanceID() const { return static_cast<int>(static_cast<intptr_t>(m_Word & ~static_cast<uintptr_t>(1))); }

    mutable uintptr_t m_Word = 0;
};
