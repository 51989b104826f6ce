/*
 * Holds a mesh's vertex channels, 16-bit indices and submesh ranges in main memory, lets callers
 * edit them, and derives triangle lists, bounds, normals and bone data from them. An edit through
 * SetVertices or SetChannel waits for the device fence, resizes the vertex block if its count,
 * channels or layout change, writes the values and ends in SetChannelsDirty, which flags the
 * change and messages the mesh's users. Submesh index ranges lie back to back in one byte buffer,
 * so SetTriangles moves the later ranges when one changes size. Bone data is computed on first
 * request and kept until an edit clears it.
 */
#include "Runtime/Filters/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/MeshIDAllocator.h"
#include "Runtime/Filters/Mesh/TriangleStripper.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Mesh, false)

int GetPrimitiveCount(int indexCount, int topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return indexCount / 3;
    // The first triangle takes three indices and each further one adds a triangle, so 5 indices
    // give 3. The clamp keeps a strip of 0 or 1 indices at zero instead of a negative count.
    case kPrimitiveTriangleStrip: return std::max(indexCount - 2, 0);
    // Counts triangles, two for each complete quad: 10 indices give (10 / 4) * 2 = 4, and the two
    // left over are dropped.
    case kPrimitiveQuads: return (indexCount / 4) * 2;
    case kPrimitiveLines: return indexCount / 2;
    case kPrimitiveLineStrip: return std::max(indexCount - 1, 0);
    case kPrimitivePoints: return indexCount;
    default: return 0;
    }
}

namespace
{
// An AABB is stored as centre and half size: corners (0, 0, 0) and (4, 2, 2) give centre (2, 1, 1)
// and extent (2, 1, 1).
AABB BoundsOfMinMax(const Vector3f& minimum, const Vector3f& maximum)
{
    return AABB((maximum + minimum) * 0.5f, (maximum - minimum) * 0.5f);
}
}

Mesh::Mesh(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    // One submesh exists from the start, so SetTriangles can fill submesh 0 without a call to
    // SetSubMeshCount first.
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    Mesh::ReleaseResources();
    if (m_MeshID != 0)
        GetMeshIDAllocator().Free(m_MeshID);
    // The nodes belong to the users and may outlive the mesh, so each is unlinked here; otherwise
    // it would stay linked to a list that no longer exists. Removing a node changes the front,
    // hence the fresh read on every pass.
    while (UserNode* node = m_Users.front())
        node->RemoveFromList();
    while (UserNode* node = m_IntermediateUsers.front())
        node->RemoveFromList();
}

void Mesh::InitializeClass() {}

// Drops what was derived from m_Skin. Empty vectors and a maximum of -1 mean "not computed yet" to
// the getters, which rebuild on the next request.
void Mesh::ClearBoneCaches()
{
    m_BonesBounds.clear();
    m_TwoBoneSkin.clear();
    m_OneBoneSkin.clear();
    m_MaxBoneIndex = -1;
}

// The layout depends on whether there are influences or blend shapes, so code that adds or removes
// either has to pass through ResizeVerticesForCurrentLayout afterwards to rearrange the existing
// vertices.
const VertexStreamsLayout& Mesh::GetStreamsLayout() const
{
    return !m_Skin.empty() || HasBlendShapes() ? kVertexStreamsSkinned : kVertexStreamsDefault;
}

const VertexChannelsLayout& Mesh::GetChannelsLayout() const
{
    // Both compressed layouts need half-float vertex support. Without it the default layout is
    // used even when m_StreamCompression is set, so that setting alone does not tell how the data
    // is stored.
    if (gGraphicsCaps.hasVertexHalfFloat)
    {
        if (m_StreamCompression == 1)
            return kVertexChannelsCompressed;
        if (m_StreamCompression == 2)
            return kVertexChannelsCompressedAggressive;
    }
    return kVertexChannelsDefault;
}

// Blocks until work that was handed to the device with this mesh's memory has finished. Methods
// call it before they write to or reallocate that memory. The flag is cleared afterwards, so
// repeated calls within one edit cost nothing.
void Mesh::WaitOnDeviceFence()
{
    if (!m_DeviceFencePending)
        return;
    if (IsGfxDeviceCreated())
        GetGfxDevice().WaitOnCPUFence(m_DeviceFence);
    m_DeviceFencePending = false;
}

void Mesh::SendMessageToUsers(const MessageIdentifier& message)
{
    // A user may leave the list while it handles the message.
    for (UserNode* node = m_Users.first(); node != m_Users.end();)
    {
        UserNode* next = node->GetNext();
        MessageData data;
        if (node->GetData() != nullptr)
            SendMessageToObject(*node->GetData(), message, data);
        node = next;
    }
}

