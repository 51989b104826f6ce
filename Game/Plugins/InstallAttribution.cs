// The install-attribution client the game talks to: the account id and its one custom event go
// to the native plugin.
public static class InstallAttribution
{
    public static void SetUserId(string userId)
    {
        Tracklet.SetTrackletClientID_(userId ?? "");
    }

    public static void SendCustomEvent()
    {
        Tracklet.UploadCustomEvent_();
    }
}
