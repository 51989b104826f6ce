namespace KorvaNet
{
    // Base of the generated senders of one protocol. A sender writes its RmiID and arguments
    // into a Message and calls SendCall.
    public abstract class RmiProxy
    {
        // The client this proxy is attached to; null while detached.
        public IRmiCore Core { get; internal set; }

        // Every successful send also builds a SendSummary for OnSendSummary.
        protected bool ReportSendSummaries;

        // The call ids of the protocol.
        public abstract RmiID[] CallIdList { get; }

        // Sends [1][the call message] to the remotes; false when not attached. An invalid
        // context throws.
        public virtual bool SendCall(HostID[] remotes, RmiContext context, Message message, string callName, RmiID id)
        {
            if (Core == null)
            {
                NetDiagnostics.Diagnostic("call " + callName + " sent through a proxy that is not attached");
                return false;
            }
            context.Validate();
            var header = new Message();
            header.WriteByte((byte)MessageType.Rmi);
            var fragments = new SendFragments(header);
            fragments.AddSegment(message);
            bool result = Core.Send(fragments, new SendOptions(context), remotes);
            if (!ReportSendSummaries)
                return result;
            var summary = new SendSummary();
            summary.CallName = callName;
            summary.TotalBytes = fragments.TotalLength;
            summary.RmiID = (int)id;
            summary.EncryptionMode = context.EncryptionMode;
            summary.CompressionMode = context.CompressionMode;
            OnSendSummary(remotes, summary, context, message);
            return result;
        }

        public virtual void OnSendSummary(HostID[] remotes, SendSummary summary, RmiContext context, Message message)
        {
        }
    }
}