// The last step of an edit. The vertex flag and the index flag are set separately, and collision
// data and bone boxes are dropped only when positions or indices changed. A call with 0 and false
// sets no flag and just messages the users.
void Mesh::SetChannelsDirty(uint32_t changedChannels, bool indicesChanged)
{
    if (changedChannels != 0)
        m_VerticesDirty = true;
    if (indicesChanged)
    {
        // New indices replace whatever only the buffer held.
        m_IndicesDirty = true;
        m_IndicesOnlyInVBO = false;
    }
    if ((changedChannels & kShaderChannelsVertex) || indicesChanged)
    {
        m_CollisionMesh.MarkDirty();
        m_BonesBounds.clear();
    }
    SendMessageToUsers(kOnDidModifyMesh);
}

void Mesh::NotifyBoundsChanged()
{
    SendMessageToUsers(kOnDidModifyMeshBounds);
}

// Reallocates only if the count, the channel set or either layout differs, so it is cheap to call
// when nothing changed. Iterators and pointers into the vertex data must be taken again
// afterwards. The result holds the channels that were requested but not present before, whose
// contents the caller still has to supply.
uint32_t Mesh::ResizeVertices(int vertexCount, uint32_t channelMask, const VertexStreamsLayout& streams,
                              const VertexChannelsLayout& channels)
{
    const uint32_t oldChannels = m_VertexData.GetChannelMask();
    if (vertexCount != m_VertexData.GetVertexCount() || channelMask != oldChannels ||
        !m_VertexData.ConformsToStreamsLayout(streams) || !m_VertexData.ConformsToChannelsLayout(channels))
    {
        WaitOnDeviceFence();
        m_VertexData.Resize(vertexCount, channelMask, streams, channels);
        // Keeps one influence per vertex. Added vertices get a value-initialised influence, with
        // all weights zero. An empty skin stays empty, because a non-empty one would select the
        // skinned streams.
        if (!m_Skin.empty())
            m_Skin.resize(size_t(vertexCount), BoneInfluence{});
    }
    return channelMask & ~oldChannels;
}

uint32_t Mesh::ResizeVerticesForCurrentLayout(int vertexCount, uint32_t channelMask)
{
    return ResizeVertices(vertexCount, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

// Checks the indices of all submeshes at once, as they share one buffer. An empty buffer passes
// for any count.
bool Mesh::IndicesBelow(int vertexCount) const
{
    const size_t count = m_IndexBuffer.size() / 2;
    for (size_t i = 0; i < count; ++i)
    {
        UInt16 index;
        std::memcpy(&index, &m_IndexBuffer[2 * i], 2);
        if (index >= vertexCount)
            return false;
    }
    return true;
}

void Mesh::SetVertices(const Vector3f* vertices, int count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxVertexCount)
    {
        ErrorStringObject("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    if (count < 0 || (count > 0 && vertices == nullptr))
        return;
    const int oldCount = GetVertexCount();
    // Shrinking is refused while a triangle still uses one of the vertices to be removed. To
    // replace a mesh by a smaller one, callers clear it or set its triangles first.
    if (count < oldCount && !IndicesBelow(count))
    {
        ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced "
                          "by the triangles array.",
                          GetInstanceID());
        return;
    }
    // Needed even though ResizeVertices waits too: with an unchanged count there is no resize, and
    // the positions are overwritten in place.
    WaitOnDeviceFence();
    if (count != oldCount)
    {
        const uint32_t oldChannels = m_VertexData.GetChannelMask();
        ResizeVerticesForCurrentLayout(count, oldChannels | kShaderChannelsVertex);
        // Only growth of a mesh that already had vertices and other channels needs filling. Going
        // from 4 to 6 vertices fills entries 4 and 5, and the loop after it writes the positions.
        if (oldCount != 0 && count > oldCount && (oldChannels & ~uint32_t(kShaderChannelsVertex)) != 0)
        {
            // New vertices get neutral values in the other channels.
            const VertexData& data = m_VertexData;
            for (int i = oldCount; i < count; ++i)
            {
                if (data.HasChannel(kShaderChannelNormal))
                    data.MakeStrideIterator<Vector3f>(kShaderChannelNormal)[i] = Vector3f(0, 0, 0);
                if (data.HasChannel(kShaderChannelColor))
                    data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor)[i] = ColorRGBA32(255, 255, 255, 255);
                if (data.HasChannel(kShaderChannelTexCoord0))
                    data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[i] = Vector2f(0, 0);
                if (data.HasChannel(kShaderChannelTangent))
                    data.MakeStrideIterator<Vector4f>(kShaderChannelTangent)[i] = Vector4f(0, 0, 0, 0);
                if (data.HasChannel(kShaderChannelTexCoord1))
                    data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1)[i] =
                        data.HasChannel(kShaderChannelTexCoord0) ? data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0)[i]
                                                                : Vector2f(0, 0);
            }
        }
    }
    // Taken after the resize, which may have moved the vertex block.
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (int i = 0; i < count; ++i)
        positions[i] = vertices[i];
    SetChannelsDirty(kShaderChannelsVertex, false);
    // With an unchanged count the old bounds stay, so per-frame edits don't pay for a scan. A
    // caller that moves vertices far enough to matter calls RecalculateBounds itself.
    if (count != oldCount)
        RecalculateBounds();
}

