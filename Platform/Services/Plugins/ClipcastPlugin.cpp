#include "Platform/Services/Plugins/ClipcastPlugin.h"

#include <atomic>

namespace
{
// The recording's pause as the client keeps it: a pause holds until a resume or a new start, and
// ClipcastIsPaused answers it unless the settings script its result.
std::atomic<bool> s_Paused{false};
}

PluginStandIn& ClipcastStandIn()
{
    static PluginStandIn* standIn = new PluginStandIn("clipcastPlugin", "Clipcast", true, {
        {"InitClipcast", PluginResultKind::kNone},
        {"ClipcastShow", PluginResultKind::kNone},
        {"ClipcastShowWithPath", PluginResultKind::kNone},
        {"ClipcastPlayVideoWithURL", PluginResultKind::kNone},
        {"ClipcastPlayVideoWithDictionary", PluginResultKind::kNone},
        {"ClipcastAccountAccessToken", PluginResultKind::kText},
        {"ClipcastShowSharingModal", PluginResultKind::kNone},
        {"ClipcastStartRecording", PluginResultKind::kNone},
        {"ClipcastStopRecording", PluginResultKind::kNone},
        {"ClipcastPauseRecording", PluginResultKind::kNone},
        {"ClipcastResumeRecording", PluginResultKind::kNone},
        {"ClipcastIsRecording", PluginResultKind::kBool},
        {"ClipcastIsRecordingSupported", PluginResultKind::kBool},
        {"ClipcastIsPaused", PluginResultKind::kBool},
        {"ClipcastSnapshotRenderbuffer", PluginResultKind::kBool},
        {"ClipcastPlayLastRecording", PluginResultKind::kNone},
        {"ClipcastSetMetadata", PluginResultKind::kNone},
        {"ClipcastSetTargetFPS", PluginResultKind::kNone},
        {"ClipcastSetMotionFactor", PluginResultKind::kNone},
        {"ClipcastSetMaxRecordingMinutesLength", PluginResultKind::kNone},
        {"ClipcastSetLowMemoryDevice", PluginResultKind::kNone},
        {"ClipcastSetDisableSingleCoreDevices", PluginResultKind::kNone},
        {"ClipcastIsSupported", PluginResultKind::kBool},
        {"ClipcastIsSingleCoreDevice", PluginResultKind::kBool},
        {"ClipcastGetUserInterfaceIdiom", PluginResultKind::kInt},
        {"ClipcastFaceCamIsVideoRecordingSupported", PluginResultKind::kBool},
        {"ClipcastFaceCamIsAudioRecordingSupported", PluginResultKind::kBool},
        {"ClipcastFaceCamIsHeadphonesPluggedIn", PluginResultKind::kBool},
        {"ClipcastFaceCamIsSessionRunning", PluginResultKind::kBool},
        {"ClipcastFaceCamIsRecordingPermissionGranted", PluginResultKind::kBool},
        {"ClipcastFaceCamAudioPeakLevel", PluginResultKind::kSingle},
        {"ClipcastFaceCamAudioPowerLevel", PluginResultKind::kSingle},
        {"ClipcastFaceCamSetMonitorAudioLevels", PluginResultKind::kNone},
        {"ClipcastFaceCamSetAudioOnly", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewVisible", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewScaleRetina", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewSideWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewBorderWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewPositionX", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewPositionY", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewBorderColor", PluginResultKind::kNone},
        {"ClipcastFaceCamSetPreviewOrigin", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureId", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureWidth", PluginResultKind::kNone},
        {"ClipcastFaceCamSetTargetTextureHeight", PluginResultKind::kNone},
        {"ClipcastFaceCamStartSession", PluginResultKind::kBool},
        {"ClipcastFaceCamRequestRecordingPermission", PluginResultKind::kNone},
        {"ClipcastFaceCamStopSession", PluginResultKind::kBool},
        {"ClipcastSetThumbnailWidth", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureId", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureWidth", PluginResultKind::kNone},
        {"ClipcastSetThumbnailTargetTextureHeight", PluginResultKind::kNone},
        {"ClipcastTakeThumbnail", PluginResultKind::kNone},
    });
    return *standIn;
}

extern "C" {
void InitClipcast(const char* clientId, const char* clientSecret, const char* redirectUri)
{
    ClipcastStandIn().Call("InitClipcast", {PluginText(clientId), PluginSecret(clientSecret), PluginText(redirectUri)});
}

void ClipcastShow()
{
    ClipcastStandIn().Call("ClipcastShow", {});
}

void ClipcastShowWithPath(const char* path)
{
    ClipcastStandIn().Call("ClipcastShowWithPath", {PluginText(path)});
}

void ClipcastPlayVideoWithURL(const char* url)
{
    ClipcastStandIn().Call("ClipcastPlayVideoWithURL", {PluginText(url)});
}

void ClipcastPlayVideoWithDictionary(const char* json)
{
    ClipcastStandIn().Call("ClipcastPlayVideoWithDictionary", {PluginText(json)});
}

char* ClipcastAccountAccessToken()
{
    return ClipcastStandIn().Call("ClipcastAccountAccessToken", {}).Text();
}

void ClipcastShowSharingModal()
{
    ClipcastStandIn().Call("ClipcastShowSharingModal", {});
}

void ClipcastStartRecording()
{
    s_Paused = false;
    ClipcastStandIn().Call("ClipcastStartRecording", {});
}

void ClipcastStopRecording()
{
    ClipcastStandIn().Call("ClipcastStopRecording", {});
}

void ClipcastPauseRecording()
{
    s_Paused = true;
    ClipcastStandIn().Call("ClipcastPauseRecording", {});
}

void ClipcastResumeRecording()
{
    s_Paused = false;
    ClipcastStandIn().Call("ClipcastResumeRecording", {});
}

int ClipcastIsRecording()
{
    return ClipcastStandIn().Call("ClipcastIsRecording", {}).Bool();
}

int ClipcastIsRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastIsRecordingSupported", {}).Bool();
}

int ClipcastIsPaused()
{
    const PluginResult result = ClipcastStandIn().Call("ClipcastIsPaused", {});
    return result.Scripted() ? result.Bool() : (s_Paused ? 1 : 0);
}

int ClipcastSnapshotRenderbuffer()
{
    return ClipcastStandIn().Call("ClipcastSnapshotRenderbuffer", {}).Bool();
}

void ClipcastPlayLastRecording()
{
    ClipcastStandIn().Call("ClipcastPlayLastRecording", {});
}

void ClipcastSetMetadata(const char* json)
{
    ClipcastStandIn().Call("ClipcastSetMetadata", {PluginText(json)});
}

void ClipcastSetTargetFPS(int fps)
{
    ClipcastStandIn().Call("ClipcastSetTargetFPS", {PluginInt(fps)});
}

void ClipcastSetMotionFactor(int factor)
{
    ClipcastStandIn().Call("ClipcastSetMotionFactor", {PluginInt(factor)});
}

void ClipcastSetMaxRecordingMinutesLength(int minutes)
{
    ClipcastStandIn().Call("ClipcastSetMaxRecordingMinutesLength", {PluginInt(minutes)});
}

void ClipcastSetLowMemoryDevice(int lowMemory)
{
    ClipcastStandIn().Call("ClipcastSetLowMemoryDevice", {PluginBool(lowMemory)});
}

void ClipcastSetDisableSingleCoreDevices(int disable)
{
    ClipcastStandIn().Call("ClipcastSetDisableSingleCoreDevices", {PluginBool(disable)});
}

int ClipcastIsSupported()
{
    return ClipcastStandIn().Call("ClipcastIsSupported", {}).Bool();
}

int ClipcastIsSingleCoreDevice()
{
    return ClipcastStandIn().Call("ClipcastIsSingleCoreDevice", {}).Bool();
}

int ClipcastGetUserInterfaceIdiom()
{
    return ClipcastStandIn().Call("ClipcastGetUserInterfaceIdiom", {}).Int();
}

int ClipcastFaceCamIsVideoRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsVideoRecordingSupported", {}).Bool();
}

