#pragma once
// Draws one terrain's trees for one camera: near trees as their prefab meshes (bent by the wind,
// tinted, fading into a flattened shape towards the billboard distance), far ones as billboards
// showing the imposter pictures, nothing beyond the tree distance. Trees live in a binary space
// partition whose leaves hold up to 500; a leaf wholly in billboard range is one prebuilt mesh.
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Camera;
struct Plane;
class Light;
class Material;
class Mesh;
class TerrainData;
class TreeImposterRenderer;

// Laid out as the scripting RenderArguments.
struct TreeRenderArguments
{
    float treeBillboardDistance;
    float treeDistance;
    float treeCrossFadeLength;
    int treeMaximumFullLODCount;
    int layer;
};

class TreeRenderer
{
public:
    static constexpr int kLeafSize = 500;
    static constexpr int kMaxLights = 16;

    struct Node
    {
        std::vector<TreeInstance> trees;
        AABB bounds;
        Mesh* billboardMesh = nullptr;
        int sortedRegion = -1;
        int region = 0;
        int state = 0;
        Vector3f normal = Vector3f(0, 0, 0);
        float distance = 0.0f;
        std::vector<int> prototypes;
        std::unique_ptr<Node> first;
        std::unique_ptr<Node> second;
        ~Node();
    };

    // One mesh tree's draw: what the shaders get, for tests.
    struct MeshDraw
    {
        TreeInstance tree;
        float fade;
        bool castShadows;
    };

    // Without data, or without a prototype that has materials, it draws nothing.
    TreeRenderer(TerrainData* terrainData, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void ReloadTrees();
    void InjectTree(const TreeInstance& tree);
    void InvalidateImposters();
    // At most kMaxLights of the lights are used (the first four light the trees).
    void Render(Camera& camera, const Light* const* lights, int lightCount, const TreeRenderArguments& arguments);
    void RenderShadowCasters(const Light& light, Camera& camera, float distance, int maxCount, int layer);

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    // Test access.
    const Node* GetRoot() const { return m_Root.get(); }
    TreeImposterRenderer* GetImposters() const { return m_Imposters.get(); }
    const std::vector<MeshDraw>& GetMeshDraws() const { return m_MeshDraws; }
    const std::vector<TreeInstance>& GetBillboards() const { return m_Billboards; }
    const std::vector<Node*>& GetBillboardLeaves() const { return m_VisibleLeaves; }
    int GetLightsUsed() const { return m_LightsUsed; }
    float GetBillboardStart() const { return m_BillboardStart; }
    float GetCrossFade() const { return m_CrossFade; }
    float GetSqrTreeDistance() const { return m_SqrTreeDistance; }
    // The fade of a mesh tree at distance d for the current distances.
    float FadeAt(float distance) const;

private:
    Vector3f WorldPosition(const TreeInstance& tree) const;
    AABB WorldBounds(const TreeInstance& tree) const;
    std::unique_ptr<Node> Build(std::vector<TreeInstance> trees);
    bool Inject(const TreeInstance& tree);
    // An inner node's children onto the walk's stack; false for a leaf.
    bool PushChildren(Node& node, std::vector<Node*>& pending) const;
    void Cull(Node* node);
    void CullShadows(Node* node);
    void FillBillboards(Mesh& mesh, const std::vector<TreeInstance>& trees) const;
    void DrawBillboardMesh(Mesh& mesh);
    void DrawMeshTree(const TreeInstance& tree, bool shadowPass);
    // The bend matrix for a box and factor; the wind force through wind.
    Matrix4x4f BendAndWind(const AABB& box, float factor, Vector4f& wind) const;
    void ReleaseLeafMeshes(Node* node);

    MaterialPropertyBlock m_Block;
    TreeDatabase* m_Database = nullptr;
    Material* m_BillboardMaterial = nullptr;
    Vector3f m_TerrainSize;
    Vector3f m_Position;
    std::unique_ptr<Node> m_Root;
    float m_SqrTreeDistance = 0.0f;
    float m_BillboardStart = 0.0f;
    float m_SqrBillboardStart = 0.0f;
    float m_CrossFade = 0.0f;
    float m_SqrCrossFadeEnd = 0.0f;
    int m_LightmapIndex;
    Mesh* m_BillboardList = nullptr;
    std::vector<TreeInstance> m_MeshTrees;
    std::vector<TreeInstance> m_Billboards;
    std::vector<Node*> m_VisibleLeaves;
    std::unique_ptr<TreeImposterRenderer> m_Imposters;
    std::vector<MeshDraw> m_MeshDraws;
    int m_LightsUsed = 0;

    // Of the running cull.
    Camera* m_Camera = nullptr;
    Vector3f m_CameraPosition;
    Vector3f m_CameraForward;
    Plane* m_Planes = nullptr;
    const Plane* m_CasterPlanes = nullptr;
    int m_CasterPlaneCount = 0;
    int m_Layer = 0;
};
