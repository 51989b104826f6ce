#pragma once
// A height field: rows × columns samples of a 16-bit height and two material bytes (the two
// triangles of the quad that starts at the sample; bit 7 of the first marks tessellation and is
// not a material bit). Sample (row, column) lies at row × rows-scale along x and column ×
// column-scale along z of the shape; each quad is split along its diagonal from (row, column) to
// (row + 1, column + 1). Shapes share it; it goes with the last of them once released.
#include <cstdint>
#include <vector>

#include "Platform/PhysicsKit/KitTypes.h"

namespace kit
{
struct KitHeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;  // bit 7: tessellation flag
    uint8_t materialIndex1 = 0;
};
static_assert(sizeof(KitHeightFieldSample) == 4);

struct KitHeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    uint32_t format = 1;         // 16-bit height and two material bytes
    uint32_t sampleStride = 4;   // bytes from one sample to the next, row-major
    const void* samples = nullptr;
    float convexEdgeThreshold = 0.0f;

    // At least 2 × 2 samples, the one format, a stride that holds a sample.
    bool isValid() const;
};

class KitHeightField
{
public:
    uint32_t getNbRows() const { return m_Rows; }
    uint32_t getNbColumns() const { return m_Columns; }
    KitHeightFieldSample getSample(uint32_t row, uint32_t column) const { return m_Samples[row * m_Columns + column]; }
    // Replaces every sample; false (nothing changes) for an invalid descriptor.
    bool loadFromDesc(const KitHeightFieldDesc& desc);
    // Replaces a block of samples at (row, column); false for a block outside the field.
    bool updateBlock(uint32_t row, uint32_t column, uint32_t nbRows, uint32_t nbColumns, const void* samples, uint32_t rowStrideBytes,
                     uint32_t sampleStride = 4);

    // Kit internals: the heights column-major (row fastest), as Bullet reads them.
    const int16_t* getBulletHeights() const { return m_BulletHeights.data(); }
    // The material of the triangle of quad (row, column) that holds the corner (row + 1, column)
    // (first) or (row, column + 1) (second).
    uint8_t triangleMaterial(uint32_t row, uint32_t column, bool first) const;
    int references = 0;
    bool released = false;

private:
    std::vector<KitHeightFieldSample> m_Samples;
    std::vector<int16_t> m_BulletHeights;
    uint32_t m_Rows = 0;
    uint32_t m_Columns = 0;
};
}
