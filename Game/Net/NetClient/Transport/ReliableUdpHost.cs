using System;
using System.Collections.Generic;

namespace KorvaNet
{
    // The engine of one reliable UDP stream: a byte stream each way cut into numbered frames,
    // acknowledged cumulatively, retransmitted on a timeout or after duplicate
    // acknowledgements and paced by a congestion window counted in frames. Frame numbers wrap:
    // they are compared by their difference.
    public class ReliableUdpHost
    {
        // A frame further ahead of the expected one than this is not held: a peer cannot make
        // the receiver keep unbounded data.
        public const int MaxReceiveWindowFrames = 4096;
        const long DuplicateWindowMs = 4300;

        readonly IReliableUdpPeer m_Peer;
        readonly StreamQueue m_SendStream = new StreamQueue(NetConfig.StreamQueueGrowStep);
        readonly List<ReliableUdpFrame> m_SendWindow = new List<ReliableUdpFrame>();
        readonly StreamQueue m_ReceiveStream = new StreamQueue(NetConfig.StreamQueueGrowStep);
        readonly List<ReliableUdpFrame> m_ReceiveWindow = new List<ReliableUdpFrame>();
        float m_Window = 3.0f;
        int m_NextSendNumber;
        int m_ExpectedNumber;
        int m_SsThreshold = -1;
        bool m_SsThresholdSet;
        long m_SsThresholdTime;
        bool m_AckNeeded;
        long m_LastAckSent;
        int m_LastAckNumber;
        bool m_LastAckBusy;
        int m_DuplicateAcks;
        int m_Duplicates;
        long m_DuplicateWindowStart;
        long m_LastFraming;
        long m_LongestWait;
        long m_LastTick;

        public int AckOnlyFramesSent, BytesQueued, BytesDelivered, Retransmissions, DataFramesSent, FramesReceived, AcksReceived;

        public ReliableUdpHost(IReliableUdpPeer peer, int firstNumber)
        {
            m_Peer = peer;
            m_NextSendNumber = m_ExpectedNumber = firstNumber;
        }

        public StreamQueue ReceiveStream { get { return m_ReceiveStream; } }
        public StreamQueue SendStream { get { return m_SendStream; } }
        public float Window { get { return m_Window; } }
        public int ExpectedNumber { get { return m_ExpectedNumber; } }
        public int NextSendNumber { get { return m_NextSendNumber; } }
        public int SendWindowFrames { get { return m_SendWindow.Count; } }
        public int ReceiveWindowFrames { get { return m_ReceiveWindow.Count; } }
        public int Duplicates { get { return m_Duplicates; } }
        public int LastAckNumber { get { return m_LastAckNumber; } }
        public long LongestWait { get { return m_LongestWait; } }

        public ReliableUdpStats GetStats()
        {
            int count = m_SendWindow.Count;
            int first = count == 0 ? 0 : m_SendWindow[0].Number;
            int last = count == 0 ? 0 : m_SendWindow[count - 1].Number;
            return new ReliableUdpStats
            {
                ReceiveWindowFrames = m_ReceiveWindow.Count,
                ReceiveStreamBytes = m_ReceiveStream.Length,
                BytesDelivered = BytesDelivered,
                AckOnlyFramesSent = AckOnlyFramesSent,
                SendWindowFrames = count,
                Window = m_Window,
                SendWindowSpan = last - first,
                ExpectedNumber = m_ExpectedNumber,
                NextSendNumber = m_NextSendNumber,
                SendStreamBytes = m_SendStream.Length,
                SendWindowFramesAgain = count,
                BytesQueued = BytesQueued,
                DataFramesSent = DataFramesSent,
                Retransmissions = Retransmissions,
                LastWindowNumber = last,
                FramesReceived = FramesReceived,
                LastAckNumber = m_LastAckNumber,
            };
        }

        static int FrameDataLength { get { return NetTuning.FrameDataLength; } }

        static bool Before(int a, int b)
        {
            return unchecked(a - b) < 0;
        }

        public void Queue(SendFragments payload)
        {
            m_SendStream.PushSegments(payload);
            BytesQueued += payload.TotalLength;
        }

        public int TakeNextNumber()
        {
            return m_NextSendNumber++;
        }

        ReliableUdpFrame CutFrame(int length)
        {
            var frame = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = m_NextSendNumber++ };
            var bytes = new byte[length];
            m_SendStream.PeekFront(bytes, length);
            m_SendStream.PopFront(length);
            frame.Data.AddRange(bytes);
            return frame;
        }

