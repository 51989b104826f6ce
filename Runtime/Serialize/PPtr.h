#pragma once

#include <string>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/SerializeTraits.h"

// A persistent reference: in memory the instance ID of the referenced object (0 = none). In a
// stream it is "m_FileID" and "m_PathID"; in a type tree the node "PPtr<ClassName>".
template <class T>
class PPtr
{
public:
    PPtr() = default;
    PPtr(const T* object) : m_InstanceID(object != nullptr ? object->GetInstanceID() : 0) {}
    static PPtr FromInstanceID(int instanceID)
    {
        PPtr reference;
        reference.m_InstanceID = instanceID;
        return reference;
    }

    int GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    bool IsNull() const { return m_InstanceID == 0; }

    // Resolves the reference, loading the object from its file when needed; null when it does
    // not resolve or the object is not a T.
    T* Get() const
    {
        Object* object = InstanceIDToObject(m_InstanceID);
        if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassID(), T::GetClassIDStatic()))
            return nullptr;
        return static_cast<T*>(object);
    }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const PPtr& other) const { return m_InstanceID == other.m_InstanceID; }
    bool operator!=(const PPtr& other) const { return m_InstanceID != other.m_InstanceID; }
    bool operator<(const PPtr& other) const { return m_InstanceID < other.m_InstanceID; }

    static const char* GetTypeString()
    {
        static const std::string typeString = std::string("PPtr<") + T::GetClassStringStatic() + ">";
        return typeString.c_str();
    }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) { transfer.TransferPPtr(m_InstanceID); }

private:
    SInt32 m_InstanceID = 0;
};

template <class T>
struct SerializeTraits<PPtr<T>>
{
    static const char* GetTypeString() { return PPtr<T>::GetTypeString(); }
    template <class TransferFunction>
    static void Transfer(PPtr<T>& data, TransferFunction& transfer) { data.Transfer(transfer); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumStreamSize = 8;
};
