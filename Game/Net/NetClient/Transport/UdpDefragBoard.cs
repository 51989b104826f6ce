using System;
using System.Collections.Generic;
using System.Net;

namespace KorvaNet
{
    // Reassembles the datagrams a UDP socket receives into whole payloads: checks the header,
    // drops datagrams tagged for another host, collects fragments per sender and packet id,
    // filters repeated coalesced packets and measures each sender's rate and loss. Anyone can
    // send datagrams, so the packets being collected are capped per sender and in bytes: the
    // oldest unfinished ones make room for new ones.
    public class UdpDefragBoard
    {
        // Packets being collected per sender, and the bytes all of them may claim together.
        public const int MaxAssembliesPerSender = 16;
        public static readonly long MaxAssemblyBytes = 2L * NetConfig.MessageMaxLength;

        public const int Delivered = 0;
        public const int Nothing = 1;
        public const int Malformed = 2;

        class Assembly
        {
            public bool[] Received;
            public byte[] Data;
            public int ReceivedCount;
            public long Created;
        }

        class Sender
        {
            public readonly Dictionary<int, Assembly> Assemblies = new Dictionary<int, Assembly>();
            public readonly ReceivedIdSet Ids = new ReceivedIdSet();
            public readonly RateMeter Rate = new RateMeter();
        }

        readonly Dictionary<IPEndPoint, Sender> m_Senders = new Dictionary<IPEndPoint, Sender>();
        long m_LastIdReset;
        long m_AssemblyBytes;

        // Bytes claimed by the packets being collected.
        public long AssemblyBytes { get { return m_AssemblyBytes; } }

        public int Push(byte[] datagram, int length, IPEndPoint from, HostID expectedSender, HostID self, long now,
                        int maxLength, out byte[] payload, out string error)
        {
            payload = null;
            error = null;
            var bytes = new ByteArray();
            bytes.AdoptStorage(datagram, datagram.Length);
            bytes.Resize(length);
            var message = new Message(bytes);
            int kind, total, packetId, fragmentIndex;
            byte tag;
            if (!UdpDatagramHeader.Read(message, out kind, out tag, out total, out packetId, out fragmentIndex))
            {
                error = "the datagram header is unreadable";
                return Malformed;
            }
            if (kind != UdpDatagramHeader.CoalescedPacket && kind != UdpDatagramHeader.RawPacket)
            {
                error = "datagram kind " + kind + " is unknown";
                return Malformed;
            }
            int tagSender = tag >> 4, tagReceiver = tag & 0xF;
            int expected = (int)expectedSender & 0xF, own = (int)self & 0xF;
            if ((tagSender != 0 && expected != 0 && tagSender != expected) || (tagReceiver != 0 && own != 0 && tagReceiver != own))
                return Nothing;
            if (total < 1 || total > maxLength
                || (kind == UdpDatagramHeader.CoalescedPacket && (fragmentIndex < 0 || fragmentIndex > total / NetConfig.UdpMtu)))
            {
                error = "datagram of length " + total + ", id " + packetId + ", fragment " + fragmentIndex + " is out of range";
                return Malformed;
            }
            int fragmentStart = fragmentIndex * NetConfig.UdpMtu;
            int fragmentLength = Math.Min(NetConfig.UdpMtu, total - fragmentStart);
            int remaining = length - message.ReadPosition;
            if (kind == UdpDatagramHeader.CoalescedPacket && remaining != fragmentLength)
            {
                error = "fragment of " + remaining + " bytes where " + fragmentLength + " were expected";
                return Malformed;
            }

            Sender sender;
            if (!m_Senders.TryGetValue(from, out sender))
            {
                sender = new Sender();
                sender.Rate.Add(0, now);
                m_Senders.Add(new IPEndPoint(from.Address, from.Port), sender);
            }

            if (kind == UdpDatagramHeader.RawPacket)
            {
                // Raw datagrams all carry id 0: they are delivered each time, never filtered.
                if (remaining <= 0)
                    return Nothing;
                sender.Rate.Add(length, now);
                payload = new byte[remaining];
                Array.Copy(datagram, message.ReadPosition, payload, 0, remaining);
                return Delivered;
            }

            Assembly assembly;
            if (!sender.Assemblies.TryGetValue(packetId, out assembly))
            {
                // A late fragment of a packet delivered in this period starts nothing.
                if (sender.Ids.Contains(packetId))
                    return Nothing;
                while (sender.Assemblies.Count >= MaxAssembliesPerSender)
                    RemoveOldest(sender);
                while (m_AssemblyBytes + total > MaxAssemblyBytes && RemoveOldestAnywhere())
                {
                }
                assembly = new Assembly
                {
                    Data = new byte[total], Received = new bool[UdpDatagramHeader.FragmentCount(total)], Created = now,
                };
                sender.Assemblies.Add(packetId, assembly);
                m_AssemblyBytes += total;
            }
            if (assembly.Data.Length != total)
            {
                error = "packet " + packetId + " claimed " + assembly.Data.Length + " bytes and now " + total;
                RemoveAssembly(sender, packetId);
                return Malformed;
            }
            if (fragmentIndex >= assembly.Received.Length || fragmentStart + remaining > assembly.Data.Length)
            {
                error = "fragment " + fragmentIndex + " does not fit packet " + packetId;
                return Malformed;
            }
            if (!assembly.Received[fragmentIndex])
            {
                assembly.Received[fragmentIndex] = true;
                assembly.ReceivedCount++;
                sender.Rate.Add(length, now);
                Array.Copy(datagram, message.ReadPosition, assembly.Data, fragmentStart, remaining);
            }
            if (assembly.ReceivedCount < assembly.Received.Length)
                return Nothing;
            RemoveAssembly(sender, packetId);
            if (!sender.Ids.TryAdd(packetId))
                return Nothing;
            sender.Ids.Note(packetId);
            payload = assembly.Data;
            return Delivered;
        }

