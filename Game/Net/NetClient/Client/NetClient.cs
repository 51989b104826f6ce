using System;
using System.Collections.Generic;
using System.Net;
using System.Net.Sockets;
using System.Threading;

namespace KorvaNet
{
    // The library's client: one connection to one game server. This file holds the object and
    // the life of a connection (connect, the state steps, the notices, disconnect and reset);
    // the handshake, the send path, the pump and the queries are the other NetClient files.
    // Locks, in nesting order: m_ConnectLock, m_ClientLock (re-entrant), m_ConnectJobLock.
    public partial class NetClient : NetCore, IDisposable
    {
        const string NotConnectedText = "the client has not joined a server";
        const string DefaultHost = "127.0.0.1";
        // Addresses that can never name a server.
        static readonly string[] ReservedAddresses = { "0.0.0.0", "255.255.255.255" };

        readonly object m_ClientLock = new object();
        readonly object m_ConnectLock = new object();
        readonly object m_ConnectJobLock = new object();

        ClientState m_State = ClientState.Disconnected;
        long m_StateEnterTime;
        int m_StateStepCount;
        bool m_StateWarningGiven;
        ConnectParams m_Params = new ConnectParams();
        TcpSocket m_Tcp;
        ServerSettings m_Settings = new ServerSettings();
        HostID m_LocalHostId = HostID.None;
        Guid m_ServerInstanceGuid = Guid.Empty;
        bool m_VerboseLog;
        bool m_NoticeGiven;
        int m_PlatformKind;
        bool m_PlatformFlag;
        bool m_AsyncIo;
        int m_InternalVersion = NetConfig.InternalVersion;
        long m_SendFlushIntervalMs = NetConfig.DefaultSendFlushIntervalMs;
        long m_TcpConnectStartTime;
        bool m_TcpConnectDone;
        int m_TcpConnectError;
        // The server's address as the connect resolved it (null until then), for the join-failed
        // notice: a server given by host name is reported at the address that was tried.
        IPAddress m_ServerAddress;
        long m_GracefulCloseStart;
        long m_GracefulCloseTimeout;
        bool m_Disposed;
        int m_ConnectCount;
        int m_DisconnectCount;
        SessionKey m_SelfKey = new SessionKey();
        SessionKey m_ToServerKey = new SessionKey();
        readonly List<ushort> m_UdpPortPool = new List<ushort>();
        readonly List<ushort> m_UdpPortsInUse = new List<ushort>();
        readonly ServerHost m_ServerHost;
        long m_CoalesceIntervalMs = NetConfig.CoalesceIntervalMs;

        IntervalTimer m_KeepAliveTimer;
        IntervalTimer m_MaintenanceTimer;
        IntervalTimer m_SendFlushTimer;
        IntervalTimer m_ReceivePollTimer;

        Thread m_WorkerThread;
        bool m_UseWorkerThread = true;
        volatile bool m_StopWorker;

        readonly ClientToServerProxy m_C2SProxy = new ClientToServerProxy();
        readonly PeerToPeerProxy m_P2PProxy = new PeerToPeerProxy();
        readonly ServerToClientStub m_S2CStub = new ServerToClientStub();
        readonly PeerToPeerStub m_P2PStub = new PeerToPeerStub();

        // The server's entry of the host table.
        class ServerHost
        {
            public object UserObject;
        }

        public NetClient()
        {
            NewTimers();
            m_ServerHost = new ServerHost();
            ResetLatencyValues();
            BindInternalHandlers();
            AddStub(m_S2CStub);
            AddStub(m_P2PStub);
            AddProxy(m_C2SProxy);
            AddProxy(m_P2PProxy);
        }

        void NewTimers()
        {
            m_KeepAliveTimer = NewTimer(60000);
            m_MaintenanceTimer = NewTimer(NetConfig.MaintenanceIntervalMs);
            m_SendFlushTimer = NewTimer(NetConfig.DefaultSendFlushIntervalMs);
            m_ReceivePollTimer = NewTimer(NetConfig.ReceivePollIntervalMs);
        }

        static IntervalTimer NewTimer(long intervalMs)
        {
            var timer = new IntervalTimer();
            timer.SetInterval(intervalMs);
            return timer;
        }

        // ---- NetCore ----

