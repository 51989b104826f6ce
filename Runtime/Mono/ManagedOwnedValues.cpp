/*
 * Keeps a mutex-guarded table from native value to the deleter that frees it, filled by
 * registration and emptied entry by entry by finalizers. The exit step takes what is left and sets
 * a flag under the same lock, so a finalizer that comes later learns that it must not free.
 */
#include "Runtime/Mono/ManagedOwnedValues.h"

#include <unordered_map>

#include "Runtime/Threads/Mutex.h"

namespace
{
// Finalizers run on the runtime's own thread.
struct OwnedValues
{
    Mutex mutex;
    std::unordered_map<void*, ManagedOwnedValueDeleter> values;
    bool freedAtExit = false;
};

OwnedValues& Owned()
{
    static OwnedValues* owned = new OwnedValues();  // outlives the finalizer thread
    return *owned;
}
}

void RegisterManagedOwnedValue(void* value, ManagedOwnedValueDeleter deleter)
{
    OwnedValues& owned = Owned();
    Mutex::AutoLock lock(owned.mutex);
    if (!owned.freedAtExit)
        owned.values[value] = deleter;
}

bool UnregisterManagedOwnedValue(void* value)
{
    OwnedValues& owned = Owned();
    Mutex::AutoLock lock(owned.mutex);
    owned.values.erase(value);
    return !owned.freedAtExit;
}

bool IsManagedOwnedValue(const void* value)
{
    OwnedValues& owned = Owned();
    Mutex::AutoLock lock(owned.mutex);
    return owned.values.count(const_cast<void*>(value)) != 0;
}

void FreeManagedOwnedValues()
{
    // The deleters run after the lock is released, so one that enters these functions again does
    // not find the mutex held.
    std::unordered_map<void*, ManagedOwnedValueDeleter> remaining;
    {
        OwnedValues& owned = Owned();
        Mutex::AutoLock lock(owned.mutex);
        owned.freedAtExit = true;
        remaining.swap(owned.values);
    }
    for (const auto& [value, deleter] : remaining)
        deleter(value);
}
