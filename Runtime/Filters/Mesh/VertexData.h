#pragma once
// A mesh's vertex attributes: up to six channels interleaved into up to four streams, in one
// owned block of memory. Every stream starts on a 16-byte boundary; the block is 32-byte aligned
// with 16 spare bytes behind the data (vectorised readers may touch a few bytes past the end).
#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/SerializeTraits.h"

class Vector3f;
class ColorRGBA32;

enum VertexChannel
{
    kShaderChannelVertex = 0,
    kShaderChannelNormal = 1,
    kShaderChannelColor = 2,
    kShaderChannelTexCoord0 = 3,
    kShaderChannelTexCoord1 = 4,
    kShaderChannelTangent = 5,
    kShaderChannelCount = 6
};

enum VertexChannelMask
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
enum ChannelFormat
{
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

constexpr int kMaxVertexStreams = 4;

// Component size of a format: 4, 2, 4, 1 bytes; 0 for an unknown format.
int GetChannelFormatSize(int format);

struct ChannelInfo
{
    uint8_t stream = 0;
    uint8_t offset = 0;    // within the vertex of its stream
    uint8_t format = 0;
    uint8_t dimension = 0; // 0: the channel is absent
    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo&) const = default;

    DECLARE_SERIALIZE_NO_PPTR(ChannelInfo)
};

struct StreamInfo
{
    uint32_t channelMask = 0;
    uint32_t offset = 0;   // where the stream starts in the data
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;
    bool operator==(const StreamInfo&) const = default;

    DECLARE_SERIALIZE_NO_PPTR(StreamInfo)
};

// Which channels go into which stream.
struct VertexStreamsLayout
{
    uint32_t channelMasks[kMaxVertexStreams];
};

// The (format, dimension) of each channel.
struct VertexChannelsLayout
{
    struct Channel
    {
        uint8_t format;
        uint8_t dimension;
    };
    Channel channels[kShaderChannelCount];
};

// All channels in stream 0.
extern const VertexStreamsLayout kVertexStreamsDefault;
// Stream 0 holds what CPU skinning rewrites (position, normal, tangent), stream 1 the rest.
extern const VertexStreamsLayout kVertexStreamsSkinned;
extern const VertexChannelsLayout kVertexChannelsDefault;
extern const VertexChannelsLayout kVertexChannelsCompressed;
extern const VertexChannelsLayout kVertexChannelsCompressedAggressive;

// A pointer to one channel element of a vertex and the stride to the next vertex.
template <class T>
class StrideIterator
{
public:
    StrideIterator() = default;
    StrideIterator(void* pointer, int stride) : m_Pointer(static_cast<uint8_t*>(pointer)), m_Stride(stride) {}

    T& operator*() const { return *reinterpret_cast<T*>(m_Pointer); }
    T* operator->() const { return reinterpret_cast<T*>(m_Pointer); }
    T& operator[](size_t index) const { return *reinterpret_cast<T*>(m_Pointer + index * size_t(m_Stride)); }
    StrideIterator& operator++()
    {
        m_Pointer += m_Stride;
        return *this;
    }
    bool operator==(const StrideIterator& other) const { return m_Pointer == other.m_Pointer; }
    bool IsNull() const { return m_Pointer == nullptr; }
    uint8_t* GetPointer() const { return m_Pointer; }
    int GetStride() const { return m_Stride; }

private:
    uint8_t* m_Pointer = nullptr;
    int m_Stride = 0;
};

