using System;

namespace KorvaNet
{
    // The handshake with the server: ConnectStart, ServerHello, ClientKeys, KeysAccepted,
    // JoinRequest, then JoinAccepted or a refusal. Each server message is taken only at its
    // place in that order; one arriving out of order is dropped with a warning, so that nobody
    // can remake the keys or the host id of a running connection.
    public partial class NetClient
    {
        enum HandshakeStage
        {
            None,           // ConnectStart not sent yet
            HelloExpected,  // ConnectStart sent
            KeysSent,       // ClientKeys sent, KeysAccepted awaited
            JoinSent,       // JoinRequest sent, the join answer awaited
            Joined,
        }

        HandshakeStage m_Handshake = HandshakeStage.None;
        long m_KeysSentTime;
        long m_HandshakeStartTime;

        void SendConnectStart()
        {
            var message = new Message();
            message.WriteByte((byte)MessageType.ConnectStart);
            if (!SimpleMode)
                message.WriteInt32(m_PlatformKind);
            SendHandshake(message);
            m_Handshake = HandshakeStage.HelloExpected;
            m_HandshakeStartTime = NetClock.GetTimeMs();
        }

        void SendHandshake(Message message)
        {
            m_Tcp.Send(new SendFragments(message), new SendOptions(), SimpleMode);
        }

