/*
 * Holds a scene's ambient light, fog, halo, flare and spot cookie settings and pushes them to
 * where rendering reads them. Fog goes to built-in shader vectors and a global mode, textures to
 * the global property sheet, ambient light to the device. Loading applies the stored values, and
 * the setters store a value and apply it again at once. Halo and flare strengths instead make
 * every light found rebuild its own halo and flare.
 */
#include "Runtime/Camera/RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "External/facetry/Library/FacetryGlobals.h"
#include "External/facetry/Library/PropertySheet.h"
#include "External/facetry/Library/ShaderState.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Misc/BuiltinResources.h"
#include "Runtime/Serialize/TransferNameConversions.h"

IMPLEMENT_CLASS(RenderSettings, false)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)
IMPLEMENT_CLASS(Skybox, false)
IMPLEMENT_OBJECT_SERIALIZE(Skybox)

namespace
{
// The mode last applied by ApplyFog, with 0 for no fog. It lives outside the object because the
// shader hook is a plain function without access to an instance.
int gGlobalFogMode = 0;
}

RenderSettings* GetRenderSettingsIfExists()
{
    return static_cast<RenderSettings*>(GetManagerByIndexIfExists(kRenderSettingsSlot));
}

int GetGlobalFogMode()
{
    return gGlobalFogMode;
}

void RenderSettings::InitializeClass()
{
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    InitializeLightManager();
    // Passes without a fog mode of their own take the scene's.
    GetShaderStateRenderHooks().globalFogMode = &GetGlobalFogMode;
}

void RenderSettings::CleanupClass()
{
    // The hook is cleared so that shader state no longer calls into this class after its cleanup.
    GetShaderStateRenderHooks().globalFogMode = nullptr;
    CleanupLightManager();
}

void RenderSettings::ResetToDefaults()
{
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
    m_Fog = false;
    m_FogMode = kFogExp2;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_FogDensity = 0.01f;
}

void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // Values from a file may be out of range: a stored density of 3 becomes 1 and -0.5 becomes 0.
    m_FogDensity = std::clamp(m_FogDensity, 0.0f, 1.0f);
    m_HaloStrength = std::clamp(m_HaloStrength, 0.0f, 1.0f);
}

void RenderSettings::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    // Spot lights and cookied point lights attenuate through it in their per-pixel passes. The
    // global sheet may not exist yet when a level loads before any shader.
    if (Texture2D* attenuation = GetAttenuationTexture())
    {
        static const FastPropertyName attenuationTexture("_LightTextureB0");
        InitializeFacetryGlobals();
        GetGlobalProperties()->SetTexture(attenuationTexture, attenuation);
    }
    ApplyFog();
    ApplyHaloTexture();
    if (IsGfxDeviceCreated())
        GetGfxDevice().DisableLights(0);
    // Settings just read from disk skip the walk over the lights; any other awake refreshes them
    // with the current strengths.
    if ((awakeMode & kDidLoadFromDisk) == 0)
        UpdateAllLightHalosAndFlares();
}

void RenderSettings::ApplyFog()
{
    // With fog off the global mode is 0 whatever m_FogMode holds, so the chosen mode survives
    // switching fog off and on. The values below are then neutral: a density of 0, and a linear
    // range that begins only at 10000.
    gGlobalFogMode = m_Fog ? m_FogMode : 0;
    float start = 10000.0f, end = 20000.0f, density = 0.0f;
    if (gGlobalFogMode != 0)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
    }
    // Each scalar fills all four components, so a shader reads the same number from any of them.
    SetBuiltinVector("korva_FogStart", Vector4f(start, start, start, start));
    SetBuiltinVector("korva_FogEnd", Vector4f(end, end, end, end));
    SetBuiltinVector("korva_FogDensity", Vector4f(density, density, density, density));
    const ColorRGBAf color = GammaToActiveColorSpace(m_FogColor);
    SetBuiltinVector("korva_FogColor", Vector4f(color.r, color.g, color.b, color.a));
}

