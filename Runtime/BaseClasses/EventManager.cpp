/*
 * Keeps singly linked event lists whose entries come from one shared pool. The caller owns each
 * head pointer and must store the one returned by adding or removing, since either can change it.
 * The manager itself is created and destroyed by callbacks registered during static
 * initialization.
 */
#include "Runtime/BaseClasses/EventManager.h"

#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"

namespace
{
EventManager* gEventManager = nullptr;

void CreateEventManager()
{
    gEventManager = NewObjectWithLabel<EventManager>(kMemManager);
}

void DestroyEventManager()
{
    DeleteObjectWithLabel(gEventManager, kMemManager);
}

// The comma expression yields true after registering, so initializing this constant is what runs
// the registration.
const bool gEventManagerCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(&CreateEventManager, &DestroyEventManager), true);
}

EventManager::EventManager()
    : m_EventPool(false, "EventManager", sizeof(EventEntry), 4096, kMemPoolAlloc)
{
}

EventEntry* EventManager::AddEvent(ObjectEventCallback callback, void* userData, EventEntry* head)
{
    EventEntry* entry = static_cast<EventEntry*>(m_EventPool.Allocate());
    // The unchanged head keeps the caller's list valid, just without the new entry.
    if (entry == nullptr)
        return head;  // reported by the pool
    entry->userData = userData;
    entry->next = head;
    entry->callback = callback;
    return entry;
}

EventEntry* EventManager::RemoveEvent(EventEntry* head, ObjectEventCallback callback, void* userData)
{
    // Points at the link leading to the current entry, so unlinking the head needs no special
    // case.
    EventEntry** link = &head;
    while (*link != nullptr)
    {
        EventEntry* entry = *link;
        if (entry->callback == callback && entry->userData == userData)
        {
            *link = entry->next;
            m_EventPool.Deallocate(entry);
            break;
        }
        link = &entry->next;
    }
    return head;
}

void EventManager::RemoveEventList(EventEntry* head)
{
    while (head != nullptr)
    {
        // Read before the entry goes back to the pool.
        EventEntry* next = head->next;
        m_EventPool.Deallocate(head);
        head = next;
    }
}

void EventManager::InvokeEvent(EventEntry* head, void* sender, int eventType)
{
    for (EventEntry* entry = head; entry != nullptr;)
    {
        // A callback may remove its own entry.
        EventEntry* next = entry->next;
        entry->callback(entry->userData, sender, eventType);
        entry = next;
    }
}

EventManager& GetEventManager()
{
    return *gEventManager;
}
