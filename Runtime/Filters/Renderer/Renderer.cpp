/*
 * Moves renderers in and out of the culling scene and keeps their nodes and bounds current through
 * dirty flags. Joining is deferred: SetVisible links a renderer into gRenderersToUpdate, and
 * UpdateAllRenderers later lets UpdateRenderer add the node. Leaving happens at once through
 * RemoveFromScene. Changes to the transform, material count or subsets only set flags, and
 * GetTransformInfo recomputes when something next asks. UpdateRenderersBeforeRendering must run
 * before cameras cull, or newly shown renderers are missing from that render.
 */
#include "Runtime/Filters/Renderer/Renderer.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/Scene.h"
#include "Runtime/GfxDevice/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Renderer, true)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

namespace
{
List<Renderer> gRenderersToUpdate;
PPtr<Transform> gIdentityTransform;

// Bit 4 of a game object's handled-message mask: a component handles OnWillRenderObject.
constexpr int kWillRenderObjectMessageBit = 16;

// Written straight into the node, since a layer change puts no renderer on the update list.
// Outside the scene nothing is lost: UpdateSceneNode reads the layer on joining.
void OnLayersChangedCallback(Object* receiver, int, MessageData&)
{
    Renderer& renderer = *static_cast<Renderer*>(receiver);
    if (renderer.IsInScene())
        GetScene().GetNode(renderer.GetSceneHandle()).layer = renderer.GetLayer();
}
}

BaseRenderer::BaseRenderer(RendererType type) : m_RendererType(uint8_t(type))
{
}

BaseRenderer::~BaseRenderer() = default;

const TransformInfo& BaseRenderer::GetTransformInfo()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        // The flags are cleared after the call because UpdateTransformInfo reads them to choose
        // what to rebuild; cleared first, matrix and local box would stay stale.
        UpdateTransformInfo();
        m_TransformDirty = m_BoundsDirty = false;
    }
    return m_TransformInfo;
}

// The index is stored in one byte, so it is range checked: -1 quietly means none, 255 is kept, and
// 300 logs an error and stores none instead of wrapping to 44.
void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
        m_LightmapIndex = kLightmapIndexNone;
    else if (index >= 0 && index <= 255)
        m_LightmapIndex = uint8_t(index);
    else
    {
        m_LightmapIndex = kLightmapIndexNone;
        ErrorString("Lightmap index must be less than 256");
    }
}

void BaseRenderer::SetCustomProperties(const MaterialPropertyBlock* block)
{
    if (block == nullptr)
        m_CustomProperties.reset();
    else
        m_CustomProperties = std::make_unique<MaterialPropertyBlock>(*block);
}

Renderer::Renderer(RendererType type, MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_UpdateNode(this)
{
}

Renderer::~Renderer()
{
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(*this);
    if (IsInScene())
        RemoveFromScene();
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(kClassID, kOnTransformChanged, &ForwardMessage<Renderer, &Renderer::TransformChanged>, kIntMessageParameter);
    RegisterMessageCallback(kClassID, kOnLayersChanged, &OnLayersChangedCallback, 0);
}

Transform& Renderer::GetIdentityTransform()
{
    if (Transform* identity = gIdentityTransform)
        return *identity;
    GameObject* holder =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    holder->ResetToDefaults();
    holder->SetName("Renderer Identity Transform");
    holder->AwakeFromLoad(kDefaultAwakeFromLoad);
    holder->SetHideFlags(13);
    AddComponentUnchecked(*holder, Transform::kClassID, nullptr);
    holder->Activate();
    gIdentityTransform = holder->GetTransformPtr();
    return *gIdentityTransform;
}

void Renderer::CleanupClass()
{
    gIdentityTransform = PPtr<Transform>();
}

void Renderer::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    TransformChanged();
    if ((awakeMode & 1) == 0)
        SetVisible(m_Visible);
    // Has the last word over SetVisible, which may have unlisted the renderer. A disabled one is
    // listed too, and UpdateRenderer then keeps it out of the scene.
    SetUpdateListed(GetGameObjectPtr() != nullptr && IsActive());
}