void RenderSettings::ApplyHaloTexture()
{
    static const FastPropertyName haloFalloff("_HaloFalloff");
    // The cast gives null both for an unset texture and for one that is not a Texture2D; either
    // way the built-in falloff is used. If that is missing as well, the global sheet keeps what it
    // had.
    Texture2D* texture = dynamic_cast<Texture2D*>(m_HaloTexture.Get());
    if (texture == nullptr)
        texture = GetHaloFalloffTexture();
    if (texture == nullptr)
        return;
    InitializeFacetryGlobals();
    GetGlobalProperties()->SetTexture(haloFalloff, texture);
}

void RenderSettings::SetupAmbient() const
{
    if (!IsGfxDeviceCreated())
        return;
    const ColorRGBAf ambient = GetAmbientLightInActiveColorSpace();
    // The device receives half of each channel: 0.2 arrives as 0.1 if the colour space conversion
    // leaves it unchanged.
    const float values[4] = {ambient.r * 0.5f, ambient.g * 0.5f, ambient.b * 0.5f, ambient.a * 0.5f};
    GetGfxDevice().SetAmbient(values);
}

float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    // Squared exponential fog, from 0 for clear towards 1 for fully fogged. At density 0.01 a
    // distance of 100 gives 1 - exp(-1), about 0.63, and 200 gives about 0.98.
    return 1.0f - std::exp(-(distance * distance * m_FogDensity * m_FogDensity));
}

Texture2D* RenderSettings::GetSpotCookie()
{
    if (Object* cookie = m_SpotCookie.Get())
        if (cookie->IsDerivedFrom<Texture2D>())
            return static_cast<Texture2D*>(cookie);
    // The built-in cookie is remembered by ID, so the resource lookup is repeated only while that
    // ID does not resolve, for example after the texture was unloaded. A failed lookup stores 0
    // and is tried again on the next call.
    if (Texture2D* remembered = PPtr<Texture2D>::FromInstanceID(m_BuiltinSpotCookie).Get())
        return remembered;
    Object* builtin = GetBuiltinResources().GetResource(Texture2D::kClassID, "Soft.psd");
    m_BuiltinSpotCookie = builtin != nullptr ? builtin->GetInstanceID() : 0;
    return static_cast<Texture2D*>(builtin);
}

void RenderSettings::SetAmbientLight(const ColorRGBAf& color)
{
    m_AmbientLight = color;
    ApplyFog();
}

void RenderSettings::SetUseFog(bool fog)
{
    m_Fog = fog;
    ApplyFog();
}

void RenderSettings::SetFogMode(int mode)
{
    m_FogMode = mode;
    ApplyFog();
}

void RenderSettings::SetFogColor(const ColorRGBAf& color)
{
    m_FogColor = color;
    ApplyFog();
}

// Shaders see the fog members only through ApplyFog, so code that writes one directly must call it
// too.
void RenderSettings::SetFogDensity(float density)
{
    m_FogDensity = density;
    ApplyFog();
}

void RenderSettings::SetLinearFogStart(float start)
{
    m_LinearFogStart = start;
    ApplyFog();
}

void RenderSettings::SetLinearFogEnd(float end)
{
    m_LinearFogEnd = end;
    ApplyFog();
}

void RenderSettings::SetHaloStrength(float strength)
{
    m_HaloStrength = strength;
    UpdateAllLightHalosAndFlares();
}

void RenderSettings::SetFlareStrength(float strength)
{
    m_FlareStrength = strength;
    UpdateAllLightHalosAndFlares();
}

// Visits every light found, so each call to a strength setter costs time in proportion to their
// number.
void RenderSettings::UpdateAllLightHalosAndFlares()
{
    std::vector<Object*> lights;
    Object::FindObjectsOfType(Light::kClassID, &lights, true);
    for (Object* light : lights)
    {
        static_cast<Light*>(light)->UpdateHalo();
        static_cast<Light*>(light)->UpdateFlare();
    }
}