        public void Tick()
        {
            long now = NetClock.GetTimeMs();
            if (now - m_DuplicateWindowStart > DuplicateWindowMs)
            {
                m_DuplicateWindowStart = now;
                m_Duplicates = 0;
            }
            if (m_Peer.Relayed)
            {
                FlushAll(now);
                m_LongestWait = 0;
                m_Window = 3.0f;
                m_SsThreshold = -1;
                m_SsThresholdSet = false;
            }
            else
            {
                long interval = m_Peer.RelaxedFraming ? NetTuning.RelaxedReliableUdpPassIntervalMs : NetTuning.ReliableUdpPassIntervalMs;
                if (m_LastFraming == 0 || now - m_LastFraming > interval)
                {
                    m_LastFraming = now;
                    while (m_SendStream.Length > 0 && m_SendWindow.Count < m_Window)
                        m_SendWindow.Add(CutFrame(Math.Min(FrameDataLength, m_SendStream.Length)));
                }
                foreach (ReliableUdpFrame frame in m_SendWindow)
                    SendOrRetransmit(frame, now);
            }
            if (m_AckNeeded && !m_Peer.Relayed && now - m_LastAckSent > NetTuning.AckDelayMs)
            {
                var ack = new ReliableUdpFrame { Kind = ReliableUdpFrame.AckKind, AckNumber = m_ExpectedNumber, ReceiverBusy = ReceiverBusy };
                m_AckNeeded = false;
                m_LastAckSent = now;
                AckOnlyFramesSent++;
                SendFrame(ack);
            }
            m_LastTick = now;
        }

        void SendOrRetransmit(ReliableUdpFrame frame, long now)
        {
            if (frame.SendCount == 0)
            {
                frame.LastSendTime = frame.FirstSendTime = now;
                frame.Timeout = RetransmitTimeout;
                frame.SendCount = 1;
                AttachAck(frame, now);
                DataFramesSent++;
                SendFrame(frame);
                return;
            }
            if (!frame.FastRetransmit && now - frame.LastSendTime <= frame.Timeout)
                return;
            m_LongestWait = Math.Max(m_LongestWait, now - frame.FirstSendTime);
            if (!frame.FastRetransmit)
            {
                frame.Timeout = Math.Min(frame.Timeout * NetTuning.ResendBackoffPercent / 100, NetTuning.MaxResendTimeoutMs);
                if (!(m_SsThresholdSet && now - m_SsThresholdTime <= NetTuning.WindowCutHoldMs))
                {
                    m_SsThreshold = Math.Max((int)(m_Window / 2.0), 5);
                    m_SsThresholdSet = true;
                    m_SsThresholdTime = now;
                }
                m_Window = 3.0f;
            }
            frame.FastRetransmit = false;
            frame.SendCount++;
            frame.LastSendTime = now;
            AttachAck(frame, now);
            Retransmissions++;
            SendFrame(frame);
        }

        void AttachAck(ReliableUdpFrame frame, long now)
        {
            if (!m_AckNeeded)
                return;
            frame.HasAck = true;
            frame.AckNumber = m_ExpectedNumber;
            frame.ReceiverBusy = ReceiverBusy;
            m_LastAckSent = now;
            m_AckNeeded = false;
        }

        public long RetransmitTimeout
        {
            get
            {
                int rtt = m_Peer.RoundTripMs;
                if (!NetTuning.UseLatencyForResend || rtt <= 0)
                    return NetTuning.DefaultResendTimeoutMs;
                long timeout = 4L * rtt + NetTuning.AckDelayMs + (m_LastAckBusy ? 1300 : 0);
                return Math.Max(NetTuning.MinResendTimeoutMs, Math.Min(NetTuning.MaxResendTimeoutMs, timeout));
            }
        }

        bool ReceiverBusy
        {
            get { return m_Duplicates > 100 && m_LastTick - m_DuplicateWindowStart < 1100; }
        }

        public void FlushAll(long now)
        {
            if (m_SendStream.Length > 0)
                m_SendWindow.Add(CutFrame(m_SendStream.Length));
            foreach (ReliableUdpFrame frame in m_SendWindow)
            {
                AttachAck(frame, now);
                SendFrame(frame);
            }
            m_SendWindow.Clear();
        }

