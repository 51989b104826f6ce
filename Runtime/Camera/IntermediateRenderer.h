#pragma once
// The renderer of one immediate mesh draw (one sub-mesh, one material, a matrix and a layer),
// kept in the list of the camera it was made for or in the scene's list for every camera of the
// frame. The list that holds it deletes it when it is cleared.
#include <vector>

#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Camera/Scene.h"

class Camera;
class Mesh;

class IntermediateRenderer : public BaseRenderer
{
public:
    // Without a mesh the local bounds are empty at the origin.
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localAABB, int materialInstanceID,
                         int layer, bool castShadows, bool receiveShadows, int subMesh);
    IntermediateRenderer(const Matrix4x4f& matrix, Mesh* mesh, int materialInstanceID, int layer, bool castShadows,
                         bool receiveShadows, int subMesh);
    ~IntermediateRenderer() override;

    static void* operator new(size_t size);
    static void operator delete(void* block);
    // The pool every renderer's block comes from: made at engine start-up (or by the first
    // renderer made before it) and destroyed at shutdown.
    static void StaticInitialize();
    static void StaticDestroy();
    static bool HasPool();

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void RenderMultiple(const BatchInstance* instances, int count, const ChannelAssigns& channels) override;
    void RendererBecameVisible() override { m_IsVisibleInScene = true; }
    void RendererBecameInvisible() override { m_IsVisibleInScene = false; }
    int GetLayer() const override { return int(m_Layer); }
    int GetMaterialCount() const override { return 1; }
    PPtr<Object> GetMaterial(int index) const override { return PPtr<Object>::FromInstanceID(m_MaterialID); }
    UInt32 GetLayerMask() const { return m_Layer < 32 ? 1u << m_Layer : 0; }

    const SceneNode& GetNode() const { return m_Node; }
    // The mesh, or null once it was destroyed.
    Mesh* GetMesh() const { return m_MeshNode.IsInList() ? m_Mesh : nullptr; }
    int GetSubMesh() const { return m_SubMesh; }

private:
    void Initialize(const Matrix4x4f& matrix, const AABB& localAABB);

    SceneNode m_Node;
    // Linked into the mesh's intermediate users; the mesh unlinks it when it is destroyed.
    ListNode<Object> m_MeshNode;
    int m_MaterialID;
    Mesh* m_Mesh;
    UInt32 m_Layer;
    int m_SubMesh;
};

namespace IntermediateRendererList
{
// Deletes the renderers from firstIndex to the end and keeps the first ones.
void Clear(std::vector<IntermediateRenderer*>& list, size_t firstIndex);
}

// The list takes ownership: the camera's list, or the scene's without a camera.
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera);
