// The persistent manager's loading-thread reading and main-thread integration.
#include <algorithm>
#include <climits>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/BaseClasses/ObjectArena.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/DenseHashRoom.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/SystemInfo.h"
#include "Runtime/Utilities/TextUtilities.h"

// --- records (the integration mutex is held or taken) ---

ThreadLoadedObject* PersistentManager::AddThreadLoadedRecord(int instanceID)
{
    // The main mutex too: where a new record goes depends on the prepared runs of a batch that
    // may be under way, which only the holder of the main mutex changes.
    Mutex::AutoLock mainLock(m_Mutex);
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto found = m_ThreadLoadedMap.find(instanceID);
    if (found != m_ThreadLoadedMap.end() && !found->second->prepared.load(std::memory_order_relaxed))
    {
        found->second->completed.store(false, std::memory_order_relaxed);
        return found->second;
    }
    return AddThreadLoadedRecordToRead(instanceID, false);
}

ThreadLoadedObject* PersistentManager::AddThreadLoadedRecordToRead(int instanceID, bool skipOnDemand)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    if (skipOnDemand && m_OnDemandThreadLoadedObjects.count(instanceID) != 0)
        return nullptr;
    // One probe: a new record takes the slot the search ended on.
    auto [entry, added] = m_ThreadLoadedMap.insert(std::make_pair(SInt64(instanceID), static_cast<ThreadLoadedObject*>(nullptr)));
    if (!added)
    {
        ThreadLoadedObject* record = entry->second;
        if (record->prepared.load(std::memory_order_relaxed))
        {
            StartPreparedOutOfTurn(record);
            return record;
        }
        // Only the loading thread writes a record's object, and it holds the main mutex.
        if (record->object != nullptr && record->completed.load(std::memory_order_relaxed))
            return nullptr;
        record->completed.store(false, std::memory_order_relaxed);
        return record;
    }
    void* memory = m_RecordPool.Allocate();
    if (memory == nullptr)
    {
        m_ThreadLoadedMap.erase(entry);
        return nullptr;
    }
    ThreadLoadedObject* record = new (memory) ThreadLoadedObject{nullptr, nullptr, instanceID, nullptr, nullptr, false, {false}, {false}};
    LinkRecord(record, FirstUnstartedRecord());
    entry->second = record;
    ++m_RecordCount;
    m_RecordsAddedSinceReserve = true;
    return record;
}

ThreadLoadedObject* PersistentManager::FirstUnstartedRecord() const
{
    ThreadLoadedObject* first = nullptr;
    for (const PreparedRun* run = m_PreparedRun; run != nullptr && first == nullptr; run = run->outer)
        first = run->firstUnstarted;
    return first;
}

void PersistentManager::LinkRecord(ThreadLoadedObject* record, ThreadLoadedObject* before)
{
    record->next = before;
    record->previous = before != nullptr ? before->previous : m_LastRecord;
    if (record->previous != nullptr)
        record->previous->next = record;
    else
        m_FirstRecord = record;
    if (before != nullptr)
        before->previous = record;
    else
        m_LastRecord = record;
}

void PersistentManager::UnlinkRecord(ThreadLoadedObject* record)
{
    if (record->previous != nullptr)
        record->previous->next = record->next;
    else
        m_FirstRecord = record->next;
    if (record->next != nullptr)
        record->next->previous = record->previous;
    else
        m_LastRecord = record->previous;
}

void PersistentManager::RemoveRecord(ThreadLoadedObject* record)
{
    UnlinkRecord(record);
    m_ThreadLoadedMap.erase(record->instanceID);
    --m_RecordCount;
    record->~ThreadLoadedObject();
    m_RecordPool.Deallocate(record);
    if (m_FirstRecord == nullptr)
    {
        for (; m_IntegrationWaiters > 0; --m_IntegrationWaiters)
            m_IntegrationDone.Signal();
    }
}

// --- prepared runs (the main mutex is held) ---

