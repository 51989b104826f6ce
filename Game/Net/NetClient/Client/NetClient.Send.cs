using System.Collections.Generic;

namespace KorvaNet
{
    // The send path: the host table, the key and serial services of the envelope stage, the
    // routing of one prepared message to the client itself, the server and the peers, and the
    // tick and flush that move queued bytes onto the sockets.
    public partial class NetClient
    {
        ushort m_ServerSendSerial, m_ServerReceiveSerial, m_SelfSendSerial, m_SelfReceiveSerial;
        object m_LocalUserObject;
        long m_LastCoalesceTime;

        public override bool Send(SendFragments fragments, SendOptions options, HostID[] remotes)
        {
            if (m_State == ClientState.Disconnected)
                return false;
            return CompressAndSend(fragments, options, remotes);
        }

        public bool SendUserMessage(HostID host, RmiContext context, ByteArray data)
        {
            return SendUserMessage(new[] { host }, context, data);
        }

        // ---- the host table ----

        enum HostKind { None, Server, Self, Peer }

        HostKind KindOf(HostID id)
        {
            if (id == HostID.Server)
                return HostKind.Server;
            if (id == HostID.None)
                return HostKind.None;
            if (id == m_LocalHostId)
                return HostKind.Self;
            return FindLivingPeer(id) != null ? HostKind.Peer : HostKind.None;
        }

        // The individual hosts a list stands for (groups expanded), ascending, each once.
        public override HostID[] ExpandHostIds(HostID[] remotes)
        {
            lock (m_ClientLock)
            {
                var hosts = new SortedSet<int>();
                foreach (HostID id in remotes)
                {
                    if (id == HostID.None)
                        continue;
                    List<HostID> members = GroupMembers(id);
                    if (members != null)
                    {
                        foreach (HostID member in members)
                            if (KindOf(member) != HostKind.None)
                                hosts.Add((int)member);
                    }
                    else if (KindOf(id) != HostKind.None)
                        hosts.Add((int)id);
                }
                var result = new HostID[hosts.Count];
                int i = 0;
                foreach (int id in hosts)
                    result[i++] = (HostID)id;
                return result;
            }
        }

        public object GetHostUserObject(HostID id)
        {
            lock (m_ClientLock)
            {
                if (id == HostID.Server)
                    return m_ServerHost.UserObject;
                if (id != HostID.None && id == m_LocalHostId)
                    return m_LocalUserObject;
                RemotePeer peer = FindPeer(id);
                return peer == null ? null : peer.UserObject;
            }
        }

        public bool SetHostUserObject(HostID id, object userObject)
        {
            lock (m_ClientLock)
            {
                if (id == HostID.Server)
                    m_ServerHost.UserObject = userObject;
                else if (id != HostID.None && id == m_LocalHostId)
                    m_LocalUserObject = userObject;
                else
                {
                    RemotePeer peer = FindPeer(id);
                    if (peer == null)
                        return false;
                    peer.UserObject = userObject;
                }
                return true;
            }
        }

        // ---- keys and serial numbers for the envelope stage ----

        bool HasConnection { get { return m_Tcp != null && m_LocalHostId != HostID.None; } }

        public override SessionKey GetSessionKey(HostID host, out string text, out bool notReady)
        {
            lock (m_ClientLock)
            {
                text = "";
                notReady = false;
                if (!HasConnection)
                {
                    text = NotConnectedText;
                    return null;
                }
                SessionKey key = null;
                if (host == HostID.Server)
                    key = m_ToServerKey;
                else if (host == m_LocalHostId)
                    key = m_SelfKey;
                else
                {
                    RemotePeer peer = FindPeer(host);
                    if (peer != null)
                        key = peer.Key;
                }
                if (key == null)
                {
                    text = "no session key for host " + (int)host;
                    return null;
                }
                if (key.IsReady)
                    return key;
                notReady = true;
                text = "the session key of host " + (int)host + " is not ready";
                return null;
            }
        }

        delegate void SerialAction(ref ushort serial);

        bool WithSerial(HostID host, bool send, SerialAction action)
        {
            lock (m_ClientLock)
            {
                if (!HasConnection)
                    return false;
                if (host == HostID.Server)
                {
                    if (send) action(ref m_ServerSendSerial); else action(ref m_ServerReceiveSerial);
                    return true;
                }
                if (host == m_LocalHostId)
                {
                    if (send) action(ref m_SelfSendSerial); else action(ref m_SelfReceiveSerial);
                    return true;
                }
                RemotePeer peer = FindPeer(host);
                if (peer == null)
                    return false;
                if (send) action(ref peer.SendSerial); else action(ref peer.ReceiveSerial);
                return true;
            }
        }