// Shared by the normal, tangent, uv and colour setters. T has to match the element type of the
// channel, since the values are written through a typed iterator. The name serves only the error
// message.
template <class T>
void Mesh::SetChannel(int channel, const char* name, const T* values, int count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnDeviceFence();
    const uint32_t bit = 1u << channel;
    // A null array or a count of 0 means "remove this channel", handled in the else branch by
    // resizing without its bit. A count that differs from the vertex count is reported and changes
    // nothing.
    if (values != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                           "Mesh.vertices array.",
                                           name),
                              GetInstanceID());
            return;
        }
        ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask() | bit);
        StrideIterator<T> destination = m_VertexData.MakeStrideIterator<T>(channel);
        for (int i = 0; i < count; ++i)
            destination[i] = values[i];
    }
    else
        ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask() & ~bit);
    SetChannelsDirty(bit, false);
}

void Mesh::SetNormals(const Vector3f* normals, int count)
{
    SetChannel(kShaderChannelNormal, "normals", normals, count);
}

void Mesh::SetTangents(const Vector4f* tangents, int count)
{
    SetChannel(kShaderChannelTangent, "tangents", tangents, count);
}

void Mesh::SetUV(int uvIndex, const Vector2f* uvs, int count)
{
    if (uvIndex == 0)
        SetChannel(kShaderChannelTexCoord0, "uv", uvs, count);
    else if (uvIndex == 1)
        SetChannel(kShaderChannelTexCoord1, "uv2", uvs, count);
}

void Mesh::SetColors32(const ColorRGBA32* colors, int count)
{
    SetChannel(kShaderChannelColor, "colors", colors, count);
}

// Converts to byte colours first, because the colour channel holds ColorRGBA32. A null array is
// passed on as null, so that it still removes the channel.
void Mesh::SetColors(const ColorRGBAf* colors, int count)
{
    std::vector<ColorRGBA32> bytes;
    if (colors != nullptr)
    {
        // The clamp comes before the cast, as a negative count turned into size_t would ask for an
        // enormous reservation.
        bytes.reserve(size_t(std::max(count, 0)));
        for (int i = 0; i < count; ++i)
            bytes.emplace_back(colors[i]);
    }
    SetColors32(colors != nullptr ? bytes.data() : nullptr, count);
}

// Sets one influence per vertex, or removes the skin when count is 0. A wrong count or a null
// array returns false and leaves m_Skin as it was; only the caches are dropped, and those can be
// rebuilt.
bool Mesh::SetBoneWeights(const BoneInfluence* weights, int count)
{
    WaitOnDeviceFence();
    ClearBoneCaches();
    if (count != 0)
    {
        if (count != GetVertexCount() || weights == nullptr)
        {
            ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array.",
                              GetInstanceID());
            return false;
        }
        m_Skin.assign(weights, weights + count);
        SetChannelsDirty(0, false);
        m_BonesBounds.clear();
    }
    else
        m_Skin.clear();
    // Influences move the vertices between the default and the skinned streams.
    ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask());
    return true;
}

void Mesh::SetBindposes(const Matrix4x4f* poses, int count)
{
    if (poses == nullptr || count <= 0)
        m_Bindpose.clear();
    else
        m_Bindpose.assign(poses, poses + count);
}

