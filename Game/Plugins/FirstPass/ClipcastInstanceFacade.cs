using System;
using System.Collections.Generic;
using KorvaEngine;

// The recording API as instance members, for code that would rather hold a component: each
// passes its arguments to the static member of the same name and returns its result.
public class ClipcastInstanceFacade : MonoBehaviour
{
    public event Action Hidden
    {
        add { Clipcast.Hidden += value; }
        remove { Clipcast.Hidden -= value; }
    }

    public event Action<bool> ReadyForRecording
    {
        add { Clipcast.ReadyForRecording += value; }
        remove { Clipcast.ReadyForRecording -= value; }
    }

    public event Action RecordingStarted
    {
        add { Clipcast.RecordingStarted += value; }
        remove { Clipcast.RecordingStarted -= value; }
    }

    public event Action RecordingStopped
    {
        add { Clipcast.RecordingStopped += value; }
        remove { Clipcast.RecordingStopped -= value; }
    }

    public event Action FaceCamSessionStarted
    {
        add { Clipcast.FaceCamSessionStarted += value; }
        remove { Clipcast.FaceCamSessionStarted -= value; }
    }

    public event Action<bool> FaceCamRecordingPermission
    {
        add { Clipcast.FaceCamRecordingPermission += value; }
        remove { Clipcast.FaceCamRecordingPermission -= value; }
    }

    public event Action FaceCamSessionStopped
    {
        add { Clipcast.FaceCamSessionStopped += value; }
        remove { Clipcast.FaceCamSessionStopped -= value; }
    }

    public event Action<string> ThumbnailReadyAtFilePath
    {
        add { Clipcast.ThumbnailReadyAtFilePath += value; }
        remove { Clipcast.ThumbnailReadyAtFilePath -= value; }
    }

    public event Action<int, bool> ThumbnailReadyAtTextureId
    {
        add { Clipcast.ThumbnailReadyAtTextureId += value; }
        remove { Clipcast.ThumbnailReadyAtTextureId -= value; }
    }

    public event Action<int> UploadDidStart
    {
        add { Clipcast.UploadDidStart += value; }
        remove { Clipcast.UploadDidStart -= value; }
    }

    public event Action<int, float> UploadDidProgress
    {
        add { Clipcast.UploadDidProgress += value; }
        remove { Clipcast.UploadDidProgress -= value; }
    }

    public event Action<int> UploadDidComplete
    {
        add { Clipcast.UploadDidComplete += value; }
        remove { Clipcast.UploadDidComplete -= value; }
    }

