#pragma once
// UTF-8 to UTF-16 conversion for names handed to the audio kit, text laid out by the GUI and
// texts that plugins hand to scripts; UTF-16 to UTF-8 for the texts scripts hand to the engine.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum ConversionResult
{
    kConversionOK = 0,
    kSourceExhausted = 1,  // a multi-byte sequence is cut off by the end of the input
    kTargetExhausted = 2,
    kSourceIllegal = 3,
};

// Converts until the source ends or a sequence fails; both cursors end past what was converted
// (a failing sequence is left unread). The target needs room for one unit per source byte; room
// is checked only before a surrogate pair.
ConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                    const uint16_t* targetEnd);

// Converts `byteCount` bytes into `target` (room for byteCount units) and stores the number of
// units written. An illegal sequence gives false and 0 units. A sequence cut off at the end also
// gives false, with the units before it kept, so text that lost its last bytes is not taken as
// complete.
bool UTF8ToUTF16Length(const char* bytes, size_t byteCount, uint16_t* target, size_t& unitsWritten);

// The whole string into the array (resized to the units written).
bool UTF8ToUTF16Array(const char* text, std::vector<uint16_t>& units);

// Converts all `byteCount` bytes, each maximal ill-formed subsequence (a byte that starts no legal
// sequence, or the legal start of a sequence that is cut off or broken) becoming one U+FFFD, as
// the Unicode standard recommends. Answers whether the bytes were well-formed.
bool UTF8ToUTF16Replacing(const char* bytes, size_t byteCount, std::vector<uint16_t>& units);

// Converts all `unitCount` units, each surrogate without its other half becoming one U+FFFD.
// Answers whether the units were well-formed.
bool UTF16ToUTF8Replacing(const uint16_t* units, size_t unitCount, std::string& text);
