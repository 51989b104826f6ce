#pragma once
// The queue of background loads. Here the operations are performed and integrated on the main
// thread, one per step, in the order the loading thread would take them (highest priority first,
// then the earliest queued); the loading thread itself comes with asynchronous loading.
#include <string>
#include <vector>

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

// Loads a level file (and the assets of its preload-data file).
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

private:
    bool m_AllowSceneActivation = true;
    std::vector<int> m_PreloadAssets;  // instance IDs
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_PreloadDataPath;
    LoadMode m_LoadMode;
    bool m_MustCompleteNextFrame;
    AwakeFromLoadQueue m_AwakeData;    // what Perform read, awakened by the integration
};

class PreloadManager
{
public:
    PreloadManager() = default;
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Takes a reference.
    void AddToQueue(PreloadManagerOperation* operation);
    // The player loop's step: waits for everything when an operation must complete next frame.
    void Update();
    // Performs the next operation; integrates it when its scene may activate or force is set;
    // finishes completed operations.
    void UpdatePreloading(bool force);
    // Performs and integrates everything queued (the one awaiting scene activation included).
    void WaitForAllAsyncOperationsToComplete();
    bool IsLoadingOrQueued() const;
    // Queued operations never run: their coroutine cleanups run and their references go.
    void Stop();

private:
    PreloadManagerOperation* TakeNextOperation();
    void FinishCompletedOperations();

    std::vector<PreloadManagerOperation*> m_Queue;      // insertion order
    std::vector<PreloadManagerOperation*> m_Completed;  // completion order
    PreloadManagerOperation* m_AwaitingIntegration = nullptr;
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
