using System;

namespace KorvaNet
{
    // A byte FIFO over one array, holding received bytes until whole frames can be cut from
    // them. It compacts cheaply when few bytes remain and otherwise grows by what is needed
    // plus one growth step.
    public class StreamQueue
    {
        byte[] m_Data;
        readonly int m_GrowthStep;
        int m_Head;
        int m_Length;

        public StreamQueue(int growthStep)
        {
            m_GrowthStep = growthStep;
            m_Data = new byte[growthStep];
        }

        public int Length { get { return m_Length; } }
        public int Head { get { return m_Head; } }
        public int Capacity { get { return m_Data.Length; } }
        public byte[] Data { get { return m_Data; } }

        public void PushBack(byte[] bytes, int count)
        {
            PushBack(bytes, 0, count);
        }

        public void PushBack(byte[] bytes, int offset, int count)
        {
            if (count < 0 || offset < 0 || (long)offset + count > bytes.Length)
                NetException.ThrowArgument("push of " + count + " bytes");
            if (m_Head + m_Length + count >= m_Data.Length)
            {
                if (m_Head > 0 && m_Data.Length > 0)
                    Compact();
                if (m_Length + count > m_Data.Length)
                    Array.Resize(ref m_Data, m_Length + count + m_GrowthStep);
            }
            Array.Copy(bytes, offset, m_Data, m_Head + m_Length, count);
            m_Length += count;
        }

        public int PopFront(int count)
        {
            int taken = Math.Max(0, Math.Min(count, m_Length));
            m_Head += taken;
            m_Length -= taken;
            if (m_GrowthStep / 64 >= m_Length)
                Compact();
            return taken;
        }

        public void Compact()
        {
            if (m_Length > 0)
                Array.Copy(m_Data, m_Head, m_Data, 0, m_Length);
            m_Head = 0;
        }

        public void Clear()
        {
            PopFront(m_Length);
        }

        public void PeekFront(byte[] destination, int count)
        {
            if (count < 0 || count > m_Length)
                NetException.ThrowArgument("peek of " + count + " bytes from " + m_Length);
            Array.Copy(m_Data, m_Head, destination, 0, count);
        }

        public void PushSegments(SendFragments fragments)
        {
            for (int i = 0; i < fragments.Count; i++)
                if (fragments[i].Length > 0)
                    PushBack(fragments[i].Array, fragments[i].Length);
        }
    }
}
