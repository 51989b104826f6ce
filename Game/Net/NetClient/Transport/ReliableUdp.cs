using System.Collections.Generic;

namespace KorvaNet
{
    // A peer's reliable UDP stream: the engine, and whether the received stream was found
    // broken. Messages travel in the stream with the normal framing, so the receiving side
    // cuts them with the extractor of the TCP stream.
    public class ReliableUdp
    {
        public const byte FrameType = 20;
        public const byte RelayedFrameType = 24;

        readonly IReliableUdpPeer m_Peer;
        ReliableUdpHost m_Host;

        public ReliableUdp(IReliableUdpPeer peer)
        {
            m_Peer = peer;
        }

        public ReliableUdpHost Host { get { return m_Host; } }

        // A framing error was found in the received stream; further frames are skipped.
        public bool Broken { get; private set; }

        // Both ends reset with the same number. A reset stream starts whole again.
        public void Reset(int firstNumber)
        {
            m_Host = new ReliableUdpHost(m_Peer, firstNumber);
            Broken = false;
        }

        public void Send(SendFragments payload)
        {
            var frame = new SendFragments();
            TcpSocket.WriteFrame(payload, frame, new Message(), false);
            m_Host.Queue(frame);
        }

        // Sends everything queued at once; the returned number is the one a relayed copy of
        // the next message takes in this stream.
        public int Flush()
        {
            m_Host.FlushAll(NetClock.GetTimeMs());
            return m_Host.TakeNextNumber();
        }

        public void Tick()
        {
            if (m_Host != null)
                m_Host.Tick();
        }

        public bool ReceiveFrame(ReliableUdpFrame frame, List<ReceivedMessage> output, out int errorCode)
        {
            errorCode = 0;
            if (Broken || m_Host == null)
                return false;
            m_Host.ProcessFrame(frame);
            if (TcpSocket.ExtractFrames(m_Host.ReceiveStream, output, m_Peer.PeerId, m_Peer.MaxMessageLength, out errorCode, false) < 0)
            {
                Broken = true;
                return false;
            }
            return true;
        }

        // Reads a type-20 body (from after the type byte); false when it is cut short.
        public bool ReadFrame(Message message, List<ReceivedMessage> output, out int errorCode)
        {
            errorCode = 0;
            var frame = new ReliableUdpFrame();
            byte kind;
            if (!message.ReadByte(out kind))
                return false;
            frame.Kind = kind;
            if (kind == ReliableUdpFrame.DataKind)
            {
                if (!message.ReadInt32(out frame.Number) || !message.ReadBool(out frame.HasAck))
                    return false;
            }
            if (kind == ReliableUdpFrame.AckKind || frame.HasAck)
            {
                if (!message.ReadInt32(out frame.AckNumber) || !message.ReadBool(out frame.ReceiverBusy))
                    return false;
            }
            if (kind == ReliableUdpFrame.DataKind)
            {
                ByteArray data;
                if (!message.ReadByteArray(out data))
                    return false;
                frame.Data = data;
            }
            return ReceiveFrame(frame, output, out errorCode);
        }
    }
}
