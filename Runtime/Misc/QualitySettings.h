#pragma once
// The named quality levels and the current one (manager slot 12). Other systems read the
// current level's options directly.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

// One quality level's rendering options.
struct QualitySetting
{
    DECLARE_SERIALIZE_NO_PPTR(QualitySetting)

    std::string name = "Fastest";
    int pixelLightCount = 0;
    int shadows = 0;
    int shadowResolution = 0;
    int shadowProjection = 1;
    int shadowCascades = 1;
    float shadowDistance = 15.0f;
    int blendWeights = 1;
    int textureQuality = 1;
    int anisotropicTextures = 0;
    int antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    int vSyncCount = 0;
    float lodBias = 0.3f;
    int maximumLODLevel = 0;
    int particleRaycastBudget = 4;
};

class QualitySettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(QualitySettings, GlobalGameManager, 47)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum BuiltinLevel
    {
        kFastest,
        kFast,
        kSimple,
        kGood,
        kBeautiful,
        kFantastic,
        kBuiltinLevelCount
    };

    QualitySettings(MemLabelId label, ObjectCreationMode mode);

    // The six built-in levels, "Good" current.
    void ResetToDefaults() override;
    // Options into their ranges; an empty list becomes one "Good" level.
    void CheckConsistency() override;
    // Makes the loaded data consistent.
    void AwakeFromLoad(int awakeMode) override;

    // Negative gives 0, beyond the last level the last.
    void SetCurrentIndex(int index);
    int GetCurrentIndex() const { return m_CurrentQuality; }
    const QualitySetting& GetCurrent() const { return m_QualitySettings[m_CurrentQuality]; }
    QualitySetting& GetCurrentForEdit() { return m_QualitySettings[m_CurrentQuality]; }
    // Selects the level (clamped), remembers it in the preferences and applies it; expensive
    // changes (a new display surface for other anti-aliasing or synchronisation) only when asked.
    void SetQualityLevel(int index, bool applyExpensiveChanges);
    // Pushes the current level to the textures and the level-of-detail settings; with expensive
    // changes, refreshes the resolution when anti-aliasing or vertical sync differ from the
    // previous level's.
    void ApplySettings(int previousIndex, bool applyExpensiveChanges);
    // Asks the screen for its resolution again, so that the surface is made anew.
    static void RequestResolutionRefresh();
    int GetLevelCount() const { return int(m_QualitySettings.size()); }
    std::vector<std::string> GetNames() const;
    // The level-of-detail limit, never below what the build kept.
    int GetEffectiveMaximumLODLevel() const;

    static QualitySetting GetBuiltinLevel(BuiltinLevel level);

    std::vector<QualitySetting> m_QualitySettings;
    int m_StrippedMaximumLODLevel = 0;

private:
    int ClampIndex(int index) const;

    int m_CurrentQuality = kGood;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsIfExists();

template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer(name, "name");
    transfer.Transfer(pixelLightCount, "pixelLightCount");
    transfer.Transfer(shadows, "shadows");
    transfer.Transfer(shadowResolution, "shadowResolution");
    transfer.Transfer(shadowProjection, "shadowProjection");
    transfer.Transfer(shadowCascades, "shadowCascades");
    transfer.Transfer(shadowDistance, "shadowDistance");
    transfer.Transfer(blendWeights, "blendWeights");
    transfer.Transfer(textureQuality, "textureQuality");
    transfer.Transfer(anisotropicTextures, "anisotropicTextures");
    transfer.Transfer(antiAliasing, "antiAliasing");
    transfer.Transfer(softParticles, "softParticles");
    transfer.Transfer(softVegetation, "softVegetation");
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount");
    transfer.Transfer(lodBias, "lodBias");
    transfer.Transfer(maximumLODLevel, "maximumLODLevel");
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget");
}
