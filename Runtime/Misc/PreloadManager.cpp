/*
 * Runs queued loads one at a time on a loading thread and finishes them on the main thread. Run
 * takes an operation and calls Perform under the integration mutex; if main-thread work remains,
 * it publishes the operation in m_AwaitingIntegration and waits on the semaphore. UpdatePreloading
 * uploads textures, integrates objects and the published operation, then signals. The operation
 * passes through m_Completed to FinishCompletedOperations, which resumes its coroutine and drops
 * the queue's reference. m_QueueMutex guards the queue, current operation and completed list;
 * m_IdleMutex guards the wake and end flags.
 */
#include "Runtime/Misc/PreloadManager.h"

#include <chrono>
#include <thread>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/threads.h>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
PreloadManager* gPreloadManager = nullptr;

// Reading a level takes the progress to 0.9; the rest follows when IntegrateMainThread has run. A
// level held back from activation therefore rests at 0.9.
constexpr float kLevelLoadedProgress = 0.9f;
constexpr size_t kLoadingThreadStackSize = 0x80000;
constexpr double kIdlePollInterval = 0.1;
constexpr double kLockPollInterval = 0.004;
constexpr double kStopPollInterval = 0.01;

// The objects of a level file a load brings in: never global managers; level managers only when
// the level replaces the current one (lightmap settings always).
bool IsLevelObjectSelected(int classID, PreloadLevelOperation::LoadMode mode)
{
    if (Object::IsDerivedFromClassID(classID, GlobalGameManager::kClassID))
        return false;
    constexpr int kLightmapSettingsClassID = 157;
    if (Object::IsDerivedFromClassID(classID, LevelGameManager::kClassID))
        return mode != PreloadLevelOperation::kLoadLevelAdditive || classID == kLightmapSettingsClassID;
    return true;
}

void* GetMainThreadManagedDomain()
{
    // Mono returns the calling thread's domain, so this must run on the main thread before the
    // loading thread starts. Null means the loading thread is not attached.
    return IsScriptingRuntimeInitialized() ? mono_domain_get() : nullptr;
}
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& preloadDataPath,
                                             int levelIndex, LoadMode mode, bool mustCompleteNextFrame)
    : m_PreloadAssets(kMemSerialization), m_LevelIndex(levelIndex), m_LevelPath(levelPath),
      m_PreloadDataPath(preloadDataPath), m_LoadMode(mode), m_MustCompleteNextFrame(mustCompleteNextFrame),
      m_AwakeData(kMemSerialization)
{
}

void PreloadLevelOperation::MarkCompleted()
{
    SetProgress(1.0f);
    SetDone();
}

