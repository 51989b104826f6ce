#pragma once

#include <cstddef>
#include <string>

#include "Runtime/BaseClasses/BaseTypes.h"

// A source of bytes that lends its data one fixed-size block at a time.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes at position, bypassing the block cache. False when they could not all be
    // read: the destination's content is then not to be used.
    virtual bool DirectRead(void* destination, size_t position, size_t size) = 0;
    // Lends the block's bytes [begin, end); false when the block could not be provided.
    virtual bool LockCacheBlock(int block, UInt8** begin, UInt8** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    // The name of the source, for messages.
    virtual std::string GetPathName() const = 0;
    virtual size_t GetFileLength() const = 0;
    // The start of the data when it lies in one piece of memory; the base reports and gives null.
    virtual UInt8* GetAddressOfMemory();
};
