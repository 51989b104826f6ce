/*
 * Holds two process-wide pointers, null until a setter stores a manager. Setting a slot replaces
 * the pointer without deleting the old manager, so ownership stays outside.
 */
#include "Runtime/Math/ManagerSlots.h"

namespace
{
INavMeshManager* s_NavMeshManager = nullptr;
ITerrainManager* s_TerrainManager = nullptr;
}

INavMeshManager* GetNavMeshManagerSlot()
{
    return s_NavMeshManager;
}

void SetNavMeshManagerSlot(INavMeshManager* manager)
{
    s_NavMeshManager = manager;
}

ITerrainManager* GetTerrainManagerSlot()
{
    return s_TerrainManager;
}

void SetTerrainManagerSlot(ITerrainManager* manager)
{
    s_TerrainManager = manager;
}

void OnScreenManagerCreated(ScreenManager* screenManager)
{
}
