/*
 * Keeps a height field's samples twice: row-major for the kit's own lookups, and as bare heights
 * in transposed order for Bullet. Loading sizes both arrays, then fills them through updateBlock,
 * which writes each sample to both so that the copies agree.
 */
#include "Platform/PhysicsKit/KitHeightField.h"

#include <cstring>

namespace kit
{
bool KitHeightFieldDesc::isValid() const
{
    // The product is taken in 64 bits so that large counts cannot wrap round and pass the cap.
    return nbRows >= 2 && nbColumns >= 2 && format == 1 && sampleStride >= sizeof(KitHeightFieldSample) && samples != nullptr &&
           uint64_t(nbRows) * nbColumns <= (uint64_t(1) << 28);
}

bool KitHeightField::loadFromDesc(const KitHeightFieldDesc& desc)
{
    if (!desc.isValid())
        return false;
    m_Rows = desc.nbRows;
    m_Columns = desc.nbColumns;
    m_Samples.assign(size_t(m_Rows) * m_Columns, KitHeightFieldSample());
    m_BulletHeights.assign(m_Samples.size(), 0);
    return updateBlock(0, 0, m_Rows, m_Columns, desc.samples, desc.sampleStride * m_Columns, desc.sampleStride);
}

bool KitHeightField::updateBlock(uint32_t row, uint32_t column, uint32_t nbRows, uint32_t nbColumns, const void* samples,
                                 uint32_t rowStrideBytes, uint32_t sampleStride)
{
    // The offsets are tested first, so that neither subtraction can wrap below zero.
    if (samples == nullptr || sampleStride < sizeof(KitHeightFieldSample) || row > m_Rows || column > m_Columns || nbRows > m_Rows - row ||
        nbColumns > m_Columns - column)
        return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(samples);
    for (uint32_t r = 0; r < nbRows; ++r)
        for (uint32_t c = 0; c < nbColumns; ++c)
        {
            KitHeightFieldSample sample;
            std::memcpy(&sample, bytes + size_t(r) * rowStrideBytes + size_t(c) * sampleStride, sizeof(sample));
            const uint32_t x = row + r, z = column + c;
            m_Samples[size_t(x) * m_Columns + z] = sample;
            // In a field of 3 rows and 4 columns, sample (1, 2) goes to index 6 above and to 2 * 3
            // + 1 = 7 here.
            m_BulletHeights[size_t(z) * m_Rows + x] = sample.height;
        }
    return true;
}

uint8_t KitHeightField::triangleMaterial(uint32_t row, uint32_t column, bool first) const
{
    const KitHeightFieldSample& sample = m_Samples[size_t(row) * m_Columns + column];
    return first ? uint8_t(sample.materialIndex0 & 0x7F) : uint8_t(sample.materialIndex1 & 0x7F);
}
}
