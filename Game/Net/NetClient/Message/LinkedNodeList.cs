namespace KorvaNet
{
    // An intrusive doubly linked list: constant-time unlinking of a known node.
    public class LinkedNodeList<T> where T : LinkedNode<T>
    {
        static readonly string s_NotOwnedText = "the node does not belong to this " + typeof(T).Name + " list";

        T m_Last;
        T m_First;
        int m_Count;

        public bool IsEmpty { get { return m_Last == null; } }
        public T Last { get { return m_Last; } }
        public T First { get { return m_First; } }
        public int Count { get { return m_Count; } }

        public void AddFirst(T node)
        {
            if (node.Owner != null)
                Remove(node);
            node.Next = m_First;
            node.Previous = null;
            if (m_First != null)
                m_First.Previous = node;
            else
                m_Last = node;
            m_First = node;
            node.Owner = this;
            m_Count++;
        }

        public void Remove(T node)
        {
            CheckOwned(node);
            T previous = node.Previous;
            T next = node.Next;
            if (previous != null)
                previous.Next = next;
            else
                m_First = next;
            if (next != null)
                next.Previous = previous;
            else
                m_Last = previous;
            Unlink(node);
            m_Count--;
        }

        // newNode takes oldNode's place; the count does not change.
        public void Replace(T oldNode, T newNode)
        {
            CheckOwned(oldNode);
            if (newNode.Owner != null)
                Remove(newNode);
            T previous = oldNode.Previous;
            T next = oldNode.Next;
            newNode.Previous = previous;
            newNode.Next = next;
            if (previous != null)
                previous.Next = newNode;
            else
                m_First = newNode;
            if (next != null)
                next.Previous = newNode;
            else
                m_Last = newNode;
            newNode.Owner = this;
            Unlink(oldNode);
        }

        public void Clear()
        {
            while (m_Last != null)
                Remove(m_Last);
        }

        // The node must be this list's, and an end node must be the list's end.
        void CheckOwned(T node)
        {
            if (node.Owner != this || (node.Previous == null && m_First != node) || (node.Next == null && m_Last != node))
                throw new NetException(s_NotOwnedText);
        }

        static void Unlink(T node)
        {
            node.Next = null;
            node.Previous = null;
            node.Owner = null;
        }
    }
}
