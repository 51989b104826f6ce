#pragma once
// Draws the mesh its MeshFilter hands it, one submesh per material. Under a non-uniform scale it
// draws a private copy with the scale baked into the vertices, so the device's world matrix holds
// only position, rotation and uniform scale.
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Filters/Renderer/Renderer.h"

class Mesh;
struct SubMesh;

class MeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(MeshRenderer, Renderer, 23)
    DECLARE_OBJECT_SERIALIZE()

public:
    MeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~MeshRenderer() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void UpdateLocalAABB() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_MeshReference; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    // The shared mesh, or the scaled copy under a non-uniform scale; null without a mesh.
    Mesh* GetMeshUsedForRendering();
    int GetStaticBatchIndex() const;
    UInt32 GetMeshSortKey() const;

    // Mesh messages.
    void OnMeshChanged();
    void OnMeshBoundsChanged();
    void OnMeshDeleted() { m_CachedMesh = nullptr; }
    void OnTransformScaleChanged() { m_ScaledMeshCheckPending = true; }
    bool HasScaledMesh() const { return m_ScaledMesh != nullptr; }
    void FreeScaledMesh();

private:
    struct ScaledMeshCache
    {
        Matrix4x4f scale;
        Mesh* mesh = nullptr;
    };
    void UpdateCachedMesh();

    ListNode<Object> m_MeshUserNode;
    Mesh* m_CachedMesh = nullptr;
    PPtr<Mesh> m_MeshReference;
    ScaledMeshCache* m_ScaledMesh = nullptr;
    bool m_ScaledMeshCheckPending = true;
    bool m_MeshChanged = false;
};

// The submesh a renderer's subset draws: the last one for subsets past the end; null for a mesh
// without submeshes.
const SubMesh* GetSubMeshForSubset(const Mesh& mesh, int subsetIndex);
// Whether a submesh of vertexCount vertices may be transformed into a CPU batch for a pass that
// reads channelMask.
bool CanUseDynamicBatching(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount);

template <class TransferFunction>
void MeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
