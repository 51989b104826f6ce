#include "Runtime/BaseClasses/BaseObject.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <string_view>
#include <thread>
#include <unordered_map>

#include <sparsehash/dense_hash_map>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/EventManager.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/BaseClasses/ObjectArena.h"
#include "Runtime/BaseClasses/InstanceIDPrefetch.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/BaseClasses/ScriptingWrapperHooks.h"
#include "Runtime/Memory/HashMapAllocator.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DenseHashRoom.h"
#include "Runtime/Utilities/InitializeAndCleanup.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// Instance IDs are even and handed out in runs (a file's objects, run-time objects): four
// neighbouring IDs take neighbouring buckets, one cache line, and the rest of the ID goes
// through the classic 32-bit integer mix, so runs spread over the table. Entering a loaded
// file's objects then touches a quarter of the lines a full mix would.
struct InstanceIDHash
{
    static constexpr int kNeighbourBits = 2;

    size_t operator()(int instanceID) const
    {
        const uint32_t k = static_cast<uint32_t>(instanceID) >> 1;
        uint32_t h = k >> kNeighbourBits;
        h = (h + 0x7ed55d16u) + (h << 12);
        h = (h ^ 0xc761c23cu) ^ (h >> 19);
        h = (h + 0x165667b1u) + (h << 5);
        h = (h + 0xd3a2646cu) ^ (h << 9);
        h = (h + 0xfd7046c5u) + (h << 3);
        h = (h ^ 0xb55a4f09u) ^ (h >> 16);
        return (static_cast<size_t>(h) << kNeighbourBits) | (k & ((1u << kNeighbourBits) - 1));
    }
};

using InstanceIDToObjectMap = google::dense_hash_map<int, Object*, InstanceIDHash, std::equal_to<int>,
                                                     HashMapAllocator<std::pair<const int, Object*>, kMemSTL>>;

// Adding a component by name and every other lookup by class name hash the name once: a tree
// of the ~150 names cost each lookup eight string comparisons.
struct CStringHash
{
    size_t operator()(const char* text) const { return std::hash<std::string_view>()(std::string_view(text)); }
};

struct CStringEqual
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }
};

using ClassIDToClassInfoMap = std::map<int, ClassInfo, std::less<int>, LabelledStlAllocator<std::pair<const int, ClassInfo>, kMemPermanent>>;
using ClassNameToClassIDMap = std::unordered_map<const char*, int, CStringHash, CStringEqual,
                                                 LabelledStlAllocator<std::pair<const char* const, int>, kMemPermanent>>;

const int kFirstRunTimeInstanceID = -10;
const int kReservedRunTimeInstanceIDs = -10000;
const size_t kInitialInstanceIDMapSize = 131072;

ClassIDToClassInfoMap* gClassIDToClassInfo = nullptr;
// The records of IDs below kMaxClassIDs by index: every object read from a file looks its class
// up, and a tree search per object costs more than reading its fields. The map's nodes hold
// still, so the pointers stay valid until the map goes.
const ClassInfo* gClassInfoByID[Object::kMaxClassIDs] = {};
ClassNameToClassIDMap* gClassNameToClassID = nullptr;
DynamicBitset* gRegisteredClasses = nullptr;
InstanceIDToObjectMap* gInstanceIDToObject = nullptr;
int gLowestInstanceID = kFirstRunTimeInstanceID;
// The highest ID ever entered into the map (under the object mutex): no ID above it can be
// mapped, so a file's newly numbered objects need no lookup to be known as not loaded.
std::atomic<int> gHighestMappedInstanceID{0};
bool gImmediateDestructionDisabled = false;
ObjectPersistence* gObjectPersistence = nullptr;
ScriptingWrapperHooks* gScriptingWrapperHooks = nullptr;

// Guards the instance-ID map; lives for the whole process.
Mutex& ObjectMutex()
{
    static Mutex mutex;
    return mutex;
}

// The main thread reads the map without the mutex, while other threads (the loading thread's
// awakes) enter and remove objects under it; a change may move the whole table. So a change made
// off the main thread waits until no main-thread read is under way, and a main-thread read waits
// while such a change is made. Neither waits for the mutex: a read cannot block against a thread
// that holds it, and each side waits only for the other's few map steps.
std::atomic<int> gMainThreadReads{0};     // nesting depth; written by the main thread only
std::atomic<int> gOtherThreadChanges{0};  // changes under way off the main thread