    public void Show() { Clipcast.Show(); }
    public void ShowWithPath(string path) { Clipcast.ShowWithPath(path); }
    public void PlayVideoWithURL(string url) { Clipcast.PlayVideoWithURL(url); }
    public void ShowSharingModal() { Clipcast.ShowSharingModal(); }
    public string AccessToken() { return Clipcast.AccessToken(); }
    public void StartRecording() { Clipcast.StartRecording(); }
    public void StopRecording() { Clipcast.StopRecording(); }
    public void PauseRecording() { Clipcast.PauseRecording(); }
    public void ResumeRecording() { Clipcast.ResumeRecording(); }
    public void PlayLastRecording() { Clipcast.PlayLastRecording(); }
    public bool IsRecording() { return Clipcast.IsRecording(); }
    public bool IsRecordingSupported() { return Clipcast.IsRecordingSupported(); }
    public bool IsPaused() { return Clipcast.IsPaused(); }
    public bool SnapshotRenderbuffer() { return Clipcast.SnapshotRenderbuffer(); }
    public bool IsSupported() { return Clipcast.IsSupported(); }
    public bool IsSingleCoreDevice() { return Clipcast.IsSingleCoreDevice(); }
    public int GetUserInterfaceIdiom() { return Clipcast.GetUserInterfaceIdiom(); }
    public void SetTargetFPS(int fps) { Clipcast.SetTargetFPS(fps); }
    public void SetMotionFactor(int factor) { Clipcast.SetMotionFactor(factor); }
    public void SetMaxRecordingMinutesLength(int minutes) { Clipcast.SetMaxRecordingMinutesLength(minutes); }
    public void SetLowMemoryDevice(bool lowMemory) { Clipcast.SetLowMemoryDevice(lowMemory); }
    public void SetDisableSingleCoreDevices(bool disable) { Clipcast.SetDisableSingleCoreDevices(disable); }
    public bool FaceCamIsVideoRecordingSupported() { return Clipcast.FaceCamIsVideoRecordingSupported(); }
    public bool FaceCamIsAudioRecordingSupported() { return Clipcast.FaceCamIsAudioRecordingSupported(); }
    public bool FaceCamIsHeadphonesPluggedIn() { return Clipcast.FaceCamIsHeadphonesPluggedIn(); }
    public bool FaceCamIsSessionRunning() { return Clipcast.FaceCamIsSessionRunning(); }
    public bool FaceCamIsRecordingPermissionGranted() { return Clipcast.FaceCamIsRecordingPermissionGranted(); }
    public float FaceCamAudioPeakLevel() { return Clipcast.FaceCamAudioPeakLevel(); }
    public float FaceCamAudioPowerLevel() { return Clipcast.FaceCamAudioPowerLevel(); }
    public void FaceCamSetMonitorAudioLevels(bool monitor) { Clipcast.FaceCamSetMonitorAudioLevels(monitor); }
    public void FaceCamSetAudioOnly(bool audioOnly) { Clipcast.FaceCamSetAudioOnly(audioOnly); }
    public void FaceCamSetPreviewVisible(bool visible) { Clipcast.FaceCamSetPreviewVisible(visible); }
    public void FaceCamSetPreviewScaleRetina(bool scale) { Clipcast.FaceCamSetPreviewScaleRetina(scale); }
    public void FaceCamSetPreviewSideWidth(int width) { Clipcast.FaceCamSetPreviewSideWidth(width); }
    public void FaceCamSetPreviewBorderWidth(int width) { Clipcast.FaceCamSetPreviewBorderWidth(width); }
    public void FaceCamSetPreviewPositionX(int x) { Clipcast.FaceCamSetPreviewPositionX(x); }
    public void FaceCamSetPreviewPositionY(int y) { Clipcast.FaceCamSetPreviewPositionY(y); }
    public void FaceCamSetPreviewOrigin(int origin) { Clipcast.FaceCamSetPreviewOrigin(origin); }
    public void FaceCamSetPreviewBorderColor(float red, float green, float blue, float alpha) { Clipcast.FaceCamSetPreviewBorderColor(red, green, blue, alpha); }
    public void FaceCamSetTargetTextureId(int textureId) { Clipcast.FaceCamSetTargetTextureId(textureId); }
    public void FaceCamSetTargetTextureWidth(int width) { Clipcast.FaceCamSetTargetTextureWidth(width); }
    public void FaceCamSetTargetTextureHeight(int height) { Clipcast.FaceCamSetTargetTextureHeight(height); }
    public void FaceCamStartSession() { Clipcast.FaceCamStartSession(); }
    public void FaceCamRequestRecordingPermission() { Clipcast.FaceCamRequestRecordingPermission(); }
    public void FaceCamStopSession() { Clipcast.FaceCamStopSession(); }
    public void SetThumbnailWidth(int width) { Clipcast.SetThumbnailWidth(width); }
    public void SetThumbnailTargetTextureId(int textureId) { Clipcast.SetThumbnailTargetTextureId(textureId); }
    public void SetThumbnailTargetTextureWidth(int width) { Clipcast.SetThumbnailTargetTextureWidth(width); }
    public void SetThumbnailTargetTextureHeight(int height) { Clipcast.SetThumbnailTargetTextureHeight(height); }
    public void TakeThumbnail() { Clipcast.TakeThumbnail(); }
    public void PlayVideoWithDictionary(Dictionary<string, object> values) { Clipcast.PlayVideoWithDictionary(values); }
    public void SetMetadataEntry(string key, object value) { Clipcast.SetMetadataEntry(key, value); }
    public void SetMetadata(Dictionary<string, object> values) { Clipcast.SetMetadata(values); }
    public void LoadThumbnailFromFilePath(string filePath, Action<Texture2D> onSuccess, Action<string> onError) { Clipcast.LoadThumbnailFromFilePath(filePath, onSuccess, onError); }
    public void MakeRequest(string method, string url, Dictionary<string, object> data, Action<string> onSuccess, Action<string> onError) { Clipcast.MakeRequest(method, url, data, onSuccess, onError); }
}