        bool InHandshakeStage(HandshakeStage expected, MessageType type)
        {
            if (m_Handshake == expected && m_State == ClientState.Connected)
                return true;
            ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, HostID.Server,
                "handshake message " + (int)type + " arrived out of order and was dropped"));
            return false;
        }

        // A failed handshake is reported with the detail TcpConnectFailure.
        void FailHandshake(ErrorType type, string comment)
        {
            CloseWithError(type, ErrorType.TcpConnectFailure, comment);
            SetClientState(ClientState.Disconnecting);
        }

        void OnServerHello(Message message)
        {
            if (!InHandshakeStage(HandshakeStage.HelloExpected, MessageType.ServerHello))
            {
                message.SetReadPosition(message.Length);
                return;
            }
            ByteArray publicKey = null;
            if (!SimpleMode)
            {
                bool logFlag;
                ServerSettings settings;
                if (!message.ReadBool(out logFlag) || !message.ReadServerSettings(out settings))
                {
                    FailHandshake(ErrorType.BadServerReply, "the server hello is cut short");
                    return;
                }
                m_Settings = settings;
                // Peer latencies are reported every interval counted from the hello.
                if (settings.LatencyReports)
                    m_LastLatencyReport = NetClock.GetTimeMs();
                m_VerboseLog = logFlag;
                try
                {
                    m_Tcp.SetNoDelay(settings.TcpNagle);
                }
                catch (Exception error)
                {
                    ReportWarning(ErrorInfo.Create(ErrorType.NotJoined, m_LocalHostId,
                        "the TCP no-delay option could not be set: " + error.Message));
                }
                if (!message.ReadByteArray(out publicKey))
                {
                    FailHandshake(ErrorType.BadServerReply, "the server hello has no readable public key");
                    return;
                }
                if (!KeyExchange.MakeSelfKey(m_SelfKey, m_Settings))
                {
                    FailHandshake(ErrorType.EncryptFailed, "the client's own key could not be made");
                    return;
                }
            }
            m_KeepAliveTimer = NewTimer(KeepAliveInterval(m_Settings));
            m_KeepAliveTimer.Start(NetClock.GetTimeMs());
            if (message.ReadPosition != message.Length)
            {
                FailHandshake(ErrorType.BadServerReply, "the server hello is longer than its fields");
                return;
            }

            var keys = new Message();
            keys.WriteByte((byte)MessageType.ClientKeys);
            if (!SimpleMode)
            {
                if (m_Params.PinnedServerKey.Count > 0 && !SameBytes(m_Params.PinnedServerKey, publicKey))
                {
                    FailHandshake(ErrorType.EncryptFailed, "the server's public key is not the pinned one");
                    return;
                }
                ByteArray blockBlob, streamBlob;
                if (!KeyExchange.MakeServerKey(m_ToServerKey, m_Settings, publicKey, out blockBlob, out streamBlob))
                {
                    string setup = KeyExchange.NativeSetupError;
                    FailHandshake(ErrorType.EncryptFailed, "the connection keys could not be made"
                                  + (setup == null ? "" : ": " + setup));
                    return;
                }
                keys.WriteByteArray(blockBlob);
                keys.WriteByteArray(streamBlob);
            }
            m_KeysSentTime = NetClock.GetTimeMs();
            SendHandshake(keys);
            m_Handshake = HandshakeStage.KeysSent;
        }

        static bool SameBytes(ByteArray a, ByteArray b)
        {
            if (a == null || b == null || a.Count != b.Count)
                return false;
            for (int i = 0; i < a.Count; i++)
                if (a[i] != b[i])
                    return false;
            return true;
        }

        void OnKeysAccepted(Message message)
        {
            if (!InHandshakeStage(HandshakeStage.KeysSent, MessageType.KeysAccepted))
                return;
            long sample = NetClock.GetTimeMs() - m_KeysSentTime;
            if (sample > 100000)
                sample = 0;
            FeedServerLinkLatency((int)sample);

            var join = new Message();
            join.WriteByte((byte)MessageType.JoinRequest);
            join.WriteByteArray(m_Params.UserData);
            join.WriteGuid(m_Params.ProtocolVersion);
            join.WriteInt32(m_InternalVersion);
            SendHandshake(join);
            m_Handshake = HandshakeStage.JoinSent;
        }

        void OnJoinAccepted(Message message)
        {
            if (!InHandshakeStage(HandshakeStage.JoinSent, MessageType.JoinAccepted))
            {
                message.SetReadPosition(message.Length);
                return;
            }
            HostID host;
            Guid instance;
            ByteArray reply;
            NamedAddrPort external;
            if (!message.ReadHostID(out host) || !message.ReadGuid(out instance) || !message.ReadByteArray(out reply)
                || !message.ReadNamedAddrPort(out external) || host == HostID.None || host == HostID.Server)
            {
                NotifyJoinFailedWith(ErrorInfo.Create(ErrorType.BadServerReply, HostID.Server, "the join acceptance is unreadable"));
                SetClientState(ClientState.Disconnecting);
                return;
            }
            m_LocalHostId = host;
            m_Tcp.ExternalAddress = external.ToIPEndPoint();
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.JoinSucceeded, Info = new ErrorInfo(), Data = reply });
            m_ServerInstanceGuid = instance;
            m_Handshake = HandshakeStage.Joined;
            ArmTrafficReport(NetClock.GetTimeMs());
            Log("joined the server as host " + (int)host);
        }

        void OnJoinRejected(Message message)
        {
            if (!InHandshakeStage(HandshakeStage.JoinSent, MessageType.JoinRejected))
            {
                message.SetReadPosition(message.Length);
                return;
            }
            ByteArray reply;
            message.ReadByteArray(out reply);
            NotifyJoinFailed(ErrorType.JoinRejected, 0, null, reply);
            SetClientState(ClientState.Disconnecting);
        }

        void OnRefused(MessageType type)
        {
            // A refusal ends a handshake at any point, but never a joined connection.
            if (m_Handshake == HandshakeStage.None || m_Handshake == HandshakeStage.Joined || m_State != ClientState.Connected)
            {
                ReportWarning(ErrorInfo.Create(ErrorType.InvalidMessage, HostID.Server,
                    "refusal " + (int)type + " outside the handshake was dropped"));
                return;
            }
            NotifyJoinFailed(type == MessageType.ConnectRefused ? ErrorType.ConnectRefused : ErrorType.BadServerReply, 0, null, null);
            SetClientState(ClientState.Disconnecting);
        }
    }
}