// Runs on the loading thread. Both lists of objects are gathered before anything is loaded, so
// that the progress total is known; then come the preload assets and after them the level, whose
// awake work is kept for IntegrateMainThread.
void PreloadLevelOperation::Perform()
{
    // The procedural materials read from here on belong to this load's generation.
    SubstanceSystem* substances = GetSubstanceSystem();
    if (substances != nullptr)
        substances->AdvanceGeneration();
    PersistentManager& persistent = GetPersistentManager();
    if (!m_PreloadDataPath.empty())
    {
        const int preloadDataID = persistent.GetInstanceIDFromPathAndFileID(m_PreloadDataPath, 1);
        Object* object = InstanceIDToObjectThreadSafe(preloadDataID);
        // When the object is absent or of another class, the load goes on without preload assets.
        if (object != nullptr && Object::IsDerivedFromClassID(object->GetClassID(), PreloadData::kClassID))
        {
            for (const PPtr<Object>& asset : static_cast<PreloadData*>(object)->m_Assets)
                m_PreloadAssets.push_back(asset.GetInstanceID());
        }
    }

    std::vector<SInt32> selected;
    if (!m_LevelPath.empty())
    {
        // The object table is read under the lock, and only the identifiers are kept, so the lock
        // can be dropped before the long loading starts.
        persistent.Lock();
        if (SerializedFile* file = persistent.GetSerializedFileFromPath(m_LevelPath))
        {
            for (const ObjectInfo& info : file->GetObjectTable())
            {
                if (info.destroyed == 0 && IsLevelObjectSelected(info.classID, m_LoadMode))
                    selected.push_back(info.localIdentifier);
            }
        }
        persistent.Unlock();
    }

    // The loading routines step a plain float; scripts read the operation's own value, which is
    // brought up to date after each batch.
    float batchProgress = 0.0f;
    LoadProgress progress;
    progress.progress = &batchProgress;
    progress.scale = kLevelLoadedProgress;
    // One total covers both lists: 30 preload assets and 70 level objects give 100.
    progress.totalCount = float(m_PreloadAssets.size() + selected.size());
    persistent.LoadObjectsThreaded(m_PreloadAssets.data(), int(m_PreloadAssets.size()), progress);
    SetProgress(batchProgress);

    if (m_LevelPath.empty())
    {
        // With no level there is nothing to activate, so the operation is marked done here. The
        // wait needs the main thread to keep calling UpdatePreloading, which integrates the loaded
        // objects.
        persistent.WaitForIntegration();
        if (substances != nullptr)
            substances->WaitForGeneration(nullptr);
        SetProgress(1.0f);
        SetDone();
        return;
    }

    if (!m_PreloadDataPath.empty())
    {
        persistent.LoadFileCompletelyThreaded(m_PreloadDataPath, nullptr, nullptr, -1, false, progress);
        SetProgress(batchProgress);
    }
    // The preload objects must leave the queue before the level is read; otherwise their awake
    // work would be extracted together with the level's.
    persistent.WaitForIntegration();
    // Under the lock from reading to taking the awake work, so that nothing integrates the
    // level's objects one by one.
    persistent.Lock();
    if (!selected.empty())
    {
        std::vector<int> instanceIDs(selected.size());
        // A level's objects belong to the scene, not to the file: they get fresh instance IDs
        // and are not persistent, so that the next level load unloads them.
        persistent.LoadFileCompletelyThreaded(m_LevelPath, selected.data(), instanceIDs.data(), int(selected.size()), true,
                                              progress);
    }
    persistent.ExtractAwakeFromLoadQueue(m_AwakeData);
    persistent.Unlock();
    // The level's procedural textures are generated before it integrates; the main thread
    // uploads them meanwhile (UpdatePreloading).
    if (substances != nullptr)
        substances->WaitForGeneration(nullptr);
    SetProgress(kLevelLoadedProgress);
}

// Called by UpdatePreloading after Perform has returned and while the loading thread waits on the
// semaphore, so the two threads do not use m_AwakeData at once.
void PreloadLevelOperation::IntegrateMainThread()
{
    // The level's textures go to the device before their objects awake.
    Texture2D::ProcessPendingUploads();
    switch (m_LoadMode)
    {
    case kLoadLevel:
        LoadLevel(m_LevelIndex, m_LevelPath, m_AwakeData);
        break;
    case kLoadLevelAdditive:
        LoadLevelAdditive(m_LevelPath, m_AwakeData);
        break;
    case kLoadMainData:
        LoadMainDataLevel(m_AwakeData);
        break;
    // No level to activate; only the clean-up and the completion below apply.
    case kLoadAssetBundle:
        break;
    }
    // The operation can outlive its load while someone holds a reference, so the lists are emptied
    // now.
    m_PreloadAssets.clear();
    m_AwakeData.ClearAll();
    SetProgress(1.0f);
    SetDone();
}

PreloadManager::PreloadManager()
{
    m_Thread.SetName("KorvaPreload");
}

