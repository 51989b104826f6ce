#pragma once

#include <cstring>
#include <type_traits>

#include "Runtime/Serialize/CachedStreamReader.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The binary read pass, the mirror of BinaryWriteTransfer. Every count read from the stream is
// checked against the bytes that remain before it sizes anything: a corrupt stream is reported
// once by the reader and the routine finishes with default values.
class BinaryReadTransfer
{
public:
    explicit BinaryReadTransfer(UInt32 transferFlags) : m_Flags(transferFlags) {}

    static constexpr bool IsReading() { return true; }
    static constexpr bool IsWriting() { return false; }
    UInt32 GetFlags() const { return m_Flags; }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }
    CachedStreamReader& GetCachedReader() { return m_Cache; }

    // The images of the file being read (null when absent).
    void SetResourceImage(ResourceImageKind kind, ResourceImage* image) { m_ResourceImages[kind] = image; }
    ResourceImage* GetResourceImage(ResourceImageKind kind) const { return m_ResourceImages[kind]; }
    // Selected by a class routine just before an array field: the array's data then comes from
    // the image, the stream holding only its element count and byte offset.
    void SetPendingResourceImage(ResourceImage* image) { m_PendingResourceImage = image; }
    // The address of [offset, offset + size) inside the pending image, or null (reported).
    UInt8* GetResourceImageData(UInt32 offset, UInt32 size);
    void FillStreamingInfo(UInt32 offset, UInt32 size, StreamingInfo& info) const;
    // Where the last array read from a streamed image lies.
    const StreamingInfo& GetStreamingInfo() const { return m_StreamingInfo; }
    // An array of plain records (not a basic type, so not taken by TransferSTLStyleArray) whose
    // data lies in the image: the stream holds its element count and byte offset.
    template <class T>
    void TransferArrayFromResourceImage(T& data, ResourceImage& image)
    {
        static_assert(std::is_trivially_copyable_v<typename SerializeTraits<T>::value_type>);
        m_PendingResourceImage = &image;
        ReadArrayFromResourceImage(data);
    }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, UInt32 metaFlags = kNoTransferFlags)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            // Any byte but 0 reads as true: a bool never holds another representation.
            UInt8 byte = 0;
            m_Cache.Read(byte);
            data = byte != 0;
        }
        else
            m_Cache.Read(data);
    }

    template <class T>
    void TransferSTLStyleArray(T& data, UInt32 metaFlags)
    {
        using Element = typename SerializeTraits<T>::value_type;
        if constexpr (SerializeTraits<Element>::kIsBasicType && IsContiguousContainer<T>::value)
        {
            if (m_PendingResourceImage != nullptr)
            {
                ReadArrayFromResourceImage(data);
                return;
            }
            const SInt32 count = ReadElementCount(sizeof(Element));
            data.resize(count);
            if (static_cast<SInt32>(data.size()) != count)
            {
                // The memory was refused (reported by the memory manager): skip the elements.
                data.clear();
                m_Cache.Skip(sizeof(Element) * static_cast<size_t>(count));
                return;
            }
            if (count != 0)
                m_Cache.Read(data.data(), sizeof(Element) * count);
        }
        else
        {
            const SInt32 count = ReadElementCount(SerializeTraits<Element>::kMinimumStreamSize);
            data.clear();
            for (SInt32 i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
            {
                Element element{};
                SerializeTraits<Element>::Transfer(element, *this);
                AppendToContainer(data, std::move(element));
            }
        }
    }
    template <class T>
    void TransferSTLStyleMap(T& data, UInt32 metaFlags)
    {
        using Pair = typename SerializeTraits<T>::value_type;
        const SInt32 count = ReadElementCount(SerializeTraits<Pair>::kMinimumStreamSize);
        data.clear();
        for (SInt32 i = 0; i < count && !m_Cache.IsOutOfBounds(); ++i)
        {
            Pair pair{};
            SerializeTraits<Pair>::Transfer(pair, *this);
            data.insert(std::move(pair));
        }
    }

    // Converts (local file index, local identifier) with kReadWriteFromSerializedFile; otherwise
    // the first word is the instance ID.
    void TransferPPtr(SInt32& instanceID);

    // The byte count (0 when it does not fit in the stream), then (TransferTypelessData) the
    // bytes into data, or skipped when data is null, and padding to 4.
    void TransferTypeless(unsigned* byteSize, const char* name, UInt32 metaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* data);
    void ReadDirect(void* destination, size_t byteCount) { m_Cache.Read(destination, byteCount); }

    void Align() { m_Cache.Align(); }
    void SetVersion(int version) {}

private:
    // A count read from the stream, checked: count elements of at least minimumElementSize bytes
    // must fit in what remains of the range. A bad count is reported and gives 0.
    SInt32 ReadElementCount(size_t minimumElementSize);

    template <class T>
    void ReadArrayFromResourceImage(T& data)
    {
        using Element = typename SerializeTraits<T>::value_type;
        UInt32 count = 0;
        UInt32 offset = 0;
        m_Cache.Read(count);
        m_Cache.Read(offset);
        data.clear();
        const UInt64 byteSize = static_cast<UInt64>(count) * sizeof(Element);
        const UInt8* source = ResourceImageDataForArray(offset, byteSize);
        m_PendingResourceImage = nullptr;
        if (source == nullptr || count == 0)
            return;
        if constexpr (std::is_same_v<T, DynamicArray<Element>>)
        {
            // A memory image outlives what is read from it: the array borrows its bytes.
            if (reinterpret_cast<uintptr_t>(source) % alignof(Element) == 0)
            {
                Element* first = reinterpret_cast<Element*>(const_cast<UInt8*>(source));
                data.assign_external(first, first + count);
                return;
            }
        }
        data.resize(count);
        if (data.size() == count)
            std::memcpy(data.data(), source, byteSize);
        else
            data.clear();
    }
    // The pending image's bytes for an array, or null: a streamed image records StreamingInfo.
    const UInt8* ResourceImageDataForArray(UInt32 offset, UInt64 byteSize);

    CachedStreamReader m_Cache;
    ResourceImage* m_PendingResourceImage = nullptr;
    ResourceImage* m_ResourceImages[kResourceImageKindCount] = {};
    UInt32 m_Flags;
    void* m_UserData = nullptr;
    StreamingInfo m_StreamingInfo;
};
