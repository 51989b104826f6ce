/*
 * Deforms meshes by their bones and draws the result from a vertex buffer that each renderer owns.
 * Visibility messages put a renderer on gSkinList, and SkinVisibleRenderers turns the list into
 * one batch of jobs; for cloths in play mode the results go to CPU buffers that are passed to the
 * cloth and uploaded separately. PrepareSkin does the shared work for that batch, for BakeMesh and
 * for SkinSingle, which Render uses when the batch missed the renderer. Bone matrices and bounds
 * are both tied to the root bone without its scale, so the two must change together.
 */
#include "Runtime/Filters/Renderer/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshSkinning.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Shaders/VBO.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(SkinnedMeshRenderer, false)
IMPLEMENT_OBJECT_SERIALIZE(SkinnedMeshRenderer)

namespace
{
// The renderers that were visible: skinned together before the cameras render.
List<SkinnedMeshRenderer> gSkinList;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_MeshUserNode(this), m_SkinNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    if (m_VBO != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_MeshUserNode.RemoveFromList();
    m_SkinNode.RemoveFromList();
}

void SkinnedMeshRenderer::InitializeClass()
{
    // Older data: the mesh reference under its old name, and an animation reference that no
    // field carries any more (read under a name nothing has, so its value is dropped).
    RegisterFieldRename("SkinnedMeshRenderer", "m_LodMesh", "m_Mesh");
    RegisterFieldRename("SkinnedMeshRenderer", "m_Animation", "m_DisableAnimationWhenOffscreen");
    RegisterMessageCallback(kClassID, kOnDidModifyMeshDelete, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshDeleted>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMesh, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnMeshChanged>, 0);
    RegisterMessageCallback(kClassID, kOnDidModifyMeshBlendShapeCount, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::OnBlendShapeCountChanged>, 0);
    // Renderer::RendererBecameVisible and RendererBecameInvisible send these two messages to the
    // game object; this is how culling reaches the skinning list.
    RegisterMessageCallback(kClassID, kOnBecameVisible, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::BecameVisibleNotification>, 0);
    RegisterMessageCallback(kClassID, kOnBecameInvisible, &ForwardMessage<SkinnedMeshRenderer, &SkinnedMeshRenderer::BecameInvisibleNotification>, 0);
}

void SkinnedMeshRenderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    UpdateCachedMesh();
    UpdateSkinList(GetGameObjectPtr() != nullptr && IsActive());
    TransformChanged();
    // UpdateCachedMesh returns early when the mesh is unchanged, so loaded weights are fitted to
    // the mesh's shape count here in any case.
    OnBlendShapeCountChanged();
}

void SkinnedMeshRenderer::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    m_SkinNode.RemoveFromList();
}

// The renderer's own quality wins; 0 asks the quality settings. Anything but 1 or 2 means four
// bones, so a setting of 3 gives 4.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    int quality = m_Quality;
    if (quality == 0)
    {
        // Without quality settings (tools, tests) the full four bones.
        const QualitySettings* settings = GetQualitySettingsIfExists();
        quality = settings != nullptr ? settings->GetCurrent().blendWeights : 4;
    }
    return quality == 1 || quality == 2 ? quality : 4;
}

// m_Visible is this class's own flag, set by the visibility messages. The base's private flag of
// the same name says instead whether the renderer wants to be in the scene. Repeating the call in
// the same state changes nothing, so it can follow any change.
void SkinnedMeshRenderer::UpdateSkinList(bool active)
{
    if (m_Visible && GetEnabled() && active)
    {
        if (!m_SkinNode.IsInList())
            gSkinList.push_back(m_SkinNode);
    }
    else
        m_SkinNode.RemoveFromList();
}

bool SkinnedMeshRenderer::NeedsPerFrameUpdate() const
{
    // The root bone is tested by its reference alone, without resolving it, so a reference to a
    // bone that is gone still counts.
    return m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0 || !m_BlendShapeWeights.empty();
}

void SkinnedMeshRenderer::BecameVisibleNotification()
{
    m_Visible = true;
    if (NeedsPerFrameUpdate())
        TransformChanged();
    UpdateSkinList(GetGameObjectPtr() != nullptr && IsActive());
    // The frame's batch may have run already. With this set, Render skins the mesh itself unless a
    // batch does so first and clears the flag in PrepareSkin.
    m_NeedsSkinning = true;
    if (m_Cloth != nullptr && m_Cloth->GetPauseCount() != 0)
        m_Cloth->SetPausedByRenderer(false);
}

