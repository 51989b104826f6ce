/*
 * Registers the four terrain classes with their callbacks.
 */
#include "Runtime/Terrain/TerrainClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"

void RegisterTerrainClasses()
{
    // Terrain data alone is created and destroyed through TerrainManager.
    RegisterClassCallbacks(TerrainData::kClassID, &TerrainData::RegisterClass, &TerrainManager::Create, nullptr,
                           &TerrainManager::Destroy);
    RegisterClassCallbacks(TerrainCollider::kClassID, &TerrainCollider::RegisterClass, &TerrainCollider::InitializeClass);
    // Wind zones pass no class initializer, whereas the collider and the tree each hand one over.
    RegisterClassCallbacks(WindZone::kClassID, &WindZone::RegisterClass);
    RegisterClassCallbacks(Tree::kClassID, &Tree::RegisterClass, &Tree::InitializeClass);
}
