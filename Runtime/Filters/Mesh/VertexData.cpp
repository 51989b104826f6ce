/*
 * Derives where each vertex attribute sits in one shared block of memory, owns that block and
 * converts attributes between layouts. ComputeLayout turns masks and formats into offsets, strides
 * and m_DataSize; Resize and ReadFromTransfer run it first and size the block from its result.
 * Resize then hands the old and the new description to ConvertChannels, which moves the surviving
 * vertices. A stored description passes ValidateReadLayout before it is laid out, and its offsets
 * and strides are recomputed, not taken over.
 */
#include "Runtime/Filters/Mesh/VertexData.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

const VertexStreamsLayout kVertexStreamsDefault = {{kShaderChannelsAll, 0, 0, 0}};
const VertexStreamsLayout kVertexStreamsSkinned = {
    {kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTangent,
     kShaderChannelsColor | kShaderChannelsTexCoord0 | kShaderChannelsTexCoord1, 0, 0}};
// Entries are indexed by channel number: position, normal, colour, two texture coordinates,
// tangent. With all six present a vertex takes 12 + 12 + 4 + 8 + 8 + 16 = 60 bytes.
const VertexChannelsLayout kVertexChannelsDefault = {{{kChannelFormatFloat, 3},
                                                      {kChannelFormatFloat, 3},
                                                      {kChannelFormatColor, 1},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 2},
                                                      {kChannelFormatFloat, 4}}};
// With all channels a vertex takes 12 + 8 + 4 + 4 + 4 + 8 = 40 bytes, and 32 in the aggressive
// layout below. Normals have four components here, so that they fill 8 bytes and the next channel
// still starts at a multiple of 4.
const VertexChannelsLayout kVertexChannelsCompressed = {{{kChannelFormatFloat, 3},
                                                         {kChannelFormatFloat16, 4},
                                                         {kChannelFormatColor, 1},
                                                         {kChannelFormatFloat16, 2},
                                                         {kChannelFormatFloat16, 2},
                                                         {kChannelFormatFloat16, 4}}};
const VertexChannelsLayout kVertexChannelsCompressedAggressive = {{{kChannelFormatFloat, 3},
                                                                   {kChannelFormatByte, 4},
                                                                   {kChannelFormatColor, 1},
                                                                   {kChannelFormatFloat16, 2},
                                                                   {kChannelFormatFloat16, 2},
                                                                   {kChannelFormatByte, 4}}};

int GetChannelFormatSize(int format)
{
    static const int kSizes[kChannelFormatCount] = {4, 2, 4, 1};
    return format >= 0 && format < kChannelFormatCount ? kSizes[format] : 0;
}

// Shifts the exponent and mantissa into their single precision places, then corrects the exponent
// bias, which is 15 for halves and 127 for floats. For 0x3C00 the shift gives 0x07800000, and
// adding 0x38000000 gives 0x3F800000, which is 1. Zero skips the correction and keeps only its
// sign.
float HalfToFloat(uint16_t half)
{
    const uint32_t magnitude = half & 0x7FFFu;
    const uint32_t sign = uint32_t(half & 0x8000u) << 16;
    uint32_t bits = 0;
    if (magnitude != 0)
    {
        const uint32_t exponent = (half >> 10) & 0x1Fu;
        bits = magnitude << 13;
        // Infinity and NaN need the all-ones exponent of a float: 0x7C00 shifts to 0x0F800000, and
        // adding 0x70000000 gives 0x7F800000. The mantissa bits of a NaN survive the shift.
        if (exponent == 31)
            bits += 0x70000000u;
        else if (exponent != 0)
            bits += 0x38000000u;
        else
        {
            // Subnormal: 2^-14 * (1 + m / 1024) - 2^-14 is exactly m * 2^-24.
            float value;
            bits += 0x38800000u;
            std::memcpy(&value, &bits, 4);
            value -= 0.000061035156f;
            std::memcpy(&bits, &value, 4);
        }
    }
    bits |= sign;
    float result;
    std::memcpy(&result, &bits, 4);
    return result;
}

VertexData::~VertexData()
{
    FreeData();
}

