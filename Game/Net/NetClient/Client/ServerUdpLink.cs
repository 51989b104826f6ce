using System;
using System.Net;

namespace KorvaNet
{
    // The client's UDP path to the server. While it is not in use, what would go over it
    // travels over the TCP connection.
    public class ServerUdpLink
    {
        public IPEndPoint ServerAddress;        // the server's UDP end point
        public Guid Token = Guid.Empty;
        public bool UdpRequested;               // the server was asked for a UDP address on this connection
        public bool InUse;
        public long InUseSince;
        public long NextSetupAttempt = NetConfig.NoDeadline;
        public int SetupFailureCount;
        public long LastReceiveTime = NetClock.GetTimeMs();
        public int ReceiveCount;
        public long LastReceiveGap = -1;
        public int SendCount;                   // application sends that went over UDP

        public void SetInUse(bool value)
        {
            if (InUse == value)
                return;
            InUse = value;
            long now = NetClock.GetTimeMs();
            LastReceiveTime = now;
            ReceiveCount = 0;
            LastReceiveGap = -1;
            if (value)
                InUseSince = now;
        }
    }
}
