#pragma once
// Bundle files written by the engine's serialized-file writer and the web-stream writer.
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

// A serialized file with a bundle object (local identifier 1, unless left out) and text assets
// (name, text) from 2 on, each listed in the container under its lower-cased name; the first is
// the main asset.
std::vector<uint8_t> WriteBundleFile(const std::vector<std::pair<std::string, std::string>>& texts, bool withBundle,
                                     UInt32 runtimeCompatibility = 1);
// One file in a streamed web file.
std::vector<uint8_t> WrapInWebStream(const std::string& fileName, const std::vector<uint8_t>& file, bool compressed);
