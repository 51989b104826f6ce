/*
 * Decodes raw LZMA1 data through liblzma, with liblzma's allocations routed through a process-wide
 * allocator that keeps one large buffer for reuse. Allocate must succeed before DecodeToBuffer
 * does any work; each decode call then continues where the last one stopped, so a stream can pass
 * through in pieces. The shared buffer and its in-use flag are guarded by one mutex, so decoders
 * on different threads can allocate at once.
 */
#include "PlatformDependent/CommonWebPlugin/LzmaDecoder.h"

#include <cstdlib>
#include <mutex>

namespace
{
std::mutex gSharedBufferMutex;
void* gSharedBuffer = nullptr;
bool gSharedBufferInUse = false;

void* AllocateForLzma(void*, size_t count, size_t size)
{
    // Division keeps the test itself from overflowing; a product that would wrap is refused
    // instead of yielding a block that is too small.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return LzmaAllocator::Allocate(count * size);
}

void FreeForLzma(void*, void* address) { LzmaAllocator::Free(address); }

const lzma_allocator kLzmaAllocator = {&AllocateForLzma, &FreeForLzma, nullptr};
}

void* LzmaAllocator::Allocate(size_t size)
{
    if (size == kSharedBufferSize)
    {
        std::lock_guard<std::mutex> lock(gSharedBufferMutex);
        if (!gSharedBufferInUse)
        {
            // Created at first use and kept after Free, until ReleaseSharedBuffer.
            if (gSharedBuffer == nullptr)
                gSharedBuffer = std::aligned_alloc(16, kSharedBufferSize);
            if (gSharedBuffer != nullptr)
            {
                gSharedBufferInUse = true;
                return gSharedBuffer;
            }
        }
    }
    // aligned_alloc wants a multiple of the alignment: 20 becomes 35, then 32 once the low four
    // bits are cleared.
    return std::aligned_alloc(16, (size + 15) & ~size_t(15));
}

void LzmaAllocator::Free(void* address)
{
    if (address == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(gSharedBufferMutex);
        if (address == gSharedBuffer)
        {
            gSharedBufferInUse = false;
            return;
        }
    }
    std::free(address);
}

void LzmaAllocator::ReleaseSharedBuffer()
{
    std::lock_guard<std::mutex> lock(gSharedBufferMutex);
    if (gSharedBuffer != nullptr && !gSharedBufferInUse)
    {
        std::free(gSharedBuffer);
        gSharedBuffer = nullptr;
    }
}

const lzma_allocator* LzmaAllocator::Get() { return &kLzmaAllocator; }

int LzmaDecoder::Allocate(const uint8_t properties[kLzmaPropertiesSize])
{
    Free();
    lzma_filter filters[2] = {{LZMA_FILTER_LZMA1, nullptr}, {LZMA_VLI_UNKNOWN, nullptr}};
    if (lzma_properties_decode(&filters[0], LzmaAllocator::Get(), properties, kLzmaPropertiesSize) != LZMA_OK)
        return kLzmaErrorUnsupported;
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    m_DictionarySize = options->dict_size;
    m_Stream = LZMA_STREAM_INIT;
    m_Stream.allocator = LzmaAllocator::Get();
    const lzma_ret result = lzma_raw_decoder(&m_Stream, filters);
    // liblzma allocated the options through this allocator; the initialised decoder no longer
    // needs them.
    LzmaAllocator::Free(options);
    if (result != LZMA_OK)
        return result == LZMA_MEM_ERROR ? kLzmaErrorMemory : kLzmaErrorUnsupported;
    m_Started = true;
    return kLzmaOK;
}

int LzmaDecoder::DecodeToBuffer(uint8_t* dest, size_t* destLength, const uint8_t* source, size_t* sourceLength,
                                LzmaFinishMode)
{
    if (!m_Started)
        return kLzmaErrorData;
    m_Stream.next_in = source;
    m_Stream.avail_in = *sourceLength;
    m_Stream.next_out = dest;
    m_Stream.avail_out = *destLength;
    const lzma_ret result = lzma_code(&m_Stream, LZMA_RUN);
    *sourceLength -= m_Stream.avail_in;
    *destLength -= m_Stream.avail_out;
    switch (result)
    {
    case LZMA_OK:
    case LZMA_STREAM_END:
    // LZMA_BUF_ERROR means no progress was possible, as with empty input or a full output; the
    // caller sees it as zero lengths, not an error.
    case LZMA_BUF_ERROR: return kLzmaOK;
    case LZMA_MEM_ERROR: return kLzmaErrorMemory;
    default: return kLzmaErrorData;
    }
}

void LzmaDecoder::Free()
{
    if (m_Started)
        lzma_end(&m_Stream);
    m_Started = false;
}
