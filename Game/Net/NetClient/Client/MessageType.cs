namespace KorvaNet
{
    // The first byte of every library message.
    public enum MessageType : byte
    {
        Rmi = 1,
        UserMessage = 2,
        ReliableBlockEnvelope = 38,     // serial number, then the inner message, block cipher
        ReliableStreamEnvelope = 39,    // the same with the stream cipher
        UnreliableBlockEnvelope = 40,   // the inner message, block cipher
        UnreliableStreamEnvelope = 41,
        Compressed = 42,                // scalar compressed length, scalar plain length, zlib data
    }
}
