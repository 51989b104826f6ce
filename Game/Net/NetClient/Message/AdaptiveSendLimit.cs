using System;

namespace KorvaNet
{
    // A send limit in bytes per ms that doubles while the measured rate stays well under the
    // limit the other side reports, and drops below that limit otherwise.
    public class AdaptiveSendLimit
    {
        public static readonly long SharedMaximum = int.MaxValue - 1000000;

        long m_Value = SharedMaximum;

        public long Value { get { return m_Value; } }

        // limit 0 means none reported.
        public long Adjust(long measured, long limit)
        {
            if (limit == 0)
                limit = SharedMaximum;
            if (measured * 7 / 10 <= limit)
                m_Value = Math.Min(m_Value * 2, SharedMaximum);
            else
                m_Value = limit * 8 / 10;
            m_Value = Math.Max(m_Value, NetConfig.AdaptiveValueFloor);
            return m_Value;
        }
    }
}
