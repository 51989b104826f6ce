#pragma once
// The renderer component: the base of the mesh renderers. It keeps the persistent renderer
// settings (materials, subsets and static-batch root, lightmap and shadow flags) and the cached
// transform and bounds the draws use. Culling-scene membership and material instancing belong to
// the rendering area and are not here yet.
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/SerializeUtility.h"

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

    void AwakeFromLoad(int awakeMode) override;
    void ResetFromOwner() override { SetMaterialCount(1); }

    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // Materials are references to material objects (the material class is the shaders area's).
    int GetMaterialCount() const { return int(m_Materials.size()); }
    PPtr<Object> GetMaterial(int index) const { return m_Materials[index]; }
    void SetMaterial(PPtr<Object> material, int index);
    void SetMaterialCount(int count);

    // The mesh subset drawn for material i: i, or its entry when statically batched.
    int GetSubsetIndex(int materialIndex) const;
    void SetSubsetIndex(int materialIndex, int subset);
    void ClearSubsetIndices();
    bool HasSubsetIndices() const { return !m_SubsetIndices.empty(); }
    void SetStaticBatchRoot(PPtr<Transform> root) { m_StaticBatchRoot = root; }
    // The own transform, or the static-batch root when batched.
    Transform& GetTransformForRendering() const;

    void TransformChanged();
    void BoundsChanged();
    bool IsTransformDirty() const { return m_TransformDirty; }
    bool IsBoundsDirty() const { return m_BoundsDirty; }
    // Refreshes the world matrix and bounds when dirty.
    void UpdateTransformInfoIfDirty();
    virtual void UpdateTransformInfo();
    // The concrete renderer writes its local bounds.
    virtual void UpdateLocalAABB() {}
    const AABB& GetLocalAABB() const { return m_LocalAABB; }
    const AABB& GetWorldAABB();
    const Matrix4x4f& GetWorldMatrix() const { return m_WorldMatrix; }
    int GetTransformType() const { return m_TransformType; }

    // A mesh run the batch collection hands over: drawn one by one by default.
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;

protected:
    AABB m_LocalAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AABB m_WorldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    Matrix4x4f m_WorldMatrix;
    float m_InverseScale = 1.0f;
    int m_TransformType = 0;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;

private:
    void UpdateSubsetIndicesSize();

    bool m_Enabled = true;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    UInt8 m_LightmapIndex = 255;
    Vector4f m_LightmapTilingOffset = Vector4f(1, 1, 0, 0);
    std::vector<PPtr<Object>> m_Materials;
    std::vector<UInt32> m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    bool m_UseLightProbes = false;
    PPtr<Transform> m_LightProbeAnchor;
};

template <class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Transfer(m_CastShadows, "m_CastShadows");
    transfer.Transfer(m_ReceiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Align();
    transfer.Transfer(m_LightmapTilingOffset, "m_LightmapTilingOffset");
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices");
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
    transfer.Transfer(m_UseLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
}
