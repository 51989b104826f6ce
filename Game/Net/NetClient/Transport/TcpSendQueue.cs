using System;
using System.Collections.Generic;

namespace KorvaNet
{
    // Framed messages waiting until the socket takes them. A message with a unique id replaces
    // a queued one with the same id in place; stale unreliable messages are swept out.
    public class TcpSendQueue
    {
        readonly List<TcpSendItem> m_Queue = new List<TcpSendItem>();
        readonly List<TcpSendItem> m_Pending = new List<TcpSendItem>();
        readonly Dictionary<long, TcpSendItem> m_ByUniqueId = new Dictionary<long, TcpSendItem>();
        TcpSendItem m_Current;              // partly sent
        int m_CurrentOffset;
        int m_TotalBytes;
        long m_NextSweep;

        public readonly TickByteCounter TickCounter = new TickByteCounter();
        public readonly RateMeter SendRate = new RateMeter();
        public readonly RateWindow ReportedRate = new RateWindow();
        public readonly AdaptiveSendLimit SendLimit = new AdaptiveSendLimit();

        // Unsent bytes of the current item plus every byte of the queue (pending items not yet
        // merged are not counted).
        public int TotalBytes { get { return m_TotalBytes; } }

        public TcpSendItem CurrentItem { get { return m_Current; } }
        public int CurrentOffset { get { return m_CurrentOffset; } }
        public int QueuedCount { get { return m_Queue.Count; } }

        public void Enqueue(SendFragments frame, SendOptions options)
        {
            var item = new TcpSendItem();
            item.UniqueId = options.UniqueId;
            item.DeliveryKind = options.DeliveryKind;
            item.Priority = options.Priority;
            item.EnqueueTime = NetClock.GetTimeMs();
            item.Data = new ByteArray();
            frame.CopyTo(item.Data);
            m_Pending.Add(item);
        }

        // The bytes to send next: the rest of the current item, then every queued item.
        public List<ArraySegment<byte>> GetSegments()
        {
            MergePending();
            return Segments();
        }

        // The queued bytes as they stand, pending items not merged.
        public List<ArraySegment<byte>> Segments()
        {
            var segments = new List<ArraySegment<byte>>(m_Queue.Count + 1);
            if (m_Current != null)
                segments.Add(new ArraySegment<byte>(m_Current.Data.Storage, m_CurrentOffset, m_Current.Size - m_CurrentOffset));
            foreach (TcpSendItem item in m_Queue)
                if (item.Size > 0)
                    segments.Add(new ArraySegment<byte>(item.Data.Storage, 0, item.Size));
            return segments;
        }

        public void MergePending()
        {
            long now = NetClock.GetTimeMs();
            if (m_NextSweep == 0)
                m_NextSweep = now;
            if (now > m_NextSweep)
            {
                RemoveStale(now);
                m_NextSweep = now + NetConfig.StaleSweepIntervalMs;
            }
            foreach (TcpSendItem item in m_Pending)
            {
                TcpSendItem older;
                if (item.UniqueId != 0 && m_ByUniqueId.TryGetValue(item.UniqueId, out older))
                {
                    m_Queue[m_Queue.IndexOf(older)] = item;
                    m_ByUniqueId[item.UniqueId] = item;
                    m_TotalBytes += item.Size - older.Size;
                    continue;
                }
                m_Queue.Add(item);
                m_TotalBytes += item.Size;
                if (item.UniqueId != 0)
                    m_ByUniqueId[item.UniqueId] = item;
            }
            m_Pending.Clear();
        }

        // Levels 0 and 1 and reliable items are never dropped for age.
        void RemoveStale(long now)
        {
            m_Queue.RemoveAll(item =>
            {
                bool stale = item.DeliveryKind == 0 && item.Priority != 0 && item.Priority != 1
                    && now - item.EnqueueTime > NetConfig.StaleUnreliableAgeMs;
                if (stale)
                {
                    m_TotalBytes -= item.Size;
                    Unregister(item);
                }
                return stale;
            });
        }

        // Removes count bytes that the socket has sent from the front.
        public void PopBytes(int count)
        {
            if (count < 0)
                throw new NetException("cannot remove " + count + " sent bytes");
            if (count == 0)
                return;
            if (m_Current != null)
            {
                int rest = m_Current.Size - m_CurrentOffset;
                if (count < rest)
                {
                    m_CurrentOffset += count;
                    m_TotalBytes -= count;
                    return;
                }
                m_TotalBytes -= rest;
                count -= rest;
                m_Current = null;
                m_CurrentOffset = 0;
            }
            while (count > 0 && m_Queue.Count > 0)
            {
                TcpSendItem item = m_Queue[0];
                m_Queue.RemoveAt(0);
                Unregister(item);
                if (count < item.Size)
                {
                    m_Current = item;
                    m_CurrentOffset = count;
                    m_TotalBytes -= count;
                    count = 0;
                }
                else
                {
                    m_TotalBytes -= item.Size;
                    count -= item.Size;
                }
            }
        }

        public void UpdateStatistics(long now)
        {
            TickCounter.NewTick(now);
            SendRate.Sample(now);
            ReportedRate.Expire(now);
            SendLimit.Adjust(SendRate.Value, ReportedRate.Value);
        }

        void Unregister(TcpSendItem item)
        {
            TcpSendItem registered;
            if (item.UniqueId != 0 && m_ByUniqueId.TryGetValue(item.UniqueId, out registered) && registered == item)
                m_ByUniqueId.Remove(item.UniqueId);
        }
    }
}
