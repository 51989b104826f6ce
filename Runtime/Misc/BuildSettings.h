#pragma once
// What the build that produced the data says about itself (manager slot 11): its levels in build
// order, feature flags the engine switches on, the engine version that built it and a hash per
// class for asset-bundle compatibility.
#include <map>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

class BuildSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(BuildSettings, GlobalGameManager, 141)
    DECLARE_OBJECT_SERIALIZE()

public:
    BuildSettings(MemLabelId label, ObjectCreationMode mode);

    // Derives the level file names ("mainData", then "level%d") and the version number.
    void AwakeFromLoad(int awakeMode) override;

    // Empty outside the list.
    std::string GetLevelFileName(int index) const;
    // The level path's last component without extension; empty outside the list.
    std::string GetLevelName(int index) const;
    // The first level whose name equals name ignoring ASCII case; -1 when none.
    int FindLevelIndexByName(const std::string& name) const;
    int GetLevelCount() const { return int(levels.size()); }
    // 0 for a class that is not in the table.
    UInt32 GetRuntimeClassHash(int classID) const;
    UInt32 GetVersionNumber() const { return m_VersionNumber; }

    std::vector<std::string> levels;
    std::map<SInt32, UInt32> runtimeClassHashes;
    bool hasRenderTexture = true;
    bool enableDynamicBatching = true;
    bool isEmbedded = false;
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;  // the player loop sends mouse events to scripts only when set
    std::string m_Version = "1.6.0";

private:
    std::vector<std::string> m_LevelFileNames;
    bool m_Reserved[6] = {};          // kept for the layout, never interpreted
    std::string m_ReservedString;
    UInt32 m_VersionNumber = 0;
};

BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsIfExists();

// Versions whose data older behaviour is kept for, packed once at start-up.
enum ReferenceVersion
{
    kVersion3_2_0a1,
    kVersion3_3_0a1,
    kVersion3_4_0a1,
    kVersion3_5_0a1,
    kVersion3_5_3a1,
    kVersion4_0_0a1,
    kVersion4_1_0a1,
    kVersion4_1_1a1,
    kVersion4_1_0a3,
    kVersion4_2_0a1,
    kVersion4_2_0a1Again,
    kReferenceVersionCount
};
UInt32 GetReferenceVersionNumber(ReferenceVersion version);
