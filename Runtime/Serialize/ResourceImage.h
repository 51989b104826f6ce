#pragma once

#include <string>

#include "Runtime/BaseClasses/BaseTypes.h"

// Large array data stored beside a serialized file. A memory image holds the whole image file; a
// streamed image only knows its path, and readers record where the bytes are (StreamingInfo).
class ResourceImage
{
public:
    ResourceImage(const std::string& path, bool streamed);
    ~ResourceImage();
    ResourceImage(const ResourceImage&) = delete;
    ResourceImage& operator=(const ResourceImage&) = delete;

    UInt8* GetData() const { return m_Data; }
    size_t GetSize() const { return m_Size; }
    const std::string& GetPathName() const { return m_PathName; }
    bool IsStreamed() const { return m_Data == nullptr; }

private:
    UInt8* m_Data = nullptr;
    size_t m_Size = 0;
    std::string m_PathName;
};

// The image files of a serialized file, by suffix.
enum ResourceImageKind
{
    kGPUResourceImage = 0,        // "resG", loaded whole
    kResourceImage = 1,           // "res", loaded whole
    kStreamingResourceImage = 2,  // "resS", streamed
    kResourceImageKindCount = 3
};

// Where the bytes of a streamed array are.
struct StreamingInfo
{
    UInt32 offset = 0;
    UInt32 size = 0;
    std::string path;
};
