#include "Runtime/GfxDevice/TransformBatchVertices.h"

#include "Runtime/Filters/Mesh/TransformVerticesIntoBatch.h"
#include "Runtime/Filters/Mesh/VertexData.h"

uint8_t* TransformBatchVertices(uint8_t* output, const Matrix4x4f& matrix, const VertexData& vertexData,
                                int firstVertex, int vertexCount, uint32_t channelMask)
{
    StridedChannel channels[kShaderChannelCount];
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        const ChannelInfo& info = vertexData.channels[channel];
        if (!(channelMask & (1u << channel)) || !info.IsValid() || vertexData.data == nullptr)
            continue;
        const StreamInfo& stream = vertexData.streams[info.stream];
        channels[channel].pointer =
            vertexData.data + size_t(stream.stride) * size_t(firstVertex) + stream.offset + info.offset;
        channels[channel].stride = stream.stride;
    }
    return TransformVerticesIntoBatch(output, matrix, channels, vertexCount);
}
