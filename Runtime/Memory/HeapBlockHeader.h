#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The header around a heap block of KorvaDefaultAllocator and DynamicHeapAllocator. A request
// of size S with alignment A takes S + A + 11 bytes from raw start R; the padding
// P = (-R - 8) mod A puts the user block at U = R + P + 8:
//   U - 12  32-bit padding size P (only when P != 0; the P - 4 bytes before it are 0xAA)
//   U - 8   32-bit word: bit 0 = padding present, bits 1..31 = S
//   U - 4   16-bit allocator identifier
//   U - 2   16-bit word 0xDFA0 | log2 A
//   U + S   32-bit guard 0xFDFDFDFD
namespace HeapBlockHeader
{
inline constexpr uint32_t kGuard = 0xFDFDFDFD;
inline constexpr uint8_t kPaddingFill = 0xAA;
inline constexpr uint16_t kMagic = 0xDFA0;
// S lives in 31 bits of the size word.
inline constexpr size_t kMaxSize = 0x7FFFFFFF;

inline size_t Overhead(size_t align) { return align + 11; }

// Bytes to take from below for a block; 0 when the size cannot be described by the header.
inline size_t RawSize(size_t size, size_t align)
{
    return size > kMaxSize ? 0 : size + Overhead(align);
}

inline size_t PaddingFor(const void* raw, size_t align)
{
    return (align - (reinterpret_cast<uintptr_t>(raw) + 8) % align) % align;
}

inline uint32_t ReadWord(const void* at)
{
    uint32_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

inline void WriteWord(void* at, uint32_t value) { std::memcpy(at, &value, sizeof(value)); }

inline const char* Bytes(const void* userBlock) { return static_cast<const char*>(userBlock); }

inline size_t GetSize(const void* userBlock) { return ReadWord(Bytes(userBlock) - 8) >> 1; }

inline size_t GetPadding(const void* userBlock)
{
    return (ReadWord(Bytes(userBlock) - 8) & 1) ? ReadWord(Bytes(userBlock) - 12) : 0;
}

inline size_t GetAlignment(const void* userBlock)
{
    uint16_t magic;
    std::memcpy(&magic, Bytes(userBlock) - 2, sizeof(magic));
    return size_t(1) << (magic & 15);
}

inline void* GetRawStart(const void* userBlock)
{
    return const_cast<char*>(Bytes(userBlock)) - 8 - GetPadding(userBlock);
}

// The word at U - 4 (identifier and mark): the block is live when both are the allocator's
// (log2 of the alignment aside). Heaps with thread caches clear it while a block waits there.
inline uint32_t* TagWord(const void* userBlock)
{
    return reinterpret_cast<uint32_t*>(const_cast<char*>(Bytes(userBlock)) - 4);
}

inline bool IsLiveTag(uint32_t tag, uint32_t allocatorIdentifier)
{
    const uint32_t live = (uint32_t(kMagic) << 16) | (allocatorIdentifier & 0xFFFF);
    return ((tag ^ live) & 0xFFF0FFFFu) == 0;
}

// Write for alignment 16 over a 16-aligned raw start (padding 8), as one 16-byte header.
inline void* WriteAligned16(void* raw, size_t size, uint32_t allocatorIdentifier)
{
    char* userBlock = static_cast<char*>(raw) + 16;
    const uint64_t low = 0xAAAAAAAAull | (uint64_t(8) << 32);
    const uint64_t high = (uint64_t(size << 1) | 1u) | (uint64_t(static_cast<uint16_t>(allocatorIdentifier)) << 32) |
                          (uint64_t(kMagic | 4u) << 48);
    std::memcpy(raw, &low, sizeof(low));
    std::memcpy(static_cast<char*>(raw) + 8, &high, sizeof(high));
    WriteWord(userBlock + size, kGuard);
    return userBlock;
}

// A block of alignment 16 handed out again where it was: its padding and fill stay as written,
// only the size, the tag and the guard change.
inline void RewriteAligned16(void* userBlock, size_t size, uint32_t allocatorIdentifier)
{
    char* user = static_cast<char*>(userBlock);
    const uint64_t sizeAndTag = (uint64_t(size << 1) | (ReadWord(user - 8) & 1u)) |
                                (uint64_t(static_cast<uint16_t>(allocatorIdentifier)) << 32) | (uint64_t(kMagic | 4u) << 48);
    std::memcpy(user - 8, &sizeAndTag, sizeof(sizeAndTag));
    WriteWord(user + size, kGuard);
}

// Writes the header into raw memory of RawSize(size, align) bytes; returns the user block.
inline void* Write(void* raw, size_t size, size_t align, uint32_t allocatorIdentifier)
{
    const size_t padding = PaddingFor(raw, align);
    char* userBlock = static_cast<char*>(raw) + padding + 8;
    if (padding != 0)
    {
        std::memset(raw, kPaddingFill, padding - 4);
        WriteWord(userBlock - 12, static_cast<uint32_t>(padding));
    }
    WriteWord(userBlock - 8, static_cast<uint32_t>(size << 1) | (padding != 0 ? 1u : 0u));
    const uint16_t identifier = static_cast<uint16_t>(allocatorIdentifier);
    uint16_t log2Align = 0;
    while ((size_t(1) << log2Align) < align)
        ++log2Align;
    const uint16_t magic = kMagic | log2Align;
    std::memcpy(userBlock - 4, &identifier, sizeof(identifier));
    std::memcpy(userBlock - 2, &magic, sizeof(magic));
    WriteWord(userBlock + size, kGuard);
    return userBlock;
}
}
