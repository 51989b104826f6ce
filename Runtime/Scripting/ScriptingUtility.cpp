/*
 * Links engine objects with their managed wrappers and gives the scripting code its strings, class
 * queries, handles, arrays and thread attachments. A link has two ends: the native object caches
 * its wrapper, and the wrapper's record holds the object's pointer and instance ID.
 * AttachManagedWrapper sets both under the object ID map's lock, so threads racing to wrap one
 * object settle on a single wrapper. The pointer can later be cleared while the ID stays, which
 * lets ResolveManagedWrapper look the object up again.
 */
#include "Runtime/Scripting/ScriptingUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/threads.h>

#include <cstring>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Scripting/ManagedWrapperRoots.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/UTF8.h"

namespace
{
constexpr int kMonoBehaviourClassID = 114;
// The number of threads that can be attached through this table at one time; a fifth gets an empty
// ThreadID.
constexpr int kAttachedThreadSlots = 4;

// One thread's attachment, counted so that nested attach calls share it and the last release
// detaches.
struct AttachedThread
{
    ThreadID thread;
    MonoThread* runtimeThread;
    int32_t count;  // 0: the slot is free
};

AttachedThread gAttachedThreads[kAttachedThreadSlots] = {};
Mutex gAttachedThreadsMutex;
// In UTF-16 units, and also the size of the stack buffer in ManagedStringToUtf8, so the length
// test there keeps the copy in bounds.
constexpr int kAsciiFastPathUnits = 256;

// Engine objects' wrappers are held in reused slots of the wrapper roots, not by handles of the
// runtime's table: a wrapper is made for nearly every object scripts touch.
class MonoWrapperHooks final : public ScriptingWrapperHooks
{
public:
    // The number returned is a slot of m_Roots, so it must go back through this class's
    // FreeGCHandle and not the free function of that name, which expects a runtime handle.
    uint32_t CreatePinnedGCHandle(void* wrapper) override { return m_Roots.Hold(static_cast<MonoObject*>(wrapper)); }
    void FreeGCHandle(uint32_t handle) override { m_Roots.Release(handle); }
    void ClearNativeObjectPointer(void* wrapper) override
    {
        SetManagedWrapperCachedPtr(static_cast<MonoObject*>(wrapper), nullptr);
    }

private:
    ManagedWrapperRoots m_Roots;
};
}

// Asked when an object is wrapped and when a wrapper is resolved, so a component refused by its
// load looks like null to scripts in both directions.
[[gnu::hot]] bool IsReachableFromScripts(const Object& object)
{
    // The class ID stored with the object's instance ID is its own, so it proves the cast (and,
    // unlike the virtual, needs no visit to the class's code).
    if (!Object::IsDerivedFromClassID(object.GetCachedClassID(), Component::kClassID))
        return true;
    return !static_cast<const Component&>(object).IsRefusedByLoad();
}

MonoObject* GetManagedWrapper(Object* object)
{
    if (object == nullptr || !IsReachableFromScripts(*object))
        return nullptr;
    if (void* cached = object->GetCachedScriptingObject())
        return static_cast<MonoObject*>(cached);
    // The class ID doesn't tell which script class to instantiate, so a behaviour with no cached
    // instance gives null instead of a generic wrapper.
    if (object->GetCachedClassID() == kMonoBehaviourClassID)
        return nullptr;
    MonoObject* wrapper = CreateManagedObjectForClassID(object->GetClassID());
    return wrapper != nullptr ? AttachManagedWrapper(wrapper, object) : nullptr;
}

// Two threads may each make a wrapper for the same object. The first to take the lock links its
// own; the second finds that one and returns it, leaving its own unlinked. Callers must go on with
// the result, not with the wrapper they passed.
MonoObject* AttachManagedWrapper(MonoObject* wrapper, Object* object)
{
    LockObjectIDMap();
    MonoObject* result = static_cast<MonoObject*>(object->GetCachedScriptingObject());
    if (result == nullptr)
    {
        ManagedObjectRecord& record = GetManagedObjectRecord(wrapper);
        // The record is filled before the object caches the wrapper, because GetManagedWrapper
        // reads that cache without taking this lock.
        record.cachedPtr = object;
        record.instanceID = object->GetInstanceID();
        object->SetCachedScriptingObject(wrapper);
        result = wrapper;
    }
    UnlockObjectIDMap();
    return result;
}

