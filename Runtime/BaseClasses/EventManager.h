#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/MemoryPool.h"

// One entry of an object's event list.
struct EventEntry
{
    void* userData;
    EventEntry* next;
    ObjectEventCallback callback;
};

// Hands out the entries of every object's event list from one pool. Main thread only.
class EventManager
{
public:
    EventManager();

    // Puts a new entry at the front; returns the new head.
    EventEntry* AddEvent(ObjectEventCallback callback, void* userData, EventEntry* head);
    // Removes the first entry matching both callback and user data; returns the new head.
    EventEntry* RemoveEvent(EventEntry* head, ObjectEventCallback callback, void* userData);
    // Returns every entry of the list to the pool.
    void RemoveEventList(EventEntry* head);
    // Calls every entry from the head on with (user data, sender, event type).
    void InvokeEvent(EventEntry* head, void* sender, int eventType);

private:
    MemoryPool m_EventPool;
};

// Exists between the engine's start-up and shutdown callbacks.
EventManager& GetEventManager();
