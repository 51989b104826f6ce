/*
 * Transforms vertices from separate strided channels and writes them interleaved, without gaps, to
 * one output buffer. The normal matrix is derived once; then each vertex appends its present
 * channels through a moving output pointer, and each source pointer steps by its own stride. The
 * buffer must have room for vertexCount packed vertices, as nothing here checks its size. The
 * returned end lets a caller append the next mesh directly behind.
 */
#include "Runtime/Filters/Mesh/TransformVerticesIntoBatch.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
inline void TransformDirection(const float n[9], const float* in, float* out)
{
    const float x = in[0], y = in[1], z = in[2];
    out[0] = n[0] * x + n[3] * y + n[6] * z;
    out[1] = n[1] * x + n[4] * y + n[7] * z;
    out[2] = n[2] * x + n[5] * y + n[8] * z;
}
}

uint8_t* TransformVerticesIntoBatch(uint8_t* output, const Matrix4x4f& matrix,
                                    const StridedChannel (&channels)[kShaderChannelCount], int vertexCount)
{
    const float* m = matrix.GetPtr();
    // The normal matrix: the upper 3x3 (column-major), without the scale of the x axis.
    float normalMatrix[9];
    // Length of the first column. With a uniform scale of 2 it is 2, so normalScale is 0.5 and the
    // scale cancels out.
    const float axisLength = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
    // A collapsed x axis would divide by nearly zero, so the matrix is then used unscaled.
    const float normalScale = axisLength > 0.000001f ? 1.0f / axisLength : 1.0f;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            normalMatrix[column * 3 + row] = m[column * 4 + row] * normalScale;

    // Bytes copied unchanged per channel; 0 for the transformed ones.
    static constexpr int kCopiedBytes[kShaderChannelCount] = {0, 0, 4, 8, 8, 0};
    // Working copies of the pointers advance, and the caller's channel records stay unchanged.
    const uint8_t* source[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        source[channel] = channels[channel].pointer;

    uint8_t* out = output;
    for (int vertex = 0; vertex < vertexCount; ++vertex)
    {
        float result[4];
        if (source[kShaderChannelVertex])
        {
            float position[3];
            // Copied through a local array, since a strided source needn't be aligned for floats.
            std::memcpy(position, source[kShaderChannelVertex], sizeof(position));
            for (int row = 0; row < 3; ++row)
                result[row] =
                    m[row] * position[0] + m[4 + row] * position[1] + m[8 + row] * position[2] + m[12 + row];
            std::memcpy(out, result, 12);
            out += 12;
        }
        if (source[kShaderChannelNormal])
        {
            float normal[3];
            std::memcpy(normal, source[kShaderChannelNormal], sizeof(normal));
            TransformDirection(normalMatrix, normal, result);
            std::memcpy(out, result, 12);
            out += 12;
        }
        // Relies on colour and both texture coordinates having consecutive channel numbers, in
        // output order; they take 4, 8 and 8 bytes.
        for (int channel = kShaderChannelColor; channel <= kShaderChannelTexCoord1; ++channel)
        {
            if (source[channel])
            {
                std::memcpy(out, source[channel], kCopiedBytes[channel]);
                out += kCopiedBytes[channel];
            }
        }
        if (source[kShaderChannelTangent])
        {
            float tangent[4];
            std::memcpy(tangent, source[kShaderChannelTangent], sizeof(tangent));
            TransformDirection(normalMatrix, tangent, result);
            // The fourth float isn't part of the direction and passes through unchanged.
            result[3] = tangent[3];
            std::memcpy(out, result, 16);
            out += 16;
        }
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
        {
            // Absent channels stay null, because the tests above use the pointer to tell whether a
            // channel is present.
            if (source[channel])
                source[channel] += channels[channel].stride;
        }
    }
    // With position, normal and TexCoord0 a vertex takes 12 + 12 + 8 = 32 bytes, so 100 vertices
    // end at output + 3200.
    return out;
}
