using System;
using System.Collections.Generic;
using System.Net.Sockets;
using System.Threading;

namespace KorvaNet
{
    // The worker step, the receive paths, the dispatcher and PumpEvents. Everything that only
    // changes the library's state runs where the bytes arrive, under the client lock; whatever
    // runs application code is queued and runs in PumpEvents, outside the lock.
    public partial class NetClient
    {
        readonly AutoResetEvent m_WakeEvent = new AutoResetEvent(false);
        readonly Queue<Message> m_LoopbackQueue = new Queue<Message>();
        readonly Queue<ReceivedMessage> m_ReceiveQueue = new Queue<ReceivedMessage>();
        readonly Queue<UserWorkItem> m_UserWorkQueue = new Queue<UserWorkItem>();
        readonly Queue<UserWorkItem> m_PostponedQueue = new Queue<UserWorkItem>();
        bool m_HoldRequested;
        bool m_PostponeRequested;
        long m_LastPumpTime;
        long m_LastReliableUdpTick;
        long m_LastServerReceiveTime;
        NetClientStats m_Stats = new NetClientStats();
        AsyncCallback m_TcpReceiveDone;
        AsyncCallback m_TcpSendDone;

        const long PumpSilenceWarningMs = 30000;
        const long ReliableUdpTickMs = 1200;
        const int MaxDispatchDepth = 4;     // wrappers inside wrappers

        // ---- the worker step ----

        void WorkerStep()
        {
            lock (m_ClientLock)
            {
                if (m_UseWorkerThread)
                {
                    StateStep();
                    return;
                }
                if (!m_WakeEvent.WaitOne(NetConfig.WorkerSleepMs))
                    StateStep();
                FlushSends();
            }
        }

        void StateStep()
        {
            switch (m_State)
            {
                case ClientState.StartTcpConnect: StepStartTcpConnect(); break;
                case ClientState.TcpConnecting: StepTcpConnecting(); break;
                case ClientState.TcpConnected: StepTcpConnected(); break;
                case ClientState.Connected: ConnectedTick(); break;
                case ClientState.Disconnecting: StepDisconnecting(); break;
                default: return;
            }
            if (m_State == ClientState.Disconnected)
                return;
            MaintenanceTick();
            long now = NetClock.GetTimeMs();
            if (now - m_LastReliableUdpTick > ReliableUdpTickMs)
            {
                CompactPeerStreams();
                m_LastReliableUdpTick = now;
            }
            if (m_SendFlushTimer.IsDue(now))
                FlushSends();
            // The socket turns non-blocking when its connect completes; it is read from then on.
            if (m_ReceivePollTimer.IsDue(now) && m_State == ClientState.Connected)
            {
                if (!m_AsyncIo)
                    PollTcp();
                // Datagrams are read by polling in both I/O modes.
                PollUdpSockets();
            }
        }

        void ConnectedTick()
        {
            CollectGarbage();
            long now = NetClock.GetTimeMs();
            if (m_LastPumpTime >= 0 && now - m_LastPumpTime > PumpSilenceWarningMs)
            {
                Log("PumpEvents has not been called for 30 s by host " + (int)m_LocalHostId);
                m_LastPumpTime = -1;
            }
            if (now - m_LastServerReceiveTime > m_Settings.TimeoutMs && (m_ServerUdpLink == null || !m_ServerUdpLink.InUse)
                && !ServerBytesWaiting())
            {
                Log("the server was silent since " + m_LastServerReceiveTime + " (now " + now + ")");
                CloseWithError(ErrorType.ServerTimeout, SilenceDetail, "no bytes from the server since " + m_LastServerReceiveTime);
                SetClientState(ClientState.Disconnecting);
                return;
            }
            if (m_State != ClientState.Connected)
                return;     // the read found the connection ended
            // A server that answers but never completes the handshake (its replies damaged on the
            // way) would keep the connection in it for good.
            long handshakeLimit = Math.Min(NetConfig.HandshakeTimeoutMs, m_Settings.TimeoutMs);
            if (m_LocalHostId == HostID.None && now - m_HandshakeStartTime > handshakeLimit)
            {
                FailHandshake(ErrorType.ServerTimeout, "the server did not complete the handshake within " + handshakeLimit + " ms");
                return;
            }
            PeerTick();
            ServerUdpSetupTick(now);
            ServerUdpKeepAliveTick(now);
            if (m_LocalHostId != HostID.None && m_KeepAliveTimer.IsDue(now))
                m_C2SProxy.ServerLinkPing(HostID.Server, RmiContext.InternalReliable, (double)(float)m_AppValue, (int)now);
            ServerTimePingTick(now);
            PeerPingTick(now);
            ReportTick(now);
            LoopbackStep();
        }

