/*
 * Builds PlatformValue trees, either through the factories or from the JSON text of a push.
 * ParsePushPayload measures the nesting first, then lets nlohmann parse the text, then FromJson
 * copies the result recursively. Each factory fills the fields of its kind and leaves the rest at
 * their defaults, which lets operator== compare all fields without looking at the kind.
 */
#include "Platform/Services/PlatformValue.h"

#include <nlohmann/json.hpp>

namespace
{
// The deepest nesting of brackets outside strings, counted without recursion.
int JsonNestingDepth(const std::string& json)
{
    // The text {"a":[1]} gives 2. Stray closing brackets can take depth below zero, but the parser
    // later refuses such text.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i)
    {
        const char c = json[i];
        if (inString)
        {
            // Skips the escaped character, so the quote in \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '{' || c == '[')
            deepest = std::max(deepest, ++depth);
        else if (c == '}' || c == ']')
            --depth;
    }
    return deepest;
}

// Recursion is bounded: the caller checked the depth first.
bool FromJson(const nlohmann::json& json, PlatformValue& value)
{
    // The number tests run from narrow to wide: 5 becomes 'q', 5.0 becomes 'd', and
    // 9223372036854775808, one past INT64_MAX, also becomes 'd' instead of wrapping to a negative
    // integer.
    if (json.is_object())
    {
        value = PlatformValue::Dictionary();
        // nlohmann::json keeps its keys sorted, so entries follow key order rather than the order
        // in the text. A null element returns false and is skipped together with its key.
        for (auto entry = json.begin(); entry != json.end(); ++entry)
        {
            PlatformValue element;
            if (FromJson(entry.value(), element))
                value.entries.emplace_back(entry.key(), std::move(element));
        }
    }
    else if (json.is_array())
    {
        value = PlatformValue::Array();
        for (const nlohmann::json& item : json)
        {
            PlatformValue element;
            if (FromJson(item, element))
                value.elements.push_back(std::move(element));
        }
    }
    else if (json.is_string())
        value = PlatformValue::String(json.get<std::string>());
    else if (json.is_boolean())
        value = PlatformValue::Integer('c', json.get<bool>() ? 1 : 0);
    else if (json.is_number_integer() && !(json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT64_MAX)))
        value = PlatformValue::Integer('q', json.get<int64_t>());
    else if (json.is_number())
        value = PlatformValue::Real('d', json.get<double>());
    else
        return false;
    return true;
}
}

PlatformValue PlatformValue::Dictionary()
{
    PlatformValue value;
    value.kind = Kind::kDictionary;
    return value;
}

PlatformValue PlatformValue::Array()
{
    PlatformValue value;
    value.kind = Kind::kArray;
    return value;
}

PlatformValue PlatformValue::String(std::string text)
{
    PlatformValue value;
    value.kind = Kind::kString;
    value.text = std::move(text);
    return value;
}

PlatformValue PlatformValue::Data(std::string bytes)
{
    PlatformValue value;
    value.kind = Kind::kData;
    value.text = std::move(bytes);
    return value;
}

PlatformValue PlatformValue::Date(double secondsSince2001)
{
    PlatformValue value;
    value.kind = Kind::kDate;
    value.seconds = secondsSince2001;
    return value;
}

PlatformValue PlatformValue::Integer(char typeCode, int64_t integer)
{
    PlatformValue value;
    value.kind = Kind::kNumber;
    value.typeCode = typeCode;
    value.integer = integer;
    return value;
}

PlatformValue PlatformValue::Real(char typeCode, double real)
{
    PlatformValue value;
    value.kind = Kind::kNumber;
    value.typeCode = typeCode;
    value.real = real;
    return value;
}

const PlatformValue* PlatformValue::Find(const std::string& key) const
{
    // A linear search that returns the first match. The pointer refers into entries, so it lasts
    // only while that vector is unchanged.
    for (const auto& entry : entries)
    {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

bool PlatformValue::operator==(const PlatformValue& other) const
{
    // Dictionary entries are compared in order, and a number's type code counts: Integer('c', 1)
    // and Integer('q', 1) differ.
    return kind == other.kind && entries == other.entries && elements == other.elements && text == other.text &&
           seconds == other.seconds && typeCode == other.typeCode && integer == other.integer && real == other.real;
}

bool ParsePushPayload(const std::string& json, PlatformValue& payload, std::string& error)
{
    if (JsonNestingDepth(json) > kMaxPlatformValueDepth)
    {
        error = "the payload nests deeper than " + std::to_string(kMaxPlatformValueDepth) + " levels";
        return false;
    }
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded())
    {
        error = "the payload is no JSON";
        return false;
    }
    if (!parsed.is_object())
    {
        error = "the payload is no JSON object";
        return false;
    }
    // The result can be ignored: the top level is an object, for which FromJson returns true. On
    // the failures above, payload is left untouched.
    FromJson(parsed, payload);
    return true;
}
