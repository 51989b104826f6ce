using System;
using System.Net;

namespace KorvaNet
{
    // Sender half of the ClientToServer protocol.
    public class ClientToServerProxy : RmiProxy
    {
        public ClientToServerProxy()
        {
            ReportSendSummaries = true;
        }

        public override RmiID[] CallIdList { get { return ClientToServerRmiIds.All; } }

        public bool ServerLinkPing(HostID remote, RmiContext context, double appValue, int localTime)
        {
            return ServerLinkPing(new[] { remote }, context, appValue, localTime);
        }

        public bool ServerLinkPing(HostID[] remotes, RmiContext context, double appValue, int localTime)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ServerLinkPing);
            Marshaler.WriteDouble(message, appValue);
            Marshaler.WriteInt32(message, localTime);
            return SendCall(remotes, context, message, "ServerLinkPing", (RmiID)ClientToServerRmiIds.ServerLinkPing);
        }

        public bool ReportDirectLinkLost(HostID remote, RmiContext context, HostID peer, ErrorType reason)
        {
            return ReportDirectLinkLost(new[] { remote }, context, peer, reason);
        }

        public bool ReportDirectLinkLost(HostID[] remotes, RmiContext context, HostID peer, ErrorType reason)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportDirectLinkLost);
            Marshaler.WriteHostID(message, peer);
            Marshaler.WriteErrorType(message, reason);
            return SendCall(remotes, context, message, "ReportDirectLinkLost", (RmiID)ClientToServerRmiIds.ReportDirectLinkLost);
        }

        public bool ReportServerUdpGivenUp(HostID remote, RmiContext context)
        {
            return ReportServerUdpGivenUp(new[] { remote }, context);
        }

        public bool ReportServerUdpGivenUp(HostID[] remotes, RmiContext context)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportServerUdpGivenUp);
            return SendCall(remotes, context, message, "ReportServerUdpGivenUp", (RmiID)ClientToServerRmiIds.ReportServerUdpGivenUp);
        }

        public bool AckGroupMemberJoin(HostID remote, RmiContext context, HostID group, HostID member, int joinValue, bool portBound)
        {
            return AckGroupMemberJoin(new[] { remote }, context, group, member, joinValue, portBound);
        }

        public bool AckGroupMemberJoin(HostID[] remotes, RmiContext context, HostID group, HostID member, int joinValue, bool portBound)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.AckGroupMemberJoin);
            Marshaler.WriteHostID(message, group);
            Marshaler.WriteHostID(message, member);
            Marshaler.WriteInt32(message, joinValue);
            Marshaler.WriteBool(message, portBound);
            return SendCall(remotes, context, message, "AckGroupMemberJoin", (RmiID)ClientToServerRmiIds.AckGroupMemberJoin);
        }

        public bool ReportDirectLinkEstablished(HostID remote, RmiContext context, HostID self, HostID peer, IPEndPoint a0, IPEndPoint a1, IPEndPoint a2, IPEndPoint a3)
        {
            return ReportDirectLinkEstablished(new[] { remote }, context, self, peer, a0, a1, a2, a3);
        }

        public bool ReportDirectLinkEstablished(HostID[] remotes, RmiContext context, HostID self, HostID peer, IPEndPoint a0, IPEndPoint a1, IPEndPoint a2, IPEndPoint a3)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportDirectLinkEstablished);
            Marshaler.WriteHostID(message, self);
            Marshaler.WriteHostID(message, peer);
            Marshaler.WriteIPEndPoint(message, a0);
            Marshaler.WriteIPEndPoint(message, a1);
            Marshaler.WriteIPEndPoint(message, a2);
            Marshaler.WriteIPEndPoint(message, a3);
            return SendCall(remotes, context, message, "ReportDirectLinkEstablished", (RmiID)ClientToServerRmiIds.ReportDirectLinkEstablished);
        }

        public bool RequestShutdown(HostID remote, RmiContext context, ByteArray comment)
        {
            return RequestShutdown(new[] { remote }, context, comment);
        }

        public bool RequestShutdown(HostID[] remotes, RmiContext context, ByteArray comment)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.RequestShutdown);
            Marshaler.WriteByteArray(message, comment);
            return SendCall(remotes, context, message, "RequestShutdown", (RmiID)ClientToServerRmiIds.RequestShutdown);
        }

        public bool KeepAliveReply(HostID remote, RmiContext context)
        {
            return KeepAliveReply(new[] { remote }, context);
        }

        public bool KeepAliveReply(HostID[] remotes, RmiContext context)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.KeepAliveReply);
            return SendCall(remotes, context, message, "KeepAliveReply", (RmiID)ClientToServerRmiIds.KeepAliveReply);
        }

        public bool SendLogLine(HostID remote, RmiContext context, TraceID category, string text)
        {
            return SendLogLine(new[] { remote }, context, category, text);
        }

        public bool SendLogLine(HostID[] remotes, RmiContext context, TraceID category, string text)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.SendLogLine);
            Marshaler.WriteTraceID(message, category);
            Marshaler.WriteString(message, text);
            return SendCall(remotes, context, message, "SendLogLine", (RmiID)ClientToServerRmiIds.SendLogLine);
        }

        public bool Message64009(HostID remote, RmiContext context, int value, string text)
        {
            return Message64009(new[] { remote }, context, value, text);
        }

        public bool Message64009(HostID[] remotes, RmiContext context, int value, string text)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.Message64009);
            Marshaler.WriteInt32(message, value);
            Marshaler.WriteString(message, text);
            return SendCall(remotes, context, message, "Message64009", (RmiID)ClientToServerRmiIds.Message64009);
        }

        public bool Message64010(HostID remote, RmiContext context, string text)
        {
            return Message64010(new[] { remote }, context, text);
        }

        public bool Message64010(HostID[] remotes, RmiContext context, string text)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.Message64010);
            Marshaler.WriteString(message, text);
            return SendCall(remotes, context, message, "Message64010", (RmiID)ClientToServerRmiIds.Message64010);
        }

        public bool ReportPeerSocketReady(HostID remote, RmiContext context, HostID peer)
        {
            return ReportPeerSocketReady(new[] { remote }, context, peer);
        }

        public bool ReportPeerSocketReady(HostID[] remotes, RmiContext context, HostID peer)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportPeerSocketReady);
            Marshaler.WriteHostID(message, peer);
            return SendCall(remotes, context, message, "ReportPeerSocketReady", (RmiID)ClientToServerRmiIds.ReportPeerSocketReady);
        }

        public bool RequestDirectLink(HostID remote, RmiContext context, HostID peer)
        {
            return RequestDirectLink(new[] { remote }, context, peer);
        }

        public bool RequestDirectLink(HostID[] remotes, RmiContext context, HostID peer)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.RequestDirectLink);
            Marshaler.WriteHostID(message, peer);
            return SendCall(remotes, context, message, "RequestDirectLink", (RmiID)ClientToServerRmiIds.RequestDirectLink);
        }

        public bool Message64013(HostID remote, RmiContext context, string text)
        {
            return Message64013(new[] { remote }, context, text);
        }

        public bool Message64013(HostID[] remotes, RmiContext context, string text)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.Message64013);
            Marshaler.WriteString(message, text);
            return SendCall(remotes, context, message, "Message64013", (RmiID)ClientToServerRmiIds.Message64013);
        }

        public bool Message64014(HostID remote, RmiContext context, double value)
        {
            return Message64014(new[] { remote }, context, value);
        }

        public bool Message64014(HostID[] remotes, RmiContext context, double value)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.Message64014);
            Marshaler.WriteDouble(message, value);
            return SendCall(remotes, context, message, "Message64014", (RmiID)ClientToServerRmiIds.Message64014);
        }

        public bool ReportPeerLatency(HostID remote, RmiContext context, HostID peer, int latency)
        {
            return ReportPeerLatency(new[] { remote }, context, peer, latency);
        }

        public bool ReportPeerLatency(HostID[] remotes, RmiContext context, HostID peer, int latency)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportPeerLatency);
            Marshaler.WriteHostID(message, peer);
            Marshaler.WriteInt32(message, latency);
            return SendCall(remotes, context, message, "ReportPeerLatency", (RmiID)ClientToServerRmiIds.ReportPeerLatency);
        }

        public bool ServerUdpRequest(HostID remote, RmiContext context)
        {
            return ServerUdpRequest(new[] { remote }, context);
        }

        public bool ServerUdpRequest(HostID[] remotes, RmiContext context)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ServerUdpRequest);
            return SendCall(remotes, context, message, "ServerUdpRequest", (RmiID)ClientToServerRmiIds.ServerUdpRequest);
        }

        public bool ServerUdpSetupResult(HostID remote, RmiContext context, bool ok)
        {
            return ServerUdpSetupResult(new[] { remote }, context, ok);
        }

        public bool ServerUdpSetupResult(HostID[] remotes, RmiContext context, bool ok)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ServerUdpSetupResult);
            Marshaler.WriteBool(message, ok);
            return SendCall(remotes, context, message, "ServerUdpSetupResult", (RmiID)ClientToServerRmiIds.ServerUdpSetupResult);
        }

        public bool ReportDirectDeliveryCounts(HostID remote, RmiContext context, HostID peer, int sentCount, int peerReceivedCount)
        {
            return ReportDirectDeliveryCounts(new[] { remote }, context, peer, sentCount, peerReceivedCount);
        }

        public bool ReportDirectDeliveryCounts(HostID[] remotes, RmiContext context, HostID peer, int sentCount, int peerReceivedCount)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportDirectDeliveryCounts);
            Marshaler.WriteHostID(message, peer);
            Marshaler.WriteInt32(message, sentCount);
            Marshaler.WriteInt32(message, peerReceivedCount);
            return SendCall(remotes, context, message, "ReportDirectDeliveryCounts", (RmiID)ClientToServerRmiIds.ReportDirectDeliveryCounts);
        }

        public bool ReportServerLinkCount(HostID remote, RmiContext context, int count)
        {
            return ReportServerLinkCount(new[] { remote }, context, count);
        }

        public bool ReportServerLinkCount(HostID[] remotes, RmiContext context, int count)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)ClientToServerRmiIds.ReportServerLinkCount);
            Marshaler.WriteInt32(message, count);
            return SendCall(remotes, context, message, "ReportServerLinkCount", (RmiID)ClientToServerRmiIds.ReportServerLinkCount);
        }
    }
}
