/*
 * Stores elements in separately allocated blocks and keeps an array of block pointers, so growth
 * adds a block and leaves existing elements where they are. Adding elements first secures the
 * blocks, then constructs in place, and the size rises only after each construction. A refused
 * allocation therefore leaves the elements and the size as they were.
 */
#pragma once

#include <cstddef>
#include <new>
#include <utility>

#include "Runtime/Memory/DynamicArray.h"

// A growable sequence in fixed blocks of N elements: elements never move when it grows.
template <class T>
class dynamic_block_vector
{
public:
    // blockLength must be at least 1, because indexing divides by it.
    dynamic_block_vector(size_t blockLength, MemLabelId label)
        : m_Blocks(label), m_BlockLength(blockLength), m_Label(label) {}
    ~dynamic_block_vector() { clear(); }
    dynamic_block_vector(const dynamic_block_vector&) = delete;
    dynamic_block_vector& operator=(const dynamic_block_vector&) = delete;

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t block_count() const { return m_Blocks.size(); }
    // With blocks of 8, element 19 is slot 3 of block 2.
    T& operator[](size_t i) { return m_Blocks[i / m_BlockLength][i % m_BlockLength]; }
    const T& operator[](size_t i) const { return m_Blocks[i / m_BlockLength][i % m_BlockLength]; }

    // False when the memory for a new block was refused.
    bool push_back(const T& value)
    {
        if (!EnsureBlocks(m_Size + 1))
            return false;
        new (&(*this)[m_Size]) T(value);
        ++m_Size;
        return true;
    }
    bool resize(size_t size)
    {
        // Shrinking destroys from the back but keeps the blocks for later growth; clear also frees
        // them.
        while (m_Size > size)
            (*this)[--m_Size].~T();
        if (!EnsureBlocks(size))
            return false;
        for (; m_Size < size; ++m_Size)
            new (&(*this)[m_Size]) T();
        return true;
    }
    void clear()
    {
        while (m_Size > 0)
            (*this)[--m_Size].~T();
        for (T* block : m_Blocks)
            FreeWithLabel(block, m_Label);
        m_Blocks.clear();
    }

private:
    bool EnsureBlocks(size_t size)
    {
        while (m_Blocks.size() * m_BlockLength < size)
        {
            T* block = static_cast<T*>(MallocWithLabel(sizeof(T) * m_BlockLength, alignof(T), m_Label, kAllocateOptionNone, __FILE__, __LINE__));
            if (block == nullptr)
                return false;
            const size_t blockCount = m_Blocks.size();
            m_Blocks.push_back(block);
            // An unchanged count means the pointer array could not grow, so the new block has no
            // owner yet and is freed here.
            if (m_Blocks.size() == blockCount)
            {
                FreeWithLabel(block, m_Label);
                return false;
            }
        }
        return true;
    }

    DynamicArray<T*> m_Blocks;
    size_t m_BlockLength;
    size_t m_Size = 0;
    MemLabelId m_Label;
};
