#pragma once

#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/TypeTree.h"

// The type-tree pass: every transferred field becomes a node under the root.
class TypeTreeTransfer
{
public:
    // objectAddress and objectSize bound the byte offsets recorded for fields.
    TypeTreeTransfer(TypeTree& root, UInt32 transferFlags, void* objectAddress, int objectSize);

    static constexpr bool IsReading() { return false; }
    static constexpr bool IsWriting() { return false; }
    UInt32 GetFlags() const { return m_Flags; }
    // A second block whose fields keep their address, without a byte offset: a script's managed
    // instance, whose fields lie outside the native object.
    void SetFieldBlock(void* address, int size)
    {
        m_BlockAddress = static_cast<char*>(address);
        m_BlockSize = size;
    }
    void* GetUserData() const { return m_UserData; }
    void SetUserData(void* userData) { m_UserData = userData; }

    template <class T>
    void Transfer(T& data, const char* name, UInt32 metaFlags = kNoTransferFlags)
    {
        TransferWithTypeString(data, name, SerializeTraits<T>::GetTypeString(), metaFlags);
    }
    template <class T>
    void TransferWithTypeString(T& data, const char* name, const char* typeString, UInt32 metaFlags = kNoTransferFlags)
    {
        BeginTransfer(name, typeString, reinterpret_cast<char*>(&data), metaFlags);
        SerializeTraits<T>::Transfer(data, *this);
        EndTransfer();
    }
    template <class T>
    void TransferBasicData(T&) { m_ActiveFather->m_ByteSize = sizeof(T); }

    template <class T>
    void TransferSTLStyleArray(T&, UInt32 metaFlags)
    {
        // The element describes every element; it is not a field of the object, so no address.
        typename SerializeTraits<T>::value_type element{};
        BeginArrayTransfer("Array", "Array", metaFlags);
        ++m_ArrayElementDepth;
        Transfer(element, "data");
        --m_ArrayElementDepth;
        EndArrayTransfer();
    }
    template <class T>
    void TransferSTLStyleMap(T& data, UInt32 metaFlags) { TransferSTLStyleArray(data, metaFlags); }

    // A reference: the two "SInt32" children "m_FileID" and "m_PathID".
    void TransferPPtr(SInt32& instanceID);

    // A block of bytes: an array node of type "TypelessData" with "UInt8" elements.
    void TransferTypeless(unsigned* byteSize, const char* name, UInt32 metaFlags = kNoTransferFlags);
    void TransferTypelessData(unsigned byteSize, void* data);

    // Marks the last child as followed by padding, and the current node as having such a child.
    void Align();
    void SetVersion(int version) { m_ActiveFather->m_Version = version; }

    TypeTree& BeginTransfer(const char* name, const char* typeString, char* fieldAddress, UInt32 metaFlags);
    void EndTransfer();
    void BeginArrayTransfer(const char* name, const char* typeString, UInt32 metaFlags);
    void EndArrayTransfer();

private:
    TypeTree& m_Root;
    TypeTree* m_ActiveFather = nullptr;  // the current node, null before the first field
    UInt32 m_Flags;
    char* m_ObjectAddress;
    int m_ObjectSize;
    char* m_BlockAddress = nullptr;
    int m_BlockSize = 0;
    int m_Index = 0;
    bool m_TypelessDataPending = false;
    int m_ArrayElementDepth = 0;         // inside an array's element: fields have no address
    void* m_UserData = nullptr;
};
