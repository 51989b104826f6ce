namespace KorvaNet
{
    // Watches the bytes waiting in send queues at checks spaced by the check interval: a
    // warning is due at the first check more than the warning duration after the check that
    // found the queues over the limit, and again after each further such span while they stay
    // over it. A queue back at or under the limit starts the count afresh.
    public class SendQueueWatch
    {
        long m_LastCheck;
        long m_OverSince;       // 0: not over the limit

        // True when now is a check and the warning is due.
        public bool Check(long now, long queuedBytes)
        {
            if (now - m_LastCheck <= NetConfig.SendQueueCheckIntervalMs)
                return false;
            m_LastCheck = now;
            bool over = queuedBytes > NetConfig.SendQueueWarningBytes;
            if (m_OverSince == 0)
            {
                if (over)
                    m_OverSince = now;
                return false;
            }
            if (!over)
            {
                m_OverSince = 0;
                return false;
            }
            if (now - m_OverSince <= NetConfig.SendQueueWarningDurationMs)
                return false;
            m_OverSince = now;
            return true;
        }
    }
}
