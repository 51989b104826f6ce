#pragma once
// The engine's start-up and shutdown: the static start-up once per process, the stage without
// graphics (file roots, classes, the first global managers from "mainData"), the stage after the
// graphics device exists, and the shutdown that asks the scripts first.
#include <string>

// The engine version and source revision, printed once at start-up.
inline constexpr char kKorvaVersion[] = "4.2.1f4 (5a1d0c0e2f41)";

// Once per process; the cleanup is also registered to run at exit.
void EngineStaticInitialize();
void EngineStaticCleanup();

// False (after printing why) when the data folder has no "mainData" or built-in resources, or
// its early managers cannot be read.
bool PlayerInitEngineNoGraphics(const std::string& dataPath, const std::string& bundlePath);
// Class registration and the engine's core singletons.
bool InitializeEngine();
// After the graphics device: the graphics-dependent start-up and the remaining global managers.
bool PlayerInitEngineGraphics();
// Once; a second call does nothing and succeeds.
bool InitializeEngineGraphics();

// The preferences' save, installed by the device layer that keeps them; the shutdown calls it.
void SetSavePreferencesFunction(void (*savePreferences)());

// False when a script cancelled the quit (possible only when not forced): the application keeps
// running. cleanupEngine false keeps objects, managers and the managed runtime alive.
bool PlayerCleanup(bool cleanupEngine, bool forced);
bool NotifyPlayerQuit(bool forced);
void CleanupEngine();
// Destroys every object; keepDontSave keeps objects with the DontSave hide flag.
void CleanupAllObjects(bool keepDontSave);
