/*
 * Answers questions about the build from serialized data and from values derived from it.
 * AwakeFromLoad rebuilds the level file names and the packed version number after each load, so
 * code that changes levels or m_Version later has to run it again for the getters to follow. Apart
 * from that object, a table of packed reference versions is filled by a start-up callback.
 */
#include "Runtime/Misc/BuildSettings.h"

#include <algorithm>

#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(BuildSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

namespace
{
// One string for each ReferenceVersion, in the order of the enum, which indexes this table. The
// order is not by age: 4.1.0a3 follows 4.1.1a1, so compare the packed numbers and not the
// enumerators.
const char* const kReferenceVersionStrings[kReferenceVersionCount] = {
    "3.2.0a1", "3.3.0a1", "3.4.0a1", "3.5.0a1", "3.5.3a1", "4.0.0a1",
    "4.1.0a1", "4.1.1a1", "4.1.0a3", "4.2.0a1", "4.2.0a1",
};
// All zero until the start-up callback has run.
UInt32 gReferenceVersionNumbers[kReferenceVersionCount] = {};

void ComputeReferenceVersionNumbers()
{
    for (int i = 0; i < kReferenceVersionCount; ++i)
        gReferenceVersionNumbers[i] = VersionStringToNumber(kReferenceVersionStrings[i]);
}

// The comma expression registers the callback during static initialization; the constant exists
// only to make that happen.
const bool kReferenceVersionsRegistered =
    (RegisterInitializeAndCleanupCallbacks(&ComputeReferenceVersionNumbers, nullptr), true);
}

UInt32 GetReferenceVersionNumber(ReferenceVersion version)
{
    return gReferenceVersionNumbers[version];
}

BuildSettings::BuildSettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Packs the default version, so the number agrees with m_Version even before anything is
    // loaded.
    m_VersionNumber = VersionStringToNumber(m_Version);
}

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(levels, "levels");
    transfer.Transfer(hasRenderTexture, "hasRenderTexture");
    transfer.Transfer(m_Reserved[0], "reserved0");
    transfer.Transfer(m_Reserved[1], "reserved1");
    transfer.Transfer(m_Reserved[2], "reserved2");
    transfer.Transfer(m_Reserved[3], "reserved3");
    transfer.Transfer(isEmbedded, "isEmbedded");
    transfer.Transfer(m_Reserved[4], "reserved4");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_Reserved[5], "reserved5");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    // The run of bools above need not end on an aligned offset, so the stream is aligned before
    // the string.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_ReservedString, "reservedString");
    transfer.Align();
    transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
}

void BuildSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Guarantees a level 0, and with it the "mainData" file name, even for data that lists no
    // levels.
    if (levels.empty())
        levels.push_back(std::string());
    m_LevelFileNames.clear();
    // The numbers lag the index by one: three levels give "mainData", "level0" and "level1", so
    // index 2 is "level1".
    for (size_t i = 0; i < levels.size(); ++i)
        m_LevelFileNames.push_back(i == 0 ? std::string("mainData") : FormatString("level%d", int(i) - 1));
    m_VersionNumber = VersionStringToNumber(m_Version);
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    return index >= 0 && size_t(index) < m_LevelFileNames.size() ? m_LevelFileNames[index] : std::string();
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || size_t(index) >= levels.size())
        return std::string();
    // A path such as "Levels/Intro.scene" gives "Intro".
    return RemovePathExtension(GetLastPathComponent(levels[index]));
}

int BuildSettings::FindLevelIndexByName(const std::string& name) const
{
    // Names leave out the folder, so levels of the same file name in different folders share a
    // name and the lowest index wins.
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (CompareIgnoreCase(GetLevelName(int(i)), name) == 0)
            return int(i);
    }
    return -1;
}

UInt32 BuildSettings::GetRuntimeClassHash(int classID) const
{
    auto found = runtimeClassHashes.find(classID);
    return found != runtimeClassHashes.end() ? found->second : 0;
}

BuildSettings& GetBuildSettings()
{
    return static_cast<BuildSettings&>(*GetManagerByIndex(kBuildSettingsSlot));
}

BuildSettings* GetBuildSettingsIfExists()
{
    return static_cast<BuildSettings*>(GetManagerByIndexIfExists(kBuildSettingsSlot));
}
