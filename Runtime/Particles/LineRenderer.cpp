/*
 * Keeps the points of a line and draws them as a camera-facing strip of two vertices a point. The
 * setters change points or parameters and, where the box can change, mark the bounds dirty; the
 * two update methods later derive the local and world boxes from the points. Render takes a copy
 * of the points to world space and passes it to DrawCameraFacingStrip, which fills a dynamic
 * buffer chunk and swaps the device's view matrix while drawing.
 */
#include "Runtime/Particles/LineRenderer.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Particles/ParticleCurves.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(LineRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(LineRenderer)

namespace
{
constexpr UInt32 kStripChannels = kShaderChannelsVertex | kShaderChannelsColor | kShaderChannelsTexCoord0;
constexpr int kStripVertexSize = 24;

// Centre and half size of the points' box: (0,0,0) and (0,0,4) give centre (0,0,2) and extent
// (0,0,2).
AABB BoxOf(const std::vector<Vector3f>& points)
{
    MinMaxAABB box;
    for (const Vector3f& p : points)
        box.Encapsulate(p);
    return AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f);
}
}

// Builds the strip of points (world positions) in the device's dynamic buffer and draws it with
// an identity view: the vertices are in camera space already.
bool DrawCameraFacingStrip(LineParameters& parameters, const Vector3f* points, int count, MinMaxAABB& bounds,
                           const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    // Without a buffer or a chunk nothing has been changed yet, so the early return needs no
    // cleanup.
    if (vbo == nullptr || !vbo->GetChunk(kStripChannels, 2 * count, 0, kDrawTriangleStrip, &vertices, nullptr))
        return false;
    // A copy, because the device's view is replaced below; it serves both to build the strip and
    // to restore the view.
    Matrix4x4f view;
    std::memcpy(view.GetPtr(), device.GetViewMatrix(), sizeof(float) * 16);
    parameters.vertices = vertices;
    parameters.bounds = &bounds;
    parameters.worldToCamera = view;
    BuildCameraFacingStrip(parameters, points, count);
    // Both pointers are valid only during this call, while the parameters live on in their owner,
    // so they must not stay set.
    parameters.vertices = nullptr;
    parameters.bounds = nullptr;
    vbo->ReleaseChunk(2 * count, 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    vbo->DrawChunk(channels);
    // Later draws rely on the camera's view, so it has to come back after the identity.
    device.SetViewMatrix(view.GetPtr());
    return true;
}

LineRenderer::LineRenderer(MemLabelId label, ObjectCreationMode mode) : Renderer(kRendererLine, label, mode)
{
    m_Parameters.m_StartColor = m_Parameters.m_EndColor = ColorRGBA32(0, 0, 0, 0);
    SetVisible(false);
}

void LineRenderer::InitializeClass()
{
    // Data stored under the name m_WorldSpace still reaches m_UseWorldSpace.
    RegisterFieldRename("LineRenderer", "m_WorldSpace", "m_UseWorldSpace");
}

void LineRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Visibility is not stored; it follows from the number of points loaded.
    SetVisible(m_Positions.size() >= 2);
    if ((awakeMode & 1) == 0)
        BoundsChanged();
}

void LineRenderer::ResetToDefaults()
{
    Super::ResetToDefaults();
    m_UseWorldSpace = true;
    m_Positions = {Vector3f(0, 0, 0), Vector3f(0, 0, 1)};
    m_Parameters.m_StartColor = m_Parameters.m_EndColor = ColorRGBA32(255, 255, 255, 255);
    SetVisible(true);
}

void LineRenderer::UpdateRenderer()
{
    // Sampled first, so that whatever the base update does to the flag cannot hide a pending
    // change.
    const bool boundsDirty = IsBoundsDirty();
    Super::UpdateRenderer();
    if (boundsDirty)
        BoundsChanged();
}

// A negative count is reported and then empties the line, whereas one above the limit is reported
// and leaves the old points in place.
void LineRenderer::SetVertexCount(int count)
{
    if (count < 0)
    {
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be set to negative value!");
        count = 0;
    }
    if (count > kMaxVertexCount)
    {
        // The count comes from scripts: it must not size an allocation without limit.
        ErrorString("LineRenderer.SetVertexCount: Vertex count can't be above 32767!");
        return;
    }
    // Existing points survive: growing from 3 to 5 keeps the first three and puts the two new ones
    // at the origin.
    m_Positions.resize(size_t(count), Vector3f(0, 0, 0));
    SetUpdateListed(true);
    SetVisible(count >= 2);
    BoundsChanged();
}

// Never grows the line, so SetVertexCount has to come first; an index out of range changes no
// point.
void LineRenderer::SetPosition(int index, const Vector3f& position)
{
    SetUpdateListed(true);
    if (index < 0 || index >= int(m_Positions.size()))
    {
        ErrorString("LineRenderer.SetPosition index out of bounds!");
        return;
    }
    m_Positions[size_t(index)] = position;
    BoundsChanged();
}

void LineRenderer::SetWidth(float start, float end)
{
    m_Parameters.startWidth = start;
    m_Parameters.endWidth = end;
    BoundsChanged();
}

void LineRenderer::SetColors(const ColorRGBAf& start, const ColorRGBAf& end)
{
    auto bytes = [](const ColorRGBAf& c) {
        return ColorRGBA32(ParticleColorChannelToByte(c.r), ParticleColorChannelToByte(c.g), ParticleColorChannelToByte(c.b),
                           ParticleColorChannelToByte(c.a));
    };
    m_Parameters.m_StartColor = bytes(start);
    m_Parameters.m_EndColor = bytes(end);
}

void LineRenderer::SetUseWorldSpace(bool world)
{
    // The points are not converted: the same numbers are simply read in the other space from now
    // on.
    m_UseWorldSpace = world;
    SetUpdateListed(true);
    BoundsChanged();
}

void LineRenderer::UpdateLocalAABB()
{
    const AABB box = BoxOf(m_Positions);
    // Local points, or a line without a transform, need no conversion; world points are taken back
    // to local space below.
    if (!m_UseWorldSpace || GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
    {
        m_TransformInfo.localAABB = box;
        return;
    }
    Matrix4x4f worldToLocal;
    GetTransformForRendering().GetWorldToLocalMatrix(worldToLocal);
    m_TransformInfo.localAABB = TransformAABBByMatrix(box, worldToLocal);
}

void LineRenderer::UpdateTransformInfo()
{
    Super::UpdateTransformInfo();
    // World points: the world box is their own, not the local box taken back.
    if (m_UseWorldSpace)
        m_TransformInfo.worldAABB = BoxOf(m_Positions);
}

void LineRenderer::Render(int, const ChannelAssigns& channels)
{
    const int n = int(m_Positions.size());
    if (n < 2 || GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    // A copy, so that the stored points stay local and the transform is applied afresh on each
    // draw.
    std::vector<Vector3f> points(m_Positions);
    if (!m_UseWorldSpace)
    {
        const Transform& transform = *GetGameObject().GetTransformPtr();
        for (Vector3f& p : points)
            p = transform.TransformPoint(p);
    }
    MinMaxAABB bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    DrawCameraFacingStrip(m_Parameters, points.data(), n, bounds, channels);
}
