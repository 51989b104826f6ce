using System;
using System.Net;

namespace KorvaNet
{
    // Receiver half of the ServerToClient protocol: one handler slot per call, each returning true
    // when it handled the call. Unset slots hold shared defaults that handle nothing.
    public class ServerToClientStub : RmiStub
    {
        public delegate bool GroupMemberJoinHandler(HostID remote, RmiContext context, HostID group, HostID member, ByteArray customData, int joinValue, ByteArray key1, ByteArray key2, FrameNumber firstFrame, Guid pairId, bool allowDirect, int localPort);
        public delegate bool GroupMemberJoinPlainHandler(HostID remote, RmiContext context, HostID group, HostID member, ByteArray customData, int joinValue, FrameNumber firstFrame, Guid pairId, bool allowDirect, int localPort);
        public delegate bool DirectLinkResultHandler(HostID remote, RmiContext context, HostID peer, bool established, IPEndPoint a0, IPEndPoint a1, IPEndPoint a2, IPEndPoint a3);
        public delegate bool PeerAddressesHandler(HostID remote, RmiContext context, HostID peer, IPEndPoint first, IPEndPoint second);
        public delegate bool DirectLinkFailedHandler(HostID remote, RmiContext context, HostID peer, ErrorType reason);
        public delegate bool GroupMemberLeaveHandler(HostID remote, RmiContext context, HostID member, HostID group);
        public delegate bool DirectLinkEstablishedHandler(HostID remote, RmiContext context, HostID hostA, HostID hostB, IPEndPoint a0, IPEndPoint a1, IPEndPoint a2, IPEndPoint a3);
        public delegate bool ServerLinkPongHandler(HostID remote, RmiContext context, int echoedTime);
        public delegate bool EnableVerboseLogHandler(HostID remote, RmiContext context);
        public delegate bool DisableVerboseLogHandler(HostID remote, RmiContext context);
        public delegate bool CheckServerUdpHandler(HostID remote, RmiContext context);
        public delegate bool SetServerTimeSyncHandler(HostID remote, RmiContext context, bool enabled);
        public delegate bool KeepAliveRequestHandler(HostID remote, RmiContext context);
        public delegate bool CloseRequestHandler(HostID remote, RmiContext context);
        public delegate bool RestartDirectLinkHandler(HostID remote, RmiContext context, HostID peer);
        public delegate bool PeerSocketPendingHandler(HostID remote, RmiContext context, HostID peer);
        public delegate bool Message63017Handler(HostID remote, RmiContext context, bool value);
        public delegate bool ServerUdpAddressHandler(HostID remote, RmiContext context, NamedAddrPort address);
        public delegate bool ServerUdpAddressAckHandler(HostID remote, RmiContext context, bool create, NamedAddrPort address);

        public Action<AfterRmiSummary> AfterRmiInvocation;
        public Action<BeforeRmiSummary> BeforeRmiInvocation;
        public GroupMemberJoinHandler GroupMemberJoin;
        public GroupMemberJoinPlainHandler GroupMemberJoinPlain;
        public DirectLinkResultHandler DirectLinkResult;
        public PeerAddressesHandler PeerAddresses;
        public DirectLinkFailedHandler DirectLinkFailed;
        public GroupMemberLeaveHandler GroupMemberLeave;
        public DirectLinkEstablishedHandler DirectLinkEstablished;
        public ServerLinkPongHandler ServerLinkPong;
        public EnableVerboseLogHandler EnableVerboseLog;
        public DisableVerboseLogHandler DisableVerboseLog;
        public CheckServerUdpHandler CheckServerUdp;
        public SetServerTimeSyncHandler SetServerTimeSync;
        public KeepAliveRequestHandler KeepAliveRequest;
        public CloseRequestHandler CloseRequest;
        public RestartDirectLinkHandler RestartDirectLink;
        public PeerSocketPendingHandler PeerSocketPending;
        public Message63017Handler Message63017;
        public ServerUdpAddressHandler ServerUdpAddress;
        public ServerUdpAddressAckHandler ServerUdpAddressAck;

        static Defaults s_Defaults;

