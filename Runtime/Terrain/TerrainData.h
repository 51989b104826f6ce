#pragma once
// The terrain asset: the stored ground texturing, the trees, the stored details and the height
// map, with the users (game objects) told of every change by OnTerrainChanged.
#include <set>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

// Flags of OnTerrainChanged.
enum TerrainChangedFlags
{
    kHeightmapChanged = 1,
    kTreesChanged = 2,
    kHeightmapChangedDelayLod = 4,
    kRebuildAll = 8,
    kDetailsChanged = 16,
    kDataDestroyed = 256
};

class TerrainData : public NamedObject
{
    REGISTER_DERIVED_CLASS(TerrainData, NamedObject, 156)
    DECLARE_OBJECT_SERIALIZE()

public:
    TerrainData(MemLabelId label, ObjectCreationMode mode);
    // Users hear kDataDestroyed while everything can still be read.
    ~TerrainData() override;

    void ResetToDefaults() override;
    void AwakeFromLoad(int awakeMode) override;
    // The base map is computed here, unregistered, and uploaded by the main-thread awake.
    void AwakeOnLoadingThread() override;

    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    std::vector<TreePrototype>& GetTreePrototypes() { return m_TreeDatabase.GetTreePrototypes(); }
    std::vector<TreeInstance>& GetTreeInstances() { return m_TreeDatabase.GetInstances(); }

    // A set: adding twice is once. Null changes nothing.
    void AddUser(GameObject* user);
    void RemoveUser(GameObject* user);
    bool HasUser(GameObject* user) const;
    // Sends OnTerrainChanged with the flags to every user still alive, in instance-ID order.
    void NotifyUsers(int flags);

private:
    void ValidateLoaded();

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    std::set<int> m_Users;  // game objects' instance IDs
};
