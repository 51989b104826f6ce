#pragma once
// The trees of a terrain: prototypes (the prefab and how strongly wind bends it) and placed
// instances, kept valid after every change here, with the terrain's users told when trees change
// (flag 2) or the prototypes are replaced (flag 8).
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
class TerrainData;

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 1.0f;

    DECLARE_SERIALIZE(TreePrototype)
};

// Laid out as the scripting TreeInstance (copied as raw memory both ways). Position as fractions
// of the terrain size; the last word is the tree renderer's scratch distance and is not stored.
struct TreeInstance
{
    Vector3f position = Vector3f(0, 0, 0);
    float widthScale = 0.0f;
    float heightScale = 0.0f;
    ColorRGBA32 color;
    ColorRGBA32 lightmapColor;
    int index = 0;
    float temporaryDistance = 0.0f;

    DECLARE_SERIALIZE_NO_PPTR(TreeInstance)
};
static_assert(sizeof(TreeInstance) == 36);

class TreeDatabase
{
public:
    // What the tree renderer needs of a prototype, made from its prefab by RefreshPrototypes.
    struct Prototype
    {
        PPtr<GameObject> prefab;
        PPtr<Object> mesh;
        std::vector<float> halfOverCutoff;  // per material: 0.5 / "_Cutoff", 1 without one
        std::vector<ColorRGBAf> colors;     // per material: "_Color", white without one
        std::vector<Material*> materials;   // owned copies of the prefab's materials
        // Owned copies drawn into the billboard images, on the shader's "BillboardShader".
        std::vector<Material*> imposterMaterials;
        float visibleHeight = 1.0f;
        float height = 1.0f;
        float width = 1.0f;
        float aspectRatio = 1.0f;
        AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        float bendFactor = 0.0f;
    };

    explicit TreeDatabase(TerrainData& owner) : m_Owner(owner) {}
    ~TreeDatabase();
    TreeDatabase(const TreeDatabase&) = delete;
    TreeDatabase& operator=(const TreeDatabase&) = delete;

    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const std::vector<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetInstances() { return m_Instances; }
    const std::vector<TreeInstance>& GetInstances() const { return m_Instances; }
    bool HasTreeInstances() const { return !m_Instances.empty(); }

    // Positions clamped to 0..1, prototype indices into the prototype list (-1 without any).
    void ValidateTrees();
    // After the instance list was replaced.
    void UpdateTreeInstances();
    // Every tree's y becomes the terrain height under it, as a fraction of the terrain height.
    void RecalculateTreePositions();
    void AddTree(const TreeInstance& tree);
    // Removes the trees of the prototype (any for -1) within radius of (x, z), in normalised
    // coordinates; the rest keep their order. Returns how many went.
    int RemoveTrees(const Vector2f& position, float radius, int prototypeIndex);
    void SetTreePrototypes(const std::vector<TreePrototype>& prototypes);
    // Logs "only implemented in editor".
    void RemoveTreePrototype(int index);
    // Remakes the run-time prototypes from the prefabs; users hear RebuildAll.
    void RefreshPrototypes();
    const std::vector<Prototype>& GetRuntimePrototypes() const { return m_RuntimePrototypes; }

private:
    void ReleaseRuntimePrototypes();
    float NormalisedHeightAt(const TreeInstance& tree) const;

    TerrainData& m_Owner;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_Instances;
    std::vector<Prototype> m_RuntimePrototypes;
};

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(position, "position", 0x200000);
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}