        class Defaults
        {
            public readonly Action<AfterRmiSummary> After = summary => { };
            public readonly Action<BeforeRmiSummary> Before = summary => { };
            public readonly GroupMemberJoinHandler GroupMemberJoin = (remote, context, group, member, customData, joinValue, key1, key2, firstFrame, pairId, allowDirect, localPort) => false;
            public readonly GroupMemberJoinPlainHandler GroupMemberJoinPlain = (remote, context, group, member, customData, joinValue, firstFrame, pairId, allowDirect, localPort) => false;
            public readonly DirectLinkResultHandler DirectLinkResult = (remote, context, peer, established, a0, a1, a2, a3) => false;
            public readonly PeerAddressesHandler PeerAddresses = (remote, context, peer, first, second) => false;
            public readonly DirectLinkFailedHandler DirectLinkFailed = (remote, context, peer, reason) => false;
            public readonly GroupMemberLeaveHandler GroupMemberLeave = (remote, context, member, group) => false;
            public readonly DirectLinkEstablishedHandler DirectLinkEstablished = (remote, context, hostA, hostB, a0, a1, a2, a3) => false;
            public readonly ServerLinkPongHandler ServerLinkPong = (remote, context, echoedTime) => false;
            public readonly EnableVerboseLogHandler EnableVerboseLog = (remote, context) => false;
            public readonly DisableVerboseLogHandler DisableVerboseLog = (remote, context) => false;
            public readonly CheckServerUdpHandler CheckServerUdp = (remote, context) => false;
            public readonly SetServerTimeSyncHandler SetServerTimeSync = (remote, context, enabled) => false;
            public readonly KeepAliveRequestHandler KeepAliveRequest = (remote, context) => false;
            public readonly CloseRequestHandler CloseRequest = (remote, context) => false;
            public readonly RestartDirectLinkHandler RestartDirectLink = (remote, context, peer) => false;
            public readonly PeerSocketPendingHandler PeerSocketPending = (remote, context, peer) => false;
            public readonly Message63017Handler Message63017 = (remote, context, value) => false;
            public readonly ServerUdpAddressHandler ServerUdpAddress = (remote, context, address) => false;
            public readonly ServerUdpAddressAckHandler ServerUdpAddressAck = (remote, context, create, address) => false;
        }

        public ServerToClientStub()
        {
            if (s_Defaults == null)
                s_Defaults = new Defaults();
            Defaults d = s_Defaults;
            AfterRmiInvocation = d.After;
            BeforeRmiInvocation = d.Before;
            GroupMemberJoin = d.GroupMemberJoin;
            GroupMemberJoinPlain = d.GroupMemberJoinPlain;
            DirectLinkResult = d.DirectLinkResult;
            PeerAddresses = d.PeerAddresses;
            DirectLinkFailed = d.DirectLinkFailed;
            GroupMemberLeave = d.GroupMemberLeave;
            DirectLinkEstablished = d.DirectLinkEstablished;
            ServerLinkPong = d.ServerLinkPong;
            EnableVerboseLog = d.EnableVerboseLog;
            DisableVerboseLog = d.DisableVerboseLog;
            CheckServerUdp = d.CheckServerUdp;
            SetServerTimeSync = d.SetServerTimeSync;
            KeepAliveRequest = d.KeepAliveRequest;
            CloseRequest = d.CloseRequest;
            RestartDirectLink = d.RestartDirectLink;
            PeerSocketPending = d.PeerSocketPending;
            Message63017 = d.Message63017;
            ServerUdpAddress = d.ServerUdpAddress;
            ServerUdpAddressAck = d.ServerUdpAddressAck;
        }

