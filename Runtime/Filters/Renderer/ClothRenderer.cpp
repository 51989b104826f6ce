/*
 * Feeds the simulated vertices of an InteractiveCloth to culling and drawing. UpdateRenderer
 * notices new output and marks the bounds dirty, and UpdateTransformInfo then pulls it through
 * UpdateClothData; Render pulls it itself when output is still waiting. Either way m_VBOStale is
 * set and the vertex buffer is filled later, in Render, because only there are the channels of the
 * pass known. Separately, the visibility callbacks and Deactivate share m_PausedWhileInvisible,
 * which records that this renderer has paused the cloth.
 */
#include "Runtime/Filters/Renderer/ClothRenderer.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/InteractiveCloth.h"
#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(ClothRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(ClothRenderer)

namespace
{
const ColorRGBA32 kOpaqueWhite(255, 255, 255, 255);

// Spreads a tightly packed array over an interleaved buffer: value i goes to byte channel.offset +
// i * stride. With offset 12 and stride 24 the values land at 12, 36, 60 and so on. The caller
// must make sure that values holds at least count elements.
template <class T>
void WriteChannel(UInt8* vertices, int stride, const ChannelInfo& channel, const T* values, int count)
{
    UInt8* out = vertices + channel.offset;
    for (int i = 0; i < count; ++i, out += stride)
        std::memcpy(out, &values[i], sizeof(T));
}
}

ClothRenderer::ClothRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererCloth, label, mode)
{
}

// The buffer was created through the device and is returned through it, so nothing is done once
// the device no longer exists.
ClothRenderer::~ClothRenderer()
{
    if (m_VBO != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteVBO(m_VBO);
}

void ClothRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // This does nothing while there is no graphics device; Render calls CreateVBO again for that
    // case.
    CreateVBO();
}

void ClothRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::CreateVBO()
{
    if (m_VBO != nullptr || !IsGfxDeviceCreated())
        return;
    m_VBO = GetGfxDevice().CreateVBO();
    if (m_VBO == nullptr)
        return;
    m_VBO->SetVertexStreamUsage(0, kStreamModeDynamic);
    m_VBO->SetIndicesDynamic(true);
    // A new buffer holds no data, so no channel may count as held and the stale flag makes the
    // next Render fill it.
    m_HeldChannels = m_MissingChannels = 0;
    m_VBOStale = true;
}

InteractiveCloth* ClothRenderer::GetCloth() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<InteractiveCloth>() : nullptr;
}

void ClothRenderer::Deactivate(int deactivateMode)
{
    // The base class goes first, so a pause raised while leaving the scene is already recorded in
    // the flag tested below.
    Super::Deactivate(deactivateMode);
    // Leaving the scene counts as becoming invisible, but a renderer that is switched off or
    // removed can no longer tell when the cloth is seen again: it must not hold the cloth.
    if (m_PausedWhileInvisible)
    {
        m_PausedWhileInvisible = false;
        if (InteractiveCloth* cloth = GetCloth())
            cloth->SetPausedByRenderer(false);
    }
}

void ClothRenderer::UpdateRenderer()
{
    if (ShouldBeInScene())
    {
        // The cloth moves without its transform moving: its bounds are checked before every
        // culling, or a cloth that left its old box would never be drawn again.
        SetUpdateListed(true);
        InteractiveCloth* cloth = GetCloth();
        // A positive count means the cloth has output nobody has taken yet; UpdateClothData sets
        // it back to zero.
        if (cloth != nullptr && cloth->GetKitVertexCount() > 0)
        {
            // The flag is set before BoundsChanged so that UpdateTransformInfo, whenever it runs
            // for this change, fetches the new positions instead of reusing the old box.
            m_ClothBoundsDirty = true;
            BoundsChanged();
        }
    }
    Super::UpdateRenderer();
}