        public void ProcessFrame(ReliableUdpFrame frame)
        {
            if (frame.Kind == ReliableUdpFrame.DataKind)
                ReceiveData(frame);
            else if (frame.Kind == ReliableUdpFrame.AckKind)
                ProcessAck(frame.AckNumber, frame.ReceiverBusy);
        }

        void ReceiveData(ReliableUdpFrame frame)
        {
            FramesReceived++;
            if (frame.HasAck)
                ProcessAck(frame.AckNumber, frame.ReceiverBusy);
            if (!m_Peer.Relayed)
                m_AckNeeded = true;
            if (Before(frame.Number, m_ExpectedNumber))
            {
                m_Duplicates++;
                return;
            }
            if (unchecked(frame.Number - m_ExpectedNumber) >= MaxReceiveWindowFrames)
                return;
            int index = m_ReceiveWindow.Count;
            while (index > 0 && Before(frame.Number, m_ReceiveWindow[index - 1].Number))
                index--;
            if (index > 0 && m_ReceiveWindow[index - 1].Number == frame.Number)
            {
                m_Duplicates++;
                return;
            }
            m_ReceiveWindow.Insert(index, frame);
            while (m_ReceiveWindow.Count > 0 && m_ReceiveWindow[0].Number == m_ExpectedNumber)
            {
                ReliableUdpFrame next = m_ReceiveWindow[0];
                m_ReceiveStream.PushBack(next.Data.Storage ?? new byte[0], next.Data.Count);
                BytesDelivered += next.Data.Count;
                m_ReceiveWindow.RemoveAt(0);
                m_ExpectedNumber++;
            }
        }

        void ProcessAck(int ackNumber, bool receiverBusy)
        {
            AcksReceived++;
            m_LastAckNumber = ackNumber;
            m_LastAckBusy = receiverBusy;
            int freed = 0;
            while (m_SendWindow.Count > 0 && Before(m_SendWindow[0].Number, ackNumber))
            {
                m_SendWindow.RemoveAt(0);
                freed++;
            }
            if (m_SsThresholdSet && m_Window >= m_SsThreshold)
                m_Window += freed / m_Window;
            else
                m_Window += freed;
            if (freed > 0)
                m_DuplicateAcks = 0;
            else if (++m_DuplicateAcks > 3)
            {
                m_DuplicateAcks = 0;
                if (m_SendWindow.Count > 0)
                    m_SendWindow[0].FastRetransmit = true;
                m_Window = Math.Max(m_Window / 2.0f, 3.0f);
            }
        }

        public void CompactStreams()
        {
            m_SendStream.Compact();
            m_ReceiveStream.Compact();
        }

        void SendFrame(ReliableUdpFrame frame)
        {
            int priority = RmiContext.InternalUnreliable.Priority;
            if ((frame.Kind == ReliableUdpFrame.DataKind && NetTuning.UrgentFirstKindFrames)
                || (frame.Kind == ReliableUdpFrame.AckKind && NetTuning.UrgentSecondKindFrames))
                priority = 1;
            if (!m_Peer.Relayed)
            {
                var header = new Message();
                header.WriteByte(ReliableUdp.FrameType);
                header.WriteByte((byte)frame.Kind);
                if (frame.Kind == ReliableUdpFrame.DataKind)
                {
                    header.WriteInt32(frame.Number);
                    header.WriteBool(frame.HasAck);
                }
                if (frame.Kind == ReliableUdpFrame.AckKind || frame.HasAck)
                {
                    header.WriteInt32(frame.AckNumber);
                    header.WriteBool(frame.ReceiverBusy);
                }
                var message = new SendFragments(header);
                if (frame.Kind == ReliableUdpFrame.DataKind)
                {
                    header.WriteScalarInt32(frame.Data.Count);
                    message = new SendFragments(header);
                    message.AddSegment(frame.Data.Storage ?? new byte[0], frame.Data.Count);
                }
                m_Peer.SendDirect(message, new SendOptions(priority, true));
                return;
            }
            if (frame.Kind != ReliableUdpFrame.DataKind)
                return;
            var relayed = new Message();
            relayed.WriteByte(ReliableUdp.RelayedFrameType);
            relayed.WriteHostID(m_Peer.PeerId);
            relayed.WriteInt32(frame.Number);
            relayed.WriteScalarInt32(frame.Data.Count);
            var fragments = new SendFragments(relayed);
            fragments.AddSegment(frame.Data.Storage ?? new byte[0], frame.Data.Count);
            m_Peer.SendRelayed(fragments, new SendOptions(RmiContext.InternalUnreliable));
        }
    }
}
