#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"

#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(SkinnedMeshRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshUserNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_VBO != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_MeshUserNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshDeleted>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshChanged>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBlendShapeCount, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnBlendShapeCountChanged>, 0);
}

void SkinnedMeshRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
    TransformChanged();
    OnBlendShapeCountChanged();
}

void SkinnedMeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    TransformChanged();
    m_MeshUserNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->GetUsers().push_back(m_MeshUserNode);
    OnBlendShapeCountChanged();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_BlendShapeWeights.clear();
}

void SkinnedMeshRenderer::OnBlendShapeCountChanged()
{
    m_BlendShapeWeights.resize(m_CachedMesh != nullptr ? m_CachedMesh->GetBlendShapeData().shapes.size() : 0, 0.0f);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    BoundsChanged();
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    m_DirtyAABB = false;
    BoundsChanged();
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight)
{
    if (unsigned(index) >= m_BlendShapeWeights.size())
    {
        ErrorStringObject(FormatString("Array index (%d) is out of bounds (size=%d)", index, int(m_BlendShapeWeights.size())),
                          GetInstanceID());
        return;
    }
    m_BlendShapeWeights[index] = weight;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const
{
    return unsigned(index) < m_BlendShapeWeights.size() ? m_BlendShapeWeights[index] : 0.0f;
}

Transform& SkinnedMeshRenderer::GetActualRootBone() const
{
    if (Transform* root = m_RootBone)
        return *root;
    return GetTransformForRendering();
}

void SkinnedMeshRenderer::UpdateLocalAABB()
{
    if (m_DirtyAABB && m_CachedMesh != nullptr && m_CachedMesh->GetBoneWeights().empty())
    {
        m_AABB = m_CachedMesh->GetBounds();
        m_DirtyAABB = false;
    }
    Vector3f minimum = m_AABB.GetMin(), maximum = m_AABB.GetMax();
    // Blend-shape weights widen the box by their shapes' deltas, unscaled.
    if (m_CachedMesh != nullptr)
    {
        const std::vector<MeshBlendShape>& shapes = m_CachedMesh->GetBlendShapeData().shapes;
        for (size_t i = 0; i < m_BlendShapeWeights.size() && i < shapes.size(); ++i)
        {
            minimum = minimum + shapes[i].aabbMinDelta * m_BlendShapeWeights[i];
            maximum = maximum + shapes[i].aabbMaxDelta * m_BlendShapeWeights[i];
        }
    }
    m_TransformInfo.localAABB = AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
}

bool SkinnedMeshRenderer::PrepareSkin(SkinMeshInfo& info, uint32_t channelMask, int flags)
{
    info.Init();
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0 || !mesh->HasVertexData())
        return false;
    const int boneCount = int(m_Bones.size());
    if (boneCount != 0)
    {
        // Every influence must name a bone that exists: the skinning routines index the bone
        // matrices with the mesh's indices unchecked.
        bool indicesValid = mesh->GetMaxBoneIndex() < boneCount;
        for (const BoneInfluence& influence : mesh->GetBoneWeights())
            for (int k = 0; k < 4; ++k)
                indicesValid = indicesValid && influence.boneIndex[k] >= 0;
        if (boneCount != int(mesh->GetBindposes().size()) || !indicesValid)
        {
            ErrorStringObject("Number of bind poses doesn't match number of bones in skinned mesh.", GetInstanceID());
            return false;
        }
    }
    info.bonesPerVertex = GetBonesPerVertex();
    info.vertexCount = mesh->GetVertexCount();
    if (boneCount > 0)
    {
        info.influences = mesh->GetSkinForBonesPerVertex(info.bonesPerVertex);
        if (info.influences == nullptr)
            return false;
        Matrix4x4f rootInverse;
        GetActualRootBone().GetWorldToLocalMatrixNoScale(rootInverse);
        if (!AllocateBoneMatrices(info, boneCount))
            return false;
        info.boneCount = boneCount;
        int resolved = 0;
        for (int i = 0; i < boneCount; ++i)
        {
            Matrix4x4f boneToWorld;
            boneToWorld.SetIdentity();
            if (Transform* bone = m_Bones[i])
            {
                bone->GetLocalToWorldMatrix(boneToWorld);
                ++resolved;
            }
            Matrix4x4f rootRelative, skin;
            MultiplyMatrices3x4(rootInverse, boneToWorld, rootRelative);
            MultiplyMatrices3x4(rootRelative, mesh->GetBindposes()[i], skin);
            info.boneMatrices[i] = skin;
        }
        if (resolved == 0)
        {
            FreeBoneMatrices(info);
            return false;
        }
    }
    if (m_VBO == nullptr && !(flags & 1))
    {
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO != nullptr)
        {
            m_VBO->SetVertexStreamUsage(0, kStreamModeDynamic);
            m_VBO->SetIndicesDynamic(false);
        }
        m_MeshChanged = true;
    }
    mesh->AddWhiteColorsIfRequested(channelMask);
    m_ChannelMask = mesh->GetAvailableChannels();
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    if (stream.channelMask & ~uint32_t(kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTangent))
        ErrorStringObject(FormatString("Skinned mesh stream should contain only positions, normals and tangents. "
                                       "channelMask was %lx",
                                       static_cast<unsigned long>(stream.channelMask)),
                          GetInstanceID());
    info.source = data.GetDataPtr() + stream.offset;
    info.sourceStride = info.destinationStride = stream.stride;
    info.hasNormals = data.HasChannel(kShaderChannelNormal);
    info.hasTangents = data.HasChannel(kShaderChannelTangent);
    info.normalOffset = data.GetChannel(kShaderChannelNormal).offset;
    info.tangentOffset = data.GetChannel(kShaderChannelTangent).offset;
    if (m_VBO != nullptr && !(flags & 1) && (m_MeshChanged || m_VBO->IsVertexBufferLost()))
    {
        mesh->UploadToVBO(channelMask, *m_VBO);
        m_MeshChanged = false;
    }
    return true;
}

