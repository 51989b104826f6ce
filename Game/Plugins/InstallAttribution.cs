// The install-attribution client the game talks to: the account id, the new account's registration
// and its one custom event go to the plugin once its component has started.
public static class InstallAttribution
{
    public static void SetUserId(string userId)
    {
        Tracklet.SetClientID(userId ?? "");
    }

    public static void SendRegistrationEvent(string loginId)
    {
        Tracklet.UploadRegistrationEvent(loginId ?? "");
    }

    public static void SendCustomEvent()
    {
        Tracklet.UploadCustomEvent();
    }
}