PreloadManager::~PreloadManager()
{
    // The thread uses this object's members, so it has to end before they are destroyed.
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    // The queue's own reference, given back in FinishCompletedOperations or, for loads that never
    // started, in Stop.
    operation->Retain();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        m_Queue.push_back(operation);
    }
    {
        std::lock_guard<std::mutex> lock(m_IdleMutex);
        // Set after the push and under the idle mutex: a thread that has just found the queue
        // empty sees the flag and does not go to sleep on a missed wake.
        m_QueuedWake = true;
    }
    m_IdleWake.notify_all();
}

// The caller must hold m_QueueMutex, since the chosen operation is also removed from the queue.
PreloadManagerOperation* PreloadManager::FindNextOperation()
{
    if (m_Queue.empty())
        return nullptr;
    size_t best = 0;
    int bestPriority = m_Queue[0]->GetPriority();
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        const int priority = m_Queue[i]->GetPriority();
        // Strictly greater, so equal priorities keep their queue order: with 0, 5, 5 the second
        // entry is taken.
        if (priority > bestPriority)
        {
            best = i;
            bestPriority = priority;
        }
    }
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + best);
    return operation;
}

void* PreloadManager::LoadingThreadEntry(void* manager)
{
    static_cast<PreloadManager*>(manager)->Run();
    return nullptr;
}

void PreloadManager::Run()
{
    MonoThread* attached = nullptr;
    // Mono requires a thread to be attached before it touches managed objects; the matching detach
    // follows the loop.
    if (m_ManagedDomain != nullptr)
        attached = AttachThreadToRuntime(static_cast<MonoDomain*>(m_ManagedDomain));
    m_ManagedDomain = nullptr;

    while (!m_QuitRequested.load(std::memory_order_acquire))
    {
        PreloadManagerOperation* operation;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            operation = FindNextOperation();
            // Set under the same lock as the removal, so IsLoadingOrQueued cannot find the queue
            // empty and no current operation in between.
            m_CurrentOperation = operation;
        }
        if (operation == nullptr)
        {
            std::unique_lock<std::mutex> lock(m_IdleMutex);
            m_IdleWake.wait_for(lock, std::chrono::duration<double>(kIdlePollInterval),
                                [this] { return m_QueuedWake || m_QuitRequested.load(std::memory_order_acquire); });
            m_QueuedWake = false;
            continue;
        }

        // Held throughout Perform, so that LockPreloading on the main thread keeps the next load
        // from starting.
        m_IntegrationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            // The release store pairs with the acquire load in UpdatePreloading, which makes what
            // Perform wrote visible to the main thread.
            m_AwaitingIntegration.store(operation, std::memory_order_release);
            // Given up during the wait: a level held back from activation may wait for long, and
            // LockPreloading would spin all that time if the mutex stayed locked.
            m_IntegrationMutex.Unlock();
            m_IntegrationSemaphore.WaitForSignal();
            m_IntegrationMutex.Lock();
        }
        {
            Mutex::AutoLock lock(m_QueueMutex);
            m_Completed.push_back(operation);
            m_CurrentOperation = nullptr;
        }
        m_IntegrationMutex.Unlock();
    }

    if (attached != nullptr)
        mono_thread_detach(attached);
    {
        std::lock_guard<std::mutex> lock(m_IdleMutex);
        // Set after the detach, so Stop keeps serving the main-thread work until the managed
        // runtime is done with this thread.
        m_LoopEnded = true;
    }
    m_IdleWake.notify_all();
}

// A higher loading priority lets one UpdatePreloading call spend longer integrating: normal gets
// 0.010, five times the 0.002 of low. Other values get the below-normal budget.
double PreloadManager::GetIntegrationTimeBudget() const
{
    switch (m_Thread.GetPriority())
    {
    case Thread::kLowPriority: return 0.002;
    case Thread::kBelowNormalPriority: return 0.004;
    case Thread::kNormalPriority: return 0.010;
    case Thread::kHighPriority: return 0.050;
    }
    return 0.004;
}

void PreloadManager::SetThreadPriority(int priority)
{
    m_Thread.SetPriority(static_cast<Thread::ThreadPriority>(priority));
}

