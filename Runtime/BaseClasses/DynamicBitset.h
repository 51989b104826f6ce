#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"

// A growable set of bits in 32-bit words.
class DynamicBitset
{
public:
    explicit DynamicBitset(MemLabelId label = kMemDefault) : m_Label(label) {}
    ~DynamicBitset() { Resize(0, false); }
    DynamicBitset(const DynamicBitset&) = delete;
    DynamicBitset& operator=(const DynamicBitset&) = delete;

    // New bits take the fill value; the unused bits of the last word stay clear. 0 frees the words.
    void Resize(size_t bitCount, bool fill);
    void SetBit(size_t index, bool value)
    {
        const uint32_t mask = 1u << (index % 32);
        if (value)
            m_Words[index / 32] |= mask;
        else
            m_Words[index / 32] &= ~mask;
    }
    bool Test(size_t index) const { return index < m_BitCount && TestInRange(index); }
    // The caller knows the index is below Size(): a walk that checked its range once.
    bool TestInRange(size_t index) const { return (m_Words[index / 32] >> (index % 32)) & 1u; }
    size_t Size() const { return m_BitCount; }
    // A whole word, and the bits of a mask in it set from another's: a set of bits gathered once
    // into words is switched a word at a time. The word lies below the count of words.
    uint32_t Word(size_t word) const { return m_Words[word]; }
    void SetWordBits(size_t word, uint32_t mask, uint32_t bits) { m_Words[word] = (m_Words[word] & ~mask) | (bits & mask); }

private:
    uint32_t* m_Words = nullptr;
    size_t m_BitCount = 0;
    size_t m_WordCount = 0;
    MemLabelId m_Label;
};
