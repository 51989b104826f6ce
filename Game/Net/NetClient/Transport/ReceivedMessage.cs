using System.Net;

namespace KorvaNet
{
    // One received library message with what is known about where it came from.
    public class ReceivedMessage
    {
        public Message Message;
        public IPEndPoint RemoteAddress;    // UDP only
        public HostID Sender;               // 1 the server, 0 unknown
        public bool Relayed;                // came through the server or another peer
        public int EncryptionMode;          // the cipher of the envelope it came in, 0 none
        public bool WasCompressed;

        public ReceivedMessage(Message message, HostID sender)
        {
            Message = message;
            Sender = sender;
        }
    }
}
