using System;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;

namespace KorvaNet
{
    // The client's one TCP connection to the server: the socket, the bytes received but not yet
    // cut into frames, and the framed messages waiting to be sent. Connecting and the completion
    // handlers belong to the client; every operation runs under the owner's lock.
    public class TcpSocket
    {
        // Frame words, little-endian on the wire.
        public const ushort FrameSplitter = 0x5713;         // a scalar length follows
        public const ushort LastFrameSplitter = 0x5813;     // the payload is the rest of the block
        public const ushort SimpleFrameSplitter = 0x0909;   // simple mode: a 32-bit length follows

        readonly NetCore m_Owner;
        readonly Socket m_Socket;
        readonly byte[] m_ReceiveBuffer = new byte[NetConfig.TcpReceiveChunkBytes];
        readonly StreamQueue m_ReceivedBytes = new StreamQueue(NetConfig.StreamQueueGrowStep);
        readonly TcpSendQueue m_SendQueue = new TcpSendQueue();
        bool m_Closed;

        public TcpSocket(NetCore owner)
        {
            m_Owner = owner;
            m_Socket = new Socket(AddressFamily.InterNetwork, SocketType.Stream, ProtocolType.Tcp);
            AddressUtil.ConfigureTcpSocket(m_Socket);
        }

        public Socket Socket { get { return m_Socket; } }
        public IPEndPoint LocalAddress { get; private set; }
        // The client's address as the server sees it, from the join acceptance.
        public IPEndPoint ExternalAddress { get; set; }
        public byte[] ReceiveBuffer { get { return m_ReceiveBuffer; } }
        public StreamQueue ReceivedBytes { get { return m_ReceivedBytes; } }
        public TcpSendQueue SendQueue { get { return m_SendQueue; } }
        public bool Closed { get { return m_Closed; } }

        // An asynchronous send or receive is outstanding; the completion handlers clear them.
        public bool SendIssued { get; set; }
        public bool ReceiveIssued { get; set; }

        // Frames the payload and queues it; the socket is not touched.
        public void Send(SendFragments payload, SendOptions options, bool simple)
        {
            var frame = new SendFragments();
            WriteFrame(payload, frame, new Message(), simple);
            m_SendQueue.Enqueue(frame, options);
        }

        // Starts one gathered send of everything queued, unless one is outstanding.
        public void IssueSend(long now, AsyncCallback callback)
        {
            if (m_Closed || SendIssued)
                return;
            List<ArraySegment<byte>> segments = m_SendQueue.GetSegments();
            int total = m_SendQueue.TotalBytes;
            if (total <= 0)
                return;
            SendIssued = true;
            SocketError error;
            m_Socket.BeginSend(segments, SocketFlags.None, out error, callback, this);
            m_SendQueue.TickCounter.Add(total, now);
            m_SendQueue.SendRate.Add(total, now);
            if (error != SocketError.Success && error != SocketError.IOPending)
            {
                SendIssued = false;
                Close();
            }
        }

        // Starts a receive into the receive buffer; returns the socket error that stopped it,
        // or 0.
        public int IssueReceive(AsyncCallback callback)
        {
            if (ReceiveIssued || m_Closed)
                return 0;
            ReceiveIssued = true;
            SocketError error;
            m_Socket.BeginReceive(m_ReceiveBuffer, 0, m_ReceiveBuffer.Length, SocketFlags.None, out error, callback, this);
            if (error != SocketError.Success && error != SocketError.IOPending)
            {
                ReceiveIssued = false;
                Close();
                return (int)error;
            }
            return 0;
        }

        // Sends what the non-blocking socket takes now; totalSent grows by the bytes sent.
        // Would-block and similar errors leave the bytes queued; other errors close the socket.
        public void SendNow(long now, ref long totalSent)
        {
            while (!m_Closed)
            {
                // Every step comes here: no segment list is made while nothing is queued.
                m_SendQueue.MergePending();
                if (m_SendQueue.TotalBytes <= 0)
                    return;
                List<ArraySegment<byte>> segments = m_SendQueue.Segments();
                int sent;
                SocketError error;
                try
                {
                    sent = m_Socket.Send(segments, SocketFlags.None, out error);
                }
                catch (ObjectDisposedException)
                {
                    Close();
                    return;
                }
                if (error == SocketError.Interrupted)
                    continue;
                if (IsTransient(error))
                    return;
                if (error != SocketError.Success)
                {
                    Close();
                    return;
                }
                if (sent <= 0)
                    return;
                m_SendQueue.TickCounter.Add(sent, now);
                m_SendQueue.SendRate.Add(sent, now);
                m_SendQueue.PopBytes(sent);
                totalSent += sent;
            }
        }

        static bool IsTransient(SocketError error)
        {
            switch (error)
            {
                case SocketError.IOPending:
                case SocketError.WouldBlock:
                case SocketError.TryAgain:
                case SocketError.NotConnected:
                case SocketError.NoBufferSpaceAvailable:
                    return true;
                default:
                    return false;
            }
        }

        // Idempotent; may be called from a completion callback.
        public void Close()
        {
            lock (m_Owner.GetLock())
            {
                if (m_Closed)
                    return;
                m_Closed = true;
                m_Socket.Close();
            }
        }

        // nagle: the server's wish to keep Nagle's algorithm on.
        public void SetNoDelay(bool nagle)
        {
            m_Socket.NoDelay = !nagle;
        }

        public void UpdateStatistics(long now)
        {
            m_SendQueue.UpdateStatistics(now);
        }

        public void RefreshLocalAddress()
        {
            var local = m_Socket.LocalEndPoint as IPEndPoint;
            if (local == null || local.AddressFamily != AddressFamily.InterNetwork)
                throw new NetException("the TCP socket has no IPv4 local end point");
            LocalAddress = local;
        }

        // Writes the frame header into header, then appends the header and the payload's
        // segments to output; the payload is not copied.
        public static void WriteFrame(SendFragments payload, SendFragments output, Message header, bool simple)
        {
            if (simple)
            {
                header.WriteUInt16(SimpleFrameSplitter);
                header.WriteInt32(payload.TotalLength);
            }
            else
            {
                header.WriteUInt16(FrameSplitter);
                header.WriteScalarInt64(payload.TotalLength);
            }
            output.AddSegment(header);
            output.AddFragments(payload);
        }

        // Cuts the queued bytes into frames, removes the bytes used up and returns the number of
        // frames, or -1 with errorCode set when the stream is broken (everything is discarded).
        public static int ExtractFrames(StreamQueue queue, List<ReceivedMessage> output, HostID sender,
                                        int maxLength, out int errorCode, bool simple)
        {
            int skipped;
            return ExtractFrames(queue, output, sender, maxLength, out errorCode, simple, out skipped);
        }

        // skipped: the bytes dropped as garbage on the way.
        public static int ExtractFrames(StreamQueue queue, List<ReceivedMessage> output, HostID sender,
                                        int maxLength, out int errorCode, bool simple, out int skipped)
        {
            var extractor = new FrameExtractor(queue.Data, output, queue.Head + queue.Length, sender, maxLength);
            int count = extractor.Extract(queue.Head, out errorCode, simple);
            queue.PopFront(extractor.Consumed);
            skipped = extractor.Skipped;
            return count;
        }
    }
}
