namespace KorvaNet
{
    // The first byte of every library message.
    public enum MessageType : byte
    {
        Rmi = 1,
        UserMessage = 2,
        ConnectRefused = 4,
        ServerHello = 5,
        ClientKeys = 6,
        KeysAccepted = 7,
        JoinRequest = 8,
        JoinRefused = 9,
        JoinRejected = 10,
        JoinAccepted = 11,
        ServerUdpToken = 12,
        ServerUdpHello = 13,
        ServerUdpProbe = 14,
        ServerUdpProbeReply = 15,
        ServerUdpConfirmed = 16,
        ServerUdpKeepAlive = 28,
        ServerTimePing = 29,
        ServerTimePong = 30,
        ReliableBlockEnvelope = 38,     // serial number, then the inner message, block cipher
        ReliableStreamEnvelope = 39,    // the same with the stream cipher
        UnreliableBlockEnvelope = 40,   // the inner message, block cipher
        UnreliableStreamEnvelope = 41,
        Compressed = 42,                // scalar compressed length, scalar plain length, zlib data
        RateProbe = 43,
        RateReport = 44,
        ConnectStart = 50,
    }
}
