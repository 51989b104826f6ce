#pragma once
// The engine's 16-bit text, as the GUI and the text layout use it: an owned copy made from UTF-8,
// or a view of units that live elsewhere.
#include <cstdint>
#include <vector>

class UTF16String
{
public:
    UTF16String() = default;
    // An owned copy of the UTF-8 text; an empty text gives the empty string. Bytes that are not
    // UTF-8 end the text where they start.
    explicit UTF16String(const char* utf8);
    // A view of units owned by the caller (a managed string), valid while they are.
    UTF16String(const uint16_t* units, int length);
    UTF16String(const UTF16String& other);
    // Becomes a view of units owned by the caller (copying assignment would take a copy).
    void Borrow(const uint16_t* units, int length);
    UTF16String& operator=(const UTF16String& other);
    ~UTF16String() = default;

    const uint16_t* text() const { return m_Text; }
    int length() const { return m_Length; }
    uint16_t operator[](int index) const { return m_Text[index]; }
    // Same length and, when the other has text, the same units.
    bool operator==(const UTF16String& other) const;

private:
    void TakeCopy(const uint16_t* units, int length);

    const uint16_t* m_Text = nullptr;
    int m_Length = 0;
    std::vector<uint16_t> m_Owned;
};
