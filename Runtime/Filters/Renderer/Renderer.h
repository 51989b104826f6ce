#pragma once
// The renderer component: the base of the mesh renderers. It keeps the persistent renderer
// settings (materials, subsets and static-batch root, lightmap and shadow flags), owns a node of
// the culling scene while it should be drawn, keeps that node's bounds and layer current and
// turns visibility changes into script messages.
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeUtility.h"

class LODGroup;
class Transform;
struct MessageData;

// A message callback that calls a member function (without arguments) of the receiver.
template <class T, void (T::*Method)()>
void ForwardMessage(Object* receiver, int, MessageData&)
{
    (static_cast<T*>(receiver)->*Method)();
}

class Renderer : public Component, public BaseRenderer
{
    REGISTER_DERIVED_CLASS(Renderer, Component, 25)
    DECLARE_OBJECT_SERIALIZE()

public:
    Renderer(RendererType type, MemLabelId label, ObjectCreationMode mode);
    ~Renderer() override;
    static void InitializeClass();
    // The identity transform of statically batched renderers whose root is gone (a hidden game
    // object made on first use).
    static Transform& GetIdentityTransform();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;
    void CheckConsistency() override;
    void ResetFromOwner() override { SetMaterialCount(1); }
    void Deactivate(int deactivateMode) override;
    void HandledMessagesChanged(int newMask) override;

    bool GetEnabled() const { return m_Enabled; }
    // Stores, then re-decides the scene membership.
    void SetEnabled(bool enabled);
    // The concrete renderer takes itself out of the scene (an empty mesh) without disabling.
    void SetVisible(bool visible);
    bool GetVisible() const { return m_Visible; }
    bool ShouldBeInScene() const;
    bool IsInScene() const { return m_SceneHandle != -1; }
    int GetSceneHandle() const { return m_SceneHandle; }
    void NotifySceneHandleChange(int handle) override { m_SceneHandle = handle; }
    // Joins, refreshes or leaves the culling scene as ShouldBeInScene says.
    virtual void UpdateRenderer();
    void RemoveFromScene();
    // Links into (as the first element) or unlinks from the list of renderers to update.
    void SetUpdateListed(bool listed);
    bool IsUpdateListed() const { return m_UpdateNode.IsInList(); }
    // Visits the update list, most recently linked first, unlinking each before its update.
    static void UpdateAllRenderers();

    int GetLayer() const override;
    void RendererBecameVisible() override;
    void RendererBecameInvisible() override;

    // Materials are references to material objects (the material class is the shaders area's).
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    PPtr<Object> GetMaterial(int index) const override;
    void SetMaterial(PPtr<Object> material, int index);
    void SetMaterialCount(int count);

    // The mesh subset drawn for material i: i, or its entry when statically batched.
    int GetSubsetIndex(int materialIndex) const override;
    void SetSubsetIndex(int materialIndex, int subset);
    void ClearSubsetIndices();
    bool HasSubsetIndices() const { return !m_SubsetIndices.empty(); }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    PPtr<Transform> GetStaticBatchRoot() const { return m_StaticBatchRoot; }
    // The own transform, or the static-batch root when batched (the identity transform when
    // that root is gone).
    Transform& GetTransformForRendering() const;

    void SetLightmapTilingOffset(const Vector4f& st) { m_LightmapST = st; }
    // Replaces the per-renderer properties by a copy of block (null clears them).
    void SetPropertyBlock(const MaterialPropertyBlock* block) { SetCustomProperties(block); }
    bool GetUseLightProbes() const { return m_UseLightProbes; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use; }
    PPtr<Transform> GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    // The level-of-detail group that registered this renderer, or null.
    LODGroup* GetLODGroup() const { return m_LODGroup; }
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    void SetLightProbeAnchor(PPtr<Transform> anchor) { m_LightProbeAnchor = anchor; }

    void TransformChanged();
    void BoundsChanged();
    // Refreshes the world matrix and bounds when dirty.
    void UpdateTransformInfoIfDirty();
    void UpdateTransformInfo() override;
    // The concrete renderer writes its local bounds.
    virtual void UpdateLocalAABB() {}
    const AABB& GetLocalAABB() const { return m_TransformInfo.localAABB; }
    const Matrix4x4f& GetWorldMatrix() const { return m_TransformInfo.worldMatrix; }
    int GetTransformType() const { return m_TransformInfo.transformType; }

    // A mesh run the batch collection hands over: drawn one by one by default.
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;

private:
    void UpdateSubsetIndicesSize();
    void UpdateSceneNode();

    int m_SceneHandle = -1;
    ListNode<Renderer> m_UpdateNode;
    std::vector<PPtr<Object>> m_Materials;
    std::vector<UInt32> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    bool m_Enabled = true;
    bool m_Visible = true;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
    LODGroup* m_LODGroup = nullptr;
};

// Completes the pending particle update, then the pending renderer updates, before a render.
void UpdateRenderersBeforeRendering();
// The particle layer's completion of its threaded update, set by that layer, so that renderers
// know no particle system.
void SetCompleteBeforeRendering(void (*complete)());

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Align();
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset");
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices");
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}
