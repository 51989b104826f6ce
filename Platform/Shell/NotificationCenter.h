#pragma once
// The application's notification centre: observers of a name are called in the order they were
// added, on the posting thread (the main thread here), with the posted object.
#include <functional>
#include <string>
#include <vector>

class ShellNotificationCenter
{
public:
    using Observer = std::function<void(const void* object)>;

    static ShellNotificationCenter& defaultCenter();

    // The token removes the observer again.
    int addObserver(const std::string& name, Observer observer);
    void removeObserver(int token);
    void postNotification(const std::string& name, const void* object);

private:
    struct Entry
    {
        int token;
        std::string name;
        Observer observer;
    };
    std::vector<Entry> m_Entries;
    int m_NextToken = 1;
};
