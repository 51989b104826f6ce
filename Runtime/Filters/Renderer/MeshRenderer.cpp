#include "Runtime/Filters/Renderer/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/DrawUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"

IMPLEMENT_CLASS(MeshRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(MeshRenderer)

namespace
{
constexpr int kMaxStaticBatchIndices = 0xC000;

void OnTransformChangedCallback(Object* receiver, int, MessageData& data)
{
    MeshRenderer* renderer = static_cast<MeshRenderer*>(receiver);
    if (data.GetInt() & kScaleChanged)
        renderer->OnTransformScaleChanged();
    renderer->TransformChanged();
}
}

const SubMesh* GetSubMeshForSubset(const Mesh& mesh, int subsetIndex)
{
    const int count = mesh.GetSubMeshCount();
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
    FreeScaledMesh();
    // Reactivated, the renderer finds its scale again before the next draw.
    m_ScaledMeshCheckPending = true;
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_MeshReference;
    if (mesh == m_CachedMesh)
        return;
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshCheckPending = true;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    TransformChanged();
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetUsers().push_back(m_MeshUserNode);
}

void MeshRenderer::OnMeshChanged()
{
    m_MeshChanged = true;
    m_ScaledMeshCheckPending = true;
    TransformChanged();
}

void MeshRenderer::OnMeshBoundsChanged()
{
    TransformChanged();
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    if (m_ScaledMesh->mesh != nullptr)
        DeleteObject(m_ScaledMesh->mesh);
    delete m_ScaledMesh;
    m_ScaledMesh = nullptr;
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (!m_ScaledMeshCheckPending || HasSubsetIndices() || GetGameObjectPtr() == nullptr)
        return m_ScaledMesh != nullptr ? m_ScaledMesh->mesh : m_CachedMesh;
    m_ScaledMeshCheckPending = false;
    Matrix4x4f world, scale;
    float uniformScale = 1.0f;
    const int type = GetTransformForRendering().CalculateTransformMatrixAndScale(world, scale, uniformScale);
    if (!(type & kNonUniformScaleTransform) || !m_CachedMesh->HasVertexData())
    {
        FreeScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    if (m_ScaledMesh != nullptr && !m_MeshChanged)
    {
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(m_ScaledMesh->scale.GetPtr()[i] - scale.GetPtr()[i]) < 0.00001f;
        if (same)
            return m_ScaledMesh->mesh;
    }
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
    m_ScaledMesh->mesh->CopyTransformed(*m_CachedMesh, scale);
    return m_ScaledMesh->mesh;
}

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

void MeshRenderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t sourceMask = channels.GetSourceMap();
    for (int p = 0; p < count;)
    {
        MeshRenderer& first = *static_cast<MeshRenderer*>(instances[p].renderer);
        Mesh* mesh = first.GetMeshUsedForRendering();
        VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(sourceMask) : nullptr;
        const SubMesh* submesh = mesh != nullptr ? GetSubMeshForSubset(*mesh, instances[p].subsetIndex) : nullptr;
        if (vbo == nullptr || submesh == nullptr)
        {
            ++p;
            continue;
        }
        // Statically batched renderers of one combined mesh draw their index ranges in one call.
        int runEnd = p + 1;
        const int batchIndex = first.GetStaticBatchIndex();
        if (batchIndex != 0)
        {
            const int topology = submesh->topology;
            const int stripExtra = topology == kPrimitiveTriangleStrip ? 3 : 0;
            int indices = int(submesh->indexCount) + (topology == kPrimitiveTriangleStrip ? 1 : 0);
            while (runEnd < count)
            {
                MeshRenderer& next = *static_cast<MeshRenderer*>(instances[runEnd].renderer);
                if (instances[runEnd].xformType != instances[p].xformType || next.GetStaticBatchIndex() != batchIndex)
                    break;
                Mesh* nextMesh = next.GetMeshUsedForRendering();
                const SubMesh* nextSubMesh = nextMesh != nullptr ? GetSubMeshForSubset(*nextMesh, instances[runEnd].subsetIndex) : nullptr;
                if (nextSubMesh == nullptr || nextSubMesh->topology != topology || nextMesh->GetSharedVBO(sourceMask) != vbo ||
                    indices + int(nextSubMesh->indexCount) + stripExtra > kMaxStaticBatchIndices)
                    break;
                indices += int(nextSubMesh->indexCount) + stripExtra;
                ++runEnd;
            }
            const UInt16* indexData = mesh->GetIndexBuffer().empty() ? nullptr : reinterpret_cast<const UInt16*>(mesh->GetIndexBuffer().data());
            if (runEnd - p >= 2 && indexData != nullptr && device.BeginDynamicBatching(channels, topology))
            {
                for (int i = p; i < runEnd; ++i)
                {
                    const SubMesh* range = GetSubMeshForSubset(*mesh, instances[i].subsetIndex);
                    device.DynamicBatchMesh(range->firstVertex, range->vertexCount, indexData, range->firstByte,
                                            int(range->indexCount));
                }
                device.EndDynamicBatching(*vbo, instances[p].xform.GetPtr(), instances[p].xformType);
                mesh->SetDeviceFence(device.InsertCPUFence());
                p = runEnd;
                continue;
            }
        }
        for (int i = p; i < runEnd; ++i)
        {
            device.SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].xformType);
            instances[i].renderer->Render(instances[i].subsetIndex, channels);
        }
        p = runEnd;
    }
}
