/*
 * Answers what rendering asks of the quality and player settings by looking up the managers on
 * each call, with a fallback for an absent one, so only users of the quality pointer itself need a
 * null check.
 */
#include "Runtime/Camera/RenderingSettings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"

const QualitySetting* GetCurrentQualitySetting()
{
    const QualitySettings* settings = static_cast<const QualitySettings*>(GetManagerByIndexIfExists(kQualitySettingsSlot));
    // An index outside the level list counts as no level, so GetCurrent is reached only with a
    // valid one.
    if (settings == nullptr || settings->GetCurrentIndex() < 0 || settings->GetCurrentIndex() >= settings->GetLevelCount())
        return nullptr;
    return &settings->GetCurrent();
}

int GetPlayerRenderingPath()
{
    const PlayerSettings* settings = static_cast<const PlayerSettings*>(GetManagerByIndexIfExists(kPlayerSettingsSlot));
    return settings != nullptr ? settings->m_RenderingPath : 1;
}

int GetQualityPixelLightCount()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->pixelLightCount : QualitySetting().pixelLightCount;
}

int GetQualityAntiAliasing()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr ? quality->antiAliasing : 0;
}

bool GetQualitySoftVegetation()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr && quality->softVegetation;
}

bool GetQualitySoftParticles()
{
    const QualitySetting* quality = GetCurrentQualitySetting();
    return quality != nullptr && quality->softParticles;
}

bool PassOptionsAvailable(int requirements)
{
    const int available = GetQualitySoftVegetation() ? 1 : 0;
    // A required bit that is missing among the low 16 refuses the pass: without soft vegetation,
    // requirements 1 leave 1 and give false.
    return (requirements & ~available & 0xFFFF) == 0;
}
