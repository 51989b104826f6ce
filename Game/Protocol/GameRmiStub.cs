using System;
using KorvaEngine;
using KorvaNet;

namespace VMNetworkFrameworkCS
{
    public partial class GameRmiStub
    {
        public Action<AfterRmiSummary> AfterRmiInvocation;
        public Action<BeforeRmiSummary> BeforeRmiInvocation;
        // Raised for a game message too short for its arguments; the owner closes the
        // connection, as it would for a refused login.
        public Action<RmiID> MalformedMessage;

        public override RmiID[] IdList { get { return ServerMessageIds.All; } }
        public override int IdCount { get { return ServerMessageIds.All.Length; } }

        public override bool DispatchCall(ReceivedMessage received, object userObject)
        {
            Message message = received.Message;
            int start = message.ReadPosition;
            RmiID id;
            if (!message.ReadRmiID(out id) || (ushort)id < ServerMessageIds.First || (ushort)id > ServerMessageIds.Last)
            {
                message.SetReadPosition(start);
                return false;
            }
            HostID remote = received.Sender;
            // Only the server speaks this protocol; a call relayed from another client, or from
            // no host at all, would otherwise change the player's record.
            if (remote != HostID.Server)
            {
                if (remote == HostID.None)
                    WarnNoRemoteHost(remote);
                Debug.LogWarning("game message " + (ushort)id + " from host " + (int)remote + " dropped: only the server sends it");
                return true;
            }
            var context = new RmiContext();
            context.SenderHostID = remote;
            context.Relayed = received.Relayed;
            context.EncryptionMode = received.EncryptionMode;
            context.CompressionMode = received.WasCompressed ? 1 : 0;
            context.UserObject = userObject;
            if (!Deliver(id, message, context, remote, userObject))
            {
                Debug.LogError("game message " + (ushort)id + " dropped: it is shorter than its arguments");
                if (MalformedMessage != null)
                    MalformedMessage(id);
            }
            return true;
        }

        static string Describe(object[] values)
        {
            var text = new System.Text.StringBuilder();
            foreach (object value in values)
                text.Append(Convert.ToString(value, System.Globalization.CultureInfo.InvariantCulture)).Append("; ");
            return text.ToString();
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
