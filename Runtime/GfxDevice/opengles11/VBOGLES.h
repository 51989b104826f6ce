#pragma once
// Vertex buffers of the OpenGL ES 1.x device. A mesh's vertices live in one GL array buffer
// (a mesh with a dynamic stream draws from its CPU copy, except on Adreno); indices always come
// from the source mesh. Per-draw geometry is drawn from client memory.
#include <map>

#include "Runtime/GfxDevice/opengles11/GLES11Functions.h"
#include "Runtime/Shaders/VBO.h"

class GfxDeviceGLES;

// Feeds the client arrays for the inputs the bindings read; inputs whose default channel is in
// missingChannels stay off. Units generating coordinates get positions or normals instead.
void SetupVertexArrays(GfxDeviceGLES& device, const ChannelAssigns& channels,
                       const uint8_t* const addresses[kShaderChannelCount], const int strides[kShaderChannelCount],
                       const int componentCounts[kShaderChannelCount], const GLenum types[kShaderChannelCount],
                       uint32_t missingChannels);

class GLESVBO : public BufferedVBO
{
public:
    explicit GLESVBO(GfxDeviceGLES& device);
    ~GLESVBO() override;

    void UploadVertices(const VertexBufferData& data) override;
    void UploadIndices(const IndexBufferData& data) override;
    void Draw(const ChannelAssigns& channels, uint32_t firstIndexByte, int indexCount, int topology, int firstVertex,
              int vertexCount) override;
    void DrawWithIndices(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                         int firstVertex, int vertexEnd, int vertexCount) override;
    void Recreate() override;
    void UnlockVertexStream(int stream) override;
    bool IsVertexBufferLost() const override { return m_Buffer == 0 && !HasDynamicStream(); }
    bool IsUsingSourceVertices() const override { return false; }
    bool IsUsingSourceIndices() const override { return true; }
    void ReleaseBuffers();
    GLuint GetGLBuffer() const { return m_Buffer; }

private:
    bool HasDynamicStream() const;
    void UploadBuffer(bool countUpload);
    void DropVertexArrays();
    void DrawInternal(const ChannelAssigns& channels, const uint16_t* indices, int indexCount, int topology,
                      int vertexCount);

    GfxDeviceGLES& m_Device;
    ChannelInfo m_Channels[kShaderChannelCount];
    const uint16_t* m_SourceIndices = nullptr; // the mesh's, not copied
    int m_IndexCount = 0;
    uint32_t m_TopologyMask = 0;
    GLuint m_Buffer = 0;
    std::map<uint32_t, GLuint> m_VertexArrays; // channel mask → vertex array object
};

class DynamicGLESVBO : public DynamicVBO
{
public:
    static constexpr int kQuadIndexQuads = 16380;

    explicit DynamicGLESVBO(GfxDeviceGLES& device);
    ~DynamicGLESVBO() override;

    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override;
    void ReleaseChunk(int verticesWritten, int indicesWritten) override;
    void DrawChunk(const ChannelAssigns& channels) override;
    size_t GetVertexCapacity() const { return m_VertexCapacity; }
    // The vertex memory a chunk needs: stride x vertices (8 for none), kept a multiple of 8 bytes.
    static size_t ChunkVertexBytes(int stride, int maxVertices);

private:
    GfxDeviceGLES& m_Device;
    const uint8_t* m_ChannelAddresses[kShaderChannelCount] = {};
    uint16_t* m_QuadIndices = nullptr;
    uint8_t* m_Vertices = nullptr;
    size_t m_VertexCapacity = 32768;
    uint16_t* m_Indices = nullptr;
    size_t m_IndexCapacity = 8096;
    int m_RenderMode = 0;
    uint32_t m_ChunkChannels = 0;
    int m_ChunkStride = 0;
    int m_ChunkVertices = 0;
    int m_ChunkIndices = 0;
    int m_ChunkMaxVertices = 0;
    int m_ChunkMaxIndices = 0;
    bool m_Lent = false;
};
