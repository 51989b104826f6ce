#pragma once
// The scene's lighting environment (manager slot 18): ambient light, fog, the skybox material,
// halo and flare strength, the halo falloff texture and the default spot cookie. Fog and ambient
// go into the device's built-in parameters. Beside it the Skybox component, with which a camera
// uses a skybox of its own.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Shaders/KorvaPropertySheet.h"  // GammaToActiveColorSpace
#include "Runtime/Scene/Behaviour.h"

class Camera;
class ShaderPass;
class Texture2D;



class RenderSettings : public LevelGameManager
{
    REGISTER_DERIVED_CLASS(RenderSettings, LevelGameManager, 104)
    DECLARE_OBJECT_SERIALIZE()

public:
    RenderSettings(MemLabelId label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    // Registers the "m_Ambient" rename and creates the light manager.
    static void InitializeClass();
    static void CleanupClass();

    void ResetToDefaults() override;
    void CheckConsistency() override;
    void AwakeFromLoad(int awakeMode) override;

    void ApplyFog();
    void SetupAmbient() const;
    ColorRGBAf GetAmbientLightInActiveColorSpace() const { return GammaToActiveColorSpace(m_AmbientLight); }
    float CalcFogFactor(float distance) const;
    // The spot cookie, else the built-in "Soft.psd"; null when neither resolves.
    Texture2D* GetSpotCookie();

    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color);
    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog);
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode);
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color);
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density);
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start);
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end);
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength);
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength);
    int GetSkyboxMaterialID() const { return m_SkyboxMaterial.GetInstanceID(); }
    void SetSkyboxMaterialID(int material) { m_SkyboxMaterial = PPtr<Object>::FromInstanceID(material); }
    // Halos fade by the scene's halo texture, or by the built-in falloff without one.
    void ApplyHaloTexture();
    // Every loaded light's halo and flare follow the strengths.
    void UpdateAllLightHalosAndFlares();

private:
    ColorRGBAf m_AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    float m_HaloStrength = 0.5f;
    float m_FlareStrength = 1.0f;
    bool m_Fog = false;
    int m_FogMode = kFogExp2;
    ColorRGBAf m_FogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float m_LinearFogStart = 0.0f;
    float m_LinearFogEnd = 300.0f;
    float m_FogDensity = 0.01f;
    PPtr<Object> m_SpotCookie;      // Texture2D
    PPtr<Object> m_HaloTexture;     // Texture2D
    PPtr<Object> m_SkyboxMaterial;  // Material
    int m_BuiltinSpotCookie = 0;
};

RenderSettings* GetRenderSettingsIfExists();
// The fog mode in effect (0 when fog is off), for passes without a fog mode of their own.
int GetGlobalFogMode();

class Skybox : public Behaviour
{
    REGISTER_DERIVED_CLASS(Skybox, Behaviour, 45)
    DECLARE_OBJECT_SERIALIZE()

public:
    Skybox(MemLabelId label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    int GetMaterialID() const { return m_CustomSkybox.GetInstanceID(); }
    void SetMaterialID(int material) { m_CustomSkybox = PPtr<Object>::FromInstanceID(material); }

private:
    PPtr<Object> m_CustomSkybox;  // Material
};

// Draws the skybox of a material for a camera, at the far end of the depth range; without the
// depth test when it goes before everything else. False when a pass could not be drawn.
bool RenderSkybox(int materialID, Camera& camera, bool depthTested = true);

// How a skybox material lets its sky go before the opaque objects, drawn without the depth test,
// for the same picture as after them with it.
enum SkyboxOrder
{
    kSkyboxAfterOpaque = 0,   // its passes are lit, programmed, write depth or stencil, or cull
    kSkyboxFirst = 1,         // it may go first, over the colour clear
    kSkyboxFirstCovering = 2, // and it overwrites every pixel of the viewport: no colour clear
};
SkyboxOrder GetSkyboxOrder(int materialID);
// The smallest window depth the camera's skybox is drawn at.
double GetSkyboxNearestDepth(const Camera& camera);
// Whether a pass writes depth and overwrites every colour channel of what it draws (no blending,
// no depth offset): what lies beneath it never shows.
bool PassOverwritesColorAndDepth(const ShaderPass& pass);

template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Fog, "m_Fog", 2048);
    transfer.Align();
    transfer.Transfer(m_FogColor, "m_FogColor", 2048);
    transfer.Transfer(m_FogMode, "m_FogMode", 2048);
    transfer.Transfer(m_FogDensity, "m_FogDensity", 2048);
    transfer.Transfer(m_LinearFogStart, "m_LinearFogStart", 2048);
    transfer.Transfer(m_LinearFogEnd, "m_LinearFogEnd", 2048);
    transfer.Transfer(m_AmbientLight, "m_AmbientLight", 2048);
    transfer.Transfer(m_SkyboxMaterial, "m_SkyboxMaterial", 2048);
    transfer.Transfer(m_HaloStrength, "m_HaloStrength");
    transfer.Transfer(m_FlareStrength, "m_FlareStrength");
    transfer.Transfer(m_HaloTexture, "m_HaloTexture");
    transfer.Transfer(m_SpotCookie, "m_SpotCookie");
    Super::Transfer(transfer);
}

template <class TransferFunction>
void Skybox::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_CustomSkybox, "m_CustomSkybox", 2048);
}
