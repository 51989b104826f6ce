using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // The datagram in the making and the send items it completes.
    public class UdpPacketBuilder
    {
        public readonly ByteArray Data = new ByteArray();
        public readonly List<UdpSendItem> Items = new List<UdpSendItem>();
        public IPEndPoint Destination;
        public short Ttl = -1;

        public bool IsEmpty { get { return Data.Count == 0; } }

        public void Reset(IPEndPoint destination)
        {
            Data.Clear();
            Items.Clear();
            Destination = destination == null ? null : new IPEndPoint(destination.Address, destination.Port);
            Ttl = -1;
        }
    }
}
