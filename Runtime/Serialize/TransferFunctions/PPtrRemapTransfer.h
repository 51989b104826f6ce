/*
 * Walks an object's fields without producing any bytes and passes the instance IDs it meets to a
 * functor. Transfer descends through SerializeTraits into nested fields and containers, keeping
 * the enclosing meta flags current, until TransferPPtr calls the functor. SetGenerateIDFunctor
 * must come before the first reference, because m_Functor starts as null.
 */
#pragma once

#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The reference pass: visits every reference field and hands its instance ID, with the combined
// meta flags of the fields around it, to a functor; with write-back the functor's answer is stored.
class PPtrRemapTransfer
{
public:
    PPtrRemapTransfer(UInt32 transferFlags, bool writeBack);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    UInt32 GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    void SetGenerateIDFunctor(GenerateIDFunctor* functor) { m_Functor = functor; }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = kNoTransferFlags)
    {
        // Types that cannot hold a reference are dropped at compile time, so their traits are not
        // even entered.
        if constexpr (SerializeTraits<T>::kMightContainPPtr)
        {
            // Zero flags would push an unchanged combination, so the push is skipped, and the pop
            // under the same test.
            if (metaFlags != 0)
                PushMetaFlag(metaFlags);
            SerializeTraits<T>::Transfer(data, *this);
            if (metaFlags != 0)
                PopMetaFlag();
        }
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, UInt32 metaFlags = kNoTransferFlags)
    {
        Transfer(data, name, metaFlags);
    }
    template <class T>
    void TransferBasicData(T&) {}

    template <class T>
    void TransferSTLStyleArray(T& data, UInt32 metaFlags)
    {
        using Element = typename SerializeTraits<T>::value_type;
        if constexpr (SerializeTraits<Element>::kMightContainPPtr)
        {
            if constexpr (IsSetContainer<T>::value)
            {
                // Set elements are keys: remapped copies replace them.
                std::vector<Element> elements(data.begin(), data.end());
                for (Element& element : elements)
                    SerializeTraits<Element>::Transfer(element, *this);
                // Elements that map to the same ID merge: if 5 and 9 both become 7, the set ends
                // with one element.
                if (m_WriteBack)
                    data = T(elements.begin(), elements.end());
            }
            else
            {
                // These elements are not keys, so they can be changed in place.
                for (auto& element : data)
                    SerializeTraits<Element>::Transfer(element, *this);
            }
        }
    }
    template <class T>
    void TransferSTLStyleMap(T& data, UInt32 metaFlags)
    {
        using Pair = typename SerializeTraits<T>::value_type;
        using Key = typename T::key_type;
        using Value = typename T::mapped_type;
        if constexpr (SerializeTraits<Key>::kMightContainPPtr)
        {
            // Keys inside a map are const, so the pairs are copied, remapped and used to build a
            // new map.
            std::vector<Pair> pairs(data.begin(), data.end());
            for (Pair& pair : pairs)
                SerializeTraits<Pair>::Transfer(pair, *this);
            if (m_WriteBack)
                data = T(pairs.begin(), pairs.end());
        }
        else if constexpr (SerializeTraits<Value>::kMightContainPPtr)
        {
            // Keys hold no references here, so the values can be updated in place and the map's
            // order is untouched.
            for (auto& pair : data)
                Transfer(pair.second, "second");
        }
    }

    void TransferPPtr(SInt32& instanceID)
    {
        // The functor runs even when its answer is dropped, which lets a collector such as
        // IDCollectorFunctor use this pass just to look.
        const SInt32 newInstanceID = m_Functor->GenerateInstanceID(instanceID, m_CurrentMetaFlags);
        if (m_WriteBack)
            instanceID = newInstanceID;
    }

    void TransferTypeless(unsigned* byteSize, const char* name, UInt32 metaFlags = kNoTransferFlags) {}
    void TransferTypelessData(unsigned byteSize, const void* data) {}
    void Align() {}
    void SetVersion(int version) {}

    // Pushes flags | the current flags and makes them current.
    void PushMetaFlag(UInt32 flags);
    void PopMetaFlag();
    UInt32 GetCurrentMetaFlags() const { return m_CurrentMetaFlags; }

private:
    // Set by the caller and not deleted here; it has to outlive the pass.
    GenerateIDFunctor* m_Functor = nullptr;
    DynamicArray<UInt32> m_MetaFlagStack;
    UInt32 m_CurrentMetaFlags = 0;
    UInt32 m_Flags;
    bool m_WriteBack;
    void* m_UserData = nullptr;
};
