using System;

namespace KorvaNet
{
    // The state of one attempt to open a direct route to a peer: first the request stage,
    // which makes the server learn the public address of the peer socket (message 17, echoed
    // by the server as 18), then the probe stage, which fires probes (32) at the peer's
    // candidate addresses until one is answered (33) or the attempt runs out of time.
    public class HolePunch
    {
        public const int RequestStage = 0;
        public const int ProbeStage = 1;

        public readonly long StartTime;
        public int Stage;
        public long NextTime;           // 0: the stage's first step is due at the next tick
        public int EchoCount;           // echoes answered in the request stage
        public readonly Guid RequestId;

        public HolePunch(long now)
        {
            StartTime = now;
            Stage = RequestStage;
            RequestId = Guid.NewGuid();
        }

        public void SwitchToProbing()
        {
            if (Stage == ProbeStage)
                return;
            Stage = ProbeStage;
            NextTime = 0;
        }
    }
}
