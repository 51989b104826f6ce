#pragma once
// A terrain's height field: 16-bit samples (0..32766) on a square grid of 16 × 2^levels + 1, with
// per-patch level-of-detail errors and height bounds, height and normal queries, and the physics
// kit's height field that terrain colliders stand on. Patches are 17 × 17 samples; at level L a
// patch spans 16 × 2^L intervals, levels stored finest first, x fastest.
#include <functional>
#include <limits>
#include <vector>

#include "Runtime/Dynamics/PhysicMaterial.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SerializeTraits.h"

namespace kit
{
class KitHeightField;
struct KitHeightFieldDesc;
}
class Mesh;
class TerrainData;
class TerrainCollider;

// The terrains beyond a terrain's edges (top +z, right +x, bottom -z, left -x), any of them
// missing; patch normals on an edge read their heights across it.
struct TerrainNeighbors
{
    TerrainData* top = nullptr;
    TerrainData* right = nullptr;
    TerrainData* bottom = nullptr;
    TerrainData* left = nullptr;
};

class Heightmap
{
public:
    static constexpr int kMaxResolution = 4097;
    static constexpr float kMaxHeight = 32766.0f;

    explicit Heightmap(TerrainData* owner) : m_Owner(owner) {}
    ~Heightmap();
    Heightmap(const Heightmap&) = delete;
    Heightmap& operator=(const Heightmap&) = delete;

    // 16 × 2^L + 1 for the request (at least 33, at most 4097).
    static int GetAdjustedSize(int requested);
    void SetResolution(int requested);
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetLevels() const { return m_Levels; }
    const Vector3f& GetScale() const { return m_Scale; }
    void SetSize(const Vector3f& size);
    Vector3f GetSize() const;
    PPtr<PhysicMaterial> GetDefaultPhysicMaterial() const { return m_DefaultPhysicMaterial; }
    void SetDefaultPhysicMaterial(PPtr<PhysicMaterial> material);

    // World height of sample (x, z), indices clamped.
    float GetHeight(int x, int z) const;
    int GetRawHeight(int x, int z) const { return m_Heights[Clamp(x, m_Width) * m_Height + Clamp(z, m_Height)]; }
    // Fractions 0..1 of the block into out (width × height, x fastest); false (with an error, out
    // untouched) for a block outside the map.
    bool GetHeights(int xBase, int zBase, int width, int height, float* out) const;
    // Values 0..1 (clamped), x fastest; false (with an error, nothing changes) for a block
    // outside the map or too few values. Delayed: the touched patches' errors become pending.
    bool SetHeights(int xBase, int zBase, int width, int height, const float* values, size_t valueCount, bool delay);
    float GetInterpolatedHeight(float u, float v) const;
    Vector3f GetInterpolatedNormal(float u, float v) const;
    // Degrees.
    float GetSteepness(float u, float v) const;
    // The Sobel normal of a sample (own samples, clamped).
    Vector3f GetSampleNormal(int x, int z) const;
    // The same with the samples beyond an edge read from the neighbour there, where there is one.
    Vector3f GetSampleNormal(int x, int z, const TerrainNeighbors& neighbors) const;
    // World height of (x, z), which may lie one step beyond an edge.
    float GetHeightAcrossBorders(int x, int z, const TerrainNeighbors& neighbors) const;

    int GetPatchCount() const;
    int GetPatchIndex(int px, int pz, int level) const;
    float GetPatchError(int px, int pz, int level) const { return m_PrecomputedError[GetPatchIndex(px, pz, level)]; }
    // Centre and half extents.
    void GetPatchBounds(int px, int pz, int level, Vector3f& center, Vector3f& extents) const;
    bool IsPatch(int px, int pz, int level) const;
    // The patch's 17 × 17 vertices (vertex (i, j) at 17 · i + j) with positions, neighbour-aware
    // normals and terrain-wide texture coordinates; the mesh's bounds become the patch bounds.
    void FillPatchVertices(Mesh& mesh, int px, int pz, int level, const TerrainNeighbors& neighbors) const;
    // Submesh 0 becomes the strip of the edge mask (TerrainIndexBuilder).
    void FillPatchIndices(Mesh& mesh, int edgeMask) const;
    // Computes every pending patch; returns their indices, level by level, x fastest.
    std::vector<int> RecomputeInvalidPatches();
    const std::vector<float>& GetPrecomputedErrors() const { return m_PrecomputedError; }
    const std::vector<float>& GetMinMaxPatchHeights() const { return m_MinMaxPatchHeights; }

    // The kit height field, made on first use; null without a kit.
    kit::KitHeightField* GetKitHeightField() const { return m_KitHeightField; }
    void CreateHeightField();
    // The loaded fields fit together; else logs and starts over at the smallest size. Touches the
    // map alone, so the loading thread may run it.
    bool ValidateLoaded();
    void AwakeFromLoad();
    void AddCollider(TerrainCollider& collider);
    void RemoveCollider(TerrainCollider& collider);
    void NotifyColliders();

    DECLARE_SERIALIZE(Heightmap)

private:
    static int Clamp(int value, int count) { return value < 0 ? 0 : value >= count ? count - 1 : value; }
    void ResetToResolution(int requested);
    void RecomputeErrorsAndBounds(int x, int z, int width, int height, bool delay);
    float ComputeMaximumHeightError(int px, int pz, int level) const;
    void UpdatePatchMinMax(int px, int pz, int level);
    void UpdateHeightField();
    // A descriptor of every sample, alive during the call.
    void WithKitDesc(const std::function<void(const kit::KitHeightFieldDesc&)>& use) const;
    std::vector<uint32_t> BuildKitSamples(int xBase, int zBase, int width, int height) const;
    void NotifyUsers(int flags);

    TerrainData* m_Owner;
    std::vector<SInt16> m_Heights;
    std::vector<float> m_PrecomputedError;
    std::vector<float> m_MinMaxPatchHeights;
    std::vector<TerrainCollider*> m_Colliders;
    int m_Width = 0;
    int m_Height = 0;
    int m_Levels = 0;
    Vector3f m_Scale = Vector3f(1.0f, 1.0f, 1.0f);
    PPtr<PhysicMaterial> m_DefaultPhysicMaterial;
    kit::KitHeightField* m_KitHeightField = nullptr;
};

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale", 0x200000);
}