// Replaces the indices of one submesh. All checks come before the first change to the buffer, so a
// call that returns false leaves indices and submeshes untouched. With kSetTrianglesReserveOnly
// the range is only sized, and the index values are neither checked nor copied.
bool Mesh::SetTriangles(const void* indices, int count, int submesh, int topology, int flags)
{
    WaitOnDeviceFence();
    const bool reserveOnly = (flags & kSetTrianglesReserveOnly) != 0;
    if (indices == nullptr && count > 0 && !reserveOnly)
    {
        ErrorStringObject("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    // A negative count is treated as an empty submesh.
    if (count < 0)
        count = 0;
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        ErrorStringObject("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
                          GetInstanceID());
        return false;
    }
    if (topology < kPrimitiveTriangles || topology > kPrimitivePoints)
    {
        ErrorStringObject("Failed setting triangles. The topology is unknown.", GetInstanceID());
        return false;
    }
    // Reads either index width as unsigned. A negative 32-bit index thus becomes a huge number and
    // fails the range check that follows.
    auto indexAt = [&](int i) -> UInt32 {
        if (flags & kSetTriangles16Bit)
            return static_cast<const UInt16*>(indices)[i];
        return static_cast<const UInt32*>(indices)[i];
    };
    if (!reserveOnly)
    {
        const UInt32 vertexCount = UInt32(GetVertexCount());
        for (int i = 0; i < count; ++i)
        {
            if (indexAt(i) >= vertexCount)
            {
                ErrorStringObject("Failed setting triangles. Some indices are referencing out of bounds vertices.",
                                  GetInstanceID());
                return false;
            }
        }
    }

    // Resizes the range in place within the shared buffer. With submeshes of 6 and 3 indices, the
    // second starts at byte 12; giving the first 9 indices moves its end from 12 to 18, so six
    // zero bytes are inserted at 12 and the second submesh now starts at 18.
    SubMesh& target = m_SubMeshes[submesh];
    const size_t oldEnd = size_t(target.firstByte) + 2 * size_t(target.indexCount);
    const size_t newEnd = size_t(target.firstByte) + 2 * size_t(count);
    if (newEnd > oldEnd)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + std::ptrdiff_t(oldEnd), newEnd - oldEnd, UInt8(0));
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + std::ptrdiff_t(newEnd), m_IndexBuffer.begin() + std::ptrdiff_t(oldEnd));
    target.indexCount = UInt32(count);
    target.topology = topology;
    // Runs in ascending order because each start is computed from the one just updated before it.
    for (size_t i = size_t(submesh) + 1; i < m_SubMeshes.size(); ++i)
        m_SubMeshes[i].firstByte = m_SubMeshes[i - 1].firstByte + 2 * m_SubMeshes[i - 1].indexCount;
    if (!reserveOnly)
    {
        for (int i = 0; i < count; ++i)
        {
            // Narrowing loses nothing: the index was checked against the vertex count, which
            // SetVertices caps at a number that fits 16 bits.
            const UInt16 index = UInt16(indexAt(i));
            std::memcpy(&m_IndexBuffer[target.firstByte + 2 * size_t(i)], &index, 2);
        }
    }

    // This flag spares the scan over the indices: submesh 0 is taken to use every vertex, and it
    // gets the mesh's current box. That box has to be up to date before the call.
    if (flags & kSetTrianglesWholeMesh)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = UInt32(GetVertexCount());
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        // Finds the span of vertices the submesh touches: indices 4, 9 and 6 give firstVertex 4
        // and vertexCount 6, including the unused ones between. An empty submesh gets 0 and 0, not
        // the starting value of smallest.
        UInt32 smallest = std::numeric_limits<UInt32>::max(), largest = 0;
        const UInt16* submeshIndices = GetSubMeshIndices(submesh);
        for (UInt32 i = 0; i < target.indexCount; ++i)
        {
            smallest = std::min<UInt32>(smallest, submeshIndices[i]);
            largest = std::max<UInt32>(largest, submeshIndices[i]);
        }
        target.firstVertex = target.indexCount != 0 ? smallest : 0;
        target.vertexCount = target.indexCount != 0 ? largest - smallest + 1 : 0;
        RecalculateSubMeshBounds(target);
        NotifyBoundsChanged();
    }
    if (flags & kSetTrianglesDirtyCollision)
        m_CollisionMesh.MarkDirty();
    SetChannelsDirty(0, true);
    return true;
}

// Cuts off submeshes at the end or appends empty ones; the others keep their indices. A count of
// zero or less leaves no submesh at all, and SetTriangles then rejects every submesh index until
// the count is raised again.
void Mesh::SetSubMeshCount(int count)
{
    WaitOnDeviceFence();
    if (count <= 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (size_t(count) < m_SubMeshes.size())
    {
        // The first dropped submesh starts where the last kept one ends, so its firstByte is the
        // new buffer size. It has to be read before the submesh list is cut.
        m_IndexBuffer.resize(m_SubMeshes[count].firstByte);
        m_SubMeshes.resize(size_t(count));
    }
    else if (size_t(count) > m_SubMeshes.size())
    {
        SubMesh added;
        // All added submeshes start at the end of the buffer. They are empty, so sharing one start
        // does no harm, and SetTriangles recomputes the later starts when it fills one.
        added.firstByte = UInt32(m_IndexBuffer.size());
        m_SubMeshes.resize(size_t(count), added);
        RecalculateBounds();
    }
}

// Replaces the mesh's box only; the submesh boxes keep their values. The next RecalculateBounds
// overwrites what is set here.
void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

// Points straight into m_IndexBuffer, so the result is valid only until that buffer changes size.
// The submesh number is not checked here, which leaves that to the caller. Null means there are no
// indices in main memory.
const UInt16* Mesh::GetSubMeshIndices(int submesh) const
{
    if (m_IndexBuffer.empty())
        return nullptr;
    return reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + m_SubMeshes[submesh].firstByte);
}