        public override HostID LocalHostId { get { return m_LocalHostId; } }
        public HostID GetLocalHostId() { return m_LocalHostId; }
        public override object GetLock() { return m_ClientLock; }
        public bool PlatformFlag { get { return m_PlatformFlag; } }
        public bool AsyncIoMode { get { return m_AsyncIo; } }
        public int ConnectCount { get { return m_ConnectCount; } }
        public int DisconnectCount { get { return m_DisconnectCount; } }

        // The longest frame the server's stream may carry: the server's announcement, never
        // more than the library's own limit.
        int ServerFrameLimit
        {
            get { return Math.Max(1, Math.Min(m_Settings.MaxMessageLength, NetConfig.MessageMaxLength)); }
        }

        internal int FrameLimit { get { return ServerFrameLimit; } }

        // ---- connect ----

        public bool Connect(ConnectParams param)
        {
            if (m_Disposed)
                throw new ObjectDisposedException("NetClient", "the client was disposed");
            if (param == null)
                throw new NetException("no connection parameters");
            lock (m_ConnectLock)
            {
                Interlocked.Increment(ref m_ConnectCount);
                lock (m_ClientLock)
                {
                    if (m_State != ClientState.Disconnected)
                        throw new NetException("Connect is refused in state " + m_State);
                    if (HasServerUdpSocket || m_ServerUdpLink != null)
                        throw new NetException("the previous connection is not cleaned up");
                    if (IsReservedAddress(param.ServerAddress) || param.ServerPort == 0 || param.ServerPort == 0xFFFF)
                        throw new NetException("the server address or port is not valid");

                    m_PlatformKind = PlatformCode.Get();
                    m_PlatformFlag = m_PlatformKind == 3 || m_PlatformKind == 5;
                    m_AsyncIo = param.IoMode == 1;
                    m_SendFlushIntervalMs = param.SendFlushIntervalMs > 0 ? param.SendFlushIntervalMs : NetConfig.DefaultSendFlushIntervalMs;

                    long now = NetClock.GetTimeMs();
                    m_MaintenanceTimer = NewTimer(NetConfig.MaintenanceIntervalMs);
                    m_MaintenanceTimer.Start(now);
                    m_SendFlushTimer = NewTimer(m_SendFlushIntervalMs);
                    m_SendFlushTimer.Start(now);
                    m_KeepAliveTimer = NewTimer(KeepAliveInterval(m_Settings));
                    m_KeepAliveTimer.Start(now);
                    m_UserWorkQueue.Clear();
                    m_PostponedQueue.Clear();
                    m_LastServerReceiveTime = now;
                    m_Stats = new NetClientStats();
                    m_LastPumpTime = now;
                    ResetLatencyValues();
                    m_LocalHostId = HostID.None;

                    m_UdpPortPool.Clear();
                    m_UdpPortsInUse.Clear();
                    m_CoalesceIntervalMs = param.RelaxedCoalesce ? NetConfig.RelaxedCoalesceIntervalMs : NetConfig.CoalesceIntervalMs;
                    for (int i = 0; i < param.LocalUdpPortPool.Count; i++)
                    {
                        ushort port = param.LocalUdpPortPool[i];
                        if (port == 0 || m_UdpPortPool.Contains(port))
                            throw new NetException("a local UDP port of the pool is 0 or repeated");
                        m_UdpPortPool.Add(port);
                    }

                    m_ServerSendSerial = m_ServerReceiveSerial = m_SelfSendSerial = m_SelfReceiveSerial = 0;
                    m_GracefulCloseStart = 0;
                    m_Handshake = HandshakeStage.None;
                    m_Tcp = new TcpSocket(this);
                    m_NoticeGiven = false;

                    m_Params = param.Clone();
                    SimpleMode = param.SimpleMode;
                    m_Params.ServerAddress = (param.ServerAddress ?? "").Trim();
                    if (m_Params.ServerAddress.Length == 0)
                        m_Params.ServerAddress = DefaultHost;

                    m_ServerUdpLink = new ServerUdpLink();
                    m_State = ClientState.StartTcpConnect;
                    if (m_UseWorkerThread)
                        StartWorker();
                }
            }
            return true;
        }

        static bool IsReservedAddress(string address)
        {
            string trimmed = (address ?? "").Trim();
            return Array.IndexOf(ReservedAddresses, trimmed) >= 0;
        }

        static long KeepAliveInterval(ServerSettings settings)
        {
            return Math.Max(1, (long)settings.TimeoutMs * 3 / 10);
        }

