#pragma once
// Managed wrappers of engine objects, strings and the small managed-object queries that the
// scripting layer and the internal calls share.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Threads/Thread.h"

class Component;

// The instance fields of KorvaEngine.Object, right after the runtime's object header.
struct ManagedObjectRecord
{
    MonoObject header;
    int32_t instanceID;
    Object* cachedPtr;  // null until attached and again once the engine object is destroyed
};

inline ManagedObjectRecord& GetManagedObjectRecord(MonoObject* wrapper)
{
    return *reinterpret_cast<ManagedObjectRecord*>(wrapper);
}

// False for an object that scripts must not reach though it is in memory (a component the load
// refused): it has no wrapper, and a wrapper naming it converts to null.
bool IsReachableFromScripts(const Object& object);

// The cached wrapper, or a new one of the managed class registered for the object's class.
// Behaviours get theirs from their script, never here: null for one without, and for an object
// scripts must not reach.
MonoObject* GetManagedWrapper(Object* object);
inline MonoObject* ObjectToManagedWrapper(Object* object) { return GetManagedWrapper(object); }
// Ties a new wrapper to the object unless it has one already; returns the one that is cached.
MonoObject* AttachManagedWrapper(MonoObject* wrapper, Object* object);
// cachedPtr; null for a null wrapper.
Object* ManagedWrapperToObject(MonoObject* wrapper);
// cachedPtr, else the object the instance ID names (loaded on demand); null for one scripts must
// not reach.
Object* ResolveManagedWrapper(MonoObject* wrapper);
int GetManagedObjectInstanceID(MonoObject* wrapper);
void SetManagedWrapperCachedPtr(MonoObject* wrapper, Object* object);
void SetManagedWrapperInstanceID(MonoObject* wrapper, int instanceID);
// The engine objects' managed equality: a null reference and a dead wrapper both count as null.
bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs);

// The wrapper's object when it is a T; the OrThrow form raises a bare NullReferenceException
// where the other gives null.
template <class T>
T* ManagedWrapperToNative(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    // A wrapper reaches here wherever a script passes one, so the cached object's class is checked
    // too: the stored class ID needs no visit to the object's code.
    if (Object* cached = GetManagedObjectRecord(wrapper).cachedPtr)
    {
        if (!Object::IsDerivedFromClassID(cached->GetCachedClassID(), T::GetClassIDStatic()))
            return nullptr;
        // A component class needs only the load's mark: the test above was the class test that
        // IsReachableFromScripts would repeat (every internal call of a component passes here).
        if constexpr (std::is_base_of_v<Component, T>)
            return static_cast<T*>(cached)->IsRefusedByLoad() ? nullptr : static_cast<T*>(cached);
        else
            return IsReachableFromScripts(*cached) ? static_cast<T*>(cached) : nullptr;
    }
    Object* resolved = ResolveManagedWrapper(wrapper);
    if (resolved == nullptr || !Object::IsDerivedFromClassID(resolved->GetClassID(), T::GetClassIDStatic()))
        return nullptr;
    return static_cast<T*>(resolved);
}

template <class T>
T* ManagedWrapperToNativeOrThrow(MonoObject* wrapper)
{
    T* object = ManagedWrapperToNative<T>(wrapper);
    if (object == nullptr)
        RaiseBareNullReferenceException();
    return object;
}

// Strings. Null converts to an empty string both ways; each ill-formed UTF-8 sequence or unpaired
// surrogate becomes U+FFFD.
std::string ManagedStringToUtf8(MonoString* text);
inline std::string ManagedStringArgToStdString(MonoString* text) { return ManagedStringToUtf8(text); }
MonoString* CreateManagedStringUtf8(const char* text);
// The given bytes, NULs among them (a web reply's text, a script's own text read back).
MonoString* CreateManagedStringUtf8(const char* text, size_t length);
inline MonoString* CreateManagedString(const char* text) { return CreateManagedStringUtf8(text); }
inline MonoString* CreateManagedStringFromStd(const std::string& text) { return CreateManagedStringUtf8(text.data(), text.size()); }

// Arrays.
// 0 for null.
int GetManagedArrayLength(MonoArray* array);
// The array must not be null.
inline int GetManagedArrayLengthUnchecked(MonoArray* array) { return int(mono_array_length(array)); }
MonoArray* StringVectorToManagedArray(const std::vector<std::string>& strings);
// Rectangular arrays of rank 2 and 3.
MonoArray* CreateManagedArray2D(int length0, int length1, MonoClass* elementClass);
MonoArray* CreateManagedArray3D(int length0, int length1, int length2, MonoClass* elementClass);
// An array of the element class holding the objects' wrappers (null where an object has none),
// in order.
template <class T>
MonoArray* CreateManagedWrapperArray(MonoClass* elementClass, const std::vector<T*>& objects);

// Managed objects and classes.
// A new object of the class in the current domain; no constructor runs.
MonoObject* NewManagedObject(MonoClass* klass);
MonoClass* GetManagedObjectClass(MonoObject* object);
// The class is the base, derives from it or implements it.
bool IsManagedSubclassOf(MonoClass* klass, MonoClass* base);
bool IsManagedClassAbstract(MonoClass* klass);
MonoClass* GetManagedClassParent(MonoClass* klass);
const char* GetManagedClassName(MonoClass* klass);
const char* GetManagedClassNamespace(MonoClass* klass);

// Garbage-collector handles; a pinned handle keeps the object alive and in place.
uint32_t CreatePinnedGCHandle(MonoObject* object);
void FreeGCHandle(uint32_t handle);
MonoObject* GetGCHandleTarget(uint32_t handle);

// Threads other than the main thread attach to the runtime before they call managed code: at
// most four at a time, nested attachments of one thread sharing one slot. The thread's ID, or
// 0 when every slot is taken (the thread must not call managed code then).
ThreadID AttachThreadToScripting(MonoDomain* domain);
// True when the calling thread held a slot; the last release detaches it.
bool ReleaseThreadScriptingAttachment();

// Gives the object model its wrapper hooks (pinned handles, clearing cachedPtr); once, when the
// runtime has started.
void InstallScriptingWrapperHooks();

template <class T>
MonoArray* CreateManagedWrapperArray(MonoClass* elementClass, const std::vector<T*>& objects)
{
    MonoArray* array = mono_array_new(mono_domain_get(), elementClass, objects.size());
    for (size_t i = 0; i < objects.size(); ++i)
        mono_array_setref(array, i, GetManagedWrapper(objects[i]));
    return array;
}
