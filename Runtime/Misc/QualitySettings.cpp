/*
 * Keeps the list of quality levels valid and pushes the chosen one to the systems that use it. The
 * levels come from the built-in table or from loaded data; AwakeFromLoad or SetQualityLevel then
 * picks an index and calls ApplySettings. An index read from data is raw until CheckConsistency
 * has clamped it, and GetCurrent indexes the list unchecked, so the check has to come before any
 * use. A level chosen through SetQualityLevel also goes into the player preferences and replaces
 * the stored one at the next load from disk.
 */
#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "PlatformDependent/iPhonePlayer/PlayerPrefs.h"
#include "PlatformDependent/iPhonePlayer/ScreenManagerIPhone.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(QualitySettings, false)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

namespace
{
// Written by SetQualityLevel and read back by AwakeFromLoad; under another key, choices already
// saved on a device would no longer be found.
const char* const kQualityPreferenceKey = "KorvaGraphicsQuality";

// The table's rows fill these members by position, so a member added or moved here needs the same
// change in each row and a matching copy in GetBuiltinLevel.
struct BuiltinRow
{
    const char* name;
    int pixelLightCount, shadows, shadowResolution, shadowProjection, shadowCascades;
    float shadowDistance;
    int blendWeights, textureQuality, anisotropicTextures, antiAliasing;
    bool softParticles, softVegetation;
    int vSyncCount;
    float lodBias;
    int maximumLODLevel, particleRaycastBudget;
};

// Indexed by BuiltinLevel, so the rows follow that enum: kGood is 3 and picks the row with 2 pixel
// lights and a shadow distance of 40.
const BuiltinRow kBuiltinLevels[QualitySettings::kBuiltinLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 0, 4},
    {"Fast", 0, 0, 0, 1, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 0, 16},
    {"Simple", 1, 1, 0, 1, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 0, 64},
    {"Good", 2, 2, 1, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 0, 256},
    {"Beautiful", 3, 2, 2, 1, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 0, 1024},
    {"Fantastic", 4, 2, 2, 1, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 0, 4096},
};

// 1 to 4 with 3 turned into 2 (cascades and blend weights come in powers of two).
int ClampPowerOfTwoUpTo4(int value)
{
    // Clamping first leaves 3 as the one value that is not a power of two: 0 becomes 1, 7 becomes
    // 4, and 3 becomes 2.
    value = std::clamp(value, 1, 4);
    return value == 3 ? 2 : value;
}

// Rounds down to 0, 2, 4 or 8 samples: 1 gives 0, 3 gives 2, 6 gives 4 and 16 gives 8.
int ConsistentAntiAliasing(int samples)
{
    if (samples <= 1)
        return 0;
    if (samples <= 3)
        return 2;
    if (samples <= 7)
        return 4;
    return 8;
}
}

QualitySettings::QualitySettings(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // Fills the list at construction, so that GetCurrent has a level to return even before
    // anything is loaded.
    ResetToDefaults();
}

QualitySetting QualitySettings::GetBuiltinLevel(BuiltinLevel level)
{
    const BuiltinRow& row = kBuiltinLevels[level];
    QualitySetting setting;
    setting.name = row.name;
    setting.pixelLightCount = row.pixelLightCount;
    setting.shadows = row.shadows;
    setting.shadowResolution = row.shadowResolution;
    setting.shadowProjection = row.shadowProjection;
    setting.shadowCascades = row.shadowCascades;
    setting.shadowDistance = row.shadowDistance;
    setting.blendWeights = row.blendWeights;
    setting.textureQuality = row.textureQuality;
    setting.anisotropicTextures = row.anisotropicTextures;
    setting.antiAliasing = row.antiAliasing;
    setting.softParticles = row.softParticles;
    setting.softVegetation = row.softVegetation;
    setting.vSyncCount = row.vSyncCount;
    setting.lodBias = row.lodBias;
    setting.maximumLODLevel = row.maximumLODLevel;
    setting.particleRaycastBudget = row.particleRaycastBudget;
    return setting;
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality");
    transfer.Transfer(m_QualitySettings, "m_QualitySettings");
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

void QualitySettings::ResetToDefaults()
{
    // Without the clear a second reset would append to the list and leave twelve levels.
    m_QualitySettings.clear();
    for (int level = 0; level < kBuiltinLevelCount; ++level)
        m_QualitySettings.push_back(GetBuiltinLevel(BuiltinLevel(level)));
    m_CurrentQuality = kGood;
}

void QualitySettings::CheckConsistency()
{
    // An index cannot be valid in an empty list, so one level is added before the final clamp.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(GetBuiltinLevel(kGood));
    for (QualitySetting& level : m_QualitySettings)
    {
        level.pixelLightCount = std::max(level.pixelLightCount, 0);
        level.shadows = std::clamp(level.shadows, 0, 2);
        level.shadowResolution = std::clamp(level.shadowResolution, 0, 3);
        level.shadowProjection = std::clamp(level.shadowProjection, 0, 1);
        level.shadowCascades = ClampPowerOfTwoUpTo4(level.shadowCascades);
        level.antiAliasing = ConsistentAntiAliasing(level.antiAliasing);
        // A NaN would pass std::max and reach the shadow culling.
        if (!(level.shadowDistance >= 0.0f))
            level.shadowDistance = 0.0f;
        level.blendWeights = ClampPowerOfTwoUpTo4(level.blendWeights);
        level.textureQuality = std::clamp(level.textureQuality, 0, 10);
        level.anisotropicTextures = std::clamp(level.anisotropicTextures, 0, 3);
        level.vSyncCount = std::clamp(level.vSyncCount, 0, 2);
        // Only a bias above 0 is kept: a NaN would pass a "<= 0" test.
        if (!(level.lodBias > 0.0f))
            level.lodBias = 0.0f;
        level.maximumLODLevel = std::clamp(level.maximumLODLevel, 0, 7);
    }
    // Done last, when the list has its final size: a stored index of 9 with six levels becomes 5.
    m_CurrentQuality = ClampIndex(m_CurrentQuality);
}

void QualitySettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // A stored empty list or index out of range was mended by the loader (CheckConsistency).
    if ((awakeMode & kDidLoadFromDisk) != 0)
    {
        // The level a script chose in an earlier run wins over the stored one.
        const int previous = m_CurrentQuality;
        // The stored level is the fallback when no preference was saved. The clamp is needed
        // because the preference may have been saved when the list was longer.
        m_CurrentQuality = ClampIndex(PlayerPrefs::GetInt(kQualityPreferenceKey, m_CurrentQuality));
        // Passing false means that a differing anti-aliasing or vertical sync setting does not
        // request a resolution refresh during loading.
        ApplySettings(previous, false);
    }
}