// Overwrites m_Data without freeing it, so the caller must have released the old block or still
// hold its pointer, as Resize does. The 16 spare bytes are added here and are not part of
// m_DataSize.
void VertexData::AllocateData(size_t dataSize)
{
    m_Data = static_cast<uint8_t*>(MallocWithLabel(dataSize + 16, 32, kMemVertexData, 0, __FILE__, __LINE__));
}

void VertexData::FreeData()
{
    if (m_Data != nullptr)
        FreeWithLabel(m_Data, kMemVertexData);
    m_Data = nullptr;
}

// Channels are packed in channel order within their stream, and streams follow one another at
// 16-byte boundaries. With all channels in the skinned layout and 3 vertices, stream 0 has stride
// 40 and fills 120 bytes, stream 1 starts at 128 with stride 20, and m_DataSize is 188. A
// requested channel that no stream mask lists is left out of m_CurrentChannels.
void VertexData::ComputeLayout(uint32_t channelMask, int vertexCount, const VertexStreamsLayout& streams,
                               const VertexChannelsLayout& channels)
{
    m_CurrentChannels = 0;
    m_VertexCount = uint32_t(vertexCount);
    m_VertexSize = 0;
    size_t runningOffset = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        const uint32_t mask = channelMask & streams.channelMasks[s];
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(mask & (1u << c)))
                continue;
            const VertexChannelsLayout::Channel& layout = channels.channels[c];
            // The stride gathered so far is this channel's offset, so the entry has to be written
            // before the stride grows.
            m_Channels[c] = {uint8_t(s), stream.stride, layout.format, layout.dimension};
            stream.stride = uint8_t(stream.stride + layout.dimension * GetChannelFormatSize(layout.format));
        }
        runningOffset = (runningOffset + 15) & ~size_t(15);
        stream.offset = uint32_t(runningOffset);
        m_VertexSize += stream.stride;
        runningOffset += size_t(m_VertexCount) * stream.stride;
    }
    // Absent channels are reset so that IsValid answers false for them and no leftover values
    // disturb the comparison in Resize.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if (!(m_CurrentChannels & (1u << c)))
            m_Channels[c] = ChannelInfo();
    m_DataSize = uint32_t(runningOffset);
}

void VertexData::Resize(int vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                        const VertexChannelsLayout& channels)
{
    // ComputeLayout overwrites the members in place, so the old description is saved first;
    // without it the old bytes could no longer be interpreted.
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::copy(m_Channels, m_Channels + kShaderChannelCount, oldChannels);
    std::copy(m_Streams, m_Streams + kMaxVertexStreams, oldStreams);
    uint8_t* oldData = m_Data;
    const uint32_t oldChannelMask = m_CurrentChannels;
    const int oldVertexCount = int(m_VertexCount);

    ComputeLayout(channelMask, vertexCount, streams, channels);

    // Equal channels and streams, stream offsets included, mean that every surviving vertex stays
    // where it is and the block can simply grow or shrink. A single stream always starts at 0 and
    // takes this path when only the count changes. In the skinned layout going from 3 to 4
    // vertices moves stream 1 from 128 to 160, so the data must be converted.
    if (oldData != nullptr && std::equal(m_Channels, m_Channels + kShaderChannelCount, oldChannels) &&
        std::equal(m_Streams, m_Streams + kMaxVertexStreams, oldStreams))
    {
        m_Data = static_cast<uint8_t*>(
            ReallocWithLabel(oldData, size_t(m_DataSize) + 16, 32, kMemVertexData, 0, __FILE__, __LINE__));
        return;
    }
    AllocateData(m_DataSize);
    if (oldData != nullptr)
    {
        // Only vertices and channels present both before and after are copied. The old block is
        // freed afterwards because the conversion reads from it.
        ConvertChannels(std::min(vertexCount, oldVertexCount), oldChannelMask & m_CurrentChannels, oldStreams,
                        oldChannels, oldData, m_Streams, m_Channels, m_Data);
        FreeWithLabel(oldData, kMemVertexData);
    }
}

