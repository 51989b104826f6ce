namespace KorvaNet
{
    // What a reliable UDP stream needs of the peer it runs to.
    public interface IReliableUdpPeer
    {
        HostID PeerId { get; }
        // The peer is reached through the server: frames are relayed and never retransmitted.
        bool Relayed { get; }
        // The round-trip time to the peer in ms; 0 or less when unknown.
        int RoundTripMs { get; }
        bool RelaxedFraming { get; }
        int MaxMessageLength { get; }
        // A type-20 message over the peer's own UDP link.
        void SendDirect(SendFragments message, SendOptions options);
        // A type-24 message to the server, which relays it.
        void SendRelayed(SendFragments message, SendOptions options);
    }
}
