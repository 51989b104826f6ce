using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

// The argument tables of the launched tweens, newest first, read as a list would be: index 0 is
// the newest, Add puts a table last (oldest). A launch, and the removal of a table found by id or
// by reference, take the same time however many tweens run: the tables are kept oldest first with
// holes where tables left, and indexed by reference and by the id each had when it came in. The
// holes at either end are not kept: tables that leave in the order they came (tweens of one
// length launched together) never make the slots compact and the indexes rebuilt.
public sealed class TweenRegistry : IEnumerable<Hashtable>
{
    const string IdKey = "id";
    const int MinimumCompaction = 32;

    Hashtable[] m_Slots = new Hashtable[16];
    int m_Start;    // slots before it are empty
    int m_End;      // slots in use, holes included
    int m_Count;    // tables
    int m_Version;  // changes, for the enumerators
    // The newest slot of each table and of each id.
    readonly Dictionary<Hashtable, int> m_SlotOfTable = new Dictionary<Hashtable, int>(ReferenceComparer.Instance);
    readonly TweenIdSlots m_SlotOfId = new TweenIdSlots();
    // Tables that came in while the same table, or a table of the same id, was here (or without a
    // text id): while there are none, a table or id missing from the index is not here at all.
    int m_SharedTables;
    int m_SharedIds;
    // Tables that keep their own slot but went into the index by table (another registry kept
    // them), since the index was last emptied: while there are none, a table that keeps its slot
    // and is not kept here is not in that index, and no lookup is made for it (a finished tween's
    // destruction asks for its table after its disposal took it out).
    int m_KeepingTablesIndexed;

    // A table that keeps its own slot for the first registry that holds it (a short form's):
    // a field in place of an entry in that registry's index by table.
    internal abstract class SlotKeepingTable : Hashtable
    {
        internal TweenRegistry indexedBy;
        internal int indexedSlot;

        protected SlotKeepingTable(int capacity, IEqualityComparer comparer) : base(capacity, comparer)
        {
        }
    }

    public int Count
    {
        get { return m_Count; }
    }

    public Hashtable this[int index]
    {
        get
        {
            if (index < 0 || index >= m_Count)
                throw new ArgumentOutOfRangeException("index");
            if (m_Count != m_End - m_Start)
                Compact();
            return m_Slots[m_End - 1 - index];
        }
    }

    // The newest table (index 0), null when there is none: the last slot in use is never a hole.
    public Hashtable Newest
    {
        get { return m_End > m_Start ? m_Slots[m_End - 1] : null; }
    }

    // The newest table.
    public void AddNewest(Hashtable table)
    {
        AddNewest(table, table[IdKey] as string);
    }

    // The newest table, whose id (null when it is no text) the caller has just written.
    public void AddNewest(Hashtable table, string id)
    {
        if (m_End == m_Slots.Length)
        {
            if (m_Count * 2 <= m_End)
                Compact();
            else
                Array.Resize(ref m_Slots, m_Slots.Length * 2);
        }
        m_Slots[m_End] = table;
        Index(table, id, m_End);
        ++m_End;
        ++m_Count;
        ++m_Version;
    }

    // The oldest table, as List.Add appends.
    public void Add(Hashtable table)
    {
        if (m_End == m_Slots.Length)
            Array.Resize(ref m_Slots, m_Slots.Length * 2);
        int used = m_End - m_Start;
        Array.Copy(m_Slots, m_Start, m_Slots, 1, used);
        if (m_Start > 1)
            Array.Clear(m_Slots, used + 1, m_Start - 1);
        m_End = used;
        m_Start = 0;
        m_Slots[0] = table;
        ++m_End;
        ++m_Count;
        ++m_Version;
        Reindex();
    }

    // The newest occurrence of the table; false when it is not here.
    public bool Remove(Hashtable table)
    {
        int slot = SlotOfTable(table);
        if (slot < 0)
            return false;
        RemoveSlot(slot);
        return true;
    }

    // The newest table whose id is the text; false when there is none. A table whose id is no
    // text fails the cast, as a walk of the list reading ids would.
    public bool RemoveNewestWithId(string id)
    {
        int slot = SlotOfId(id);
        if (slot < 0)
            return false;
        RemoveSlot(slot);
        return true;
    }

    public void Clear()
    {
        ReleaseKeptSlots();
        Array.Clear(m_Slots, 0, m_End);
        m_Start = 0;
        m_End = 0;
        m_Count = 0;
        m_SlotOfTable.Clear();
        m_SlotOfId.Clear();
        m_SharedTables = 0;
        m_SharedIds = 0;
        m_KeepingTablesIndexed = 0;
        ++m_Version;
    }

    public Enumerator GetEnumerator()
    {
        return new Enumerator(this);
    }

    IEnumerator<Hashtable> IEnumerable<Hashtable>.GetEnumerator()
    {
        return GetEnumerator();
    }

    IEnumerator IEnumerable.GetEnumerator()
    {
        return GetEnumerator();
    }

    // Newest first; a change to the registry while it runs fails its next step, as a list's does.
    public struct Enumerator : IEnumerator<Hashtable>
    {
        readonly TweenRegistry m_Registry;
        readonly int m_Version;
        int m_Slot;
        Hashtable m_Current;

        internal Enumerator(TweenRegistry registry)
        {
            m_Registry = registry;
            m_Version = registry.m_Version;
            m_Slot = registry.m_End;
            m_Current = null;
        }