void VertexData::Swap(VertexData& other)
{
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// The self test comes first because FreeData would otherwise release the bytes about to be copied.
// A source without bytes passes on its description alone, and m_Data stays null.
void VertexData::CopyFrom(const VertexData& other)
{
    if (&other == this)
        return;
    FreeData();
    std::copy(other.m_Channels, other.m_Channels + kShaderChannelCount, m_Channels);
    std::copy(other.m_Streams, other.m_Streams + kMaxVertexStreams, m_Streams);
    m_VertexSize = other.m_VertexSize;
    m_CurrentChannels = other.m_CurrentChannels;
    m_VertexCount = other.m_VertexCount;
    m_DataSize = other.m_DataSize;
    if (other.m_Data != nullptr)
    {
        AllocateData(m_DataSize);
        std::memcpy(m_Data, other.m_Data, m_DataSize);
    }
}

// The answer is also null and 0 when the channel is described but the bytes were freed, because
// MakeStrideIterator checks both.
void VertexData::GetChannel(int channel, const uint8_t*& pointer, int& stride) const
{
    StrideIterator<const uint8_t> it = MakeStrideIterator<const uint8_t>(channel);
    pointer = it.GetPointer();
    stride = it.GetStride();
}

void VertexData::GetStreamMasks(VertexStreamsLayout& out) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        out.channelMasks[s] = m_Streams[s].channelMask;
}

void VertexData::GetChannelFormats(VertexChannelsLayout& out) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
        out.channels[c] = {m_Channels[c].format, m_Channels[c].dimension};
}

// Tests for a subset, not equality: a stream may hold fewer channels than the layout allows, but
// none outside it. Data with only positions in stream 0 conforms to both the default and the
// skinned layout; data with colours in stream 0 fails the skinned one.
bool VertexData::ConformsToStreamsLayout(const VertexStreamsLayout& layout) const
{
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (m_Streams[s].channelMask & ~layout.channelMasks[s])
            return false;
    return true;
}

bool VertexData::ConformsToChannelsLayout(const VertexChannelsLayout& layout) const
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelInfo& info = m_Channels[c];
        if (info.IsValid() && (info.format != layout.channels[c].format || info.dimension != layout.channels[c].dimension))
            return false;
    }
    return true;
}

bool VertexData::ValidateReadLayout(uint32_t channelMask, const VertexStreamsLayout& streams,
                                    const VertexChannelsLayout& channels) const
{
    if (channelMask & ~uint32_t(kShaderChannelsAll))
        return false;
    uint32_t claimed = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        if (streams.channelMasks[s] & claimed)
            return false; // a channel in two streams
        claimed |= streams.channelMasks[s];
        int stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (!(channelMask & streams.channelMasks[s] & (1u << c)))
                continue;
            const VertexChannelsLayout::Channel& layout = channels.channels[c];
            // A dimension of 0 would mark a channel as present in the mask but absent in its
            // entry. The limit of 4 keeps ConvertChannels within its four-element buffers.
            if (layout.format >= kChannelFormatCount || layout.dimension == 0 || layout.dimension > 4)
                return false;
            stride += layout.dimension * GetChannelFormatSize(layout.format);
        }
        if (stride > 255)
            return false;
    }
    return true;
}

// Takes over a stored description and prepares the block for its bytes. Transfer reads
// outReadBytes afterwards: true means m_Data has room for exactly storedDataSize bytes, false
// means the stored bytes are to be skipped.
void VertexData::ReadFromTransfer(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels,
                                  int channelCount, const StreamInfo* streams, int streamCount,
                                  uint32_t storedDataSize, bool& outReadBytes)
{
    outReadBytes = false;
    FreeData();
    if (channelCount == kShaderChannelCount)
        std::copy(channels, channels + kShaderChannelCount, m_Channels);
    if (streamCount == kMaxVertexStreams)
        std::copy(streams, streams + kMaxVertexStreams, m_Streams);
    else
        std::fill(m_Streams, m_Streams + kMaxVertexStreams, StreamInfo());

    uint32_t bits = 0;
    for (const StreamInfo& stream : m_Streams)
        bits |= stream.channelMask;
    VertexStreamsLayout streamsLayout;
    VertexChannelsLayout channelsLayout;
    if (bits != 0)
    {
        GetStreamMasks(streamsLayout);
        GetChannelFormats(channelsLayout);
    }
    else
    {
        // Without any stream masks, which includes a stream list of unexpected length, the channel
        // mask alone describes the data, and the default layouts supply the rest.
        bits = currentChannels;
        streamsLayout = kVertexStreamsDefault;
        channelsLayout = kVertexChannelsDefault;
    }

    // The layout is recomputed from the masks and formats; a description that does not make
    // sense, or bytes that do not match it, leave the vertex data empty.
    const bool layoutValid = ValidateReadLayout(bits, streamsLayout, channelsLayout) && vertexCount <= 0xFFFFFFu;
    if (layoutValid)
        ComputeLayout(bits, int(vertexCount), streamsLayout, channelsLayout);
    // m_DataSize belongs to this description only if ComputeLayout ran, so the validity test has
    // to come first.
    if (!layoutValid || storedDataSize != m_DataSize)
    {
        ErrorString(FormatString("Vertex data of %u vertices is invalid (%u bytes stored): the mesh has no vertices",
                                 vertexCount, storedDataSize));
        VertexData empty;
        Swap(empty);
        return;
    }
    AllocateData(m_DataSize);
    outReadBytes = true;
}

