namespace KorvaNet
{
    // Byte segments sent as one unit without being copied together first.
    public class SendFragments
    {
        public const int MaxSegments = 200;

        readonly Segment[] m_Segments = new Segment[MaxSegments];
        int m_Count;

        public SendFragments()
        {
        }

        public SendFragments(Message message)
        {
            AddSegment(message);
        }

        public int Count { get { return m_Count; } }

        public Segment this[int index]
        {
            get
            {
                if (index < 0 || index >= m_Count)
                    NetException.ThrowIndex(index, m_Count);
                return m_Segments[index];
            }
        }

        public int AddSegment(byte[] array, int length)
        {
            if (m_Count == MaxSegments)
                throw new NetException("a send takes at most " + MaxSegments + " segments");
            m_Segments[m_Count++] = new Segment(array, length);
            return m_Count;
        }

        public int AddSegment(Message message)
        {
            return AddSegment(message.Buffer.Storage, message.Length);
        }

        public void AddFragments(SendFragments other)
        {
            for (int i = 0; i < other.m_Count; i++)
                AddSegment(other.m_Segments[i].Array, other.m_Segments[i].Length);
        }

        public int TotalLength
        {
            get
            {
                int total = 0;
                for (int i = 0; i < m_Count; i++)
                    total += m_Segments[i].Length;
                return total;
            }
        }

        public void Clear()
        {
            System.Array.Clear(m_Segments, 0, m_Count);
            m_Count = 0;
        }

        public void AppendTo(ByteArray target)
        {
            for (int i = 0; i < m_Count; i++)
                if (m_Segments[i].Length > 0)
                    target.AddRange(m_Segments[i].Array, m_Segments[i].Length);
        }

        // Replaces the message's contents with the segments.
        public void CopyTo(Message target)
        {
            target.SetLength(0);
            AppendTo(target.Buffer);
        }

        public void CopyTo(ByteArray target)
        {
            target.Clear();
            AppendTo(target);
        }

        // All segments flattened into one new array.
        public byte[] ToArray()
        {
            var bytes = new ByteArray();
            bytes.GrowthMode = GrowthMode.Exact;
            AppendTo(bytes);
            return bytes.ToArray();
        }
    }
}
