using System.Collections.Generic;

namespace KorvaNet.Tests
{
    // A client core without a transport: it keeps what the pipeline hands to the hosts and what
    // it reports, and holds session keys and serial numbers per host as a client would.
    class TestCore : NetCore
    {
        public class SentMessage
        {
            public byte[] Bytes;            // the prepared fragments when given, else the raw ones
            public bool Prepared;
            public HostID[] Hosts;
        }

        readonly object m_Lock = new object();
        public HostID Local = (HostID)7;
        public readonly Dictionary<HostID, SessionKey> Keys = new Dictionary<HostID, SessionKey>();
        public readonly HashSet<HostID> KeysNotReady = new HashSet<HostID>();
        public readonly Dictionary<HostID, ushort> SendSerials = new Dictionary<HostID, ushort>();
        public readonly Dictionary<HostID, ushort> ReceiveSerials = new Dictionary<HostID, ushort>();
        public readonly List<SentMessage> Sent = new List<SentMessage>();
        public readonly List<ErrorInfo> Errors = new List<ErrorInfo>();
        public readonly List<ErrorInfo> Warnings = new List<ErrorInfo>();

        public bool Simple
        {
            set { SimpleMode = value; }
        }

        public override HostID LocalHostId { get { return Local; } }
        public override object GetLock() { return m_Lock; }
        public override HostID[] ExpandHostIds(HostID[] remotes) { return remotes; }

        public override bool Send(SendFragments fragments, SendOptions options, HostID[] remotes)
        {
            return CompressAndSend(fragments, options, remotes);
        }

        public override bool SendToHosts(SendFragments raw, SendFragments prepared, SendOptions options, HostID[] remotes)
        {
            Sent.Add(new SentMessage { Bytes = (prepared ?? raw).ToArray(), Prepared = prepared != null, Hosts = remotes });
            return true;
        }

        public override SessionKey GetSessionKey(HostID host, out string text, out bool notReady)
        {
            text = "";
            notReady = KeysNotReady.Contains(host);
            SessionKey key;
            return !notReady && Keys.TryGetValue(host, out key) ? key : null;
        }

        public override bool TakeSendSerial(HostID host, out ushort serial)
        {
            if (!SendSerials.TryGetValue(host, out serial))
                return false;
            SendSerials[host] = (ushort)(serial + 1);
            return true;
        }

        public override void ReturnSendSerial(HostID host)
        {
            SendSerials[host] = (ushort)(SendSerials[host] - 1);
        }

        public override bool GetReceiveSerial(HostID host, out ushort serial)
        {
            return ReceiveSerials.TryGetValue(host, out serial);
        }

        public override bool AdvanceReceiveSerial(HostID host)
        {
            ReceiveSerials[host] = (ushort)(ReceiveSerials[host] + 1);
            return true;
        }

        public override void ReportError(ErrorInfo info) { Errors.Add(info); }
        public override void ReportWarning(ErrorInfo info) { Warnings.Add(info); }
    }
}
