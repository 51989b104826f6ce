namespace KorvaNet
{
    // Bytes sent since the start of the current tick; also the UDP send throttle.
    public class TickByteCounter
    {
        long m_TickStart;
        int m_Count;
        long m_LastAdd;

        public int Count { get { return m_Count; } }

        public int Add(int bytes, long now)
        {
            m_Count += bytes;
            m_LastAdd = now;
            return m_Count;
        }

        public void NewTick(long now)
        {
            if (now > m_TickStart)
            {
                m_TickStart = now;
                m_Count = 0;
            }
        }

        // limit: bytes per ms (the destination's adaptive limit). Off with the default settings.
        public bool IsThrottled(long now, long limit)
        {
            if (!NetConfig.UdpThrottleEnabled || now == m_LastAdd)
                return false;
            if (m_TickStart == 0)
            {
                m_TickStart = now;
                return false;
            }
            if (m_Count < NetConfig.AdaptiveValueFloor)
                return false;
            return (now - m_TickStart) * limit < m_Count;
        }
    }
}
