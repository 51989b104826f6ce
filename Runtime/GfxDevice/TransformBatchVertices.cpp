/*
 * Looks up each channel of the mask in the vertex data, moves its pointer on to the first wanted
 * vertex, and leaves the transform and the packed writing to TransformVerticesIntoBatch.
 */
#include "Runtime/GfxDevice/TransformBatchVertices.h"

#include "Runtime/Filters/Mesh/TransformVerticesIntoBatch.h"
#include "Runtime/Filters/Mesh/VertexData.h"

uint8_t* TransformBatchVertices(uint8_t* output, const Matrix4x4f& matrix, const VertexData& vertexData,
                                int firstVertex, int vertexCount, uint32_t channelMask)
{
    StridedChannel channels[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if (!(channelMask & (1u << channel)))
            continue;
        StridedChannel& entry = channels[channel];
        vertexData.GetChannel(channel, entry.pointer, entry.stride);
        // A channel the data lacks stays null; with stride 32 and firstVertex 10, a present one
        // advances by 320.
        if (entry.pointer != nullptr)
            entry.pointer += size_t(entry.stride) * size_t(firstVertex);
    }
    return TransformVerticesIntoBatch(output, matrix, channels, vertexCount);
}