void SkinnedMeshRenderer::BecameInvisibleNotification()
{
    m_Visible = false;
    UpdateSkinList(GetGameObjectPtr() != nullptr && IsActive());
    if (m_Cloth != nullptr)
        m_Cloth->SetPausedByRenderer(true);
}

void SkinnedMeshRenderer::UpdateRenderer()
{
    const bool active = GetGameObjectPtr() != nullptr && IsActive();
    if (GetEnabled() && active && NeedsPerFrameUpdate())
    {
        // The bones move without the renderer's own transform moving.
        SetUpdateListed(true);
        // Marked before Super::UpdateRenderer, whose UpdateSceneNode then works with bounds of the
        // bones' present pose. The relisting above puts the renderer in front of the running walk,
        // so it is visited once per walk.
        TransformChanged();
    }
    UpdateSkinList(active);
    Super::UpdateRenderer();
}

bool SkinnedMeshRenderer::HasRenderersToSkin()
{
    return !gSkinList.empty();
}

bool SkinnedMeshRenderer::InClothPass() const
{
    // Outside play mode a renderer with a cloth is skinned like the others, straight into its
    // vertex buffer.
    return m_Cloth != nullptr && IsPlayMode();
}

void SkinnedMeshRenderer::SkinVisibleRenderers(bool clothPass, std::vector<SkinnedMeshRenderer*>* output)
{
    // The cloth pass keeps its results on the CPU for the cloths, in cloth space while playing.
    const int flags = clothPass ? (IsPlayMode() ? 6 : 2) : 0;
    std::vector<SkinnedMeshRenderer*> renderers;
    std::vector<SkinMeshInfo> jobs;
    for (ListNode<SkinnedMeshRenderer>* node = gSkinList.first(); node != gSkinList.end(); node = node->GetNext())
    {
        SkinnedMeshRenderer& renderer = *node->GetData();
        if (renderer.InClothPass() != clothPass)
            continue;
        SkinMeshInfo info;
        // m_ChannelMask is what the last PrepareSkin stored. A job refused for want of a vertex
        // buffer may already hold bone matrices, so these are freed and not just dropped.
        if (renderer.PrepareSkin(info, renderer.m_ChannelMask, flags) && renderer.m_VBO != nullptr)
        {
            renderers.push_back(&renderer);
            jobs.push_back(info);
        }
        else
            FreeBoneMatrices(info);
    }
    if (jobs.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    // The number of the fence inserted after the batch. Each mesh is stamped with it because the
    // jobs read its vertices in place: info.source points into the mesh's own data.
    const int fence = device.GetNextCPUFence();
    device.BeginSkinning(int(jobs.size()));
    for (size_t i = 0; i < jobs.size(); ++i)
    {
        renderers[i]->m_CachedMesh->SetDeviceFence(fence);
        // In the cloth pass info.destination takes the result, so no vertex buffer is given.
        device.SkinMesh(jobs[i], clothPass ? nullptr : renderers[i]->m_VBO);
    }
    device.EndSkinning();
    device.InsertCPUFence();
    if (clothPass)
        for (size_t i = 0; i < jobs.size(); ++i)
            renderers[i]->PassSkinToCloth(jobs[i]);
    if (output != nullptr)
        output->insert(output->end(), renderers.begin(), renderers.end());
}

void SkinnedMeshRenderer::PassSkinToCloth(const SkinMeshInfo& info)
{
    if (m_Cloth == nullptr || m_ClothSkinBuffer.empty())
        return;
    // The three pointers share one interleaved buffer and stride; absent channels are passed as
    // null. They point into m_ClothSkinBuffer, which the next PrepareSkin for a cloth may resize.
    UInt8* vertices = m_ClothSkinBuffer.data();
    m_Cloth->SetUpSkinnedBuffers(vertices, info.hasNormals ? vertices + info.normalOffset : nullptr,
                                 info.hasTangents ? vertices + info.tangentOffset : nullptr, info.destinationStride,
                                 info.vertexCount);
}

void SkinnedMeshRenderer::UploadClothSkinResults(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        if (renderer->m_ClothSkinBuffer.empty() || renderer->m_VBO == nullptr)
            continue;
        VertexStreamData stream;
        if (!renderer->m_VBO->LockVertexStream(stream, 0))
            continue;
        // The buffer was sized for the stream when it was skinned; a stream that shrank since takes
        // what fits.
        const size_t size = std::min(renderer->m_ClothSkinBuffer.size(), size_t(stream.stride) * size_t(stream.vertexCount));
        // With 4000 skinned bytes and a stream that now has 80 vertices of 40 bytes, 3200 are
        // copied.
        std::memcpy(stream.buffer, renderer->m_ClothSkinBuffer.data(), size);
        renderer->m_VBO->UnlockVertexStream(0);
    }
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
    // The node sits in one list at a time, so it leaves the old mesh's users before joining the
    // new one's.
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
    // Existing weights are kept: 50, 20 on a mesh with three shapes becomes 50, 20, 0. Without a
    // mesh the list is emptied.
    m_BlendShapeWeights.resize(m_CachedMesh != nullptr ? m_CachedMesh->GetBlendShapeData().shapes.size() : 0, 0.0f);
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    // Listed when the option is turned off too: the next UpdateRenderer asks NeedsPerFrameUpdate
    // and either relists the renderer or lets it go.
    SetUpdateListed(GetGameObjectPtr() != nullptr && IsActive());
    BoundsChanged();
}

