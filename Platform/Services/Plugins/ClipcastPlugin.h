#pragma once
// Video recording: the plugin's native entry points on its stand-in (PluginStandIn.h), settings key
// "clipcastPlugin", receiver "Clipcast". The stand-in keeps the recording's pause: after a pause
// and until a resume or a start, ClipcastIsPaused answers true (unless its result is scripted).
// Unless their answers are scripted, a thumbnail is drawn into the current thumbnail target (the
// GL texture the game named, at the size it set: left half red, green, blue, then yellow, shot by
// shot, right half white) and reported a frame later; a face-cam session draws magenta above cyan
// into its target, runs until stopped and reports its start and stop a frame later.
#include "Platform/Services/Plugins/PluginStandIn.h"

PluginStandIn& ClipcastStandIn();

extern "C" {
void InitClipcast(const char* clientId, const char* clientSecret, const char* redirectUri);
void ClipcastShow();
void ClipcastShowWithPath(const char* path);
void ClipcastPlayVideoWithURL(const char* url);
void ClipcastPlayVideoWithDictionary(const char* json);
char* ClipcastAccountAccessToken();
void ClipcastShowSharingModal();
void ClipcastStartRecording();
void ClipcastStopRecording();
void ClipcastPauseRecording();
void ClipcastResumeRecording();
int ClipcastIsRecording();
int ClipcastIsRecordingSupported();
int ClipcastIsPaused();
int ClipcastSnapshotRenderbuffer();
void ClipcastPlayLastRecording();
void ClipcastSetMetadata(const char* json);
void ClipcastSetTargetFPS(int fps);
void ClipcastSetMotionFactor(int factor);
void ClipcastSetMaxRecordingMinutesLength(int minutes);
void ClipcastSetLowMemoryDevice(int lowMemory);
void ClipcastSetDisableSingleCoreDevices(int disable);
int ClipcastIsSupported();
int ClipcastIsSingleCoreDevice();
int ClipcastGetUserInterfaceIdiom();
int ClipcastFaceCamIsVideoRecordingSupported();
int ClipcastFaceCamIsAudioRecordingSupported();
int ClipcastFaceCamIsHeadphonesPluggedIn();
int ClipcastFaceCamIsSessionRunning();
int ClipcastFaceCamIsRecordingPermissionGranted();
float ClipcastFaceCamAudioPeakLevel();
float ClipcastFaceCamAudioPowerLevel();
void ClipcastFaceCamSetMonitorAudioLevels(int monitor);
void ClipcastFaceCamSetAudioOnly(int audioOnly);
void ClipcastFaceCamSetPreviewVisible(int visible);
void ClipcastFaceCamSetPreviewScaleRetina(int scale);
void ClipcastFaceCamSetPreviewSideWidth(int width);
void ClipcastFaceCamSetPreviewBorderWidth(int width);
void ClipcastFaceCamSetPreviewPositionX(int x);
void ClipcastFaceCamSetPreviewPositionY(int y);
void ClipcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha);
void ClipcastFaceCamSetPreviewOrigin(int origin);
void ClipcastFaceCamSetTargetTextureId(int textureId);
void ClipcastFaceCamSetTargetTextureWidth(int width);
void ClipcastFaceCamSetTargetTextureHeight(int height);
int ClipcastFaceCamStartSession();
void ClipcastFaceCamRequestRecordingPermission();
int ClipcastFaceCamStopSession();
void ClipcastSetThumbnailWidth(int width);
void ClipcastSetThumbnailTargetTextureId(int textureId);
void ClipcastSetThumbnailTargetTextureWidth(int width);
void ClipcastSetThumbnailTargetTextureHeight(int height);
void ClipcastTakeThumbnail();
}
