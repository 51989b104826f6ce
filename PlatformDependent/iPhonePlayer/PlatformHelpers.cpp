/*
 * Keeps yes/no settings as strings in the PlayerPrefs store, where a set value stays in memory
 * until PlayerPrefs::Save, and makes 128-bit identifiers with their hex text.
 */
#include "PlatformDependent/iPhonePlayer/PlatformHelpers.h"

#include <uuid/uuid.h>

#include <cstring>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"

std::string GetStringPref(const std::string& key)
{
    // An entry stored as an int or float also reads as empty here.
    return PlayerPrefs::GetString(key, std::string());
}

void SetStringPref(const std::string& key, const std::string& value)
{
    PlayerPrefs::SetString(key, value);
}

bool GetBoolPref(const std::string& key, bool defaultValue)
{
    const std::string text = GetStringPref(key);
    if (text == "yes")
        return true;
    if (text == "no")
        return false;
    return defaultValue;
}

void SetBoolPref(const std::string& key, bool value)
{
    SetStringPref(key, value ? "yes" : "no");
}

KorvaGUID CreateGUID()
{
    uuid_t bytes;
    uuid_generate(bytes);
    KorvaGUID guid;
    static_assert(sizeof(guid.data) == sizeof(bytes));
    std::memcpy(guid.data, bytes, sizeof(bytes));
    return guid;
}

void GUIDToText(const KorvaGUID& guid, char text[32])
{
    static const char kDigits[] = "0123456789abcdef";
    // The shift grows with the digit, so the word 0x1234abcd becomes "dcba4321".
    for (int word = 0; word < 4; ++word)
        for (int digit = 0; digit < 8; ++digit)
            text[word * 8 + digit] = kDigits[(guid.data[word] >> (4 * digit)) & 0xF];
}

std::string GUIDToString(const KorvaGUID& guid)
{
    char text[32];
    GUIDToText(guid, text);
    // The explicit length is needed because GUIDToText writes no terminator.
    return std::string(text, sizeof(text));
}
