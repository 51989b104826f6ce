#pragma once
// What the core needs of the optional terrain module: terrain heights under a world point.
#include "Runtime/Math/Vector3.h"

class Object;

class ITerrainManager
{
public:
    // Height of the terrain whose data is terrainData and whose corner is at terrainPosition,
    // under worldPoint (x and z count). False when terrainData is not terrain data or the point
    // lies outside the terrain; height is then untouched.
    virtual bool SampleHeight(Object* terrainData, const Vector3f& terrainPosition, const Vector3f& worldPoint,
                              float& height) = 0;
    virtual ~ITerrainManager() {}
};