void PreloadManager::Update()
{
    bool mustComplete = false;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
            mustComplete = mustComplete || operation->MustCompleteNextFrame();
        if (m_CurrentOperation != nullptr)
            mustComplete = mustComplete || m_CurrentOperation->MustCompleteNextFrame();
    }
    // One such operation makes the main thread wait for all loads, not just that one. The queue
    // lock is already released here, because the waiting loop takes it again.
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloading(false);
}

// One main-thread step: starts the thread if work is queued, uploads and integrates what is ready,
// then finishes completed operations. With force, an operation is integrated even if its
// activation is held back.
void PreloadManager::UpdatePreloading(bool force)
{
    // A stopping manager does not start its thread again.
    if (!m_Thread.IsRunning() && !m_QuitRequested.load(std::memory_order_acquire))
    {
        bool hasWork;
        {
            Mutex::AutoLock lock(m_QueueMutex);
            hasWork = !m_Queue.empty();
        }
        if (hasWork)
        {
            // Set before the thread starts, since Run reads and clears it.
            m_ManagedDomain = GetMainThreadManagedDomain();
            m_Thread.SetPriority(Thread::kBelowNormalPriority);
            m_Thread.SetAttachesToScripting(m_ManagedDomain != nullptr);
            m_Thread.Run(&LoadingThreadEntry, this, kLoadingThreadStackSize);
            // Still not running after Run means the start failed; without giving up the queue,
            // callers waiting for the loads would never return.
            if (!m_Thread.IsRunning())
                GiveUpQueuedOperations();
        }
    }

    // Textures read on the loading thread are uploaded here, before their objects integrate (a
    // level held back from activation still has its textures on the device); the procedural
    // outputs the loading thread waits for likewise, also while the main thread waits for the
    // loads.
    Texture2D::ProcessPendingUploads();
    if (SubstanceSystem* substances = GetSubstanceSystem(); substances != nullptr && !substances->IsGenerationDone())
        substances->Integrate(false);
    GetPersistentManager().IntegrateThreadedObjects(GetIntegrationTimeBudget());

    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_acquire);
    if (awaiting != nullptr && (awaiting->GetAllowSceneActivation() || force))
    {
        // Cleared before integrating, so that a nested call, for example from LockPreloading
        // during an awake, does not integrate the same operation twice.
        m_AwaitingIntegration.store(nullptr, std::memory_order_release);
        m_IntegratingOnMainThread = true;
        awaiting->IntegrateMainThread();
        m_IntegratingOnMainThread = false;
        // Only after the integration: the signal lets Run move the operation to the completed
        // list, from where it can be released.
        m_IntegrationSemaphore.Signal();
    }
    FinishCompletedOperations();
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    // The current operation stays set until the semaphore is signalled after the integration, so
    // the loop below could not end from inside it.
    if (m_IntegratingOnMainThread)
    {
        ErrorString("Waiting for the loads while a load is integrated would never end: not waited");
        return;
    }
    while (IsLoadingOrQueued())
    {
        UpdatePreloading(true);
        // Sleeps only when no loaded objects are waiting for the main thread.
        if (!GetPersistentManager().HasThreadLoadedObjects())
            PlayerSleepBriefly();
    }
}

bool PreloadManager::IsLoadingOrQueued()
{
    // The preload lock counts only when the loading thread holds it.
    if (m_IntegrationMutex.IsLocked())
        return true;
    Mutex::AutoLock lock(m_QueueMutex);
    // Needed beside the mutex test: the mutex is free between two loads and while an operation
    // awaits integration.
    return m_CurrentOperation != nullptr || !m_Queue.empty();
}

void PreloadManager::LockPreloading()
{
    // A blocking lock could deadlock, as the loading thread may hold the mutex while it waits for
    // the main thread to integrate objects. Each failed try therefore does a step of that work,
    // without forcing activation. A successful return must be matched by UnlockPreloading.
    while (!m_IntegrationMutex.TryLock())
    {
        UpdatePreloading(false);
        Thread::Sleep(kLockPollInterval);
    }
}

