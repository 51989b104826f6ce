#pragma once
// Small services over the platform: string and yes/no preferences among the player's string
// preferences, and 128-bit unique identifiers with their text form.
#include <cstdint>
#include <string>

// The stored string, empty when none.
std::string GetStringPref(const std::string& key);
void SetStringPref(const std::string& key, const std::string& value);
// Stored as "yes" and "no"; anything else (a missing key too) reads as the default.
bool GetBoolPref(const std::string& key, bool defaultValue);
void SetBoolPref(const std::string& key, bool value);

// Four 32-bit words in machine byte order.
struct KorvaGUID
{
    uint32_t data[4];
};

KorvaGUID CreateGUID();
// 32 lowercase hex characters, each word's least significant four bits first, into text
// (no terminator).
void GUIDToText(const KorvaGUID& guid, char text[32]);
std::string GUIDToString(const KorvaGUID& guid);
