#pragma once
// Checksums of streamed web files and names of bundle-cache entries.
#include <cstddef>
#include <cstdint>
#include <string>

// One step of the standard CRC-32 (reflected polynomial 0x04C11DB7). A CRC starts at
// 0xFFFFFFFF and is complemented after the last step.
uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count);

// SHA-1 of the bytes as 40 lower-case hexadecimal characters.
std::string Sha1HexString(const void* bytes, size_t count);