void SkinnedMeshRenderer::SetLocalBounds(const AABB& bounds)
{
    m_AABB = bounds;
    // A box set by hand is kept: UpdateTransformInfo computes m_AABB only while it is dirty.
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
    // No dirty mark is needed here: an active, enabled renderer with weights is marked in its
    // update pass through NeedsPerFrameUpdate.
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

// Joins the mesh's per-bone boxes, each moved by its bone and then by base: an identity base gives
// world bounds, the inverse root gives root-relative ones. The work is one box per bone instead of
// a pass over the vertices. False means there is no usable result; when mesh and bone list do not
// match, out is left untouched.
bool SkinnedMeshRenderer::CalculateBoneBounds(const Matrix4x4f& base, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetMaxBoneIndex() >= int(m_Bones.size()))
        return false;
    const std::vector<MinMaxAABB>& boxes = mesh->GetBonesBounds();
    if (boxes.size() != m_Bones.size())
        return false;
    out = MinMaxAABB();
    bool any = false;
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        const MinMaxAABB& box = boxes[i];
        if (!(box.m_Min.x <= box.m_Max.x))
            continue; // no vertex follows this bone
        Matrix4x4f boneToWorld, boneToBase;
        // A missing bone counts as identity, as in PrepareSkin, so that box and vertices agree.
        boneToWorld.SetIdentity();
        if (Transform* bone = m_Bones[i])
            bone->GetLocalToWorldMatrix(boneToWorld);
        MultiplyMatrices3x4(base, boneToWorld, boneToBase);
        // From corners to centre and half size: -1 to 3 becomes centre 1, extent 2.
        const AABB moved = TransformAABBByMatrix(AABB((box.m_Min + box.m_Max) * 0.5f, (box.m_Max - box.m_Min) * 0.5f),
                                                 boneToBase);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
        any = true;
    }
    return any;
}

