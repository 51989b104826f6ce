/*
 * Turns an object's fields into a byte stream through m_Cache. Transfer hands each field to its
 * SerializeTraits, which gets this object to call back for basic values, containers, references
 * and byte blocks. The cached writer has to be initialised before the first field and completed
 * after the last, as WriteObjectToVector does.
 */
#pragma once

#include "Runtime/Serialize/CachedStreamWriter.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The binary write pass: fields in routine order, native (little-endian) byte order, no names.
class BinaryWriteTransfer
{
public:
    explicit BinaryWriteTransfer(UInt32 transferFlags) : m_Flags(transferFlags) {}

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return true; }
    UInt32 GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedStreamWriter& GetCachedWriter() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = kNoTransferFlags)
    {
        // The name and meta flags leave no trace in the stream, so a reader depends on the same
        // field order.
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, UInt32 metaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferBasicData(T& data) { m_Cache.Write(data); }

    template <class T>
    void TransferSTLStyleArray(T& data, UInt32 metaFlags)
    {
        using Element = typename SerializeTraits<T>::value_type;
        const SInt32 count = static_cast<SInt32>(data.size());
        m_Cache.Write(count);
        // Contiguous basic elements go out in one write: three SInt32 values take 4 bytes of count
        // plus 12 of data. No padding is added here.
        if constexpr (SerializeTraits<Element>::kIsBasicType && IsContiguousContainer<T>::value)
        {
            if (count != 0)
                m_Cache.Write(data.data(), sizeof(Element) * count);
        }
        else
        {
            // Set iterators give const elements while the traits take a mutable reference, hence
            // the cast.
            for (auto it = data.begin(); it != data.end(); ++it)
                SerializeTraits<Element>::Transfer(const_cast<Element&>(*it), *this);
        }
    }
    template <class T>
    void TransferSTLStyleMap(T& data, UInt32 metaFlags)
    {
        using Key = typename T::key_type;
        using Value = typename T::mapped_type;
        // Same shape as an array of pairs: the count, then key and value in turn.
        m_Cache.Write(static_cast<SInt32>(data.size()));
        for (auto& pair : data)
        {
            SerializeTraits<Key>::Transfer(const_cast<Key&>(pair.first), *this);
            SerializeTraits<Value>::Transfer(pair.second, *this);
        }
    }

    // (local file index, local identifier) with kReadWriteFromSerializedFile, else (instance ID, 0).
    void TransferPPtr(SInt32& instanceID);

    // The byte count, then (TransferTypelessData) the bytes and padding to 4.
    void TransferTypeless(unsigned* byteSize, const char* name, UInt32 metaFlags = kNoTransferFlags);
    // Writes no count of its own, so TransferTypeless has to come first with the same size.
    void TransferTypelessData(unsigned byteSize, const void* data);

    // Zero bytes up to the next multiple of 4.
    void Align() { m_Cache.Align(); }
    void SetVersion(int version) {}

private:
    CachedStreamWriter m_Cache;
    UInt32 m_Flags;
    void* m_UserData = nullptr;
};