// Covers only the vertices that the submesh's indices name. Without indices or positions the box
// becomes a point at the origin.
void Mesh::RecalculateSubMeshBounds(SubMesh& submesh)
{
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const UInt16* indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const UInt16*>(m_IndexBuffer.data() + submesh.firstByte);
    if (submesh.indexCount == 0 || positions.IsNull() || indices == nullptr)
    {
        submesh.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    MinMaxAABB box;
    for (UInt32 i = 0; i < submesh.indexCount; ++i)
        box.Encapsulate(positions[indices[i]]);
    submesh.localAABB = BoundsOfMinMax(box.m_Min, box.m_Max);
}

// The mesh's box covers every vertex, including those no triangle uses, so it can be larger than
// the submesh boxes together.
void Mesh::RecalculateBounds()
{
    StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const int count = GetVertexCount();
    if (count == 0 || positions.IsNull())
        m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
    {
        MinMaxAABB box;
        for (int i = 0; i < count; ++i)
            box.Encapsulate(positions[i]);
        m_LocalAABB = BoundsOfMinMax(box.m_Min, box.m_Max);
    }
    for (SubMesh& submesh : m_SubMeshes)
        RecalculateSubMeshBounds(submesh);
    NotifyBoundsChanged();
}

// Gives each vertex the normalised sum of the normals of the faces around it. Faces that share a
// vertex are smoothed; a hard edge needs separate vertices at the same position.
void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitOnDeviceFence();
    const int count = GetVertexCount();
    if (count != 0 && m_VertexData.GetDataPtr() != nullptr)
    {
        // Adds the normal channel if it is missing. This may move the vertex block, so both
        // iterators are taken afterwards.
        ResizeVerticesForCurrentLayout(count, m_VertexData.GetChannelMask() | kShaderChannelsNormal);
        StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> normals = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (int i = 0; i < count; ++i)
            normals[i] = Vector3f(0, 0, 0);
        // Only triangle topologies have faces; lines and points add nothing.
        std::vector<UInt32> triangles;
        for (int s = 0; s < GetSubMeshCount(); ++s)
        {
            const int topology = m_SubMeshes[s].topology;
            if (topology == kPrimitiveTriangles || topology == kPrimitiveTriangleStrip || topology == kPrimitiveQuads)
            {
                std::vector<UInt32> submesh;
                GetSubMeshTriangles(s, submesh);
                triangles.insert(triangles.end(), submesh.begin(), submesh.end());
            }
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const Vector3f p0 = positions[triangles[t]], p1 = positions[triangles[t + 1]], p2 = positions[triangles[t + 2]];
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // large faces weigh more, and degenerate ones add zero. Corners (0, 0, 0), (1, 0, 0)
            // and (0, 1, 0) give (0, 0, 1).
            const Vector3f face = Cross(p1 - p0, p2 - p0);
            for (int k = 0; k < 3; ++k)
                normals[triangles[t + k]] = normals[triangles[t + k]] + face;
        }
        for (int i = 0; i < count; ++i)
        {
            const float squared = SqrMagnitude(normals[i]);
            // A vertex without faces, or whose faces cancel out, keeps a zero normal instead of
            // being divided by zero.
            if (squared != 0.0f)
                normals[i] = normals[i] / std::sqrt(squared);
        }
    }
    SetChannelsDirty(kShaderChannelsNormal, false);
}

// Goes back to one empty submesh without shapes, skin or vertices. With keepVertexLayout the
// channel set survives at a count of zero, so vertices set later have the same channels again;
// otherwise the vertex data is swapped for an empty one.
void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnDeviceFence();
    // Read first, because the channels may be gone by the time SetChannelsDirty reports them as
    // changed.
    const uint32_t oldChannels = m_VertexData.GetChannelMask();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.shapes.clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVerticesForCurrentLayout(0, oldChannels);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearBoneCaches();
    SetChannelsDirty(oldChannels, true);
}

// Count and channels stay the same, so vertices are rearranged only if the layout chosen by skin,
// blend shapes and compression no longer matches the stored one.
void Mesh::UpdateVertexFormat()
{
    ResizeVerticesForCurrentLayout(GetVertexCount(), m_VertexData.GetChannelMask());
}