void Renderer::CheckConsistency()
{
    Super::CheckConsistency();
    UpdateSubsetIndicesSize();
}

void Renderer::Deactivate(int deactivateMode)
{
    Super::Deactivate(deactivateMode);
    RemoveFromScene();
    SetUpdateListed(false);
}

void Renderer::HandledMessagesChanged(int newMask)
{
    // Outside the scene there is no node to change; UpdateSceneNode reads the mask on joining. A
    // mask of 20 (16 + 4) gives 1, a mask of 15 gives 0.
    if (IsInScene())
        GetScene().GetNode(m_SceneHandle).needsCullCallback = (newMask & kWillRenderObjectMessageBit) ? 1 : 0;
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    SetVisible(m_Visible);
}

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_Visible && GetGameObjectPtr() != nullptr && IsActive();
}

void Renderer::SetVisible(bool visible)
{
    m_Visible = visible;
    const bool want = ShouldBeInScene();
    // A renderer hidden while still waiting to join also returns here and stays listed;
    // UpdateRenderer asks ShouldBeInScene again and drops it.
    if (want == IsInScene())
        return;
    if (want)
    {
        // The node is added by the next update pass, before the next render.
        SetUpdateListed(true);
        return;
    }
    RemoveFromScene();
    SetUpdateListed(false);
    InvokeEvent(kBecameInvisibleEvent);
}

void Renderer::UpdateRenderer()
{
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == -1)
        m_SceneHandle = GetScene().AddRenderer(this);
    // Refused while a camera culls or renders (a script's render from a render callback): it would
    // otherwise stay out of the scene until something links it again.
    if (m_SceneHandle == -1)
    {
        // During UpdateAllRenderers this node is already unlinked, so it goes to the front, behind
        // the walk, and is tried again in the next walk instead of looping in this one.
        SetUpdateListed(true);
        return;
    }
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (!IsInScene())
        return;
    Scene& scene = GetScene();
    SceneNode& node = scene.GetNode(m_SceneHandle);
    GetWorldAABB();
    scene.SetNodeDirty(m_SceneHandle);
    scene.UpdateDirtyNodes();
    node.needsCullCallback = (GetGameObject().GetSupportedMessages() & kWillRenderObjectMessageBit) ? 1 : 0;
    node.layer = GetLayer();
    // A negative index from the group is raised to 0, the value also stored without a group.
    node.lodGroup = m_LODGroup != nullptr ? std::max(m_LODGroup->GetLODGroupIndex(), 0) : 0;
    node.lodIndexMask = m_LODGroup != nullptr ? int(m_LODGroup->GetLODMask(*this)) : 0;
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Read before the node goes. The handle is reset before the notification below, so handlers
    // that ask IsInScene already see false and a nested call returns at once.
    const bool wasVisible = m_IsVisibleInScene;
    if (Scene* scene = GetSceneIfExists())
        scene->RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        RendererBecameInvisible();
}

void Renderer::SetUpdateListed(bool listed)
{
    if (listed == m_UpdateNode.IsInList())
        return;
    if (!listed)
    {
        m_UpdateNode.RemoveFromList();
        return;
    }
    // Linking at the front keeps a renderer linked from inside UpdateAllRenderers out of the
    // running walk; an empty list has no element to insert before.
    if (ListNode<Renderer>* first = gRenderersToUpdate.front())
        m_UpdateNode.InsertBefore(*first);
    else
        gRenderersToUpdate.push_back(m_UpdateNode);
}

void Renderer::UpdateAllRenderers()
{
    // Renderers linked during the walk go in front of it and wait for the next walk.
    for (ListNode<Renderer>* node = gRenderersToUpdate.first(); node != gRenderersToUpdate.end();)
    {
        // The successor is read first, as unlinking breaks the node's links. Unlinking comes
        // before the update because SetUpdateListed(true) does nothing for a node still in the
        // list, and a request for another pass would be lost.
        ListNode<Renderer>* next = node->GetNext();
        node->RemoveFromList();
        node->GetData()->UpdateRenderer();
        node = next;
    }
}

