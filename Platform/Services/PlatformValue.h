#pragma once
// A value of the platform's property lists, as notifications carry their user information:
// dictionaries with string keys (in their order), arrays, strings, data, dates and numbers
// with the platform's one-character type code.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct PlatformValue
{
    enum class Kind
    {
        kDictionary,
        kArray,
        kString,
        kData,
        kDate,
        kNumber
    };

    Kind kind = Kind::kString;
    std::vector<std::pair<std::string, PlatformValue>> entries;  // a dictionary's
    std::vector<PlatformValue> elements;                         // an array's
    std::string text;                                            // a string's, or the bytes of data
    double seconds = 0.0;  // a date: seconds since 2001-01-01 00:00:00 UTC
    // A number: 'c' boolean, 'i' int32, 'q' int64 (in integer), 'f' float, 'd' double (in real).
    char typeCode = 'i';
    int64_t integer = 0;
    double real = 0.0;

    static PlatformValue Dictionary();
    static PlatformValue Array();
    static PlatformValue String(std::string text);
    static PlatformValue Data(std::string bytes);
    static PlatformValue Date(double secondsSince2001);
    static PlatformValue Integer(char typeCode, int64_t value);
    static PlatformValue Real(char typeCode, double value);

    // A dictionary's entry, or null.
    const PlatformValue* Find(const std::string& key) const;
    bool operator==(const PlatformValue& other) const;
};

// Nesting beyond this is refused where outside input builds values.
inline constexpr int kMaxPlatformValueDepth = 32;

// A push payload's JSON text as the platform's dictionary: objects become dictionaries, arrays
// arrays, strings strings, true/false numbers of code 'c', integers 'q', other numbers 'd';
// null entries are left out. False (with the reason) for bad JSON, a top level that is no
// object, or nesting deeper than kMaxPlatformValueDepth.
bool ParsePushPayload(const std::string& json, PlatformValue& payload, std::string& error);