// Fills this mesh with the vertices, influences, indices and submeshes of source, with positions
// multiplied by matrix and directions turned to fit. Colours and uvs are copied unchanged.
void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    WaitOnDeviceFence();
    const int count = source.GetVertexCount();
    const uint32_t channels = source.GetAvailableChannels();
    // Has to precede the resize, which looks at m_Skin to choose between default and skinned
    // streams.
    m_Skin = source.m_Skin;
    ResizeVerticesForCurrentLayout(count, channels);
    const VertexData& from = source.m_VertexData;
    const VertexData& to = m_VertexData;

    StrideIterator<Vector3f> sourcePositions = from.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> positions = to.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (!sourcePositions.IsNull() && !positions.IsNull())
        for (int i = 0; i < count; ++i)
            positions[i] = matrix.MultiplyPoint3(sourcePositions[i]);

    Matrix4x4f inverse;
    InvertMatrix4x4Full(matrix, inverse);
    // The inverse transpose of the 3x3 part turns normals.
    auto turn = [&](const Vector3f& v) {
        // Indices are swapped in the Get calls to apply the transpose. For a scale of (2, 1, 1)
        // the inverse has 0.5 on x, so a normal along (1, 1, 0) becomes (0.5, 1, 0) and,
        // normalised, about (0.447, 0.894, 0), still perpendicular to the stretched surface.
        const Vector3f turned(inverse.Get(0, 0) * v.x + inverse.Get(1, 0) * v.y + inverse.Get(2, 0) * v.z,
                              inverse.Get(0, 1) * v.x + inverse.Get(1, 1) * v.y + inverse.Get(2, 1) * v.z,
                              inverse.Get(0, 2) * v.x + inverse.Get(1, 2) * v.y + inverse.Get(2, 2) * v.z);
        const float length = Magnitude(turned);
        return length > 0.00001f ? turned / length : Vector3f(0, 0, 0);
    };
    StrideIterator<Vector3f> sourceNormals = from.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<Vector3f> normals = to.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    if (!sourceNormals.IsNull() && !normals.IsNull())
        for (int i = 0; i < count; ++i)
            normals[i] = turn(sourceNormals[i]);
    StrideIterator<Vector4f> sourceTangents = from.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    StrideIterator<Vector4f> tangents = to.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    if (!sourceTangents.IsNull() && !tangents.IsNull())
        for (int i = 0; i < count; ++i)
        {
            const Vector4f t = sourceTangents[i];
            const Vector3f turned = turn(Vector3f(t.x, t.y, t.z));
            // Only the direction is turned; w is a sign for the binormal, not a coordinate, and is
            // carried over.
            tangents[i] = Vector4f(turned.x, turned.y, turned.z, t.w);
        }
    CopyChannels(count, channels & (kShaderChannelsColor | kShaderChannelsTexCoord0 | kShaderChannelsTexCoord1), from,
                 m_VertexData);
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_LocalAABB = source.m_LocalAABB;
    ClearBoneCaches();
    SetChannelsDirty(channels, true);
}

// Quads and strips are converted to separate triangles. Other topologies are copied as they are,
// so for lines and points the list holds their plain indices, and callers that need faces check
// the topology first, as RecalculateNormals does.
void Mesh::GetSubMeshTriangles(int submesh, std::vector<UInt32>& out) const
{
    out.clear();
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& range = m_SubMeshes[submesh];
    const UInt16* indices = GetSubMeshIndices(submesh);
    if (indices == nullptr)
        return;
    if (range.topology == kPrimitiveQuads)
    {
        // Splits each quad along its first diagonal: 0 1 2 3 becomes 0 1 2 and 0 2 3, which keeps
        // the winding. One to three indices left at the end are ignored.
        for (UInt32 q = 0; q + 3 < range.indexCount; q += 4)
        {
            const UInt32 a = indices[q], b = indices[q + 1], c = indices[q + 2], d = indices[q + 3];
            out.insert(out.end(), {a, b, c, a, c, d});
        }
    }
    else if (range.topology == kPrimitiveTriangleStrip)
        AppendDestripified(indices, int(range.indexCount), out);
    else
        out.insert(out.end(), indices, indices + range.indexCount);
}

void Mesh::GetTriangles(std::vector<UInt32>& out) const
{
    out.clear();
    std::vector<UInt32> submesh;
    for (int s = 0; s < GetSubMeshCount(); ++s)
    {
        GetSubMeshTriangles(s, submesh);
        out.insert(out.end(), submesh.begin(), submesh.end());
    }
}

