#pragma once
// Vertex buffers of the OpenGL ES 2.0 device. Mesh buffers live in GL buffer objects (three,
// cycled, when a stream is rewritten often; small dynamic data on tile-based GPUs stays in
// client memory). Per-draw geometry goes through DynamicGLES2VBO: client memory on tile-based
// GPUs, rings of GL buffers elsewhere. Attribute locations are fixed for every program:
// position 0, colour 1, normal 2, texture coordinates 3 to 10.
#include <map>
#include <vector>

#include "Runtime/GfxDevice/opengles20/GLES20Functions.h"
#include "Runtime/Shaders/VBO.h"

class GfxDeviceGLES20;

// Binds vertex data to the attribute locations for the inputs the bindings feed; inputs whose
// default channel is in missingChannels are not fed.
void SetupVertexInputs(GfxDeviceGLES20& device, const ChannelAssigns& channels,
                       const uint8_t* const addresses[kShaderChannelCount], const int strides[kShaderChannelCount],
                       const int componentCounts[kShaderChannelCount], const GLenum types[kShaderChannelCount],
                       uint32_t missingChannels);


class GLES2VBO : public BufferedVBO
{
public:
    explicit GLES2VBO(GfxDeviceGLES20& device);
    ~GLES2VBO() override;

    void UploadVertices(const VertexBufferData& data) override;
    void UploadIndices(const IndexBufferData& data) override;
    void Draw(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, int topology, int firstVertex,
              int vertexCount) override;
    void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                         int firstVertex, int vertexEnd, int vertexCount) override;
    void Recreate() override;
    bool LockVertexStream(VertexStreamData& data, int stream) override;
    void UnlockVertexStream(int stream) override;
    // The buffer drawn now has no GL storage though the vertices belong in one.
    bool IsVertexBufferLost() const override;
    bool IsUsingSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool IsUsingSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetRuntimeMemorySize() const override { return 0; }
    // Deletes the GL objects.
    virtual void ReleaseBuffers();

private:
    using VertexArrayCache = std::map<uint32_t, GLuint>; // source channel mask → vertex array

    bool IsDynamic() const;
    void UpdateVertexBuffers(bool reallocate);
    void UpdateIndexBuffer();
    // Deletes the cached vertex arrays (deleteArrays false: they died with the context).
    void ClearVertexArrayCaches(bool deleteArrays);
    void DrawInternal(GLuint vertexBuffer, GLuint indexBuffer, const ChannelAssigns& channels, const void* indices,
                      int indexCount, int topology, int vertexCount, VertexArrayCache* cache);

    GfxDeviceGLES20& m_Device;
    ChannelInfo m_Channels[kShaderChannelCount]; // formats of the last upload
    const uint16_t* m_SourceIndices = nullptr;    // the caller's, not copied
    int m_IndexCount = 0;
    GLuint m_VertexBuffers[3] = {0, 0, 0};
    int m_CurrentBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int m_IndexBufferSize = 0;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    VertexArrayCache m_VertexArrays[2]; // draws with an index buffer, draws without
    bool m_AllowVertexArrays = true;    // off from the first lock of a dynamic stream
    bool m_VerticesInBuffer = false;
    bool m_IndicesInBuffer = false;
};

// A ring of GL buffers of one target, filled through a client staging block.
class DynamicBufferPool
{
public:
    DynamicBufferPool(GLenum target, size_t bufferSize, int bufferCount);
    ~DynamicBufferPool();

    void* Map(size_t bytes);
    // Uploads the staging block into the next buffer of the ring (bytes 0: the mapped size).
    void Unmap(size_t bytes);
    GLuint GetLastFilledBuffer() const { return m_LastFilled >= 0 ? m_Buffers[m_LastFilled] : 0; }
    size_t GetNextBufferSize() const { return m_Sizes[m_Next]; }
    // Makes the buffers anew after the GL context was lost.
    void Recreate();

private:
    void CreateBuffers();
    void Register(int index);
    void Unregister(int index);

    GLenum m_Target;
    std::vector<GLuint> m_Buffers;
    std::vector<size_t> m_Sizes;
    size_t m_InitialSize;
    int m_Next = 0;
    int m_LastFilled = -1;
    uint8_t* m_Staging = nullptr;
    size_t m_StagingCapacity = 0;
    size_t m_MappedBytes = 0;
};

class DynamicGLES2VBO : public DynamicVBO
{
public:
    static constexpr int kQuadIndexQuads = 16380;

    explicit DynamicGLES2VBO(GfxDeviceGLES20& device);
    ~DynamicGLES2VBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(int verticesWritten, int indicesWritten) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    void Recreate() override;

    // Memory for a buffer target that is drawn right after: the client block on tile-based
    // GPUs (unless forced), else a pool. Unmap answers the GL buffer that holds the data (0 for
    // client memory).
    void* MapSharedDynamicBuffer(GLenum target, size_t bytes, bool forceBuffer);
    GLuint UnmapSharedDynamicBuffer(size_t bytes, bool forceBuffer);

private:
    DynamicBufferPool* ChoosePool(DynamicBufferPool* small, DynamicBufferPool* large, size_t bytes) const;
    uint8_t* GrowClientBuffer(uint8_t*& buffer, size_t& capacity, size_t bytes);
    GLuint GetQuadIndexBuffer();

    GfxDeviceGLES20& m_Device;
    uint32_t m_ChunkChannels = 0; // 0: the committed chunk draws nothing
    int m_ChunkStride = 0;
    int m_ChunkVertices = 0;
    int m_ChunkIndices = 0;
    int m_ChunkMaxVertices = 0;
    int m_ChunkMaxIndices = 0;
    int m_ChunkRenderMode = 0;
    const uint8_t* m_ChannelAddresses[kShaderChannelCount] = {}; // client pointers or buffer offsets

    DynamicBufferPool* m_VertexPools[2] = {nullptr, nullptr}; // small, large
    DynamicBufferPool* m_IndexPools[2] = {nullptr, nullptr};
    DynamicBufferPool* m_CurrentVertexPool = nullptr;
    DynamicBufferPool* m_CurrentIndexPool = nullptr;
    DynamicBufferPool* m_PendingPool = nullptr; // of the shared map

    std::vector<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;
    uint8_t* m_ClientVertices = nullptr;
    size_t m_ClientVertexCapacity = 0;
    uint8_t* m_ClientIndices = nullptr;
    size_t m_ClientIndexCapacity = 0;
};
