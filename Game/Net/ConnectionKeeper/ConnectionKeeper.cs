using System;
using System.Collections.Generic;

namespace KorvaNet
{
    // Keeps one logical connection with the game server across lost TCP connections: a fresh
    // NetClient per attempt, paced retries within a time budget, the keeper's own handshake
    // (Hello or Resume, then the server's Welcome) and the journal of calls the server has not
    // confirmed, resent after a reconnect. Single-threaded: every operation and every client
    // event runs on the thread that calls Update. Durations use the library's monotonic clock.
    public class ConnectionKeeper
    {
        const double MinAttemptSeconds = 2.0;

        NetClient m_Client;
        KeeperSettings m_Settings;
        KeeperJournal m_Journal = new KeeperJournal();
        KeeperControlRecord m_Control = new KeeperControlRecord();
        readonly ErrorInfo m_EmptyError = new ErrorInfo();
        KeeperState m_PreviousState = KeeperState.Idle;
        KeeperState m_State = KeeperState.Idle;
        long m_StateTimeMs;
        long m_PreviousStateTimeMs;
        bool m_FirstJoin = true;
        int m_RetryCount;
        double m_RetrySeconds;
        double m_WaitSeconds;
        bool m_Lost;
        DateTime m_LostTime;
        bool m_ServerChange;
        bool m_Resending;

        public event Action<Exception> ExceptionRaised;
        public event Action<string> Log;
        public event Action<ErrorInfo> ErrorRaised;
        public event Action<ErrorInfo> Joined;
        public event Action<ErrorInfo> Left;
        public event Action<RmiID> UnhandledRmi;
        public event Action<DateTime> ConnectionLost;
        public event Action<DateTime, DateTime> ConnectionRecovered;
        public event Action<DateTime> ServerChangeStarted;
        public event Action<DateTime> ServerChangeCompleted;

        public ConnectionKeeper()
        {
            m_StateTimeMs = m_PreviousStateTimeMs = NetClock.GetTimeMs();
            m_LostTime = DateTime.Now;
        }

        public KeeperState State { get { return m_State; } }
        public KeeperJournal Journal { get { return m_Journal; } }
        public NetClient Client { get { return m_Client; } }

        public bool Connect(KeeperSettings settings)
        {
            if (m_State != KeeperState.Idle)
                return false;
            if (settings == null || settings.AckInterval <= 0)
                throw new NetException("the keeper needs settings with a positive ack interval");
            m_Settings = settings;
            return SetState(KeeperState.Connecting, null);
        }

        public void Disconnect()
        {
            Write("disconnect requested in state " + m_State);
            if (m_State == KeeperState.Closed)
                return;
            if (m_Client != null)
                SendControl(KeeperControlRecord.Make(KeeperMessageKind.Goodbye));
            SetState(KeeperState.Closed, new ErrorInfo());
        }

        public bool ChangeServer(string address, ushort port)
        {
            if (m_State != KeeperState.Connected)
                return false;
            if (m_Client != null)
            {
                SendControl(KeeperControlRecord.Make(KeeperMessageKind.Goodbye));
                DropClient();
                Write("left the server for " + address + ":" + port);
            }
            KeeperSettings settings = m_Settings;
            Reinitialize();
            m_Settings = settings;
            m_ServerChange = true;
            m_Settings.ConnectParams.ServerAddress = address;
            m_Settings.ConnectParams.ServerPort = port;
            return SetState(KeeperState.Connecting, null);
        }

        void Reinitialize()
        {
            m_Journal = new KeeperJournal();
            m_Control = new KeeperControlRecord();
            m_PreviousState = m_State = KeeperState.Idle;
            m_StateTimeMs = m_PreviousStateTimeMs = NetClock.GetTimeMs();
            m_FirstJoin = true;
            m_RetryCount = 0;
            m_RetrySeconds = 0.0;
            m_WaitSeconds = 0.0;
            m_Lost = false;
            m_LostTime = DateTime.Now;
            m_ServerChange = false;
        }

        public bool Update()
        {
            switch (m_State)
            {
                case KeeperState.WaitingToRetry:
                    if (m_WaitSeconds < SecondsSince(m_StateTimeMs))
                        SetState(KeeperState.Retrying, m_EmptyError);
                    return true;
                case KeeperState.Connecting:
                case KeeperState.Retrying:
                case KeeperState.Handshaking:
                case KeeperState.Connected:
                case KeeperState.Disconnected:
                    if (m_Client != null)
                        m_Client.PumpEvents();
                    return true;
                default:
                    return false;
            }
        }

        public bool IsReconnecting()
        {
            return m_State == KeeperState.Retrying || m_State == KeeperState.Handshaking;
        }

