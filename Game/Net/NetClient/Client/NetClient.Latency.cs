using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;

namespace KorvaNet
{
    // Latency to the server, the server clock estimate, the server's control calls and the
    // client's diagnostic log.
    public partial class NetClient
    {
        long m_ServerTimeOffset;
        int m_ServerPingSample, m_ServerPingLatency;
        bool m_ServerPingValid;
        int m_ServerLinkSample, m_ServerLinkLatency;
        bool m_ServerLinkValid;
        long m_NextServerTimePing;
        long m_ServerTimePingDivisor = 1;
        double m_AppValue;

        class LogEntry
        {
            public string Text;
            public TraceID Category;
            public DateTime Time;
        }

        readonly Queue<LogEntry> m_LogQueue = new Queue<LogEntry>();

        void ResetLatencyValues()
        {
            m_ServerTimeOffset = 0;
            m_ServerPingSample = m_ServerPingLatency = 0;
            m_ServerPingValid = false;
            m_ServerLinkSample = m_ServerLinkLatency = 0;
            m_ServerTimePingDivisor = 1;
            m_NextServerTimePing = NetConfig.ServerTimePingEnabled ? 0 : NetConfig.NoDeadline;
            m_AppValue = 0.0;
            ResetReports();
        }

        public static int Smooth(int average, int sample)
        {
            if (average == 0)
                return sample;
            return (int)(average + (long)(sample - average) * NetConfig.LatencyWeightPercent / 100);
        }

        void FeedServerLinkLatency(int sample)
        {
            m_ServerLinkSample = Math.Max(sample, 1);
            m_ServerLinkValid = true;
            m_ServerLinkLatency = Smooth(m_ServerLinkLatency, m_ServerLinkSample);
        }

        void ServerTimePingTick(long now)
        {
            if (m_LocalHostId == HostID.None || m_NextServerTimePing == NetConfig.NoDeadline || now < m_NextServerTimePing)
                return;
            m_NextServerTimePing = now + NetConfig.ServerTimePingIntervalMs / m_ServerTimePingDivisor;
            var ping = new Message();
            ping.WriteByte((byte)MessageType.ServerTimePing);
            SendOverServerLink(new SendFragments(ping), new SendOptions(0, true));
        }

        void OnServerTimePong(Message message)
        {
            long echoed, serverTime;
            if (!message.ReadInt64(out echoed) || !message.ReadInt64(out serverTime))
                return;
            long now = NetClock.GetTimeMs();
            int sample = (int)Math.Max((now - echoed) / 2, 1);
            m_ServerPingSample = sample;
            m_ServerPingValid = true;
            m_ServerPingLatency = Smooth(m_ServerPingLatency, sample);
            m_ServerTimeOffset = now - (serverTime + m_ServerPingLatency);
            EnqueueLocalEvent(new LocalEvent { Code = LocalEvent.ServerTimeSynced, Info = ErrorInfo.Create(ErrorType.Ok, HostID.Server, "") });
        }

        // ---- the server's control calls ----

        void BindInternalHandlers()
        {
            m_TcpReceiveDone = OnTcpReceiveDone;
            m_TcpSendDone = OnTcpSendDone;
            ServerToClientStub s = m_S2CStub;
            s.ServerLinkPong = (remote, context, echoedTime) =>
            {
                lock (m_ClientLock)
                    FeedServerLinkLatency(unchecked((int)NetClock.GetTimeMs() - echoedTime) / 2);
                return true;
            };
            s.EnableVerboseLog = (remote, context) => { m_VerboseLog = true; return true; };
            s.DisableVerboseLog = (remote, context) => { m_VerboseLog = false; return true; };
            s.SetServerTimeSync = (remote, context, enabled) =>
            {
                lock (m_ClientLock)
                {
                    if (!enabled)
                        m_NextServerTimePing = NetConfig.NoDeadline;
                    else if (m_NextServerTimePing == NetConfig.NoDeadline)
                        m_NextServerTimePing = 0;
                }
                return true;
            };
            s.KeepAliveRequest = (remote, context) =>
            {
                lock (m_ClientLock)
                {
                    if (WorkerConsistent() && m_GracefulCloseStart > 0 && m_GracefulCloseTimeout != 0)
                        m_GracefulCloseStart = NetClock.GetTimeMs();
                    m_C2SProxy.KeepAliveReply(HostID.Server, RmiContext.InternalReliable);
                }
                return true;
            };
            s.CloseRequest = (remote, context) =>
            {
                lock (m_ClientLock)
                {
                    if ((!m_UseWorkerThread || m_WorkerThread != null) && m_State <= ClientState.Connected)
                    {
                        CloseWithError(ErrorType.DisconnectFromRemote, TcpLostDetail, "the server asked the client to close");
                        SetClientState(ClientState.Disconnecting);
                    }
                }
                return true;
            };
            s.Message63017 = (remote, context, value) => true;
            BindUdpHandlers();
            BindPeerHandlers();
            BindPeerClockHandlers();
        }

        bool WorkerConsistent()
        {
            return m_UseWorkerThread == (m_WorkerThread != null);
        }

        // ---- queries ----