// Reads the cached pointer alone: no lookup by ID and no reachability test, so a wrapper whose
// pointer was cleared gives null even if its ID still leads to an object.
Object* ManagedWrapperToObject(MonoObject* wrapper)
{
    return wrapper != nullptr ? GetManagedObjectRecord(wrapper).cachedPtr : nullptr;
}

Object* ResolveManagedWrapper(MonoObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    const ManagedObjectRecord& record = GetManagedObjectRecord(wrapper);
    // The ID lookup is the slower path, taken when the pointer is empty.
    Object* object = record.cachedPtr != nullptr ? record.cachedPtr : PPtr<Object>::FromInstanceID(record.instanceID).Get();
    return object != nullptr && IsReachableFromScripts(*object) ? object : nullptr;
}

int GetManagedObjectInstanceID(MonoObject* wrapper)
{
    return wrapper != nullptr ? GetManagedObjectRecord(wrapper).instanceID : 0;
}

void SetManagedWrapperCachedPtr(MonoObject* wrapper, Object* object)
{
    GetManagedObjectRecord(wrapper).cachedPtr = object;
}

void SetManagedWrapperInstanceID(MonoObject* wrapper, int instanceID)
{
    GetManagedObjectRecord(wrapper).instanceID = instanceID;
}

// A wrapper that leads to no object equals null: one with ID 12 whose object is gone matches a
// null reference, but not a live object with ID 30. Two live ones are compared by ID, not by
// wrapper address.
bool CompareBaseObjects(MonoObject* lhs, MonoObject* rhs)
{
    const bool lhsNull = ResolveManagedWrapper(lhs) == nullptr;
    const bool rhsNull = ResolveManagedWrapper(rhs) == nullptr;
    if (lhsNull || rhsNull)
        return lhsNull && rhsNull;
    return GetManagedObjectRecord(lhs).instanceID == GetManagedObjectRecord(rhs).instanceID;
}

std::string ManagedStringToUtf8(MonoString* text)
{
    if (text == nullptr)
        return std::string();
    const int length = mono_string_length(text);
    const mono_unichar2* units = mono_string_chars(text);
    if (length <= kAsciiFastPathUnits)
    {
        char narrow[kAsciiFastPathUnits];
        int i = 0;
        // Units below 128 are the same single byte in UTF-8. Any other unit stops the loop, and
        // the whole text is then converted from its start.
        while (i < length && units[i] < 128)
        {
            narrow[i] = char(units[i]);
            ++i;
        }
        if (i == length)
            return std::string(narrow, size_t(length));
    }
    // The runtime's own conversion gives null for a surrogate without its other half (a text
    // cut between the two): the whole text would be lost. Such a unit becomes U+FFFD.
    std::string result;
    UTF16ToUTF8Replacing(reinterpret_cast<const uint16_t*>(units), size_t(length), result);
    return result;
}

MonoString* CreateManagedStringUtf8(const char* text)
{
    // The length ends at the first zero byte; text with zeros inside needs the overload that takes
    // a length.
    return CreateManagedStringUtf8(text, text != nullptr ? std::strlen(text) : 0);
}

MonoString* CreateManagedStringUtf8(const char* text, size_t length)
{
    if (text == nullptr || length == 0)
        return mono_string_empty(mono_domain_get());
    // Managed lengths are 32-bit signed, so a larger value would wrap in the casts below.
    if (length > size_t(std::numeric_limits<int32_t>::max()))
    {
        ErrorString(FormatString("A text of %zu bytes is too long for a managed string", length));
        return mono_string_empty(mono_domain_get());
    }
    size_t ascii = 0;
    // Without the cast a signed char holding 0xC3 would be -61, pass as less than 0x80 and be
    // taken for ASCII.
    while (ascii < length && static_cast<unsigned char>(text[ascii]) < 0x80)
        ++ascii;
    if (ascii == length)
    {
        MonoString* result = mono_string_new_size(mono_domain_get(), static_cast<int32_t>(length));
        if (result == nullptr)
            return mono_string_empty(mono_domain_get());
        // One unit per byte, written straight into the new string before anyone else holds it,
        // which saves a second buffer.
        mono_unichar2* chars = mono_string_chars(result);
        for (size_t i = 0; i < length; ++i)
            chars[i] = static_cast<unsigned char>(text[i]);
        return result;
    }
    // The runtime's own conversion gives null for ill-formed UTF-8 and may drop the bytes after a bad
    // one: a file name, a download's error or a header would be lost. Bad bytes become U+FFFD.
    std::vector<uint16_t> units;
    UTF8ToUTF16Replacing(text, length, units);
    return mono_string_new_utf16(mono_domain_get(), reinterpret_cast<const mono_unichar2*>(units.data()),
                                 static_cast<int32_t>(units.size()));
}

