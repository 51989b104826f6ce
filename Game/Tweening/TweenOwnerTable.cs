using System;

// Values by instance ID (the first woken tween of each object): an open table of ints probed in
// turn. A Dictionary<int, Tween> in its place took some 450 instructions a launch for its look-up
// and add, most of it the code the runtime shares between reference values and its resizing.
public sealed class TweenOwnerTable
{
    int[] m_Keys = new int[16];
    // Null marks an empty slot: no entry holds null.
    object[] m_Values = new object[16];
    // 32 less the bits of a slot index: a key's home is the top bits of its hash.
    int m_Shift = 28;
    int m_Count;

    public int Count
    {
        get { return m_Count; }
    }

    // The value under the key, null without one.
    public object Find(int key)
    {
        return m_Values[SlotOf(key)];
    }

    // The value under the key; without one, the value given is added under it and null
    // answered. One probe where a Find and a Set took two.
    public object FindOrAdd(int key, object value)
    {
        if (value == null)
            throw new ArgumentNullException("value");
        int slot = SlotOf(key);
        object found = m_Values[slot];
        if (found != null)
            return found;
        Add(slot, key, value);
        return null;
    }

    // Adds or replaces; a null value removes the key.
    public void Set(int key, object value)
    {
        if (value == null)
        {
            Remove(key);
            return;
        }
        int slot = SlotOf(key);
        if (m_Values[slot] == null)
            Add(slot, key, value);
        else
            m_Values[slot] = value;
    }

    // Adds the key at the empty slot its probe ended at.
    void Add(int slot, int key, object value)
    {
        // At most three quarters full, so that a probe meets an empty slot soon.
        if ((m_Count + 1) * 4 > m_Keys.Length * 3)
        {
            Grow();
            slot = SlotOf(key);
        }
        m_Keys[slot] = key;
        m_Values[slot] = value;
        ++m_Count;
    }

    public void Remove(int key)
    {
        int mask = m_Keys.Length - 1;
        int hole = SlotOf(key);
        if (m_Values[hole] == null)
            return;
        m_Values[hole] = null;
        --m_Count;
        // The entries after it move back into the hole where their probe passed it, so that no
        // probe stops at it short of its key.
        for (int next = (hole + 1) & mask; m_Values[next] != null; next = (next + 1) & mask)
        {
            int home = Home(m_Keys[next]);
            if (((next - home) & mask) < ((next - hole) & mask))
                continue;
            m_Keys[hole] = m_Keys[next];
            m_Values[hole] = m_Values[next];
            m_Values[next] = null;
            hole = next;
        }
    }

    // The key's slot, or the empty slot where it would go.
    int SlotOf(int key)
    {
        int mask = m_Keys.Length - 1;
        int slot = Home(key);
        while (m_Values[slot] != null && m_Keys[slot] != key)
            slot = (slot + 1) & mask;
        return slot;
    }

    // Instance IDs come in even steps: the top bits of a multiplicative hash spread them over the
    // table (its low bits would follow the key's and cluster them).
    int Home(int key)
    {
        unchecked
        {
            return (int)(((uint)key * 0x9E3779B9u) >> m_Shift);
        }
    }

    void Grow()
    {
        int[] keys = m_Keys;
        object[] values = m_Values;
        m_Keys = new int[keys.Length * 2];
        m_Values = new object[keys.Length * 2];
        --m_Shift;
        for (int i = 0; i < keys.Length; ++i)
        {
            if (values[i] == null)
                continue;
            int slot = SlotOf(keys[i]);
            m_Keys[slot] = keys[i];
            m_Values[slot] = values[i];
        }
    }
}