void PreloadManager::UnlockPreloading()
{
    m_IntegrationMutex.Unlock();
}

void PreloadManager::FinishCompletedOperations()
{
    std::vector<PreloadManagerOperation*> completed;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        // Taken out under the lock but finished outside it, because a resumed coroutine may queue
        // another load, and AddToQueue locks the same mutex.
        completed.swap(m_Completed);
    }
    for (PreloadManagerOperation* operation : completed)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

void PreloadManager::GiveUpQueuedOperations()
{
    int count = 0;
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
        {
            operation->GiveUp();
            // Sent through the completed list, so that FinishCompletedOperations still resumes
            // their coroutines and releases them at the end of this UpdatePreloading call.
            m_Completed.push_back(operation);
        }
        count = int(m_Queue.size());
        m_Queue.clear();
    }
    m_ManagedDomain = nullptr;
    ErrorString(FormatString("The loading thread could not start: %d queued loads are given up", count));
}

void PreloadManager::Stop()
{
    {
        // Set under the idle lock: the thread cannot be between its quit test and its wait.
        std::lock_guard<std::mutex> lock(m_IdleMutex);
        m_QuitRequested.store(true, std::memory_order_release);
    }
    m_IdleWake.notify_all();
    while (m_Thread.IsRunning())
    {
        // A load in progress can be waiting for the main thread, so integration goes on, with
        // activation forced, until the loop has ended.
        UpdatePreloading(true);
        {
            std::lock_guard<std::mutex> lock(m_IdleMutex);
            if (m_LoopEnded)
                break;
        }
        // A relative sleep: a timed wait on the condition would never time out where the steady
        // clock is moved (a faked clock moves it too), and the loop must go on integrating.
        std::this_thread::sleep_for(std::chrono::duration<double>(kStopPollInterval));
    }
    m_Thread.WaitForExit();
    m_LoopEnded = false;
    // Loads that finished still resume their coroutines; those left in the queue only have theirs
    // cleaned up.
    FinishCompletedOperations();
    {
        Mutex::AutoLock lock(m_QueueMutex);
        for (PreloadManagerOperation* operation : m_Queue)
        {
            operation->CleanCoroutine();
            operation->Release();
        }
        m_Queue.clear();
        m_Completed.clear();
    }
    m_ManagedDomain = nullptr;
    // Cleared last, so the manager can start its thread again when new work is queued.
    m_QuitRequested.store(false, std::memory_order_release);
}

PreloadManager& GetPreloadManager()
{
    if (gPreloadManager == nullptr)
        gPreloadManager = new PreloadManager();
    return *gPreloadManager;
}

PreloadManager* GetPreloadManagerIfExists()
{
    return gPreloadManager;
}

void DestroyPreloadManager()
{
    // The pointer is reset only after the delete, so code run by the destructor's Stop still gets
    // this manager instead of creating a second one.
    delete gPreloadManager;
    gPreloadManager = nullptr;
}

void StopPreloadManager()
{
    if (gPreloadManager != nullptr)
        gPreloadManager->Stop();
}

PreloadLevelOperation* QueueLevelLoadOperation(const std::string& levelPath, const std::string& preloadDataPath,
                                               int levelIndex, PreloadLevelOperation::LoadMode mode,
                                               bool mustCompleteNextFrame)
{
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(levelPath, preloadDataPath, levelIndex, mode, mustCompleteNextFrame);
    // Only queues the load; reading begins when the loading thread picks it up, and
    // UpdatePreloading starts that thread if needed.
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

PreloadLevelOperation* CreateCompletedPreloadOperation()
{
    // With empty paths and no level index there is nothing to read. The operation is done from the
    // start and never enters the queue.
    PreloadLevelOperation* operation =
        new PreloadLevelOperation(std::string(), std::string(), -1, PreloadLevelOperation::kLoadAssetBundle, false);
    operation->MarkCompleted();
    return operation;
}
