#pragma once
// The terrain asset, as far as physics needs it: the height map, the tree prototypes and
// instances, and the users (game objects) told of changes by OnTerrainChanged.
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Terrain/Heightmap.h"

struct TreePrototype
{
    PPtr<GameObject> prefab;
    float bendFactor = 0.0f;
};

// Position as fractions of the terrain size.
struct TreeInstance
{
    Vector3f position;
    float widthScale = 1.0f;
    float heightScale = 1.0f;
    UInt32 color = 0xFFFFFFFFu;
    UInt32 lightmapColor = 0xFFFFFFFFu;
    int index = 0;
    float temporaryDistance = 0.0f;
};
static_assert(sizeof(TreeInstance) == 36);

class TerrainData : public NamedObject
{
    REGISTER_DERIVED_CLASS(TerrainData, NamedObject, 156)
    DECLARE_OBJECT_SERIALIZE()

public:
    TerrainData(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode), m_Heightmap(this) {}

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;

    Heightmap& GetHeightmap() { return m_Heightmap; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    std::vector<TreeInstance>& GetTreeInstances() { return m_TreeInstances; }

    void AddUser(GameObject& user);
    void RemoveUser(GameObject& user);
    // Sends OnTerrainChanged with the flags (1: heights, size or resolution; 4: delayed heights)
    // to every user still alive.
    void NotifyUsers(int flags);

private:
    Heightmap m_Heightmap;
    std::vector<TreePrototype> m_TreePrototypes;
    std::vector<TreeInstance> m_TreeInstances;
    std::vector<int> m_Users;  // game objects' instance IDs
};
