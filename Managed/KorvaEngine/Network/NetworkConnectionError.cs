namespace KorvaEngine
{
    // Result of the start and connect calls, and why a connection failed.
    public enum NetworkConnectionError
    {
        NoError = 0,
        StartupFailed = -2,
        ConnectCallFailed = -3,
        EmptyHostList = -4,
        InternalConnectFailed = -5,
        ConnectionRequestFailed = 15,
        AlreadyConnected = 16,
        NotAcceptingConnections = 18,
        RSAPublicKeyMismatch = 21,
        ConnectionBanned = 22,
        InvalidPassword = 23,
        NATTargetNotConnected = 69,
        NATTargetConnectionLost = 71,
        NATPunchthroughFailed = 73
    }
}
