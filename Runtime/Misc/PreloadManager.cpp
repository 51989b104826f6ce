#include "Runtime/Misc/PreloadManager.h"

#include <algorithm>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
PreloadManager* gPreloadManager = nullptr;

constexpr float kLevelLoadedProgress = 0.9f;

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
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& preloadDataPath,
                                             int levelIndex, LoadMode mode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_PreloadDataPath(preloadDataPath), m_LoadMode(mode),
      m_MustCompleteNextFrame(mustCompleteNextFrame), m_AwakeData(kMemSerialization)
{
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& persistent = GetPersistentManager();
    // Preload data lists the assets a level's shared file needs first; its class is not in this
    // build yet, so there is nothing to preload and the list stays empty.
    std::vector<SInt32> selected;
    if (!m_LevelPath.empty())
    {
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

    LoadProgress progress;
    progress.progress = &m_Progress;
    progress.scale = kLevelLoadedProgress;
    progress.totalCount = float(m_PreloadAssets.size() + selected.size());
    if (!m_PreloadAssets.empty())
        persistent.LoadObjectsThreaded(m_PreloadAssets.data(), int(m_PreloadAssets.size()), progress);

    if (m_LevelPath.empty())
    {
        persistent.IntegrateAllThreadedObjects();
        m_Progress = 1.0f;
        SetDone();
        return;
    }
    if (!selected.empty())
    {
        std::vector<int> instanceIDs(selected.size());
        // A level's objects belong to the scene, not to the file: they get fresh instance IDs
        // and are not persistent, so that the next level load unloads them.
        persistent.LoadFileCompletelyThreaded(m_LevelPath, selected.data(), instanceIDs.data(), int(selected.size()),
                                              true, progress);
    }
    persistent.ExtractAwakeFromLoadQueue(m_AwakeData);
    m_Progress = kLevelLoadedProgress;
}

void PreloadLevelOperation::IntegrateMainThread()
{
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
    case kLoadAssetBundle:
        break;
    }
    m_PreloadAssets.clear();
    m_AwakeData.ClearAll();
    m_Progress = 1.0f;
    SetDone();
}

PreloadManager::~PreloadManager()
{
    Stop();
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    operation->Retain();
    m_Queue.push_back(operation);
}

PreloadManagerOperation* PreloadManager::TakeNextOperation()
{
    if (m_Queue.empty())
        return nullptr;
    size_t best = 0;
    for (size_t i = 1; i < m_Queue.size(); ++i)
    {
        if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
            best = i;
    }
    PreloadManagerOperation* operation = m_Queue[best];
    m_Queue.erase(m_Queue.begin() + best);
    return operation;
}

void PreloadManager::Update()
{
    bool mustComplete = m_AwaitingIntegration != nullptr && m_AwaitingIntegration->MustCompleteNextFrame();
    for (PreloadManagerOperation* operation : m_Queue)
        mustComplete = mustComplete || operation->MustCompleteNextFrame();
    if (mustComplete)
        WaitForAllAsyncOperationsToComplete();
    else
        UpdatePreloading(false);
}

void PreloadManager::UpdatePreloading(bool force)
{
    // An operation waiting for scene activation holds back every later one.
    if (m_AwaitingIntegration == nullptr)
    {
        if (PreloadManagerOperation* operation = TakeNextOperation())
        {
            operation->Perform();
            if (operation->HasIntegrateMainThread())
                m_AwaitingIntegration = operation;
            else
                m_Completed.push_back(operation);
        }
    }
    if (m_AwaitingIntegration != nullptr && (m_AwaitingIntegration->GetAllowSceneActivation() || force))
    {
        PreloadManagerOperation* operation = m_AwaitingIntegration;
        m_AwaitingIntegration = nullptr;
        operation->IntegrateMainThread();
        m_Completed.push_back(operation);
    }
    FinishCompletedOperations();
}

void PreloadManager::WaitForAllAsyncOperationsToComplete()
{
    // Forced: the wait would otherwise never end for an operation whose scene may not activate.
    while (IsLoadingOrQueued())
        UpdatePreloading(true);
}

bool PreloadManager::IsLoadingOrQueued() const
{
    return m_AwaitingIntegration != nullptr || !m_Queue.empty();
}

void PreloadManager::FinishCompletedOperations()
{
    std::vector<PreloadManagerOperation*> completed;
    completed.swap(m_Completed);
    for (PreloadManagerOperation* operation : completed)
    {
        operation->InvokeCoroutine();
        operation->Release();
    }
}

void PreloadManager::Stop()
{
    if (m_AwaitingIntegration != nullptr)
    {
        PreloadManagerOperation* operation = m_AwaitingIntegration;
        m_AwaitingIntegration = nullptr;
        operation->IntegrateMainThread();
        m_Completed.push_back(operation);
    }
    FinishCompletedOperations();
    for (PreloadManagerOperation* operation : m_Queue)
    {
        operation->CleanCoroutine();
        operation->Release();
    }
    m_Queue.clear();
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
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
