#pragma once
// The queue of background loads and its loading thread "KorvaPreload". The thread performs one
// operation at a time (highest priority first, then the earliest queued); what must happen on
// the main thread (replacing the level, awaking objects) is handed back and done in the player
// loop's preload step, while the thread waits.
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Runtime/Memory/DynamicArray.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

// Loads a level file (and the assets of its preload-data file), or only a list of assets.
class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum LoadMode
    {
        kLoadLevel = 0,
        kLoadLevelAdditive = 1,
        kLoadMainData = 2,
        kLoadAssetBundle = 3
    };

    PreloadLevelOperation(const std::string& levelPath, const std::string& preloadDataPath, int levelIndex,
                          LoadMode mode, bool mustCompleteNextFrame);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }
    bool GetAllowSceneActivation() override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }

    // The assets to load before anything else (an asset bundle's preload range); before queueing.
    DynamicArray<int>& GetPreloadAssets() { return m_PreloadAssets; }
    // Done at once, never queued.
    void MarkCompleted();

private:
    bool m_AllowSceneActivation = true;
    DynamicArray<int> m_PreloadAssets;  // instance IDs
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_PreloadDataPath;
    LoadMode m_LoadMode;
    bool m_MustCompleteNextFrame;
    AwakeFromLoadQueue m_AwakeData;     // what Perform read, awakened by the integration
};

class PreloadManager
{
public:
    PreloadManager();
    // Stops the thread first.
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference.
    void AddToQueue(PreloadManagerOperation* operation);
    // The player loop's step: waits for everything when an operation must complete next frame.
    void Update();
    // The main thread's step: starts the thread when there is work, integrates loaded objects
    // within the priority's time budget, integrates the operation the thread waits on when its
    // scene may activate (or force is set), then finishes completed operations.
    void UpdatePreloading(bool force);
    // Returns when nothing is queued, current or holding the preload lock. An operation that
    // waits for scene activation is integrated regardless, or the wait would never end.
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued();
    // The preload lock, from the main thread: while held the thread cannot start or finish an
    // operation. Pumps the main-thread step while it waits.
    void LockPreloading();
    void UnlockPreloading();
    // Ends the thread (the current operation completes, integrated by force); queued operations
    // never run: their coroutine cleanups run and their references go.
    void Stop();

    // Thread::ThreadPriority values; the scripts' background loading priority.
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    void SetThreadPriority(int priority);

private:
    static void* LoadingThreadEntry(void* manager);
    void Run();
    // Removes and returns the operation to perform next; the queue mutex is held.
    PreloadManagerOperation* FindNextOperation();
    void FinishCompletedOperations();
    // The loading thread could not start: every queued operation is done without its work, so
    // that nothing waits for it for ever.
    void GiveUpQueuedOperations();
    double GetIntegrationTimeBudget() const;

    Thread m_Thread;
    Semaphore m_IntegrationSemaphore;   // the thread waits on it while the main thread integrates
    Mutex m_QueueMutex;                 // the queue, the completed list and the current operation
    Mutex m_IntegrationMutex;           // the preload lock; taken before the queue mutex
    std::vector<PreloadManagerOperation*> m_Queue;      // insertion order
    std::vector<PreloadManagerOperation*> m_Completed;  // completion order
    PreloadManagerOperation* m_CurrentOperation = nullptr;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration{nullptr};
    // The main thread is integrating an operation: a wait for every load from inside it (an
    // awake of what it integrates) would wait for itself.
    bool m_IntegratingOnMainThread = false;
    std::atomic<bool> m_QuitRequested{false};
    // The idle thread waits here between its polls, so that a stop does not wait out the poll;
    // the thread also tells here that its loop has ended.
    std::mutex m_IdleMutex;
    std::condition_variable m_IdleWake;
    bool m_LoopEnded = false;
    // Set by a queued operation: the idle thread starts it at once rather than at its next poll
    // (a poll that may never come where the steady clock is moved, as a faked clock does).
    bool m_QueuedWake = false;
    void* m_ManagedDomain = nullptr;    // handed to the thread when it starts
};

// Created on first use.
PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerIfExists();
void DestroyPreloadManager();
void StopPreloadManager();

// Creates and queues a level load; the caller owns the returned reference.
PreloadLevelOperation* QueueLevelLoadOperation(const std::string& levelPath, const std::string& preloadDataPath,
                                               int levelIndex, PreloadLevelOperation::LoadMode mode,
                                               bool mustCompleteNextFrame);
// An operation that is done (progress 1) and was never queued; the caller owns it.
PreloadLevelOperation* CreateCompletedPreloadOperation();