        // Called by the application's proxy before every call. True: send it now. False: it is
        // journaled (unless the keeper is idle or closed) and goes out after the next Welcome.
        public bool RecordOutgoingRmi(HostID[] remotes, string rmiName, RmiID id, RmiContext context, Message message)
        {
            if (m_State == KeeperState.Idle || m_State == KeeperState.Closed)
                return false;
            if (m_Resending)
                return true;
            if (remotes == null || remotes.Length == 0)
                throw new NetException("a call needs at least one remote host");
            m_Journal.Add(remotes[0], rmiName, id, context, message);
            if (m_Journal.Count() > m_Settings.MaxPendingMessages)
            {
                SetState(KeeperState.Closed, ErrorInfo.Create(ErrorType.JournalOverflow, remotes[0],
                    "host " + (int)remotes[0] + ": " + m_Journal.Count() + " calls wait for the server's confirmation"));
                return false;
            }
            return m_State == KeeperState.Connected;
        }

        // Called from the application stub's before-call summary for every received call.
        public void NoteReceivedRmi(BeforeRmiSummary summary)
        {
            int count = m_Journal.CountReceived();
            if (count > 0 && count % m_Settings.AckInterval == 0)
            {
                var ack = new KeeperControlRecord { Kind = KeeperMessageKind.Ack, Host = summary.Remote, Count = count };
                SendControl(ack.Serialize());
                Write("acknowledged " + count + " calls from host " + (int)summary.Remote);
            }
        }

        // ---- transitions ----

        bool SetState(KeeperState state, ErrorInfo error)
        {
            Write("state " + m_State + " -> " + state);
            if (state == m_State && m_State != KeeperState.Retrying)
            {
                Write("already in state " + state);
                return false;
            }
            m_PreviousState = m_State;
            m_PreviousStateTimeMs = m_StateTimeMs;
            m_State = state;
            m_StateTimeMs = NetClock.GetTimeMs();

            if (m_PreviousState == KeeperState.Connected && state != KeeperState.Closed)
            {
                Write("connection lost");
                if (ConnectionLost != null)
                {
                    m_Lost = true;
                    m_LostTime = DateTime.Now;
                    ConnectionLost(m_LostTime);
                }
            }
            else if (m_Lost && state == KeeperState.Connected)
            {
                Write("connection recovered");
                if (ConnectionRecovered != null)
                {
                    m_Lost = false;
                    ConnectionRecovered(m_LostTime, DateTime.Now);
                }
            }
            if (m_ServerChange && state == KeeperState.Connecting)
            {
                Write("server change started");
                if (ServerChangeStarted != null)
                    ServerChangeStarted(DateTime.Now);
            }
            else if (m_ServerChange && state == KeeperState.Connected)
            {
                Write("server change completed");
                m_ServerChange = false;
                if (ServerChangeCompleted != null)
                    ServerChangeCompleted(DateTime.Now);
            }

            switch (state)
            {
                case KeeperState.Connecting:
                    return StartConnection();
                case KeeperState.Retrying:
                    return EnterRetrying(error);
                case KeeperState.Handshaking:
                    SendHelloOrResume();
                    return true;
                case KeeperState.Connected:
                    // The journal first: a call the join's handler sends is journaled and sent at
                    // once, and would otherwise go a second time with the journal.
                    SendUnconfirmed();
                    if (m_FirstJoin && Joined != null)
                        Joined(m_EmptyError);
                    m_FirstJoin = false;
                    m_RetryCount = 0;
                    m_RetrySeconds = 0.0;
                    return true;
                case KeeperState.Disconnected:
                    return SetState(KeeperState.Retrying, error);
                case KeeperState.Closed:
                    if (Left != null)
                        Left(error ?? m_EmptyError);
                    if (m_Client != null)
                    {
                        DropClient();
                        Write("the client is closed");
                    }
                    return true;
                default:
                    return true;
            }
        }

        bool StartConnection()
        {
            Write("connecting to " + m_Settings.ConnectParams.ServerAddress + ":" + m_Settings.ConnectParams.ServerPort);
            DropClient();
            var client = new NetClient();
            client.AddProxy(m_Settings.Proxy);
            client.AddStub(m_Settings.Stub);
            client.JoinCompleted = OnJoinServerComplete;
            client.ExceptionCaught = OnException;
            client.ErrorReported = OnError;
            client.WarningReported = OnWarning;
            client.InformationReported = OnWarning;
            client.ServerLeft = OnLeaveServer;
            client.RmiUnhandled = OnUnhandledRmi;
            client.UserMessageReceived = OnReceivedUserMessage;
            m_Client = client;
            return client.Connect(m_Settings.ConnectParams);
        }

        void DropClient()
        {
            NetClient client = m_Client;
            if (client == null)
                return;
            m_Client = null;
            client.Dispose();
            // The proxy and stub move on to the next client.
            client.RemoveProxy(m_Settings.Proxy);
            client.RemoveStub(m_Settings.Stub);
        }

