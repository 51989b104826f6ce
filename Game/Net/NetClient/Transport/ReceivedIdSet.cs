using System.Collections.Generic;

namespace KorvaNet
{
    // The packet ids one sender delivered in the current period: the duplicate filter and the
    // loss estimate over the span of ids seen.
    public class ReceivedIdSet
    {
        readonly HashSet<int> m_Ids = new HashSet<int>();
        int m_Min = int.MaxValue;
        int m_Max = int.MinValue;
        bool m_Any;

        public bool TryAdd(int id)
        {
            return m_Ids.Add(id);
        }

        public bool Contains(int id)
        {
            return m_Ids.Contains(id);
        }

        public void Note(int id)
        {
            if (id < m_Min)
                m_Min = id;
            if (id > m_Max)
                m_Max = id;
            m_Any = true;
        }

        public int LossPercent()
        {
            if (!m_Any)
                return 0;
            long span = (long)m_Max - m_Min + 1;
            if (span < 0)
                span = (long)m_Min - m_Max + 1;
            if (span < 30)
                return 0;
            long percent = 100 - m_Ids.Count * 100L / span;
            return (int)System.Math.Max(0, System.Math.Min(100, percent));
        }

        public void Reset()
        {
            m_Ids.Clear();
            m_Min = int.MaxValue;
            m_Max = int.MinValue;
            m_Any = false;
        }
    }
}
