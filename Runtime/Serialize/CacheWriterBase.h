#pragma once

#include <cstddef>
#include <string>

#include "Runtime/BaseClasses/BaseTypes.h"

// A target of bytes that lends its storage one fixed-size block at a time.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;

    // Fixes the final size of the written data.
    virtual bool CompleteWriting(size_t size) = 0;
    // Lends the block's storage [begin, end); false when it could not be provided.
    virtual bool LockCacheBlock(int block, UInt8** begin, UInt8** end) = 0;
    virtual void UnlockCacheBlock(int block) = 0;
    virtual size_t GetCacheSize() const = 0;
    virtual std::string GetPathName() const = 0;
    // Bytes written so far.
    virtual size_t GetFileLength() const = 0;
    // The base reports and gives null.
    virtual UInt8* GetAddressOfMemory();
};