        public Hashtable Current
        {
            get { return m_Current; }
        }

        object IEnumerator.Current
        {
            get { return m_Current; }
        }

        public bool MoveNext()
        {
            if (m_Version != m_Registry.m_Version)
                throw new InvalidOperationException("Collection was modified; enumeration operation may not execute.");
            while (--m_Slot >= m_Registry.m_Start)
            {
                m_Current = m_Registry.m_Slots[m_Slot];
                if (m_Current != null)
                    return true;
            }
            m_Current = null;
            return false;
        }

        public void Reset()
        {
            m_Slot = m_Registry.m_End;
            m_Current = null;
        }

        public void Dispose()
        {
        }
    }

    // An index that did not grow already held the table or the id: one lookup each, not two.
    void Index(Hashtable table, string id, int slot)
    {
        var keeping = table as SlotKeepingTable;
        if (keeping != null && (keeping.indexedBy == null || keeping.indexedBy == this))
        {
            if (keeping.indexedBy == this)
                ++m_SharedTables;
            keeping.indexedBy = this;
            keeping.indexedSlot = slot;
        }
        else
        {
            if (keeping != null)
                ++m_KeepingTablesIndexed;
            int tables = m_SlotOfTable.Count;
            m_SlotOfTable[table] = slot;
            if (m_SlotOfTable.Count == tables)
                ++m_SharedTables;
        }
        if (id == null)
        {
            ++m_SharedIds;
            return;
        }
        if (!m_SlotOfId.Set(id, slot))
            ++m_SharedIds;
    }

    // The tables that keep their slot for this registry stop doing so.
    void ReleaseKeptSlots()
    {
        for (int slot = m_Start; slot < m_End; ++slot)
        {
            var keeping = m_Slots[slot] as SlotKeepingTable;
            if (keeping != null && keeping.indexedBy == this)
                keeping.indexedBy = null;
        }
    }

    void Reindex()
    {
        ReleaseKeptSlots();
        m_SlotOfTable.Clear();
        m_SlotOfId.Clear();
        m_SharedTables = 0;
        m_SharedIds = 0;
        m_KeepingTablesIndexed = 0;
        for (int slot = m_Start; slot < m_End; ++slot)
        {
            if (m_Slots[slot] != null)
                Index(m_Slots[slot], m_Slots[slot][IdKey] as string, slot);
        }
    }

    int SlotOfTable(Hashtable table)
    {
        var keeping = table as SlotKeepingTable;
        if (keeping != null && keeping.indexedBy == this)
            return keeping.indexedSlot;
        int slot;
        if (table != null && (keeping == null || m_KeepingTablesIndexed != 0) && m_SlotOfTable.TryGetValue(table, out slot))
            return slot;
        if (m_SharedTables == 0)
            return -1;
        for (slot = m_End - 1; slot >= m_Start; --slot)
        {
            if (m_Slots[slot] != null && ReferenceEquals(m_Slots[slot], table))
                return slot;
        }
        return -1;
    }

    int SlotOfId(string id)
    {
        int slot;
        if (id != null && m_SlotOfId.TryGetValue(id, out slot) && m_Slots[slot] != null && (string)m_Slots[slot][IdKey] == id)
            return slot;
        if (m_SharedIds == 0 && id != null)
            return -1;
        for (slot = m_End - 1; slot >= m_Start; --slot)
        {
            if (m_Slots[slot] != null && (string)m_Slots[slot][IdKey] == id)
                return slot;
        }
        return -1;
    }

    void RemoveSlot(int slot)
    {
        Hashtable table = m_Slots[slot];
        m_Slots[slot] = null;
        --m_Count;
        ++m_Version;
        int indexed;
        var keeping = table as SlotKeepingTable;
        if (keeping != null && keeping.indexedBy == this && keeping.indexedSlot == slot)
            keeping.indexedBy = null;
        else if ((keeping == null || m_KeepingTablesIndexed != 0) && m_SlotOfTable.TryGetValue(table, out indexed) && indexed == slot)
            m_SlotOfTable.Remove(table);
        var id = table[IdKey] as string;
        if (id != null && m_SlotOfId.TryGetValue(id, out indexed) && indexed == slot)
            m_SlotOfId.Remove(id);
        while (m_End > m_Start && m_Slots[m_End - 1] == null)
            --m_End;
        while (m_Start < m_End && m_Slots[m_Start] == null)
            ++m_Start;
        if (m_Start == m_End)
            m_Start = m_End = 0;
        if (m_End - m_Start > MinimumCompaction && m_Count * 2 < m_End - m_Start)
            Compact();
    }

    // Closes the holes, keeping the order.
    void Compact()
    {
        int to = 0;
        for (int from = m_Start; from < m_End; ++from)
        {
            if (m_Slots[from] != null)
                m_Slots[to++] = m_Slots[from];
        }
        Array.Clear(m_Slots, to, m_End - to);
        m_Start = 0;
        m_End = to;
        Reindex();
    }

    sealed class ReferenceComparer : IEqualityComparer<Hashtable>
    {
        public static readonly ReferenceComparer Instance = new ReferenceComparer();

        public bool Equals(Hashtable a, Hashtable b)
        {
            return ReferenceEquals(a, b);
        }

        public int GetHashCode(Hashtable table)
        {
            return RuntimeHelpers.GetHashCode(table);
        }
    }
}
