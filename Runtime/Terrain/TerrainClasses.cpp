#include "Runtime/Terrain/TerrainClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"

void RegisterTerrainClasses()
{
    RegisterClassCallbacks(TerrainData::kClassID, &TerrainData::RegisterClass);
    RegisterClassCallbacks(TerrainCollider::kClassID, &TerrainCollider::RegisterClass, &TerrainCollider::InitializeClass);
}
