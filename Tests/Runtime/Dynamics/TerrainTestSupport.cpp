/*
 * Gives each terrain test a headless EGL context with a graphics device on it, and hands out
 * terrain data already awoken. Recorded objects and data are destroyed while the device still
 * exists, and the context goes last.
 */
#include "Tests/Runtime/Dynamics/TerrainTestSupport.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDevicePlatform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/DestroyObject.h"

TerrainData* NewTerrainData()
{
    TerrainData* data = static_cast<TerrainData*>(Object::CreateInstanceOfClass(TerrainData::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    data->ResetToDefaults();
    data->AwakeFromLoad(0);
    return data;
}

void TerrainDataTest::SetUp()
{
    PhysicsTest::SetUp();
    ASSERT_TRUE(context.Create(16, 16)) << "no headless EGL context";
    GetGfxDevicePlatform().describeContext = [](int& apiVersion, int& width, int& height) {
        apiVersion = 2;
        width = height = 16;
        return true;
    };
    ASSERT_TRUE(InitializeGfxDevice());
}

void TerrainDataTest::TearDown()
{
    PhysicsTest::TearDown();
    for (Object* object : objects)
        DestroyObjectImmediate(object);
    objects.clear();
    // The alphamaps are assets of their own: they go before the device does.
    for (TerrainData* data : datas)
    {
        // A slot whose texture went with the objects above resolves to null and is skipped, so
        // nothing is destroyed twice.
        for (const PPtr<Texture2D>& alphamap : data->GetSplatDatabase().m_AlphaTextures)
            if (Texture2D* texture = alphamap.Get())
                DestroyObjectImmediate(texture);
        DestroyObjectImmediate(data);
    }
    datas.clear();
    DestroyGfxDevice();
    // The hook outlives the fixture, so it is cleared before the context goes.
    GetGfxDevicePlatform().describeContext = nullptr;
    context.Destroy();
}

TerrainData& TerrainDataTest::Data()
{
    datas.push_back(NewTerrainData());
    return *datas.back();
}
