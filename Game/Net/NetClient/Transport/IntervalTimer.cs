namespace KorvaNet
{
    // A periodic timer that is first due after 30 % of its interval, then a full interval after
    // each check that fired: one that was not checked for several intervals fires once.
    public class IntervalTimer
    {
        long m_NextDue;     // 0 = not started
        long m_Interval;

        public long Interval { get { return m_Interval; } }

        public void SetInterval(long intervalMs)
        {
            if (intervalMs <= 0)
                throw new NetException("a timer interval must be positive, not " + intervalMs);
            m_Interval = intervalMs;
        }

        public void Start(long now)
        {
            m_NextDue = now + m_Interval * 3 / 10;
        }

        public bool IsDue(long now)
        {
            if (m_NextDue == 0)
            {
                Start(now);
                return false;
            }
            if (now < m_NextDue)
                return false;
            m_NextDue = now + m_Interval;
            return true;
        }
    }
}