// Shared by UpdateTransformInfo and Render, whichever comes first. The cloth processes its mesh
// before the positions and the count are read here.
void ClothRenderer::UpdateClothData(InteractiveCloth& cloth)
{
    cloth.ProcessMeshForRenderer();
    // Marks the output as taken. Left positive, the count would make Render treat the same data as
    // new on each pass.
    cloth.ResetKitVertexCount();
    m_VBOStale = true;

    const Vector3f* positions = cloth.GetCurrentPositions();
    const int count = cloth.GetRenderVertexCount();
    // A cloth without vertices gets a zero box at the origin rather than keeping the bounds of
    // earlier data.
    if (positions == nullptr || count <= 0)
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    else
    {
        // The box starts at the first vertex, not at zero, which would pull the world origin into
        // the bounds of a cloth far away from it.
        MinMaxAABB box(positions[0], positions[0]);
        for (int i = 1; i < count; ++i)
            box.Encapsulate(positions[i]);
        // AABB takes a centre and half sizes: a minimum of (0, 0, 0) and a maximum of (4, 2, 0)
        // give centre (2, 1, 0) and extent (2, 1, 0).
        m_ClothBounds = AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
    }
    BoundsChanged();
    // The box now matches the positions, so the next UpdateTransformInfo can use it without
    // pulling the cloth again.
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    // The simulated vertices are in world space already.
    info.worldMatrix.SetIdentity();
    info.invScale = 1.0f;
    info.transformType = 0;
    // Without a cloth the flag stays set, so the data is fetched by the first call that finds one.
    if (m_ClothBoundsDirty)
    {
        if (InteractiveCloth* cloth = GetCloth())
            UpdateClothData(*cloth);
    }
    info.worldAABB = m_ClothBounds;
    GameObject* gameObject = GetGameObjectPtr();
    // With no transform there is no local space to convert to, and the world box serves as both.
    if (gameObject == nullptr || gameObject->GetTransformPtr() == nullptr)
    {
        info.localAABB = m_ClothBounds;
        return;
    }
    Matrix4x4f worldToLocal;
    // The usual direction is reversed: the world box is the source and the local box is derived
    // from it, with the transform's scale left out.
    gameObject->GetTransformPtr()->GetWorldToLocalMatrixNoScale(worldToLocal);
    info.localAABB = TransformAABBByMatrix(m_ClothBounds, worldToLocal);
}

void ClothRenderer::RendererBecameVisible()
{
    Super::RendererBecameVisible();
    if (!m_PausedWhileInvisible)
        return;
    // The test is on the flag, not on m_PauseWhenNotVisible, so a pause raised earlier is still
    // lowered after the setting has been switched off.
    m_PausedWhileInvisible = false;
    if (InteractiveCloth* cloth = GetCloth())
        cloth->SetPausedByRenderer(false);
}

void ClothRenderer::RendererBecameInvisible()
{
    Super::RendererBecameInvisible();
    // Raised once: a second raise would never be lowered.
    if (!m_PauseWhenNotVisible || m_PausedWhileInvisible)
        return;
    if (InteractiveCloth* cloth = GetCloth())
    {
        // Set only when a cloth was found, so a true flag means that SetPausedByRenderer(true) was
        // really called.
        m_PausedWhileInvisible = true;
        cloth->SetPausedByRenderer(true);
    }
}

void ClothRenderer::Render(int, const ChannelAssigns& channels)
{
    InteractiveCloth* cloth = GetCloth();
    CreateVBO();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const UInt32 requested = channels.GetSourceMap();
    const bool newData = cloth->GetKitVertexCount() > 0;
    // A cloth that has simulated nothing and has no output waiting is not drawn at all.
    if (cloth->GetSimulatedVertexCount() == 0 && !newData)
        return;
    // Any one of these calls for a refill. If the buffer holds positions and normals and the pass
    // also wants colours, the colour bit survives the mask and the buffer is written again.
    if ((requested & ~m_HeldChannels) != 0 || newData || m_VBOStale || m_VBO->IsVertexBufferLost())
    {
        if (newData)
            UpdateClothData(*cloth);
        // A buffer that cannot be written keeps drawing what it held.
        UpdateVBO(*cloth, requested);
    }
    if (const MaterialPropertyBlock* block = GetCustomProperties())
        GetGfxDevice().SetMaterialProperties(*block);
    // Both counts were stored by the last completed UpdateVBO; they are not read from the cloth,
    // which may have moved on.
    m_VBO->Draw(channels, 0, int(m_Indices.size()), kPrimitiveTriangles, 0, m_VertexCount);
}

