namespace Promoboard
{
    // The advertising client's load-error code; Internal also stands for any code not known or
    // not allowed on the platform.
    public enum PBImpressionError
    {
        Internal = 0,
        InternetUnavailable = 1,
        TooManyConnections = 2,
        WrongOrientation = 3,
        FirstSessionInterstitialsDisabled = 4,
        NetworkFailure = 5,
        NoAdFound = 6,
        SessionNotStarted = 7,
        ImpressionAlreadyVisible = 8,
        NoHostActivity = 9,
    }
}