        void SetClientState(ClientState state)
        {
            if (state <= m_State)
                return;
            m_StateStepCount = 0;
            m_State = state;
            m_StateEnterTime = NetClock.GetTimeMs();
            m_StateWarningGiven = false;
        }

        // ---- the state steps ----

        void StepStartTcpConnect()
        {
            Log("connecting to " + m_Params.ServerAddress + ":" + m_Params.ServerPort);
            TcpSocket tcp = m_Tcp;
            m_TcpConnectStartTime = NetClock.GetTimeMs();
            lock (m_ConnectJobLock)
            {
                m_TcpConnectDone = false;
                m_TcpConnectError = 0;
                m_ServerAddress = null;
            }
            try
            {
                tcp.Socket.Bind(new IPEndPoint(IPAddress.Any, 0));
            }
            catch (SocketException error)
            {
                FailConnect(error.ErrorCode);
                return;
            }
            string address = m_Params.ServerAddress;
            int port = m_Params.ServerPort;
            ThreadPool.QueueUserWorkItem(state => TcpConnectJob(tcp, address, port));
            SetClientState(ClientState.TcpConnecting);
        }

        // A pool thread: the connect blocks here, never the pump, which polls the result. A
        // connect that outlives its time limit is ended by closing the socket.
        void TcpConnectJob(TcpSocket tcp, string address, int port)
        {
            int code = 0;
            try
            {
                IPAddress[] addresses = ServerAddresses(address);
                lock (m_ConnectJobLock)
                {
                    if (tcp == m_Tcp)
                        m_ServerAddress = addresses[0];
                }
                tcp.Socket.Connect(addresses, port);
            }
            catch (SocketException error)
            {
                code = error.ErrorCode;
                if (code == (int)SocketError.WouldBlock)
                    code = 0;
            }
            catch (Exception)
            {
                code = (int)SocketError.InvalidArgument;
            }
            lock (m_ConnectJobLock)
            {
                if (tcp != m_Tcp)
                    return;
                m_TcpConnectDone = true;
                m_TcpConnectError = code;
            }
        }

        // The IPv4 addresses of the server (the socket is IPv4): the address itself, or what its
        // host name resolves to.
        static IPAddress[] ServerAddresses(string address)
        {
            IPAddress parsed;
            if (IPAddress.TryParse(address, out parsed))
                return new[] { parsed };
            var found = new List<IPAddress>();
            foreach (IPAddress resolved in Dns.GetHostAddresses(address))
            {
                if (resolved.AddressFamily == AddressFamily.InterNetwork)
                    found.Add(resolved);
            }
            if (found.Count == 0)
                throw new SocketException((int)SocketError.HostNotFound);
            return found.ToArray();
        }

        void StepTcpConnecting()
        {
            if (NetClock.GetTimeMs() - m_TcpConnectStartTime > NetConfig.TcpConnectTimeoutMs)
            {
                FailConnect((int)SocketError.TimedOut);
                return;
            }
            bool done;
            int error;
            lock (m_ConnectJobLock)
            {
                done = m_TcpConnectDone;
                error = m_TcpConnectError;
            }
            if (!done)
                return;
            if (error != 0)
            {
                FailConnect(error);
                return;
            }
            try
            {
                m_Tcp.Socket.Blocking = m_AsyncIo;
                m_Tcp.RefreshLocalAddress();
                lock (m_ConnectJobLock)
                    m_ServerAddress = ((IPEndPoint)m_Tcp.Socket.RemoteEndPoint).Address;
            }
            catch (Exception)
            {
                FailConnect((int)SocketError.NotConnected);
                return;
            }
            SetClientState(ClientState.TcpConnected);
        }

        void FailConnect(int code)
        {
            NotifyJoinFailed(ErrorType.TcpConnectFailure, code, null, null);
            SetClientState(ClientState.Disconnecting);
        }

        void StepTcpConnected()
        {
            if (m_ServerUdpLink != null)
                m_ServerUdpLink.InUse = false;
            SendConnectStart();
            SetClientState(ClientState.Connected);
            if (m_AsyncIo)
            {
                int code = m_Tcp.IssueReceive(m_TcpReceiveDone);
                // A connect failure like any other: the failure notice carries the socket error.
                if (code != 0)
                    FailConnect(code);
            }
        }

