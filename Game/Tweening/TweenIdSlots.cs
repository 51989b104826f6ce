using System;

// The registry's slot of each id: an open table of strings probed in turn, keys equal as strings
// are (ordinal) and hashed by their length and three characters as TweenKeyComparer hashes them.
// A Dictionary<string, int> in its place had the first launch compile its shared generic code,
// its resizing and the comparer's methods on the main thread (about 0.6 ms), and each launch pay
// the comparer's interface calls. Each operation probes in its own body: the behaviours' warm-up
// compiles the registry's callees to a set depth, and a helper one call further down would be
// left to the first launch.
public sealed class TweenIdSlots
{
    // Null marks an empty slot: no id is null.
    string[] m_Keys;
    int[] m_Values;
    // 32 less the bits of a slot index: a key's home is the top bits of its hash.
    int m_Shift;
    int m_Count;

    public TweenIdSlots()
    {
        Resize(16);
    }

    public int Count
    {
        get { return m_Count; }
    }

    // Sets the id's slot; true when the id was not here before.
    public bool Set(string id, int slot)
    {
        if (id == null)
            throw new ArgumentNullException("id");
        // At most three quarters full, so that a probe meets an empty slot soon.
        if ((m_Count + 1) * 4 > m_Keys.Length * 3)
            Resize(m_Keys.Length * 2);
        int mask = m_Keys.Length - 1;
        int length = id.Length;
        int hash = length == 0 ? 0 : length * 0x1f1f1f1f ^ id[0] * 0x10001 ^ id[length >> 1] * 0x101 ^ id[length - 1];
        int at = (int)(unchecked((uint)hash * 0x9E3779B9u) >> m_Shift);
        while (m_Keys[at] != null)
        {
            if (string.Equals(m_Keys[at], id))
            {
                m_Values[at] = slot;
                return false;
            }
            at = (at + 1) & mask;
        }
        m_Keys[at] = id;
        m_Values[at] = slot;
        ++m_Count;
        return true;
    }

    public bool TryGetValue(string id, out int slot)
    {
        if (id != null)
        {
            int mask = m_Keys.Length - 1;
            int length = id.Length;
            int hash = length == 0 ? 0 : length * 0x1f1f1f1f ^ id[0] * 0x10001 ^ id[length >> 1] * 0x101 ^ id[length - 1];
            for (int at = (int)(unchecked((uint)hash * 0x9E3779B9u) >> m_Shift); m_Keys[at] != null; at = (at + 1) & mask)
            {
                if (string.Equals(m_Keys[at], id))
                {
                    slot = m_Values[at];
                    return true;
                }
            }
        }
        slot = 0;
        return false;
    }

    public void Remove(string id)
    {
        if (id == null)
            return;
        int mask = m_Keys.Length - 1;
        int length = id.Length;
        int hash = length == 0 ? 0 : length * 0x1f1f1f1f ^ id[0] * 0x10001 ^ id[length >> 1] * 0x101 ^ id[length - 1];
        int hole = (int)(unchecked((uint)hash * 0x9E3779B9u) >> m_Shift);
        while (m_Keys[hole] != null && !string.Equals(m_Keys[hole], id))
            hole = (hole + 1) & mask;
        if (m_Keys[hole] == null)
            return;
        m_Keys[hole] = null;
        --m_Count;
        // The entries after it move back into the hole where their probe passed it, so that no
        // probe stops at it short of its key.
        for (int next = (hole + 1) & mask; m_Keys[next] != null; next = (next + 1) & mask)
        {
            string key = m_Keys[next];
            int keyLength = key.Length;
            int keyHash = keyLength == 0 ? 0 : keyLength * 0x1f1f1f1f ^ key[0] * 0x10001 ^ key[keyLength >> 1] * 0x101 ^ key[keyLength - 1];
            int home = (int)(unchecked((uint)keyHash * 0x9E3779B9u) >> m_Shift);
            if (((next - home) & mask) < ((next - hole) & mask))
                continue;
            m_Keys[hole] = key;
            m_Values[hole] = m_Values[next];
            m_Keys[next] = null;
            hole = next;
        }
    }

    // Empties the table, keeping its size.
    public void Clear()
    {
        Array.Clear(m_Keys, 0, m_Keys.Length);
        m_Count = 0;
    }

    // A table of the size (a power of two) holding what this one holds.
    void Resize(int size)
    {
        string[] keys = m_Keys;
        int[] values = m_Values;
        m_Keys = new string[size];
        m_Values = new int[size];
        m_Shift = 32;
        for (int bits = size; bits > 1; bits >>= 1)
            --m_Shift;
        m_Count = 0;
        if (keys == null)
            return;
        for (int i = 0; i < keys.Length; ++i)
        {
            if (keys[i] != null)
                Set(keys[i], values[i]);
        }
    }
}