class VertexData
{
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData&) = delete;
    VertexData& operator=(const VertexData&) = delete;

    // Fills channels, streams, counts and sizes for the layouts; the data pointer is untouched.
    void ComputeLayout(uint32_t channelMask, int vertexCount, const VertexStreamsLayout& streams,
                       const VertexChannelsLayout& channels);
    // Changes the count and the channel set, keeping the vertices and channels that survive.
    // New vertices and new channels hold whatever the memory held.
    void Resize(int vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                const VertexChannelsLayout& channels);
    // Frees the bytes, keeping the description.
    void FreeData();
    void Swap(VertexData& other);
    // A deep copy of another vertex data (layout and bytes).
    void CopyFrom(const VertexData& other);

    bool HasChannel(int channel) const { return m_Channels[channel].IsValid(); }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return m_Channels; }
    const StreamInfo& GetStream(int stream) const { return m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return m_Streams; }
    uint32_t GetChannelMask() const { return m_CurrentChannels; }
    int GetVertexCount() const { return int(m_VertexCount); }
    uint32_t GetVertexSize() const { return m_VertexSize; }
    size_t GetDataSize() const { return m_DataSize; }
    uint8_t* GetDataPtr() { return m_Data; }
    const uint8_t* GetDataPtr() const { return m_Data; }
    // The channel's first vertex and the step to the next; null and 0 when it is absent.
    void GetChannel(int channel, const uint8_t*& pointer, int& stride) const;

    void GetStreamMasks(VertexStreamsLayout& out) const;
    void GetChannelFormats(VertexChannelsLayout& out) const;
    bool ConformsToStreamsLayout(const VertexStreamsLayout& layout) const;
    bool ConformsToChannelsLayout(const VertexChannelsLayout& layout) const;

    // Null iterators when the channel is absent.
    template <class T>
    StrideIterator<T> MakeStrideIterator(int channel) const
    {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid() || m_Data == nullptr)
            return StrideIterator<T>();
        const StreamInfo& stream = m_Streams[info.stream];
        return StrideIterator<T>(m_Data + stream.offset + info.offset, stream.stride);
    }
    template <class T>
    StrideIterator<T> MakeEndIterator(int channel) const
    {
        StrideIterator<T> begin = MakeStrideIterator<T>(channel);
        if (begin.IsNull())
            return begin;
        return StrideIterator<T>(begin.GetPointer() + size_t(begin.GetStride()) * m_VertexCount, begin.GetStride());
    }

    DECLARE_SERIALIZE_NO_PPTR(VertexData)

private:
    void AllocateData(size_t dataSize);
    // Checks a description read from a file before it sizes anything; false is reported.
    bool ValidateReadLayout(uint32_t channelMask, const VertexStreamsLayout& streams,
                            const VertexChannelsLayout& channels) const;

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;     // sum of the stream strides
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;

    void ReadFromTransfer(uint32_t currentChannels, uint32_t vertexCount, const ChannelInfo* channels, int channelCount,
                          const StreamInfo* streams, int streamCount, uint32_t storedDataSize, bool& outReadBytes);
};

// Copies (or widens) the first count vertices of the masked channels from one layout into another.
void ConvertChannels(int count, uint32_t channelMask, const StreamInfo* sourceStreams, const ChannelInfo* sourceChannels,
                     const uint8_t* sourceData, const StreamInfo* destinationStreams,
                     const ChannelInfo* destinationChannels, uint8_t* destinationData);
void CopyChannels(int count, uint32_t channelMask, const VertexData& source, VertexData& destination);

// IEEE 754 half to single precision, bit for bit.
float HalfToFloat(uint16_t half);

template <class TransferFunction>
void ChannelInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(stream, "stream");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(format, "format");
    transfer.Transfer(dimension, "dimension");
}

template <class TransferFunction>
void StreamInfo::Transfer(TransferFunction& transfer)
{
    // The stored order puts the two bytes before the 16-bit field.
    transfer.Transfer(channelMask, "channelMask");
    transfer.Transfer(offset, "offset");
    transfer.Transfer(stride, "stride");
    transfer.Transfer(dividerOp, "dividerOp");
    transfer.Transfer(frequency, "frequency");
}

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    uint32_t currentChannels = m_CurrentChannels;
    uint32_t vertexCount = m_VertexCount;
    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    if constexpr (TransferFunction::IsWriting())
    {
        channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        streams.assign(m_Streams, m_Streams + kMaxVertexStreams);
        for (StreamInfo& stream : streams)
            stream.frequency = stream.dividerOp = 0;
    }
    transfer.Transfer(currentChannels, "m_CurrentChannels", kHideInEditorMask);
    transfer.Transfer(vertexCount, "m_VertexCount", kHideInEditorMask);
    transfer.Transfer(channels, "m_Channels", kHideInEditorMask);
    transfer.Transfer(streams, "m_Streams", kHideInEditorMask);

    unsigned dataSize = m_DataSize;
    transfer.TransferTypeless(&dataSize, "m_DataSize", kHideInEditorMask);
    if constexpr (TransferFunction::IsReading())
    {
        bool readBytes = false;
        ReadFromTransfer(currentChannels, vertexCount, channels.data(), int(channels.size()), streams.data(),
                         int(streams.size()), dataSize, readBytes);
        // A rejected layout skips the stored bytes.
        transfer.TransferTypelessData(dataSize, readBytes ? m_Data : nullptr);
    }
    else
        transfer.TransferTypelessData(dataSize, m_Data);
}
