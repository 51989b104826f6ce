/*
 * Updates a running CRC-32 through zlib and turns SHA-1 digests from LibTomCrypt into hexadecimal
 * text.
 */
#include "PlatformDependent/CommonWebPlugin/StreamHashes.h"

#include <cstdio>

#include <tomcrypt.h>
#include <zlib.h>

uint32_t Crc32Update(uint32_t crc, const void* bytes, size_t count)
{
    // zlib's crc32 complements before and after; the stream code keeps the raw register.
    uLong value = ~crc & 0xFFFFFFFFu;
    const Bytef* cursor = static_cast<const Bytef*>(bytes);
    while (count > 0)
    {
        // zlib takes a 32-bit length, so large input goes in pieces of at most 1 GiB: 0x90000000
        // bytes take three calls, the last with 0x10000000.
        const uInt piece = count > 0x40000000u ? 0x40000000u : static_cast<uInt>(count);
        value = crc32(value, cursor, piece);
        cursor += piece;
        count -= piece;
    }
    return ~static_cast<uint32_t>(value);
}

std::string Sha1HexString(const void* bytes, size_t count)
{
    hash_state state;
    unsigned char digest[20];
    sha1_init(&state);
    sha1_process(&state, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(count));
    sha1_done(&state, digest);
    // Two digits per byte plus one final zero; each snprintf overwrites the zero of the one
    // before.
    char text[41];
    for (int i = 0; i < 20; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return std::string(text, 40);
}