        // A polled socket is read after the state step: a worker that was not scheduled for a
        // while reads what arrived meanwhile before it takes the server for silent.
        bool ServerBytesWaiting()
        {
            if (m_AsyncIo || m_Tcp == null)
                return false;
            long before = m_LastServerReceiveTime;
            PollTcp();
            return m_LastServerReceiveTime != before || m_State != ClientState.Connected;
        }

        void LoopbackStep()
        {
            while (true)
            {
                if (m_GracefulCloseStart > 0 && NetClock.GetTimeMs() - m_GracefulCloseStart > m_GracefulCloseTimeout)
                {
                    SetClientState(ClientState.Disconnecting);
                    return;
                }
                if (m_LoopbackQueue.Count == 0)
                    return;
                Message message = m_LoopbackQueue.Dequeue();
                message.SetReadPosition(0);
                m_ReceiveQueue.Enqueue(new ReceivedMessage(message, m_LocalHostId));
                DrainReceiveQueue();
                if (m_State == ClientState.Disconnecting)
                    return;
            }
        }

        // ---- TCP ----

        void PollTcp()
        {
            TcpSocket tcp = m_Tcp;
            while (tcp != null && !tcp.Closed && tcp == m_Tcp && m_State < ClientState.Disconnecting)
            {
                SocketError error;
                int n;
                try
                {
                    n = tcp.Socket.Receive(tcp.ReceiveBuffer, 0, tcp.ReceiveBuffer.Length, SocketFlags.None, out error);
                }
                catch (ObjectDisposedException)
                {
                    TcpReceiveError(10101);
                    return;
                }
                if (error == SocketError.Interrupted)
                    continue;
                if (error == SocketError.WouldBlock || error == SocketError.IOPending || error == SocketError.NoBufferSpaceAvailable
                    || error == SocketError.TryAgain)
                    return;
                if (error != SocketError.Success)
                {
                    TcpReceiveError((int)error);
                    return;
                }
                if (n <= 0)
                {
                    TcpReceiveError(10101);
                    return;
                }
                TakeTcpBytes(tcp, n);
            }
        }

        void TcpReceiveError(int code)
        {
            ErrorType type = m_GracefulCloseStart != 0 ? ErrorType.ServerTimeout : ErrorType.DisconnectFromRemote;
            CloseWithError(type, TcpLostDetail, "the TCP connection ended (" + code + ")");
            SetClientState(ClientState.Disconnecting);
        }

        void OnTcpReceiveDone(IAsyncResult result)
        {
            var tcp = result.AsyncState as TcpSocket;
            if (tcp == null)
                return;
            lock (m_ClientLock)
            {
                tcp.ReceiveIssued = false;
                if (tcp.Closed || tcp != m_Tcp)
                    return;
                int n = 0;
                string text = "";
                try
                {
                    n = tcp.Socket.EndReceive(result);
                }
                catch (SocketException error)
                {
                    text = error.Message + " (" + error.ErrorCode + ")";
                }
                catch (Exception error)
                {
                    text = error.Message;
                }
                if (n <= 0)
                {
                    CloseWithError(ErrorType.DisconnectFromRemote, TcpLostDetail, "the TCP receive ended: " + text);
                    SetClientState(ClientState.Disconnecting);
                    return;
                }
                TakeTcpBytes(tcp, n);
                if (m_State < ClientState.Disconnecting && tcp == m_Tcp)
                {
                    int code = tcp.IssueReceive(m_TcpReceiveDone);
                    if (code != 0)
                    {
                        CloseWithError(ErrorType.TcpConnectFailure, ReceiveRestartDetail, "the TCP receive could not restart: " + code);
                        SetClientState(ClientState.Disconnecting);
                    }
                }
            }
        }

        void OnTcpSendDone(IAsyncResult result)
        {
            var tcp = result.AsyncState as TcpSocket;
            if (tcp == null)
                return;
            lock (m_ClientLock)
            {
                tcp.SendIssued = false;
                int n;
                try
                {
                    n = tcp.Socket.EndSend(result);
                }
                catch (Exception)
                {
                    n = -1;
                }
                if (n < 0)
                {
                    if (tcp == m_Tcp)
                        CloseWithError(ErrorType.DisconnectFromRemote, TcpLostDetail, "a TCP send failed");
                    tcp.Close();
                    return;
                }
                if (n > 0)
                {
                    tcp.SendQueue.PopBytes(n);
                    m_Stats.TcpBytesSent += n;
                }
                if (tcp == m_Tcp)
                    tcp.IssueSend(NetClock.GetTimeMs(), m_TcpSendDone);
            }
        }

