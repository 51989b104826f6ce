namespace KorvaNet
{
    // A rate reported by the other side; it counts for about 3 s after it was set.
    public class RateWindow
    {
        long m_Value;
        long m_Time;

        public long Value { get { return m_Value; } }

        public void Set(long value, long time)
        {
            m_Value = value;
            m_Time = time;
        }

        public void Expire(long now)
        {
            if (m_Time == 0)
                m_Time = now;
            if (now - m_Time > 3 * NetConfig.MaintenanceIntervalMs)
            {
                m_Time = now;
                m_Value = 0;
            }
        }
    }
}
