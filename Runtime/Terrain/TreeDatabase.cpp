/*
 * Maintains the placed trees, the stored prototype settings and a run-time list derived from those
 * settings. Instances refer to prototypes by index, and the two prototype lists match index for
 * index. Changes to the instances are validated before the owner's users are notified, so
 * listeners find positions and indices in range. Replacing the prototypes validates the instances
 * first, then rebuilds the run-time list, which notifies. The run-time entries own material
 * copies, deleted before each rebuild and on destruction.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Renderer/MeshFilter.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainTextures.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Two plain comparisons instead of std::clamp, which would let NaN through: NaN fails both and
// falls to the final 0.
float Clamp01(float value)
{
    // NaN becomes 0 as well.
    return value > 1.0f ? 1.0f : value > 0.0f ? value : 0.0f;
}
}

void TreeDatabase::ValidateTrees()
{
    const int last = int(m_TreePrototypes.size()) - 1;
    for (TreeInstance& tree : m_Instances)
    {
        tree.position = Vector3f(Clamp01(tree.position.x), Clamp01(tree.position.y), Clamp01(tree.position.z));
        // The min keeps the lower bound from passing the upper one, which std::clamp requires.
        // With three prototypes last is 2 and an index of 5 becomes 2; with none both bounds are
        // -1, so the old index is lost and turns into 0 once prototypes exist again.
        tree.index = std::clamp(tree.index, std::min(0, last), last);
    }
}

void TreeDatabase::UpdateTreeInstances()
{
    ValidateTrees();
    m_Owner.NotifyUsers(kTreesChanged);
}

// Dividing by the vertical scale gives the fraction kept in position.y: an interpolated height of
// 150 with a scale of 600 becomes 0.25.
float TreeDatabase::NormalisedHeightAt(const TreeInstance& tree) const
{
    const Heightmap& map = m_Owner.GetHeightmap();
    const float height = map.GetScale().y;
    // A terrain of no height has every tree on its floor.
    if (!(height != 0.0f) || map.GetWidth() < 2)
        return 0.0f;
    // Read where validation will put the tree (a NaN coordinate would index nowhere).
    return map.GetInterpolatedHeight(Clamp01(tree.position.x), Clamp01(tree.position.z)) / height;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        tree.position.y = NormalisedHeightAt(tree);
    // Heights were read at the clamped x and z, so clamping the positions afterwards moves no tree
    // away from its sampled spot.
    ValidateTrees();
    m_Owner.NotifyUsers(kTreesChanged);
}

void TreeDatabase::AddTree(const TreeInstance& tree)
{
    m_Instances.push_back(tree);
    // The caller's y is overwritten here.
    m_Instances.back().position.y = NormalisedHeightAt(tree);
    ValidateTrees();
    m_Owner.NotifyUsers(kTreesChanged);
}

int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototypeIndex)
{
    const float radiusSquared = radius * radius;
    const size_t before = m_Instances.size();
    std::erase_if(m_Instances, [&](const TreeInstance& tree) {
        if (prototypeIndex != -1 && tree.index != prototypeIndex)
            return false;
        // The 2D position carries z in its y. Squares are compared without a root, and the edge
        // counts as inside: with a radius of 0.1, a tree 0.03 and 0.04 away gives 0.0025 against
        // 0.01 and goes.
        const float dx = tree.position.x - position.x, dz = tree.position.z - position.y;
        return dx * dx + dz * dz <= radiusSquared;
    });
    const int removed = int(before - m_Instances.size());
    if (removed > 0)
    {
        ValidateTrees();
        m_Owner.NotifyUsers(kTreesChanged);
    }
    return removed;
}

void TreeDatabase::SetTreePrototypes(const std::vector<TreePrototype>& prototypes)
{
    m_TreePrototypes = prototypes;
    // Must come before RefreshPrototypes, which notifies users but does not validate. When four
    // prototypes shrink to two, an index of 3 becomes 1.
    ValidateTrees();
    RefreshPrototypes();
}

TreeDatabase::~TreeDatabase()
{
    ReleaseRuntimePrototypes();
}

// Deletes only the copies made in RefreshPrototypes, not the prefabs' own materials. Material
// pointers taken from the run-time list dangle afterwards.
void TreeDatabase::ReleaseRuntimePrototypes()
{
    for (Prototype& prototype : m_RuntimePrototypes)
    {
        for (Material* material : prototype.materials)
            if (material != nullptr)
                DeleteObject(material);
        for (Material* material : prototype.imposterMaterials)
            if (material != nullptr)
                DeleteObject(material);
    }
    m_RuntimePrototypes.clear();
}

void TreeDatabase::RefreshPrototypes()
{
    ReleaseRuntimePrototypes();
    // A prototype that fails below still keeps its slot, so instance indices stay valid. Its entry
    // has default sizes, no mesh and no materials, which readers have to check for.
    m_RuntimePrototypes.assign(m_TreePrototypes.size(), Prototype());
    for (size_t i = 0; i < m_TreePrototypes.size(); ++i)
    {
        Prototype& runtime = m_RuntimePrototypes[i];
        runtime.prefab = m_TreePrototypes[i].prefab;
        GameObject* prefab = runtime.prefab.Get();
        if (prefab == nullptr)
        {
            ErrorStringObject(FormatString("A tree couldn't be loaded because the prefab is missing.\nPlease select any "
                                           "instance of the %s asset in a scene and make it reference only tree prefabs "
                                           "that exist.",
                                           m_Owner.GetName()),
                              m_Owner.GetInstanceID());
            continue;
        }
        MeshFilter* filter = prefab->QueryComponent<MeshFilter>();
        Mesh* mesh = filter != nullptr ? filter->GetSharedMesh().Get() : nullptr;
        Renderer* renderer = prefab->QueryComponent<Renderer>();
        const std::string name = prefab->GetName();
        if (mesh == nullptr || renderer == nullptr)
        {
            WarningStringObject("The tree " + name + " couldn't be instanced because the prefab contains no valid mesh renderer",
                                prefab->GetInstanceID());
            continue;
        }
        std::vector<Material*> materials;
        for (int m = 0; m < renderer->GetMaterialCount(); ++m)
            materials.push_back(dynamic_cast<Material*>(renderer->GetMaterial(m).Get()));
        // A slot that is empty or holds no Material is null here. Checking all slots before
        // copying means a rejected prototype owns no copies and has no mesh set.
        if (std::find(materials.begin(), materials.end(), nullptr) != materials.end())
        {
            WarningStringObject("The tree " + name + " couldn't be instanced because one of the materials is missing",
                                prefab->GetInstanceID());
            continue;
        }
        runtime.mesh = PPtr<Object>::FromInstanceID(mesh->GetInstanceID());
        const FastPropertyName color("_Color"), cutoff("_Cutoff");
        for (Material* material : materials)
        {
            runtime.colors.push_back(material->HasProperty(color) ? material->GetColor(color) : ColorRGBAf(1, 1, 1, 1));
            float half = 1.0f;
            if (material->HasProperty(cutoff))
            {
                // The factor that maps the material's own cut-off onto 0.5: a cut-off of 0.25
                // gives 2, and one of 0.5 gives 1.
                half = 0.5f / material->GetFloat(cutoff);
                // A stored cut-off of 0, NaN or infinity would hand the atlas or the mesh an infinity or
                // NaN, and a negative one a negative scale that clears the atlas's coverage (the
                // billboard vanished while the mesh tree was drawn whole): it draws as a material without one.
                if (!std::isfinite(half) || !(half > 0.0f))
                {
                    WarningStringObject("The tree " + name + " has a material whose _Cutoff is 0, negative or not finite; it is drawn with 0.5",
                                        prefab->GetInstanceID());
                    half = 1.0f;
                }
            }
            runtime.halfOverCutoff.push_back(half);
            runtime.materials.push_back(Material::CreateMaterialFromMaterial(*material, kTerrainHideFlags));
            // A second copy is needed because its shader may be swapped below while the first copy
            // keeps the prefab's shader.
            Material* imposter = Material::CreateMaterialFromMaterial(*material, kTerrainHideFlags);
            runtime.imposterMaterials.push_back(imposter);
            Shader* shader = imposter != nullptr ? imposter->GetShader() : nullptr;
            Shader* billboard = shader != nullptr ? shader->GetDependency("BillboardShader") : nullptr;
            if (billboard != nullptr)
                imposter->SetShader(billboard);
            else
                WarningStringObject("The tree " + name + " must use the Nature/Soft Occlusion shader. Otherwise "
                                    "billboarding/lighting will not work correctly.",
                                    prefab->GetInstanceID());
        }
        const AABB& bounds = mesh->GetBounds();
        const Vector3f& c = bounds.GetCenter();
        const Vector3f& e = bounds.GetExtent();
        runtime.bounds = bounds;
        runtime.visibleHeight = 2.0f * e.y;
        // The top of the mesh above its pivot, whereas visibleHeight is its full vertical size.
        // With a centre y of 4 and an extent of 5, visibleHeight is 10 and height is 9, the last
        // unit lying below the pivot.
        runtime.height = c.y + e.y;
        // Uses the side furthest from the pivot axis, so an off-centre mesh widens both halves. A
        // centre x of 0.5 with an extent of 2 reaches 2.5, giving 4.75 if z reaches no further.
        runtime.width = 1.9f * std::max({std::fabs(c.x - e.x), std::fabs(c.x + e.x), std::fabs(c.z - e.z), std::fabs(c.z + e.z)});
        // A mesh with no height gives no finite ratio (NaN with no width either, which left the atlas
        // without a width): it keeps a new prototype's 1.
        const float aspect = runtime.width / runtime.visibleHeight;
        runtime.aspectRatio = std::isfinite(aspect) ? aspect : 1.0f;
        runtime.bendFactor = m_TreePrototypes[i].bendFactor;
    }
    // Sent once after the loop, when every entry has been filled or skipped.
    m_Owner.NotifyUsers(kRebuildAll);
}

void TreeDatabase::RemoveTreePrototype(int)
{
    ErrorString("only implemented in editor");
}
