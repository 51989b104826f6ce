#pragma once
// The MD5 message digest (RFC 1321), for the hardware statistics report and device services.
#include <cstddef>
#include <cstdint>

// Writes the 16-byte digest of length bytes to digest; always true.
bool ComputeMD5(const void* bytes, size_t length, uint8_t digest[16]);
