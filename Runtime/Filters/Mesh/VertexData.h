#pragma once
// The layout of a mesh's vertex data: up to six channels spread over up to four interleaved
// streams. A channel lives in one stream at a byte offset within that stream's vertex.
#include <cstddef>
#include <cstdint>

enum ShaderChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6
};

enum ShaderChannelMask
{
    kShaderChannelsVertex = 1 << kShaderChannelVertex,
    kShaderChannelsNormal = 1 << kShaderChannelNormal,
    kShaderChannelsColor = 1 << kShaderChannelColor,
    kShaderChannelsTexCoord0 = 1 << kShaderChannelTexCoord0,
    kShaderChannelsTexCoord1 = 1 << kShaderChannelTexCoord1,
    kShaderChannelsTangent = 1 << kShaderChannelTangent,
    kShaderChannelsAll = (1 << kShaderChannelCount) - 1
};

// Component formats; a colour is four bytes counted as one component.
enum VertexChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

constexpr int kMaxVertexStreams = 4;

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;    // within the vertex of its stream
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent
    bool IsValid() const { return dimension != 0; }
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;   // where the stream starts in the data
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
};

// A view of vertex data; the mesh owns the bytes.
struct VertexData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    uint8_t* data = nullptr;
    size_t dataSize = 0;
    int vertexCount = 0;

    bool HasChannel(int channel) const { return channels[channel].IsValid(); }
    // The channel's first vertex and the step to the next; null and 0 when it is absent.
    void GetChannel(int channel, const uint8_t*& pointer, int& stride) const
    {
        const ChannelInfo& info = channels[channel];
        if (!info.IsValid() || data == nullptr)
        {
            pointer = nullptr;
            stride = 0;
            return;
        }
        const StreamInfo& stream = streams[info.stream];
        pointer = data + stream.offset + info.offset;
        stride = stream.stride;
    }
};
