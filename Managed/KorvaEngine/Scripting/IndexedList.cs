using System;

namespace KorvaEngine
{
    // The array properties over a native list read one entry at a time (touches, samples,
    // notifications): a new array of count entries, entry i read by index.
    internal static class IndexedList
    {
        internal static T[] ToArray<T>(int count, Func<int, T> entry)
        {
            T[] result = new T[count];
            for (int i = 0; i < count; ++i)
                result[i] = entry(i);
            return result;
        }
    }
}
