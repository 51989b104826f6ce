#pragma once
// The serialized form of a ControllerConstant, and the checks a read constant must pass before
// anything evaluates it.
#include <string>

#include "External/kinetra/constants/BlobStream.h"
#include "External/kinetra/constants/ControllerConstant.h"

namespace kinetra
{
// A new constant read from the stream into the allocator, or null (with the reason in error)
// when the stream is short, a count is impossible, or the constant fails validation.
ControllerConstant* ReadControllerConstant(ByteReader& reader, memory::Allocator& allocator, std::string& error);
// Writes the constant; null writes the smallest constant (no layers, no state machines, empty tables).
void WriteControllerConstant(ByteWriter& writer, const ControllerConstant* constant);
// Every index inside its array, every count consistent, parents before children.
bool ValidateControllerConstant(const ControllerConstant& constant, std::string& error);

void ReadValueArrayConstant(StreamReadContext& context, ValueArrayConstant& constant);
void WriteValueArrayConstant(StreamWriteContext& context, const ValueArrayConstant* constant);
}
