namespace KorvaNet
{
    // What a report is about; 32 bits, also on the wire. Unnamed values up to 46 have
    // descriptions too (ErrorInfo.TypeText).
    public enum ErrorType : uint
    {
        Ok = 0,
        JournalOverflow = 1,            // the keeper's journal of unconfirmed calls overflowed
        TcpConnectFailure = 3,          // the TCP connection to the server failed
        EncryptFailed = 5,
        DecryptFailed = 6,
        ConnectRefused = 7,             // the server refused the handshake
        BadServerReply = 8,             // a malformed or incomplete handshake or join reply
        JoinRejected = 9,               // the server refused the join, with its reply data
        DisconnectFromRemote = 11,
        ServerTimeout = 12,
        NotJoined = 18,                 // a send to other hosts before the join
        DirectPongsStopped = 26,
        ReliableUdpStalled = 27,
        ServerUdpFailed = 28,
        LeftAllGroups = 29,
        ClientException = 30,
        UserRequested = 31,
        InvalidMessage = 32,            // malformed or not read to its end
        MessageTooLong = 33,
        NoLatencySample = 35,
        SendQueueHeavy = 39,
        InternalCheckFailed = 41,
        UdpBindWarning = 42,
        UdpBindPortWarning = 43,
        BadLocalUdpPort = 44,
        UnknownHost = 45,
    }
}