        public long ServerClockNow()
        {
            lock (m_ClientLock)
                return NetClock.GetTimeMs() - m_ServerTimeOffset;
        }

        public long ServerClockOffset()
        {
            lock (m_ClientLock)
                return m_ServerTimeOffset;
        }

        // A peer's view of the server clock (a peer of the peers map; other ids give ServerClockNow).
        public long ServerClockNowVia(HostID host)
        {
            lock (m_ClientLock)
            {
                RemotePeer peer = FindPeer(host);
                if (peer == null)
                    return NetClock.GetTimeMs() - m_ServerTimeOffset;
                peer.MarkTrafficUnlessRelayOnly();
                return NetClock.GetTimeMs() - peer.PeerServerTimeOffset;
            }
        }

        // The server clock averaged over the client's own estimate and every member's; peers
        // count by their view of it, the client itself and the server by the client's.
        public long GroupServerClockNow(HostID group)
        {
            lock (m_ClientLock)
            {
                List<HostID> members = GroupMembers(group);
                if (members == null)
                    return NetClock.GetTimeMs() - m_ServerTimeOffset;
                long sum = m_ServerTimeOffset;
                foreach (HostID member in members)
                {
                    RemotePeer peer = FindPeer(member);
                    sum += peer != null ? peer.PeerServerTimeOffset : m_ServerTimeOffset;
                }
                return NetClock.GetTimeMs() - sum / (1 + members.Count);
            }
        }

        public int LatencySampleMs(HostID host)
        {
            ErrorType ignored;
            return LatencyQuery(host, out ignored, 0);
        }

        public int ReliableLatencySampleMs(HostID host)
        {
            ErrorType ignored;
            return LatencyQuery(host, out ignored, 1);
        }

        public int SmoothedLatencyMs(HostID host)
        {
            ErrorType ignored;
            return LatencyQuery(host, out ignored, 2);
        }

        public int SmoothedReliableLatencyMs(HostID host)
        {
            ErrorType ignored;
            return LatencyQuery(host, out ignored, 3);
        }

        // The seconds forms: the milliseconds over a thousand; a negative value (no sample) as it is.
        static double ToSeconds(int ms)
        {
            return ms < 0 ? ms : ms / 1000.0;
        }

        public double LatencySampleSeconds(HostID host, out ErrorType error)
        {
            return ToSeconds(LatencyQuery(host, out error, 0));
        }

        public double ReliableLatencySampleSeconds(HostID host, out ErrorType error)
        {
            return ToSeconds(LatencyQuery(host, out error, 1));
        }

        public double LatencySampleSeconds(HostID host)
        {
            return ToSeconds(LatencySampleMs(host));
        }

        public double ReliableLatencySampleSeconds(HostID host)
        {
            return ToSeconds(ReliableLatencySampleMs(host));
        }

        public double SmoothedLatencySeconds(HostID host)
        {
            return ToSeconds(SmoothedLatencyMs(host));
        }

        public double SmoothedReliableLatencySeconds(HostID host)
        {
            return ToSeconds(SmoothedReliableLatencyMs(host));
        }

        public int LatencySampleMs(HostID host, out ErrorType error)
        {
            return LatencyQuery(host, out error, 0);
        }

        public int ReliableLatencySampleMs(HostID host, out ErrorType error)
        {
            return LatencyQuery(host, out error, 1);
        }

        public int SmoothedLatencyMs(HostID host, out ErrorType error)
        {
            return LatencyQuery(host, out error, 2);
        }

        public int SmoothedReliableLatencyMs(HostID host, out ErrorType error)
        {
            return LatencyQuery(host, out error, 3);
        }

        public double SmoothedLatencySeconds(HostID host, out ErrorType error)
        {
            return ToSeconds(LatencyQuery(host, out error, 2));
        }

        public double SmoothedReliableLatencySeconds(HostID host, out ErrorType error)
        {
            return ToSeconds(LatencyQuery(host, out error, 3));
        }

        int LatencyQuery(HostID host, out ErrorType error, int which)
        {
            lock (m_ClientLock)
            {
                bool valid;
                int value;
                if (host == HostID.Server)
                {
                    valid = which % 2 == 0 ? m_ServerPingValid : m_ServerLinkValid;
                    value = which == 0 ? m_ServerPingSample : which == 1 ? m_ServerLinkSample
                          : which == 2 ? m_ServerPingLatency : m_ServerLinkLatency;
                    error = valid ? ErrorType.Ok : ErrorType.NoLatencySample;
                    return value;
                }
                RemotePeer peer = FindPeer(host);
                if (peer != null)
                {
                    peer.MarkTrafficUnlessRelayOnly();
                    valid = which % 2 == 0 ? peer.LatencyValid : peer.ReliableValid;
                    value = which == 0 ? peer.LatencySample : which == 1 ? peer.ReliableSample
                          : which == 2 ? peer.AvgLatency : peer.AvgReliableLatency;
                    error = valid ? ErrorType.Ok : ErrorType.NoLatencySample;
                    return value;
                }
                List<HostID> members = GroupMembers(host);
                if (members != null)
                {
                    long sum = 0;
                    int count = 0;
                    foreach (HostID member in members)
                    {
                        if (member == m_LocalHostId)
                            continue;
                        ErrorType ignored;
                        int memberValue = LatencyQuery(member, out ignored, which);
                        if (memberValue >= 0)
                        {
                            sum += memberValue;
                            count++;
                        }
                    }
                    if (count > 0)
                    {
                        error = ErrorType.Ok;
                        return (int)(sum / count);
                    }
                }
                error = ErrorType.NoLatencySample;
                return -1;
            }
        }