void PersistentManager::PrepareRun(PreparedRun& run, const int* instanceIDs, int count)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    // The run's records go where a record made now would, in entry order: before the records
    // of outer runs still waiting, the list's tail.
    ThreadLoadedObject* const before = FirstUnstartedRecord();
    run.outer = m_PreparedRun;
    m_PreparedRun = &run;
    for (int i = 0; i < count && i < PreparedRun::kCapacity; ++i)
    {
        const int instanceID = instanceIDs[i];
        if (instanceID == 0 || m_OnDemandThreadLoadedObjects.count(instanceID) != 0)
            continue;
        // An ID with a record (or listed twice) takes the way of one record per read.
        auto [entry, added] = m_ThreadLoadedMap.insert(std::make_pair(SInt64(instanceID), static_cast<ThreadLoadedObject*>(nullptr)));
        if (!added)
            continue;
        void* memory = m_RecordPool.Allocate();
        if (memory == nullptr)
        {
            m_ThreadLoadedMap.erase(entry);
            continue;
        }
        ThreadLoadedObject* record = new (memory) ThreadLoadedObject{nullptr, nullptr, instanceID, nullptr, nullptr, false, {false}, {true}};
        LinkRecord(record, before);
        entry->second = record;
        if (run.firstUnstarted == nullptr)
            run.firstUnstarted = record;
        ++run.unstarted;
        run.records[i] = record;
        ++m_RecordCount;
    }
    if (run.unstarted > 0)
        m_RecordsAddedSinceReserve = true;
}

ThreadLoadedObject* PersistentManager::StartPrepared(PreparedRun& run, int index)
{
    ThreadLoadedObject* record = run.records[index];
    if (record == nullptr)
        return nullptr;
    // Entries start in order, so the record is its run's first unstarted one and stays where it
    // is. Only the thread holding the main mutex changes a prepared record's links.
    run.records[index] = nullptr;
    run.firstUnstarted = --run.unstarted > 0 ? record->next : nullptr;
    record->prepared.store(false, std::memory_order_release);
    return record;
}

void PersistentManager::DiscardPrepared(PreparedRun& run, int index)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    if (ThreadLoadedObject* record = StartPrepared(run, index))
        RemoveRecord(record);
}

void PersistentManager::StartPreparedOutOfTurn(ThreadLoadedObject* record)
{
    for (PreparedRun* run = m_PreparedRun; run != nullptr; run = run->outer)
    {
        ThreadLoadedObject** slot = std::find(run->records, run->records + PreparedRun::kCapacity, record);
        if (slot == run->records + PreparedRun::kCapacity)
            continue;
        *slot = nullptr;
        if (run->firstUnstarted == record)
            run->firstUnstarted = run->unstarted > 1 ? record->next : nullptr;
        --run->unstarted;
        break;
    }
    record->prepared.store(false, std::memory_order_release);
    UnlinkRecord(record);
    LinkRecord(record, FirstUnstartedRecord());
}

void PersistentManager::EndRun(PreparedRun& run)
{
    // Every entry has been started or discarded by now; anything left is dropped unread.
    for (int i = 0; i < PreparedRun::kCapacity && run.unstarted > 0; ++i)
        DiscardPrepared(run, i);
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_PreparedRun = run.outer;
}

void PersistentManager::EndBatch()
{
    if (--m_BatchDepth == 0)
        ClearOnDemandSet();
}

Object* PersistentManager::PeekThreadLoadedObject(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto found = m_ThreadLoadedMap.find(instanceID);
    return found != m_ThreadLoadedMap.end() ? found->second->object : nullptr;
}

bool PersistentManager::IsThreadLoadedOrLoading(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    auto found = m_ThreadLoadedMap.find(instanceID);
    return (found != m_ThreadLoadedMap.end() && !found->second->prepared.load(std::memory_order_acquire)) ||
           m_OnDemandThreadLoadedObjects.count(instanceID) != 0;
}

bool PersistentManager::HasThreadLoadedObjects()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return HasStartedRecord();
}

void PersistentManager::ReserveThreadLoadedRecords(size_t count)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    if (count > 0)
        ReserveDenseHashRoom(m_ThreadLoadedMap, count);
}

bool PersistentManager::IsInOnDemandSet(int instanceID)
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    return m_OnDemandThreadLoadedObjects.count(instanceID) != 0;
}

void PersistentManager::ClearOnDemandSet()
{
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_OnDemandThreadLoadedObjects.clear();
}

void PersistentManager::ExcludeLoadedObjects(int* instanceIDs, int count)
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        for (int i = 0; i < count && !m_ThreadLoadedMap.empty(); ++i)
        {
            auto found = m_ThreadLoadedMap.find(instanceIDs[i]);
            if (found != m_ThreadLoadedMap.end() && !found->second->prepared.load(std::memory_order_acquire))
                instanceIDs[i] = 0;
        }
    }
    LockObjectIDMap();
    Object::ClearLoadedInstanceIDs(instanceIDs, count);
    UnlockObjectIDMap();
}