int ClipcastFaceCamIsAudioRecordingSupported()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsAudioRecordingSupported", {}).Bool();
}

int ClipcastFaceCamIsHeadphonesPluggedIn()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsHeadphonesPluggedIn", {}).Bool();
}

int ClipcastFaceCamIsSessionRunning()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsSessionRunning", {}).Bool();
}

int ClipcastFaceCamIsRecordingPermissionGranted()
{
    return ClipcastStandIn().Call("ClipcastFaceCamIsRecordingPermissionGranted", {}).Bool();
}

float ClipcastFaceCamAudioPeakLevel()
{
    return ClipcastStandIn().Call("ClipcastFaceCamAudioPeakLevel", {}).Single();
}

float ClipcastFaceCamAudioPowerLevel()
{
    return ClipcastStandIn().Call("ClipcastFaceCamAudioPowerLevel", {}).Single();
}

void ClipcastFaceCamSetMonitorAudioLevels(int monitor)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetMonitorAudioLevels", {PluginBool(monitor)});
}

void ClipcastFaceCamSetAudioOnly(int audioOnly)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetAudioOnly", {PluginBool(audioOnly)});
}

void ClipcastFaceCamSetPreviewVisible(int visible)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewVisible", {PluginBool(visible)});
}

void ClipcastFaceCamSetPreviewScaleRetina(int scale)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewScaleRetina", {PluginBool(scale)});
}