        void TakeTcpBytes(TcpSocket tcp, int n)
        {
            m_LastServerReceiveTime = NetClock.GetTimeMs();
            tcp.ReceivedBytes.PushBack(tcp.ReceiveBuffer, n);
            m_Stats.TcpBytesReceived += n;
            var frames = new List<ReceivedMessage>();
            int errorCode;
            int skipped;
            int count = TcpSocket.ExtractFrames(tcp.ReceivedBytes, frames, HostID.Server, ServerFrameLimit, out errorCode, SimpleMode,
                                                out skipped);
            // Damaged bytes lose whatever frame they held: said, since a reply that never comes
            // follows from them.
            if (skipped > 0)
                ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, HostID.Server,
                    skipped + " bytes of the server's stream were no frame and were skipped"));
            foreach (ReceivedMessage frame in frames)
                m_ReceiveQueue.Enqueue(frame);
            if (count < 0)
            {
                ReportError(ErrorInfo.Create((ErrorType)errorCode, HostID.Server, "the server's byte stream is broken"));
                tcp.Close();
                CloseWithError(ErrorType.DisconnectFromRemote, (ErrorType)errorCode, "the server's byte stream is broken");
                SetClientState(ClientState.Disconnecting);
            }
            DrainReceiveQueue();
        }

        void DrainReceiveQueue()
        {
            while (m_ReceiveQueue.Count > 0)
                DispatchMessage(m_ReceiveQueue.Dequeue(), 0);
        }

        // ---- the dispatcher ----

        // Types only the server may send; a message of one of these is taken only from the
        // server's TCP connection or its verified UDP address (sender 1).
        static bool IsServerOnly(MessageType type)
        {
            switch ((int)type)
            {
                case 4: case 5: case 7: case 9: case 10: case 11: case 12: case 14: case 16: case 18:
                case 25: case 26: case 27: case 30: case 36:
                    return true;
                default:
                    return false;
            }
        }

        bool DispatchMessage(ReceivedMessage r, int depth)
        {
            Message message = r.Message;
            int start = message.ReadPosition;
            byte typeByte;
            if (!message.ReadByte(out typeByte))
            {
                message.SetReadPosition(start);
                return false;
            }
            var type = (MessageType)typeByte;
            bool handled;
            if (IsServerOnly(type) && r.Sender != HostID.Server)
                handled = true;     // consumed without effect; reported below when it has bytes
            else
                handled = DispatchByType(r, type, depth);

            // An RMI queued for the application is used up; one an internal stub took is checked too.
            if (handled && message.ReadPosition != message.Length && !KeyExchange.IsEncryptedEnvelope(type)
                && type != MessageType.Compressed)
                ReportError(ErrorInfo.Create(ErrorType.InvalidMessage, r.Sender,
                    "message type " + typeByte + " left " + (message.Length - message.ReadPosition) + " bytes unread",
                    ByteArray.FromArray(message.Buffer.ToArray())));
            if (!handled)
                message.SetReadPosition(start);
            return handled;
        }

        bool DispatchByType(ReceivedMessage r, MessageType type, int depth)
        {
            Message message = r.Message;
            switch (type)
            {
                case MessageType.Rmi:
                case MessageType.UserMessage:
                    return DispatchRmiOrUserMessage(r, type);
                case MessageType.ConnectRefused:
                case MessageType.JoinRefused:
                    OnRefused(type);
                    return true;
                case MessageType.ServerHello: OnServerHello(message); return true;
                case MessageType.KeysAccepted: OnKeysAccepted(message); return true;
                case MessageType.JoinRejected: OnJoinRejected(message); return true;
                case MessageType.JoinAccepted: OnJoinAccepted(message); return true;
                case MessageType.ServerTimePong: OnServerTimePong(message); return true;
                case (MessageType)31:
                case (MessageType)51:
                    message.SetReadPosition(message.Length);
                    return true;
                case MessageType.ReliableBlockEnvelope:
                case MessageType.ReliableStreamEnvelope:
                case MessageType.UnreliableBlockEnvelope:
                case MessageType.UnreliableStreamEnvelope:
                case MessageType.Compressed:
                    return DispatchWrapped(r, type, depth);
                default:
                    return DispatchUdpType(r, type) || DispatchPeerType(r, type, depth);
            }
        }

        bool DispatchWrapped(ReceivedMessage r, MessageType type, int depth)
        {
            if (depth >= MaxDispatchDepth)
                return false;
            var inner = new Message();
            var opened = new ReceivedMessage(inner, r.Sender);
            opened.Relayed = r.Relayed;
            opened.RemoteAddress = r.RemoteAddress;
            opened.EncryptionMode = r.EncryptionMode;
            opened.WasCompressed = r.WasCompressed;
            bool ok = type == MessageType.Compressed ? Decompress(r, inner) : Decrypt(type, r, inner);
            if (!ok)
                return false;
            r.Message.SetReadPosition(r.Message.Length);
            opened.EncryptionMode = r.EncryptionMode;
            opened.WasCompressed = r.WasCompressed || type == MessageType.Compressed;
            return DispatchMessage(opened, depth + 1);
        }

        bool DispatchRmiOrUserMessage(ReceivedMessage r, MessageType type)
        {
            Message message = r.Message;
            RemotePeer fromPeer = r.Sender == HostID.Server ? null : FindLivingPeer(r.Sender);
            if (fromPeer != null)
            {
                fromPeer.MarkTrafficUnlessRelayOnly();
                if (!r.Relayed && r.RemoteAddress != null)
                    fromPeer.DirectReceiveCount++;
            }
            int afterType = message.ReadPosition;
            if (type == MessageType.Rmi)
            {
                if (m_S2CStub.DispatchCall(r, GetHostUserObject(r.Sender)))
                    return true;
                message.SetReadPosition(afterType);
                if (m_P2PStub.DispatchCall(r, GetHostUserObject(r.Sender)))
                    return true;
                message.SetReadPosition(afterType);
            }
            var copy = new Message();
            copy.AppendBytes(message.RemainingBytes());
            var item = new ReceivedMessage(copy, r.Sender);
            item.RemoteAddress = r.RemoteAddress;
            item.Relayed = r.Relayed;
            item.EncryptionMode = r.EncryptionMode;
            item.WasCompressed = r.WasCompressed;
            m_UserWorkQueue.Enqueue(new UserWorkItem
            {
                Kind = type == MessageType.Rmi ? UserWorkItem.RmiKind : UserWorkItem.UserMessageKind,
                Received = item,
            });
            // Queued for the application: the message is used up.
            message.SetReadPosition(message.Length);
            return true;
        }

        void EnqueueLocalEvent(LocalEvent e)
        {
            lock (m_ClientLock)
                m_UserWorkQueue.Enqueue(new UserWorkItem { Kind = UserWorkItem.EventKind, Event = e });
        }

        public override void ReportError(ErrorInfo info)
        {
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.Error, Info = info });
        }

        public override void ReportWarning(ErrorInfo info)
        {
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.Warning, Info = info });
        }

        // ---- PumpEvents ----

        public void HoldRemainingItems() { m_HoldRequested = true; }
        public void DeferCurrentItem() { m_PostponeRequested = true; }

        public PumpResult PumpEvents()
        {
            var result = new PumpResult();
            if (!m_UseWorkerThread)
                WorkerStep();
            if (m_LastPumpTime != -1)
                m_LastPumpTime = NetClock.GetTimeMs();
            lock (m_ClientLock)
                while (m_PostponedQueue.Count > 0)
                    m_UserWorkQueue.Enqueue(m_PostponedQueue.Dequeue());
            while (true)
            {
                UserWorkItem item;
                lock (m_ClientLock)
                {
                    if (m_UserWorkQueue.Count == 0)
                        break;
                    item = m_UserWorkQueue.Dequeue();
                }
                m_HoldRequested = false;
                m_PostponeRequested = false;
                Deliver(item, result);
                if (m_PostponeRequested)
                {
                    if (item.Received != null)
                        item.Received.Message.SetReadPosition(0);
                    lock (m_ClientLock)
                        m_PostponedQueue.Enqueue(item);
                }
                if (m_HoldRequested)
                    break;
            }
            return result;
        }

        void Deliver(UserWorkItem item, PumpResult result)
        {
            HostID sender = item.Kind == UserWorkItem.EventKind ? m_LocalHostId : item.Received.Sender;
            try
            {
                switch (item.Kind)
                {
                    case UserWorkItem.RmiKind: DeliverRmi(item.Received, result); break;
                    case UserWorkItem.UserMessageKind: DeliverUserMessage(item.Received, result); break;
                    default: DeliverEvent(item.Event, result); break;
                }
            }
            catch (ThreadAbortException)
            {
                throw;
            }
            catch (Exception error)
            {
                ExceptionHandler handler = ExceptionCaught;
                if (handler != null)
                    handler(sender, error);
            }
        }

        void DeliverRmi(ReceivedMessage received, PumpResult result)
        {
            Message message = received.Message;
            message.SetReadPosition(0);
            RmiID id;
            if (!message.ReadRmiID(out id))
                return;
            object userObject = GetHostUserObject(received.Sender);
            bool taken = false;
            foreach (RmiStub stub in new List<RmiStub>(Stubs))
            {
                message.SetReadPosition(0);
                bool took;
                try
                {
                    took = stub.DispatchCall(received, userObject);
                }
                catch (ThreadAbortException)
                {
                    throw;
                }
                catch (Exception error)
                {
                    ExceptionHandler handler = ExceptionCaught;
                    if (handler != null)
                        handler(received.Sender, error);
                    continue;
                }
                if (took)
                {
                    taken = true;
                    if (stub != m_S2CStub && stub != m_P2PStub)
                        result.ProcessedMessageCount++;
                }
            }
            if (!taken)
            {
                message.SetReadPosition(0);
                RmiUnhandledHandler unhandled = RmiUnhandled;
                if (unhandled != null)
                {
                    result.ProcessedEventCount++;
                    unhandled(id);
                }
            }
        }

        void DeliverUserMessage(ReceivedMessage received, PumpResult result)
        {
            object userObject = GetHostUserObject(received.Sender);
            UserMessageHandler handler = UserMessageReceived;
            if (handler == null)
                return;
            var payload = ByteArray.FromArray(received.Message.RemainingBytes());
            var context = new RmiContext();
            context.SenderHostID = received.Sender;
            context.Relayed = received.Relayed;
            context.UserObject = userObject;
            context.EncryptionMode = received.EncryptionMode;
            context.CompressionMode = received.WasCompressed ? 1 : 0;
            result.ProcessedMessageCount++;
            handler(received.Sender, context, payload);
        }

        void DeliverEvent(LocalEvent e, PumpResult result)
        {
            switch (e.Code)
            {
                case LocalEvent.JoinSucceeded:
                    result.ProcessedEventCount++;
                    if (JoinCompleted != null)
                        JoinCompleted(new ErrorInfo(), e.Data != null && e.Data.Count > 0 ? e.Data.Clone() : null);
                    break;
                case LocalEvent.JoinFailed:
                    result.ProcessedEventCount++;
                    if (JoinCompleted != null)
                        JoinCompleted(e.Info, e.Data);
                    break;
                case LocalEvent.ServerLeft:
                    result.ProcessedEventCount++;
                    if (ServerLeft != null)
                        ServerLeft(e.Info);
                    break;
                case LocalEvent.MemberJoined:
                    result.ProcessedEventCount++;
                    if (GroupMemberJoined != null)
                        GroupMemberJoined(e.Member, e.Group, e.MemberCount, e.Data);
                    break;
                case LocalEvent.MemberLeft:
                    result.ProcessedEventCount++;
                    try
                    {
                        if (GroupMemberLeft != null)
                            GroupMemberLeft(e.Member, e.Group, e.MemberCount);
                    }
                    finally
                    {
                        NoteLeaveDelivered(e.Member);
                    }
                    break;
                case LocalEvent.PeerRouteUp:
                    result.ProcessedEventCount++;
                    if (PeerRouteChanged != null)
                        PeerRouteChanged(e.Info.Remote, ErrorType.Ok);
                    break;
                case LocalEvent.PeerRouteFailed:
                    result.ProcessedEventCount++;
                    if (PeerRouteChanged != null)
                        PeerRouteChanged(e.Info.Remote, e.Info.Type);
                    break;
                case LocalEvent.ServerUdpChanged:
                    result.ProcessedEventCount++;
                    if (ServerUdpChanged != null)
                        ServerUdpChanged(e.Info.Type);
                    break;
                case LocalEvent.ServerTimeSynced:
                    result.ProcessedEventCount++;
                    if (ServerTimeSynced != null)
                        ServerTimeSynced();
                    break;
                case LocalEvent.Error:
                    result.ProcessedEventCount++;
                    if (ErrorReported != null)
                        ErrorReported(e.Info);
                    break;
                case LocalEvent.Warning:
                    result.ProcessedEventCount++;
                    if (WarningReported != null)
                        WarningReported(e.Info);
                    break;
            }
        }

        // ---- the application's handlers ----

        public JoinCompletedHandler JoinCompleted { get; set; }
        public ServerLeftHandler ServerLeft { get; set; }
        public GroupMemberJoinedHandler GroupMemberJoined { get; set; }
        public GroupMemberLeftHandler GroupMemberLeft { get; set; }
        public PeerRouteChangedHandler PeerRouteChanged { get; set; }
        public ServerUdpChangedHandler ServerUdpChanged { get; set; }
        public ServerTimeSyncedHandler ServerTimeSynced { get; set; }
    }
}
