using System.Runtime.InteropServices;

// Video recording's native entry points; their answers go to the object "Clipcast".
public partial class Clipcast
{
    [DllImport("__Internal")]
    public static extern void InitClipcast(string clientId, string clientSecret, string redirectUri);

    [DllImport("__Internal")]
    public static extern void ClipcastShow();

    [DllImport("__Internal")]
    public static extern void ClipcastShowWithPath(string path);

    [DllImport("__Internal")]
    public static extern void ClipcastPlayVideoWithURL(string url);

    [DllImport("__Internal")]
    public static extern void ClipcastPlayVideoWithDictionary(string json);

    [DllImport("__Internal")]
    public static extern string ClipcastAccountAccessToken();

    [DllImport("__Internal")]
    public static extern void ClipcastShowSharingModal();

    [DllImport("__Internal")]
    public static extern void ClipcastStartRecording();

    [DllImport("__Internal")]
    public static extern void ClipcastStopRecording();

    [DllImport("__Internal")]
    public static extern void ClipcastPauseRecording();

    [DllImport("__Internal")]
    public static extern void ClipcastResumeRecording();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastIsRecording();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastIsRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastIsPaused();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastSnapshotRenderbuffer();

    [DllImport("__Internal")]
    public static extern void ClipcastPlayLastRecording();

    [DllImport("__Internal")]
    public static extern void ClipcastSetMetadata(string json);

    [DllImport("__Internal")]
    public static extern void ClipcastSetTargetFPS(int fps);

    [DllImport("__Internal")]
    public static extern void ClipcastSetMotionFactor(int factor);

    [DllImport("__Internal")]
    public static extern void ClipcastSetMaxRecordingMinutesLength(int minutes);

    [DllImport("__Internal")]
    public static extern void ClipcastSetLowMemoryDevice(bool lowMemory);

    [DllImport("__Internal")]
    public static extern void ClipcastSetDisableSingleCoreDevices(bool disable);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastIsSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastIsSingleCoreDevice();

    [DllImport("__Internal")]
    public static extern int ClipcastGetUserInterfaceIdiom();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamIsVideoRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamIsAudioRecordingSupported();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamIsHeadphonesPluggedIn();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamIsSessionRunning();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamIsRecordingPermissionGranted();

    [DllImport("__Internal")]
    public static extern float ClipcastFaceCamAudioPeakLevel();

    [DllImport("__Internal")]
    public static extern float ClipcastFaceCamAudioPowerLevel();

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetMonitorAudioLevels(bool monitor);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetAudioOnly(bool audioOnly);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewVisible(bool visible);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewScaleRetina(bool scale);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewSideWidth(int width);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewBorderWidth(int width);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewPositionX(int x);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewPositionY(int y);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetPreviewOrigin(int origin);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetTargetTextureId(int textureId);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetTargetTextureWidth(int width);

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamSetTargetTextureHeight(int height);

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamStartSession();

    [DllImport("__Internal")]
    public static extern void ClipcastFaceCamRequestRecordingPermission();

    [DllImport("__Internal")]
    [return: MarshalAs(UnmanagedType.I1)]
    public static extern bool ClipcastFaceCamStopSession();

    [DllImport("__Internal")]
    public static extern void ClipcastSetThumbnailWidth(int width);

    [DllImport("__Internal")]
    public static extern void ClipcastSetThumbnailTargetTextureId(int textureId);

    [DllImport("__Internal")]
    public static extern void ClipcastSetThumbnailTargetTextureWidth(int width);

    [DllImport("__Internal")]
    public static extern void ClipcastSetThumbnailTargetTextureHeight(int height);

    [DllImport("__Internal")]
    public static extern void ClipcastTakeThumbnail();
}
