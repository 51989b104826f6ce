#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/ObjectPersistence.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/LocalObjectIdentifier.h"
#include "Runtime/Serialize/MemoryPoolAllocator.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/WideKeyTable.h"

// Progress of a loading batch, filled by the caller: each object done adds one to doneCount
// (capped at totalCount) and writes doneCount x scale / totalCount (1 when totalCount is 0).
struct LoadProgress
{
    float* progress = nullptr;  // may be null
    float scale = 1.0f;
    float totalCount = 0.0f;
    float doneCount = 0.0f;

    void ItemProcessed();
};

// An object read on the loading thread, waiting to be integrated on the main thread.
struct ThreadLoadedObject
{
    ThreadLoadedObject* previous;
    ThreadLoadedObject* next;
    SInt32 instanceID;
    TypeTree* typeTree;            // always null: objects are read by layout
    Object* object;                // null until read, and when nothing could be produced
    bool safeLoaded;
    // Set by the loading thread once it has finished the object; read with acquire ordering
    // before anything else of the record is used on another thread.
    std::atomic<bool> completed;
    // Set while a batch has made the record ahead of its read (the manager's prepared runs):
    // until the read begins, the record counts as none.
    std::atomic<bool> prepared;
};

// The engine's persistence layer: knows every serialized file by path name and by index, maps
// each stored object (file index, local identifier) to a positive instance ID and back, opens
// files when an object of theirs is first needed, reads objects on demand on the main thread,
// reads batches on the loading thread and integrates them on the main thread.
//
// Locks, always taken in this order: the main mutex (Lock/Unlock; recursive; every call that
// touches files, tables or the remapper), the integration mutex (the loading thread's records;
// the main thread only ever tries it), then the object mutex of the instance-ID map.
class PersistentManager : public ObjectPersistence
{
public:
    // cachedBlocksPerFile: blocks each file reader keeps cached.
    explicit PersistentManager(int cachedBlocksPerFile);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // --- path names (PathNamePersistentManager) ---
    // The index of a path name, matched ignoring ASCII case; with create a new index is made for
    // an unknown name, otherwise -1.
    virtual int InsertPathName(const char* path, bool create) = 0;
    virtual int InsertPathNameInternal(const std::string& path, bool create) = 0;
    // The name of a known index, in the letter case of its first insertion.
    virtual std::string PathIDToPathName(int index) = 0;
    virtual std::string PathIDToPathNameStd(int index) = 0;

    // Held across several calls by loaders that chain them.
    void Lock() { m_Mutex.Lock(); }
    void Unlock() { m_Mutex.Unlock(); }

