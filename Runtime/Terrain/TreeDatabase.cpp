#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/Log.h"

namespace
{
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
        tree.index = std::clamp(tree.index, std::min(0, last), last);
    }
}

void TreeDatabase::UpdateTreeInstances()
{
    ValidateTrees();
    m_Owner.NotifyUsers(kTreesChanged);
}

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
    ValidateTrees();
    m_Owner.NotifyUsers(kTreesChanged);
}

void TreeDatabase::AddTree(const TreeInstance& tree)
{
    m_Instances.push_back(tree);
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
    ValidateTrees();
    m_Owner.NotifyUsers(kRebuildAll);
}

void TreeDatabase::RemoveTreePrototype(int)
{
    ErrorString("only implemented in editor");
}
