using System;
using System.Collections.Generic;

namespace KorvaNet
{
    // Groups and peers as the server announces them, and the peers' traffic relayed through the
    // server: reliable messages take their place in the peer's reliable stream (relayed frames
    // 21 out, 25 and 27 in), unreliable ones travel as 22 or 23 out and 26 in. Peers on a direct
    // route (NetClient.Direct) are sent to on their own UDP sockets.
    public partial class NetClient
    {
        readonly Dictionary<HostID, RemotePeer> m_Peers = new Dictionary<HostID, RemotePeer>();
        readonly Dictionary<HostID, List<HostID>> m_Groups = new Dictionary<HostID, List<HostID>>();
        readonly Dictionary<HostID, RemotePeer> m_GarbagePeers = new Dictionary<HostID, RemotePeer>();

        const MessageType ReliableRelay = (MessageType)21;
        const MessageType UnreliableRelay = (MessageType)22;
        const MessageType UnreliableGroupRelay = (MessageType)23;
        const MessageType RelayedFrame = (MessageType)25;
        const MessageType RelayedMessage = (MessageType)26;
        const MessageType RelayedFrameFromServer = (MessageType)27;
        const MessageType ForwardRequest = (MessageType)36;    // the server asks for a forward to listed peers
        const MessageType Forwarded = (MessageType)37;         // a message forwarded on the server's behalf

        // Any record of the peers map, garbage included.
        RemotePeer FindPeer(HostID id)
        {
            RemotePeer peer;
            return m_Peers.TryGetValue(id, out peer) ? peer : null;
        }

        RemotePeer FindLivingPeer(HostID id)
        {
            RemotePeer peer = FindPeer(id);
            return peer == null || peer.Garbage ? null : peer;
        }

        // The members of a group the client is in, or null when id is no such group.
        List<HostID> GroupMembers(HostID id)
        {
            List<HostID> members;
            return m_Groups.TryGetValue(id, out members) ? members : null;
        }

        int PeerCount { get { return m_Peers.Count; } }

        int DirectPeerCount
        {
            get
            {
                int count = 0;
                foreach (RemotePeer peer in m_Peers.Values)
                    if (!peer.Relayed)
                        count++;
                return count;
            }
        }

        public HostIdList GetGroupMembers(HostID group)
        {
            lock (m_ClientLock)
            {
                var list = new HostIdList();
                List<HostID> members = GroupMembers(group);
                if (members != null)
                    foreach (HostID member in members)
                        list.Add(member);
                return list;
            }
        }

        // The group's id and members, or null when the client is not in that group.
        public PeerGroup GetGroup(HostID group)
        {
            lock (m_ClientLock)
            {
                List<HostID> members = GroupMembers(group);
                if (members == null)
                    return null;
                var record = new PeerGroup { GroupId = group };
                foreach (HostID member in members)
                    record.Members.Add(member);
                return record;
            }
        }

        // The reliable UDP stream's snapshot for a peer, or null when the peer is unknown or its
        // stream has not started.
        public ReliableUdpStats GetReliableUdpStats(HostID peer)
        {
            lock (m_ClientLock)
            {
                RemotePeer record = FindPeer(peer);
                return record == null || record.Stream.Host == null ? null : record.Stream.Host.GetStats();
            }
        }

        public HostIdList GetGroupIds()
        {
            lock (m_ClientLock)
            {
                var list = new HostIdList();
                foreach (HostID group in m_Groups.Keys)
                    list.Add(group);
                return list;
            }
        }

        void ClearPeers()
        {
            CloseAllPeerSockets();
            m_Peers.Clear();
            m_Groups.Clear();
            m_GarbagePeers.Clear();
        }

        // ---- the server's notices ----