        public override RmiID[] IdList { get { return ServerToClientRmiIds.All; } }
        public override int IdCount { get { return ServerToClientRmiIds.All.Length; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            if (received.Sender == HostID.None)
                WarnNoRemoteHost(received.Sender);
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            if (!message.ReadRmiID(out id) || (ushort)id < 63001 || (ushort)id >= 63020)
            {
                message.SetReadPosition(start);
                return false;
            }
            var context = new RmiContext();
            context.SenderHostID = received.Sender;
            context.Relayed = received.Relayed;
            context.EncryptionMode = received.EncryptionMode;
            context.CompressionMode = received.WasCompressed ? 1 : 0;
            context.UserObject = userObject;
            HostID remote = received.Sender;
            switch ((ushort)id)
            {
                case ServerToClientRmiIds.GroupMemberJoin:
                {
                    HostID group = default(HostID);
                    Marshaler.ReadHostID(message, out group);
                    HostID member = default(HostID);
                    Marshaler.ReadHostID(message, out member);
                    ByteArray customData = new ByteArray();
                    Marshaler.ReadByteArray(message, out customData);
                    int joinValue = default(int);
                    Marshaler.ReadInt32(message, out joinValue);
                    ByteArray key1 = new ByteArray();
                    Marshaler.ReadByteArray(message, out key1);
                    ByteArray key2 = new ByteArray();
                    Marshaler.ReadByteArray(message, out key2);
                    FrameNumber firstFrame = default(FrameNumber);
                    Marshaler.ReadFrameNumber(message, out firstFrame);
                    Guid pairId = Guid.Empty;
                    Marshaler.ReadGuid(message, out pairId);
                    bool allowDirect = default(bool);
                    Marshaler.ReadBool(message, out allowDirect);
                    int localPort = default(int);
                    Marshaler.ReadInt32(message, out localPort);
                    string text = ReportCallText ? Describe("GroupMemberJoin", (object)group, (object)member, (object)customData, (object)joinValue, (object)key1, (object)key2, (object)firstFrame, (object)pairId, (object)allowDirect, (object)localPort) : null;
                    long started = Begin(message, id, "GroupMemberJoin", text, remote, userObject);
                    bool handled = GroupMemberJoin(remote, context, group, member, customData, joinValue, key1, key2, firstFrame, pairId, allowDirect, localPort);
                    End(handled, id, "GroupMemberJoin", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.GroupMemberJoinPlain:
                {
                    HostID group = default(HostID);
                    Marshaler.ReadHostID(message, out group);
                    HostID member = default(HostID);
                    Marshaler.ReadHostID(message, out member);
                    ByteArray customData = new ByteArray();
                    Marshaler.ReadByteArray(message, out customData);
                    int joinValue = default(int);
                    Marshaler.ReadInt32(message, out joinValue);
                    FrameNumber firstFrame = default(FrameNumber);
                    Marshaler.ReadFrameNumber(message, out firstFrame);
                    Guid pairId = Guid.Empty;
                    Marshaler.ReadGuid(message, out pairId);
                    bool allowDirect = default(bool);
                    Marshaler.ReadBool(message, out allowDirect);
                    int localPort = default(int);
                    Marshaler.ReadInt32(message, out localPort);
                    string text = ReportCallText ? Describe("GroupMemberJoinPlain", (object)group, (object)member, (object)customData, (object)joinValue, (object)firstFrame, (object)pairId, (object)allowDirect, (object)localPort) : null;
                    long started = Begin(message, id, "GroupMemberJoinPlain", text, remote, userObject);
                    bool handled = GroupMemberJoinPlain(remote, context, group, member, customData, joinValue, firstFrame, pairId, allowDirect, localPort);
                    End(handled, id, "GroupMemberJoinPlain", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.DirectLinkResult:
                {
                    HostID peer = default(HostID);
                    Marshaler.ReadHostID(message, out peer);
                    bool established = default(bool);
                    Marshaler.ReadBool(message, out established);
                    IPEndPoint a0 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a0);
                    IPEndPoint a1 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a1);
                    IPEndPoint a2 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a2);
                    IPEndPoint a3 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a3);
                    string text = ReportCallText ? Describe("DirectLinkResult", (object)peer, (object)established, (object)a0, (object)a1, (object)a2, (object)a3) : null;
                    long started = Begin(message, id, "DirectLinkResult", text, remote, userObject);
                    bool handled = DirectLinkResult(remote, context, peer, established, a0, a1, a2, a3);
                    End(handled, id, "DirectLinkResult", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.PeerAddresses:
                {
                    HostID peer = default(HostID);
                    Marshaler.ReadHostID(message, out peer);
                    IPEndPoint first = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out first);
                    IPEndPoint second = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out second);
                    string text = ReportCallText ? Describe("PeerAddresses", (object)peer, (object)first, (object)second) : null;
                    long started = Begin(message, id, "PeerAddresses", text, remote, userObject);
                    bool handled = PeerAddresses(remote, context, peer, first, second);
                    End(handled, id, "PeerAddresses", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.DirectLinkFailed:
                {
                    HostID peer = default(HostID);
                    Marshaler.ReadHostID(message, out peer);
                    ErrorType reason = default(ErrorType);
                    Marshaler.ReadErrorType(message, out reason);
                    string text = ReportCallText ? Describe("DirectLinkFailed", (object)peer, (object)reason) : null;
                    long started = Begin(message, id, "DirectLinkFailed", text, remote, userObject);
                    bool handled = DirectLinkFailed(remote, context, peer, reason);
                    End(handled, id, "DirectLinkFailed", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.GroupMemberLeave:
                {
                    HostID member = default(HostID);
                    Marshaler.ReadHostID(message, out member);
                    HostID group = default(HostID);
                    Marshaler.ReadHostID(message, out group);
                    string text = ReportCallText ? Describe("GroupMemberLeave", (object)member, (object)group) : null;
                    long started = Begin(message, id, "GroupMemberLeave", text, remote, userObject);
                    bool handled = GroupMemberLeave(remote, context, member, group);
                    End(handled, id, "GroupMemberLeave", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.DirectLinkEstablished:
                {
                    HostID hostA = default(HostID);
                    Marshaler.ReadHostID(message, out hostA);
                    HostID hostB = default(HostID);
                    Marshaler.ReadHostID(message, out hostB);
                    IPEndPoint a0 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a0);
                    IPEndPoint a1 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a1);
                    IPEndPoint a2 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a2);
                    IPEndPoint a3 = AddressUtil.NewUnassigned();
                    Marshaler.ReadIPEndPoint(message, out a3);
                    string text = ReportCallText ? Describe("DirectLinkEstablished", (object)hostA, (object)hostB, (object)a0, (object)a1, (object)a2, (object)a3) : null;
                    long started = Begin(message, id, "DirectLinkEstablished", text, remote, userObject);
                    bool handled = DirectLinkEstablished(remote, context, hostA, hostB, a0, a1, a2, a3);
                    End(handled, id, "DirectLinkEstablished", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.ServerLinkPong:
                {
                    int echoedTime = default(int);
                    Marshaler.ReadInt32(message, out echoedTime);
                    string text = ReportCallText ? Describe("ServerLinkPong", (object)echoedTime) : null;
                    long started = Begin(message, id, "ServerLinkPong", text, remote, userObject);
                    bool handled = ServerLinkPong(remote, context, echoedTime);
                    End(handled, id, "ServerLinkPong", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.EnableVerboseLog:
                {
                    string text = ReportCallText ? Describe("EnableVerboseLog") : null;
                    long started = Begin(message, id, "EnableVerboseLog", text, remote, userObject);
                    bool handled = EnableVerboseLog(remote, context);
                    End(handled, id, "EnableVerboseLog", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.DisableVerboseLog:
                {
                    string text = ReportCallText ? Describe("DisableVerboseLog") : null;
                    long started = Begin(message, id, "DisableVerboseLog", text, remote, userObject);
                    bool handled = DisableVerboseLog(remote, context);
                    End(handled, id, "DisableVerboseLog", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.CheckServerUdp:
                {
                    string text = ReportCallText ? Describe("CheckServerUdp") : null;
                    long started = Begin(message, id, "CheckServerUdp", text, remote, userObject);
                    bool handled = CheckServerUdp(remote, context);
                    End(handled, id, "CheckServerUdp", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.SetServerTimeSync:
                {
                    bool enabled = default(bool);
                    Marshaler.ReadBool(message, out enabled);
                    string text = ReportCallText ? Describe("SetServerTimeSync", (object)enabled) : null;
                    long started = Begin(message, id, "SetServerTimeSync", text, remote, userObject);
                    bool handled = SetServerTimeSync(remote, context, enabled);
                    End(handled, id, "SetServerTimeSync", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.KeepAliveRequest:
                {
                    string text = ReportCallText ? Describe("KeepAliveRequest") : null;
                    long started = Begin(message, id, "KeepAliveRequest", text, remote, userObject);
                    bool handled = KeepAliveRequest(remote, context);
                    End(handled, id, "KeepAliveRequest", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.CloseRequest:
                {
                    string text = ReportCallText ? Describe("CloseRequest") : null;
                    long started = Begin(message, id, "CloseRequest", text, remote, userObject);
                    bool handled = CloseRequest(remote, context);
                    End(handled, id, "CloseRequest", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.RestartDirectLink:
                {
                    HostID peer = default(HostID);
                    Marshaler.ReadHostID(message, out peer);
                    string text = ReportCallText ? Describe("RestartDirectLink", (object)peer) : null;
                    long started = Begin(message, id, "RestartDirectLink", text, remote, userObject);
                    bool handled = RestartDirectLink(remote, context, peer);
                    End(handled, id, "RestartDirectLink", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.PeerSocketPending:
                {
                    HostID peer = default(HostID);
                    Marshaler.ReadHostID(message, out peer);
                    string text = ReportCallText ? Describe("PeerSocketPending", (object)peer) : null;
                    long started = Begin(message, id, "PeerSocketPending", text, remote, userObject);
                    bool handled = PeerSocketPending(remote, context, peer);
                    End(handled, id, "PeerSocketPending", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.Message63017:
                {
                    bool value = default(bool);
                    Marshaler.ReadBool(message, out value);
                    string text = ReportCallText ? Describe("Message63017", (object)value) : null;
                    long started = Begin(message, id, "Message63017", text, remote, userObject);
                    bool handled = Message63017(remote, context, value);
                    End(handled, id, "Message63017", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.ServerUdpAddress:
                {
                    NamedAddrPort address = new NamedAddrPort();
                    Marshaler.ReadNamedAddrPort(message, out address);
                    string text = ReportCallText ? Describe("ServerUdpAddress", (object)address) : null;
                    long started = Begin(message, id, "ServerUdpAddress", text, remote, userObject);
                    bool handled = ServerUdpAddress(remote, context, address);
                    End(handled, id, "ServerUdpAddress", remote, userObject, started);
                    return true;
                }
                case ServerToClientRmiIds.ServerUdpAddressAck:
                {
                    bool create = default(bool);
                    Marshaler.ReadBool(message, out create);
                    NamedAddrPort address = new NamedAddrPort();
                    Marshaler.ReadNamedAddrPort(message, out address);
                    string text = ReportCallText ? Describe("ServerUdpAddressAck", (object)create, (object)address) : null;
                    long started = Begin(message, id, "ServerUdpAddressAck", text, remote, userObject);
                    bool handled = ServerUdpAddressAck(remote, context, create, address);
                    End(handled, id, "ServerUdpAddressAck", remote, userObject, started);
                    return true;
                }
            }
            return true;
        }

        static string Describe(string name, params object[] values)
        {
            var parts = new string[values.Length];
            for (int i = 0; i < values.Length; i++)
                parts[i] = Convert.ToString(values[i], System.Globalization.CultureInfo.InvariantCulture);
            return name + "(" + string.Join(", ", parts) + ")";
        }

        long Begin(Message message, RmiID id, string name, string text, HostID remote, object userObject)
        {
            if (Core != null)
                Core.CheckReadToEnd(message, name);
            if (text != null)
                OnCallText(id, name, text);
            if (ReportCallSummaries)
                BeforeRmiInvocation(new BeforeRmiSummary { RmiID = (int)id, CallName = name, Remote = remote, UserObject = userObject });
            return NetClock.GetTimeMs();
        }

        void End(bool handled, RmiID id, string name, HostID remote, object userObject, long started)
        {
            if (!handled && Core != null)
                Core.NotifyRmiNotImplemented(name);
            if (ReportCallSummaries)
                AfterRmiInvocation(new AfterRmiSummary { RmiID = (int)id, CallName = name, Remote = remote, UserObject = userObject,
                                                         ElapsedMs = NetClock.GetTimeMs() - started });
        }
    }
}
