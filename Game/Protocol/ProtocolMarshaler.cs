using System;
using System.Collections.Generic;
using KorvaNet;

namespace VMNetworkFrameworkCS
{
    public delegate bool ItemReader<T>(Message msg, out T item);
    public delegate void ItemWriter<T>(Message msg, T item);

    // Writes the game's records, lists, dictionaries and dates into a Message and reads them back.
    // Every reader returns whether the message held the whole value; what it could not supply
    // keeps its default.
    public static partial class ProtocolMarshaler
    {
        const long UtcBit = 1L << 62;
        const long LocalBit = unchecked((long)(1UL << 63));
        const long TickMask = UtcBit - 1;

        static RmiID[] s_RequestIds;

        // The 56 request numbers, 3001 to 3056.
        public static RmiID[] RequestIds
        {
            get
            {
                if (s_RequestIds == null)
                    s_RequestIds = NumberRange(3001, 56);
                return s_RequestIds;
            }
        }

        internal static RmiID[] NumberRange(int first, int count)
        {
            var ids = new RmiID[count];
            for (int i = 0; i < count; i++)
                ids[i] = (RmiID)(first + i);
            return ids;
        }

        // Each item takes at least one byte, so a count above the bytes left is refused before
        // anything is built for it.
        static bool ReadCount(Message msg, out int count)
        {
            if (!msg.ReadScalarInt32(out count))
                return false;
            if (count < 0 || count > msg.Length - msg.ReadPosition)
            {
                count = 0;
                return false;
            }
            return true;
        }

        public static bool ReadList<T>(Message msg, out List<T> list, ItemReader<T> reader)
        {
            list = new List<T>();
            int count;
            if (!ReadCount(msg, out count))
                return false;
            for (int i = 0; i < count; i++)
            {
                T item;
                bool ok = reader(msg, out item);
                list.Add(item);
                if (!ok)
                    return false;
            }
            return true;
        }

        public static void WriteList<T>(Message msg, List<T> list, ItemWriter<T> writer)
        {
            if (list == null)
                throw new ArgumentNullException("list", "a list argument must be present (empty when there is nothing to send)");
            msg.WriteScalarInt32(list.Count);
            foreach (T item in list)
                writer(msg, item);
        }

        // A key that repeats keeps its first value; the rest of the message is still read.
        public static bool ReadDictionary<K, V>(Message msg, out Dictionary<K, V> dictionary, ItemReader<K> keyReader, ItemReader<V> valueReader)
        {
            dictionary = new Dictionary<K, V>();
            int count;
            if (!ReadCount(msg, out count))
                return false;
            for (int i = 0; i < count; i++)
            {
                K key;
                V value;
                if (!keyReader(msg, out key) || !valueReader(msg, out value))
                    return false;
                if (key != null && !dictionary.ContainsKey(key))
                    dictionary.Add(key, value);
            }
            return true;
        }

        public static void WriteDictionary<K, V>(Message msg, Dictionary<K, V> dictionary, ItemWriter<K> keyWriter, ItemWriter<V> valueWriter)
        {
            if (dictionary == null)
                throw new ArgumentNullException("dictionary", "a dictionary argument must be present");
            msg.WriteScalarInt32(dictionary.Count);
            foreach (KeyValuePair<K, V> pair in dictionary)
            {
                keyWriter(msg, pair.Key);
                valueWriter(msg, pair.Value);
            }
        }

        public static bool Read(Message msg, out List<int> list) { return ReadList(msg, out list, new ItemReader<int>(Marshaler.ReadInt32)); }
        public static void Write(Message msg, List<int> list) { WriteList(msg, list, new ItemWriter<int>(Marshaler.WriteInt32)); }
        public static bool Read(Message msg, out List<string> list) { return ReadList(msg, out list, new ItemReader<string>(Marshaler.ReadString)); }
        public static void Write(Message msg, List<string> list) { WriteList(msg, list, new ItemWriter<string>(Marshaler.WriteString)); }
        public static bool Read(Message msg, out List<bool> list) { return ReadList(msg, out list, new ItemReader<bool>(Marshaler.ReadBool)); }
        public static void Write(Message msg, List<bool> list) { WriteList(msg, list, new ItemWriter<bool>(Marshaler.WriteBool)); }
        public static bool Read(Message msg, out List<byte> list) { return ReadList(msg, out list, new ItemReader<byte>(Marshaler.ReadByte)); }
        public static void Write(Message msg, List<byte> list) { WriteList(msg, list, new ItemWriter<byte>(Marshaler.WriteByte)); }

        // Top two bits the kind (0 unspecified, 1 universal, 2 local sent as universal), the
        // rest ticks of 100 ns since 0001-01-01.
        public static long PackDate(DateTime value)
        {
            switch (value.Kind)
            {
                case DateTimeKind.Utc:
                    return value.Ticks | UtcBit;
                case DateTimeKind.Local:
                    return value.ToUniversalTime().Ticks | LocalBit;
                default:
                    return value.Ticks;
            }
        }

        // False for ticks beyond the last representable date (the value is then 0001-01-01).
        public static bool UnpackDate(long packed, out DateTime value)
        {
            long ticks = packed & TickMask;
            value = new DateTime(0);
            if (ticks > DateTime.MaxValue.Ticks)
                return false;
            int kind = (int)((ulong)packed >> 62);
            if (kind == 0)
                value = new DateTime(ticks, DateTimeKind.Unspecified);
            else if (kind == 1)
                value = new DateTime(ticks, DateTimeKind.Utc);
            else
                value = new DateTime(ticks, DateTimeKind.Utc).ToLocalTime();
            return true;
        }

        public static void Write(Message msg, DateTime value) { msg.WriteInt64(PackDate(value)); }

        public static bool Read(Message msg, out DateTime value)
        {
            long packed;
            bool ok = msg.ReadInt64(out packed);
            return UnpackDate(packed, out value) && ok;
        }

        public static void Write(Message msg, TimeSpan value) { msg.WriteInt64(value.Ticks); }

        public static bool Read(Message msg, out TimeSpan value)
        {
            long ticks;
            bool ok = msg.ReadInt64(out ticks);
            value = new TimeSpan(ticks);
            return ok;
        }
    }
}
