#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"

#include "Runtime/Misc/DestroyObject.h"

TerrainData* NewTerrainData()
{
    TerrainData* data = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->ResetToDefaults();
    data->AwakeFromLoad(0);
    return data;
}

void TerrainDataTest::TearDown()
{
    PhysicsTest::TearDown();
    for (TerrainData* data : datas)
        DestroyObjectImmediate(data);
    datas.clear();
}

TerrainData& TerrainDataTest::Data()
{
    datas.push_back(NewTerrainData());
    return *datas.back();
}