// Returns the indices as stored, with no conversion of quads or strips, unlike
// GetSubMeshTriangles.
void Mesh::GetIndices(int submesh, std::vector<UInt32>& out) const
{
    out.clear();
    if (submesh < 0 || submesh >= GetSubMeshCount())
    {
        ErrorStringObject("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const UInt16* indices = GetSubMeshIndices(submesh);
    if (indices != nullptr)
        out.assign(indices, indices + m_SubMeshes[submesh].indexCount);
}

namespace
{
// How many entries a submesh adds to GetTriangles' list, and entry q of them, read from its
// indices in place.
size_t TriangleListLength(const UInt16* indices, const SubMesh& range)
{
    // These lengths have to agree with what GetSubMeshTriangles appends for the same submesh, or
    // GetTriangle would number the triangles differently from GetTriangles.
    if (range.topology == kPrimitiveQuads)
        return size_t(range.indexCount / 4) * 6;
    if (range.topology == kPrimitiveTriangleStrip)
        return size_t(CountTrianglesInStrip(indices, int(range.indexCount))) * 3;
    return range.indexCount;
}

UInt32 TriangleListEntry(const UInt16* indices, const SubMesh& range, size_t q)
{
    if (range.topology == kPrimitiveQuads)
    {
        // Same split as in GetSubMeshTriangles. Entry 7 belongs to the second quad (7 / 6 = 1) and
        // is its corner 1, so it reads indices[5].
        static const int kCorners[6] = {0, 1, 2, 0, 2, 3};
        return indices[(q / 6) * 4 + size_t(kCorners[q % 6])];
    }
    if (range.topology != kPrimitiveTriangleStrip)
        return indices[q];
    // The (q / 3)th triangle that draws something, wound as Destripify winds it.
    size_t drawn = q / 3;
    // Walks the strip from its start on every call, since triangles with two equal corners draw
    // nothing and have to be skipped without being counted. Cost therefore grows with the
    // triangle's position in the strip.
    for (UInt32 k = 0; k + 2 < range.indexCount; ++k)
    {
        const UInt16 a = indices[k], b = indices[k + 1], c = indices[k + 2];
        if (a == b || a == c || b == c)
            continue;
        if (drawn-- == 0)
        {
            // Every second triangle of a strip has reversed winding, so the first two corners are
            // exchanged at odd k. Parity follows k, not the number of triangles drawn, because
            // skipped triangles flip the winding as well.
            const UInt16 corners[3] = {k % 2 == 0 ? a : b, k % 2 == 0 ? b : a, c};
            return corners[q % 3];
        }
    }
    return 0;  // not reached: q lies below the submesh's length
}
}

bool Mesh::GetTriangle(int triangle, UInt32 outIndices[3]) const
{
    // The triangle-th three entries of GetTriangles' list, found without building it (a mesh
    // collider asks for one triangle per hit).
    if (triangle < 0)
        return false;
    // Position in the combined list, made relative to each submesh in turn. If submesh 0 has 6
    // entries, triangle 3 starts at 9, skips those 6 and reads entries 3, 4 and 5 of submesh 1.
    size_t wanted = size_t(triangle) * 3;
    int found = 0;
    for (int s = 0; s < GetSubMeshCount() && found < 3; ++s)
    {
        const UInt16* indices = GetSubMeshIndices(s);
        if (indices == nullptr)
            continue;
        const SubMesh& range = m_SubMeshes[s];
        const size_t length = TriangleListLength(indices, range);
        if (wanted >= length)
        {
            wanted -= length;
            continue;
        }
        // A list that is not a whole number of triangles lets one run on into the next submesh.
        for (; found < 3 && wanted < length; ++found, ++wanted)
            outIndices[found] = TriangleListEntry(indices, range, wanted);
        wanted = 0;
    }
    // False when the list ends too early; outIndices may then be partly written, so callers use it
    // only on true.
    return found == 3;
}

// Works from index counts alone, so degenerate strip triangles are included and lines and points
// count as primitives. The sum can differ from a third of GetTriangles' list.
int Mesh::GetPrimitiveCount() const
{
    int count = 0;
    for (const SubMesh& submesh : m_SubMeshes)
        count += ::GetPrimitiveCount(int(submesh.indexCount), submesh.topology);
    return count;
}

// The Extract methods expect room for GetVertexCount() elements. If the channel is missing they
// leave the output untouched, so callers initialise it or check the channel first.
void Mesh::ExtractVertexArray(Vector3f* out) const
{
    StrideIterator<Vector3f> it = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (!it.IsNull())
        for (int i = 0; i < GetVertexCount(); ++i)
            out[i] = it[i];
}

void Mesh::ExtractNormalArray(Vector3f* out) const
{
    StrideIterator<Vector3f> it = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    if (!it.IsNull())
        for (int i = 0; i < GetVertexCount(); ++i)
            out[i] = it[i];
}

void Mesh::ExtractColorArray(ColorRGBA32* out) const
{
    StrideIterator<ColorRGBA32> it = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    if (!it.IsNull())
        for (int i = 0; i < GetVertexCount(); ++i)
            out[i] = it[i];
}

void Mesh::ExtractColorArrayConverted(ColorRGBAf* out) const
{
    StrideIterator<ColorRGBA32> it = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    if (!it.IsNull())
        for (int i = 0; i < GetVertexCount(); ++i)
        {
            const ColorRGBA32 c = it[i];
            out[i] = ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
        }
}

// Any index other than 0 reads the second uv set.
void Mesh::ExtractUvArray(int uvIndex, Vector2f* out) const
{
    StrideIterator<Vector2f> it =
        m_VertexData.MakeStrideIterator<Vector2f>(uvIndex == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1);
    if (!it.IsNull())
        for (int i = 0; i < GetVertexCount(); ++i)
            out[i] = it[i];
}

// Returns influences in the form for 4, 2 or 1 bones per vertex, or null for another number or a
// mesh without skin. The four-bone form is m_Skin itself; the smaller ones are built once and
// cached. The pointer stays owned by the mesh and ends with the array behind it.
const void* Mesh::GetSkinForBonesPerVertex(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_TwoBoneSkin.empty())
        {
            m_TwoBoneSkin.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
            {
                const BoneInfluence& from = m_Skin[i];
                // Dropping two influences leaves weights that no longer add up to 1, so the rest
                // are scaled up: 0.5 and 0.3 become 0.625 and 0.375. If both are zero they stay
                // zero. The first two entries are taken as they stand, without looking for the
                // heaviest.
                const float sum = from.weight[0] + from.weight[1];
                const float scale = sum != 0.0f ? 1.0f / sum : 0.0f;
                m_TwoBoneSkin[i] = {{from.weight[0] * scale, from.weight[1] * scale}, {from.boneIndex[0], from.boneIndex[1]}};
            }
        }
        return m_TwoBoneSkin.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_OneBoneSkin.empty())
        {
            m_OneBoneSkin.resize(m_Skin.size());
            for (size_t i = 0; i < m_Skin.size(); ++i)
                m_OneBoneSkin[i] = m_Skin[i].boneIndex[0];
        }
        return m_OneBoneSkin.data();
    }
    return nullptr;
}

