#pragma once
// What rendering reads of the player's settings: the current quality level and the player
// settings' rendering path, reached through their manager slots.
struct QualitySetting;

// Null while no quality settings are loaded.
const QualitySetting* GetCurrentQualitySetting();
// The player setting's rendering path (forward without player settings).
int GetPlayerRenderingPath();
// The current quality level's pixel light count, shadow distance and so on, with the defaults
// of an empty quality level when none is loaded.
int GetQualityPixelLightCount();
int GetQualityAntiAliasing();
bool GetQualitySoftVegetation();
bool GetQualitySoftParticles();
// Whether the options a shader pass requires (bit 0 soft vegetation, the only option there is)
// are all available: what the forward loop and scripts' Material.SetPass both draw by.
bool PassOptionsAvailable(int requirements);
