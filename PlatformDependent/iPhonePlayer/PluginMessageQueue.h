#pragma once
// The one channel from native plugin code back to scripts: any thread queues (object name,
// method name, text) with PlatformSendMessage; the player loop delivers the queue once per pass
// on the main thread to the named object's scripts.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"

// A tagged value; arrays nest the same shape. Copies are deep.
struct PluginMessageArgument
{
    enum Kind
    {
        kInteger = 2,
        kFloat = 3,
        kString = 4,
        kArray = 5
    };
    int32_t kind = 0;  // any other kind converts to null
    int32_t integerValue = -1;
    float floatValue = -1.0f;
    std::string stringValue;
    std::vector<PluginMessageArgument> arrayValue;
};

struct PluginMessage
{
    std::string objectName;
    std::string methodName;
    PluginMessageArgument argument;
};

class PluginMessageQueue
{
public:
    // Created on first use and never destroyed.
    static PluginMessageQueue& Get();

    void Enqueue(PluginMessage message);
    // Hands every queued message to deliver in arrival order, also those deliver itself queues on
    // this thread, then empties the queue; the lock is held throughout, so other threads' messages
    // wait for the next drain.
    void Drain(const std::function<void(const PluginMessage&)>& deliver);
    size_t Count();

private:
    PluginMessageQueue() = default;

    Mutex m_Mutex;
    std::deque<PluginMessage> m_Messages;  // a deque keeps the message being delivered in place
};

// Callable from any thread; the strings are copied at once. A null text arrives as "".
extern "C" void PlatformSendMessage(const char* objectName, const char* methodName, const char* text);

// The player loop's delivery pass (main thread).
void DrainPluginMessageQueue();
