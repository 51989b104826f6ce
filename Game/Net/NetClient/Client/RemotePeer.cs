namespace KorvaNet
{
    // Another client that shares a group with this one.
    public class RemotePeer
    {
        public HostID Host;
        public object UserObject;
        public readonly SessionKey Key = new SessionKey();
        public ushort SendSerial;
        public ushort ReceiveSerial;
        public bool Garbage;
        public bool RelayOnly;
        public bool TrafficSeen;
        public int LatencySample, ReliableSample, AvgLatency, AvgReliableLatency;
        public bool LatencyValid, ReliableValid;

        // Asking about a peer is a reason to try a direct route to it, unless it is relay-only.
        public void MarkTrafficUnlessRelayOnly()
        {
            if (!RelayOnly)
                TrafficSeen = true;
        }
    }
}