        void BindPeerHandlers()
        {
            m_S2CStub.GroupMemberJoin = (remote, context, group, member, customData, joinValue, key1, key2, firstFrame, pairId,
                                         allowDirect, localPort) =>
            {
                lock (m_ClientLock)
                    MemberJoined(group, member, customData, joinValue, key1, key2, firstFrame, pairId, allowDirect, localPort);
                return true;
            };
            m_S2CStub.GroupMemberJoinPlain = (remote, context, group, member, customData, joinValue, firstFrame, pairId,
                                              allowDirect, localPort) =>
            {
                lock (m_ClientLock)
                    MemberJoined(group, member, customData, joinValue, new ByteArray(), new ByteArray(), firstFrame, pairId,
                                 allowDirect, localPort);
                return true;
            };
            m_S2CStub.GroupMemberLeave = (remote, context, member, group) =>
            {
                lock (m_ClientLock)
                    MemberLeft(member, group);
                return true;
            };
            m_P2PStub.ReportDirectReceiveCount = (remote, context, count) =>
            {
                lock (m_ClientLock)
                {
                    RemotePeer peer = FindLivingPeer(remote);
                    if (peer != null)
                    {
                        peer.PeerReportedCount = count;
                        m_C2SProxy.ReportDirectDeliveryCounts(HostID.Server, RmiContext.InternalReliable, remote,
                                                              peer.DirectSendCount, count);
                    }
                }
                return true;
            };
            BindDirectHandlers();
        }

