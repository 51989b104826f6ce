#pragma once
// The sampler settings of every texture and the user anisotropy limits they are applied with.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Serialize/SerializeTraits.h"

enum TextureFilterMode
{
    kTexFilterNearest = 0,
    kTexFilterBilinear = 1,
    kTexFilterTrilinear = 2,
};

enum TextureWrapMode
{
    kTexWrapRepeat = 0,
    kTexWrapClamp = 1,
};

struct GLTextureSettings
{
    DECLARE_SERIALIZE_NO_PPTR(GLTextureSettings)

    int m_FilterMode = kTexFilterBilinear;
    int m_Aniso = 1;
    float m_MipBias = 0.0f;
    int m_WrapMode = kTexWrapRepeat;

    void Reset() { *this = GLTextureSettings(); }
    // Filter mode into 0..2, wrap mode into 0..1.
    void CheckConsistency();
    // The anisotropy sent to the device: 1 for point filtering or level 0, else the level
    // within the user limits.
    int GetEffectiveAniso() const;
    void Apply(TextureID textureID, int dimension, bool hasMipMap, int colorSpace) const;
};

template <class TransferFunction>
void GLTextureSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_FilterMode, "m_FilterMode");
    transfer.Transfer(m_Aniso, "m_Aniso");
    transfer.Transfer(m_MipBias, "m_MipBias");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
}

// Stores both, then reports a minimum below 1 and a maximum above 16 (the values stay).
void SetUserAnisoLimits(int minimum, int maximum);
void GetUserAnisoLimits(int& minimum, int& maximum);
