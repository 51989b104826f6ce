using System;
using System.Collections;
using System.Collections.Generic;

// The kit's growable array. Its array and count are public so hot loops index the array and hand
// it to the mesh calls; Clear keeps the array, so buffers refilled every frame stop allocating once
// they reach their peak size. Indexing checks the array's bounds only, never size.
public class BetterList<T>
{
    public T[] buffer;
    public int size;

    public delegate int CompareFunc(T left, T right);

    public Enumerator GetEnumerator()
    {
        return new Enumerator(this);
    }

    public T this[int i]
    {
        get { return buffer[i]; }
        set { buffer[i] = value; }
    }

    // At least 32 slots, then doubling; every slot of the old array is kept.
    public void Grow()
    {
        T[] grown = buffer != null ? new T[Math.Max(buffer.Length << 1, 32)] : new T[32];
        if (buffer != null && size > 0)
            buffer.CopyTo(grown, 0);
        buffer = grown;
    }

    public void Trim()
    {
        if (size > 0)
        {
            if (size < buffer.Length)
            {
                var trimmed = new T[size];
                for (int i = 0; i < size; ++i)
                    trimmed[i] = buffer[i];
                buffer = trimmed;
            }
        }
        else
            buffer = null;
    }

    public void Clear()
    {
        size = 0;
    }

    public void Release()
    {
        size = 0;
        buffer = null;
    }

    public void Add(T item)
    {
        if (buffer == null || size == buffer.Length)
            Grow();
        buffer[size++] = item;
    }

    // An index at or past the end appends. A negative index fails before anything moves: found
    // while the tail was moving up, it would leave the list with its last element lost.
    public void Insert(int index, T item)
    {
        if (index < 0)
            throw new IndexOutOfRangeException();
        if (buffer == null || size == buffer.Length)
            Grow();
        if (index < size)
        {
            for (int i = size; i > index; --i)
                buffer[i] = buffer[i - 1];
            buffer[index] = item;
            ++size;
        }
        else
            Add(item);
    }

    public bool Contains(T item)
    {
        if (buffer == null)
            return false;
        EqualityComparer<T> comparer = EqualityComparer<T>.Default;
        for (int i = 0; i < size; ++i)
            if (comparer.Equals(buffer[i], item))
                return true;
        return false;
    }

    public bool Remove(T item)
    {
        if (buffer == null)
            return false;
        EqualityComparer<T> comparer = EqualityComparer<T>.Default;
        for (int i = 0; i < size; ++i)
        {
            if (comparer.Equals(buffer[i], item))
            {
                --size;
                buffer[i] = default(T);
                for (int j = i; j < size; ++j)
                    buffer[j] = buffer[j + 1];
                return true;
            }
        }
        return false;
    }

    // A negative index fails before the count shrinks.
    public void RemoveAt(int index)
    {
        if (buffer == null || index >= size)
            return;
        if (index < 0)
            throw new IndexOutOfRangeException();
        --size;
        buffer[index] = default(T);
        for (int j = index; j < size; ++j)
            buffer[j] = buffer[j + 1];
    }

    public T Pop()
    {
        if (buffer == null || size == 0)
            return default(T);
        T item = buffer[--size];
        buffer[size] = default(T);
        return item;
    }

    // The list's own array, trimmed to exactly size elements (null when empty): no copy.
    public T[] ToArray()
    {
        Trim();
        return buffer;
    }

    // A bubble sort: the lists it orders are short and nearly always sorted already, where it
    // costs one pass; only a positive comparison swaps, so equal elements keep their order.
    public void Sort(CompareFunc comparer)
    {
        bool changed = true;
        while (changed)
        {
            changed = false;
            for (int i = 1; i < size; ++i)
            {
                if (comparer(buffer[i - 1], buffer[i]) > 0)
                {
                    T swapped = buffer[i];
                    buffer[i] = buffer[i - 1];
                    buffer[i - 1] = swapped;
                    changed = true;
                }
            }
        }
    }

    // One walk, reading the list's array and size at every step (no version check).
    public sealed class Enumerator : IEnumerator<T>
    {
        int mState;
        int mIndex;
        T mCurrent;
        readonly BetterList<T> mList;

        internal Enumerator(BetterList<T> list)
        {
            mList = list;
        }

        public T Current { get { return mCurrent; } }

        object IEnumerator.Current { get { return mCurrent; } }

        public bool MoveNext()
        {
            int state = mState;
            mState = -1;
            if (state == 0)
            {
                if (mList.buffer == null)
                    return false;
                mIndex = 0;
            }
            else if (state == 1)
                ++mIndex;
            else
                return false;
            if (mIndex < mList.size)
            {
                mCurrent = mList.buffer[mIndex];
                mState = 1;
                return true;
            }
            mState = -1;
            return false;
        }

        public void Dispose()
        {
            mState = -1;
        }

        public void Reset()
        {
            throw new NotSupportedException();
        }
    }
}
