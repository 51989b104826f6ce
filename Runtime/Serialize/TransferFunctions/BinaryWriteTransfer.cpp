/*
 * Writes the parts of an object that need more than a plain copy: references as two values, byte
 * blocks as count, bytes and padding.
 */
#include "Runtime/Serialize/TransferFunctions/BinaryWriteTransfer.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"

void BinaryWriteTransfer::TransferPPtr(SInt32& instanceID)
{
    LocalObjectIdentifier local;
    if (m_Flags & kReadWriteFromSerializedFile)
        InstanceIDToLocalIdentifier(instanceID, local);
    else
        local.localSerializedFileIndex = instanceID;
    m_Cache.Write(local.localSerializedFileIndex);
    m_Cache.Write(local.localIdentifierInFile);
}

void BinaryWriteTransfer::TransferTypeless(unsigned* byteSize, const char*, UInt32)
{
    m_Cache.Write(static_cast<SInt32>(*byteSize));
}

void BinaryWriteTransfer::TransferTypelessData(unsigned byteSize, const void* data)
{
    if (byteSize != 0)
        m_Cache.Write(data, byteSize);
    // Padding follows even an empty block; 5 bytes written from an aligned position get 3 zeros.
    m_Cache.Align();
}
