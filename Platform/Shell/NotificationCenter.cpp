/*
 * Observers sit in one list in the order they were added, and posting calls the entries whose name
 * is equal; tokens count up from 1.
 */
#include "Platform/Shell/NotificationCenter.h"

#include <algorithm>

ShellNotificationCenter& ShellNotificationCenter::defaultCenter()
{
    static ShellNotificationCenter center;
    return center;
}

int ShellNotificationCenter::addObserver(const std::string& name, Observer observer)
{
    m_Entries.push_back(Entry{m_NextToken, name, std::move(observer)});
    return m_NextToken++;
}

void ShellNotificationCenter::removeObserver(int token)
{
    std::erase_if(m_Entries, [token](const Entry& entry) { return entry.token == token; });
}

void ShellNotificationCenter::postNotification(const std::string& name, const void* object)
{
    // An observer may add or remove observers: call a snapshot.
    std::vector<Observer> observers;
    // Copying the callbacks means an observer removed during a post may still be called by it, and
    // one added waits for the next.
    for (const Entry& entry : m_Entries)
        if (entry.name == name)
            observers.push_back(entry.observer);
    for (const Observer& observer : observers)
        observer(object);
}
