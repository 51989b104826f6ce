using System;

namespace KorvaNet
{
    // Constants of the reliable-UDP layer.
    public static class NetTuning
    {
        public static readonly long DefaultResendTimeoutMs = 2000;
        public static readonly bool UseLatencyForResend = true;
        public static readonly int ResendBackoffPercent = 110;
        public static readonly long MinResendTimeoutMs = 100;
        public static readonly long MaxResendTimeoutMs = 8000;
        public static readonly long ReliableUdpPassIntervalMs = 1;
        public static readonly long RelaxedReliableUdpPassIntervalMs = 30;
        public static readonly bool UrgentSecondKindFrames = true;
        public static readonly bool UrgentFirstKindFrames = true;
        public static readonly int WindowCutHoldMs = 60000;
        public static readonly int AckDelayMs = 300;

        // Data length of one reliable-UDP frame; never below 1,300.
        public static int FrameDataLength
        {
            get { return Math.Max(1300, NetConfig.UdpMtu - 100); }
        }
    }
}
