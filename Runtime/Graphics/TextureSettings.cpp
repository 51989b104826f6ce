/*
 * Brings sampler settings into range and sends them to the device. The anisotropy limits are
 * shared by all textures and read on each Apply, so new limits reach a texture when its settings
 * are next applied.
 */
#include "Runtime/Graphics/TextureSettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Log.h"

namespace
{
int gUserMinAniso = 1;
int gUserMaxAniso = 16;
}

void GLTextureSettings::CheckConsistency()
{
    m_FilterMode = std::clamp(m_FilterMode, 0, 2);
    m_WrapMode = std::clamp(m_WrapMode, 0, 1);
}

int GLTextureSettings::GetEffectiveAniso() const
{
    if (m_FilterMode == kTexFilterNearest || m_Aniso == 0)
        return 1;
    // The user minimum also raises low levels: with limits 4 and 16, level 1 gives 4, level 8
    // stays 8 and level 32 gives 16.
    if (m_Aniso < gUserMinAniso)
        return gUserMinAniso;
    return std::min(gUserMaxAniso, m_Aniso);
}

void GLTextureSettings::Apply(TextureID textureID, int dimension, bool hasMipMap, int colorSpace) const
{
    GetGfxDevice().SetTextureParams(textureID, TextureDimension(dimension), m_FilterMode, m_WrapMode,
                                    GetEffectiveAniso(), hasMipMap, colorSpace);
}

void SetUserAnisoLimits(int minimum, int maximum)
{
    gUserMinAniso = minimum;
    gUserMaxAniso = maximum;
    if (minimum <= 0)
        ErrorString("gUserMinAniso < 1");
    if (maximum > 16)
        ErrorString("gUserMaxAniso > 16");
}

void GetUserAnisoLimits(int& minimum, int& maximum)
{
    minimum = gUserMinAniso;
    maximum = gUserMaxAniso;
}