        void StepDisconnecting()
        {
            m_StateStepCount++;
            if (m_StateStepCount == 1)
            {
                CloseServerUdp();
                if (m_Tcp != null)
                    m_Tcp.Close();
            }
            int reason = 0;
            if (!ServerUdpIdle())
                reason = 2;
            else if (m_Tcp != null && !(m_Tcp.Closed && !m_Tcp.SendIssued && !m_Tcp.ReceiveIssued))
                reason = 3;
            if (reason == 0)
            {
                ResetConnection(false);
                SetClientState(ClientState.Disconnected);
                return;
            }
            if (NetClock.GetTimeMs() - m_StateEnterTime > 5000 && !m_StateWarningGiven)
            {
                Log("the connection is still closing (reason " + reason + ")");
                m_StateWarningGiven = true;
            }
        }

        // ---- notices: at most one per connection ----

        // detail: the socket error of a failed TCP connection; detailType: the close's own detail.
        void NotifyJoinFailed(ErrorType type, int detail, string comment, ByteArray data, ErrorType detailType = ErrorType.Ok)
        {
            if (m_NoticeGiven)
                return;
            var info = new ConnectFailureInfo();
            info.Type = type;
            info.DetailType = detailType;
            info.Comment = comment ?? "";
            info.Remote = HostID.Server;
            IPAddress address;
            lock (m_ConnectJobLock)
                address = m_ServerAddress;
            if (address == null && !IPAddress.TryParse(m_Params.ServerAddress, out address))
                address = IPAddress.Any;
            info.RemoteEndPoint = new IPEndPoint(address, m_Params.ServerPort);
            info.SocketError = (SocketError)detail;
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.JoinFailed, Info = info, Data = data });
            m_NoticeGiven = true;
        }

        void NotifyJoinFailedWith(ErrorInfo info)
        {
            if (m_NoticeGiven)
                return;
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.JoinFailed, Info = info, Data = new ByteArray() });
            m_NoticeGiven = true;
        }

        // The detail types of a lost connection, as peers read them: the TCP connection is gone
        // (3), the server fell silent (7), the receive could not be issued again (1).
        const ErrorType TcpLostDetail = ErrorType.TcpConnectFailure;
        const ErrorType SilenceDetail = (ErrorType)7;
        const ErrorType ReceiveRestartDetail = (ErrorType)1;

        void CloseWithError(ErrorType type, ErrorType detail, string comment)
        {
            if (m_NoticeGiven)
                return;
            if (m_LocalHostId != HostID.None)
            {
                ErrorInfo info = ErrorInfo.Create(type, HostID.Server, comment);
                info.DetailType = detail;
                EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.ServerLeft, Info = info });
                m_NoticeGiven = true;
                return;
            }
            NotifyJoinFailed(type, 0, comment, null, detail);
        }

        // ---- disconnect ----

        public void Disconnect()
        {
            Disconnect(NetConfig.DefaultDisconnectTimeoutMs, new byte[0]);
        }

        // Returns once the client is disconnected; the comment goes to the server with the
        // shutdown request. However the sockets behave, it waits at most
        // max(2 × timeoutMs, 100,000) milliseconds.
        public void Disconnect(long timeoutMs, byte[] comment)
        {
            lock (m_ConnectLock)
            {
                Interlocked.Increment(ref m_DisconnectCount);
                long start = NetClock.GetTimeMs();
                long limit = Math.Max(2 * Math.Max(0, timeoutMs), 100000);
                Log("disconnecting host " + (int)m_LocalHostId);
                for (int pass = 0; ; pass++)
                {
                    lock (m_ClientLock)
                    {
                        if (!m_UseWorkerThread)
                            WorkerStep();
                        if (m_State == ClientState.Disconnected)
                        {
                            ResetConnection(true);
                            break;
                        }
                        if (NetClock.GetTimeMs() - start > limit)
                        {
                            SetClientState(ClientState.Disconnected);
                            ResetConnection(true);
                            break;
                        }
                        if (pass == 0)
                        {
                            // Before the join there is nobody to ask for a graceful close.
                            if (m_State == ClientState.Connected && m_LocalHostId != HostID.None)
                            {
                                m_GracefulCloseStart = NetClock.GetTimeMs();
                                m_GracefulCloseTimeout = timeoutMs;
                                m_C2SProxy.RequestShutdown(HostID.Server, RmiContext.InternalReliable,
                                                           ByteArray.FromArray(comment ?? new byte[0]));
                            }
                            else if (m_State <= ClientState.Connected)
                                SetClientState(ClientState.Disconnecting);
                        }
                    }
                    if (pass > 0)
                        Thread.Sleep(10);
                }
                StopWorker();
                lock (m_ClientLock)
                    ResetConnection(true);
            }
        }

        public void Dispose()
        {
            if (m_Disposed)
                return;
            Disconnect();
            m_Disposed = true;
        }

        void ResetConnection(bool clearUserWork)
        {
            // A reset forced by the disconnect time limit may come before the sockets closed.
            if (m_Tcp != null)
                m_Tcp.Close();
            CloseServerUdp();
            m_ServerUdpLink = null;
            m_Tcp = null;
            DropServerUdpSocket();
            if (clearUserWork)
                m_UserWorkQueue.Clear();
            m_NoticeGiven = false;
            ResetLatencyValues();
            m_Stats = new NetClientStats();
            m_InternalVersion = NetConfig.InternalVersion;
            m_Settings = new ServerSettings();
            m_ServerInstanceGuid = Guid.Empty;
            m_ReceiveQueue.Clear();
            m_UdpCreateFailed = false;
            m_LoopbackQueue.Clear();
            m_LocalHostId = HostID.None;
            m_Params = new ConnectParams();
            m_PostponedQueue.Clear();
            m_UdpPortPool.Clear();
            m_UdpPortsInUse.Clear();
            ClearPeers();
            m_UdpKeepAliveCount = 0;
            m_LastUdpKeepAliveTime = 0;
            m_Handshake = HandshakeStage.None;
            NewTimers();
            m_LastServerReceiveTime = 0;
            m_GracefulCloseStart = 0;
            m_GracefulCloseTimeout = 0;
            m_StateStepCount = 0;
            m_StateEnterTime = 0;
            m_StateWarningGiven = false;
            m_TcpConnectStartTime = 0;
            m_LastPumpTime = 0;
        }

        // ---- the worker ----

        public bool GetUseWorkerThread()
        {
            lock (m_ClientLock)
                return m_UseWorkerThread;
        }

        public void SetUseWorkerThread(bool on)
        {
            lock (m_ConnectLock)
            {
                m_UseWorkerThread = on;
                if (on && m_WorkerThread == null)
                    StartWorker();
                else if (!on)
                    StopWorker();
            }
        }

        void StartWorker()
        {
            m_StopWorker = false;
            var thread = new Thread(WorkerLoop);
            thread.IsBackground = true;
            thread.Name = "KorvaNet worker";
            m_WorkerThread = thread;
            thread.Start();
        }

        void StopWorker()
        {
            Thread thread = m_WorkerThread;
            if (thread == null)
                return;
            m_StopWorker = true;
            if (thread != Thread.CurrentThread)
                thread.Join();
            m_WorkerThread = null;
        }

        void WorkerLoop()
        {
            while (!m_StopWorker)
            {
                WorkerStep();
                Thread.Sleep(Math.Max(1, NetConfig.WorkerSleepMs));
            }
        }

        // ---- connection state as the application sees it ----

        public ServerConnectionState GetServerConnectionState(ServerConnectionInfo info)
        {
            lock (m_ClientLock)
            {
                if (info != null)
                    info.ServerUdpInUse = m_ServerUdpLink != null && m_ServerUdpLink.InUse;
                switch (m_State)
                {
                    case ClientState.StartTcpConnect:
                    case ClientState.TcpConnecting:
                    case ClientState.TcpConnected:
                        return ServerConnectionState.Connecting;
                    case ClientState.Connected:
                        return ServerConnectionState.Connected;
                    case ClientState.Disconnecting:
                        return ServerConnectionState.Disconnecting;
                    default:
                        return ServerConnectionState.Disconnected;
                }
            }
        }

        public bool IsServerConnected()
        {
            return GetServerConnectionState(null) == ServerConnectionState.Connected;
        }

        public ClientState GetClientState()
        {
            return m_State;
        }

        public Guid GetServerInstanceGuid()
        {
            lock (m_ClientLock)
                return m_ServerInstanceGuid;
        }

        public int GetInternalVersion()
        {
            return m_InternalVersion;
        }
    }
}