MonoObject* NewManagedObject(MonoClass* klass)
{
    // Only allocates; mono_object_new runs no constructor.
    return mono_object_new(mono_domain_get(), klass);
}

MonoClass* GetManagedObjectClass(MonoObject* object)
{
    return mono_object_get_class(object);
}

bool IsManagedSubclassOf(MonoClass* klass, MonoClass* base)
{
    // The final 1 makes interfaces count as bases. A class also counts as a subclass of itself.
    return klass != nullptr && base != nullptr && mono_class_is_subclass_of(klass, base, 1);
}

bool IsManagedClassAbstract(MonoClass* klass)
{
    // Interfaces and static classes carry this flag too.
    return (mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0;
}

MonoClass* GetManagedClassParent(MonoClass* klass)
{
    return mono_class_get_parent(klass);
}

const char* GetManagedClassName(MonoClass* klass)
{
    return mono_class_get_name(klass);
}

const char* GetManagedClassNamespace(MonoClass* klass)
{
    return mono_class_get_namespace(klass);
}

uint32_t CreatePinnedGCHandle(MonoObject* object)
{
    // The 1 asks for a pinned handle: the object is neither moved nor collected until FreeGCHandle
    // gets the handle back.
    return mono_gchandle_new(object, 1);
}

void FreeGCHandle(uint32_t handle)
{
    mono_gchandle_free(handle);
}

MonoObject* GetGCHandleTarget(uint32_t handle)
{
    return mono_gchandle_get_target(handle);
}

int GetManagedArrayLength(MonoArray* array)
{
    return array != nullptr ? int(mono_array_length(array)) : 0;
}

MonoArray* StringVectorToManagedArray(const std::vector<std::string>& strings)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), strings.size());
    for (size_t i = 0; i < strings.size(); ++i)
        mono_array_setref(array, i, CreateManagedStringFromStd(strings[i]));
    // Each string was reachable through the array as soon as it was stored, so a collection
    // started by a later allocation kept it.
    return array;
}

MonoArray* CreateManagedArray2D(int length0, int length1, MonoClass* elementClass)
{
    uintptr_t lengths[] = {uintptr_t(length0), uintptr_t(length1)};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 2), lengths, nullptr);
}

MonoArray* CreateManagedArray3D(int length0, int length1, int length2, MonoClass* elementClass)
{
    // The last index runs fastest: with lengths 2, 3 and 4, element [1,2,3] lies at (1 * 3 + 2) *
    // 4 + 3 = 23. The null after the lengths means all indices start at 0.
    uintptr_t lengths[] = {uintptr_t(length0), uintptr_t(length1), uintptr_t(length2)};
    return mono_array_new_full(mono_domain_get(), mono_array_class_get(elementClass, 3), lengths, nullptr);
}

ThreadID AttachThreadToScripting(MonoDomain* domain)
{
    Mutex::AutoLock lock(gAttachedThreadsMutex);
    const ThreadID current = Thread::GetCurrentThreadID();
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.count > 0 && Thread::IsCurrentThread(slot.thread))
        {
            ++slot.count;
            return current;
        }
    }
    // A separate pass, since a free slot may come before the thread's own: with slot 0 free and
    // slot 1 its own, a single pass would attach the thread twice.
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.count == 0)
        {
            slot.thread = current;
            // The domain matters only here; a nested call merely raises the count.
            slot.runtimeThread = AttachThreadToRuntime(domain);
            slot.count = 1;
            return current;
        }
    }
    return ThreadID();
}

bool ReleaseThreadScriptingAttachment()
{
    Mutex::AutoLock lock(gAttachedThreadsMutex);
    for (AttachedThread& slot : gAttachedThreads)
    {
        if (slot.count > 0 && Thread::IsCurrentThread(slot.thread))
        {
            // Only the owning thread gets this far, so the detach below runs on the thread that
            // attached. True is returned even while outer attachments remain.
            if (--slot.count == 0)
            {
                mono_thread_detach(slot.runtimeThread);
                slot = AttachedThread();
            }
            return true;
        }
    }
    return false;
}

// A repeated call installs the same object again, so the slots holding live wrappers are kept.
void InstallScriptingWrapperHooks()
{
    // Never destroyed: objects freed late in the exit still give their slots back.
    static MonoWrapperHooks* const hooks = new MonoWrapperHooks;
    SetScriptingWrapperHooks(hooks);
}