void ClipcastFaceCamSetPreviewSideWidth(int width)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewSideWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetPreviewBorderWidth(int width)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewBorderWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetPreviewPositionX(int x)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewPositionX", {PluginInt(x)});
}

void ClipcastFaceCamSetPreviewPositionY(int y)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewPositionY", {PluginInt(y)});
}

void ClipcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewBorderColor", {PluginSingle(red), PluginSingle(green), PluginSingle(blue), PluginSingle(alpha)});
}

void ClipcastFaceCamSetPreviewOrigin(int origin)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetPreviewOrigin", {PluginInt(origin)});
}

void ClipcastFaceCamSetTargetTextureId(int textureId)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureId", {PluginInt(textureId)});
}

void ClipcastFaceCamSetTargetTextureWidth(int width)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureWidth", {PluginInt(width)});
}

void ClipcastFaceCamSetTargetTextureHeight(int height)
{
    ClipcastStandIn().Call("ClipcastFaceCamSetTargetTextureHeight", {PluginInt(height)});
}

int ClipcastFaceCamStartSession()
{
    return ClipcastStandIn().Call("ClipcastFaceCamStartSession", {}).Bool();
}

void ClipcastFaceCamRequestRecordingPermission()
{
    ClipcastStandIn().Call("ClipcastFaceCamRequestRecordingPermission", {});
}

int ClipcastFaceCamStopSession()
{
    return ClipcastStandIn().Call("ClipcastFaceCamStopSession", {}).Bool();
}

void ClipcastSetThumbnailWidth(int width)
{
    ClipcastStandIn().Call("ClipcastSetThumbnailWidth", {PluginInt(width)});
}

void ClipcastSetThumbnailTargetTextureId(int textureId)
{
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureId", {PluginInt(textureId)});
}

void ClipcastSetThumbnailTargetTextureWidth(int width)
{
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureWidth", {PluginInt(width)});
}

void ClipcastSetThumbnailTargetTextureHeight(int height)
{
    ClipcastStandIn().Call("ClipcastSetThumbnailTargetTextureHeight", {PluginInt(height)});
}

void ClipcastTakeThumbnail()
{
    ClipcastStandIn().Call("ClipcastTakeThumbnail", {});
}
}