        void MemberJoined(HostID group, HostID member, ByteArray customData, int joinValue, ByteArray key1, ByteArray key2,
                          FrameNumber firstFrame, Guid pairId, bool allowDirect, int localPort)
        {
            if (m_State != ClientState.Connected)
                return;
            List<HostID> members = GroupMembers(group);
            if (members == null)
            {
                members = new List<HostID>();
                m_Groups.Add(group, members);
            }
            bool portBound = false;
            if (member != HostID.Server && member != m_LocalHostId)
            {
                RemotePeer peer = FindPeer(member);
                if (peer == null || peer.Garbage)
                {
                    if (peer == null)
                    {
                        peer = new RemotePeer(this, member);
                        m_Peers.Add(member, peer);
                    }
                    peer.Revive(NetClock.GetTimeMs(), m_Random.Next(256), m_Random.Next(256), m_Random.Next(2000),
                                m_Settings.DirectLinkMode == 1);
                    peer.PairId = pairId;
                    peer.AllowDirect = allowDirect;
                    m_GarbagePeers.Remove(member);
                    if (!KeyExchange.MakePeerKey(peer.Key, m_Settings, key1, key2))
                        ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, member, "the session keys of host " + (int)member
                                                                                        + " could not be imported"));
                    peer.Stream.Reset((int)firstFrame);
                    if (localPort != 0 && allowDirect)
                        portBound = PrepareUdpSocket(peer, localPort);
                }
                peer.Groups.Add(group);
            }
            if (!members.Contains(member))
                members.Add(member);
            m_C2SProxy.AckGroupMemberJoin(HostID.Server, RmiContext.InternalReliable, group, member, joinValue, portBound);
            EnqueueLocalEvent(new LocalEvent
            {
                Code = LocalEvent.MemberJoined, Member = member, Group = group, MemberCount = members.Count, Data = customData.Clone(),
            });
        }

        void MemberLeft(HostID member, HostID group)
        {
            Log("host " + (int)m_LocalHostId + ": " + (int)member + " left group " + (int)group);
            List<HostID> members = GroupMembers(group);
            if (members != null)
                members.Remove(member);
            RemotePeer peer = FindPeer(member);
            if (peer != null)
            {
                peer.Groups.Remove(group);
                if (!peer.Garbage && peer.Groups.Count == 0)
                {
                    m_C2SProxy.ReportDirectLinkLost(HostID.Server, RmiContext.InternalReliable, member, ErrorType.LeftAllGroups);
                    Log("host " + (int)member + " shares no group with host " + (int)m_LocalHostId + " any more");
                    RetirePeerSocket(peer, NetClock.GetTimeMs());
                    peer.Punch = null;
                    peer.SetRelayed(true, NetClock.GetTimeMs());
                    peer.Garbage = true;
                    m_GarbagePeers[member] = peer;
                }
                peer.PendingLeaveCount++;
            }
            if (member == m_LocalHostId)
                m_Groups.Remove(group);
            EnqueueLocalEvent(new LocalEvent
            {
                Code = LocalEvent.MemberLeft, Member = member, Group = group, MemberCount = members == null ? 0 : members.Count,
            });
        }

        void NoteLeaveDelivered(HostID member)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = FindPeer(member);
                if (peer != null && peer.PendingLeaveCount > 0)
                    peer.PendingLeaveCount--;
            }
        }

        // First step of the connected tick: garbage peers whose leave the application has seen
        // leave the pending list; their records stay until a notice revives them.
        void CollectGarbage()
        {
            CollectSockets(NetClock.GetTimeMs());
            if (m_GarbagePeers.Count > 0)
                foreach (RemotePeer peer in new List<RemotePeer>(m_GarbagePeers.Values))
                    if (peer.PendingLeaveCount == 0)
                        m_GarbagePeers.Remove(peer.Host);
        }

        void PeerTick()
        {
            long now = NetClock.GetTimeMs();
            int punching = 0;
            foreach (RemotePeer peer in m_Peers.Values)
                if (!peer.Garbage)
                {
                    if (now - peer.LastReliableTick > m_CoalesceIntervalMs)
                    {
                        peer.Stream.Tick();
                        peer.LastReliableTick = now;
                    }
                    PeerClockPingTick(peer, now);
                    if (!m_PlatformFlag)
                        PeerRouteTick(peer, now);
                    if (peer.Punch != null)
                        punching++;
                }
            int n = Math.Max(1, punching);
            m_ProbeIntervalMs = NetConfig.PeerLinkTimeoutMs * n;
            m_PunchTimeLimitMs = NetConfig.PeerLinkTimeoutMs * NetConfig.PeerLinkTimeoutFactor * n;
        }

        void CompactPeerStreams()
        {
            foreach (RemotePeer peer in m_Peers.Values)
                if (peer.Stream.Host != null)
                    peer.Stream.Host.CompactStreams();
        }

        // ---- sending ----

        // A direct route if there is one; otherwise relayed: a reliable message takes the next
        // number of the peer's stream, an unreliable one is noted under the groups it was sent
        // to, or on its own, for the grouped relay form.
        bool SendToPeer(RemotePeer peer, SendFragments payload, SendOptions options, SortedSet<int> requested,
                        List<HostIdValuePair> relayed, RelayDestinations relayGroups, ref int directCount)
        {
            if (TrySendDirect(peer, payload, options, requested, relayGroups, ref directCount))
                return true;
            if (options.DeliveryKind == 1)
                relayed.Add(new HostIdValuePair(peer.Host, peer.Stream.Flush()));
            else if (options.RelayAllowed)
            {
                relayed.Add(new HostIdValuePair(peer.Host, 0));
                var matched = new HostIdList();
                foreach (HostID group in peer.Groups)
                    if (requested.Contains((int)group))
                        matched.Add(group);
                if (matched.Count > 0)
                    relayGroups.AddGroupMembers(matched, HostID.None);
                else
                    relayGroups.AddDirect(peer.Host);
            }
            if (options.TriggerDirectP2P && !peer.RelayOnly)
                peer.TrafficSeen = true;
            return true;
        }

        bool RelayThroughServer(List<HostIdValuePair> peers, RelayDestinations relayGroups, SendFragments payload,
                                SendOptions options)
        {
            SendOptions internalOptions = options.Clone();
            internalOptions.InternalUse = true;
            var header = new Message();
            if (options.DeliveryKind == 1)
            {
                var framed = new SendFragments();
                TcpSocket.WriteFrame(payload, framed, new Message(), SimpleMode);
                var list = new GrowableArray<HostIdValuePair>();
                foreach (HostIdValuePair pair in peers)
                    list.Add(pair);
                header.WriteByte((byte)ReliableRelay);
                header.WriteHostIdValueList(list);
                header.WriteScalarInt32(framed.TotalLength);
                var message = new SendFragments(header);
                message.AddFragments(framed);
                SendToServer(1, message, internalOptions);
                return true;
            }
            // The grouped form names each group once instead of every member: used only where
            // it is shorter than the plain list of peers.
            bool grouped = NetConfig.SkipRelayCheck || relayGroups.TotalCount + 1 < peers.Count;
            header.WriteByte((byte)(grouped ? UnreliableGroupRelay : UnreliableRelay));
            header.WriteByte((byte)options.Priority);
            header.WriteScalarInt64(options.UniqueId);
            if (grouped)
            {
                header.WriteHostIdList(relayGroups.Direct);
                header.WriteScalarInt32(relayGroups.Groups.Count);
                foreach (KeyValuePair<HostID, HostIdList> group in relayGroups.Groups)
                {
                    header.WriteHostID(group.Key);
                    header.WriteHostIdList(group.Value);
                }
            }
            else
            {
                var hosts = new HostIdList();
                foreach (HostIdValuePair pair in peers)
                    hosts.Add(pair.Host);
                header.WriteHostIdList(hosts);
            }
            header.WriteScalarInt32(payload.TotalLength);
            var unreliable = new SendFragments(header);
            unreliable.AddFragments(payload);
            SendToServer(0, unreliable, internalOptions);
            return true;
        }

        // ---- receiving ----

        bool DispatchPeerType(ReceivedMessage r, MessageType type, int depth)
        {
            Message message = r.Message;
            HostID from;
            switch (type)
            {
                case RelayedFrame:
                case RelayedFrameFromServer:
                {
                    int number;
                    byte[] data;
                    if (!message.ReadHostID(out from) || !message.ReadInt32(out number) || !ReadRelayedBytes(message, out data))
                    {
                        message.SetReadPosition(message.Length);
                        return true;
                    }
                    RemotePeer peer = FindLivingPeer(from);
                    if (peer == null || peer.Stream.Broken || peer.Stream.Host == null)
                        return true;
                    var frame = new ReliableUdpFrame { Kind = ReliableUdpFrame.DataKind, Number = number, Data = ByteArray.FromArray(data) };
                    var output = new List<ReceivedMessage>();
                    int errorCode;
                    if (!peer.Stream.ReceiveFrame(frame, output, out errorCode) && errorCode != 0)
                        ReportError(ErrorInfo.Create((ErrorType)errorCode, from, "the reliable stream of host " + (int)from + " is broken"));
                    foreach (ReceivedMessage inner in output)
                    {
                        inner.Relayed = true;
                        inner.Message.SetReadPosition(0);
                        DispatchMessage(inner, depth + 1);
                    }
                    return true;
                }
                case RelayedMessage:
                {
                    byte[] data;
                    if (!message.ReadHostID(out from) || !ReadRelayedBytes(message, out data))
                    {
                        message.SetReadPosition(message.Length);
                        return true;
                    }
                    if (FindLivingPeer(from) == null)
                        return true;
                    var inner = new ReceivedMessage(new Message(ByteArray.FromArray(data)), from);
                    inner.Relayed = true;
                    DispatchMessage(inner, depth + 1);
                    return true;
                }
                case ForwardRequest:
                {
                    byte priority, reliability;
                    HostIdList hosts;
                    ByteArray payload;
                    if (!message.ReadByte(out priority) || !message.ReadByte(out reliability) || !message.ReadHostIdList(out hosts)
                        || !message.ReadByteArray(out payload))
                    {
                        message.SetReadPosition(message.Length);
                        return true;
                    }
                    var forwarded = new Message();
                    forwarded.WriteByte((byte)Forwarded);
                    forwarded.WriteByteArray(payload);
                    for (int i = 0; i < hosts.Count; i++)
                    {
                        if (hosts[i] == m_LocalHostId)
                            continue;
                        RemotePeer peer = FindLivingPeer(hosts[i]);
                        if (peer != null && !peer.Relayed && peer.UdpSocket != null)
                            SendOnPeerLink(peer, new SendFragments(forwarded), new SendOptions(priority, true));
                    }
                    DispatchForwardedPayload(payload, HostID.Server, depth);
                    return true;
                }
                // Nothing in a forwarded message shows that the server wrote it, so it counts as
                // the message of the peer that forwarded it, never as the server's.
                case Forwarded:
                {
                    ByteArray payload;
                    if (!message.ReadByteArray(out payload))
                    {
                        message.SetReadPosition(message.Length);
                        return true;
                    }
                    if (r.Sender != HostID.Server && FindLivingPeer(r.Sender) != null)
                        DispatchForwardedPayload(payload, r.Sender, depth);
                    return true;
                }
                default:
                    return DispatchDirectType(r, type, depth) || DispatchPing(r, type);
            }
        }

        // A forwarded message, relayed, from the server (the request) or from the forwarding peer.
        void DispatchForwardedPayload(ByteArray payload, HostID sender, int depth)
        {
            var inner = new ReceivedMessage(new Message(ByteArray.FromArray(payload.ToArray())), sender);
            inner.Relayed = true;
            DispatchMessage(inner, depth + 1);
        }

        static bool ReadRelayedBytes(Message message, out byte[] data)
        {
            data = null;
            long length;
            return message.ReadScalarInt64(out length) && length >= 0 && length < NetConfig.MessageMaxLength
                && message.ReadBytes((int)length, out data);
        }
    }
}