// Works channel by channel, stepping through both layouts with their own strides. Equal formats
// are copied, halves and bytes are widened to floats; any other pair is reported and leaves the
// destination channel unwritten. The two blocks must not overlap, and both must hold at least
// count vertices.
void ConvertChannels(int count, uint32_t channelMask, const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                     const uint8_t* sourceData, const StreamInfo* destinationStreams,
                     const ChannelInfo* destinationChannels, uint8_t* destinationData)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)))
            continue;
        const ChannelInfo& from = sourceChannels[c];
        const ChannelInfo& to = destinationChannels[c];
        if (!from.IsValid() || !to.IsValid())
            continue;
        const StreamInfo& fromStream = sourceStreams[from.stream];
        const StreamInfo& toStream = destinationStreams[to.stream];
        const uint8_t* source = sourceData + fromStream.offset + from.offset;
        uint8_t* destination = destinationData + toStream.offset + to.offset;
        const int common = std::min(from.dimension, to.dimension);
        if (from.format == to.format)
        {
            // Differing dimensions (only in stored data) copy the common components and zero the
            // rest, so a wider source never spills into the next channel.
            const int componentSize = GetChannelFormatSize(from.format);
            const size_t copyBytes = size_t(common) * componentSize;
            const size_t clearBytes = size_t(to.dimension - common) * componentSize;
            for (int i = 0; i < count; ++i)
            {
                std::memcpy(destination, source, copyBytes);
                if (clearBytes != 0)
                    std::memset(destination + copyBytes, 0, clearBytes);
                source += fromStream.stride;
                destination += toStream.stride;
            }
        }
        else if (from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat)
        {
            for (int i = 0; i < count; ++i)
            {
                // Components the source lacks stay 0, while surplus ones are ignored: a normal of
                // four halves read into three floats converts three values and writes 12 bytes.
                float values[4] = {0, 0, 0, 0};
                for (int k = 0; k < common; ++k)
                {
                    uint16_t half;
                    std::memcpy(&half, source + 2 * k, 2);
                    values[k] = HalfToFloat(half);
                }
                std::memcpy(destination, values, size_t(to.dimension) * 4);
                source += fromStream.stride;
                destination += toStream.stride;
            }
        }
        else if (from.format == kChannelFormatByte && to.format == kChannelFormatFloat)
        {
            // Bytes are unsigned: 0 maps to -1 and 255 to 1.
            for (int i = 0; i < count; ++i)
            {
                float values[4] = {0, 0, 0, 0};
                // No byte gives exactly 0: 127 becomes about -0.004 and 128 about 0.004.
                for (int k = 0; k < common; ++k)
                    values[k] = float(source[k]) / 255.0f * 2.0f - 1.0f;
                std::memcpy(destination, values, size_t(to.dimension) * 4);
                source += fromStream.stride;
                destination += toStream.stride;
            }
        }
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}

// The destination must already be laid out and allocated, and count must not exceed the vertex
// count of either side; nothing here checks that.
void CopyChannels(int count, uint32_t channelMask, const VertexData& source, VertexData& destination)
{
    ConvertChannels(count, channelMask, source.GetStreams(), source.GetChannels(), source.GetDataPtr(),
                    destination.GetStreams(), destination.GetChannels(), destination.GetDataPtr());
}
