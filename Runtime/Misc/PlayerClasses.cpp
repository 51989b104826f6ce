/*
 * Registers the callbacks of the player's classes under their class IDs. Areas such as physics,
 * terrain and audio do it through a function of their own, called from here; the settings, managed
 * runtime, preload data, asset bundle and resource classes are registered directly.
 * InitializeEngine calls this ahead of Object::InitializeAllClasses, so the callbacks are in place
 * when the classes are initialized.
 */
#include "Runtime/Misc/PlayerClasses.h"

#include "PlatformDependent/iPhonePlayer/WebCamTexture.h"
#include "Runtime/Audio/AudioClasses.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderingClasses.h"
#include "Runtime/Dynamics/PhysicsClasses.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/NavMesh/NavMeshClasses.h"
#include "Runtime/Network/NetworkClasses.h"
#include "Runtime/Particles/ParticleClasses.h"
#include "Runtime/Terrain/TerrainClasses.h"

void RegisterPlayerClasses()
{
    RegisterRenderingClasses();
    RegisterClassCallbacks(QualitySettings::kClassID, &QualitySettings::RegisterClass);
    RegisterClassCallbacks(MonoManager::kClassID, &MonoManager::RegisterClass);
    // Besides its type callback, PlayerSettings hands over one for renamed fields and one for the
    // default cursor; the other classes registered directly here pass the type callback alone.
    RegisterClassCallbacks(PlayerSettings::kClassID, &PlayerSettings::RegisterClass, &PlayerSettings::RegisterFieldRenames,
                           &PlayerSettings::ApplyDefaultCursor);
    RegisterClassCallbacks(BuildSettings::kClassID, &BuildSettings::RegisterClass);
    RegisterClassCallbacks(PreloadData::kClassID, &PreloadData::RegisterClass);
    RegisterClassCallbacks(AssetBundle::kClassID, &AssetBundle::RegisterClass);
    RegisterClassCallbacks(ResourceManager::kClassID, &ResourceManager::RegisterClass);
    RegisterPhysicsClasses();
    RegisterTerrainClasses();
    RegisterNavMeshClasses();
    RegisterNetworkClasses();
    RegisterParticleClasses();
    RegisterAudioClasses();
    RegisterWebCamTextureClass();
}
