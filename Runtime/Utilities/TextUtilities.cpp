/*
 * Formats, compares and parses text, packs version texts into integers and hashes raw bytes,
 * keeping no state between calls. Both formatting functions end in one fixed stack buffer, so its
 * size bounds their results. The two three-way text comparisons share one loop and differ only in
 * the fold they hand it. Versions are handled in two separate ways: one walks dotted numbers of
 * any length, the other packs single digits into four-bit fields.
 */
#include "Runtime/Utilities/TextUtilities.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

std::string FormatString(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result = VFormatString(format, args);
    va_end(args);
    return result;
}

// Uses up args: the caller still has to call va_end, and needs a va_copy made beforehand to walk
// the arguments again.
std::string VFormatString(const char* format, va_list args)
{
    char buffer[kFormatStringMaxLength + 1];
    int length = vsnprintf(buffer, sizeof(buffer), format, args);
    if (length < 0)
        return std::string();
    // vsnprintf returns the length the full output would have had, not what it stored. Without the
    // minimum, an output of 20000 characters would be read far past the buffer; with it, the first
    // 10239 are kept.
    return std::string(buffer, std::min(static_cast<size_t>(length), kFormatStringMaxLength));
}

std::string ConcatStrings(std::string_view first, std::string_view second)
{
    std::string result;
    result.reserve(first.size() + second.size());
    result.append(first);
    result.append(second);
    return result;
}

bool BeginsWith(std::string_view text, std::string_view prefix)
{
    // substr shortens its count to what text holds, so a text shorter than the prefix simply
    // compares unequal. An empty prefix matches every text.
    return text.substr(0, prefix.size()) == prefix;
}

static char ToLowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// Past its end a text reads as its C terminator, so a prefix compares lower than the longer text.
static signed char CharAt(std::string_view text, size_t index)
{
    return index < text.size() ? static_cast<signed char>(text[index]) : 0;
}

template <typename Fold>
static int CompareFolded(std::string_view first, std::string_view second, Fold fold)
{
    // Runs to the longer length so that missing characters take part as 0: "ab" against "abc"
    // gives 0 - 99 = -99. A zero byte at the end therefore equals a missing character.
    size_t length = std::max(first.size(), second.size());
    for (size_t i = 0; i < length; ++i)
    {
        signed char a = fold(CharAt(first, i));
        signed char b = fold(CharAt(second, i));
        if (a != b)
            return a - b;
    }
    return 0;
}

int CompareIgnoreCase(std::string_view first, std::string_view second)
{
    return CompareFolded(first, second, [](signed char c) { return static_cast<signed char>(ToLowerAscii(c)); });
}

int CompareCStrings(std::string_view first, std::string_view second)
{
    return CompareFolded(first, second, [](signed char c) { return c; });
}

std::string ToLower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = ToLowerAscii(c);
    return result;
}

std::string IntToString(int value)
{
    return FormatString("%i", value);
}

int StringToInt(const char* text)
{
    return static_cast<int>(atol(text));
}

static bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Sums in double and narrows to float at the end. "-1.25x" reads 1, adds 2 * 0.1 and 5 * 0.01,
// then negates to -1.25 with 5 characters consumed. Text without digits gives 0, though a sign or
// point still counts as consumed.
float SimpleStringToFloat(std::string_view text, int* consumedCount)
{
    size_t position = 0;
    bool negative = false;
    if (position < text.size() && (text[position] == '+' || text[position] == '-'))
    {
        negative = text[position] == '-';
        ++position;
    }

    double value = 0.0;
    while (position < text.size() && IsDigit(text[position]))
        value = value * 10.0 + (text[position++] - '0');

    if (position < text.size() && text[position] == '.')
    {
        ++position;
        double weight = 0.1;
        while (position < text.size() && IsDigit(text[position]))
        {
            value += (text[position++] - '0') * weight;
            weight *= 0.1;
        }
    }

    if (consumedCount)
        *consumedCount = static_cast<int>(position);
    float result = static_cast<float>(value);
    return negative ? -result : result;
}

static uint8_t HexDigitValue(char c)
{
    if (c >= 'a' && c <= 'f')
        return static_cast<uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<uint8_t>(c - 'A' + 10);
    return static_cast<uint8_t>(c - '0');
}

void HexStringToBytes(const char* hex, size_t byteCount, void* bytes)
{
    uint8_t* out = static_cast<uint8_t*>(bytes);
    // The first digit of each pair is the high half: "1f" gives 1 * 16 + 15 = 31. The digits are
    // not checked, so hex must hold 2 * byteCount valid ones.
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = static_cast<uint8_t>(HexDigitValue(hex[2 * i]) * 16 + HexDigitValue(hex[2 * i + 1]));
}

// Digit value of a version character, wrapped into 0..9 for anything that is not a digit.
static uint32_t VersionDigit(char c)
{
    return static_cast<uint32_t>(c - '0') % 10u;
}

