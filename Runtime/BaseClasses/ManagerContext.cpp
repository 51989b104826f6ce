/*
 * Keeps the single table through which managers are reached by slot number, along with each slot's
 * class ID. The three getters behave alike, and the table stores plain pointers without owning the
 * managers.
 */
#include "Runtime/BaseClasses/ManagerContext.h"

#include "Runtime/BaseClasses/BaseObject.h"

namespace
{
ManagerTable gManagerTable = {};

// The position is the slot number, so the order must match ManagerSlot: "TimeManager" is the
// eighth name and belongs to slot 7. A name out of place would give its slot another manager's
// class ID.
const char* const kManagerClassNames[kManagerSlotCount] = {
    "PlayerSettings", "InputManager", "TagManager", "AudioManager", "ScriptMapper", "MonoManager",
    "GraphicsSettings", "TimeManager", "AnimationManager", "DelayedCallManager", "PhysicsManager",
    "BuildSettings", "QualitySettings", "ResourceManager", "NetworkManager", "MasterServerInterface",
    "NavMeshLayers", "SceneSettings", "RenderSettings", "HaloManager", "LightmapSettings", "NavMeshSettings",
};

const bool kPlayMode = true;
}

Object* GetManagerByIndex(int slot)
{
    return gManagerTable.m_Managers[slot];
}

Object* GetManagerByIndexOrNull(int slot)
{
    return gManagerTable.m_Managers[slot];
}

Object* GetManagerByIndexIfExists(int slot)
{
    return gManagerTable.m_Managers[slot];
}

void SetManagerByIndex(int slot, Object* manager)
{
    gManagerTable.m_Managers[slot] = manager;
}

ManagerTable& GetManagerTable()
{
    return gManagerTable;
}

void InitializeManagerClassIDs()
{
    for (int& classID : gManagerTable.m_ManagerClassIDs)
        classID = -1;
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        gManagerTable.m_ManagerClassIDs[slot] = Object::CStringToClassID(kManagerClassNames[slot]);
}

bool IsPlayMode()
{
    return kPlayMode;
}
