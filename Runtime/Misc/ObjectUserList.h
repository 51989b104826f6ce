#pragma once
// Which objects use a given object: the used object's list notifies every user when it changes
// or goes away, and either side drops the link cheaply. Links are kept consistent on both sides:
// every entry knows where its counterpart stands, and removal swaps in the last entry and fixes
// the moved entry's counterpart.
#include <cstddef>
#include <vector>

class Object;
class ObjectUserList;
struct MessageIdentifier;

// A user's link into one list at a time.
class ObjectUserNode
{
public:
    explicit ObjectUserNode(Object* owner) : m_Owner(owner) {}
    ~ObjectUserNode() { Unlink(); }
    ObjectUserNode(const ObjectUserNode&) = delete;
    ObjectUserNode& operator=(const ObjectUserNode&) = delete;

    void Unlink();
    Object* GetOwner() const { return m_Owner; }
    bool IsLinked() const { return m_List != nullptr; }

private:
    friend class ObjectUserList;
    Object* m_Owner;
    ObjectUserList* m_List = nullptr;
    int m_Index = -1;
};

class ObjectUserList
{
public:
    explicit ObjectUserList(Object* owner) : m_Owner(owner) {}
    ~ObjectUserList() { Clear(); }
    ObjectUserList(const ObjectUserList&) = delete;
    ObjectUserList& operator=(const ObjectUserList&) = delete;

    // Moves the node here from any list it is in.
    void AddUser(ObjectUserNode& node);
    // A link both ways: each list holds an entry for the other.
    static void LinkBoth(ObjectUserList& a, ObjectUserList& b);
    void RemoveAt(int index);
    // Unlinks every node and drops the other side of every two-way link.
    void Clear();
    // Sends the message (no data) to the owner of every entry, last first; receivers may remove
    // entries, theirs or others', while it runs.
    void NotifyAll(const MessageIdentifier& message);
    void Reserve(int count) { m_Entries.reserve(size_t(count)); }

    int GetEntryCount() const { return int(m_Entries.size()); }
    Object* GetOwner() const { return m_Owner; }
    // The owner of an entry's node or list.
    Object* GetEntryOwner(int index) const;

private:
    struct Entry
    {
        ObjectUserNode* node;  // or, for a two-way link,
        ObjectUserList* list;  // the other list
        int counterpart;       // the entry's index in that list; -1 for a node
    };

    Object* m_Owner;
    std::vector<Entry> m_Entries;
};