        bool EnterRetrying(ErrorInfo error)
        {
            Write("retrying (" + m_State + ", retry " + m_RetryCount + ")");
            m_RetryCount++;
            double elapsed = (m_StateTimeMs - m_PreviousStateTimeMs) / 1000.0;
            m_RetrySeconds += elapsed;
            if (m_PreviousState != KeeperState.Retrying)
                return StartOrGiveUp(error);
            Write("reconnecting for " + m_RetrySeconds.ToString("F1") + " s of " + m_Settings.ReconnectTimeLimit + " s");
            if (m_Settings.ReconnectTimeLimit < m_RetrySeconds)
            {
                Write("giving up reconnecting");
                return SetState(KeeperState.Closed, error);
            }
            if (elapsed < MinAttemptSeconds)
            {
                m_WaitSeconds = MinAttemptSeconds - elapsed;
                SetState(KeeperState.WaitingToRetry, m_EmptyError);
                return true;
            }
            return StartOrGiveUp(error);
        }

        bool StartOrGiveUp(ErrorInfo error)
        {
            if (StartConnection())
                return true;
            return SetState(KeeperState.Closed, error);
        }

        static double SecondsSince(long ms)
        {
            return (NetClock.GetTimeMs() - ms) / 1000.0;
        }

        // ---- the keeper's control messages ----

        void SendControl(byte[] record)
        {
            if (m_Client != null)
                m_Client.SendUserMessage(HostID.Server, RmiContext.ReliableStrongCipher, ByteArray.FromArray(record));
        }

        void SendHelloOrResume()
        {
            m_Control.Kind = m_PreviousState == KeeperState.Connecting ? KeeperMessageKind.Hello : KeeperMessageKind.Resume;
            m_Control.Count = m_Journal.ReceivedCount;
            SendControl(m_Control.Serialize());
        }

        // Every journaled call beyond the Welcome's count, oldest first: calls lost with the
        // old connection and calls made before this Welcome. They keep their serials.
        void SendUnconfirmed()
        {
            List<KeeperJournalEntry> entries = m_Journal.TakeUnacknowledged(m_Control.Count);
            if (entries == null)
                return;
            m_Resending = true;
            try
            {
                foreach (KeeperJournalEntry entry in entries)
                {
                    m_Settings.Proxy.SendCall(new[] { entry.Remote }, entry.SendOptions, entry.Payload, entry.RmiName, entry.RmiId);
                    Write("sent call " + entry.Serial + " to host " + (int)entry.Remote);
                    if (m_State != KeeperState.Connected)
                        break;
                }
            }
            finally
            {
                m_Resending = false;
            }
        }

        // ---- the client's events ----

        void OnJoinServerComplete(ErrorInfo info, ByteArray reply)
        {
            Write("join completed: host " + (int)info.Remote + ", " + info.Type);
            if (info.Type == ErrorType.Ok)
            {
                Write("joined as host " + (int)m_Client.GetLocalHostId());
                SetState(KeeperState.Handshaking, info);
            }
            else
            {
                Write("join failed: " + info);
                SetState(KeeperState.Retrying, info);
            }
        }

        void OnError(ErrorInfo info)
        {
            if (ErrorRaised != null)
                ErrorRaised(info);
            SetState(KeeperState.Disconnected, info);
        }

        void OnLeaveServer(ErrorInfo info)
        {
            Write("left the server: " + info.Type + " (" + info.DetailType + ")");
            SetState(KeeperState.Disconnected, info);
        }

        void OnException(HostID host, Exception error)
        {
            if (ExceptionRaised != null)
                ExceptionRaised(error);
            SetState(KeeperState.Closed, ErrorInfo.Create(ErrorType.ClientException, host,
                error.Message + " | " + error.GetType().FullName + " " + error.StackTrace));
        }

        void OnWarning(ErrorInfo info)
        {
            Write(info.ToString());
        }

        void OnUnhandledRmi(RmiID id)
        {
            if (UnhandledRmi != null)
                UnhandledRmi(id);
        }

        void OnReceivedUserMessage(HostID sender, RmiContext context, ByteArray payload)
        {
            // Control messages count only from the server, inside its encrypted envelope.
            if (sender != HostID.Server)
                return;
            KeeperControlRecord record = KeeperControlRecord.Parse(payload.ToArray());
            switch (record.Kind)
            {
                case KeeperMessageKind.Welcome:
                    m_Control = record;
                    SetState(KeeperState.Connected, m_EmptyError);
                    break;
                case KeeperMessageKind.Close:
                    Write("the server closed the connection");
                    if (m_State != KeeperState.Closed)
                        SetState(KeeperState.Closed, new ErrorInfo());
                    break;
                case KeeperMessageKind.Ack:
                    bool accepted = m_Journal.Acknowledge(record.Count);
                    Write("server acknowledged " + record.Count + ", " + m_Journal.Count() + " calls held"
                          + (accepted ? "" : ", refused at " + m_Journal.AcknowledgedCount));
                    break;
            }
        }

        void Write(string text)
        {
            if (Log != null)
                Log(text);
        }
    }
}