template <class Condition>
void WaitWhile(Condition condition)
{
    while (condition())
        std::this_thread::yield();
}

// Around every read of the map, on any thread; off the main thread the reader holds the mutex.
class MapRead
{
public:
    MapRead() : m_MainThread(CurrentThreadIsMainThread())
    {
        if (!m_MainThread)
            return;
        const int depth = gMainThreadReads.load(std::memory_order_relaxed);
        if (depth > 0)
        {
            gMainThreadReads.store(depth + 1, std::memory_order_relaxed);
            return;
        }
        for (;;)
        {
            // Announced before the changes are looked at (and a change is announced before the
            // reads are): of a read and a change starting at once, one sees the other.
            gMainThreadReads.store(1, std::memory_order_seq_cst);
            if (gOtherThreadChanges.load(std::memory_order_seq_cst) == 0)
                return;
            gMainThreadReads.store(0, std::memory_order_release);
            WaitWhile([] { return gOtherThreadChanges.load(std::memory_order_acquire) != 0; });
        }
    }
    ~MapRead()
    {
        if (m_MainThread)
            gMainThreadReads.store(gMainThreadReads.load(std::memory_order_relaxed) - 1, std::memory_order_release);
    }
    MapRead(const MapRead&) = delete;
    MapRead& operator=(const MapRead&) = delete;

private:
    bool m_MainThread;
};

// Around every change of the map; the caller holds the mutex.
class MapChange
{
public:
    MapChange() : m_OtherThread(!CurrentThreadIsMainThread())
    {
        if (!m_OtherThread)
            return;
        gOtherThreadChanges.fetch_add(1, std::memory_order_seq_cst);
        WaitWhile([] { return gMainThreadReads.load(std::memory_order_seq_cst) != 0; });
    }
    ~MapChange()
    {
        if (m_OtherThread)
            gOtherThreadChanges.fetch_sub(1, std::memory_order_release);
    }
    MapChange(const MapChange&) = delete;
    MapChange& operator=(const MapChange&) = delete;

private:
    bool m_OtherThread;
};

const bool gObjectCallbacksRegistered =
    (RegisterInitializeAndCleanupCallbacks(&Object::StaticInitialize, &Object::StaticDestroy), true);
}

DynamicBitset* Object::ms_IsDerivedFromMatrix = nullptr;

void SetObjectPersistence(ObjectPersistence* persistence)
{
    gObjectPersistence = persistence;
}

ObjectPersistence* GetObjectPersistence()
{
    return gObjectPersistence;
}

void SetScriptingWrapperHooks(ScriptingWrapperHooks* hooks)
{
    gScriptingWrapperHooks = hooks;
}

ScriptingWrapperHooks* GetScriptingWrapperHooks()
{
    return gScriptingWrapperHooks;
}

Object* ProduceAbstractObject(MemLabelId, ObjectCreationMode)
{
    return nullptr;
}

// --- the object itself ---

Object::Object(MemLabelId label, ObjectCreationMode)
    : m_InstanceID(0)
    , m_Bits(static_cast<uint32_t>(label) & kMemLabelMask)
    , m_EventIndex(nullptr)
    , m_GCHandle(0)
    , m_CachedScriptingObject(nullptr)
{
}

Object::~Object()
{
    SetCachedScriptingObject(nullptr);
}

void Object::SetHideFlags(int flags)
{
    m_Bits = (m_Bits & ~(0xFu << kHideFlagsShift)) | ((static_cast<uint32_t>(flags) & 0xFu) << kHideFlagsShift);
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Bits |= kPersistentBit;
    else
        m_Bits &= ~kPersistentBit;
}

void Object::StoreClassIDInFlags()
{
    m_Bits = (m_Bits & ((1u << kClassIDShift) - 1)) | (static_cast<uint32_t>(GetClassID()) << kClassIDShift);
}

const char* Object::GetClassName() const
{
    const ClassInfo* info = ClassIDToClassInfo(GetCachedClassID());
    return info != nullptr ? info->className.c_str() : "";
}

void Object::AddEvent(ObjectEventCallback callback, void* userData)
{
    m_EventIndex = GetEventManager().AddEvent(callback, userData, m_EventIndex);
}

