#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"
#include "Runtime/BaseClasses/DynamicBitset.h"
#include "Runtime/Memory/MemoryLabels.h"

class Object;
class ObjectArena;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;
struct LocalObjectIdentifier;

// How CreateInstanceOfClass enters a new object into the instance-ID map.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,            // inserted under the object mutex
    kCreateObjectFromNonMainThread = 1,  // left out until RegisterLoadedInstance on the main thread
    kCreateObjectDefaultNoLock = 2       // inserted without locking: the caller holds the mutex
};

// The modes given to AwakeFromLoad. Bit 0 set means the object was loaded from a file.
enum AwakeFromLoadMode
{
    kAwakeFromLoadInactive = 0,     // a component added to an inactive game object
    kDidLoadFromDisk = 1,           // read on the main thread
    kDidLoadThreaded = 3,           // read on the loading thread and integrated
    kDefaultAwakeFromLoad = 4,      // created or cloned from code
    kActivateAwakeFromLoad = 8      // a component awakened by its game object's activation
};

// Types passed to object event callbacks.
enum ObjectEventType
{
    kBecameVisibleEvent = 0,
    kBecameInvisibleEvent = 1,
    kWillDestroyEvent = 2
};

using ObjectFactory = Object* (*)(MemLabelId label, ObjectCreationMode mode);
// Constructs the class's object in memory of the class's size and alignment.
using ObjectPlacementFactory = Object* (*)(void* memory, MemLabelId label, ObjectCreationMode mode);
using ObjectEventCallback = void (*)(void* userData, void* sender, int eventType);

struct EventEntry;
using ScriptingObjectPtr = void*;
using ScriptingGCHandle = uint32_t;

// One registry record per engine class.
struct ClassInfo
{
    ClassInfo* base;        // null for Object and for a base not registered at registration time
    ObjectFactory factory;  // null when the class cannot be produced (yet)
    int classID;
    std::string className;
    int size;               // instance size in bytes, as given at registration
    bool isAbstract;
    // Set for classes registered through RegisterObjectClass: objects of a load can then be
    // placed in its arena. Null otherwise.
    ObjectPlacementFactory placementFactory = nullptr;
    size_t alignment = 0;
};

// The root of every engine object. An object is known by its instance ID: negative for objects
// made at run time, positive for objects of serialized files, always even, 0 for none.
class Object
{
public:
    static constexpr int kClassID = 0;
    static constexpr int kMaxClassIDs = 221;  // class IDs used with the derived-from matrix
    static int GetClassIDStatic() { return kClassID; }
    static const char* GetClassStringStatic() { return "Object"; }

    Object(MemLabelId label, ObjectCreationMode mode);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Gives up resources that can be rebuilt; true when something was released.
    virtual bool ReleaseResources() { return false; }
    virtual void AwakeFromLoad(int awakeMode) {}
    // Called on the loading thread for objects read there, before integration.
    virtual void AwakeOnLoadingThread() {}
    virtual void CheckConsistency() {}
    // True for an object that others' reading uses awoken (a script, whose class lays out its
    // behaviours' data) and whose check and awake read nothing: it is awoken as soon as it is
    // read, even while another object's check runs.
    virtual bool AwakesAsSoonAsRead() const { return false; }
    virtual void ResetToDefaults() {}
    virtual void ResetFromOwner() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual bool IgnoreInDependencyScan() { return false; }
    virtual void SetHideFlags(int flags);
    virtual int GetExtraMemoryUsage() const { return 0; }
    virtual int GetClassID() const { return kClassID; }
    // True for classes whose fields differ per instance (script behaviours).
    virtual bool HasPerInstanceTypeTree() const { return false; }
    virtual void VirtualTransferWrite(BinaryWriteTransfer& transfer) {}
    virtual void VirtualTransferRead(BinaryReadTransfer& transfer) {}
    virtual void VirtualTransferRemap(PPtrRemapTransfer& transfer) {}
    virtual void VirtualTransferTypeTree(TypeTreeTransfer& transfer) {}

