#pragma once
#include <cstddef>
#include <set>
#include <string>

#include <mono/metadata/loader.h>

// The engine's internal calls, registered by their managed names once the runtime has its root
// domain (SetRegisterEngineInternalCalls installs RegisterEngineInternalCalls).
void RegisterEngineInternalCalls();

// One registration function per API area.
void RegisterBaseClassesInternalCalls();
void RegisterTransformInternalCalls();
void RegisterTimeInternalCalls();
void RegisterDebugInternalCalls();
void RegisterMathInternalCalls();
// The rendering API (Screen also has Cursor).
void RegisterTextureInternalCalls();
// ProceduralMaterial and ProceduralTexture.
void RegisterProceduralMaterialInternalCalls();
void RegisterRenderTextureInternalCalls();
void RegisterScreenInternalCalls();
void RegisterMeshInternalCalls();
void RegisterCameraInternalCalls();
// Shader, Material, MaterialPropertyBlock and ComputeBuffer.
void RegisterMaterialInternalCalls();
void RegisterRendererInternalCalls();
void RegisterLODGroupInternalCalls();
void RegisterLensFlareInternalCalls();
void RegisterProjectorInternalCalls();
// KorvaEngine.OcclusionArea and OcclusionPortal.
void RegisterOcclusionInternalCalls();
// KorvaEngine.NavMeshAgent, NavMesh, NavMeshPath, OffMeshLink, OffMeshLinkData and NavMeshObstacle.
void RegisterNavMeshInternalCalls();
// KorvaEngine.Network, NetworkView, NetworkPlayer, NetworkViewID and NetworkMessageInfo.
void RegisterNetworkInternalCalls();
// RenderSettings and QualitySettings.
void RegisterSettingsInternalCalls();
void RegisterLightInternalCalls();
void RegisterGraphicsInternalCalls();
void RegisterGLInternalCalls();
// GeometryUtility, LightmapSettings and ComputeShader.
void RegisterGeometryInternalCalls();
void RegisterGradientInternalCalls();
void RegisterGizmosInternalCalls();
void RegisterStaticBatchingInternalCalls();
// KorvaEngine.GUIElement, GUITexture and GUILayer.
void RegisterGUIElementInternalCalls();
// KorvaEngine.GameObject and Component; called by RegisterBaseClassesInternalCalls.
void RegisterGameObjectInternalCalls();
void RegisterMonoBehaviourInternalCalls();
void RegisterGUIStyleInternalCalls();
// KorvaEngine.GUI, GUIUtility, GUIClip, Event and GUISettings.
void RegisterGUIInternalCalls();
void RegisterAsyncOperationInternalCalls();
void RegisterPlayerPrefsInternalCalls();
void RegisterSystemInfoInternalCalls();
void RegisterCrashReportInternalCalls();
void RegisterWWWInternalCalls();
void RegisterAssetBundleInternalCalls();
void RegisterResourcesInternalCalls();
void RegisterApplicationInternalCalls();
void RegisterCachingInternalCalls();
void RegisterPhysicsInternalCalls();
void RegisterJointInternalCalls();
void RegisterCharacterControllerInternalCalls();
void RegisterWheelColliderInternalCalls();
// KorvaEngine.TerrainData and TerrainCollider.
void RegisterTerrainInternalCalls();
// KorvaEngine.TerrainRenderer.
void RegisterTerrainRendererInternalCalls();
void RegisterDetailRendererInternalCalls();
void RegisterTreeRendererInternalCalls();
// KorvaEngine.Cloth (the base of every cloth) and KorvaEngine.ClothRenderer.
void RegisterClothInternalCalls();
void RegisterInteractiveClothInternalCalls();
// KorvaEngine.SkinnedCloth.
void RegisterSkinnedClothInternalCalls();
void RegisterInputInternalCalls();
// KorvaEngine.Handheld, TouchScreenKeyboard, iPhone and the older iPhone classes.
void RegisterDeviceInternalCalls();
void RegisterAnimationInternalCalls();
void RegisterAnimatorInternalCalls();
// KorvaEngine.AvatarBuilder, Avatar and HumanTrait.
void RegisterAvatarInternalCalls();
// The audio API; calls RegisterAudioFilterInternalCalls (the filters and reverb zones).
void RegisterAudioInternalCalls();
void RegisterAudioFilterInternalCalls();
void RegisterGameCenterInternalCalls();
// KorvaEngine.Application's URL opening and user authorization.
void RegisterApplicationServicesInternalCalls();
void RegisterNotificationInternalCalls();
// Font and TextMesh.
void RegisterFontInternalCalls();
void RegisterWebCamTextureInternalCalls();
// KorvaEngine.ADBannerView and ADInterstitialAd.
void RegisterAdvertisingInternalCalls();
// KorvaEngine.ParticleSystem and ParticleSystemRenderer.
void RegisterParticleSystemInternalCalls();
void RegisterLineTrailInternalCalls();
void RegisterLegacyParticleInternalCalls();

// One entry of a binding file's table: the managed method's full name and its native function.
// A raw call is entered without the runtime's switch to GC-safe mode and back (a third of what a
// short getter costs): only for short calls that never wait for another thread.
struct InternalCall
{
    const char* name;
    const void* function;
    bool raw = false;
};
#define KORVA_ICALL(name, function) InternalCall{name, reinterpret_cast<const void*>(&(function))}
#define KORVA_RAW_ICALL(name, function) InternalCall{name, reinterpret_cast<const void*>(&(function)), true}

// Every name registered so far, for the check that managed declarations and registrations agree.
const std::set<std::string>& GetRegisteredInternalCallNames();
void NoteRegisteredInternalCall(const char* name);

template <size_t N>
void RegisterInternalCalls(const InternalCall (&calls)[N])
{
    for (const InternalCall& call : calls)
    {
        if (call.raw)
            mono_dangerous_add_raw_internal_call(call.name, call.function);
        else
            mono_add_internal_call(call.name, call.function);
        NoteRegisteredInternalCall(call.name);
    }
}
