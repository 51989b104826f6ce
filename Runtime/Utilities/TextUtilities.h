#pragma once
// Formatting, ASCII case handling, locale-free number conversion, engine version numbers and
// the engine's 32-bit hash.
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Longest result of FormatString, in characters (its buffer holds one more for the terminator).
constexpr size_t kFormatStringMaxLength = 10239;

// printf-style formatting; longer output is cut to kFormatStringMaxLength characters.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string VFormatString(const char* format, va_list args);

std::string ConcatStrings(std::string_view first, std::string_view second);
bool BeginsWith(std::string_view text, std::string_view prefix);
// 0 when equal ignoring ASCII case, else the difference of the first differing characters
// (folded to lower case, as signed characters).
int CompareIgnoreCase(std::string_view first, std::string_view second);
// 0 when equal, else the first differing character of first minus that of second (signed).
int CompareCStrings(std::string_view first, std::string_view second);
// Folds only "A" to "Z".
std::string ToLower(std::string_view text);

std::string IntToString(int value);
// The C library's atol.
int StringToInt(const char* text);
// [+-]digits[.digits], no exponent, no locale; consumedCount (may be null) receives the
// number of characters read.
float SimpleStringToFloat(std::string_view text, int* consumedCount);
// byteCount bytes from the first 2 * byteCount hexadecimal digits of hex (either letter case).
void HexStringToBytes(const char* hex, size_t byteCount, void* bytes);

// -1, 0 or 1 as the dotted version a is below, equal to or above b, number by number ("10.0" is
// above "7.0"); missing numbers count as 0 and a number's trailing text is ignored.
int CompareNumericVersions(std::string_view a, std::string_view b);

// Packs an engine version text ("4.2.1f4" -> 0x04218004) so versions compare as unsigned
// numbers; 0 for an empty text.
uint32_t VersionStringToNumber(std::string_view version);

// The incremental MurmurHash2 variant (MurmurHash2A).
uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed);
// The 64-bit MurmurHash2 variant (MurmurHash64A), reading the bytes little-endian.
uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed);