    // --- files ---
    // The file of an index, opened (with its "resG", "res" and "resS" images) on first use; null
    // when it cannot be opened. The caller holds the main mutex.
    SerializedFile* GetSerializedFile(int index);
    SerializedFile* GetSerializedFileFromPath(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    // Where a path name is opened from; an empty target removes the entry, an existing entry
    // keeps its target.
    void SetPathRemap(const std::string& name, const std::string& targetPath);
    std::string RemapToAbsolutePath(const std::string& name);
    // Opens the file at filePath under the path name (replacing a file already open under it).
    bool LoadExternalStream(const std::string& pathName, const std::string& filePath);
    // Opens a file held in blocks of SerializedFile::kMemoryBlockSize bytes (not owned; they must
    // outlive the file), replacing a file already open under the name.
    bool LoadMemoryStream(const std::string& pathName, UInt8** blocks, UInt32 startOffset, size_t totalLength);
    // Opens a file stored at startOffset inside filePath, only when the name has no open file.
    bool LoadFileStreamAt(const std::string& pathName, const std::string& filePath, int options, UInt32 startOffset);
    bool IsExplicitlyLoadedStream(const std::string& pathName);
    // Closes the file; its objects keep their instance IDs.
    void UnloadStream(const std::string& pathName);
    // Closes every file not read from memory and not loaded explicitly, and prints the counts.
    void UnloadNonDirtyStreams();

    // --- identifiers ---
    // The instance ID of a stored object, allocated when new; the file is not opened.
    int GetInstanceIDFromPathAndFileID(const std::string& path, SInt32 localIdentifier);
    // -1 when the file cannot be opened or has no live object with that identifier.
    int GetClassIDFromPathAndFileID(const std::string& path, SInt32 localIdentifier);
    // Drops every identifier of the path's file (the objects stay); false for an unknown path.
    bool ForgetFileIdentifiers(const std::string& path);
    // Adds the IDs of the path's file whose objects are in the instance-ID map.
    void CollectLoadedObjectsOfPath(const std::string& path, std::set<int>& instanceIDs);
    // Ends an object's tie to its file. mode 1 also marks it destroyed in the file (deletion),
    // mode 0 keeps the file's copy (DestroyObjectByInstanceID).
    void MakeObjectUnpersistent(int instanceID, int mode) override;
    // Held by the loading thread, or stored as a live object of a producible class in a file
    // that can be opened.
    bool IsObjectAvailable(int instanceID) override;
    // Conversions of references against the file on top of the active stack, used by the
    // transfer passes while a file is read (or written) under the manager.
    void LocalIdentifierToInstanceID(const LocalObjectIdentifier& localIdentifier, int& instanceID) override;
    void InstanceIDToLocalIdentifier(int instanceID, LocalObjectIdentifier& localIdentifier) override;
    // Raises the persistent ID counter to at least 10000; called once the global managers are loaded.
    void ReserveInstanceIDRange();

    // --- reading on the main thread ---
    // The object of a positive ID, read from its file and awakened (mode 1), or integrated when
    // the loading thread has finished it (mode 3); null when there is none.
    Object* ReadObject(int instanceID) override;
    // Reads an object's data again from its file into the same object.
    bool ReloadFromDisk(Object* object);
    // Looks at the objects of the class in the game object's file: loaded ones, ones the loading
    // thread has finished, and the stored reference of the rest.
    int FindStoredComponent(int gameObjectInstanceID, int classID) override;
    void AwakeQueueAfterLoad(AwakeFromLoadQueue& queue);

    // --- the loading thread ---
    // Reads one object on the calling thread (left out of the instance-ID map until integrated).
    Object* LoadObjectThreaded(int instanceID) override;
    // Reads the listed objects; IDs already loaded or being loaded are skipped.
    void LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress);
    // Reads the listed local identifiers of one file (count -1: every live object; the count is
    // added to the progress total) and gives their instance IDs. With preallocate the IDs are
    // computed as a range and the objects are not persistent. True when the file could not be
    // opened (nothing read), false when it was read.
    bool LoadFileCompletelyThreaded(const std::string& path, const SInt32* localIdentifiers, int* instanceIDs, int count,
                                    bool preallocate, LoadProgress& progress);
    // Sets to 0 every ID with a thread-loaded record or in the instance-ID map.
    void ExcludeLoadedObjects(int* instanceIDs, int count);
    // The record of an ID (a new one, or the existing one made incomplete again).
    ThreadLoadedObject* AddThreadLoadedRecord(int instanceID);
    // The record's object, for the loading thread itself; null without one.
    Object* PeekThreadLoadedObject(int instanceID);
    bool IsThreadLoadedOrLoading(int instanceID);
    bool HasThreadLoadedObjects();
    // Integrates one finished object at once; null without a finished record.
    Object* ActivateThreadLoadedObject(int instanceID);
    // Loading thread, after a batch: allows integration and waits until the main thread has
    // integrated every record. Call it without holding the main mutex.
    void WaitForIntegration();
    // Main thread, every frame: integrates finished records oldest first until the budget (in
    // seconds) is spent, at least one when any is ready. Never waits for the loading thread.
    void IntegrateThreadedObjects(double timeBudget);
    // Integrates every record at once through an awake queue (mode 3).
    void IntegrateAllThreadedObjects();
    // Moves every record's object into the queue and drops the records. Takes the main mutex, so
    // it waits for a loading thread that is still reading.
    void ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue);

