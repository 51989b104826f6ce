#pragma once
// The terrain service that code outside the terrain asks through ITerrainManager: the height of a
// terrain under a world point. It exists from the terrain data class's initialisation to its
// cleanup, registered in the manager slot.
#include "Runtime/Math/ITerrainManager.h"

class TerrainManager : public ITerrainManager
{
public:
    // Initialise and clean-up callbacks of the terrain data class.
    static void Create();
    static void Destroy();

    bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                      float& height) override;
};
