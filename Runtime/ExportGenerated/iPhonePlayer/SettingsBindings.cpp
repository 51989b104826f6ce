// Internal calls of KorvaEngine.RenderSettings and QualitySettings.
#include <algorithm>

#include <mono/metadata/object.h>

#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Shaders/Material.h"

namespace
{
// Scripts run inside a loaded level, which always has its render settings; a host without one
// gets an exception rather than a crash.
RenderSettings& Render()
{
    RenderSettings* settings = GetRenderSettingsIfExists();
    // The dereference below relies on the raise not coming back. Every RenderSettings accessor
    // goes through here, so none of them tests for missing settings itself.
    if (settings == nullptr)
        RaiseKorvaException("No render settings are loaded");
    return *settings;
}

mono_bool get_fog() { return Render().GetUseFog(); }
void set_fog(mono_bool fog) { Render().SetUseFog(fog != 0); }
int get_fogMode() { return Render().GetFogMode(); }
void set_fogMode(int mode) { Render().SetFogMode(mode); }
// Colours cross by pointer: the getter fills the caller's storage and the setter reads it, and
// neither tests the pointer for null.
void INTERNAL_get_fogColor(ColorRGBAf* color) { *color = Render().GetFogColor(); }
void INTERNAL_set_fogColor(const ColorRGBAf* color) { Render().SetFogColor(*color); }
float get_fogDensity() { return Render().GetFogDensity(); }
void set_fogDensity(float density) { Render().SetFogDensity(density); }
float get_fogStartDistance() { return Render().GetLinearFogStart(); }
void set_fogStartDistance(float start) { Render().SetLinearFogStart(start); }
float get_fogEndDistance() { return Render().GetLinearFogEnd(); }
void set_fogEndDistance(float end) { Render().SetLinearFogEnd(end); }
void INTERNAL_get_ambientLight(ColorRGBAf* color) { *color = Render().GetAmbientLight(); }
void INTERNAL_set_ambientLight(const ColorRGBAf* color) { Render().SetAmbientLight(*color); }
float get_haloStrength() { return Render().GetHaloStrength(); }
void set_haloStrength(float strength) { Render().SetHaloStrength(strength); }
float get_flareStrength() { return Render().GetFlareStrength(); }
void set_flareStrength(float strength) { Render().SetFlareStrength(strength); }
// The settings hold the skybox as an instance ID, not as a pointer, so each read resolves the
// material afresh.
MonoObject* get_skybox() { return GetManagedWrapper(PPtr<Material>::FromInstanceID(Render().GetSkyboxMaterialID()).Get()); }

void set_skybox(MonoObject* material)
{
    Material* native = ManagedWrapperToNative<Material>(material);
    // A null material is stored as ID 0, which is how a script clears the skybox.
    Render().SetSkyboxMaterialID(native != nullptr ? native->GetInstanceID() : 0);
}

QualitySettings& Quality()
{
    return GetQualitySettings();
}

QualitySetting& Level()
{
    // Refers to the current level's record only. After SetQualityLevel the getters may read
    // another record, so do not keep the reference across a change of level.
    return Quality().GetCurrentForEdit();
}

// The setters whose value other systems hold: an unchanged value does nothing; a new one is
// made consistent and the level applied again.
template <class T>
void SetAndReapply(T QualitySetting::*field, T value)
{
    // Applying a level reaches other systems, so this exit spares a script that assigns the same
    // value every frame. The comparison is exact, also for floats; a NaN never equals itself, so
    // it would get past the exit each time.
    if (Level().*field == value)
        return;
    Level().*field = value;
    // The order matters: the value is stored, the settings are made consistent, and only then is
    // the level applied, so other systems receive the corrected values. A script may thus read
    // back something other than what it set.
    QualitySettings& quality = Quality();
    quality.CheckConsistency();
    quality.ApplySettings(quality.GetCurrentIndex(), false);
}

// The setters that need a new display surface.
void SetAndRefreshResolution(int QualitySetting::*field, int value)
{
    // As in SetAndReapply, an unchanged value stops here, which keeps a repeated assignment from
    // asking for a new surface.
    if (Level().*field == value)
        return;
    Level().*field = value;
    Quality().CheckConsistency();
    // The request takes no arguments, so the new value must already be in the level, and made
    // consistent, when it is sent. The level itself is not applied again on this path.
    QualitySettings::RequestResolutionRefresh();
}

MonoArray* get_names() { return StringVectorToManagedArray(Quality().GetNames()); }
int GetQualityLevel() { return Quality().GetCurrentIndex(); }
void SetQualityLevel(int index, mono_bool applyExpensiveChanges) { Quality().SetQualityLevel(index, applyExpensiveChanges != 0); }
int get_currentLevel() { return Quality().GetCurrentIndex(); }
// The property has no flag to pass, so it always asks for the expensive changes; SetQualityLevel
// leaves that choice to the script. Both work on the same index.
void set_currentLevel(int level) { Quality().SetQualityLevel(level, true); }
// The ends are not tested here: from index 0 DecreaseLevel passes -1, and from the last of three
// levels IncreaseLevel passes 3. What becomes of such an index is up to
// QualitySettings::SetQualityLevel.
void IncreaseLevel(mono_bool apply) { Quality().SetQualityLevel(Quality().GetCurrentIndex() + 1, apply != 0); }
void DecreaseLevel(mono_bool apply) { Quality().SetQualityLevel(Quality().GetCurrentIndex() - 1, apply != 0); }
int get_pixelLightCount() { return Level().pixelLightCount; }
// A plain write like this one neither checks consistency nor applies the level. A system that
// keeps its own copy of the value would not hear of the change; such fields belong with
// SetAndReapply.
void set_pixelLightCount(int count) { Level().pixelLightCount = count; }
int get_shadowProjection() { return Level().shadowProjection; }
// Brings any integer to 0 or 1: -2 becomes 0 and 5 becomes 1.
void set_shadowProjection(int projection) { Level().shadowProjection = std::clamp(projection, 0, 1); }
int get_shadowCascades() { return Level().shadowCascades; }

void set_shadowCascades(int cascades)
{
    // Leaves 1, 2 or 4 cascades: 0 becomes 1, 9 becomes 4, and 3, which the clamp lets through, is
    // lowered to 2.
    cascades = std::clamp(cascades, 1, 4);
    Level().shadowCascades = cascades == 3 ? 2 : cascades;
}

float get_shadowDistance() { return Level().shadowDistance; }
// The argument order matters: std::max returns its first argument when the comparison fails, so a
// NaN distance becomes 0 just as a negative one does.
void set_shadowDistance(float distance) { Level().shadowDistance = std::max(0.0f, distance); }
int get_masterTextureLimit() { return Level().textureQuality; }
// The field behind this property has another name, textureQuality.
void set_masterTextureLimit(int limit) { SetAndReapply(&QualitySetting::textureQuality, limit); }
int get_anisotropicFiltering() { return Texture::GetAnisoLimit(); }
// Read and written on Texture rather than on Level(), so this setter does not itself touch the
// level's record.
void set_anisotropicFiltering(int mode) { Texture::SetAnisoLimit(mode); }
float get_lodBias() { return Level().lodBias; }
void set_lodBias(float bias) { SetAndReapply(&QualitySetting::lodBias, bias); }
int get_maximumLODLevel() { return Level().maximumLODLevel; }
void set_maximumLODLevel(int level) { SetAndReapply(&QualitySetting::maximumLODLevel, level); }
int get_particleRaycastBudget() { return Level().particleRaycastBudget; }
void set_particleRaycastBudget(int budget) { SetAndReapply(&QualitySetting::particleRaycastBudget, budget); }
int get_blendWeights() { return Level().blendWeights; }
void set_blendWeights(int weights) { SetAndReapply(&QualitySetting::blendWeights, weights); }
mono_bool get_softVegetation() { return Level().softVegetation; }
void set_softVegetation(mono_bool soft) { Level().softVegetation = soft != 0; }
int get_vSyncCount() { return Level().vSyncCount; }
void set_vSyncCount(int count) { SetAndRefreshResolution(&QualitySetting::vSyncCount, count); }
int get_antiAliasing() { return Level().antiAliasing; }
void set_antiAliasing(int samples) { SetAndRefreshResolution(&QualitySetting::antiAliasing, samples); }
int get_maxQueuedFrames() { return GetGfxDevice().GetMaxBufferedFrames(); }
// This limit belongs to the graphics device, not to the quality level. The range keeps -1 as a
// value of its own: -7 becomes -1, 25 becomes 10, and 0 passes unchanged.
void set_maxQueuedFrames(int frames) { GetGfxDevice().SetMaxBufferedFrames(std::clamp(frames, -1, 10)); }
// Reads the stored setting directly, while get_activeColorSpace goes through a method, so the two
// may differ.
int get_desiredColorSpace() { return GetPlayerSettings().m_ActiveColorSpace; }
int get_activeColorSpace() { return GetPlayerSettings().GetActiveColorSpace(); }

// The macro chosen for a row decides which managed class the function is registered on, and the
// function's name must equal the managed method's.
#define RENDER_CALL(name) KORVA_ICALL("KorvaEngine.RenderSettings::" #name, name)
#define QUALITY_CALL(name) KORVA_ICALL("KorvaEngine.QualitySettings::" #name, name)
const InternalCall kSettingsCalls[] = {
    RENDER_CALL(get_fog),
    RENDER_CALL(set_fog),
    RENDER_CALL(get_fogMode),
    RENDER_CALL(set_fogMode),
    RENDER_CALL(INTERNAL_get_fogColor),
    RENDER_CALL(INTERNAL_set_fogColor),
    RENDER_CALL(get_fogDensity),
    RENDER_CALL(set_fogDensity),
    RENDER_CALL(get_fogStartDistance),
    RENDER_CALL(set_fogStartDistance),
    RENDER_CALL(get_fogEndDistance),
    RENDER_CALL(set_fogEndDistance),
    RENDER_CALL(INTERNAL_get_ambientLight),
    RENDER_CALL(INTERNAL_set_ambientLight),
    RENDER_CALL(get_haloStrength),
    RENDER_CALL(set_haloStrength),
    RENDER_CALL(get_flareStrength),
    RENDER_CALL(set_flareStrength),
    RENDER_CALL(get_skybox),
    RENDER_CALL(set_skybox),
    QUALITY_CALL(get_names),
    QUALITY_CALL(GetQualityLevel),
    QUALITY_CALL(SetQualityLevel),
    QUALITY_CALL(get_currentLevel),
    QUALITY_CALL(set_currentLevel),
    QUALITY_CALL(IncreaseLevel),
    QUALITY_CALL(DecreaseLevel),
    QUALITY_CALL(get_pixelLightCount),
    QUALITY_CALL(set_pixelLightCount),
    QUALITY_CALL(get_shadowProjection),
    QUALITY_CALL(set_shadowProjection),
    QUALITY_CALL(get_shadowCascades),
    QUALITY_CALL(set_shadowCascades),
    QUALITY_CALL(get_shadowDistance),
    QUALITY_CALL(set_shadowDistance),
    QUALITY_CALL(get_masterTextureLimit),
    QUALITY_CALL(set_masterTextureLimit),
    QUALITY_CALL(get_anisotropicFiltering),
    QUALITY_CALL(set_anisotropicFiltering),
    QUALITY_CALL(get_lodBias),
    QUALITY_CALL(set_lodBias),
    QUALITY_CALL(get_maximumLODLevel),
    QUALITY_CALL(set_maximumLODLevel),
    QUALITY_CALL(get_particleRaycastBudget),
    QUALITY_CALL(set_particleRaycastBudget),
    QUALITY_CALL(get_blendWeights),
    QUALITY_CALL(set_blendWeights),
    QUALITY_CALL(get_softVegetation),
    QUALITY_CALL(set_softVegetation),
    QUALITY_CALL(get_vSyncCount),
    QUALITY_CALL(set_vSyncCount),
    QUALITY_CALL(get_antiAliasing),
    QUALITY_CALL(set_antiAliasing),
    QUALITY_CALL(get_maxQueuedFrames),
    QUALITY_CALL(set_maxQueuedFrames),
    QUALITY_CALL(get_desiredColorSpace),
    QUALITY_CALL(get_activeColorSpace),
};
#undef RENDER_CALL
#undef QUALITY_CALL
}  // namespace

void RegisterSettingsInternalCalls()
{
    RegisterInternalCalls(kSettingsCalls);
}