// --- reading on the loading thread (the main mutex is held) ---

namespace
{
// The objects of one reading operation share an arena: one labelled allocation per chunk
// instead of one per object. Restores the outer operation's arena at the end.
class ScopedLoadArena
{
public:
    explicit ScopedLoadArena(ObjectArena*& slot) : m_Slot(slot), m_Outer(slot), m_Arena(kMemBaseObject) { m_Slot = &m_Arena; }
    ~ScopedLoadArena() { m_Slot = m_Outer; }
    ScopedLoadArena(const ScopedLoadArena&) = delete;
    ScopedLoadArena& operator=(const ScopedLoadArena&) = delete;

private:
    ObjectArena*& m_Slot;
    ObjectArena* m_Outer;
    ObjectArena m_Arena;
};
}

void PersistentManager::ReadObjectThreaded(int instanceID, SInt32 localIdentifier, SerializedFile& file, bool persistent, bool skipOnDemand)
{
    if (ThreadLoadedObject* record = AddThreadLoadedRecordToRead(instanceID, skipOnDemand))
        ReadIntoRecord(*record, instanceID, localIdentifier, file, persistent);
}

void PersistentManager::ReadIntoRecord(ThreadLoadedObject& record, int instanceID, SInt32 localIdentifier, SerializedFile& file, bool persistent)
{
    Object* object = nullptr;
    bool safeLoaded = false;
    file.ReadObject(localIdentifier, instanceID, kCreateObjectFromNonMainThread, persistent, &record.typeTree, &safeLoaded, object,
                    m_LoadArena);
    if (object != nullptr)
    {
        record.object = object;
        record.safeLoaded = safeLoaded;
        object->AwakeOnLoadingThread();
    }
    // Publishes the object to the main thread, which reads it only after seeing this flag.
    record.completed.store(true, std::memory_order_release);
}

Object* PersistentManager::LoadObjectThreaded(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    // An object whose read is under way (a reference back to it from what it refers to) is
    // never read a second time: references in a file may form a cycle.
    if (IsThreadLoadedOrLoading(instanceID))
        return PeekThreadLoadedObject(instanceID);
    SerializedObjectIdentifier identifier;
    SerializedFile* file = GetSerializedFileOfInstanceID(instanceID, identifier);
    if (file == nullptr)
        return nullptr;
    m_ActiveNameSpace.push_back(identifier.serializedFileIndex);
    {
        Mutex::AutoLock integrationLock(m_IntegrationMutex);
        m_OnDemandThreadLoadedObjects.insert(instanceID);
    }
    ReadObjectThreaded(instanceID, identifier.localIdentifierInFile, *file, !m_Remapper->IsPreallocatedID(instanceID));
    m_ActiveNameSpace.pop_back();
    return PeekThreadLoadedObject(instanceID);
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count, LoadProgress& progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_Mutex);
    ScopedLoadArena arena(m_LoadArena);
    std::vector<int> remaining(instanceIDs, instanceIDs + count);
    ExcludeLoadedObjects(remaining.data(), count);
    ReserveThreadLoadedRecords(static_cast<size_t>(count));
    BeginBatch();
    for (int begin = 0; begin < count; begin += PreparedRun::kCapacity)
    {
        const int end = std::min(count, begin + PreparedRun::kCapacity);
        PreparedRun run;
        PrepareRun(run, remaining.data() + begin, end - begin);
        for (int i = begin; i < end; ++i)
        {
            const int instanceID = remaining[i];
            // A prepared record's ID was not in the on-demand set, and a read on demand since
            // would have started the record out of turn.
            const bool prepared = run.records[i - begin] != nullptr;
            SerializedObjectIdentifier identifier;
            SerializedFile* file = instanceID != 0 && (prepared || !IsInOnDemandSet(instanceID)) ? GetSerializedFileOfInstanceID(instanceID, identifier)
                                                                                                : nullptr;
            if (file == nullptr)
                DiscardPrepared(run, i - begin);
            else
            {
                m_ActiveNameSpace.push_back(identifier.serializedFileIndex);
                if (ThreadLoadedObject* record = StartPrepared(run, i - begin))
                    ReadIntoRecord(*record, instanceID, identifier.localIdentifierInFile, *file, true);
                else
                    ReadObjectThreaded(instanceID, identifier.localIdentifierInFile, *file, true);
                m_ActiveNameSpace.pop_back();
            }
            progress.ItemProcessed();
        }
        EndRun(run);
    }
    EndBatch();
}

