using System;
using System.Net;

namespace KorvaNet
{
    // Receiver half of the PeerToPeer protocol: one handler slot per call, each returning true
    // when it handled the call. Unset slots hold shared defaults that handle nothing.
    public class PeerToPeerStub : RmiStub
    {
        public delegate bool DirectLinkConfirmedHandler(HostID remote, RmiContext context);
        public delegate bool ReportDirectReceiveCountHandler(HostID remote, RmiContext context, int count);
        public delegate bool PeerPingHandler(HostID remote, RmiContext context, long sendTime, double appValue);
        public delegate bool PeerPongHandler(HostID remote, RmiContext context, long echoedSendTime, long serverTime, int serverPing, double appValue, int serverLoss);

        public Action<AfterRmiSummary> AfterRmiInvocation;
        public Action<BeforeRmiSummary> BeforeRmiInvocation;
        public DirectLinkConfirmedHandler DirectLinkConfirmed;
        public ReportDirectReceiveCountHandler ReportDirectReceiveCount;
        public PeerPingHandler PeerPing;
        public PeerPongHandler PeerPong;

        static Defaults s_Defaults;

        class Defaults
        {
            public readonly Action<AfterRmiSummary> After = summary => { };
            public readonly Action<BeforeRmiSummary> Before = summary => { };
            public readonly DirectLinkConfirmedHandler DirectLinkConfirmed = (remote, context) => false;
            public readonly ReportDirectReceiveCountHandler ReportDirectReceiveCount = (remote, context, count) => false;
            public readonly PeerPingHandler PeerPing = (remote, context, sendTime, appValue) => false;
            public readonly PeerPongHandler PeerPong = (remote, context, echoedSendTime, serverTime, serverPing, appValue, serverLoss) => false;
        }

        public PeerToPeerStub()
        {
            if (s_Defaults == null)
                s_Defaults = new Defaults();
            Defaults d = s_Defaults;
            AfterRmiInvocation = d.After;
            BeforeRmiInvocation = d.Before;
            DirectLinkConfirmed = d.DirectLinkConfirmed;
            ReportDirectReceiveCount = d.ReportDirectReceiveCount;
            PeerPing = d.PeerPing;
            PeerPong = d.PeerPong;
        }

        public override RmiID[] IdList { get { return PeerToPeerRmiIds.All; } }
        public override int IdCount { get { return PeerToPeerRmiIds.All.Length; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            if (received.Sender == HostID.None)
                WarnNoRemoteHost(received.Sender);
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            if (!message.ReadRmiID(out id) || (ushort)id < 65001 || (ushort)id >= 65005)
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
                case PeerToPeerRmiIds.DirectLinkConfirmed:
                {
                    string text = ReportCallText ? Describe("DirectLinkConfirmed") : null;
                    long started = Begin(message, id, "DirectLinkConfirmed", text, remote, userObject);
                    bool handled = DirectLinkConfirmed(remote, context);
                    End(handled, id, "DirectLinkConfirmed", remote, userObject, started);
                    return true;
                }
                case PeerToPeerRmiIds.ReportDirectReceiveCount:
                {
                    int count = default(int);
                    Marshaler.ReadInt32(message, out count);
                    string text = ReportCallText ? Describe("ReportDirectReceiveCount", (object)count) : null;
                    long started = Begin(message, id, "ReportDirectReceiveCount", text, remote, userObject);
                    bool handled = ReportDirectReceiveCount(remote, context, count);
                    End(handled, id, "ReportDirectReceiveCount", remote, userObject, started);
                    return true;
                }
                case PeerToPeerRmiIds.PeerPing:
                {
                    long sendTime = default(long);
                    Marshaler.ReadInt64(message, out sendTime);
                    double appValue = default(double);
                    Marshaler.ReadDouble(message, out appValue);
                    string text = ReportCallText ? Describe("PeerPing", (object)sendTime, (object)appValue) : null;
                    long started = Begin(message, id, "PeerPing", text, remote, userObject);
                    bool handled = PeerPing(remote, context, sendTime, appValue);
                    End(handled, id, "PeerPing", remote, userObject, started);
                    return true;
                }
                case PeerToPeerRmiIds.PeerPong:
                {
                    long echoedSendTime = default(long);
                    Marshaler.ReadInt64(message, out echoedSendTime);
                    long serverTime = default(long);
                    Marshaler.ReadInt64(message, out serverTime);
                    int serverPing = default(int);
                    Marshaler.ReadInt32(message, out serverPing);
                    double appValue = default(double);
                    Marshaler.ReadDouble(message, out appValue);
                    int serverLoss = default(int);
                    Marshaler.ReadInt32(message, out serverLoss);
                    string text = ReportCallText ? Describe("PeerPong", (object)echoedSendTime, (object)serverTime, (object)serverPing, (object)appValue, (object)serverLoss) : null;
                    long started = Begin(message, id, "PeerPong", text, remote, userObject);
                    bool handled = PeerPong(remote, context, echoedSendTime, serverTime, serverPing, appValue, serverLoss);
                    End(handled, id, "PeerPong", remote, userObject, started);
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
