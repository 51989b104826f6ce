namespace KorvaNet
{
    // Base of the generated receivers of one protocol. The client offers every received call to
    // its stubs in attach order until one takes it.
    public abstract class RmiStub
    {
        RmiID[] m_IdList = new RmiID[0];
        int m_IdCount;

        // The client this stub is attached to; null while detached.
        public IRmiCore Core { get; internal set; }

        // The dispatcher passes a text of each call's arguments to OnCallText.
        public bool ReportCallText;
        // The dispatcher raises the before-call and after-call summaries around each handler.
        public bool ReportCallSummaries;

        // The call ids the client registers for this stub: the first IdCount of IdList.
        public virtual RmiID[] IdList
        {
            get { return m_IdList; }
            set { m_IdList = value ?? new RmiID[0]; }
        }

        public virtual int IdCount
        {
            get { return m_IdCount; }
            set { m_IdCount = value; }
        }

        public virtual void OnCallText(RmiID id, string callName, string argumentText)
        {
        }

        // Reads the RmiID at the read position; a call of another protocol is left unread and
        // gives false.
        public virtual bool DispatchCall(ReceivedMessage received, object userObject)
        {
            return false;
        }

        // A received call without a sender host is still dispatched, after this warning.
        public static void WarnNoRemoteHost(HostID remote)
        {
            NetDiagnostics.Warning("received a call from host " + (int)remote + ", which is no host");
        }
    }
}