        void RemoveOldest(Sender sender)
        {
            int oldest = 0;
            long created = long.MaxValue;
            foreach (KeyValuePair<int, Assembly> pair in sender.Assemblies)
                if (pair.Value.Created < created)
                {
                    created = pair.Value.Created;
                    oldest = pair.Key;
                }
            RemoveAssembly(sender, oldest);
        }

        bool RemoveOldestAnywhere()
        {
            Sender oldestSender = null;
            long created = long.MaxValue;
            foreach (Sender sender in m_Senders.Values)
                foreach (Assembly assembly in sender.Assemblies.Values)
                    if (assembly.Created < created)
                    {
                        created = assembly.Created;
                        oldestSender = sender;
                    }
            if (oldestSender == null)
                return false;
            RemoveOldest(oldestSender);
            return true;
        }

        void RemoveAssembly(Sender sender, int packetId)
        {
            Assembly assembly;
            if (sender.Assemblies.TryGetValue(packetId, out assembly))
            {
                m_AssemblyBytes -= assembly.Data.Length;
                sender.Assemblies.Remove(packetId);
            }
        }

        public void Prune(long now)
        {
            bool resetIds = now - m_LastIdReset > NetConfig.UdpRefreshIntervalMs;
            if (resetIds)
                m_LastIdReset = now;
            foreach (KeyValuePair<IPEndPoint, Sender> pair in new List<KeyValuePair<IPEndPoint, Sender>>(m_Senders))
            {
                Sender sender = pair.Value;
                if (resetIds)
                    sender.Ids.Reset();
                sender.Rate.Sample(now);
                foreach (KeyValuePair<int, Assembly> assembly in new List<KeyValuePair<int, Assembly>>(sender.Assemblies))
                    if (now - assembly.Value.Created > NetConfig.UdpReassemblyTimeoutMs)
                        RemoveAssembly(sender, assembly.Key);
                if (sender.Assemblies.Count == 0 && now - sender.Rate.LastAdd > 3 * NetConfig.MaintenanceIntervalMs)
                    m_Senders.Remove(pair.Key);
            }
        }

        public int LossPercent(IPEndPoint from)
        {
            Sender sender;
            return from != null && m_Senders.TryGetValue(from, out sender) ? sender.Ids.LossPercent() : 0;
        }

        public long ReceiveRate(IPEndPoint from)
        {
            Sender sender;
            return from != null && m_Senders.TryGetValue(from, out sender) ? sender.Rate.Value : 0;
        }

        public void RemoveSender(IPEndPoint from)
        {
            Sender sender;
            if (from == null || !m_Senders.TryGetValue(from, out sender))
                return;
            foreach (int id in new List<int>(sender.Assemblies.Keys))
                RemoveAssembly(sender, id);
            m_Senders.Remove(from);
        }

        public void Clear()
        {
            m_Senders.Clear();
            m_AssemblyBytes = 0;
        }
    }
}