        public NetClientStats TakeStatisticsSnapshot()
        {
            lock (m_ClientLock)
            {
                NetClientStats copy = m_Stats.Clone();
                copy.PeerCount = PeerCount;
                copy.ServerUdpInUse = m_ServerUdpLink != null && m_ServerUdpLink.InUse;
                copy.DirectPeerCount = (uint)DirectPeerCount;
                return copy;
            }
        }

        // ---- the log ----

        bool LoggingOn { get { return m_VerboseLog || m_Settings.LogLineCount >= 1; } }

        void Log(string text)
        {
            Log(TraceID.None, text);
        }

        void Log(TraceID category, string text)
        {
            lock (m_ClientLock)
            {
                if (!LoggingOn)
                    return;
                if (m_VerboseLog && m_LocalHostId != HostID.None)
                    m_C2SProxy.SendLogLine(HostID.Server, RmiContext.InternalReliable, category, text);
                if (m_Settings.LogLineCount >= 1)
                {
                    m_LogQueue.Enqueue(new LogEntry { Text = text, Category = category, Time = DateTime.Now });
                    while (m_LogQueue.Count > m_Settings.LogLineCount)
                        m_LogQueue.Dequeue();
                }
            }
        }

        // The entries leave the queue only once they are in the file: a path that cannot be
        // written gives false and a warning, and the next write still has them.
        public bool WriteLogFile(string path)
        {
            LogEntry[] entries;
            lock (m_ClientLock)
            {
                entries = m_LogQueue.ToArray();
                m_LogQueue.Clear();
            }
            try
            {
                using (var writer = new StreamWriter(path, false))
                    foreach (LogEntry entry in entries)
                        writer.WriteLine(string.Format(CultureInfo.InvariantCulture, "{0} {1:yyyy-MM-dd HH:mm:ss.fff} {2}",
                                                       entry.Category, entry.Time, entry.Text));
                return true;
            }
            catch (Exception error) when (error is IOException || error is UnauthorizedAccessException
                                          || error is ArgumentException || error is NotSupportedException)
            {
                lock (m_ClientLock)
                {
                    // Back in front of what was logged meanwhile, the oldest going first past the cap.
                    var kept = new List<LogEntry>(entries);
                    kept.AddRange(m_LogQueue);
                    m_LogQueue.Clear();
                    int cap = m_Settings.LogLineCount >= 1 ? m_Settings.LogLineCount : kept.Count;
                    for (int i = Math.Max(kept.Count - cap, 0); i < kept.Count; i++)
                        m_LogQueue.Enqueue(kept[i]);
                    ReportWarning(ErrorInfo.Create(ErrorType.ClientException, m_LocalHostId,
                                                   "the log file " + path + " could not be written: " + error.Message));
                }
                return false;
            }
        }

        // ---- settings ----

        public void SetServerTimeout(int ms)
        {
            lock (m_ClientLock)
                if (ms >= 1000)
                    m_Settings.TimeoutMs = ms;
        }

        public void SetServerTimePingDivisor(long divisor)
        {
            if (divisor <= 0)
                throw new NetException("the server time ping divisor must be at least 1, not " + divisor);
            lock (m_ClientLock)
                m_ServerTimePingDivisor = divisor;
        }

        public System.Net.IPEndPoint GetTcpLocalAddress()
        {
            lock (m_ClientLock)
            {
                try
                {
                    var local = m_Tcp == null ? null : m_Tcp.Socket.LocalEndPoint as System.Net.IPEndPoint;
                    return local == null ? AddressUtil.NewUnassigned() : new System.Net.IPEndPoint(local.Address, local.Port);
                }
                catch (ObjectDisposedException)
                {
                    return AddressUtil.NewUnassigned();
                }
            }
        }

        // The local end point the TCP socket recorded when its connect completed.
        public System.Net.IPEndPoint GetTcpRecordedLocalAddress()
        {
            lock (m_ClientLock)
            {
                var local = m_Tcp == null ? null : m_Tcp.LocalAddress;
                return local == null ? AddressUtil.NewUnassigned() : new System.Net.IPEndPoint(local.Address, local.Port);
            }
        }

        public System.Net.IPEndPoint GetTcpExternalAddress()
        {
            lock (m_ClientLock)
            {
                var external = m_Tcp == null ? null : m_Tcp.ExternalAddress;
                return external == null ? AddressUtil.NewUnassigned() : new System.Net.IPEndPoint(external.Address, external.Port);
            }
        }

        public ServerSettings GetServerSettings()
        {
            lock (m_ClientLock)
                return m_Settings;
        }
    }
}