// Unlike the base version this reads neither transform nor bounds flag and rebuilds the matrix and
// boxes on each call, since bones move without the renderer's own transform changing.
void SkinnedMeshRenderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    TransformInfo& info = m_TransformInfo;
    const Transform& root = GetActualRootBone();
    Vector3f position;
    Quaternionf rotation;
    const int scaleType = root.GetPositionRotationAndType(position, rotation);
    Mesh* mesh = m_CachedMesh;
    const bool skinned = mesh == nullptr || !mesh->GetBoneWeights().empty();
    Matrix4x4f rootToWorld;
    root.GetLocalToWorldMatrix(rootToWorld);
    if (skinned || scaleType == 0)
    {
        // The bone matrices carry the scale: the vertices are in the unscaled root's space.
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = scaleType & kOddNegativeScaleTransform;
        info.invScale = 1.0f;
    }
    else
    {
        // Blend shapes only: the vertices are the mesh's, under the root's whole matrix.
        info.worldMatrix = rootToWorld;
        float uniformScale = 1.0f;
        info.transformType = ClassifyMatrixScale(rootToWorld, uniformScale, 0.00001f) | (scaleType & kOddNegativeScaleTransform);
        info.invScale = 1.0f / uniformScale;
    }
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransform; // blended normals need renormalising
    Matrix4x4f rootInverse;
    rootInverse.SetTRInverse(position, rotation);
    // This path follows the bones' present pose and leaves m_AABB and the blend-shape widening
    // aside. If the bone boxes cannot be computed, the stored bounds below are used.
    if (m_UpdateWhenOffscreen && skinned)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        MinMaxAABB world;
        if (CalculateBoneBounds(identity, world))
        {
            info.worldAABB = AABB((world.m_Min + world.m_Max) * 0.5f, (world.m_Max - world.m_Min) * 0.5f);
            info.localAABB = TransformAABBByMatrix(info.worldAABB, rootInverse);
            return;
        }
    }
    // Computed once and then kept, whatever the bones do later; a mesh without bone weights
    // supplies its own bounds.
    if (m_DirtyAABB)
    {
        MinMaxAABB rootLocal;
        if (mesh != nullptr && mesh->GetBoneWeights().empty())
        {
            m_AABB = mesh->GetBounds();
            m_DirtyAABB = false;
        }
        else if (CalculateBoneBounds(rootInverse, rootLocal))
        {
            m_AABB = AABB((rootLocal.m_Min + rootLocal.m_Max) * 0.5f, (rootLocal.m_Max - rootLocal.m_Min) * 0.5f);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)); // tried again next time
    }
    Vector3f minimum = m_AABB.GetMin(), maximum = m_AABB.GetMax();
    // Blend-shape weights widen the box by their shapes' deltas, unscaled.
    if (mesh != nullptr)
    {
        const std::vector<MeshBlendShape>& shapes = mesh->GetBlendShapeData().shapes;
        for (size_t i = 0; i < m_BlendShapeWeights.size() && i < shapes.size(); ++i)
        {
            minimum = minimum + shapes[i].aabbMinDelta * m_BlendShapeWeights[i];
            // A weight of 50 with a delta of 0.02 moves this side out by 1.
            maximum = maximum + shapes[i].aabbMaxDelta * m_BlendShapeWeights[i];
        }
    }
    const AABB box((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    if (scaleType == 0)
    {
        info.localAABB = box;
        info.worldAABB = TransformAABBByPositionRotation(box, position, rotation);
        return;
    }
    info.worldAABB = TransformAABBByMatrix(box, rootToWorld);
    Matrix4x4f scaleOnly;
    // Position and rotation cancel and the root's scale is left: under a root scale of 2 a half
    // size of 1 becomes 2.
    MultiplyMatrices3x4(rootInverse, rootToWorld, scaleOnly);
    info.localAABB = TransformAABBByMatrix(box, scaleOnly);
}

AABB SkinnedMeshRenderer::GetLocalBounds()
{
    // m_AABB is filled as a side effect of the refresh, so the refresh must come first. The stored
    // box is returned without the blend-shape widening.
    UpdateTransformInfoIfDirty();
    return m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

// Fills a skinning job from the mesh, the bones and the root. In flags, 1 leaves the vertex buffer
// alone, 2 directs the result to m_ClothSkinBuffer, and 4 removes only the root's position,
// keeping the world axes. On success the caller holds a job whose bone matrices must be handed on
// or freed; on false, info may be partly filled. A renderer without bones can still succeed, with
// no matrices.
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
        if (flags & 4)
            rootInverse.SetTranslate(-GetActualRootBone().GetPosition());
        else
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
            // The bind pose takes a vertex from mesh space to its bone, the bone takes it to the
            // world, and rootInverse to the root. With the root at the origin, a bone bound at x =
            // 5 (bind pose -5) and now at 7 shifts its vertices by 2.
            Matrix4x4f rootRelative, skin;
            MultiplyMatrices3x4(rootInverse, boneToWorld, rootRelative);
            MultiplyMatrices3x4(rootRelative, mesh->GetBindposes()[i], skin);
            info.boneMatrices[i] = skin;
        }
        // Missing bones stand in as identity, but with none resolved there is no pose to skin to.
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
        // A new buffer holds no mesh yet, so the upload below is forced.
        m_MeshChanged = true;
    }
    // Comes before the channels, data pointer and offsets are read, since adding a colour channel
    // can change them all.
    mesh->AddWhiteColorsIfRequested(channelMask);
    m_ChannelMask = mesh->GetAvailableChannels();
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream = data.GetStream(0);
    if (stream.channelMask & ~uint32_t(kShaderChannelsVertex | kShaderChannelsNormal | kShaderChannelsTangent))
        ErrorStringObject(FormatString("Skinned mesh stream should contain only positions, normals and tangents. "
                                       "channelMask was %lx",
                                       static_cast<unsigned long>(stream.channelMask)),
                          GetInstanceID());
    // Points into the mesh's own storage, so the vertices must stay in place until the job is
    // done.
    info.source = data.GetDataPtr() + stream.offset;
    info.sourceStride = info.destinationStride = stream.stride;
    info.hasNormals = data.HasChannel(kShaderChannelNormal);
    info.hasTangents = data.HasChannel(kShaderChannelTangent);
    info.normalOffset = data.GetChannel(kShaderChannelNormal).offset;
    info.tangentOffset = data.GetChannel(kShaderChannelTangent).offset;
    // Skinning rewrites only the stream with positions, normals and tangents; the rest of the
    // buffer comes from this upload, which is repeated for a changed mesh or a lost buffer.
    if (m_VBO != nullptr && !(flags & 1) && (m_MeshChanged || m_VBO->IsVertexBufferLost()))
    {
        mesh->UploadToVBO(m_ChannelMask, *m_VBO);
        m_MeshChanged = false;
    }
    if (flags & 2)
    {
        // One interleaved record per vertex: 1000 vertices of 40 bytes need 40000. The pointer is
        // taken after the resize, which can move the buffer.
        m_ClothSkinBuffer.resize(size_t(info.vertexCount) * size_t(stream.stride));
        info.destination = m_ClothSkinBuffer.data();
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
    // Skinned in the frame's batch, unless it became visible since or its data is gone. A cloth
    // needs normals.
    const uint32_t channelMask = channels.GetSourceMap() | (m_Cloth != nullptr ? kShaderChannelsNormal : 0);
    // Past this test m_VBO exists: either it was there already, or SkinSingle, which fails without
    // one, made it.
    if ((m_NeedsSkinning || m_MeshChanged || m_VBO == nullptr || m_VBO->IsVertexBufferLost()) && !SkinSingle(channelMask))
        return;
    const SubMesh* submesh = GetSubMeshForSubset(*mesh, subsetIndex);
    if (submesh == nullptr)
        return;
    m_VBO->Draw(channels, submesh->firstByte, int(submesh->indexCount), submesh->topology, int(submesh->firstVertex),
                int(submesh->vertexCount));
}

