#pragma once
// A terrain's details (grass and small meshes): detail prototypes with the geometry made from
// them, the patch grid of per-sample densities, the waving-grass settings, the texture atlas of
// the prototypes and the patch meshes built from it all. The tree database's lists are stored
// among these fields. Drawing details is the detail renderer's business.
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Terrain/Rand.h"

#include "Runtime/Filters/Mesh/MeshTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/TreeDatabase.h"

class Mesh;
class TerrainData;
class Texture2D;

// Bytes stored with padding to 4 after the array.
struct DetailByteArray
{
    std::vector<UInt8> bytes;
};

template <>
struct SerializeTraits<DetailByteArray>
{
    static const char* GetTypeString() { return "vector"; }
    template <class TransferFunction>
    static void Transfer(DetailByteArray& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data.bytes, kNoTransferFlags);
        transfer.Align();
    }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumStreamSize = 4;
};

struct DetailPatch
{
    AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    DetailByteArray layerIndices;     // detail layers present, in the order added
    DetailByteArray numberOfObjects;  // samples² counts per listed layer
    bool dirty = false;               // counts changed since the users were told

    DECLARE_SERIALIZE_NO_PPTR(DetailPatch)
};

struct DetailPrototype
{
    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor = ColorRGBAf(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
    ColorRGBAf dryColor = ColorRGBAf(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
    float lightmapFactor = 1.0f;
    int renderMode = 2;
    int usePrototypeMesh = 0;

    // Made by RefreshPrototypes; empty when the prototype has no usable geometry.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;  // already in the atlas
    std::vector<ColorRGBA32> colors;
    std::vector<UInt16> triangles;

    DECLARE_SERIALIZE(DetailPrototype)
};

enum DetailRenderMode
{
    kDetailBillboardWaving = 0,
    kDetailVertexlit = 1,
    kDetailWaving = 2
};

class DetailDatabase
{
public:
    DetailDatabase(TerrainData& owner, TreeDatabase& trees) : m_Owner(owner), m_Trees(trees) {}
    ~DetailDatabase();
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static constexpr int kMaxPatchCount = 10000;
    static constexpr int kVertexBudget = 50000;

    // Patches per side for the request: resolution ÷ per-patch (a per-patch below 1 counts as
    // 1), within 0..kMaxPatchCount.
    static int PatchCountFor(int resolution, int resolutionPerPatch);
    // Discards every patch and makes PatchCountFor² empty ones of 8..1000 samples per side.
    void SetDetailResolution(int resolution, int resolutionPerPatch);
    int GetResolution() const { return m_PatchCount * m_PatchSamples; }
    int GetResolutionPerPatch() const { return m_PatchSamples; }
    void ResetDirtyDetails();

    // The layers used by the patches overlapping the region, ascending, into layers when given;
    // returns their number. Regions outside the detail grid give an error and 0.
    int GetSupportedLayers(int xBase, int yBase, int width, int height, int* layers) const;
    // Counts of the layer into map (width × height, x fastest); samples in patches without the
    // layer are left as they are. False with an error for a region outside the grid.
    bool GetLayer(int xBase, int yBase, int width, int height, int layer, int* map) const;
    // Counts clamped to 0..255; users hear DetailsChanged, then no patch is dirty.
    bool SetLayers(int xBase, int yBase, int width, int height, int layer, const int* map);

    const std::vector<DetailPrototype>& GetDetailPrototypes() const { return m_DetailPrototypes; }
    // Replaces the prototypes (their geometry is made again); users hear RebuildAll.
    void SetDetailPrototypes(const std::vector<DetailPrototype>& prototypes);
    void RemoveDetailPrototype(int index);
    void SetDirty() { m_PrototypesDirty = true; }
    bool IsDirty() const { return m_PrototypesDirty; }
    void RefreshPrototypesIfDirty();
    void RefreshPrototypes();
    // Loading thread: the atlas from the stored texture list, unregistered until RefreshPrototypes.
    void CreateAtlasFromPreload();
    Texture2D* GetAtlasTexture() const { return m_Atlas; }
    const std::vector<Rectf>& GetAtlasRects() const { return m_AtlasRects; }

    // After loading: a patch grid whose counts do not agree with its sizes is dropped, with an
    // error, so that nothing indexes past it. False when that happened.
    bool ValidateLoaded();

    bool IsPatchEmpty(int x, int y) const;
    bool IsPatchDirty(int x, int y) const;

    // The patch's instances of one render mode in one mesh, or null when there is nothing to
    // place; the caller owns the mesh. density is 0..1.
    Mesh* BuildPatchMesh(int x, int y, const Vector3f& terrainSize, int renderMode, float density);
    void CountPatchGeometry(const DetailPatch& patch, int renderMode, float density, int& vertexCount, int& indexCount) const;
    // Returns false (the mesh untouched) when nothing was placed.
    bool FillPatchMesh(Mesh& mesh, int x, int y, const Vector3f& terrainSize, int renderMode, float density);

    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int m_PatchCount = 0;
    int m_PatchSamples = 8;
    std::vector<Vector3f> m_RandomRotations;
    ColorRGBAf m_WavingGrassTint = ColorRGBAf(0.7f, 0.6f, 0.5f, 0.0f);
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    std::vector<PPtr<Texture2D>> m_PreloadTextureAtlasData;

    DECLARE_SERIALIZE(DetailDatabase)

private:
    // The region inside the detail grid, with a logged error otherwise.
    bool RegionInside(int xBase, int yBase, int width, int height) const;
    template <class Visit>
    void WalkPatches(int xBase, int yBase, int width, int height, Visit visit) const;
    // A patch's layer that may be used: listed, with its counts stored, and a prototype now.
    bool UsableLayer(const DetailPatch& patch, size_t k) const;

    TerrainData& m_Owner;
    TreeDatabase& m_Trees;
    bool m_PrototypesDirty = true;
    Texture2D* m_Atlas = nullptr;
    std::vector<Rectf> m_AtlasRects;
    Rand m_Random;
};

template <class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    transfer.Transfer(layerIndices, "layerIndices");
    transfer.Transfer(numberOfObjects, "numberOfObjects");
}

template <class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
}

template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    transfer.Transfer(m_Trees.GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_Trees.GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}
