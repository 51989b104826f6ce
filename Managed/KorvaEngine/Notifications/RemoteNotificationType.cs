namespace KorvaEngine
{
    // The kinds of push notification an application registers for (bits).
    public enum RemoteNotificationType
    {
        None = 0,
        Badge = 1,
        Sound = 2,
        Alert = 4
    }
}