bool PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const SInt32* localIdentifiers, int* instanceIDs, int count,
                                                   bool preallocate, LoadProgress& progress)
{
    Mutex::AutoLock lock(m_Mutex);
    const int index = InsertPathName(path.c_str(), true);
    SerializedFile* file = GetSerializedFile(index);
    if (file == nullptr)
        return true;

    std::vector<SInt32> allIdentifiers;
    std::vector<int> allInstanceIDs;
    if (count == -1)
    {
        file->GetAllFileIDs(allIdentifiers);
        count = static_cast<int>(allIdentifiers.size());
        progress.totalCount += static_cast<float>(count);
        allInstanceIDs.resize(count);
        localIdentifiers = allIdentifiers.data();
        instanceIDs = allInstanceIDs.data();
    }
    if (count < 0)
        return true;

    if (preallocate)
    {
        SInt32 largest = 0;
        for (int i = 0; i < count; ++i)
            largest = std::max(largest, localIdentifiers[i]);
        const SInt64 first = static_cast<SInt64>(m_Remapper->GetHighestInstanceID()) + 2;
        const SInt64 last = first + 2 * static_cast<SInt64>(largest);
        // The identifiers come from a file: a range past the largest ID cannot be handed out.
        if (last > INT_MAX)
        {
            ErrorString(FormatString("The objects of '%s' need more instance IDs than remain.", path.c_str()));
            return true;
        }
        m_Remapper->SetHighestInstanceID(static_cast<int>(last));
        m_Remapper->SetPreallocatedRange(static_cast<int>(first), static_cast<int>(last), index);
        // Identifiers below 1 name no object and would fall outside the range.
        for (int i = 0; i < count; ++i)
            instanceIDs[i] = localIdentifiers[i] > 0 ? static_cast<int>(first + 2 * static_cast<SInt64>(localIdentifiers[i])) : 0;
    }
    else
    {
        SInt32 highest = 0;
        for (int i = 0; i < count; ++i)
            highest = std::max(highest, localIdentifiers[i]);
        m_Remapper->Reserve(index, static_cast<size_t>(count), highest);
        for (int i = 0; i < count; ++i)
        {
            SerializedObjectIdentifier identifier;
            identifier.serializedFileIndex = index;
            identifier.localIdentifierInFile = localIdentifiers[i];
            instanceIDs[i] = m_Remapper->SerializedObjectIdentifierToInstanceID(identifier);
        }
        ExcludeLoadedObjects(instanceIDs, count);
    }

    ReserveThreadLoadedRecords(static_cast<size_t>(count));
    ScopedLoadArena arena(m_LoadArena);
    m_ActiveNameSpace.push_back(index);
    BeginBatch();
    for (int begin = 0; begin < count; begin += PreparedRun::kCapacity)
    {
        const int end = std::min(count, begin + PreparedRun::kCapacity);
        PreparedRun run;
        PrepareRun(run, instanceIDs + begin, end - begin);
        for (int i = begin; i < end; ++i)
        {
            if (ThreadLoadedObject* record = StartPrepared(run, i - begin))
                ReadIntoRecord(*record, instanceIDs[i], localIdentifiers[i], *file, !preallocate);
            else if (instanceIDs[i] != 0)
                ReadObjectThreaded(instanceIDs[i], localIdentifiers[i], *file, !preallocate, true);
            progress.ItemProcessed();
        }
        EndRun(run);
    }
    EndBatch();
    m_ActiveNameSpace.pop_back();
    if (preallocate)
        m_Remapper->ClearPreallocatedRange();
    return false;
}

// --- integration ---

void PersistentManager::IntegrateAndUnlock(Object* object)
{
    if (object == nullptr)
    {
        m_IntegrationMutex.Unlock();
        return;
    }
    Object::InsertInIDMapLocked(object);
    m_IntegrationMutex.Unlock();
    AwakeReadObject(*object, kDidLoadThreaded);
}

