/*
 * Transforms interleaved vertices into a tightly packed stream, with one specialised routine per
 * combination of channels. TransformVerticesStrided is the single implementation; its template
 * arguments remove the steps a layout lacks. Callers reach it through
 * TransformVerticesStridedTable, indexed by channel row and number of extra words.
 */
#include "Runtime/Math/TransformVertices.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
template<bool Normals, bool Tangents, int ExtraWords>
void TransformVerticesStrided(const void* sourceBegin, const void* sourceEnd, const void* extraSource,
                              const Matrix4x4f* matrix, void* destination, int stride, const void* tangentSource)
{
    const float* m = matrix->m_Data;
    const char* source = static_cast<const char*>(sourceBegin);
    const char* end = static_cast<const char*>(sourceEnd);
    const char* extra = static_cast<const char*>(extraSource);
    const char* tangent = static_cast<const char*>(tangentSource);
    char* out = static_cast<char*>(destination);
    // stride must be positive, or the loop would not reach end. Extra words and tangents are read
    // after the position is written, so destination must not overlap the source.
    for (; source < end; source += stride)
    {
        float in[6];
        std::memcpy(in, source, (Normals ? 6 : 3) * sizeof(float));
        float position[3];
        for (int row = 0; row < 3; ++row)
            position[row] = ((m[12 + row] + m[row] * in[0]) + m[4 + row] * in[1]) + m[8 + row] * in[2];
        std::memcpy(out, position, sizeof(position));
        // out advances by the bytes just written, not by stride. With normals, three extra words
        // and tangents a vertex takes 12 + 12 + 12 + 16 = 52 bytes.
        out += sizeof(position);
        if constexpr (Normals)
        {
            float normal[3];
            for (int row = 0; row < 3; ++row)
                normal[row] = (m[row] * in[3] + m[4 + row] * in[4]) + m[8 + row] * in[5];
            std::memcpy(out, normal, sizeof(normal));
            out += sizeof(normal);
        }
        // With no extra words, extraSource is neither read nor advanced.
        if constexpr (ExtraWords > 0)
        {
            std::memcpy(out, extra, ExtraWords * 4);
            out += ExtraWords * 4;
            // The extra words lie inside the source vertices, so they step by the source stride.
            extra += stride;
        }
        if constexpr (Tangents)
        {
            float t[4];
            std::memcpy(t, tangent, sizeof(t));
            float result[4];
            for (int row = 0; row < 3; ++row)
                result[row] = (m[row] * t[0] + m[4 + row] * t[1]) + m[8 + row] * t[2];
            result[3] = t[3];
            std::memcpy(out, result, sizeof(result));
            out += sizeof(result);
            tangent += stride;
        }
    }
}
}

// Expands to one table row whose column number equals ExtraWords, 0 to 5; a higher maximum needs
// more entries here.
#define KORVA_TRANSFORM_VERTICES_ROW(normals, tangents)                                                      \
    {                                                                                                        \
        TransformVerticesStrided<normals, tangents, 0>, TransformVerticesStrided<normals, tangents, 1>,      \
            TransformVerticesStrided<normals, tangents, 2>, TransformVerticesStrided<normals, tangents, 3>,  \
            TransformVerticesStrided<normals, tangents, 4>, TransformVerticesStrided<normals, tangents, 5>,  \
    }
// The row order is part of the interface. Tangents without normals have no row.
const TransformVerticesStridedFunc
    TransformVerticesStridedTable[kTransformVerticesStridedRows][kTransformVerticesStridedMaxExtraWords + 1] = {
        KORVA_TRANSFORM_VERTICES_ROW(false, false),
        KORVA_TRANSFORM_VERTICES_ROW(true, false),
        KORVA_TRANSFORM_VERTICES_ROW(true, true),
};
#undef KORVA_TRANSFORM_VERTICES_ROW
