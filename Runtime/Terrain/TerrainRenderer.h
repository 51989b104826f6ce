#pragma once
// Draws one terrain's height field as a quadtree of 17 × 17-vertex patches whose detail follows the
// camera. Per camera and frame the terrain component runs three steps: choose the patches by their
// screen-space error, keep drawn neighbours (across terrain borders too) within one level of each
// other, then build or update the patch meshes and queue them on the camera as intermediate
// renderers, splat passes near and the base map far. Patch meshes live while their patch is drawn.
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class Camera;
class Material;
class Mesh;
class SplatMaterials;
class TerrainData;
struct TerrainNeighbors;

class TerrainRenderer
{
public:
    enum PatchState
    {
        kNotDrawn = 0,
        kSplit = 1,
        kDrawn = 2
    };
    // Neighbour sides, in edge-mask bit order.
    enum Side
    {
        kLeft = 0,    // -x
        kRight = 1,   // +x
        kTop = 2,     // +z
        kBottom = 3,  // -z
    };

    struct Patch
    {
        Mesh* mesh = nullptr;
        int edgeMask = -1;
        float error = 1.0f;
        int state = kNotDrawn;
        int previousState = kNotDrawn;
        int x = 0;
        int z = 0;
        int level = 0;
        AABB bounds;
        bool near = false;
    };

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    // Unlinks itself from every renderer that names it as a neighbour.
    ~TerrainRenderer();
    TerrainRenderer(const TerrainRenderer&) = delete;
    TerrainRenderer& operator=(const TerrainRenderer&) = delete;

    void ReloadPrecomputedError();
    void ReloadBounds();
    // Drops every patch mesh and the materials and builds the patch tree for the data's current map.
    void ReloadAll();

    void RenderStep1(Camera* camera, int maxLodLevel, float pixelError, float baseMapDistance);
    void RenderStep2();
    void RenderStep3(Camera* camera, int layer, bool castShadows, Material* templateMaterial);

    // -x, +z, +x, -z; null for none.
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    TerrainRenderer* GetNeighbor(Side side) const { return m_Neighbors[side]; }

    TerrainData* GetTerrainData() const;
    // A map of another size gets a new patch tree.
    void SetTerrainData(PPtr<TerrainData> terrainData);
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }

    // Test and tool access.
    int GetLevels() const { return m_Levels; }
    int GetMaxLodLevel() const { return m_MaxLodLevel; }
    const std::vector<Patch>& GetPatches() const { return m_Patches; }
    const Patch* GetPatch(int x, int z, int level) const;
    // The edge mask a drawn patch gets in step 3: bit i set unless the same-level neighbour on
    // side i exists and is not drawn and not split.
    int ComputeEdgeMask(const Patch& patch) const;

private:
    int PatchIndex(int x, int z, int level) const;
    Patch* FindPatch(int x, int z, int level);
    Patch* Root() { return m_Patches.empty() ? nullptr : &m_Patches.back(); }
    // The same-level patch on a side, searched into the neighbour renderers past the border.
    Patch* FindNeighbor(const Patch& patch, Side side, TerrainRenderer** owner);
    const Patch* FindNeighbor(const Patch& patch, Side side) const;
    Patch* Parent(const Patch& patch);
    void BuildPatches();
    void ResetPatches();
    void DeletePatchMesh(Patch& patch);
    float SquaredDistance(const Patch& patch) const;
    void ClearDescendants(Patch& patch);
    void MarkDrawn(Patch& patch);
    void ChooseFrom(Patch& root);
    void ConstrainFrom(Patch& root);
    void ConstrainDrawn(Patch& patch);
    void ForceDrawn(Patch& patch);
    void ReleaseSubtree(Patch& patch);
    void UpdateFrom(Patch& root);
    void UpdateDrawn(Patch& patch);
    // The neighbour renderers' data, for patch normals on the edges.
    TerrainNeighbors NeighborData() const;
    void CreateMesh(Patch& patch, int edgeMask);
    void Submit(Patch& patch);

    TerrainRenderer* m_Neighbors[4] = {};
    std::vector<TerrainRenderer*> m_NamedBy;  // renderers that have this one as a neighbour
    Vector3f m_Scale = Vector3f(1, 1, 1);
    std::vector<Patch> m_Patches;
    int m_Levels = 0;
    int m_MapWidth = 0;
    std::unique_ptr<SplatMaterials> m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows = false;
    Vector3f m_CameraPosition = Vector3f(0, 0, 0);
    int m_MaxLodLevel = 0;
    float m_DistanceFactor = 0.0f;
    float m_SqrBaseMapDistance = 0.0f;
    int m_Layer = 0;
    Camera* m_Camera = nullptr;
    Material* m_BaseMapMaterial = nullptr;
    int m_SplatMaterialCount = 0;
    Material** m_SplatMaterialList = nullptr;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex = -1;
};
