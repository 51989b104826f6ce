// The mesh's device side: how it describes itself to vertex buffers, its shared buffer, the
// completion of a load and the release of device resources.
#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshIDAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/VBO.h"

// Adds a white colour channel when a shader wants colours the mesh lacks. It needs the vertex
// bytes in memory, so once they are freed it does nothing.
void Mesh::AddWhiteColorsIfRequested(uint32_t wantedChannels)
{
    if (m_VertexData.GetDataPtr() == nullptr || !(wantedChannels & kShaderChannelsColor) ||
        m_VertexData.HasChannel(kShaderChannelColor))
        return;
    ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask() | kShaderChannelsColor);
    // The iterator is made after the resize, which re-lays the vertex data.
    StrideIterator<ColorRGBA32> colors = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    for (int i = 0; i < GetVertexCount(); ++i)
        colors[i] = ColorRGBA32(255, 255, 255, 255);
}

void Mesh::GetVertexBufferData(VertexBufferData& out, uint32_t wantedChannels)
{
    // Must run before the layout is copied, since adding colours changes channels, streams and
    // data size.
    AddWhiteColorsIfRequested(wantedChannels);
    std::copy(m_VertexData.GetChannels(), m_VertexData.GetChannels() + kShaderChannelCount, out.channels);
    std::copy(m_VertexData.GetStreams(), m_VertexData.GetStreams() + kMaxVertexStreams, out.streams);
    // Shaders asking for the second texture coordinates of a mesh without them read the first.
    if ((wantedChannels & kShaderChannelsTexCoord1) && !m_VertexData.HasChannel(kShaderChannelTexCoord1) &&
        m_VertexData.HasChannel(kShaderChannelTexCoord0))
    {
        out.channels[kShaderChannelTexCoord1] = out.channels[kShaderChannelTexCoord0];
        out.streams[out.channels[kShaderChannelTexCoord0].stream].channelMask |= kShaderChannelsTexCoord1;
    }
    // The description borrows the mesh's own bytes, so it holds only until the vertex data is
    // resized or freed.
    out.buffer = m_VertexData.GetDataPtr();
    out.bufferSize = m_VertexData.GetDataSize();
    out.vertexCount = GetVertexCount();
}

void Mesh::GetIndexBufferData(IndexBufferData& out) const
{
    out.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
    out.count = int(m_IndexBuffer.size() / 2);
    // One bit per topology in use: submeshes of topology 0 and 2 give 1 | 4 = 5.
    out.topologyMask = 0;
    for (const SubMesh& submesh : m_SubMeshes)
        if (submesh.topology >= 0 && submesh.topology < 32)
            out.topologyMask |= 1u << submesh.topology;
}

// Brings the shared buffer up to date, uploading vertices and indices separately and only where
// needed. Without indices it deletes the buffer instead.
void Mesh::UpdateSharedVBO(uint32_t channels)
{
    if (!HasIndices())
    {
        if (m_VBO != nullptr)
            GetGfxDevice().DeleteVBO(m_VBO);
        m_VBO = nullptr;
        return;
    }
    if (m_VBO == nullptr)
        m_VBO = GetGfxDevice().CreateVBO();
    if (m_VBO == nullptr)
        return;
    // The channel set only grows here: a buffer holding mask 1 that is asked for 4 is filled with
    // 5, so earlier users keep their channels.
    const uint32_t all = channels | m_ChannelsInVBO;
    if (m_VerticesDirty || all != m_ChannelsInVBO)
    {
        if (m_IsDynamic)
            m_VBO->SetVertexStreamUsage(0, kStreamModeDynamic);
        VertexBufferData data;
        GetVertexBufferData(data, all);
        m_VBO->UploadVertices(data);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexBufferData data;
        GetIndexBufferData(data);
        m_VBO->UploadIndices(data);
    }
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_ChannelsInVBO = all;
}

VBO* Mesh::GetSharedVBO(uint32_t wantedChannels)
{
    const uint32_t all = m_ChannelsInVBO | wantedChannels;
    // This path can upload from memory. A missing buffer also comes here, whatever the flags,
    // because it has to be created first.
    if (m_IsReadable || m_KeepVertices || m_VBO == nullptr)
    {
        // A dynamic buffer whose contents were lost is filled again even though the mesh itself
        // did not change.
        if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsVertexBufferLost())
            m_VerticesDirty = true;
        if (all != m_ChannelsInVBO || m_VerticesDirty || m_IndicesDirty)
            UpdateSharedVBO(wantedChannels);
    }
    else if (all != m_ChannelsInVBO)
    {
        // The bytes live only in the buffer: it learns the wider channel set without new bytes.
        VertexBufferData data;
        GetVertexBufferData(data, all);
        data.buffer = nullptr;
        m_VBO->UploadVertices(data);
        m_ChannelsInVBO = all;
    }
    return HasIndices() ? m_VBO : nullptr;
}

// Fills a buffer the caller owns; the shared buffer's dirty flags and channel mask stay as they
// are. Indices held only by the shared buffer cannot be copied, so that case returns false.
bool Mesh::UploadToVBO(uint32_t wantedChannels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    GetVertexBufferData(vertices, wantedChannels);
    vbo.UploadVertices(vertices);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    vbo.UploadIndices(indices);
    return true;
}

void Mesh::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ClearBoneCaches();
    m_CollisionMesh.FinishLoad(awakeMode);
    ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask());

    const bool freeable = !m_IsReadable && m_Skin.empty();
    uint32_t channels = m_VertexData.GetChannelMask();
    // White colours cannot be added after the vertex bytes are freed, so they are put in before
    // the upload.
    if (freeable && !m_KeepVertices)
        channels |= kShaderChannelsColor;
    // Skinned meshes get no shared buffer here; GetSharedVBO creates it on first request.
    if (m_Skin.empty() && IsGfxDeviceCreated())
        UpdateSharedVBO(channels);
    if (freeable && m_VBO != nullptr)
    {
        // Bytes are freed only when the buffer no longer reads from them. Without a buffer nothing
        // is freed, as memory then holds the sole copy.
        if (!m_KeepVertices && !m_VBO->IsUsingSourceVertices())
        {
            m_VertexData.FreeData();
            m_VBO->UnloadSourceVertices();
        }
        if (!m_KeepIndices && !m_VBO->IsUsingSourceIndices() && !m_IndexBuffer.empty())
        {
            m_IndexBuffer.clear();
            // clear() alone keeps the capacity, so the memory would not be returned.
            m_IndexBuffer.shrink_to_fit();
            // Keeps HasIndices() true; otherwise the next UpdateSharedVBO would delete the buffer
            // holding the last copy.
            m_IndicesOnlyInVBO = true;
        }
    }
    // A mesh that is awakened again keeps its ID.
    if (m_MeshID == 0)
        m_MeshID = GetMeshIDAllocator().Allocate();
}

bool Mesh::ReleaseResources()
{
    WaitOnDeviceFence();
    // Users are told while the collision meshes and the buffer still exist.
    SendMessageToUsers(kOnDidModifyMeshDelete);
    for (UserNode* node = m_IntermediateUsers.first(); node != m_IntermediateUsers.end();)
    {
        // The successor is read first because removal unlinks the node.
        UserNode* next = node->GetNext();
        node->RemoveFromList();
        node = next;
    }
    m_CollisionMesh.Release();
    if (m_VBO != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    m_IndicesOnlyInVBO = false;
    m_ChannelsInVBO = 0;
    // Marks everything for upload, so a buffer created later is filled completely.
    m_VerticesDirty = m_IndicesDirty = true;
    return true;
}
