/*
 * Collects messages in one shared queue under a mutex until the main thread drains it. The C entry
 * point only copies its strings and queues them, so a wrong object or method name shows up at
 * delivery and not at the call.
 */
#include "PlatformDependent/iPhonePlayer/PluginMessageQueue.h"

#include <utility>

PluginMessageQueue& PluginMessageQueue::Get()
{
    // Only the pointer is static, so no destructor runs at exit and a thread still sending then
    // finds a live mutex.
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

void PluginMessageQueue::Enqueue(PluginMessage message)
{
    Mutex::AutoLock lock(m_Mutex);
    m_Messages.push_back(std::move(message));
}

void PluginMessageQueue::Drain(const std::function<void(const PluginMessage&)>& deliver)
{
    // Enqueue takes this same mutex, so a handler that queues a message relies on the owning
    // thread being able to lock it again.
    Mutex::AutoLock lock(m_Mutex);
    // The size is read again after every delivery: a handler may queue more on this thread.
    for (size_t index = 0; index < m_Messages.size(); ++index)
        deliver(m_Messages[index]);
    m_Messages.clear();
}

size_t PluginMessageQueue::Count()
{
    // During a drain the count still includes messages already delivered, as they are removed
    // together at the end.
    Mutex::AutoLock lock(m_Mutex);
    return m_Messages.size();
}

extern "C" void PlatformSendMessage(const char* objectName, const char* methodName, const char* text)
{
    PluginMessage message;
    message.objectName = objectName != nullptr ? objectName : "";
    message.methodName = methodName != nullptr ? methodName : "";
    message.argument.kind = PluginMessageArgument::kString;
    message.argument.stringValue = text != nullptr ? text : "";
    PluginMessageQueue::Get().Enqueue(std::move(message));
}
