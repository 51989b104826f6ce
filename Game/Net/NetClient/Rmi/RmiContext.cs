using System;

namespace KorvaNet
{
    // The caller's choices for one send (priority, reliability, cipher, compression, routing),
    // and on the receive side what the library knows about an arrival. The shared presets are
    // read-only: change a Clone.
    public class RmiContext : ICloneable
    {
        // Receive side.
        public object UserObject;           // the application's tag of the sending host
        public bool Relayed;                // came through the server or another peer
        public HostID SenderHostID;

        // Send side.
        public int MaxDirectPeerSends;      // peers that may get a direct copy; the rest are relayed
        public long UniqueId;               // non-zero: a newer queued message with this id replaces the older
        public int Priority = 3;
        public int Reliability = 1;         // 1 reliable, 0 unreliable
        public bool DeliverToSelf = true;
        public bool TriggerDirectP2P = true;
        public bool RelayAllowed = true;
        public double RelayLatencyRatio;    // > 0: relay peers whose direct route is slower than this ratio
        public bool InternalUse;            // the library's own traffic
        public int EncryptionMode;          // 0 none, 1 block cipher, 2 stream cipher
        public int CompressionMode;         // 0 none, 1 deflate when it pays

        public static readonly RmiContext ReliablePlain = new RmiContext(2, 1, 0);
        public static readonly RmiContext UnreliablePlain = new RmiContext(3, 0, 0);
        public static readonly RmiContext ReliableFastCipher = new RmiContext(2, 1, 2);
        public static readonly RmiContext UnreliableFastCipher = new RmiContext(3, 0, 2);
        public static readonly RmiContext ReliableStrongCipher = new RmiContext(2, 1, 1);
        public static readonly RmiContext UnreliableStrongCipher = new RmiContext(3, 0, 1);
        public static readonly RmiContext InternalReliable = MakeInternalReliable(0);
        public static readonly RmiContext InternalUnreliable = MakeInternalUnreliable(0);
        public static readonly RmiContext InternalReliableStrongCipher = MakeInternalReliable(1);
        public static readonly RmiContext InternalUnreliableStrongCipher = MakeInternalUnreliable(1);

        public RmiContext()
        {
        }

        public RmiContext(int priority, int reliability, int encryptionMode)
        {
            Priority = priority;
            Reliability = reliability;
            EncryptionMode = encryptionMode;
            MaxDirectPeerSends = NetConfig.DefaultMaxDirectPeerSends;
        }

        public static RmiContext MakeInternalReliable(int encryptionMode)
        {
            return MakeInternal(2, 1, encryptionMode);
        }

        public static RmiContext MakeInternalUnreliable(int encryptionMode)
        {
            return MakeInternal(3, 0, encryptionMode);
        }

        static RmiContext MakeInternal(int priority, int reliability, int encryptionMode)
        {
            var context = new RmiContext(priority, reliability, encryptionMode);
            context.TriggerDirectP2P = false;
            context.InternalUse = true;
            return context;
        }

        // A shallow copy: the copy shares UserObject.
        public RmiContext Clone()
        {
            return (RmiContext)MemberwiseClone();
        }

        object ICloneable.Clone()
        {
            return Clone();
        }

        // An unreliable message must use a priority from 2 to 4.
        public void Validate()
        {
            if (Reliability == 0 && (Priority < 2 || Priority > 4))
                throw new NetException("an unreliable message needs a priority from 2 to 4, not " + Priority);
        }
    }
}
