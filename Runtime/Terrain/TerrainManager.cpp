#include "Runtime/Terrain/TerrainManager.h"

#include "Runtime/Math/ManagerSlots.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
TerrainManager* s_Manager = nullptr;
}

void TerrainManager::Create()
{
    Destroy();
    s_Manager = new TerrainManager();
    SetTerrainManagerSlot(s_Manager);
}

void TerrainManager::Destroy()
{
    // Someone else's manager in the slot (a test's) is not ours to delete or unregister.
    if (GetTerrainManagerSlot() == s_Manager)
        SetTerrainManagerSlot(nullptr);
    delete s_Manager;
    s_Manager = nullptr;
}

bool TerrainManager::SampleHeight(Object* object, const Vector3f& position, const Vector3f& point, float& height)
{
    TerrainData* data = dynamic_cast<TerrainData*>(object);
    if (data == nullptr)
        return false;
    const Heightmap& map = data->GetHeightmap();
    const Vector3f& scale = map.GetScale();
    const float u = (point.x - position.x) / (scale.x * float(map.GetWidth() - 1));
    // Written so that NaN (a zero-sized terrain) is outside as well.
    if (!(u >= 0.0f && u <= 1.0f))
        return false;
    const float v = (point.z - position.z) / (scale.z * float(map.GetHeight() - 1));
    if (!(v >= 0.0f && v <= 1.0f))
        return false;
    height = position.y + map.GetInterpolatedHeight(u, v);
    return true;
}
