/*
 * Ties the ID of each rendering class to its static callbacks in one function, so that a single
 * call makes cameras, lights, GUI elements, halos, flares, occlusion and LOD classes known to the
 * class registry.
 */
#include "Runtime/Camera/RenderingClasses.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUIElement.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/Projector.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/SceneSettings.h"

// The callbacks are positional: type registration, initialization, a slot that is null in every
// call that reaches it, then cleanup. Trailing ones a class does not need are left off. A class
// that gains an InitializeClass or CleanupClass has to have it added to its call here, since
// nothing in this function would find it by itself.
void RegisterRenderingClasses()
{
    RegisterClassCallbacks(Camera::kClassID, &Camera::RegisterClass, &Camera::InitializeClass);
    RegisterClassCallbacks(SceneSettings::kClassID, &SceneSettings::RegisterClass, &SceneSettings::InitializeClass,
                           nullptr, &SceneSettings::CleanupClass);
    RegisterClassCallbacks(GraphicsSettings::kClassID, &GraphicsSettings::RegisterClass,
                           &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
    // Skybox declares no static setup or teardown of its own, so its type registration is enough.
    RegisterClassCallbacks(Skybox::kClassID, &Skybox::RegisterClass);
    // This initialization also creates the light manager, so the entry sets up more than the
    // settings type itself.
    RegisterClassCallbacks(RenderSettings::kClassID, &RenderSettings::RegisterClass, &RenderSettings::InitializeClass,
                           nullptr, &RenderSettings::CleanupClass);
    RegisterClassCallbacks(Light::kClassID, &Light::RegisterClass, &Light::InitializeClass);
    RegisterClassCallbacks(LightmapSettings::kClassID, &LightmapSettings::RegisterClass);
    RegisterClassCallbacks(LightProbeGroup::kClassID, &LightProbeGroup::RegisterClass);
    RegisterClassCallbacks(LightProbes::kClassID, &LightProbes::RegisterClass);
    RegisterClassCallbacks(GUIElement::kClassID, &GUIElement::RegisterClass);
    RegisterClassCallbacks(GUILayer::kClassID, &GUILayer::RegisterClass, &GUILayer::InitializeClass, nullptr,
                           &GUILayer::CleanupClass);
    // The two nulls hold the places before cleanup; without them the cleanup function would be
    // taken for the initializer. GUIText below needs the same.
    RegisterClassCallbacks(GUITexture::kClassID, &GUITexture::RegisterClass, nullptr, nullptr, &GUITexture::CleanupClass);
    RegisterClassCallbacks(Halo::kClassID, &Halo::RegisterClass, &Halo::InitializeClass);
    RegisterClassCallbacks(HaloLayer::kClassID, &HaloLayer::RegisterClass);
    RegisterClassCallbacks(HaloManager::kClassID, &HaloManager::RegisterClass);
    RegisterClassCallbacks(Flare::kClassID, &Flare::RegisterClass);
    RegisterClassCallbacks(LensFlare::kClassID, &LensFlare::RegisterClass, &LensFlare::InitializeClass);
    RegisterClassCallbacks(FlareLayer::kClassID, &FlareLayer::RegisterClass);
    RegisterClassCallbacks(Projector::kClassID, &Projector::RegisterClass, &Projector::InitializeClass);
    RegisterClassCallbacks(OcclusionArea::kClassID, &OcclusionArea::RegisterClass, &OcclusionArea::InitializeClass);
    RegisterClassCallbacks(OcclusionPortal::kClassID, &OcclusionPortal::RegisterClass);
    RegisterClassCallbacks(GUIText::kClassID, &GUIText::RegisterClass, nullptr, nullptr, &GUIText::CleanupClass);
    RegisterClassCallbacks(LODGroup::kClassID, &LODGroup::RegisterClass, &LODGroup::InitializeClass, nullptr,
                           &LODGroup::CleanupClass);
}
