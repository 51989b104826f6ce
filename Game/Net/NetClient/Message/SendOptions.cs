namespace KorvaNet
{
    // The options of one send: a snapshot of its RmiContext taken when the send starts, so that
    // later changes of the context do not affect it.
    public class SendOptions
    {
        public int DeliveryKind = 2;        // 1 reliable, 0 unreliable, 2 the library's own sends without a context
        public int DirectCopyLimit;
        public long UniqueId;
        public int Priority = 6;
        public int EncryptionMode;
        public int CompressionMode;
        public bool TriggerDirectP2P = true;
        public bool DeliverToSelf = true;
        public bool RelayAllowed = true;
        public int Ttl = -1;                // -1 leaves the socket's time-to-live
        public double RelayLatencyRatio;
        public bool UdpListSelector = NetConfig.DefaultUdpListSelector;
        public bool InternalUse;
        public bool HasUniqueId;

        public SendOptions()
        {
        }

        public SendOptions(RmiContext context)
        {
            DeliveryKind = context.Reliability;
            DirectCopyLimit = context.MaxDirectPeerSends;
            UniqueId = context.UniqueId;
            Priority = context.Priority;
            EncryptionMode = context.EncryptionMode;
            CompressionMode = context.CompressionMode;
            TriggerDirectP2P = context.TriggerDirectP2P;
            DeliverToSelf = context.DeliverToSelf;
            RelayAllowed = context.RelayAllowed;
            RelayLatencyRatio = context.RelayLatencyRatio;
            InternalUse = context.InternalUse;
            HasUniqueId = context.UniqueId != 0;
        }

        public SendOptions(int priority, bool internalUse)
        {
            Priority = priority;
            InternalUse = internalUse;
        }

        public SendOptions Clone()
        {
            return (SendOptions)MemberwiseClone();
        }
    }
}
