#include "Runtime/Misc/ObjectUserList.h"

#include <algorithm>

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

void ObjectUserNode::Unlink()
{
    if (m_List != nullptr)
        m_List->RemoveAt(m_Index);
    m_List = nullptr;
    m_Index = -1;
}

void ObjectUserList::AddUser(ObjectUserNode& node)
{
    node.Unlink();
    node.m_List = this;
    node.m_Index = int(m_Entries.size());
    m_Entries.push_back({&node, nullptr, -1});
}

void ObjectUserList::LinkBoth(ObjectUserList& a, ObjectUserList& b)
{
    const int inA = int(a.m_Entries.size());
    a.m_Entries.push_back({nullptr, &b, int(b.m_Entries.size())});
    b.m_Entries.push_back({nullptr, &a, inA});
}

void ObjectUserList::RemoveAt(int index)
{
    if (index < 0 || index >= int(m_Entries.size()))
        return;
    const int last = int(m_Entries.size()) - 1;
    if (index != last)
    {
        Entry& moved = m_Entries[index];
        moved = m_Entries[last];
        // The moved entry's counterpart learns its new place.
        if (moved.node != nullptr)
            moved.node->m_Index = index;
        else
            moved.list->m_Entries[moved.counterpart].counterpart = index;
    }
    m_Entries.pop_back();
}

void ObjectUserList::Clear()
{
    // Last entry first, each dropped before its other side: a removal there may move an entry
    // that links back here (two links between the same lists), and it must find that entry's
    // place still in this array.
    while (!m_Entries.empty())
    {
        const Entry entry = m_Entries.back();
        m_Entries.pop_back();
        if (entry.node != nullptr)
        {
            entry.node->m_List = nullptr;
            entry.node->m_Index = -1;
        }
        else
            entry.list->RemoveAt(entry.counterpart);
    }
}

Object* ObjectUserList::GetEntryOwner(int index) const
{
    const Entry& entry = m_Entries[size_t(index)];
    return entry.node != nullptr ? entry.node->GetOwner() : entry.list->GetOwner();
}

void ObjectUserList::NotifyAll(const MessageIdentifier& message)
{
    for (int position = int(m_Entries.size()) - 1; position >= 0;)
    {
        if (Object* owner = GetEntryOwner(position))
        {
            MessageData data;
            SendMessageToObject(*owner, message, data);
        }
        position = std::min(int(m_Entries.size()), position) - 1;
    }
}
