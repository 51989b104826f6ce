namespace KorvaNet
{
    // A smoothed rate in bytes per ms, sampled at most every 200 ms.
    public class RateMeter
    {
        long m_Value;
        long m_Pending;
        long m_SampleStart;
        long m_LastAdd;

        public long Value { get { return m_Value; } }
        public long LastAdd { get { return m_LastAdd; } }

        public void Add(long bytes, long now)
        {
            m_Pending += bytes;
            m_LastAdd = now;
        }

        public void Sample(long now)
        {
            if (m_SampleStart == 0)
                m_SampleStart = now;
            long elapsed = now - m_SampleStart;
            if (elapsed <= 2 * NetConfig.MaintenanceIntervalMs / 10)
                return;
            long rate = m_Pending / elapsed;
            // The new sample weighs 70 %.
            m_Value += (rate - m_Value) * 7 / 10;
            m_Pending = 0;
            m_SampleStart = now;
        }
    }
}
