#include "Runtime/Filters/Renderer/Renderer.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"

IMPLEMENT_CLASS(Renderer, true)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

Renderer::Renderer(RendererType type, MemLabelId label, ObjectCreationMode mode) : Component(label, mode), BaseRenderer(type)
{
    m_WorldMatrix.SetIdentity();
}

Renderer::~Renderer() = default;

void Renderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardMessage<Renderer, &Renderer::TransformChanged>, kIntMessageParameter);
}

void Renderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    TransformChanged();
}

void Renderer::SetMaterial(PPtr<Object> material, int index)
{
    if (index >= 0 && index < GetMaterialCount())
        m_Materials[index] = material;
}

void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || count == GetMaterialCount())
        return;
    m_Materials.resize(size_t(count));
    UpdateSubsetIndicesSize();
    BoundsChanged();
}

int Renderer::GetSubsetIndex(int materialIndex) const
{
    if (m_SubsetIndices.empty() || materialIndex < 0 || size_t(materialIndex) >= m_SubsetIndices.size())
        return materialIndex;
    return int(m_SubsetIndices[materialIndex]);
}

void Renderer::SetSubsetIndex(int materialIndex, int subset)
{
    if (m_SubsetIndices.empty())
        for (int i = 0; i < GetMaterialCount(); ++i)
            m_SubsetIndices.push_back(UInt32(i));
    if (materialIndex >= 0 && size_t(materialIndex) < m_SubsetIndices.size())
        m_SubsetIndices[materialIndex] = UInt32(subset);
    BoundsChanged();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    BoundsChanged();
}

void Renderer::UpdateSubsetIndicesSize()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize(m_Materials.size());
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = UInt32(i);
    BoundsChanged();
}

Transform& Renderer::GetTransformForRendering() const
{
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = m_StaticBatchRoot)
            return *root;
    }
    return *GetGameObject().GetTransformPtr();
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

void Renderer::BoundsChanged()
{
    m_BoundsDirty = true;
}

void Renderer::UpdateTransformInfoIfDirty()
{
    if (m_TransformDirty || m_BoundsDirty)
        UpdateTransformInfo();
    m_TransformDirty = m_BoundsDirty = false;
}

const AABB& Renderer::GetWorldAABB()
{
    UpdateTransformInfoIfDirty();
    return m_WorldAABB;
}

void Renderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    const Transform& transform = GetTransformForRendering();
    if (m_TransformDirty)
    {
        m_InverseScale = 1.0f;
        m_TransformType = transform.CalculateLocalToWorldMatrix(m_WorldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    m_WorldAABB = TransformAABBByMatrix(m_LocalAABB, m_WorldMatrix);
    if (m_TransformType != kNoScaleTransform)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        m_TransformType = transform.CalculateTransformMatrixAndScale(m_WorldMatrix, scale, uniformScale);
        m_InverseScale = uniformScale != 0.0f ? 1.0f / uniformScale : 1.0f;
        if (m_TransformType & kNonUniformScaleTransform)
        {
            UpdateLocalAABB();
            m_LocalAABB = TransformAABBByMatrix(m_LocalAABB, scale);
        }
    }
}

void Renderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    for (int i = 0; i < count; ++i)
    {
        GetGfxDevice().SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].xformType);
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}
