#pragma once

// Circular, doubly linked lists whose nodes live inside the listed objects: linking and
// unlinking allocate nothing. A node is either unlinked (both links null) or in exactly one list.

template <class T>
class ListNode
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}
    // A node unlinks itself when its owner goes away.
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    // Nothing for an unlinked node.
    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }
    // Links the node in front of position (unlinking it first).
    void InsertBefore(ListNode& position)
    {
        RemoveFromList();
        m_Next = &position;
        m_Prev = position.m_Prev;
        position.m_Prev->m_Next = this;
        position.m_Prev = this;
    }

    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }
    ListNode* GetNext() const { return m_Next; }
    ListNode* GetPrev() const { return m_Prev; }

private:
    template <class U> friend class List;
    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Data;
};

// A list around a head node whose links point to itself when the list is empty.
template <class T>
class List
{
public:
    using Node = ListNode<T>;

    List() { m_Head.m_Prev = m_Head.m_Next = &m_Head; }
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Head.m_Next == &m_Head; }
    Node* front() const { return empty() ? nullptr : m_Head.m_Next; }
    // The head marks the end of a walk: for (Node* n = list.first(); n != list.end(); n = n->GetNext()).
    Node* first() const { return m_Head.m_Next; }
    const Node* end() const { return &m_Head; }
    bool IsHead(const Node& node) const { return &node == &m_Head; }

    // Appends the node (moving it when it is linked elsewhere); the head itself is left alone.
    void push_back(Node& node)
    {
        if (&node != &m_Head)
            node.InsertBefore(m_Head);
    }
    // Moves every node of other, in order, to the end of this list.
    void splice_back(List& other)
    {
        if (other.empty() || &other == this)
            return;
        Node* firstMoved = other.m_Head.m_Next;
        Node* lastMoved = other.m_Head.m_Prev;
        other.m_Head.m_Prev = other.m_Head.m_Next = &other.m_Head;
        firstMoved->m_Prev = m_Head.m_Prev;
        m_Head.m_Prev->m_Next = firstMoved;
        lastMoved->m_Next = &m_Head;
        m_Head.m_Prev = lastMoved;
    }
    // Unlinks every node.
    void clear()
    {
        while (!empty())
            m_Head.m_Next->RemoveFromList();
    }

private:
    Node m_Head;
};
