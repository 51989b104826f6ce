#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"

namespace
{
std::set<std::string>& RegisteredNames()
{
    static std::set<std::string> names;
    return names;
}
}

const std::set<std::string>& GetRegisteredInternalCallNames()
{
    return RegisteredNames();
}

void NoteRegisteredInternalCall(const char* name)
{
    RegisteredNames().insert(name);
}

void RegisterEngineInternalCalls()
{
    RegisterBaseClassesInternalCalls();
    RegisterTransformInternalCalls();
    RegisterTimeInternalCalls();
    RegisterDebugInternalCalls();
    RegisterMathInternalCalls();
    RegisterTextureInternalCalls();
    RegisterProceduralMaterialInternalCalls();
    RegisterRenderTextureInternalCalls();
    RegisterScreenInternalCalls();
    RegisterMeshInternalCalls();
    RegisterCameraInternalCalls();
    RegisterMaterialInternalCalls();
    RegisterRendererInternalCalls();
    RegisterLODGroupInternalCalls();
    RegisterLensFlareInternalCalls();
    RegisterProjectorInternalCalls();
    RegisterOcclusionInternalCalls();
    RegisterNavMeshInternalCalls();
    RegisterNetworkInternalCalls();
    RegisterSettingsInternalCalls();
    RegisterLightInternalCalls();
    RegisterGraphicsInternalCalls();
    RegisterGLInternalCalls();
    RegisterGeometryInternalCalls();
    RegisterGradientInternalCalls();
    RegisterGizmosInternalCalls();
    RegisterStaticBatchingInternalCalls();
    RegisterGUIElementInternalCalls();
    RegisterMonoBehaviourInternalCalls();
    RegisterGUIStyleInternalCalls();
    RegisterGUIInternalCalls();
    RegisterAsyncOperationInternalCalls();
    RegisterPlayerPrefsInternalCalls();
    RegisterSystemInfoInternalCalls();
    RegisterCrashReportInternalCalls();
    RegisterWWWInternalCalls();
    RegisterAssetBundleInternalCalls();
    RegisterResourcesInternalCalls();
    RegisterApplicationInternalCalls();
    RegisterCachingInternalCalls();
    RegisterPhysicsInternalCalls();
    RegisterJointInternalCalls();
    RegisterCharacterControllerInternalCalls();
    RegisterWheelColliderInternalCalls();
    RegisterTerrainInternalCalls();
    RegisterTerrainRendererInternalCalls();
    RegisterDetailRendererInternalCalls();
    RegisterTreeRendererInternalCalls();
    RegisterClothInternalCalls();
    RegisterInteractiveClothInternalCalls();
    RegisterSkinnedClothInternalCalls();
    RegisterInputInternalCalls();
    RegisterDeviceInternalCalls();
    RegisterAnimationInternalCalls();
    RegisterAnimatorInternalCalls();
    RegisterAvatarInternalCalls();
    RegisterAudioInternalCalls();
    RegisterGameCenterInternalCalls();
    RegisterApplicationServicesInternalCalls();
    RegisterNotificationInternalCalls();
    RegisterFontInternalCalls();
    RegisterWebCamTextureInternalCalls();
    RegisterAdvertisingInternalCalls();
    RegisterParticleSystemInternalCalls();
    RegisterLineTrailInternalCalls();
    RegisterLegacyParticleInternalCalls();
}
