#pragma once
// The two vertex buffers every draw goes through. VBO holds the vertices and indices of one
// mesh and draws ranges of it; DynamicVBO (one per device) lends chunks of memory for geometry
// built anew for each draw. Both are made by the graphics device and implemented per device.
#include <cstddef>
#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"

class ChannelAssigns;

// Byte size, dimension and format of each channel where vertices are laid out without a mesh
// (dynamic chunks, batches): 12/3 float, 12/3 float, 4/1 colour, 8/2, 8/2, 16/4 float.
int GetDefaultVertexChannelSize(int channel);
int GetDefaultVertexChannelDimension(int channel);
int GetDefaultChannelFormat(int channel);
// Sum of the default sizes of the channels in the mask: the stride of a chunk or batch vertex.
int GetDefaultVertexStride(uint32_t channelMask);

// The argument of UploadVertices: the mesh's layout; the buffer copies and keeps no pointer.
struct VertexBufferData
{
    ChannelInfo channels[kShaderChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    const uint8_t* buffer = nullptr;
    size_t bufferSize = 0;
    int vertexCount = 0;
};

// The argument of UploadIndices; the buffer keeps the pointer, so the caller keeps the indices.
struct IndexBufferData
{
    const uint16_t* indices = nullptr;
    int count = 0;
    uint32_t topologyMask = 0; // bit t set when some submesh uses topology t
};

// What LockVertexStream maps: vertexCount vertices, stride bytes apart, from buffer.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    int stride = 0;
    int vertexCount = 0;
};

// The device's list of live buffers is made of these links (circular, with a head node).
struct VBOListLink
{
    VBOListLink* prev = nullptr;
    VBOListLink* next = nullptr;
    bool IsInList() const { return next != nullptr; }
    void RemoveFromList()
    {
        if (!IsInList())
            return;
        prev->next = next;
        next->prev = prev;
        prev = next = nullptr;
    }
};

enum VertexStreamMode
{
    kStreamModeStatic = 0,
    kStreamModeWritable = 1, // rewritten by its owner now and then
    kStreamModeDynamic = 2, // rewritten often
};

class VBO : public VBOListLink
{
public:
    virtual ~VBO() { RemoveFromList(); }

    virtual void UploadVertices(const VertexBufferData& data) = 0;
    virtual void UploadIndices(const IndexBufferData& data) = 0;
    // firstIndexByte is a byte offset into the index data.
    virtual void Draw(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, int topology,
                      int firstVertex, int vertexCount) = 0;
    // Draws the caller's indices; firstVertex and vertexEnd describe the range they use.
    virtual void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, int indexCount,
                                 int topology, int firstVertex, int vertexEnd, int vertexCount) = 0;
    // Rebuilds the GL objects from what the buffer kept, after the GL context was lost.
    virtual void Recreate() {}
    // Only streams whose mode is not static can be locked.
    virtual bool LockVertexStream(VertexStreamData& data, int stream) = 0;
    virtual void UnlockVertexStream(int stream) = 0;
    virtual bool IsVertexStreamLocked(int stream) const { return m_StreamLocked[stream]; }
    virtual bool IsVertexBufferLost() const = 0;
    virtual bool IsIndexBufferLost() const { return false; }
    virtual bool IsUsingSourceVertices() const { return false; }
    virtual bool IsUsingSourceIndices() const { return false; }
    virtual void UnloadSourceVertices() {}
    virtual void SetGpuSkinningAllowed(bool allowed) {}
    virtual void SetVertexStreamUsage(int stream, int mode) { m_StreamModes[stream] = uint8_t(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    virtual void UseForGpuSkinning() {}

protected:
    StreamInfo m_Streams[kMaxVertexStreams];    // layout of the last upload, as the caller gave it
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    bool m_StreamLocked[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
};

// A VBO that keeps a packed CPU copy of the vertex data: the streams one after another, each
// starting on a 16-byte boundary. Device buffers upload from it and draw from it when their
// vertices are not in GL buffers.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    bool LockVertexStream(VertexStreamData& data, int stream) override;
    void UnlockVertexStream(int stream) override { m_StreamLocked[stream] = false; }
    void UnloadSourceVertices() override;
    int GetRuntimeMemorySize() const override { return int(m_AllocatedSize); }

    // The channel's first vertex in the copy and the stride; null and 0 when it is absent.
    void GetChannelDataAndStride(int channel, const uint8_t*& data, int& stride) const;
    // The same position as an offset from the start of the copy (its place in a GL buffer).
    size_t GetChannelOffset(int channel) const;
    const uint8_t* GetVertexData() const { return m_VertexData; }
    size_t GetVertexDataSize() const { return m_VertexDataSize; }
    int GetVertexCount() const { return m_VertexCount; }

protected:
    // Makes the copy from the caller's data; false (copy unchanged) when a stream of the data
    // reaches past the caller's buffer.
    bool BufferAllVertexData(const VertexBufferData& data);

    ChannelInfo m_BufferedChannels[kShaderChannelCount];
    StreamInfo m_BufferedStreams[kMaxVertexStreams];
    uint8_t* m_VertexData = nullptr;
    size_t m_VertexDataSize = 0; // used bytes
    int m_VertexCount = 0;
    size_t m_AllocatedSize = 0;
};

// Indices drawing quadCount quads of four vertices each as two triangles: v+1, v+2, v, v+2, v+3, v.
void FillQuadIndices(uint16_t* indices, int quadCount);

// Converts quads (four indices each) to triangles i0 i1 i2, i0 i2 i3: as many quads as both
// quadCount and the destination's byte size allow. Answers the end of what it wrote.
uint16_t* QuadsToTriangles(const uint16_t* quads, int quadCount, uint16_t* destination, size_t destinationBytes);

// Render modes of a chunk.
enum DynamicVBORenderMode
{
    kDrawIndexedTriangles = 0,
    kDrawTriangleStrip = 1,     // without indices
    kDrawQuads = 2,             // four vertices per quad, without indices
    kDrawIndexedTriangleStrip = 3,
};

// One chunk is lent at a time: GetChunk, write at most the requested vertices (and indices in
// the indexed modes), ReleaseChunk with the counts written, DrawChunk. The memory is valid only
// until ReleaseChunk. Chunk vertices are interleaved in channel order with the default sizes.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    // False when no memory could be mapped; the caller then draws nothing.
    virtual bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode,
                          void** outVertices, void** outIndices) = 0;
    virtual void ReleaseChunk(int verticesWritten, int indicesWritten) = 0;
    virtual void DrawChunk(const ChannelAssigns& channels) = 0;
    virtual void Recreate() {}
};
