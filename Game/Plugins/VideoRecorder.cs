// The game's video recording: the play phases record each game and screens play the last one
// back, only where the device can record. Made on first use, when it turns recording off on
// single-core devices and limits a recording to 20 minutes, and hands the recording client the
// sharing service's address of the game's setup.
public class VideoRecorder
{
    static VideoRecorder sInstance;

    VideoRecorder()
    {
        Clipcast.apiBaseUrl = GameSetup.Current.GetText(GameSetup.ClipcastApiAddress);
        Clipcast.SetDisableSingleCoreDevices(true);
        Clipcast.SetMaxRecordingMinutesLength(20);
    }

    public static VideoRecorder GetInstance()
    {
        if (sInstance == null)
            sInstance = new VideoRecorder();
        return sInstance;
    }

    public bool IsAvailable()
    {
        return Clipcast.IsSupported() && Clipcast.IsRecordingSupported();
    }

    public void StartRecording() { if (IsAvailable()) Clipcast.StartRecording(); }
    public void StopRecording() { if (IsAvailable()) Clipcast.StopRecording(); }
    public void PauseRecording() { if (IsAvailable() && !Clipcast.IsPaused()) Clipcast.PauseRecording(); }
    public void ResumeRecording() { if (IsAvailable() && Clipcast.IsPaused()) Clipcast.ResumeRecording(); }
    public void PlayLastRecording() { if (IsAvailable()) Clipcast.PlayLastRecording(); }
    public void SetMetadata(string key, object value) { Clipcast.SetMetadataEntry(key, value); }
    public bool IsRecording() { return Clipcast.IsRecording(); }
    public bool IsPaused() { return Clipcast.IsPaused(); }
}
