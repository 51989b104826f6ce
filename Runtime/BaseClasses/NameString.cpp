/*
 * Keeps a name as either a shared table string or a reference-counted heap copy, told apart by bit
 * 0 of the word. Copying shares the block and raises its count; Assign picks the table or a new
 * block, and Release drops one reference.
 */
#include "Runtime/BaseClasses/NameString.h"

#include <cstring>

#include "Runtime/BaseClasses/CommonStrings.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
const uint32_t kLabelMask = 0xFF;
const uint32_t kOneReference = 1u << 8;
const uint32_t kMaximumReferences = 0xFFFFFFu;
}

NameString::NameString()
    : m_Word(reinterpret_cast<uintptr_t>(GetCommonEmptyString()))
{
}

NameString::NameString(const NameString& other)
    : m_Word(0)
{
    *this = other;
}

NameString& NameString::operator=(const NameString& other)
{
    if (this == &other)
        return *this;
    // One more reference at the 24-bit maximum would wrap the count to 0 while other holders
    // remain.
    if (!other.IsOwnedCopy() || (*other.Header() >> 8) >= kMaximumReferences)
    {
        // A table string is shared freely; a copy whose count is full gets a copy of its own.
        if (other.IsOwnedCopy())
            Assign(other.c_str(), static_cast<MemLabelId>(*other.Header() & kLabelMask));
        else
        {
            Release();
            m_Word = other.m_Word;
        }
        return *this;
    }
    *other.Header() += kOneReference;
    // The reference is taken first: if both names share one block with count 1 or more, releasing
    // first could free it.
    Release();
    m_Word = other.m_Word;
    return *this;
}

void NameString::Assign(const char* text, MemLabelId label)
{
    if (text == c_str())
        return;
    if (const char* common = FindCommonString(text))
    {
        Release();
        m_Word = reinterpret_cast<uintptr_t>(common);
        return;
    }
    // The new copy is made before the old one is released: text may lie inside it.
    const size_t length = std::strlen(text);
    // Four header bytes plus the terminator: "Cube" takes 4 + 5 = 9 bytes.
    uint32_t* block = static_cast<uint32_t*>(MallocWithLabel(length + 5, 4, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
    {
        Release();
        m_Word = reinterpret_cast<uintptr_t>(GetCommonEmptyString());
        return;
    }
    *block = kOneReference | (static_cast<uint32_t>(label) & kLabelMask);
    char* copy = reinterpret_cast<char*>(block + 1);
    std::memcpy(copy, text, length + 1);
    Release();
    // The 4-byte alignment leaves bit 0 of the text address clear, free to mark ownership.
    m_Word = reinterpret_cast<uintptr_t>(copy) | 1;
}

void NameString::Release()
{
    if (IsOwnedCopy())
    {
        uint32_t* header = Header();
        *header -= kOneReference;
        // Subtracting whole references leaves the low 8 bits alone, so the label is still readable
        // for the free.
        if ((*header >> 8) == 0)
            FreeWithLabel(header, static_cast<MemLabelId>(*header & kLabelMask));
    }
    m_Word = 0;
}