namespace
{
void (*gCompleteBeforeRendering)() = nullptr;
}

void SetCompleteBeforeRendering(void (*complete)())
{
    gCompleteBeforeRendering = complete;
}

void UpdateRenderersBeforeRendering()
{
    // A render from a script's LateUpdate comes while the frame's particle jobs may be pending:
    // their renderers' bounds must be this frame's before any camera culls.
    if (gCompleteBeforeRendering != nullptr)
        gCompleteBeforeRendering();
    Renderer::UpdateAllRenderers();
}

int Renderer::GetLayer() const
{
    return GetGameObjectPtr() != nullptr ? int(GetGameObject().GetLayer()) : 0;
}

void Renderer::RendererBecameVisible()
{
    // Changed before the event and the message, so their handlers already read the new state. A
    // skinned renderer answers the message by joining the skinning list.
    m_IsVisibleInScene = true;
    InvokeEvent(kBecameVisibleEvent);
    MessageData data;
    SendMessageToGameObject(kOnBecameVisible, data);
}

void Renderer::RendererBecameInvisible()
{
    m_IsVisibleInScene = false;
    MessageData data;
    SendMessageToGameObject(kOnBecameInvisible, data);
    InvokeEvent(kBecameInvisibleEvent);
}

PPtr<Object> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= GetMaterialCount())
        return PPtr<Object>();
    return m_Materials[size_t(index)];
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
    // The first entry set turns the one-to-one default into a full table: with three materials and
    // subset 7 for material 1 it becomes 0, 7, 2. A non-empty table also makes
    // GetTransformForRendering treat the renderer as statically batched.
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

// An empty table means one-to-one and must stay empty, or the renderer would count as batched.
// Going from two to four materials, 5, 6 becomes 5, 6, 2, 3; shrinking cuts the tail.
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
        return GetIdentityTransform();
    }
    // Game object and transform are dereferenced unchecked, so callers must know that both exist;
    // UpdateTransformInfo tests for them first.
    return *GetGameObject().GetTransformPtr();
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

// Marks the boxes only; the matrix is rebuilt just for m_TransformDirty, which TransformChanged
// sets as well.
void Renderer::BoundsChanged()
{
    m_BoundsDirty = true;
    if (IsInScene())
        GetScene().SetNodeDirty(m_SceneHandle);
}

void Renderer::UpdateTransformInfoIfDirty()
{
    GetTransformInfo();
}

void Renderer::UpdateTransformInfo()
{
    if (GetGameObjectPtr() == nullptr || GetGameObject().GetTransformPtr() == nullptr)
        return;
    TransformInfo& info = m_TransformInfo;
    const Transform& transform = GetTransformForRendering();
    if (m_TransformDirty)
    {
        info.invScale = 1.0f;
        info.transformType = transform.CalculateLocalToWorldMatrix(info.worldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    info.worldAABB = TransformAABBByMatrix(info.localAABB, info.worldMatrix);
    if (info.transformType != kNoScaleTransform)
    {
        Matrix4x4f scale;
        float uniformScale = 1.0f;
        info.transformType = transform.CalculateTransformMatrixAndScale(info.worldMatrix, scale, uniformScale);
        info.invScale = 1.0f / uniformScale;
        if (info.transformType & kNonUniformScaleTransform)
        {
            // Written afresh so that the scale is applied to the unscaled box: a box already
            // scaled by 2 would otherwise grow to 4 times its size.
            UpdateLocalAABB();
            info.localAABB = TransformAABBByMatrix(info.localAABB, scale);
        }
    }
}

void Renderer::RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels)
{
    for (int i = 0; i < count; ++i)
    {
        // Render is given no matrix, so each instance's own one must be on the device first. The
        // call goes to the instance's renderer, which need not be this one.
        GetGfxDevice().SetWorldMatrixAndType(instances[i].xform.GetPtr(), instances[i].xformType);
        instances[i].renderer->Render(instances[i].subsetIndex, channels);
    }
}