bool ClothRenderer::UpdateVBO(InteractiveCloth& cloth, UInt32 requested)
{
    const int count = cloth.GetRenderVertexCount();
    const Vector3f* positions = cloth.GetCurrentPositions();
    const Vector3f* normals = cloth.GetCurrentNormals();
    if (count <= 0 || positions == nullptr || normals == nullptr)
        return false;
    const size_t n = size_t(count);

    // Positions and normals were checked above and colours have a white fallback, so these three
    // can be supplied for any cloth that gets here.
    UInt32 available = kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsColor;
    // Optional arrays count only with exactly one entry per vertex, because WriteChannel reads
    // count elements from them.
    if (cloth.GetUV().size() == n)
        available |= kShaderChannelsTexCoord0;
    if (cloth.GetUV2().size() == n)
        available |= kShaderChannelsTexCoord1;
    if (cloth.GetTangents().size() == n)
        available |= kShaderChannelsTangent;
    m_MissingChannels = requested & ~available;
    const UInt32 chosen = requested & available;

    VertexData layout;
    layout.ComputeLayout(chosen, count, kVertexStreamsDefault, kVertexChannelsDefault);
    VertexBufferData data;
    std::copy(layout.GetChannels(), layout.GetChannels() + kShaderChannelCount, data.channels);
    std::copy(layout.GetStreams(), layout.GetStreams() + kMaxVertexStreams, data.streams);
    data.bufferSize = layout.GetDataSize();
    data.vertexCount = count;

    // Rewritten when the cloth changes, not every frame.
    m_VBO->SetVertexStreamUsage(0, kStreamModeWritable);
    // This passes the layout and the size; the contents are written through the locked stream
    // below.
    m_VBO->UploadVertices(data);
    VertexStreamData stream;
    if (!m_VBO->LockVertexStream(stream, 0))
        return false;
    const int stride = layout.GetStream(0).stride;
    if (chosen & kShaderChannelsVertex)
        WriteChannel(stream.buffer, stride, layout.GetChannel(kShaderChannelVertex), positions, count);
    if (chosen & kShaderChannelsNormal)
        WriteChannel(stream.buffer, stride, layout.GetChannel(kShaderChannelNormal), normals, count);
    if (chosen & kShaderChannelsColor)
    {
        // Vertices without a colour of their own are opaque white.
        const std::vector<ColorRGBA32>& colors = cloth.GetColors();
        const ChannelInfo& channel = layout.GetChannel(kShaderChannelColor);
        UInt8* out = stream.buffer + channel.offset;
        // The colour array may be shorter than the mesh: with 10 vertices and 4 colours, vertices
        // 4 to 9 become white.
        for (size_t i = 0; i < n; ++i, out += stride)
            std::memcpy(out, i < colors.size() ? &colors[i] : &kOpaqueWhite, sizeof(ColorRGBA32));
    }
    if (chosen & kShaderChannelsTexCoord0)
        WriteChannel(stream.buffer, stride, layout.GetChannel(kShaderChannelTexCoord0), cloth.GetUV().data(), count);
    if (chosen & kShaderChannelsTexCoord1)
        WriteChannel(stream.buffer, stride, layout.GetChannel(kShaderChannelTexCoord1), cloth.GetUV2().data(), count);
    if (chosen & kShaderChannelsTangent)
        WriteChannel(stream.buffer, stride, layout.GetChannel(kShaderChannelTangent), cloth.GetTangents().data(), count);
    m_VBO->UnlockVertexStream(0);
    // Recorded only after the stream has been written. An earlier return leaves the old values and
    // the stale flag, so a later Render tries again.
    m_HeldChannels = chosen;
    m_VertexCount = count;

    const UInt16* indices = cloth.GetCurrentIndices();
    const int indexCount = cloth.GetRenderIndexCount();
    if (indices != nullptr && indexCount > 0)
        m_Indices.assign(indices, indices + indexCount);
    else
        m_Indices.clear();
    IndexBufferData indexData;
    indexData.indices = m_Indices.data();
    indexData.count = int(m_Indices.size());
    indexData.topologyMask = 1u << kPrimitiveTriangles;
    m_VBO->UploadIndices(indexData);
    m_VBOStale = false;
    return true;
}
