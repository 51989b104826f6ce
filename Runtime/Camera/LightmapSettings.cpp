/*
 * Keeps the scene's lightmap list within its limit and mirrors it as a flat array of device
 * texture handles for binding. Loading, replacing and appending each bring m_Lightmaps within the
 * limit before they call Rebuild, so the array matches the list in length and order. The handles
 * are a snapshot: a texture that gets another handle later shows up only after the next Rebuild.
 */
#include "Runtime/Camera/LightmapSettings.h"

#include <algorithm>
#include <string>

#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(LightmapSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)
IMPLEMENT_CLASS(LightProbeGroup, false)
IMPLEMENT_OBJECT_SERIALIZE(LightProbeGroup)

namespace
{
// Lists past the limit would hand indices 254 and 255 (no lightmap) real lightmaps.
void CapLightmaps(std::vector<LightmapData>& lightmaps)
{
    if (int(lightmaps.size()) <= LightmapSettings::kMaxLightmaps)
        return;
    ErrorString("Can't use " + std::to_string(lightmaps.size()) + " lightmaps, since that would exceed the " +
                std::to_string(LightmapSettings::kMaxLightmaps) + " lightmaps limit. Using only " +
                std::to_string(LightmapSettings::kMaxLightmaps) + " lightmaps.");
    lightmaps.resize(LightmapSettings::kMaxLightmaps);
}

TextureID HandleOf(const PPtr<Object>& reference)
{
    Object* object = reference.Get();
    // The reference is typed as plain Object, so the class is checked before the cast; a missing
    // object or one that is not a texture yields 0, the value for no texture.
    if (object == nullptr || !object->IsDerivedFrom<Texture>())
        return 0;
    return static_cast<Texture*>(object)->GetTextureID();
}
}

LightmapSettings* GetLightmapSettingsIfExists()
{
    return static_cast<LightmapSettings*>(GetManagerByIndexIfExists(kLightmapSettingsSlot));
}

void LightmapSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    CapLightmaps(m_Lightmaps);
    Rebuild();
}

void LightmapSettings::Rebuild()
{
    // Two lightmaps give six handles, entry 1 at 3 to 5; SetupObjectLightmaps relies on this
    // layout.
    m_TextureHandles.assign(m_Lightmaps.size() * 3, 0);
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_TextureHandles[i * 3 + 0] = HandleOf(m_Lightmaps[i].m_Lightmap);
        m_TextureHandles[i * 3 + 1] = HandleOf(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureHandles[i * 3 + 2] = HandleOf(m_Lightmaps[i].m_ThirdLightmap);
    }
}

void LightmapSettings::SetLightmaps(const std::vector<LightmapData>& lightmaps)
{
    m_Lightmaps = lightmaps;
    CapLightmaps(m_Lightmaps);
    Rebuild();
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int current = int(m_Lightmaps.size());
    int appended = int(lightmaps.size());
    if (current + appended > kMaxLightmaps)
    {
        // With 250 lightmaps held and 10 offered, 4 are taken; with 254 held none are, and the
        // list and its handles stay as they were.
        const int allowed = std::max(0, kMaxLightmaps - current);
        ErrorString("Can't append " + std::to_string(appended) + " lightmaps, since that would exceed the " +
                    std::to_string(kMaxLightmaps) + " lightmaps limit. Appending only " + std::to_string(allowed) +
                    " lightmaps. Objects that use lightmaps past that limit won't get proper lightmaps.");
        appended = allowed;
    }
    if (appended <= 0)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + appended);
    Rebuild();
}
