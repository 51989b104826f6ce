/*
 * Loads a whole image file into a buffer the object owns, or keeps just the path when streamed.
 */
#include "Runtime/Serialize/ResourceImage.h"

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/Log.h"

ResourceImage::ResourceImage(const std::string& path, bool streamed)
    : m_PathName(path)
{
    if (streamed)
        return;
    // An empty file still gets one byte, since a null m_Data would make IsStreamed true.
    m_Size = static_cast<size_t>(::GetFileLength(path));
    // Zero-filled, so that an image that cannot be read whole never exposes stale memory.
    m_Data = static_cast<UInt8*>(CallocWithLabel(m_Size != 0 ? m_Size : 1, 1, 16, kMemResource, kAllocateOptionNone, __FILE__, __LINE__));
    if (m_Data == nullptr)
    {
        // Keeps GetSize from promising bytes that GetData lacks.
        m_Size = 0;
        return;
    }
    if (!ReadFileIntoBuffer(path, m_Data, static_cast<int>(m_Size)))
        ErrorString("Resource image couldn't be loaded completely");
}

ResourceImage::~ResourceImage()
{
    FreeWithLabel(m_Data, kMemResource);
}
