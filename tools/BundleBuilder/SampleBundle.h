#pragma once
// What the sample bundle holds, for the bundle builder and the tests that check the player on it.
namespace SampleBundle
{
inline constexpr char kCompanyName[] = "Korva Samples";
inline constexpr char kProductName[] = "Sample Lane";
inline constexpr char kBundleIdentifier[] = "org.korva.samplelane";
inline constexpr char kFirstLevelPath[] = "Levels/SampleLane.level";
// The level's objects follow the 17 global-manager slots.
inline constexpr int kFirstLevelObjectIdentifier = 100;
inline constexpr char kCameraName[] = "Main Camera";
inline constexpr char kLaneName[] = "Lane";
inline constexpr char kBallName[] = "Ball";
// The level's script: a game object with one behaviour of this class from this assembly in
// "Managed" (built from tools/BundleBuilder/Scripts).
inline constexpr char kScriptObjectName[] = "Lane Script";
inline constexpr char kScriptClassName[] = "SampleLaneBehaviour";
inline constexpr char kScriptsAssembly[] = "SampleLaneScripts.dll";
// The camera's clear colour (RGBA): 51, 102, 204, 255 as bytes.
inline constexpr float kClearColor[4] = {0.2f, 0.4f, 0.8f, 1.0f};
}
