/*
 * Reads the variable parts of a binary stream: element counts, object references, raw byte blocks
 * and arrays kept in a resource image. Counts are checked against the remaining stream before the
 * templates in the header size a container by them. Image arrays depend on the pending image,
 * which stays selected until the array read clears it.
 */
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"

#include <cstdint>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

SInt32 BinaryReadTransfer::ReadElementCount(size_t minimumElementSize)
{
    SInt32 count = 0;
    m_Cache.Read(count);
    // A negative count reads as a huge unsigned one, which the bounds check refuses.
    const UInt64 neededBytes = static_cast<UInt64>(static_cast<UInt32>(count)) * (minimumElementSize != 0 ? minimumElementSize : 1);
    // The clamp matters where size_t is 32 bits: 0x40000001 elements of 4 bytes need 0x100000004
    // bytes, which would otherwise be cut to 4 and pass.
    if (!m_Cache.CheckReadable(neededBytes > SIZE_MAX ? SIZE_MAX : static_cast<size_t>(neededBytes)))
        return 0;
    return count;
}

void BinaryReadTransfer::TransferPPtr(SInt32& instanceID)
{
    LocalObjectIdentifier local;
    m_Cache.Read(local.localSerializedFileIndex);
    m_Cache.Read(local.localIdentifierInFile);
    // Both words are consumed before this branch, so the stream position advances equally on every
    // path.
    if ((m_Flags & kReadWriteFromSerializedFile) == 0)
    {
        instanceID = local.localSerializedFileIndex;
        return;
    }
    if (local.localIdentifierInFile == 0)
    {
        instanceID = 0;
        return;
    }
    LocalIdentifierToInstanceID(local, instanceID);
}

void BinaryReadTransfer::TransferTypeless(unsigned* byteSize, const char*, UInt32)
{
    *byteSize = static_cast<unsigned>(ReadElementCount(1));
}

void BinaryReadTransfer::TransferTypelessData(unsigned byteSize, void* data)
{
    if (byteSize == 0)
        return;
    if (data != nullptr)
        m_Cache.Read(data, byteSize);
    else
        m_Cache.Skip(byteSize);
    m_Cache.Align();
}

UInt8* BinaryReadTransfer::GetResourceImageData(UInt32 offset, UInt32 size)
{
    if (m_PendingResourceImage == nullptr)
    {
        const std::string pathName = m_Cache.GetReader() != nullptr ? m_Cache.GetReader()->GetPathName() : std::string();
        ErrorString("Resource image for '" + pathName + "' couldn't be loaded!");
        return nullptr;
    }
    const ResourceImage& image = *m_PendingResourceImage;
    // Testing offset first keeps the subtraction from wrapping: with 100 bytes, offset 90 and size
    // 20, 20 > 10 is refused.
    if (image.GetData() == nullptr || offset > image.GetSize() || size > image.GetSize() - offset)
    {
        ErrorString(FormatString("Resource image '%s' does not hold %u bytes at offset %u (its size is %zu)",
                                 image.GetPathName().c_str(), size, offset, image.GetSize()));
        return nullptr;
    }
    return image.GetData() + offset;
}

void BinaryReadTransfer::FillStreamingInfo(UInt32 offset, UInt32 size, StreamingInfo& info) const
{
    info.offset = offset;
    info.size = size;
    info.path = m_PendingResourceImage != nullptr ? m_PendingResourceImage->GetPathName() : std::string();
}

const UInt8* BinaryReadTransfer::ResourceImageDataForArray(UInt32 offset, UInt64 byteSize)
{
    // Must precede the narrowing casts below: 0x40000000 elements of 4 bytes would become size 0.
    if (byteSize > UINT32_MAX)
    {
        ErrorString(FormatString("Resource image array of %llu bytes is too large", static_cast<unsigned long long>(byteSize)));
        return nullptr;
    }
    // Null here is no failure: the array stays empty and the caller finds its location through
    // GetStreamingInfo.
    if (m_PendingResourceImage->IsStreamed())
    {
        FillStreamingInfo(offset, static_cast<UInt32>(byteSize), m_StreamingInfo);
        return nullptr;
    }
    return GetResourceImageData(offset, static_cast<UInt32>(byteSize));
}