namespace
{
// The decimal number at the start of text, 0 without one; saturates instead of overflowing.
unsigned long LeadingNumber(std::string_view text)
{
    unsigned long value = 0;
    for (char character : text)
    {
        if (character < '0' || character > '9')
            break;
        const unsigned long digit = static_cast<unsigned long>(character - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently to a small number.
        // Once at ULONG_MAX the value stays there, as any further digit meets the same condition.
        value = value > (ULONG_MAX - digit) / 10 ? ULONG_MAX : value * 10 + digit;
    }
    return value;
}
}

int CompareNumericVersions(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    while (i < a.size() || j < b.size())
    {
        const unsigned long left = i < a.size() ? LeadingNumber(a.substr(i)) : 0;
        const unsigned long right = j < b.size() ? LeadingNumber(b.substr(j)) : 0;
        if (left != right)
            return left < right ? -1 : 1;
        // Steps past the next dot. A text without one moves to size + 1 and stays there, because
        // find from beyond the end finds nothing; it then reads as 0 while the other text
        // finishes, so "5" equals "5.0".
        i = std::min(a.find('.', i), a.size()) + 1;
        j = std::min(b.find('.', j), b.size()) + 1;
    }
    return 0;
}

// Fills the fields from the top bits down, so that the more significant part decides a comparison.
// "10.3.2b12" gives 0x10000000 for the major number, 0x00320000 for minor and revision, 0x6000 for
// the letter and 0x012 for the build: 0x10326012.
uint32_t VersionStringToNumber(std::string_view version)
{
    if (version.empty())
        return 0;

    size_t position = 0;
    uint32_t majorTens = 0;
    uint32_t majorUnits = VersionDigit(version[position++]);
    // A second major digit is only recognised from "0" to "8".
    if (position < version.size() && version[position] >= '0' && version[position] <= '8')
    {
        majorTens = majorUnits;
        majorUnits = VersionDigit(version[position++]);
    }
    uint32_t result = (majorTens << 28) | (majorUnits << 24);

    // Minor into bits 20..23, then revision into bits 16..19.
    for (int shift = 20; shift >= 16; shift -= 4)
    {
        // A dot is taken only with a character after it. A part that is absent leaves its field 0
        // and the position unmoved, so "5.6f1" goes on to the letter and gives 0x05608001.
        if (position + 1 < version.size() && version[position] == '.')
        {
            result |= VersionDigit(version[position + 1]) << shift;
            position += 2;
        }
    }

    // Without a suffix the text gets the same type as "f" with build 0, so "4.2.1" sorts just
    // below "4.2.1f1".
    if (position >= version.size())
        return result | (0x8u << 12);

    // The values rise in the order d, a, b, then f or r, which makes builds of the same number
    // sort that way. Any other character sorts below them all.
    uint32_t releaseType;
    switch (version[position++])
    {
    case 'a': case 'A': releaseType = 0x4; break;
    case 'b': case 'B': releaseType = 0x6; break;
    case 'd': case 'D': releaseType = 0x2; break;
    case 'f': case 'F': case 'r': case 'R': releaseType = 0x8; break;
    default: releaseType = 0; break;
    }
    result |= releaseType << 12;

    uint32_t build = 0;
    for (int digits = 0; digits < 3 && position < version.size(); ++digits)
        build = build * 10 + static_cast<uint32_t>(version[position++] - '0');
    // One decimal digit per four bits, so build 123 becomes 0x123. The three-digit limit above
    // keeps it within the low 12 bits.
    result |= ((build / 100) % 10) << 8 | ((build / 10) % 10) << 4 | (build % 10);
    return result;
}

uint64_t MurmurHash64A(const void* bytes, size_t length, uint64_t seed)
{
    const uint64_t m = 0xc6a4a7935bd1e995ull;
    const int r = 47;
    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    // The length enters the starting value, so inputs that differ only in trailing zero bytes do
    // not start out alike.
    uint64_t h = seed ^ (uint64_t(length) * m);
    size_t remaining = length;
    while (remaining >= 8)
    {
        uint64_t k = 0;
        // Assembled from the last byte down, which puts data[0] in the lowest bits whatever the
        // processor's byte order, and needs no alignment of the input.
        for (int b = 7; b >= 0; --b)
            k = k << 8 | data[b];
        k *= m;
        k ^= k >> r;
        k *= m;
        h ^= k;
        h *= m;
        data += 8;
        remaining -= 8;
    }
    if (remaining > 0)
    {
        // The last 1 to 7 bytes go straight into h at their little-endian places, without the
        // mixing of k that whole blocks get.
        for (size_t b = remaining; b-- > 0;)
            h ^= uint64_t(data[b]) << (8 * b);
        h *= m;
    }
    h ^= h >> r;
    h *= m;
    h ^= h >> r;
    return h;
}

uint32_t MurmurHash2A(const void* bytes, size_t length, uint32_t seed)
{
    const uint32_t m = 0x5bd1e995;
    const int r = 24;
    // Multiplies h before folding in k, so the order of the blocks affects the result.
    auto mix = [&](uint32_t& h, uint32_t k) {
        k *= m;
        k ^= k >> r;
        k *= m;
        h *= m;
        h ^= k;
    };

    const uint8_t* data = static_cast<const uint8_t*>(bytes);
    uint32_t h = seed;
    size_t remaining = length;
    while (remaining >= 4)
    {
        uint32_t k = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24;
        mix(h, k);
        data += 4;
        remaining -= 4;
    }

    uint32_t tail = 0;
    switch (remaining)
    {
    case 3: tail ^= uint32_t(data[2]) << 16; [[fallthrough]];
    case 2: tail ^= uint32_t(data[1]) << 8; [[fallthrough]];
    case 1: tail ^= data[0];
    }
    // The tail is mixed in even when no bytes remain and it is 0. Skipping it then would change
    // the hash of every input whose length is a multiple of four.
    mix(h, tail);
    // The length comes last rather than in the starting value, so the blocks can be hashed before
    // the total is known.
    mix(h, static_cast<uint32_t>(length));

    h ^= h >> 13;
    h *= m;
    h ^= h >> 15;
    return h;
}