        public override bool TakeSendSerial(HostID host, out ushort serial)
        {
            ushort taken = 0;
            bool ok = WithSerial(host, true, (ref ushort s) => { taken = s; s++; });
            serial = taken;
            return ok;
        }

        public override void ReturnSendSerial(HostID host)
        {
            WithSerial(host, true, (ref ushort s) => s--);
        }

        public override bool GetReceiveSerial(HostID host, out ushort serial)
        {
            ushort read = 0;
            bool ok = WithSerial(host, false, (ref ushort s) => read = s);
            serial = read;
            return ok;
        }

        public override bool AdvanceReceiveSerial(HostID host)
        {
            return WithSerial(host, false, (ref ushort s) => s++);
        }

        // ---- routing ----

        // True only when every destination was served: an unknown host, a failed socket or a
        // message nobody could take makes the send report failure.
        public override bool SendToHosts(SendFragments raw, SendFragments prepared, SendOptions options, HostID[] remotes)
        {
            lock (m_ClientLock)
            {
                if (!HasConnection)
                {
                    ReportError(ErrorInfo.Create(ErrorType.NotJoined, HostID.None, NotConnectedText));
                    return false;
                }
                SendFragments payload = prepared ?? raw;
                bool allServed = true;
                // The ids as asked (groups among them) and the hosts they stand for.
                var requested = new SortedSet<int>();
                var destinations = new SortedSet<int>();
                foreach (HostID id in remotes)
                {
                    requested.Add((int)id);
                    List<HostID> members = id == HostID.None ? null : GroupMembers(id);
                    if (members != null)
                    {
                        foreach (HostID member in members)
                            destinations.Add((int)member);
                    }
                    else
                        destinations.Add((int)id);
                }
                var relayed = new List<HostIdValuePair>();
                var relayGroups = new RelayDestinations();
                int directCount = 0;
                foreach (int id in destinations)
                {
                    var host = (HostID)id;
                    switch (KindOf(host))
                    {
                        case HostKind.Self:
                            if (options.DeliverToSelf)
                            {
                                var copy = new Message();
                                raw.CopyTo(copy);
                                m_LoopbackQueue.Enqueue(copy);
                            }
                            break;
                        case HostKind.Server:
                            SendToServer(options.DeliveryKind, payload, options);
                            break;
                        case HostKind.Peer:
                            if (!SendToPeer(FindLivingPeer(host), payload, options, requested, relayed, relayGroups, ref directCount))
                                allServed = false;
                            break;
                        default:
                            allServed = false;
                            break;
                    }
                }
                if (relayed.Count > 0 && !RelayThroughServer(relayed, relayGroups, payload, options))
                    allServed = false;
                return allServed;
            }
        }

        void SendToServer(int deliveryKind, SendFragments data, SendOptions options)
        {
            if (deliveryKind == 1)
            {
                m_Tcp.Send(data, new SendOptions(), SimpleMode);
                return;
            }
            RequestServerUdp();
            SendOverServerLink(data, options);
        }

        // A relayed reliable frame of a peer's stream, for the server to pass on.
        internal void SendRelayedFrame(SendFragments message, SendOptions options)
        {
            lock (m_ClientLock)
                if (m_Tcp != null)
                    SendToServer(options.DeliveryKind, message, options);
        }

        void RequestServerUdp()
        {
            if (HasServerUdpSocket || m_ServerUdpLink == null || m_ServerUdpLink.UdpRequested || m_Settings.UdpUsage > 1
                || m_UdpCreateFailed)
                return;
            m_ServerUdpLink.UdpRequested = true;
            m_C2SProxy.ServerUdpRequest(HostID.Server, RmiContext.InternalReliable);
        }

        // ---- the per-step tick and flush ----

        void MaintenanceTick()
        {
            long now = NetClock.GetTimeMs();
            if (m_MaintenanceTimer.IsDue(now))
            {
                TickUdpSockets(now);
                foreach (RemotePeer peer in m_Peers.Values)
                    if (!peer.Garbage)
                        peer.QueuedCount = peer.UdpSocket == null ? 0 : peer.UdpSocket.QueuedCount(peer.SendAddress);
                if (m_Tcp != null)
                    m_Tcp.UpdateStatistics(now);
            }
            if (now - m_LastCoalesceTime > m_CoalesceIntervalMs)
            {
                RebuildUdpReadyLists();
                m_LastCoalesceTime = now;
            }
        }

        void FlushSends()
        {
            long now = NetClock.GetTimeMs();
            if (m_Tcp != null)
            {
                if (m_AsyncIo)
                    m_Tcp.IssueSend(now, m_TcpSendDone);
                else
                {
                    long sent = 0;
                    m_Tcp.SendNow(now, ref sent);
                    m_Stats.TcpBytesSent += sent;
                }
            }
            FlushUdpSockets(now);
        }
    }
}
