using System;
using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // The datagrams a UDP socket has yet to send, per destination and priority. Small frames of
    // a destination are packed into one datagram up to the payload limit; a larger group is cut
    // into fragments that leave back to back; raw payloads go alone. Destinations are served
    // round robin, one datagram each; one that ran empty waits its interval before the next,
    // unless priority 0 or 1 has something.
    public class UdpSendQueueSet
    {
        const int PriorityCount = 6;

        class Bucket
        {
            public readonly List<UdpSendItem> ReadyCoalesced = new List<UdpSendItem>();
            public readonly List<UdpSendItem> ReadyRaw = new List<UdpSendItem>();
            public readonly List<UdpSendItem> PendingCoalesced = new List<UdpSendItem>();
            public readonly List<UdpSendItem> PendingRaw = new List<UdpSendItem>();
            public readonly Dictionary<long, UdpSendItem> UniqueIds = new Dictionary<long, UdpSendItem>();
            public long NextSweep;

            public bool IsEmpty
            {
                get { return ReadyCoalesced.Count + ReadyRaw.Count + PendingCoalesced.Count + PendingRaw.Count == 0; }
            }
        }

        class Destination
        {
            public readonly Bucket[] Buckets = new Bucket[PriorityCount];
            public IPEndPoint Address;
            public readonly List<UdpSendItem> Group = new List<UdpSendItem>();
            public int GroupLength, FragmentIndex, BytesDone, ItemOffset, ItemIndex;
            public short GroupTtl = -1;
            public int PacketId;
            public byte Tag;
            public long Interval = NetConfig.WorkerSleepMs;
            public long LastActivity, NextSendTime;
            public readonly TickByteCounter Counter = new TickByteCounter();
            public readonly RateMeter Rate = new RateMeter();
            public readonly RateWindow ReportedRate = new RateWindow();
            public readonly AdaptiveSendLimit Limit = new AdaptiveSendLimit();

            public Destination()
            {
                for (int p = 0; p < PriorityCount; p++)
                    Buckets[p] = new Bucket();
            }

            public bool IsEmpty
            {
                get
                {
                    if (Group.Count > 0)
                        return false;
                    foreach (Bucket bucket in Buckets)
                        if (!bucket.IsEmpty)
                            return false;
                    return true;
                }
            }
        }

        readonly Dictionary<IPEndPoint, Destination> m_Destinations = new Dictionary<IPEndPoint, Destination>();
        readonly LinkedList<Destination> m_Ready = new LinkedList<Destination>();
        readonly Action<IPEndPoint> m_RateCallback;
        readonly Random m_Random = new Random();

        public UdpSendQueueSet(Action<IPEndPoint> rateCallback)
        {
            m_RateCallback = rateCallback;
        }

        // Returns true when a new destination without send delay was made (the worker may be woken).
        public bool Enqueue(HostID remote, byte tag, IPEndPoint destination, SendFragments payload, long now, SendOptions options)
        {
            if (destination == null || !AddressUtil.IsUnicast(destination) || payload.TotalLength == 0)
                return false;
            int priority = options.Priority;
            if (priority < 0 || priority >= PriorityCount)
                throw new NetException("UDP send priority " + priority + " is outside 0..5");
            if (!NetConfig.UdpQueueUsesPriority)
                priority = 0;
            bool wake = false;
            Destination d;
            if (!m_Destinations.TryGetValue(destination, out d))
            {
                d = new Destination();
                d.Address = new IPEndPoint(destination.Address, destination.Port);
                d.Tag = tag;
                d.LastActivity = now;
                d.PacketId = m_Random.Next(0, int.MaxValue - 1);
                m_Destinations.Add(d.Address, d);
                wake = d.Interval == 0;
            }
            var item = new UdpSendItem
            {
                Data = payload.ToArray(), Remote = remote, UniqueId = options.UniqueId, Ttl = (short)options.Ttl, EnqueueTime = now,
            };
            Bucket bucket = d.Buckets[priority];
            (options.UdpListSelector ? bucket.PendingCoalesced : bucket.PendingRaw).Add(item);
            d.LastActivity = now;
            if (!m_Ready.Contains(d))
                m_Ready.AddLast(d);
            return wake;
        }

        public void RebuildReadyList()
        {
            foreach (Destination d in m_Destinations.Values)
                if (!d.IsEmpty && !m_Ready.Contains(d))
                    m_Ready.AddLast(d);
        }

        public bool NextPacket(UdpPacketBuilder builder, long now, bool force)
        {
            // The next node is taken before this one leaves the list: a removed node has no next,
            // and a destination whose queue went stale in its sweep must not end the walk.
            for (LinkedListNode<Destination> node = m_Ready.First, next; node != null; node = next)
            {
                next = node.Next;
                Destination d = node.Value;
                if (!CanSendNow(d, now, force))
                    continue;
                Sweep(d, now);
                bool built = BuildNextPacket(d, now, builder);
                if (d.IsEmpty)
                    d.NextSendTime = now + d.Interval;
                m_Ready.Remove(node);
                d.LastActivity = now;
                if (!d.IsEmpty)
                    m_Ready.AddLast(d);
                if (built)
                    return true;
            }
            return false;
        }

        static bool CanSendNow(Destination d, long now, bool force)
        {
            if (d.IsEmpty)
                return false;
            if (d.Buckets[0].ReadyRaw.Count + d.Buckets[0].ReadyCoalesced.Count + d.Buckets[1].ReadyRaw.Count
                + d.Buckets[1].ReadyCoalesced.Count > 0)
                return true;
            return force || now >= d.NextSendTime;
        }

        static void Sweep(Destination d, long now)
        {
            for (int p = 0; p < PriorityCount; p++)
            {
                Bucket bucket = d.Buckets[p];
                if (bucket.NextSweep == 0)
                    bucket.NextSweep = now;
                if (p >= 2 && now > bucket.NextSweep)
                {
                    bucket.NextSweep = now + NetConfig.StaleSweepIntervalMs;
                    Expire(bucket, bucket.ReadyCoalesced, now);
                    Expire(bucket, bucket.ReadyRaw, now);
                }
                MoveReady(bucket, bucket.PendingCoalesced, bucket.ReadyCoalesced);
                MoveReady(bucket, bucket.PendingRaw, bucket.ReadyRaw);
            }
        }

        static void Expire(Bucket bucket, List<UdpSendItem> list, long now)
        {
            list.RemoveAll(item =>
            {
                bool stale = now - item.EnqueueTime > NetConfig.StaleUnreliableAgeMs;
                if (stale)
                    Unregister(bucket, item);
                return stale;
            });
        }

        static void MoveReady(Bucket bucket, List<UdpSendItem> pending, List<UdpSendItem> ready)
        {
            foreach (UdpSendItem item in pending)
            {
                UdpSendItem older;
                if (item.UniqueId != 0 && bucket.UniqueIds.TryGetValue(item.UniqueId, out older))
                {
                    int index = ready.IndexOf(older);
                    if (index >= 0)
                    {
                        ready[index] = item;
                        bucket.UniqueIds[item.UniqueId] = item;
                        continue;
                    }
                }
                ready.Add(item);
                if (item.UniqueId != 0)
                    bucket.UniqueIds[item.UniqueId] = item;
            }
            pending.Clear();
        }

        static void Unregister(Bucket bucket, UdpSendItem item)
        {
            UdpSendItem registered;
            if (item.UniqueId != 0 && bucket.UniqueIds.TryGetValue(item.UniqueId, out registered) && registered == item)
                bucket.UniqueIds.Remove(item.UniqueId);
        }

        bool BuildNextPacket(Destination d, long now, UdpPacketBuilder builder)
        {
            if (d.Group.Count == 0)
            {
                for (int p = 0; p < PriorityCount; p++)
                {
                    Bucket bucket = d.Buckets[p];
                    if (bucket.ReadyRaw.Count == 0)
                        continue;
                    UdpSendItem item = bucket.ReadyRaw[0];
                    bucket.ReadyRaw.RemoveAt(0);
                    Unregister(bucket, item);
                    builder.Reset(d.Address);
                    var header = new Message();
                    UdpDatagramHeader.Write(header, UdpDatagramHeader.RawPacket, d.Tag, item.Data.Length, 0, 0);
                    builder.Data.AddRange(header.Buffer.ToArray());
                    builder.Data.AddRange(item.Data);
                    builder.Ttl = item.Ttl;
                    builder.Items.Add(item);
                    return true;
                }
                if (!StartGroup(d))
                    return false;
            }
            return CutFragment(d, builder);
        }

        static bool StartGroup(Destination d)
        {
            d.GroupLength = d.FragmentIndex = d.BytesDone = d.ItemOffset = d.ItemIndex = 0;
            d.PacketId = d.PacketId == int.MaxValue ? 0 : d.PacketId + 1;
            d.GroupTtl = -1;
            bool first = true;
            for (int p = 0; p < PriorityCount; p++)
            {
                Bucket bucket = d.Buckets[p];
                while (bucket.ReadyCoalesced.Count > 0)
                {
                    UdpSendItem item = bucket.ReadyCoalesced[0];
                    if (!first && (d.GroupLength + item.Data.Length >= NetConfig.UdpMtu || item.Ttl != d.GroupTtl))
                        goto gathered;
                    if (first)
                        d.GroupTtl = item.Ttl;
                    first = false;
                    bucket.ReadyCoalesced.RemoveAt(0);
                    Unregister(bucket, item);
                    d.Group.Add(item);
                    d.GroupLength += item.Data.Length;
                }
            }
        gathered:
            if (d.Group.Count == 0)
                return false;
            if (d.Group.Count == 1 && d.GroupLength <= NetConfig.UdpMtu)
                RewriteAsLastFrame(d);
            if (d.GroupLength <= 0)
                throw new NetException("an empty UDP group");
            return true;
        }

        // A lone frame in one datagram needs no length: 0x5813 marks the rest of the datagram.
        static void RewriteAsLastFrame(Destination d)
        {
            UdpSendItem item = d.Group[0];
            var frame = new Message(ByteArray.FromArray(item.Data));
            ushort word;
            long length;
            if (!frame.ReadUInt16(out word) || word != TcpSocket.FrameSplitter || !frame.ReadScalarInt64(out length)
                || length != frame.Length - frame.ReadPosition)
                return;
            var rewritten = new byte[2 + length];
            rewritten[0] = unchecked((byte)TcpSocket.LastFrameSplitter);
            rewritten[1] = (byte)(TcpSocket.LastFrameSplitter >> 8);
            Array.Copy(item.Data, frame.ReadPosition, rewritten, 2, (int)length);
            item.Data = rewritten;
            d.GroupLength = rewritten.Length;
        }

        bool CutFragment(Destination d, UdpPacketBuilder builder)
        {
            bool started = d.BytesDone == 0;
            int n = Math.Min(NetConfig.UdpMtu, d.GroupLength - d.BytesDone);
            builder.Reset(d.Address);
            var header = new Message();
            UdpDatagramHeader.Write(header, UdpDatagramHeader.CoalescedPacket, d.Tag, d.GroupLength, d.PacketId, d.FragmentIndex);
            builder.Data.AddRange(header.Buffer.ToArray());
            builder.Ttl = started ? d.GroupTtl : (short)-1;
            int left = n;
            while (left > 0)
            {
                UdpSendItem item = d.Group[d.ItemIndex];
                int take = Math.Min(left, item.Data.Length - d.ItemOffset);
                builder.Data.AddRange(item.Data, d.ItemOffset, take);
                d.ItemOffset += take;
                left -= take;
                if (d.ItemOffset == item.Data.Length)
                {
                    d.ItemIndex++;
                    d.ItemOffset = 0;
                }
            }
            d.BytesDone += n;
            d.FragmentIndex++;
            if (d.BytesDone == d.GroupLength)
            {
                builder.Items.AddRange(d.Group);
                d.Group.Clear();
            }
            long now = NetClock.GetTimeMs();
            d.Counter.Add(builder.Data.Count, now);
            d.Rate.Add(builder.Data.Count, now);
            return true;
        }

        public void Tick(long now, int threshold)
        {
            foreach (Destination d in new List<Destination>(m_Destinations.Values))
            {
                d.Counter.NewTick(now);
                d.Rate.Sample(now);
                d.ReportedRate.Expire(now);
                if (d.Rate.Value > threshold && m_RateCallback != null)
                    m_RateCallback(d.Address);
                d.Limit.Adjust(d.Rate.Value, d.ReportedRate.Value);
                if (now - d.LastActivity > NetConfig.UdpSendAgeLimitMs)
                    RemoveDestination(d.Address);
            }
        }

        public void SetInterval(IPEndPoint address, long ms)
        {
            Destination d;
            if (address != null && m_Destinations.TryGetValue(address, out d))
                d.Interval = ms;
        }

        public void SetReportedReceiveRate(IPEndPoint address, long rate, long now)
        {
            Destination d;
            if (address != null && m_Destinations.TryGetValue(address, out d))
                d.ReportedRate.Set(rate, now);
        }

        public int QueuedBytes(IPEndPoint address)
        {
            Destination d;
            if (address == null || !m_Destinations.TryGetValue(address, out d))
                return 0;
            int total = d.GroupLength - d.BytesDone;
            foreach (Bucket b in d.Buckets)
                foreach (List<UdpSendItem> list in new[] { b.ReadyCoalesced, b.ReadyRaw, b.PendingCoalesced, b.PendingRaw })
                    foreach (UdpSendItem item in list)
                        total += item.Data.Length;
            return total;
        }

        public int QueuedCount(IPEndPoint address)
        {
            Destination d;
            if (address == null || !m_Destinations.TryGetValue(address, out d))
                return 0;
            int count = d.Group.Count;
            foreach (Bucket b in d.Buckets)
                count += b.ReadyCoalesced.Count + b.ReadyRaw.Count + b.PendingCoalesced.Count + b.PendingRaw.Count;
            return count;
        }

        public void RemoveDestination(IPEndPoint address)
        {
            Destination d;
            if (address == null || !m_Destinations.TryGetValue(address, out d))
                return;
            m_Ready.Remove(d);
            m_Destinations.Remove(address);
        }

        public void ClearAll()
        {
            m_Ready.Clear();
            m_Destinations.Clear();
        }
    }
}
