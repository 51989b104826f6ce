/*
 * Supplies the default vertex layout, the packed CPU copy behind BufferedVBO and two helpers that
 * write quad indices. An upload first checks and lays out the streams, then allocates, and only
 * then replaces the stored layout and bytes. Later calls find a channel by adding its offset
 * within the stream to the stream's offset in the copy. Unloading drops the memory but keeps the
 * layout and vertex count, so readers test the data pointer first.
 */
#include "Runtime/Shaders/VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kDefaultChannelSizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
constexpr int kDefaultChannelDimensions[kShaderChannelCount] = {3, 3, 1, 2, 2, 4};
}

int GetDefaultVertexChannelSize(int channel)
{
    return kDefaultChannelSizes[channel];
}

int GetDefaultVertexChannelDimension(int channel)
{
    return kDefaultChannelDimensions[channel];
}

int GetDefaultChannelFormat(int channel)
{
    return channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
}

int GetDefaultVertexStride(uint32_t channelMask)
{
    int stride = 0;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        // A mask with channels 0 and 2 gives 12 + 4 = 16 bytes.
        if (channelMask & (1u << channel))
            stride += kDefaultChannelSizes[channel];
    }
    return stride;
}

BufferedVBO::~BufferedVBO()
{
    UnloadSourceVertices();
}

bool BufferedVBO::BufferAllVertexData(const VertexBufferData& data)
{
    StreamInfo streams[kMaxVertexStreams];
    size_t packedSize = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& source = data.streams[stream];
        if (source.channelMask == 0)
            continue;
        const size_t streamBytes = size_t(std::max(data.vertexCount, 0)) * source.stride;
        // The offset is compared first, so the subtraction after it cannot wrap below zero.
        if (data.buffer != nullptr && (source.offset > data.bufferSize || streamBytes > data.bufferSize - source.offset))
        {
            ErrorString("Vertex stream reaches past the vertex data: the vertices are not uploaded");
            return false;
        }
        streams[stream] = source;
        streams[stream].offset = uint32_t(packedSize);
        // Rounds up to the next multiple of 16: 10 vertices of 12 bytes take 120 bytes, and the
        // next stream starts at 128.
        packedSize += (streamBytes + 15) & ~size_t(15);
    }

    // The extra 16 bytes keep the request above zero even when no stream has channels, so the data
    // pointer still marks an upload.
    const size_t allocation = packedSize + 16;
    // An upload of the same packed size reuses the block; any other size frees the old one before
    // asking for the new.
    if (allocation != m_AllocatedSize)
    {
        UnloadSourceVertices();
        m_VertexData = static_cast<uint8_t*>(MallocWithLabel(allocation, 32, kMemVertexData, 0, __FILE__, __LINE__));
        m_AllocatedSize = allocation;
    }
    std::copy(data.channels, data.channels + kShaderChannelCount, m_BufferedChannels);
    std::copy(streams, streams + kMaxVertexStreams, m_BufferedStreams);
    m_VertexDataSize = packedSize;
    m_VertexCount = data.vertexCount;
    // Without a source buffer only the layout and memory are set up; the contents stay unwritten
    // until someone fills them through LockVertexStream.
    if (data.buffer != nullptr)
    {
        for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        {
            if (streams[stream].channelMask != 0)
                std::memcpy(m_VertexData + streams[stream].offset, data.buffer + data.streams[stream].offset,
                            size_t(m_VertexCount) * streams[stream].stride);
        }
    }
    return true;
}

bool BufferedVBO::LockVertexStream(VertexStreamData& data, int stream)
{
    if (m_StreamModes[stream] == kStreamModeStatic || m_VertexData == nullptr)
        return false;
    const StreamInfo& info = m_BufferedStreams[stream];
    data.buffer = m_VertexData + info.offset;
    data.channelMask = info.channelMask;
    data.stride = info.stride;
    data.vertexCount = m_VertexCount;
    m_StreamLocked[stream] = true;
    return true;
}

void BufferedVBO::UnloadSourceVertices()
{
    if (m_VertexData)
        FreeWithLabel(m_VertexData, kMemVertexData);
    m_VertexData = nullptr;
    m_VertexDataSize = 0;
    m_AllocatedSize = 0;
}

size_t BufferedVBO::GetChannelOffset(int channel) const
{
    const ChannelInfo& info = m_BufferedChannels[channel];
    return m_BufferedStreams[info.stream].offset + info.offset;
}

void BufferedVBO::GetChannelDataAndStride(int channel, const uint8_t*& data, int& stride) const
{
    const ChannelInfo& info = m_BufferedChannels[channel];
    if (!info.IsValid() || m_VertexData == nullptr)
    {
        data = nullptr;
        stride = 0;
        return;
    }
    data = m_VertexData + GetChannelOffset(channel);
    stride = m_BufferedStreams[info.stream].stride;
}

uint16_t* QuadsToTriangles(const uint16_t* quads, int quadCount, uint16_t* destination, size_t destinationBytes)
{
    // A quad becomes six 16-bit indices, 12 bytes, so a destination of 30 bytes takes two quads
    // and the rest are left out.
    const int count = std::min<size_t>(size_t(std::max(quadCount, 0)), destinationBytes / 12);
    for (int quad = 0; quad < count; ++quad, quads += 4)
    {
        *destination++ = quads[0];
        *destination++ = quads[1];
        *destination++ = quads[2];
        *destination++ = quads[0];
        *destination++ = quads[2];
        *destination++ = quads[3];
    }
    return destination;
}

void FillQuadIndices(uint16_t* indices, int quadCount)
{
    for (int quad = 0; quad < quadCount; ++quad, indices += 6)
    {
        // Quad 3 starts at vertex 12 and gets 13, 14, 12, 14, 15, 12. Quad 16383 is the last whose
        // vertices fit 16-bit indices; beyond it the numbers wrap to 0.
        const uint16_t first = uint16_t(quad * 4);
        indices[0] = first + 1;
        indices[1] = first + 2;
        indices[2] = first;
        indices[3] = first + 2;
        indices[4] = first + 3;
        indices[5] = first;
    }
}
