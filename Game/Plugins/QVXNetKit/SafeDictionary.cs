using System.Collections;
using System.Collections.Generic;

namespace QVXNetKit
{
    // A cache that only grows: adds are locked and keep the first entry of a key, reads take no
    // lock.
    public class SafeDictionary<TKey, TValue> : IEnumerable<KeyValuePair<TKey, TValue>>
    {
        readonly object m_Padlock = new object();
        readonly Dictionary<TKey, TValue> m_Dictionary = new Dictionary<TKey, TValue>();

        public bool TryGetValue(TKey key, out TValue value)
        {
            return m_Dictionary.TryGetValue(key, out value);
        }

        public TValue this[TKey key]
        {
            get { return m_Dictionary[key]; }
        }

        public void Add(TKey key, TValue value)
        {
            lock (m_Padlock)
            {
                if (!m_Dictionary.ContainsKey(key))
                    m_Dictionary.Add(key, value);
            }
        }

        public IEnumerator<KeyValuePair<TKey, TValue>> GetEnumerator()
        {
            return m_Dictionary.GetEnumerator();
        }

        IEnumerator IEnumerable.GetEnumerator()
        {
            return GetEnumerator();
        }
    }
}
