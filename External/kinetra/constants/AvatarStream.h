#pragma once
// The serialized form of an AvatarConstant and the checks a read one must pass.
#include <string>

#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/constants/BlobStream.h"

namespace kinetra
{
// A new constant read from the stream into the allocator, or null with the reason in error.
AvatarConstant* ReadAvatarConstant(ByteReader& reader, memory::Allocator& allocator, std::string& error);
// Writes the constant; missing records are written as their defaults (a generic avatar gets a
// default Human with an empty skeleton).
void WriteAvatarConstant(ByteWriter& writer, const AvatarConstant* constant);
bool ValidateAvatarConstant(const AvatarConstant& constant, std::string& error);
}
