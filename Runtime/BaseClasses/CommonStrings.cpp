/*
 * Searches a small static table linearly and returns the entry's own address, which stays valid
 * for the whole run.
 */
#include "Runtime/BaseClasses/CommonStrings.h"

#include <cstring>

namespace
{
struct alignas(4) CommonString
{
    // Room for 15 characters and the terminator; TypelessData takes 13 bytes.
    char text[16];
};

const CommonString kCommonStrings[] = {
    {""}, {"Base"}, {"m_Name"}, {"string"}, {"Array"}, {"data"}, {"size"}, {"first"}, {"second"},
    {"pair"}, {"map"}, {"vector"}, {"bool"}, {"char"}, {"int"}, {"float"}, {"double"}, {"SInt32"},
    {"UInt32"}, {"UInt8"}, {"m_FileID"}, {"m_PathID"}, {"TypelessData"}, {"TextMesh"},
};
}

const char* FindCommonString(const char* text)
{
    for (const CommonString& entry : kCommonStrings)
    {
        if (std::strcmp(entry.text, text) == 0)
            return entry.text;
    }
    return nullptr;
}

const char* GetCommonEmptyString()
{
    return kCommonStrings[0].text;
}