// Skins the current pose on the CPU into target. The renderer's own mesh is refused as target,
// because target is cleared before the source is read. If PrepareSkin fails, target is left as it
// was.
void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh == &target)
        return;
    // With the root bone taken away, GetActualRootBone falls back to the rendering transform, so
    // the baked vertices are relative to that. The root is put back at the end whether or not
    // PrepareSkin succeeds.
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
        // Fetched after the resize, when target's storage has its final place; PrepareSkin was not
        // asked to set a destination.
        VertexData& out = target.GetVertexDataForWriting();
        info.destination = out.GetDataPtr() + out.GetStream(0).offset;
        info.destinationStride = out.GetStream(0).stride;
        DeformSkinnedMesh(info);
        // The deformation ran here and not in a device batch, so the matrices are released right
        // away.
        FreeBoneMatrices(info);
        target.SetChannelsDirty(mesh->GetAvailableChannels(), true);
        // The bones' boxes around the unscaled root, as the renderer's own bounds are made.
        Matrix4x4f rootInverse;
        GetActualRootBone().GetWorldToLocalMatrixNoScale(rootInverse);
        MinMaxAABB bones;
        // Without usable bone boxes the bounds come from the baked mesh itself.
        if (CalculateBoneBounds(rootInverse, bones))
            target.SetBounds(AABB((bones.m_Min + bones.m_Max) * 0.5f, (bones.m_Max - bones.m_Min) * 0.5f));
        else
            target.RecalculateBounds();
    }
    m_RootBone = root;
}
