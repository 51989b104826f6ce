#include "Runtime/IMGUI/UTF16String.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Utilities/UTF8.h"

UTF16String::UTF16String(const char* utf8)
{
    if (utf8 == nullptr || utf8[0] == '\0')
        return;
    const size_t byteCount = std::strlen(utf8);
    m_Owned.resize(byteCount);
    size_t written = 0;
    UTF8ToUTF16Length(utf8, byteCount, m_Owned.data(), written);
    m_Owned.resize(written);
    if (written != 0)
    {
        m_Text = m_Owned.data();
        m_Length = int(written);
    }
}

UTF16String::UTF16String(const uint16_t* units, int length)
{
    if (units == nullptr || length <= 0)
        return;
    m_Text = units;
    m_Length = length;
}

void UTF16String::Borrow(const uint16_t* units, int length)
{
    m_Owned.clear();
    m_Text = units != nullptr && length > 0 ? units : nullptr;
    m_Length = m_Text != nullptr ? length : 0;
}

UTF16String::UTF16String(const UTF16String& other)
{
    TakeCopy(other.m_Text, other.m_Length);
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    if (this != &other)
        TakeCopy(other.m_Text, other.m_Length);
    return *this;
}

void UTF16String::TakeCopy(const uint16_t* units, int length)
{
    std::vector<uint16_t> copy;
    if (units != nullptr && length > 0)
        copy.assign(units, units + length);
    m_Owned.swap(copy);
    m_Text = m_Owned.empty() ? nullptr : m_Owned.data();
    m_Length = int(m_Owned.size());
}

bool UTF16String::operator==(const UTF16String& other) const
{
    if (m_Length != other.m_Length)
        return false;
    if (other.m_Text == nullptr || m_Length == 0)
        return true;
    return std::equal(m_Text, m_Text + m_Length, other.m_Text);
}
