#pragma once
// The LZMA stand-alone decoder that compressed web streams use, on liblzma's raw LZMA1 decoder:
// allocate from the five property bytes, decode into a buffer, free.
#include <cstddef>
#include <cstdint>

#include <lzma.h>

enum LzmaFinishMode
{
    kLzmaFinishAny = 0,  // stop where the output buffer is full
    kLzmaFinishEnd = 1,  // the output buffer holds the rest of the stream
};

enum LzmaResultCode
{
    kLzmaOK = 0,
    kLzmaErrorData = 1,
    kLzmaErrorMemory = 2,
    kLzmaErrorUnsupported = 4,
};

constexpr size_t kLzmaPropertiesSize = 5;
constexpr size_t kLzmaHeaderSize = 13;   // properties and the 64-bit uncompressed size

// Decoder memory: one shared 8 MiB buffer serves a dictionary allocation of exactly that size
// while no other stream uses it; everything else comes from the heap.
class LzmaAllocator
{
public:
    static constexpr size_t kSharedBufferSize = 8388608;
    static void* Allocate(size_t size);
    static void Free(void* address);
    // Engine shutdown frees the shared buffer.
    static void ReleaseSharedBuffer();
    static const lzma_allocator* Get();
};

class LzmaDecoder
{
public:
    LzmaDecoder() = default;
    ~LzmaDecoder() { Free(); }
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;

    // Reads lc/lp/pb and the dictionary size; kLzmaErrorUnsupported for properties the decoder
    // rejects. The dictionary size is available after success.
    int Allocate(const uint8_t properties[kLzmaPropertiesSize]);
    uint32_t GetDictionarySize() const { return m_DictionarySize; }
    // The dictionary size the properties ask for, before anything is allocated.
    static uint32_t ReadDictionarySize(const uint8_t properties[kLzmaPropertiesSize])
    {
        return uint32_t(properties[1]) | (uint32_t(properties[2]) << 8) | (uint32_t(properties[3]) << 16) |
               (uint32_t(properties[4]) << 24);
    }
    // Decodes into dest until it is full or the input is used up; both lengths are in/out.
    int DecodeToBuffer(uint8_t* dest, size_t* destLength, const uint8_t* source, size_t* sourceLength,
                       LzmaFinishMode finishMode);
    void Free();

private:
    lzma_stream m_Stream = LZMA_STREAM_INIT;
    bool m_Started = false;
    uint32_t m_DictionarySize = 0;
};
