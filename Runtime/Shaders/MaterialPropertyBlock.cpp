/*
 * Stores property values as one flat float array plus a list of headers, each giving the shape of
 * an entry and where its floats start.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include <algorithm>

// The reference count is not copied, since it counts the holders of this block.
MaterialPropertyBlock& MaterialPropertyBlock::operator=(const MaterialPropertyBlock& other)
{
    if (this != &other)
    {
        m_Properties = other.m_Properties;
        m_Values = other.m_Values;
    }
    return *this;
}

void MaterialPropertyBlock::AddProperty(FastPropertyName name, const float* values, int rows, int cols,
                                        int arraySize)
{
    // Rows and columns are stored in single bytes, so 256 would wrap to 0.
    if (rows <= 0 || cols <= 0 || arraySize <= 0 || rows > 255 || cols > 255 || values == nullptr)
        return;
    const size_t count = size_t(rows) * size_t(cols) * size_t(arraySize);
    const size_t offset = m_Values.size();
    const size_t newSize = offset + count;
    if (newSize > UINT32_MAX)
        return;
    // Growing first keeps a refused allocation from leaving a header without values. A matrix
    // added after one float gets offset 1 and newSize 17.
    if (m_Values.capacity() < newSize)
        m_Values.reserve(newSize);
    if (m_Values.capacity() < newSize)
        return; // refused memory, already reported
    m_Properties.push_back(PropertyHeader{name, uint8_t(rows), uint8_t(cols), uint32_t(arraySize), uint32_t(offset)});
    m_Values.resize(newSize);
    std::copy(values, values + count, m_Values.data() + offset);
}

void MaterialPropertyBlock::Clear()
{
    m_Properties.resize(0);
    m_Values.resize(0);
}

void MaterialPropertyBlock::Release()
{
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}