bool SkinnedMeshRenderer::SkinSingle(uint32_t channelMask)
{
    SkinMeshInfo info;
    if (!PrepareSkin(info, channelMask, 0) || m_VBO == nullptr)
    {
        FreeBoneMatrices(info);
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    const int fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    m_CachedMesh->SetDeviceFence(fence);
    const bool skinned = device.SkinMesh(info, m_VBO);
    device.EndSkinning();
    device.InsertCPUFence();
    return skinned;
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetBoneWeights().empty() && !mesh->HasBlendShapes())
    {
        ErrorStringObject("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", GetInstanceID());
        return;
    }
    // Skinned every draw: the bones may have moved since the last one.
    if (!SkinSingle(channels.GetSourceMap()))
        return;
    const SubMesh* submesh = GetSubMeshForSubset(*mesh, subsetIndex);
    if (submesh == nullptr)
        return;
    m_VBO->Draw(channels, submesh->firstByte, int(submesh->indexCount), submesh->topology, int(submesh->firstVertex),
                int(submesh->vertexCount));
}

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh == &target)
        return;
    const PPtr<Transform> root = m_RootBone;
    m_RootBone = PPtr<Transform>();
    SkinMeshInfo info;
    if (PrepareSkin(info, mesh->GetAvailableChannels(), 1))
    {
        // The target takes the mesh's layout; the skinned stream is then written over the copy.
        const int count = mesh->GetVertexCount();
        const uint32_t channels = mesh->GetAvailableChannels();
        target.Clear(false);
        target.SetBoneWeights(nullptr, 0);
        target.ResizeVertices(count, channels, mesh->GetStreamsLayout(), mesh->GetChannelsLayout());
        CopyChannels(count, channels, mesh->GetVertexData(), target.GetVertexDataForWriting());
        target.SetSubMeshCount(mesh->GetSubMeshCount());
        std::vector<UInt32> indices;
        for (int s = 0; s < mesh->GetSubMeshCount(); ++s)
        {
            mesh->GetIndices(s, indices);
            target.SetTriangles(indices.data(), int(indices.size()), s, mesh->GetSubMesh(s).topology, 0);
        }
        VertexData& out = target.GetVertexDataForWriting();
        info.destination = out.GetDataPtr() + out.GetStream(0).offset;
        info.destinationStride = out.GetStream(0).stride;
        DeformSkinnedMesh(info);
        FreeBoneMatrices(info);
        target.SetChannelsDirty(mesh->GetAvailableChannels(), true);
        target.RecalculateBounds();
    }
    m_RootBone = root;
}