protected:
    // A new index: an empty stream entry and two empty per-file tables.
    void AppendStreamEntry();
    Mutex& GetMainMutex() { return m_Mutex; }

private:
    // A sorted vector of (key file index, value file index) pairs.
    class FileIndexTable
    {
    public:
        bool Find(int key, int& value) const;
        void Set(int key, int value);
        void Clear() { m_Pairs.clear(); }

    private:
        std::vector<std::pair<int, int>> m_Pairs;
    };

    struct StreamNameSpace
    {
        SerializedFile* stream = nullptr;  // owned; null while not loaded
        SInt32 highestID = 0;
        bool unreadableReported = false;   // said once that the file there cannot be read
    };

    using ThreadLoadedMap = WideKeyTable<ThreadLoadedObject*, kMemSerialization, InstanceIDKeyHash>;

    SerializedFile* CreateSerializedFile();
    // The file of a stored object's ID, opened when needed; null when the ID names no stored
    // object or its file cannot be opened.
    SerializedFile* GetSerializedFileOfInstanceID(int instanceID, SerializedObjectIdentifier& identifier);
    void DestroyStream(int index);
    void PostLoadStream(int index);
    // Stores an opened file (or destroys it) and records the load as explicit.
    bool FinishExplicitLoad(int index, const std::string& pathName, SerializedFile* file, bool opened);
    void AddExplicitlyLoadedName(const std::string& pathName);
    ResourceImage* GetResourceImage(const std::string& path, bool streamed);
    // A batch makes the records of a run of its entries under one lock, instead of one lock per
    // object. They wait, not yet started, at the end of the list in entry order; a record made
    // meanwhile (an object read on demand, a nested batch) goes in before them, and one started
    // out of turn moves there: each record keeps the place it would have had, had it been made
    // when its read began. Used by the thread that holds the main mutex; nested batches stack.
    struct PreparedRun
    {
        static constexpr int kCapacity = 32;
        // Per entry its prepared record; null when it has none or it was started out of turn.
        ThreadLoadedObject* records[kCapacity] = {};
        ThreadLoadedObject* firstUnstarted = nullptr;
        int unstarted = 0;
        PreparedRun* outer = nullptr;
    };
    // Makes records for the entries with IDs that have none and are not in the on-demand set,
    // and pushes the run; the integration mutex is taken.
    void PrepareRun(PreparedRun& run, const int* instanceIDs, int count);
    // Entry index's prepared record, now started (in turn: no lock); null when it has none.
    ThreadLoadedObject* StartPrepared(PreparedRun& run, int index);
    // Drops entry index's prepared record unread (its ID names nothing that can be read).
    void DiscardPrepared(PreparedRun& run, int index);
    void EndRun(PreparedRun& run);
    // Under the integration mutex: a prepared record reached before its run's turn.
    void StartPreparedOutOfTurn(ThreadLoadedObject* record);
    // Under the integration mutex: the first record still waiting in the innermost run that
    // has one (where a record made now goes, just before); null when none waits.
    ThreadLoadedObject* FirstUnstartedRecord() const;
    // Under the integration mutex: links the record in before another (null: last).
    void LinkRecord(ThreadLoadedObject* record, ThreadLoadedObject* before);
    void UnlinkRecord(ThreadLoadedObject* record);
    // True when the oldest record exists and is not waiting in a prepared run.
    bool HasStartedRecord() const { return m_FirstRecord != nullptr && !m_FirstRecord->prepared.load(std::memory_order_acquire); }
    // skipOnDemand: nothing is read when an on-demand load has the object (checked under the
    // lock that adds its record).
    void ReadObjectThreaded(int instanceID, SInt32 localIdentifier, SerializedFile& file, bool persistent, bool skipOnDemand = false);
    // Reads the object into its record and marks it completed.
    void ReadIntoRecord(ThreadLoadedObject& record, int instanceID, SInt32 localIdentifier, SerializedFile& file, bool persistent);
    // A batch begins or ends; the on-demand set empties when the outermost one ends.
    void BeginBatch() { ++m_BatchDepth; }
    void EndBatch();
    // Null as well when the ID's record already holds its finished object: an ID a batch lists
    // twice (a file's table may hold an identifier twice) is read once, not into a second object
    // that would replace the first in the record and be lost.
    ThreadLoadedObject* AddThreadLoadedRecordToRead(int instanceID, bool skipOnDemand);
    bool IsInOnDemandSet(int instanceID);
    // Makes room in the record map for count more records at once: emptied by the last
    // integration, it would otherwise grow through every size again while a batch is read.
    void ReserveThreadLoadedRecords(size_t count);
    void ClearOnDemandSet();
    // Unlinks a record and gives its memory back; the integration mutex is held.
    void RemoveRecord(ThreadLoadedObject* record);
    // Enters the object in the instance-ID map, releases the integration mutex and awakes it.
    void IntegrateAndUnlock(Object* object);
    // Checks and awakes an object read from a file, in the order a call per read would: the objects
    // its check reads are checked and awoken, in the order read, before its own awake. Those reads
    // are only deserialized while the check runs (it sees them read, not yet awoken, as a level's
    // checks do) and are worked off by a loop, not by a call inside the check, so a chain of
    // references as deep as a file makes it takes no native frame per level.
    void AwakeReadObject(Object& object, int awakeMode);

    std::vector<StreamNameSpace> m_Streams;
    std::vector<FileIndexTable> m_GlobalToLocalNameSpace;
    std::vector<FileIndexTable> m_LocalToGlobalNameSpace;
    Remapper* m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap;  // sorted by name, ASCII case ignored
    int m_CacheCount;
    std::deque<int> m_ActiveNameSpace;                               // files whose references convert
    struct ReadAwaitingAwake
    {
        int instanceID;
        int awakeMode;
        bool checked;
        size_t firstRead;  // into m_ReadsOfChecks: where its check's reads begin
        size_t nextRead;   // the next of them to work off
    };
    std::vector<ReadAwaitingAwake> m_ReadsAwaitingAwake;               // the loop's stack
    std::vector<std::pair<int, int>> m_ReadsOfChecks;                // (instance ID, awake mode)
    bool m_CheckingReadObject = false;                               // a read's check runs
    std::set<std::string> m_ExplicitlyLoadedNames;
    std::map<std::string, ResourceImage*> m_LoadedResourceImages;    // by path; owned, kept for the
                                                                     // objects that borrow from them
    Mutex m_Mutex;
    Mutex m_IntegrationMutex;
    Mutex m_NamesMutex;

    // On a cache line of its own: a main thread polling it between frames must not take the
    // line the loading thread writes for every object it reads.
    alignas(64) std::atomic<bool> m_AllowIntegration{false};
    // Threads waiting for the records to run out: the removal of the last record signals each
    // once (the count is kept under the integration mutex).
    alignas(64) int m_IntegrationWaiters = 0;
    Semaphore m_IntegrationDone;
    MemoryPool m_RecordPool;
    ThreadLoadedObject* m_FirstRecord = nullptr;  // oldest
    ThreadLoadedObject* m_LastRecord = nullptr;
    size_t m_RecordCount = 0;
    // Records added since the instance-ID map last made room for every record.
    bool m_RecordsAddedSinceReserve = false;
    ThreadLoadedMap m_ThreadLoadedMap;
    std::set<int> m_OnDemandThreadLoadedObjects;
    // The innermost prepared run and the depth of nested batches (main mutex).
    PreparedRun* m_PreparedRun = nullptr;
    int m_BatchDepth = 0;
    // Where the objects of the reading operation under way are placed; null between operations.
    // Used under the main mutex only.
    ObjectArena* m_LoadArena = nullptr;
};

// The global manager; CreatePersistentManager must have run.
PersistentManager& GetPersistentManager();
bool IsPersistentManagerCreated();
// Creates the global PathNamePersistentManager (2 cached blocks per file); once, early in start-up.
void CreatePersistentManager();
// Destroys it; at engine cleanup, after every object is gone.
void DestroyPersistentManager();
