#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

// An object's name in one pointer-sized word: either a pointer to the table of common strings,
// or the address of an owned, reference-counted copy with bit 0 set. The copy's block holds one
// 32-bit word (reference count in the top 24 bits, memory label in the low 8), then the text and
// its terminating zero.
class NameString
{
public:
    // The table's empty string.
    NameString();
    ~NameString() { Release(); }
    NameString(const NameString& other);
    NameString& operator=(const NameString& other);

    // Points at the table's copy of text or at a new copy with the label, then releases the old
    // text (text may be part of it).
    void Assign(const char* text, MemLabelId label);
    // Releases an owned copy (freed when its count reaches 0); the word becomes 0.
    void Release();

    // Null after Release.
    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~static_cast<uintptr_t>(1)); }
    bool IsOwnedCopy() const { return (m_Word & 1) != 0; }

private:
    uint32_t* Header() const { return reinterpret_cast<uint32_t*>(m_Word & ~static_cast<uintptr_t>(1)) - 1; }

    uintptr_t m_Word;
};
