using System;
using System.Net;

namespace KorvaNet
{
    // Sender half of the PeerToPeer protocol.
    public class PeerToPeerProxy : RmiProxy
    {
        public PeerToPeerProxy()
        {
            ReportSendSummaries = true;
        }

        public override RmiID[] CallIdList { get { return PeerToPeerRmiIds.All; } }

        public bool DirectLinkConfirmed(HostID remote, RmiContext context)
        {
            return DirectLinkConfirmed(new[] { remote }, context);
        }

        public bool DirectLinkConfirmed(HostID[] remotes, RmiContext context)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)PeerToPeerRmiIds.DirectLinkConfirmed);
            return SendCall(remotes, context, message, "DirectLinkConfirmed", (RmiID)PeerToPeerRmiIds.DirectLinkConfirmed);
        }

        public bool ReportDirectReceiveCount(HostID remote, RmiContext context, int count)
        {
            return ReportDirectReceiveCount(new[] { remote }, context, count);
        }

        public bool ReportDirectReceiveCount(HostID[] remotes, RmiContext context, int count)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)PeerToPeerRmiIds.ReportDirectReceiveCount);
            Marshaler.WriteInt32(message, count);
            return SendCall(remotes, context, message, "ReportDirectReceiveCount", (RmiID)PeerToPeerRmiIds.ReportDirectReceiveCount);
        }

        public bool PeerPing(HostID remote, RmiContext context, long sendTime, double appValue)
        {
            return PeerPing(new[] { remote }, context, sendTime, appValue);
        }

        public bool PeerPing(HostID[] remotes, RmiContext context, long sendTime, double appValue)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)PeerToPeerRmiIds.PeerPing);
            Marshaler.WriteInt64(message, sendTime);
            Marshaler.WriteDouble(message, appValue);
            return SendCall(remotes, context, message, "PeerPing", (RmiID)PeerToPeerRmiIds.PeerPing);
        }

        public bool PeerPong(HostID remote, RmiContext context, long echoedSendTime, long serverTime, int serverPing, double appValue, int serverLoss)
        {
            return PeerPong(new[] { remote }, context, echoedSendTime, serverTime, serverPing, appValue, serverLoss);
        }

        public bool PeerPong(HostID[] remotes, RmiContext context, long echoedSendTime, long serverTime, int serverPing, double appValue, int serverLoss)
        {
            var message = new Message();
            message.WriteRmiID((RmiID)PeerToPeerRmiIds.PeerPong);
            Marshaler.WriteInt64(message, echoedSendTime);
            Marshaler.WriteInt64(message, serverTime);
            Marshaler.WriteInt32(message, serverPing);
            Marshaler.WriteDouble(message, appValue);
            Marshaler.WriteInt32(message, serverLoss);
            return SendCall(remotes, context, message, "PeerPong", (RmiID)PeerToPeerRmiIds.PeerPong);
        }
    }
}
