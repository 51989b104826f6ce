using System;
using System.Net;
using System.Net.Sockets;

namespace KorvaNet
{
    // One IPv4 datagram socket of the client with its send queues and its reassembly board.
    // Every operation runs under the owner's lock.
    public class UdpSocket
    {
        readonly NetCore m_Owner;
        Socket m_Socket;
        readonly byte[] m_ReceiveBuffer = new byte[2 * NetConfig.UdpMtu];
        readonly UdpSendQueueSet m_SendQueues;
        readonly UdpPacketBuilder m_Builder = new UdpPacketBuilder();
        readonly UdpDefragBoard m_Reassembly = new UdpDefragBoard();
        readonly Random m_Random;
        bool m_Closed;
        short m_SavedTtl = -1;
        bool m_TtlChanged;

        public IPEndPoint LocalAddress = new IPEndPoint(IPAddress.Any, 0);
        // The socket's address as the server sees it.
        public IPEndPoint ExternalAddress = new IPEndPoint(IPAddress.Any, 0);
        public IPEndPoint LastSendTarget;
        public bool SendIssued;
        public bool ReceiveIssued;
        public long LastReceiveIssue;
        public long LastReceiveTime;
        public int SimulatedLossPercent;    // 0 = off; else the share of payloads dropped before queueing

        public UdpSocket(NetCore owner, long now, Action<IPEndPoint> rateCallback)
        {
            m_Owner = owner;
            m_SendQueues = new UdpSendQueueSet(rateCallback);
            m_Random = new Random((int)(now % int.MaxValue) ^ (int)owner.LocalHostId);
            LastReceiveIssue = now;
        }

        public Socket Socket { get { return m_Socket; } }
        public byte[] ReceiveBuffer { get { return m_ReceiveBuffer; } }
        public UdpSendQueueSet SendQueues { get { return m_SendQueues; } }
        public UdpDefragBoard Reassembly { get { return m_Reassembly; } }
        public bool IsClosed { get { return m_Socket == null || m_Closed; } }
        // Closed with nothing outstanding.
        public bool IsIdle { get { return IsClosed && !SendIssued && !ReceiveIssued; } }

        public bool CreateAndBind(bool blocking, IPEndPoint bindAddress)
        {
            try
            {
                m_Socket = new Socket(AddressFamily.InterNetwork, SocketType.Dgram, ProtocolType.Udp);
                m_Socket.SetSocketOption(SocketOptionLevel.Socket, SocketOptionName.ReuseAddress, false);
                m_Socket.Bind(bindAddress);
                if (!RefreshLocalAddress())
                    throw new NetException("the UDP socket has no usable local address");
                AddressUtil.ConfigureUdpSocket(blocking, m_Socket);
                m_Closed = false;
                return true;
            }
            catch (Exception)
            {
                if (m_Socket != null)
                    m_Socket.Close();
                m_Socket = null;
                return false;
            }
        }

        // Counts the Recreate calls.
        public int Generation { get; private set; }

        // A closed socket is made again on a fresh port of the TCP connection's local address
        // (its old port may have been taken since); false when that fails.
        public bool Recreate(IPAddress tcpLocal)
        {
            lock (m_Owner.GetLock())
            {
                if (!IsClosed)
                    throw new NetException("only a closed UDP socket can be made again");
                if (m_Socket != null)
                    m_Socket.Close();
                m_Socket = null;
                Generation++;
                return CreateAndBind(false, new IPEndPoint(tcpLocal ?? IPAddress.Any, 0));
            }
        }

        public bool RefreshLocalAddress()
        {
            var local = m_Socket.LocalEndPoint as IPEndPoint;
            if (local == null || local.AddressFamily != AddressFamily.InterNetwork)
                return false;
            if (local.Address.Equals(IPAddress.Any) || local.Address.Equals(IPAddress.Broadcast))
                return false;
            LocalAddress = local;
            return true;
        }

        // Returns true when the owner's worker should be woken.
        public bool Send(HostID remote, byte tag, IPEndPoint destination, SendFragments payload, long now, SendOptions options)
        {
            if (SimulatedLossPercent >= 1 && SimulatedLossPercent >= m_Random.Next(1, 101))
                return false;
            var frame = new SendFragments();
            TcpSocket.WriteFrame(payload, frame, new Message(), false);
            return m_SendQueues.Enqueue(remote, tag, destination, frame, now, options);
        }

        public bool SendMessage(HostID remote, byte tag, IPEndPoint destination, Message message, long now, SendOptions options)
        {
            return Send(remote, tag, destination, new SendFragments(message), now, options);
        }

        // Sends what the non-blocking socket takes now; a datagram that meets an error stays in
        // the builder for the next attempt.
        public void SendNow(long now, ref long datagrams, ref long bytes)
        {
            while (!IsClosed)
            {
                if (m_Builder.IsEmpty && (!m_SendQueues.NextPacket(m_Builder, now, false) || m_Builder.IsEmpty))
                    return;
                ApplyTtl(m_Builder.Ttl);
                LastSendTarget = m_Builder.Destination;
                SocketError error;
                int sent;
                try
                {
                    sent = m_Socket.SendTo(m_Builder.Data.Storage, 0, m_Builder.Data.Count, SocketFlags.None, m_Builder.Destination);
                    error = SocketError.Success;
                }
                catch (SocketException e)
                {
                    sent = 0;
                    error = e.SocketErrorCode;
                }
                RestoreTtl();
                if (error == SocketError.Interrupted)
                    continue;
                if (error != SocketError.Success || sent < 1)
                    return;
                m_Builder.Reset(null);
                datagrams++;
                bytes += sent;
            }
        }

        void ApplyTtl(short ttl)
        {
            if (ttl < 0)
                return;
            m_SavedTtl = m_Socket.Ttl;
            m_TtlChanged = true;
            m_Socket.Ttl = ttl;
        }

        public void RestoreTtl()
        {
            if (!m_TtlChanged || IsClosed)
                return;
            m_Socket.Ttl = m_SavedTtl;
            m_TtlChanged = false;
        }

        // One datagram without blocking into the receive buffer; 0 when none is waiting.
        public int ReceiveNow(out IPEndPoint from)
        {
            from = null;
            if (IsClosed || m_Socket.Available <= 0)
                return 0;
            EndPoint sender = new IPEndPoint(IPAddress.Any, 0);
            int n = m_Socket.ReceiveFrom(m_ReceiveBuffer, 0, m_ReceiveBuffer.Length, SocketFlags.None, ref sender);
            from = sender as IPEndPoint;
            return from == null ? 0 : n;
        }

        public void Tick(long now, int rateThreshold)
        {
            m_SendQueues.Tick(now, rateThreshold);
            m_Reassembly.Prune(now);
        }

        public int QueuedCount(IPEndPoint address)
        {
            return m_SendQueues.QueuedCount(address);
        }

        public void ClearAll()
        {
            m_SendQueues.ClearAll();
            m_Reassembly.Clear();
        }

        public void Close()
        {
            lock (m_Owner.GetLock())
            {
                if (m_Closed || m_Socket == null)
                    return;
                m_Closed = true;
                m_Socket.Close();
            }
        }
    }
}