void Object::RemoveEvent(ObjectEventCallback callback, void* userData)
{
    m_EventIndex = GetEventManager().RemoveEvent(m_EventIndex, callback, userData);
}

void Object::InvokeEvent(int eventType)
{
    GetEventManager().InvokeEvent(m_EventIndex, this, eventType);
}

void Object::SetCachedScriptingObject(ScriptingObjectPtr wrapper)
{
    ScriptingWrapperHooks* hooks = gScriptingWrapperHooks;
    if (wrapper != nullptr)
    {
        if (m_CachedScriptingObject == wrapper)
            return;
        // A second wrapper would lose the first one's handle: that wrapper would stay pinned and
        // keep pointing here after the object is gone.
        if (m_CachedScriptingObject != nullptr)
        {
            ErrorString(FormatString("Object %d already has a scripting wrapper: the new one is not attached", m_InstanceID));
            return;
        }
        m_GCHandle = hooks != nullptr ? hooks->CreatePinnedGCHandle(wrapper) : 0;
        m_CachedScriptingObject = wrapper;
        return;
    }
    if (m_CachedScriptingObject == nullptr)
        return;
    if (hooks != nullptr)
    {
        hooks->ClearNativeObjectPointer(m_CachedScriptingObject);
        hooks->FreeGCHandle(m_GCHandle);
    }
    m_GCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

// --- class registry ---

void Object::RegisterClass()
{
    RegisterClassInfo(kClassID, -1, GetClassStringStatic(), sizeof(Object), nullptr, true);
}

void Object::RegisterClassInfo(int classID, int baseClassID, const std::string& name, int size, ObjectFactory factory,
                               bool isAbstract, ObjectPlacementFactory placementFactory, size_t alignment)
{
    if (gClassIDToClassInfo == nullptr || gClassIDToClassInfo->count(classID) != 0)
        return;
    ClassInfo info;
    auto base = gClassIDToClassInfo->find(baseClassID);
    info.base = base != gClassIDToClassInfo->end() ? &base->second : nullptr;
    info.factory = factory;
    info.classID = classID;
    info.className = name;
    info.size = size;
    info.isAbstract = isAbstract;
    info.placementFactory = placementFactory;
    info.alignment = alignment;
    ClassInfo& stored = gClassIDToClassInfo->emplace(classID, std::move(info)).first->second;
    gClassNameToClassID->emplace(stored.className.c_str(), classID);
    if (static_cast<unsigned>(classID) < kMaxClassIDs)
        gClassInfoByID[classID] = &stored;
}

void Object::InitializeAllClasses()
{
    if (!HasClassCallbacksTable() || gClassIDToClassInfo == nullptr)
        return;
    // A register callback may grow the table: the count is read again after every call.
    for (int classID = 0; classID < GetClassCallbacksCount(); ++classID)
    {
        const ClassCallbacks* callbacks = GetClassCallbacks(classID);
        if (callbacks != nullptr && callbacks->registerClass != nullptr)
            callbacks->registerClass();
    }

    ms_IsDerivedFromMatrix->Resize(0, false);
    ms_IsDerivedFromMatrix->Resize(kMaxClassIDs * kMaxClassIDs, false);
    gRegisteredClasses->Resize(0, false);
    gRegisteredClasses->Resize(kMaxClassIDs, false);
    for (int classID = 0; classID < kMaxClassIDs; ++classID)
    {
        auto found = gClassIDToClassInfo->find(classID);
        if (found == gClassIDToClassInfo->end())
            continue;
        gRegisteredClasses->SetBit(classID, true);
        for (const ClassInfo* ancestor = &found->second; ancestor != nullptr; ancestor = ancestor->base)
        {
            if (static_cast<unsigned>(ancestor->classID) < kMaxClassIDs)
                ms_IsDerivedFromMatrix->SetBit(ancestor->classID + kMaxClassIDs * static_cast<size_t>(classID), true);
        }
    }
}

const ClassInfo* Object::ClassIDToClassInfo(int classID)
{
    if (static_cast<unsigned>(classID) < kMaxClassIDs)
        return gClassInfoByID[classID];
    if (gClassIDToClassInfo == nullptr)
        return nullptr;
    auto found = gClassIDToClassInfo->find(classID);
    return found != gClassIDToClassInfo->end() ? &found->second : nullptr;
}

std::string Object::ClassIDToString(int classID)
{
    const ClassInfo* info = ClassIDToClassInfo(classID);
    return info != nullptr ? info->className : std::string();
}

int Object::StringToClassID(const std::string& name)
{
    return CStringToClassID(name.c_str());
}

int Object::CStringToClassID(const char* name)
{
    if (gClassNameToClassID == nullptr || name == nullptr)
        return -1;
    auto found = gClassNameToClassID->find(name);
    return found != gClassNameToClassID->end() ? found->second : -1;
}

int Object::GetSuperClassID(int classID)
{
    const ClassInfo* info = ClassIDToClassInfo(classID);
    return info != nullptr && info->base != nullptr ? info->base->classID : 0;
}

void Object::FindAllDerivedClasses(int baseClassID, std::vector<int>& classIDs, bool onlyNonAbstract)
{
    if (gClassIDToClassInfo == nullptr)
        return;
    for (const auto& [classID, info] : *gClassIDToClassInfo)
    {
        if (onlyNonAbstract && info.isAbstract)
            continue;
        if (IsDerivedFromClassID(classID, baseClassID))
            classIDs.push_back(classID);
    }
}

// --- creation and the instance-ID map ---

Object* Object::CreateInstanceOfClass(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode)
{
    return CreateInstanceOfClass(classID, instanceID, label, mode, nullptr);
}

Object* Object::CreateInstanceOfClass(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode, ObjectArena* arena)
{
    const ClassInfo* info = ClassIDToClassInfo(classID);
    if (info == nullptr || info->factory == nullptr)
    {
        if (info != nullptr && !info->isAbstract)
            ErrorString(FormatString("Class '%s' (%d) cannot be produced: it has no factory", info->className.c_str(), classID));
        return nullptr;
    }
    Object* object = nullptr;
    void* memory = arena != nullptr && info->placementFactory != nullptr && !info->isAbstract
                       ? arena->Allocate(static_cast<size_t>(info->size), info->alignment)
                       : nullptr;
    if (memory != nullptr)
    {
        object = info->placementFactory(memory, label, mode);
        object->m_Bits |= kInArenaBit;
    }
    else
        object = info->factory(label, mode);
    if (object == nullptr)
        return nullptr;

    if (instanceID == 0)
    {
        if (mode == kCreateObjectDefaultNoLock)
            AllocateInstanceIDNoLock(object);
        else
            AllocateInstanceID(object);
        return object;
    }
    object->m_InstanceID = instanceID;
    object->StoreClassIDInFlags();
    if (mode == kCreateObjectDefault)
        InsertInIDMapLocked(object);
    else if (mode == kCreateObjectDefaultNoLock)
        InsertInIDMap(object);
    return object;
}

Object* Object::AllocateInstanceIDNoLock(Object* object)
{
    gLowestInstanceID -= 2;
    object->m_InstanceID = gLowestInstanceID;
    object->StoreClassIDInFlags();
    InsertInIDMap(object);
    return object;
}

Object* Object::AllocateInstanceID(Object* object)
{
    Mutex::AutoLock lock(ObjectMutex());
    return AllocateInstanceIDNoLock(object);
}

void Object::ReserveInstanceIDRange()
{
    Mutex::AutoLock lock(ObjectMutex());
    gLowestInstanceID = std::min(gLowestInstanceID, kReservedRunTimeInstanceIDs);
}

void Object::InsertInIDMap(Object* object)
{
    if (gInstanceIDToObject == nullptr)
        return;
    {
        MapChange change;
        const auto [entry, added] = gInstanceIDToObject->insert(std::make_pair(object->m_InstanceID, object));
        // Replacing the entry would leave the object it held unreachable by its ID and, once
        // either is destroyed, the map pointing at freed memory.
        if (!added && entry->second != object)
        {
            ErrorString(FormatString("Instance ID %d is already taken by another object: the new object is left out of the ID map",
                                     object->m_InstanceID));
            return;
        }
    }
    if (object->m_InstanceID > gHighestMappedInstanceID.load(std::memory_order_relaxed))
        gHighestMappedInstanceID.store(object->m_InstanceID, std::memory_order_relaxed);
}

void Object::InsertInIDMapLocked(Object* object)
{
    Mutex::AutoLock lock(ObjectMutex());
    InsertInIDMap(object);
}

void Object::ReserveInIDMapLocked(size_t count)
{
    Mutex::AutoLock lock(ObjectMutex());
    if (gInstanceIDToObject != nullptr && count > 0)
    {
        MapChange change;
        ReserveDenseHashRoom(*gInstanceIDToObject, count);
    }
}

void Object::RegisterLoadedInstance(Object* object)
{
    object->StoreClassIDInFlags();
    InsertInIDMap(object);
}

void Object::UnregisterInstance(Object* object)
{
    ObjectDestructionWatch::ObjectDestroyed(object);
    if (object->m_EventIndex != nullptr)
    {
        EventManager& events = GetEventManager();
        events.InvokeEvent(object->m_EventIndex, object, kWillDestroyEvent);
        events.RemoveEventList(object->m_EventIndex);
        object->m_EventIndex = nullptr;
    }
    if (gInstanceIDToObject != nullptr)
    {
        // Only the object's own entry goes: an object left out of the map must not take another's.
        MapChange change;
        const auto entry = gInstanceIDToObject->find(object->m_InstanceID);
        if (entry != gInstanceIDToObject->end() && entry->second == object)
            gInstanceIDToObject->erase(entry);
    }
    object->m_InstanceID = 0;
}

void Object::DestroyAndFree(Object* object)
{
    const MemLabelId label = object->GetMemoryLabel();
    const bool inArena = (object->m_Bits & kInArenaBit) != 0;
    object->~Object();
    if (inArena)
        ObjectArena::Free(object);
    else
        FreeWithLabel(object, label);
}

Object* Object::IDToPointer(int instanceID)
{
    if (gInstanceIDToObject == nullptr)
        return nullptr;
    MapRead read;
    auto found = gInstanceIDToObject->find(instanceID);
    return found != gInstanceIDToObject->end() ? found->second : nullptr;
}

void PrefetchInstanceID(int instanceID)
{
    if (gInstanceIDToObject == nullptr || !CurrentThreadIsMainThread())
        return;
    MapRead read;
    // The probe starts at the hash's bucket: the table's size is a power of two.
    const size_t bucket = InstanceIDHash()(instanceID) & (gInstanceIDToObject->bucket_count() - 1);
    __builtin_prefetch(&*gInstanceIDToObject->begin(bucket));
}

Object* Object::IDToPointerLocked(int instanceID)
{
    Mutex::AutoLock lock(ObjectMutex());
    return IDToPointer(instanceID);
}

bool Object::InstanceIDExists(int instanceID)
{
    if (IDToPointer(instanceID) != nullptr)
        return true;
    return gObjectPersistence != nullptr && gObjectPersistence->IsObjectAvailable(instanceID);
}

void Object::ClearLoadedInstanceIDs(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] <= gHighestMappedInstanceID.load(std::memory_order_relaxed) && IDToPointer(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

namespace
{
// Calls visit for every mapped object whose class is classID or derives from it; returns the count.
template <class Visit>
int VisitDerivedObjects(const InstanceIDToObjectMap* map, int classID, Visit visit)
{
    if (map == nullptr)
        return 0;
    MapRead read;
    int found = 0;
    for (const auto& [instanceID, object] : *map)
    {
        if (Object::IsDerivedFromClassID(object->GetCachedClassID(), classID))
        {
            ++found;
            visit(object);
        }
    }
    return found;
}
}

int Object::FindAllDerivedObjectIDs(int classID, std::vector<int>* instanceIDs, bool sorted)
{
    const int found = VisitDerivedObjects(gInstanceIDToObject, classID, [instanceIDs](Object* object) {
        if (instanceIDs != nullptr)
            instanceIDs->push_back(object->GetInstanceID());
    });
    if (instanceIDs != nullptr && sorted && found != 0)
        std::sort(instanceIDs->begin(), instanceIDs->end());
    return found;
}

int Object::FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sorted)
{
    const int found = VisitDerivedObjects(gInstanceIDToObject, classID, [objects](Object* object) {
        if (objects != nullptr)
            objects->push_back(object);
    });
    if (objects != nullptr && sorted && found != 0)
        std::sort(objects->begin(), objects->end(),
                  [](const Object* a, const Object* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    return found;
}

void Object::StaticInitialize()
{
    gClassIDToClassInfo = NewObjectWithLabel<ClassIDToClassInfoMap>(kMemPermanent);
    gClassNameToClassID = NewObjectWithLabel<ClassNameToClassIDMap>(kMemPermanent);
    gRegisteredClasses = NewObjectWithLabel<DynamicBitset>(kMemPermanent, kMemPermanent);
    ms_IsDerivedFromMatrix = NewObjectWithLabel<DynamicBitset>(kMemPermanent, kMemPermanent);
    gInstanceIDToObject = NewObjectWithLabel<InstanceIDToObjectMap>(kMemBaseObject, kInitialInstanceIDMapSize);
    if (gInstanceIDToObject != nullptr)
    {
        gInstanceIDToObject->set_empty_key(-1);
        gInstanceIDToObject->set_deleted_key(-2);
    }
}

void Object::StaticDestroy()
{
    DeleteObjectWithLabel(gInstanceIDToObject, kMemBaseObject);
    DeleteObjectWithLabel(gClassNameToClassID, kMemPermanent);
    std::fill(std::begin(gClassInfoByID), std::end(gClassInfoByID), nullptr);
    DeleteObjectWithLabel(gClassIDToClassInfo, kMemPermanent);
    DeleteObjectWithLabel(gRegisteredClasses, kMemPermanent);
    DeleteObjectWithLabel(ms_IsDerivedFromMatrix, kMemPermanent);
}

// --- lookup and lifetime ---

Object* ReadObjectFromPersistentManager(int instanceID)
{
    if (instanceID <= 0 || gObjectPersistence == nullptr)
        return nullptr;
    // Off the main thread (a reference resolved while the loading thread reads) the object is
    // read for the main thread to integrate and awake: an awake there may wait for the loads,
    // which would wait for it.
    if (!CurrentThreadIsMainThread())
        return gObjectPersistence->LoadObjectThreaded(instanceID);
    return gObjectPersistence->ReadObject(instanceID);
}

Object* InstanceIDToObject(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return ReadObjectFromPersistentManager(instanceID);
}

Object* InstanceIDToObjectThreadSafe(int instanceID)
{
    if (CurrentThreadIsMainThread())
        return InstanceIDToObject(instanceID);
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointerLocked(instanceID))
        return object;
    if (instanceID < 0 || gObjectPersistence == nullptr)
        return nullptr;
    return gObjectPersistence->LoadObjectThreaded(instanceID);
}

void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier)
{
    if (gObjectPersistence != nullptr)
    {
        gObjectPersistence->InstanceIDToLocalIdentifier(instanceID, localIdentifier);
        return;
    }
    localIdentifier = LocalObjectIdentifier();
}

void LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID)
{
    if (gObjectPersistence != nullptr)
    {
        gObjectPersistence->LocalIdentifierToInstanceID(localIdentifier, instanceID);
        return;
    }
    instanceID = 0;
}

void LockObjectIDMap()
{
    ObjectMutex().Lock();
}

void UnlockObjectIDMap()
{
    ObjectMutex().Unlock();
}

void DeleteObject(Object* object)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent() && gObjectPersistence != nullptr)
        gObjectPersistence->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    Mutex::AutoLock lock(ObjectMutex());
    DeleteObjectNoLock(object);
}

void DeleteObjectNoLock(Object* object)
{
    if (object == nullptr)
        return;
    Object::UnregisterInstance(object);
    Object::DestroyAndFree(object);
}

void DeleteObjectLocked(Object* object)
{
    Mutex::AutoLock lock(ObjectMutex());
    DeleteObjectNoLock(object);
}

void DestroyObjectByInstanceID(int instanceID)
{
    if (gObjectPersistence != nullptr)
        gObjectPersistence->MakeObjectUnpersistent(instanceID, 0);
    Mutex::AutoLock lock(ObjectMutex());
    DeleteObjectNoLock(Object::IDToPointer(instanceID));
}

void SetImmediateDestructionDisabled(bool disabled)
{
    gImmediateDestructionDisabled = disabled;
}

bool IsImmediateDestructionDisabled()
{
    return gImmediateDestructionDisabled;
}