    // Object has no persistent fields; derived routines call it as their base part.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer) {}

    int GetInstanceID() const { return m_InstanceID; }
    MemLabelId GetMemoryLabel() const { return static_cast<MemLabelId>(m_Bits & kMemLabelMask); }
    int GetHideFlags() const { return static_cast<int>((m_Bits >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Bits & kPersistentBit) != 0; }
    // Set and cleared by the persistent manager.
    void SetIsPersistent(bool persistent);
    // The class ID stored when the object entered the map (GetClassID of the object).
    int GetCachedClassID() const { return static_cast<int>(m_Bits >> kClassIDShift); }
    // The name of the object's class.
    const char* GetClassName() const;
    template <class T>
    bool IsDerivedFrom() const { return IsDerivedFromClassID(GetClassID(), T::GetClassIDStatic()); }

    // Event list: the most recently added entry is called first.
    void AddEvent(ObjectEventCallback callback, void* userData);
    void RemoveEvent(ObjectEventCallback callback, void* userData);
    void InvokeEvent(int eventType);

    // Caches the managed wrapper with a pinned handle; null releases a cached one.
    void SetCachedScriptingObject(ScriptingObjectPtr wrapper);
    ScriptingObjectPtr GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    ScriptingGCHandle GetCachedGCHandle() const { return m_GCHandle; }

    // --- class registry ---
    // Registers class 0 "Object"; called by the first class whose base is Object.
    static void RegisterClass();
    // Does nothing when the class ID has a record already; baseClassID -1 means none.
    static void RegisterClassInfo(int classID, int baseClassID, const std::string& name, int size,
                                  ObjectFactory factory, bool isAbstract, ObjectPlacementFactory placementFactory = nullptr,
                                  size_t alignment = 0);
    // Runs every register callback, then builds the registered set and the derived-from matrix.
    static void InitializeAllClasses();
    static const ClassInfo* ClassIDToClassInfo(int classID);
    static std::string ClassIDToString(int classID);
    static int StringToClassID(const std::string& name);
    static int CStringToClassID(const char* name);
    // 0 when there is no base or the ID is unknown.
    static int GetSuperClassID(int classID);
    // True when classID is baseClassID or derives from it; false outside the matrix.
    static bool IsDerivedFromClassID(int classID, int baseClassID)
    {
        if (static_cast<unsigned>(classID) >= kMaxClassIDs || static_cast<unsigned>(baseClassID) >= kMaxClassIDs ||
            ms_IsDerivedFromMatrix == nullptr)
            return false;
        return ms_IsDerivedFromMatrix->Test(static_cast<size_t>(baseClassID) + kMaxClassIDs * static_cast<size_t>(classID));
    }
    // Appends, in ascending class-ID order, every registered class that is baseClassID or
    // derives from it; onlyNonAbstract skips abstract classes.
    static void FindAllDerivedClasses(int baseClassID, std::vector<int>& classIDs, bool onlyNonAbstract);

    // --- creation and the instance-ID map ---
    // The new object, or null for an unknown or abstract class or one that cannot be produced.
    // instanceID 0 allocates a fresh run-time ID.
    static Object* CreateInstanceOfClass(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode);
    // As above; with an arena the object is placed in it where its class allows (and freed back
    // to it when destroyed), otherwise allocated with the label as usual.
    static Object* CreateInstanceOfClass(int classID, int instanceID, MemLabelId label, ObjectCreationMode mode, ObjectArena* arena);
    static Object* AllocateInstanceID(Object* object);
    static Object* AllocateInstanceIDNoLock(Object* object);
    // Moves the run-time ID counter down to -10000 (never up).
    static void ReserveInstanceIDRange();
    static void InsertInIDMap(Object* object);
    static void InsertInIDMapLocked(Object* object);
    // Makes room for count more entries at once (under the map's lock), so that inserting a
    // loaded file's objects does not grow the table step by step.
    static void ReserveInIDMapLocked(size_t count);
    // Enters an object read on the loading thread; the caller holds the mutex.
    static void RegisterLoadedInstance(Object* object);
    // The caller holds the mutex: destroy event, entries back to the pool, ID erased and set to 0.
    static void UnregisterInstance(Object* object);
    // Destructor and free with the object's own label, for callers that unregistered it already.
    static void DestroyAndFree(Object* object);
    // Lookups without the mutex on the main thread, safe beside the changes other threads make
    // under it; off the main thread the caller holds the mutex (or takes the locked form).
    static Object* IDToPointer(int instanceID);
    static Object* IDToPointerLocked(int instanceID);
    // Mapped, or loadable by the persistent manager.
    static bool InstanceIDExists(int instanceID);
    // Sets to 0 every entry whose ID is in the map.
    static void ClearLoadedInstanceIDs(int* instanceIDs, int count);
    // The number of mapped objects whose class is classID or derives from it; the output, when
    // given, receives them, sorted by ascending instance ID when sorted is true.
    static int FindAllDerivedObjectIDs(int classID, std::vector<int>* instanceIDs, bool sorted);
    static int FindObjectsOfType(int classID, std::vector<Object*>* objects, bool sorted);

    // Engine start and end (a start-up and shutdown callback pair).
    static void StaticInitialize();
    static void StaticDestroy();

private:
    static constexpr uint32_t kMemLabelMask = (1u << 14) - 1;
    static constexpr uint32_t kInArenaBit = 1u << 14;  // the storage is an ObjectArena block
    static constexpr uint32_t kHideFlagsShift = 15;
    static constexpr uint32_t kPersistentBit = 1u << 19;
    static constexpr uint32_t kClassIDShift = 20;

    void StoreClassIDInFlags();

    static DynamicBitset* ms_IsDerivedFromMatrix;

    int m_InstanceID;
    uint32_t m_Bits;                          // label 0-13, in arena 14, hide flags 15-18, persistent 19, class ID 20-31
    EventEntry* m_EventIndex;                 // head of the event list
    ScriptingGCHandle m_GCHandle;             // pins the cached wrapper
    ScriptingObjectPtr m_CachedScriptingObject;
};

// Allocates with the label and constructs; the class registry's factory for T.
template <class T>
Object* ProduceObject(MemLabelId label, ObjectCreationMode mode);
// Constructs in the given memory; the placement factory for T.
template <class T>
Object* ProduceObjectInPlace(void* memory, MemLabelId label, ObjectCreationMode mode);

// The lookup every persistent reference uses: 0 gives null; a mapped ID its object; another
// positive ID the object read from its file; anything else null.
Object* InstanceIDToObject(int instanceID);
// Main thread: as InstanceIDToObject. Other threads: a locked lookup, else a read on this thread.
Object* InstanceIDToObjectThreadSafe(int instanceID);
// Null for 0 and negative IDs; otherwise the persistent manager's read.
Object* ReadObjectFromPersistentManager(int instanceID);
void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier);
void LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID);

void LockObjectIDMap();
void UnlockObjectIDMap();

// Releases persistence (marking the file's copy destroyed), then DeleteObjectNoLock under the mutex.
void DeleteObject(Object* object);
// Unregister, destructor, free with the object's label. The caller holds the mutex.
void DeleteObjectNoLock(Object* object);
void DeleteObjectLocked(Object* object);
// Releases persistence keeping the file's copy, then deletes the object when it is mapped.
void DestroyObjectByInstanceID(int instanceID);

// While set, immediate destruction of objects is refused (physics and animation callbacks).
void SetImmediateDestructionDisabled(bool disabled);
bool IsImmediateDestructionDisabled();

#include "Runtime/BaseClasses/ObjectDefines.h"
