#pragma once
// The level's occlusion data (manager slot 17) and the lists that tie its objects and gates to
// renderers and portals. The bytes are kept as loaded and written back unchanged; the occlusion
// kit decides whether it can use them.
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

struct OcclusionData;

class SceneSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(SceneSettings, LevelGameManager, 29)
    DECLARE_OBJECT_SERIALIZE()

public:
    SceneSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~SceneSettings() override;
    // Creates and destroys the culling scene.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeFromLoad(int awakeMode) override;

    // The kit's loaded data, or null.
    OcclusionData* GetOcclusionData() const { return m_OcclusionData; }
    UInt32 GetQueryMode() const { return m_QueryMode; }
    const std::vector<PPtr<Object>>& GetPVSObjectsArray() const { return m_PVSObjectsArray; }   // Renderers
    const std::vector<PPtr<Object>>& GetPVSPortalsArray() const { return m_PVSPortalsArray; }   // OcclusionPortals
    const std::vector<UInt8>& GetPVSData() const { return m_PVSData; }
    void SetPVSObjectsArray(const std::vector<PPtr<Object>>& renderers) { m_PVSObjectsArray = renderers; }
    void SetPVSPortalsArray(const std::vector<PPtr<Object>>& portals) { m_PVSPortalsArray = portals; }
    // Replaces the data and loads it into the kit.
    void SetPVSData(const UInt8* bytes, size_t size);

private:
    void LoadOcclusionData();
    void ReleaseOcclusionData();

    std::vector<UInt8> m_PVSData;
    OcclusionData* m_OcclusionData = nullptr;
    UInt32 m_QueryMode = 1;
    std::vector<PPtr<Object>> m_PVSObjectsArray;
    std::vector<PPtr<Object>> m_PVSPortalsArray;
};

SceneSettings* GetSceneSettingsIfExists();

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_PVSData, "m_PVSData");
    transfer.Align();
    transfer.Transfer(m_QueryMode, "m_QueryMode");
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}
