/*
 * Draws the submeshes of a shared mesh, singly or in batches. SetSharedMesh and the mesh messages
 * maintain m_CachedMesh and two flags, m_MeshChanged and m_ScaledMeshCheckPending;
 * GetMeshUsedForRendering consumes these at draw time and decides between the shared mesh and a
 * private copy with non-uniform scale baked in. RenderMultiple walks a list of instances, gathers
 * neighbours that can share a draw call, and falls back to Render for the others. Batching and
 * single draws both get their mesh from GetMeshUsedForRendering, so they agree on the geometry.
 */
#include "Runtime/Filters/Renderer/MeshRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(MeshRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

namespace
{
constexpr int kMaxStaticBatchIndices = 0xC000;
constexpr int kMaxDynamicBatchIndices = 32000;
constexpr uint32_t kMaxDynamicBatchVertices = 300;
constexpr uint32_t kMaxDynamicBatchVertexChannels = 900;

void OnTransformChangedCallback(Object* receiver, int, MessageData& data)
{
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    // Only a change carrying the scale bit can affect the scaled copy, but every change goes on to
    // TransformChanged.
    if (data.GetInt() & kScaleChanged)
        renderer->OnTransformScaleChanged();
    renderer->TransformChanged();
}
}

// Out-of-range subsets fall back to the last submesh. With 3 submeshes, index 5 gives 2, and so
// does -1, because as an unsigned number it is larger than any count.
const SubMesh* GetSubMeshForSubset(const Mesh& mesh, int subsetIndex)
{
    const int count = mesh.GetSubMeshCount();
    // Must come before the clamp: with no submeshes, count - 1 would wrap to a huge unsigned value
    // and limit nothing.
    if (count == 0)
        return nullptr;
    return &mesh.GetSubMesh(int(std::min(unsigned(subsetIndex), unsigned(count - 1))));
}

MeshRenderer::MeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshUserNode(this)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    // The mesh's user list links to a node inside this object, so the node has to leave the list
    // before the renderer goes away.
    m_MeshUserNode.RemoveFromList();
}

void MeshRenderer::InitializeClass()
{
    // The Renderer's own "OnTransformChanged" handler is replaced: the scale bit matters here.
    RegisterMessageCallback(kClassID, kOnTransformChanged, &OnTransformChangedCallback, kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBounds, &ForwardMessage<MeshRenderer, &MeshRenderer::OnMeshBoundsChanged>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ForwardMessage<MeshRenderer, &MeshRenderer::OnMeshDeleted>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &ForwardMessage<MeshRenderer, &MeshRenderer::OnMeshChanged>, 0);
}

void MeshRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    // The copy is only a cache and can be rebuilt from the shared mesh, so it is not kept while
    // the renderer is inactive.
    FreeScaledMesh();
    // Reactivated, the renderer finds its scale again before the next draw.
    m_ScaledMeshCheckPending = true;
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

// Brings m_CachedMesh in line with the reference and does nothing when they already agree.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_MeshReference;
    if (mesh == m_CachedMesh)
        return;
    // Subset indices refer to the submeshes of the old mesh and mean nothing for another one. With
    // no earlier mesh they are kept, since they then belong to the mesh being cached now.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshCheckPending = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    // Called after m_CachedMesh is replaced, so bounds computed from here on come from the new
    // mesh.
    TransformChanged();
    // The node is unlinked from the old mesh's users before it joins the new list; with a null
    // mesh it stays unlinked.
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetUsers().push_back(m_MeshUserNode);
}

void MeshRenderer::OnMeshChanged()
{
    // Forces a rebuild of the scaled copy even if the scale is the same, because its vertices came
    // from the old contents.
    m_MeshChanged = true;
    m_ScaledMeshCheckPending = true;
    TransformChanged();
}

// Only the bounds moved, so the scaled copy and its flags are left alone.
void MeshRenderer::OnMeshBoundsChanged()
{
    TransformChanged();
}

// The copy is an engine object and goes through DeleteObject, while its holder is a plain
// allocation. The pointer is cleared, so repeated calls do nothing.
void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    if (m_ScaledMesh->mesh != nullptr)
        DeleteObject(m_ScaledMesh->mesh);
    delete m_ScaledMesh;
    m_ScaledMesh = nullptr;
}

