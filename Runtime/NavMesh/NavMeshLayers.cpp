/*
 * Keeps the layer table and pushes cost changes on to the running crowd, so that agents already in
 * it do not keep an old cost.
 */
#include "Runtime/NavMesh/NavMeshLayers.h"

#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(NavMeshLayers, false)
IMPLEMENT_OBJECT_SERIALIZE(NavMeshLayers)

NavMeshLayers* GetNavMeshLayersIfExists()
{
    return static_cast<NavMeshLayers*>(GetManagerByIndexIfExists(kNavMeshLayersSlot));
}

void NavMeshLayers::ResetToDefaults()
{
    // Edit type 2 sets only bit 1: in Transfer the name gets flag 0x10 (locked) and the cost gets
    // 0 (editable). Type 0 locks both, and type 3 below opens both.
    m_Layers[0] = {"Default", 1.0f, 2};
    m_Layers[1] = {"Not Walkable", 1.0f, 0};
    m_Layers[2] = {"Jump", 2.0f, 2};
    for (int i = 3; i < kLayerCount; ++i)
    {
        m_Layers[i].cost = 1.0f;
        m_Layers[i].editType = 3;
    }
}

void NavMeshLayers::SetLayerCost(unsigned int index, float cost)
{
    // The index is unsigned, so a negative argument wraps to a huge value and fails this same
    // test.
    if (index >= static_cast<unsigned int>(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return;
    }
    m_Layers[index].cost = cost;
    // Without a manager the cost is still stored in the table.
    if (NavMeshManager* manager = GetNavMeshManagerIfExists())
        manager->SetLayerCostForAllAgents(static_cast<int>(index), cost);
}

float NavMeshLayers::GetLayerCost(unsigned int index) const
{
    if (index >= static_cast<unsigned int>(kLayerCount))
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    return m_Layers[index].cost;
}

int NavMeshLayers::GetNavMeshLayerFromName(const std::string& name) const
{
    for (int i = 0; i < kLayerCount; ++i)
    {
        if (m_Layers[i].name == name)
            return i;
    }
    return -1;
}
