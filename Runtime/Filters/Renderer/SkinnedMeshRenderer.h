#pragma once
// Draws a mesh whose vertices follow bone transforms: positions, normals and tangents are skinned
// on the CPU (through the device's skinning jobs) into the renderer's own vertex buffer, once per
// frame for all visible renderers together (or at the first draw of one that just became
// visible), then drawn submesh by submesh. It never batches. The skinned vertices lie in the
// space of the unscaled root bone.
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Filters/Mesh/MeshTypes.h"
#include "Runtime/Filters/Renderer/Renderer.h"

class Mesh;
class VBO;
struct SkinMeshInfo;

// A skinned cloth on the renderer's game object, as the renderer sees it: in the cloth pass it
// takes the skinned vertices (cloth space: world orientation about the root's position) and
// writes its simulated ones back into the same buffer before the upload; the renderer pauses it
// while invisible. The cloth itself belongs to physics.
class SkinnedMeshCloth
{
public:
    // normals and tangents may be null; vertexCount vertices, stride bytes apart.
    virtual void SetUpSkinnedBuffers(void* vertices, void* normals, void* tangents, int stride, int vertexCount) = 0;
    // True raises the cloth's pause count, false lowers it.
    virtual void SetPausedByRenderer(bool paused) = 0;
    virtual int GetPauseCount() const = 0;

protected:
    ~SkinnedMeshCloth() = default;
};

class SkinnedMeshRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(SkinnedMeshRenderer, Renderer, 137)
    DECLARE_OBJECT_SERIALIZE()

public:
    SkinnedMeshRenderer(MemLabelId label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;
    static void InitializeClass();

    void AwakeFromLoad(int awakeMode) override;
    void Deactivate(int deactivateMode) override;
    void UpdateTransformInfo() override;
    void UpdateRenderer() override;
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    // Skins every renderer that was visible, in one batch of device jobs; once per frame before
    // the cameras render. The cloth pass takes only the renderers that drive a cloth: it skins
    // them into their CPU buffers in cloth space, hands the results to the cloths and lists the
    // renderers in output (when given).
    static void SkinVisibleRenderers(bool clothPass = false, std::vector<SkinnedMeshRenderer*>* output = nullptr);
    // After the cloths wrote their simulated vertices: each listed renderer's CPU buffer goes into
    // its vertex buffer.
    static void UploadClothSkinResults(const std::vector<SkinnedMeshRenderer*>& renderers);
    static bool HasRenderersToSkin();
    void BecameVisibleNotification();
    void BecameInvisibleNotification();
    bool IsInSkinList() const { return m_SkinNode.IsInList(); }

    Mesh* GetMesh() const { return m_CachedMesh; }
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetBones(const std::vector<PPtr<Transform>>& bones) { m_Bones = bones; }
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    // Bones per vertex: 1, 2 or 4; 0 takes the current quality level's.
    void SetQuality(int quality) { m_Quality = quality; }
    int GetQuality() const { return m_Quality; }
    void SetUpdateWhenOffscreen(bool update);
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    // The bone-based bounds with update-when-offscreen, else the stored box (root space).
    AABB GetLocalBounds();
    void SetLocalBounds(const AABB& bounds);
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int GetBlendShapeWeightCount() const { return int(m_BlendShapeWeights.size()); }

    // Fills the skinning job from the mesh and the bones; false (reported) when the bones and the
    // mesh do not agree. Flags: bit 0 makes no vertex buffer; bit 1 skins into the CPU buffer;
    // bit 2 skins into cloth space (about the root's position only).
    bool PrepareSkin(SkinMeshInfo& info, uint32_t channelMask, int flags);
    // Skins the mesh into its own buffer now.
    bool SkinSingle(uint32_t channelMask);
    // Writes the skinned vertices, with the mesh's other channels, indices and submeshes, into target.
    void BakeMesh(Mesh& target);

    void OnMeshChanged() { m_MeshChanged = true; }
    void OnMeshDeleted();
    void OnBlendShapeCountChanged();
    VBO* GetVBO() const { return m_VBO; }
    const std::vector<UInt8>& GetClothSkinBuffer() const { return m_ClothSkinBuffer; }

    // Set by the cloth while it drives this renderer, null otherwise.
    void SetCloth(SkinnedMeshCloth* cloth) { m_Cloth = cloth; }
    SkinnedMeshCloth* GetCloth() const { return m_Cloth; }
    // The root bone, or the renderer's own transform for rendering without one.
    Transform& GetActualRootBone() const;

    int GetBonesPerVertex() const;

private:
    void UpdateCachedMesh();
    void UpdateSkinList(bool active);
    bool NeedsPerFrameUpdate() const;
    bool InClothPass() const;
    void PassSkinToCloth(const SkinMeshInfo& info);
    // The union of the mesh's per-bone boxes, each moved by base x the bone's world matrix;
    // false when the bones and the boxes do not agree or no bone moves a vertex.
    bool CalculateBoneBounds(const Matrix4x4f& base, MinMaxAABB& out);

    int m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    PPtr<Mesh> m_Mesh;
    std::vector<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    AABB m_AABB = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    bool m_DirtyAABB = true;

    Mesh* m_CachedMesh = nullptr;
    std::vector<float> m_BlendShapeWeights;
    VBO* m_VBO = nullptr;
    std::vector<UInt8> m_ClothSkinBuffer;
    uint32_t m_ChannelMask = 0;
    bool m_MeshChanged = false;
    bool m_NeedsSkinning = false;
    bool m_Visible = false;
    SkinnedMeshCloth* m_Cloth = nullptr;
    ListNode<Object> m_MeshUserNode;
    ListNode<SkinnedMeshRenderer> m_SkinNode;
};

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 0x800);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 0x800);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", kHideInEditorMask);
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", kHideInEditorMask);
    transfer.Align();
}
