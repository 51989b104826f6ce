#pragma once
// Terrain data objects made for one test (reset to the smallest map and awoken) and destroyed
// after it, on a headless device (the data's textures need one, as in the player).
#include <vector>

#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"
#include "Tests/Runtime/GfxDevice/EGLTestContext.h"

TerrainData* NewTerrainData();

class TerrainDataTest : public PhysicsTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    TerrainData& Data();
    std::vector<TerrainData*> datas;
    // Other objects of the test (textures, meshes, materials), destroyed before the data.
    std::vector<Object*> objects;
    EGLTestContext context;
};