void QualitySettings::SetQualityLevel(int index, bool applyExpensiveChanges)
{
    // Taken before the index changes, because ApplySettings compares the old level with the new
    // one.
    const int previous = m_CurrentQuality;
    m_CurrentQuality = ClampIndex(index);
    // The clamped index is saved, not the caller's: asking for 20 with six levels stores 5.
    PlayerPrefs::SetInt(kQualityPreferenceKey, m_CurrentQuality);
    ApplySettings(previous, applyExpensiveChanges);
}

void QualitySettings::ApplySettings(int previousIndex, bool applyExpensiveChanges)
{
    const QualitySetting& current = GetCurrent();
    Texture::SetAnisoLimit(current.anisotropicTextures);
    Texture::SetMasterTextureLimit(current.textureQuality, true);
    // Without a manager the level-of-detail values are skipped, and the texture limits above still
    // take effect.
    if (LODGroupManager* lods = GetLODGroupManagerIfExists())
    {
        lods->SetLODBias(current.lodBias);
        lods->SetMaximumLOD(GetEffectiveMaximumLODLevel());
    }
    if (!applyExpensiveChanges)
        return;
    const QualitySetting& previous = m_QualitySettings[ClampIndex(previousIndex)];
    // With the built-in levels, going from Good to Beautiful changes anti-aliasing from 0 to 2 and
    // refreshes; Beautiful to Fantastic keeps both values and does not.
    if (previous.antiAliasing != current.antiAliasing || previous.vSyncCount != current.vSyncCount)
        RequestResolutionRefresh();
}

void QualitySettings::RequestResolutionRefresh()
{
    GetScreenManager().RequestResolutionRefresh();
}

int QualitySettings::ClampIndex(int index) const
{
    // The inner max keeps the upper bound at 0 for an empty list, where size - 1 would be -1 and
    // std::clamp undefined.
    return std::clamp(index, 0, std::max(int(m_QualitySettings.size()) - 1, 0));
}

void QualitySettings::SetCurrentIndex(int index)
{
    // Changes the index alone: nothing is applied and no preference is saved, unlike
    // SetQualityLevel.
    m_CurrentQuality = ClampIndex(index);
}

std::vector<std::string> QualitySettings::GetNames() const
{
    std::vector<std::string> names;
    for (const QualitySetting& level : m_QualitySettings)
        names.push_back(level.name);
    return names;
}

int QualitySettings::GetEffectiveMaximumLODLevel() const
{
    // The larger limit wins: a level that asks for 0 with a stripped limit of 2 gives 2.
    return std::max(GetCurrent().maximumLODLevel, m_StrippedMaximumLODLevel);
}

QualitySettings& GetQualitySettings()
{
    if (QualitySettings* settings = GetQualitySettingsIfExists())
        return *settings;
    // The player loads them with the global managers (a data file without them gets the built-in
    // levels); a host that loaded no data file gets the built-in levels on first use the same way.
    auto* made = static_cast<QualitySettings*>(
        Object::CreateInstanceOfClass(QualitySettings::kClassID, 0, kMemManager, kCreateObjectDefault));
    made->ResetToDefaults();
    made->AwakeFromLoad(kAwakeFromLoadInactive);
    made->SetName("QualitySettings");
    // Once the object is in the slot, the lookup at the top finds it, so later calls neither build
    // another nor repeat the warning.
    SetManagerByIndex(kQualitySettingsSlot, made);
    WarningString("No quality settings are loaded: the built-in levels are used");
    return *made;
}

QualitySettings* GetQualitySettingsIfExists()
{
    return static_cast<QualitySettings*>(GetManagerByIndexIfExists(kQualitySettingsSlot));
}
