#pragma once
// Terrain data objects made for one test (reset to the smallest map and awoken) and destroyed
// after it.
#include <vector>

#include "Runtime/Terrain/TerrainData.h"
#include "Tests/Runtime/Dynamics/PhysicsTestSupport.h"

TerrainData* NewTerrainData();

class TerrainDataTest : public PhysicsTest
{
protected:
    void TearDown() override;
    TerrainData& Data();
    std::vector<TerrainData*> datas;
};
