using System;

namespace KorvaNet
{
    // The library's growable array. Shrinking never reallocates or clears, so a buffer reused
    // for many messages keeps its storage; growth adds headroom by the growth mode.
    public class GrowableArray<T>
    {
        T[] m_Storage;
        int m_Count;
        int m_Capacity;
        int m_MinCapacity;
        GrowthMode m_GrowthMode = GrowthMode.Proportional;

        public int Count { get { return m_Count; } }
        public int Capacity { get { return m_Capacity; } }

        // The elements; longer than Count when there is headroom, null before the first element.
        public T[] Storage { get { return m_Storage; } }

        public GrowthMode GrowthMode
        {
            get { return m_GrowthMode; }
            set { m_GrowthMode = value; }
        }

        public T this[int index]
        {
            get
            {
                if (index < 0 || index >= m_Count)
                    NetException.ThrowIndex(index, m_Count);
                return m_Storage[index];
            }
            set
            {
                if (index < 0 || index >= m_Count)
                    NetException.ThrowIndex(index, m_Count);
                m_Storage[index] = value;
            }
        }

        public void Resize(int newCount)
        {
            if (newCount < 0)
                NetException.ThrowArgument("negative count " + newCount);
            if (newCount == m_Count)
                return;
            if (newCount > m_Capacity)
            {
                int newCapacity = RecommendedCapacity(newCount);
                if (m_Capacity != 0)
                    Array.Resize(ref m_Storage, newCapacity);
                else
                    m_Storage = new T[newCapacity];
                m_Capacity = newCapacity;
            }
            m_Count = newCount;
        }

        public void Clear()
        {
            Resize(0);
        }

        public void Reserve(int capacity)
        {
            int oldCount = m_Count;
            Resize(Math.Max(m_Count, capacity));
            Resize(oldCount);
        }

        // Raises the lower bound of every later (re)allocation; allocates nothing now.
        public void RaiseMinCapacity(int capacity)
        {
            m_MinCapacity = Math.Max(capacity, m_MinCapacity);
        }

        public void Add(T item)
        {
            int index = m_Count;
            Resize(m_Count + 1);
            m_Storage[index] = item;
        }

        public void Insert(int index, T item)
        {
            if (index < 0 || index > m_Count)
                NetException.ThrowIndex(index, m_Count);
            int oldCount = m_Count;
            Resize(m_Count + 1);
            Array.Copy(m_Storage, index, m_Storage, index + 1, oldCount - index);
            m_Storage[index] = item;
        }

        public void InsertRange(int index, T[] source)
        {
            if (source == null)
                NetException.ThrowArgument("null source");
            if (index < 0 || index > m_Count)
                NetException.ThrowIndex(index, m_Count);
            int oldCount = m_Count;
            Resize(m_Count + source.Length);
            Array.Copy(m_Storage, index, m_Storage, index + source.Length, oldCount - index);
            Array.Copy(source, 0, m_Storage, index, source.Length);
        }

        public void RemoveAt(int index)
        {
            if (index < 0 || index >= m_Count)
                NetException.ThrowIndex(index, m_Count);
            Array.Copy(m_Storage, index + 1, m_Storage, index, m_Count - index - 1);
            // Drop the reference so that the removed element can be collected.
            m_Storage[m_Count - 1] = default(T);
            m_Count--;
        }

        public void RemoveRange(int index, int removeCount)
        {
            if (index < 0 || removeCount < 0)
                NetException.ThrowArgument("negative index or count");
            if (index > m_Count)
                NetException.ThrowIndex(index, m_Count);
            removeCount = Math.Min(removeCount, m_Count - index);
            Array.Copy(m_Storage, index + removeCount, m_Storage, index, m_Count - index - removeCount);
            m_Count -= removeCount;
        }

        public void AddRange(T[] source)
        {
            if (source == null)
                NetException.ThrowArgument("null source");
            AddRange(source, 0, source.Length);
        }

        public void AddRange(T[] source, int addCount)
        {
            AddRange(source, 0, addCount);
        }

        public void AddRange(T[] source, int offset, int addCount)
        {
            if (source == null)
                NetException.ThrowArgument("null source");
            if (addCount < 0 || offset < 0 || (long)offset + addCount > source.Length)
                NetException.ThrowArgument("range " + offset + "+" + addCount + " outside a source of " + source.Length);
            if (addCount == 0)
                return;
            int oldCount = m_Count;
            Resize(m_Count + addCount);
            Array.Copy(source, offset, m_Storage, oldCount, addCount);
        }

        // Takes the caller's array as storage without copying, so that a received block can be
        // parsed in place. The caller passes a capacity no larger than the array.
        public void AdoptStorage(T[] array, int capacity)
        {
            if (m_Storage != null)
                NetException.ThrowArgument("the array already has storage");
            if (array == null || capacity == 0)
                return;
            if (capacity < 0 || capacity > array.Length)
                NetException.ThrowArgument("capacity " + capacity + " for an array of " + array.Length);
            m_Storage = array;
            m_Capacity = capacity;
            m_Count = 0;
        }

        // A second array object over the same storage (nothing is copied).
        public GrowableArray<T> Clone()
        {
            var copy = new GrowableArray<T>();
            CopyStateTo(copy);
            return copy;
        }

        protected void CopyStateTo(GrowableArray<T> copy)
        {
            copy.m_Storage = m_Storage;
            copy.m_Count = m_Count;
            copy.m_Capacity = m_Capacity;
            copy.m_MinCapacity = m_MinCapacity;
            copy.m_GrowthMode = m_GrowthMode;
        }

        int RecommendedCapacity(int requested)
        {
            int headroomBase = m_Count / 8;
            switch (m_GrowthMode)
            {
                case GrowthMode.Proportional:
                    return Math.Max(m_MinCapacity, requested + Math.Max(Math.Min(headroomBase, 1024), 4));
                case GrowthMode.Spacious:
                    return Math.Max(m_MinCapacity, requested + Math.Max(headroomBase, 64));
                case GrowthMode.Exact:
                    return Math.Max(m_MinCapacity, requested);
                default:
                    throw new NetException("unknown growth mode " + (int)m_GrowthMode);
            }
        }
    }
}
