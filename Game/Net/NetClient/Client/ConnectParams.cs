using System;

namespace KorvaNet
{
    // The parameters of one connection. Connect keeps a member-wise copy, so changes made after
    // it do not reach a running connection.
    public class ConnectParams
    {
        public string ServerAddress = "";
        public ByteArray UserData = new ByteArray();        // sent to the server in the join request
        public GrowableArray<ushort> LocalUdpPortPool = new GrowableArray<ushort>();
        public ushort ServerPort;
        public Guid ProtocolVersion = Guid.Empty;
        public int IoMode;                  // 1: asynchronous socket I/O; else sockets polled by the pump
        public bool RelaxedCoalesce;
        public long SendFlushIntervalMs;    // <= 0: NetConfig.DefaultSendFlushIntervalMs
        public bool SimpleMode;             // no keys, compression or encryption; simple framing
        // When not empty, the DER public key the server must present in its hello; a server
        // showing another key is refused.
        public ByteArray PinnedServerKey = new ByteArray();

        public ConnectParams Clone()
        {
            return (ConnectParams)MemberwiseClone();
        }
    }
}
