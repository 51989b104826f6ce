#pragma once
// The text form inside bit streams: a 16-bit byte count in network order, then the bytes as
// 8-bit fields (not aligned). No compression: the count bounds every read.
#include <string>

#include "Platform/TransportKit/BitStream.h"

namespace TransportKit
{
// Texts of maxChars bytes or more are cut to maxChars - 1 bytes (maxChars at most 65536).
void EncodeString(const std::string& text, int maxChars, BitStream& stream);
// False (text empty, stream position restored) when the count exceeds maxChars - 1 or the
// stream is too short.
bool DecodeString(std::string& text, int maxChars, BitStream& stream);
}  // namespace TransportKit
