/*
 * Resizes the bit set by building a new word array, copying what still fits, filling the rest and
 * only then releasing the old words, so a failed allocation leaves the set intact.
 */
#include "Runtime/BaseClasses/DynamicBitset.h"

#include <cstring>

#include "Runtime/Memory/MemoryManager.h"

void DynamicBitset::Resize(size_t bitCount, bool fill)
{
    // Rounds up: 33 bits need 2 words, 0 bits none.
    const size_t wordCount = (bitCount + 31) / 32;
    const uint32_t fillWord = fill ? ~0u : 0u;
    uint32_t* words = nullptr;
    if (wordCount != 0)
    {
        words = static_cast<uint32_t*>(MallocWithLabel(wordCount * sizeof(uint32_t), 4, m_Label, 0, __FILE__, __LINE__));
        if (words == nullptr)
            return;  // reported by the memory manager; the set keeps its old size
        const size_t keptWords = wordCount < m_WordCount ? wordCount : m_WordCount;
        if (keptWords != 0)
            std::memcpy(words, m_Words, keptWords * sizeof(uint32_t));
        for (size_t i = keptWords; i < wordCount; ++i)
            words[i] = fillWord;
        // New bits in the last old word take the fill value too.
        if (keptWords != 0 && m_BitCount % 32 != 0 && bitCount > m_BitCount)
        {
            // Growing from 5 to 10 bits with fill sets bits 5 to 31 here; the trim below then
            // clears 10 to 31.
            const uint32_t newBitsMask = ~0u << (m_BitCount % 32);
            words[keptWords - 1] = (words[keptWords - 1] & ~newBitsMask) | (fillWord & newBitsMask);
        }
        if (bitCount % 32 != 0)
            words[wordCount - 1] &= ~(~0u << (bitCount % 32));
    }
    FreeWithLabel(m_Words, m_Label);
    m_Words = words;
    m_BitCount = bitCount;
    m_WordCount = wordCount;
}