// Returns the shared mesh, or a copy with the scale baked in when the transform scales
// non-uniformly. The check runs once after each change that sets m_ScaledMeshCheckPending; other
// calls return the earlier answer. The result is null only when no mesh is cached.
Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // Renderers with subset indices skip the scale check, and without a game object there is no
    // transform to read a scale from.
    if (!m_ScaledMeshCheckPending || HasSubsetIndices() || GetGameObjectPtr() == nullptr)
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;
    m_ScaledMeshCheckPending = false;
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    const int type = GetTransformForRendering().CalculateTransformMatrixAndScale(world, scale, uniformScale);
    // Other transforms need no copy, and a mesh without vertex data offers nothing to copy from.
    if (!(type & kNonUniformScaleTransform) || !m_CachedMesh->HasVertexData())
    {
        FreeScaledMesh();
        // No copy is left that could be out of date, and a later one is built from scratch because
        // m_ScaledMesh is null.
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    if (m_ScaledMesh != nullptr && !m_MeshChanged)
    {
        bool same = true;
        // The comparison is with the scale the copy was built from, so tiny steps cannot add up
        // unnoticed. A scale going from 1 to 1.000001 keeps the copy; once the total difference
        // reaches 0.00001 it is rebuilt.
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(m_ScaledMesh->scale.GetPtr()[i] - scale.GetPtr()[i]) < 0.00001f;
        if (same)
            return m_ScaledMesh->mesh;
    }
    // The holder and its mesh are created once and refilled for later scales.
    if (m_ScaledMesh == nullptr)
    {
        m_ScaledMesh = new ScaledMeshCache();
        m_ScaledMesh->mesh =
            static_cast<Mesh*>(Object::CreateInstanceOfClass(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_ScaledMesh->mesh->ResetToDefaults();
        m_ScaledMesh->mesh->AwakeFromLoad(kDefaultAwakeFromLoad);
        m_ScaledMesh->mesh->SetHideFlags(13);
    }
    m_MeshChanged = false;
    m_ScaledMesh->scale = scale;
    // The source is the shared mesh, not the previous copy, so successive scales do not multiply.
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

// Zero means not statically batched. Otherwise the ID of the combined mesh lets RenderMultiple
// recognise renderers that draw from the same one.
int MeshRenderer::GetStaticBatchIndex() const
{
    return HasSubsetIndices() && m_CachedMesh != nullptr ? m_CachedMesh->GetInstanceID() : 0;
}

UInt32 MeshRenderer::GetMeshSortKey() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::UpdateLocalAABB()
{
    if (m_CachedMesh == nullptr)
    {
        m_TransformInfo.localAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // Without subset indices the renderer is bounded by its whole mesh; with them, only by the
    // submeshes it draws, since the combined mesh also holds the geometry of others.
    if (!HasSubsetIndices())
    {
        m_TransformInfo.localAABB = m_CachedMesh->GetBounds();
        return;
    }
    if (GetMaterialCount() == 1)
    {
        const SubMesh* submesh = GetSubMeshForSubset(*m_CachedMesh, GetSubsetIndex(0));
        m_TransformInfo.localAABB = submesh != nullptr ? submesh->localAABB : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    // The box starts inside out, so the first submesh replaces both corners and later ones can
    // only widen it.
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f minimum(inf, inf, inf), maximum(-inf, -inf, -inf);
    for (int i = 0; i < GetMaterialCount(); ++i)
    {
        const SubMesh* submesh = GetSubMeshForSubset(*m_CachedMesh, GetSubsetIndex(i));
        if (submesh == nullptr)
            continue;
        const Vector3f low = submesh->localAABB.GetMin(), high = submesh->localAABB.GetMax();
        minimum = Vector3f(std::min(minimum.x, low.x), std::min(minimum.y, low.y), std::min(minimum.z, low.z));
        maximum = Vector3f(std::max(maximum.x, high.x), std::max(maximum.y, high.y), std::max(maximum.z, high.z));
    }
    m_TransformInfo.localAABB = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    if (Mesh* mesh = GetMeshUsedForRendering())
        DrawMeshSubset(channels, *mesh, subsetIndex);
}

// Both limits must hold. With 3 channels the product allows 300 vertices (300 * 3 = 900); with 5
// channels it allows only 180.
bool CanUseDynamicBatching(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    // The CPU transform reads the mesh's own vertices and indices, which a mesh that is not
    // readable may have freed after upload.
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty() || !mesh.HasVertexData())
        return false;
    // Every batched vertex is transformed on the CPU each frame: only small meshes pay off.
    return vertexCount <= kMaxDynamicBatchVertices &&
           vertexCount * uint32_t(std::popcount(channelMask)) <= kMaxDynamicBatchVertexChannels;
}

namespace
{
// What RenderMultiple needs of one entry; mesh and vbo are null when the entry cannot be drawn.
struct BatchEntryInfo
{
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* submesh = nullptr;
    uint32_t channelMask = 0; // the mesh's channels the pass reads
};

// Resolves an entry step by step, each step needing the one before: mesh, shared buffer for the
// requested channels, submesh.
BatchEntryInfo GetBatchEntryInfo(const BatchInstance& instance, uint32_t sourceMask)
{
    BatchEntryInfo info;
    MeshRenderer& renderer = *static_cast<MeshRenderer*>(instance.renderer);
    info.mesh = renderer.GetMeshUsedForRendering();
    info.vbo = info.mesh != nullptr ? info.mesh->GetSharedVBO(sourceMask) : nullptr;
    info.submesh = info.vbo != nullptr ? GetSubMeshForSubset(*info.mesh, instance.subsetIndex) : nullptr;
    // The buffer is cleared when there is no submesh, so callers can test vbo alone before reading
    // submesh.
    if (info.submesh == nullptr)
        info.vbo = nullptr;
    else
        info.channelMask = info.mesh->GetAvailableChannels() & sourceMask;
    return info;
}

// The index buffer is stored as raw bytes. Null for an empty one tells RenderMultiple that CPU
// indices are not available.
const UInt16* GetIndexData(const Mesh& mesh)
{
    return mesh.GetIndexBuffer().empty() ? nullptr : reinterpret_cast<const UInt16*>(mesh.GetIndexBuffer().data());
}
}

// Takes the longest run of compatible neighbours starting at p, draws it, and continues after it.
// Entries are never reordered, so the order of the list is kept and equal entries that are not
// adjacent do not join.
void MeshRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t sourceMask = channels.GetSourceMap();
    // Remembered because a dynamic batch sets the device's inverse scale to 1, and later single
    // draws need the original value.
    const float inverseScale = device.GetBuiltinParamValues().GetScale().w;
    // Without loaded build settings the setting's default holds.
    const BuildSettings* settings = GetBuildSettingsIfExists();
    const bool dynamicBatching = settings == nullptr || settings->enableDynamicBatching;
    for (int p = 0; p < count;)
    {
        const BatchEntryInfo first = GetBatchEntryInfo(instances[p], sourceMask);
        if (first.vbo == nullptr)
        {
            ++p;
            continue;
        }
        const int transformType = instances[p].xformType;
        const int topology = first.submesh->topology;
        const int stripExtra = topology == kPrimitiveTriangleStrip ? 3 : 0;
        // Joining strips takes extra indices: the first strip counts one more than its length and
        // each later one three more. Two strips of 10 are counted as 11 + 13 = 24. Triangle lists
        // add nothing.
        int indexTotal = int(first.submesh->indexCount) + (topology == kPrimitiveTriangleStrip ? 1 : 0);
        int runEnd = p + 1;
        const int batchIndex = static_cast<MeshRenderer*>(instances[p].renderer)->GetStaticBatchIndex();
        if (batchIndex != 0)
        {
            // Statically batched renderers of one combined mesh draw their index ranges in one call.
            for (; runEnd < count; ++runEnd)
            {
                MeshRenderer& next = *static_cast<MeshRenderer*>(instances[runEnd].renderer);
                // The run is drawn with a single matrix and type, so a different transform type
                // ends it, as does another combined mesh.
                if (instances[runEnd].xformType != transformType || next.GetStaticBatchIndex() != batchIndex)
                    break;
                const BatchEntryInfo info = GetBatchEntryInfo(instances[runEnd], sourceMask);
                // An entry that cannot be drawn has a null vbo, which differs from first.vbo, so
                // its null submesh is never read.
                if (info.vbo != first.vbo || info.submesh->topology != topology || info.channelMask != first.channelMask ||
                    indexTotal + int(info.submesh->indexCount) + stripExtra > kMaxStaticBatchIndices)
                    break;
                indexTotal += int(info.submesh->indexCount) + stripExtra;
            }
            const UInt16* indexData = GetIndexData(*first.mesh);
            // A run of one gains nothing from batching. It goes to the single draws below, as does
            // a run without CPU indices or one the device declines.
            if (runEnd - p >= 2 && indexData != nullptr && device.BeginDynamicBatching(channels, topology))
            {
                for (int i = p; i < runEnd; ++i)
                {
                    // All ranges are looked up in the first entry's mesh, because the run shares
                    // one combined mesh and one buffer.
                    const SubMesh* range = GetSubMeshForSubset(*first.mesh, instances[i].subsetIndex);
                    device.DynamicBatchMesh(range->firstVertex, range->vertexCount, indexData, range->firstByte,
                                            int(range->indexCount));
                }
                device.EndDynamicBatching(*first.vbo, instances[p].xform.GetPtr(), transformType);
                first.mesh->SetDeviceFence(device.InsertCPUFence());
                p = runEnd;
                continue;
            }
        }
        else if (dynamicBatching && (topology == kPrimitiveTriangles || topology == kPrimitiveTriangleStrip) &&
                 indexTotal < kMaxDynamicBatchIndices &&
                 CanUseDynamicBatching(*first.mesh, sourceMask, first.submesh->vertexCount))
        {
            // Small meshes transformed on the CPU into one chunk of the dynamic buffer.
            uint32_t vertexTotal = first.submesh->vertexCount;
            // The vertices of the run end up in one chunk addressed by 16-bit indices, so their
            // total must stay below 65536.
            for (; runEnd < count; ++runEnd)
            {
                MeshRenderer& next = *static_cast<MeshRenderer*>(instances[runEnd].renderer);
                // Entries with subset indices are left for the static path on a later turn.
                if (instances[runEnd].xformType != transformType || next.HasSubsetIndices())
                    break;
                const BatchEntryInfo info = GetBatchEntryInfo(instances[runEnd], sourceMask);
                if (info.vbo == nullptr || info.submesh->topology != topology || info.channelMask != first.channelMask ||
                    !CanUseDynamicBatching(*info.mesh, sourceMask, info.submesh->vertexCount) ||
                    vertexTotal + info.submesh->vertexCount >= 65536 ||
                    indexTotal + int(info.submesh->indexCount) + stripExtra > kMaxDynamicBatchIndices)
                    break;
                vertexTotal += info.submesh->vertexCount;
                indexTotal += int(info.submesh->indexCount) + stripExtra;
            }
            // Submeshes without vertices or indices would open an empty batch, so the whole run is
            // skipped.
            if (vertexTotal == 0 || indexTotal == 0)
            {
                p = runEnd;
                continue;
            }
            if (runEnd - p >= 2)
            {
                // The fence number is read before the batch so that each source mesh can be marked
                // with it in the loop; InsertCPUFence follows once the batch has ended.
                const int fence = device.GetNextCPUFence();
                device.BeginStaticBatching(channels, first.channelMask, int(vertexTotal), indexTotal, topology);
                for (int i = p; i < runEnd; ++i)
                {
                    // The entry is resolved again because the first pass kept only totals, not the
                    // details of each mesh.
                    const BatchEntryInfo info = GetBatchEntryInfo(instances[i], sourceMask);
                    if (info.vbo == nullptr)
                        continue;
                    info.mesh->SetDeviceFence(fence);
                    device.StaticBatchMesh(instances[i].xform, info.mesh->GetVertexData(), int(info.submesh->firstVertex),
                                           int(info.submesh->vertexCount), GetIndexData(*info.mesh),
                                           info.submesh->firstByte, int(info.submesh->indexCount));
                }
                // The vertices are in world space now; a uniform scale in them needs normals
                // renormalised like a non-uniform one.
                int batchType = instances[runEnd - 1].xformType;
                if (batchType & kUniformScaleTransform)
                    batchType = (batchType & ~3) | kNonUniformScaleTransform;
                // The transform is already in the vertices, so no scale is left to undo.
                device.SetInverseScale(1.0f);
                device.EndStaticBatching(batchType);
                device.InsertCPUFence();
                p = runEnd;
                continue;
            }
        }
        // Reached by single entries and by static runs that could not be batched; the latter may
        // hold several entries, hence the loop.
        for (int i = p; i < runEnd; ++i)
        {
            // Set for each entry because an earlier batch may have left 1 on the device.
            device.SetInverseScale(inverseScale);
            device.SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].xformType);
            instances[i].renderer->Render(instances[i].subsetIndex, channels);
        }
        // runEnd is at least p + 1, so the outer loop advances on every turn.
        p = runEnd;
    }
}
