#pragma once
// Native values that managed objects own: made by their constructors' internal calls, freed by
// their finalizers. The scripting runtime is never shut down, so objects still alive at exit are
// never finalized: FreeManagedOwnedValues frees their values once no script runs any more, and a
// finalizer that comes after it frees nothing.

using ManagedOwnedValueDeleter = void (*)(void*);

void RegisterManagedOwnedValue(void* value, ManagedOwnedValueDeleter deleter);
// Forgets the value; false once the values were freed at exit (the caller must not free it).
bool UnregisterManagedOwnedValue(void* value);
// At exit, after the last script ran.
void FreeManagedOwnedValues();
// Whether the value is registered, so that the exit step frees it.
bool IsManagedOwnedValue(const void* value);

template <class T>
T* AdoptManagedOwnedValue(T* value)
{
    if (value != nullptr)
        RegisterManagedOwnedValue(value, [](void* owned) { delete static_cast<T*>(owned); });
    return value;
}

// From a finalizer (or a re-initialising constructor).
template <class T>
void DeleteManagedOwnedValue(T* value)
{
    if (value != nullptr && UnregisterManagedOwnedValue(value))
        delete value;
}
