#pragma once

#include <cstdint>

// Transfer flags: given to a pass when it is created and visible to every class routine.
enum TransferInstructionFlags : uint32_t
{
    kNoTransferInstructionFlags = 0,
    // Reading or writing a serialized file: references become file-local identifiers, and array
    // data may come from a resource image.
    kReadWriteFromSerializedFile = 0x1,
    // Type-tree pass: fields marked kDebugPropertyMask get no index.
    kIgnoreDebugPropertiesForIndex = 0x20,
    // Set on every serialized file opened for reading.
    kSerializedFileOpenForRead = 0x100,
    // In-memory copy (cloning, CopySerialized): leave out references that tie an object to its owner.
    kPerformCloneCopy = 0x4000,
    // Reading on the loading thread.
    kThreadedSerialization = 0x800000
};

// Meta flags attached to each field by its class routine. Only these bits change anything here;
// every other bit is recorded in the type tree for tools.
enum TransferMetaFlags : uint32_t
{
    kNoTransferFlags = 0,
    kHideInEditorMask = 0x1,
    kStrongPPtrMask = 0x40,               // followed by the reference collector
    kDebugPropertyMask = 0x1000,
    kAlignBytesFlag = 0x4000,             // the stream is padded to 4 bytes after this field
    kAnyChildUsesAlignBytesFlag = 0x8000  // some field below this node is followed by padding
};
