/*
 * Converts text between UTF-8 and UTF-16, either stopping at the first bad sequence or replacing
 * it with U+FFFD. The UTF-8 readers all run through ConvertUTF8ToUTF16, which leaves its source
 * cursor on the sequence that failed. The strict wrappers turn its result into a bool, while the
 * replacing one skips the bad bytes and calls it again from there. The opposite direction is a
 * single loop that joins surrogate pairs itself. Buffers are sized on the rule that UTF-8 never
 * yields more UTF-16 units than it has bytes.
 */
#include "Runtime/Utilities/UTF8.h"

#include <cstring>

namespace
{
// Judges by the lead byte's range alone: stray trailing bytes (0x80 to 0xBF) give 0 and leads
// above 0xF4 give 3. The answer means something only once IsLegalSequence has accepted the bytes.
int TrailingByteCount(uint8_t lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    return 3;
}

// How many bytes from `sequence` form the longest start of a legal sequence that did not convert
// (at least one).
size_t MaximalSubpartLength(const uint8_t* sequence, const uint8_t* end)
{
    const uint8_t lead = sequence[0];
    if (lead < 0xC2 || lead > 0xF4)
        return 1;
    const int trailing = TrailingByteCount(lead);
    size_t length = 1;
    for (int i = 1; i <= trailing && sequence + i < end; ++i)
    {
        // Some leads narrow the second byte: after 0xE0 and 0xF0 low values would be overlong
        // forms, after 0xED high ones would be surrogates, and after 0xF4 they would pass
        // U+10FFFF. These limits must match those in IsLegalSequence.
        uint8_t lowest = 0x80, highest = 0xBF;
        if (i == 1)
        {
            if (lead == 0xE0)
                lowest = 0xA0;
            else if (lead == 0xED)
                highest = 0x9F;
            else if (lead == 0xF0)
                lowest = 0x90;
            else if (lead == 0xF4)
                highest = 0x8F;
        }
        if (sequence[i] < lowest || sequence[i] > highest)
            break;
        // For E2 82 41 the length ends at 2, so the two bytes become one replacement and 41 is
        // read afresh as "A".
        ++length;
    }
    return length;
}

// Needs length readable bytes, with length taken from the lead by TrailingByteCount. Leads 0xC0
// and 0xC1 are refused because they could only encode values that fit in one byte.
bool IsLegalSequence(const uint8_t* sequence, int length)
{
    const uint8_t lead = sequence[0];
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4)
        return false;
    for (int i = 1; i < length; ++i)
    {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    }
    if (length < 2)
        return true;
    const uint8_t second = sequence[1];
    switch (lead)
    {
    case 0xE0: return second >= 0xA0;
    case 0xED: return second < 0xA0;
    case 0xF0: return second >= 0x90;
    case 0xF4: return second < 0x90;
    default: return true;
    }
}
}

ConversionResult ConvertUTF8ToUTF16(const uint8_t** sourceStart, const uint8_t* sourceEnd, uint16_t** targetStart,
                                    const uint16_t* targetEnd)
{
    const uint8_t* source = *sourceStart;
    uint16_t* target = *targetStart;
    ConversionResult result = kConversionOK;
    while (source < sourceEnd)
    {
        const int trailing = TrailingByteCount(*source);
        // Has to come before the legality test, which reads all the trailing bytes.
        if (source + trailing >= sourceEnd)
        {
            result = kSourceExhausted;
            break;
        }
        if (!IsLegalSequence(source, trailing + 1))
        {
            result = kSourceIllegal;
            break;
        }
        // The shifted mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 trailing bytes.
        // E2 82 AC gives 2, then 0x82, then 0x20AC.
        uint32_t value = trailing == 0 ? source[0] : source[0] & (0x3F >> trailing);
        for (int i = 1; i <= trailing; ++i)
            value = (value << 6) | (source[i] & 0x3F);
        if (value <= 0xFFFF)
        {
            *target++ = static_cast<uint16_t>(value);
        }
        else
        {
            if (targetEnd - target < 2)
            {
                result = kTargetExhausted;
                break;
            }
            // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, then the units
            // D83D and DE00.
            value -= 0x10000;
            *target++ = static_cast<uint16_t>(0xD800 + (value >> 10));
            *target++ = static_cast<uint16_t>(0xDC00 + (value & 0x3FF));
        }
        // Advances only after the units are stored, so every break above leaves source at the
        // start of the failing sequence.
        source += trailing + 1;
    }
    *sourceStart = source;
    *targetStart = target;
    return result;
}

bool UTF8ToUTF16Length(const char* bytes, size_t byteCount, uint16_t* target, size_t& unitsWritten)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    uint16_t* cursor = target;
    const ConversionResult result = ConvertUTF8ToUTF16(&source, source + byteCount, &cursor, target + byteCount);
    if (result == kSourceIllegal)
    {
        unitsWritten = 0;
        return false;
    }
    unitsWritten = static_cast<size_t>(cursor - target);
    return result == kConversionOK;
}

bool UTF8ToUTF16Array(const char* text, std::vector<uint16_t>& units)
{
    const size_t length = std::strlen(text);
    units.resize(length);
    size_t written = 0;
    const bool converted = UTF8ToUTF16Length(text, length, units.data(), written);
    // Trims the one-unit-per-byte allowance to what was written; after an illegal sequence that is
    // nothing.
    units.resize(written);
    return converted;
}

bool UTF8ToUTF16Replacing(const char* bytes, size_t byteCount, std::vector<uint16_t>& units)
{
    const uint8_t* source = reinterpret_cast<const uint8_t*>(bytes);
    const uint8_t* end = source + byteCount;
    units.clear();
    bool wellFormed = true;
    while (source < end)
    {
        // One unit of room per remaining byte is what the converter needs.
        const size_t before = units.size();
        units.resize(before + static_cast<size_t>(end - source));
        uint16_t* cursor = units.data() + before;
        // The result is not needed: source short of end already says that a sequence failed, and
        // cut-off and illegal ones are treated alike.
        ConvertUTF8ToUTF16(&source, end, &cursor, units.data() + units.size());
        units.resize(static_cast<size_t>(cursor - units.data()));
        if (source == end)
            break;
        wellFormed = false;
        // At least one byte is skipped each time, so the loop always ends.
        source += MaximalSubpartLength(source, end);
        units.push_back(0xFFFD);
    }
    return wellFormed;
}

bool UTF16ToUTF8Replacing(const uint16_t* units, size_t unitCount, std::string& text)
{
    text.clear();
    // Enough for ASCII only; other units take up to three bytes, and the string grows as needed.
    text.reserve(unitCount);
    bool wellFormed = true;
    for (size_t i = 0; i < unitCount; ++i)
    {
        uint32_t codePoint = units[i];
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
        {
            const bool pairs = codePoint <= 0xDBFF && i + 1 < unitCount && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
            // The ++i consumes the low half, which would otherwise be met next as a lone
            // surrogate. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            if (pairs)
                codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (units[++i] - 0xDC00);
            else
            {
                codePoint = 0xFFFD;
                wellFormed = false;
            }
        }
        // Picks the shortest form for the value, as UTF-8 requires. A replaced surrogate takes the
        // three-byte branch and becomes EF BF BD.
        if (codePoint < 0x80)
            text.push_back(static_cast<char>(codePoint));
        else if (codePoint < 0x800)
        {
            text.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        else if (codePoint < 0x10000)
        {
            text.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
        else
        {
            text.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            text.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return wellFormed;
}
