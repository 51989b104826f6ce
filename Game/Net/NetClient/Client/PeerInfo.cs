using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // A snapshot of one peer for the application.
    public class PeerInfo
    {
        public IPEndPoint SecondAddress;
        public IPEndPoint FirstAddress;
        public readonly List<HostID> Groups = new List<HostID>();
        public object UserObject;
        public HostID Host;
        public bool Relayed;
        public bool BehindNat;          // the peer's local and public IPv4 addresses differ
        public int Latency;
        public int QueuedCount;
        public double AppValue;
        public int DirectSendCount;
        public int PeerReportedCount;
    }
}