Object* PersistentManager::ActivateThreadLoadedObject(int instanceID)
{
    m_IntegrationMutex.Lock();
    auto found = m_ThreadLoadedMap.find(instanceID);
    // A record waiting in a prepared run stands for a read not yet begun: no record.
    if (found == m_ThreadLoadedMap.end() || found->second->prepared.load(std::memory_order_acquire))
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    ThreadLoadedObject* record = found->second;
    if (!record->completed.load(std::memory_order_acquire))
    {
        ErrorString("Internal thread activation error. Activating object that has not been fully thread loaded.");
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    Object* object = record->object;
    RemoveRecord(record);
    IntegrateAndUnlock(object);
    return object;
}

void PersistentManager::WaitForIntegration()
{
    {
        Mutex::AutoLock lock(m_IntegrationMutex);
        m_AllowIntegration.store(true, std::memory_order_release);
    }
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_IntegrationMutex);
            if (m_FirstRecord == nullptr)
                break;
            ++m_IntegrationWaiters;
        }
        // A signal given between the unlock and this wait is kept by the semaphore.
        m_IntegrationDone.WaitForSignal();
    }
    Mutex::AutoLock lock(m_IntegrationMutex);
    m_AllowIntegration.store(false, std::memory_order_release);
}

namespace
{
// Reading the clock costs about as much as integrating a small object. The integration reads it
// after the first object (a budget smaller than one object still integrates exactly one), then
// less often while objects prove cheap: the stride doubles, up to kMaxStride, while the objects
// between two readings took less than a 32nd of the budget together, and drops back to every
// object after slower ones. The budget is then kept to within a few cheap objects.
class BudgetClock
{
public:
    explicit BudgetClock(double budget) : m_Budget(budget), m_Start(GetTimeSinceStartup()), m_Last(m_Start) {}
    // After each integrated object: false once the budget is spent.
    bool WithinBudget()
    {
        if (--m_UntilReading > 0)
            return true;
        const double now = GetTimeSinceStartup();
        if (!(now - m_Start <= m_Budget))
            return false;
        m_Stride = now - m_Last < m_Budget / 32 ? std::min(2 * m_Stride, kMaxStride) : 1;
        m_UntilReading = m_Stride;
        m_Last = now;
        return true;
    }

private:
    static constexpr int kMaxStride = 8;
    double m_Budget;
    double m_Start;
    double m_Last;
    int m_Stride = 1;
    int m_UntilReading = 1;
};
}

void PersistentManager::IntegrateThreadedObjects(double timeBudget)
{
    if (!m_AllowIntegration.load(std::memory_order_acquire) || !m_IntegrationMutex.TryLock())
        return;
    if (HasStartedRecord() && m_AllowIntegration.load(std::memory_order_acquire))
    {
        // Once per batch of records: the map would otherwise grow (and first shrink, after
        // objects were destroyed) several times over while a file's objects go in.
        if (m_RecordsAddedSinceReserve)
        {
            Object::ReserveInIDMapLocked(m_RecordCount);
            m_RecordsAddedSinceReserve = false;
        }
        BudgetClock clock(timeBudget);
        do
        {
            ThreadLoadedObject* record = m_FirstRecord;
            if (!record->completed.load(std::memory_order_acquire))
            {
                ErrorString("Stalling Integration because ThreadAwake for object is not completed");
                break;
            }
            Object* object = record->object;
            RemoveRecord(record);
            IntegrateAndUnlock(object);
            if (!m_AllowIntegration.load(std::memory_order_acquire) || !m_IntegrationMutex.TryLock())
                return;
        } while (HasStartedRecord() && clock.WithinBudget());
    }
    m_IntegrationMutex.Unlock();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    AwakeFromLoadQueue queue(kMemSerializationTemp);
    ExtractAwakeFromLoadQueue(queue);
    queue.RegisterObjectsInIDMap();
    queue.AwakeAll(kDidLoadThreaded);
}

void PersistentManager::ExtractAwakeFromLoadQueue(AwakeFromLoadQueue& queue)
{
    // The loading thread holds the main mutex while any record is unfinished: with it every
    // record is complete.
    Mutex::AutoLock lock(m_Mutex);
    Mutex::AutoLock integrationLock(m_IntegrationMutex);
    // Records still waiting in a prepared run (there are some only when this runs inside a
    // batch's read) stay for their batch.
    size_t count = 0;
    for (ThreadLoadedObject* record = m_FirstRecord; record != nullptr && !record->prepared.load(std::memory_order_relaxed); record = record->next)
        ++count;
    queue.Reserve(count);
    while (HasStartedRecord())
    {
        ThreadLoadedObject* record = m_FirstRecord;
        if (record->completed.load(std::memory_order_acquire) && record->object != nullptr)
            queue.Add(*record->object);
        RemoveRecord(record);
    }
}