// Looks at all four indices of each influence, whatever their weight. A mesh without skin yields
// 0, the same as one that uses only bone 0.
int Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex < 0)
    {
        m_MaxBoneIndex = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int k = 0; k < 4; ++k)
                m_MaxBoneIndex = std::max<SInt32>(m_MaxBoneIndex, influence.boneIndex[k]);
    }
    return m_MaxBoneIndex;
}

// One box per bind pose, in the space of that bone, around the vertices the bone influences.
// SetChannelsDirty empties the list when positions or indices change, and the size mismatch then
// triggers the rebuild here.
const std::vector<MinMaxAABB>& Mesh::GetBonesBounds()
{
    if (m_BonesBounds.size() != m_Bindpose.size())
    {
        m_BonesBounds.resize(m_Bindpose.size());
        StrideIterator<Vector3f> positions = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        if (!positions.IsNull())
        {
            const size_t count = std::min(m_Skin.size(), size_t(GetVertexCount()));
            for (size_t i = 0; i < count; ++i)
                for (int k = 0; k < 4; ++k)
                {
                    const BoneInfluence& influence = m_Skin[i];
                    const SInt32 bone = influence.boneIndex[k];
                    // Zero weights are skipped, as their bone index means nothing and would
                    // enlarge an unrelated box. The range check guards against influences that
                    // name a bone without a bind pose. A bone that moves no vertex keeps its
                    // default-constructed box.
                    if (influence.weight[k] > 0.0f && bone >= 0 && size_t(bone) < m_Bindpose.size())
                        m_BonesBounds[bone].Encapsulate(m_Bindpose[bone].MultiplyPoint3(positions[i]));
                }
        }
    }
    return m_BonesBounds;
}

// Both collision getters go through m_CollisionMesh, which SetChannelsDirty marks dirty when
// positions or indices change.
kit::KitTriangleMesh* Mesh::GetSharedTriangleCollisionMesh()
{
    return m_CollisionMesh.GetSharedTriangleMesh(*this);
}

kit::KitConvexMesh* Mesh::GetSharedConvexCollisionMesh()
{
    return m_CollisionMesh.GetSharedConvexMesh(*this);
}

void Mesh::AwakeOnLoadingThread()
{
    m_CollisionMesh.Precook(*this);
}

// Gives owner a mesh it can edit without affecting other users. A mesh already tied to this owner
// is returned as it is, so repeated calls make one copy only. In edit mode the error is logged,
// but the mesh is still created.
Mesh* InstantiateMeshForOwner(Mesh* current, Object& owner)
{
    if (current != nullptr && current->GetOwnerInstanceID() == owner.GetInstanceID())
        return current;
    if (!IsPlayMode())
        ErrorStringObject("Instantiating mesh due to calling MeshFilter.mesh during edit mode. This will leak meshes. "
                          "Please use MeshFilter.sharedMesh instead.",
                          owner.GetInstanceID());
    auto createMesh = []() {
        return static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    };
    // Vertices that live only in the device buffer (a mesh that is not readable) cannot be
    // copied, and resetting the mesh for this owner would empty it for every other user.
    if (current != nullptr && !current->HasVertexData() && current->GetVertexCount() != 0)
    {
        ErrorStringObject(FormatString("Not allowed to access vertices on mesh '%s'", current->GetName()),
                          current->GetInstanceID());
        return current;
    }
    // There is nothing to copy here: either no mesh was given, or it has no vertices at all. An
    // existing empty mesh is reset and taken over by this owner instead of being replaced.
    if (current == nullptr || !current->HasVertexData())
    {
        Mesh* mesh = current != nullptr ? current : createMesh();
        mesh->ResetToDefaults();
        mesh->SetName(owner.GetName());
        mesh->SetOwnerInstanceID(owner.GetInstanceID());
        mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        return mesh;
    }
    Mesh* copy = createMesh();
    CopySerialized(*current, *copy);
    // Name and owner are set after CopySerialized, so nothing copied from the source can overwrite
    // them. The owner ID is what lets the next call recognise this copy.
    copy->SetName((std::string(current->GetName()) + " Instance").c_str());
    copy->SetOwnerInstanceID(owner.GetInstanceID());
    return copy;
}
