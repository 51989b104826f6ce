#pragma once
// The one service that generates procedural materials' textures: the kit context, the worker
// thread "KorvaSubstanceThread", and the queues through which the main and loading threads hand
// it work and get finished outputs back for upload.
#include <atomic>
#include <condition_variable>
#include <list>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/ProceduralMaterial/ProceduralMaterial.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"

class ProceduralTexture;
class SubstanceArchive;

struct SubstanceWorkItem
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> inputValues;
    SubstanceResults results;
};

enum ProceduralProcessorUsage
{
    kProcessorUsageOne = 1,
    kProcessorUsageHalf = 2,
    kProcessorUsageAll = 3,
};

// Level 0 128 MiB, 1 256 MiB, 2 512 MiB, 3 no limit (0), others 1.
unsigned ProceduralCacheSizeToBytes(int level);

// Progress of a level load that waits for the current generation.
struct SubstanceWaitProgress
{
    int expected = 0;
    int done = 0;
};

class SubstanceSystem
{
public:
    static constexpr int kBatchCount = 40;
    static constexpr size_t kMaxLinkedPerPass = 20;

    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    ProceduralKit::Context* GetContext() const { return m_Context; }
    int GetGenerationCounter() const { return m_Generation.load(); }
    // A new generation: materials made from now on are waited for separately.
    void AdvanceGeneration() { m_Generation.fetch_add(1); }

    // Main thread.
    void Integrate(bool discardQueue);
    void SetInputValue(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    void QueueRebuild(ProceduralMaterial* material);
    void QueueRebuildWithBudget(ProceduralMaterial* material);
    void QueueForLinking(ProceduralMaterial* material);
    void RegisterAnimatedMaterial(ProceduralMaterial* material);
    void RemoveMaterial(ProceduralMaterial* material);
    void RemoveTexture(ProceduralTexture* texture);
    void RemoveArchive(SubstanceArchive* archive);
    void ClearQueue();
    bool IsMaterialBusy(const ProceduralMaterial* material);
    void WaitForMaterial(const ProceduralMaterial* material);
    bool IsGenerationDone();
    void WaitForGeneration(SubstanceWaitProgress* progress);
    void SetProcessorUsage(int usage);
    int GetProcessorUsage() const { return m_ProcessorUsage.load(); }
    bool IsIdle();
    bool IsWorkerThread() const;

    // Worker thread, during a computation.
    void ApplyBudgetForCurrentJob();
    void SetCurrentJobOutputs(const SubstanceResults& results);
    void SetMemoryBudget(ProceduralMaterial* material, bool useWorkingLevel, bool raiseLevel);
    std::map<uint32_t, ProceduralTexture*>& GetOutputMap() { return m_OutputMap; }
    SubstanceWorkItem* GetCurrentItem() const { return m_CurrentItem; }
    // Serialises linking runs (the packages' pushed marks are shared).
    Mutex& GetLinkRunLock() { return m_LinkRunLock; }

    // Kit callbacks.
    static void* OnMalloc(size_t size, size_t alignment);
    static void OnFree(void* pointer);
    static void OnImageInputRequest(ProceduralKit::Handle* handle, unsigned flags, unsigned inputIndex, void* descriptor,
                                    void* request);
    static void OnCacheLevelCallback(ProceduralKit::Handle* handle);
    static void OnOutputCompleted(ProceduralKit::Handle* handle, unsigned outputIndex);

    // Tests: runs the worker's pass on the calling thread.
    void ProcessNextJob();
    void QueuePendingMaterials();
    size_t GetLinkListSizeForTests();

private:
    static void* ThreadMain(void* system);
    void Wake();
    bool WaitUntil(const ProceduralMaterial* material, SubstanceWaitProgress* progress);
    static void DestroyItem(SubstanceWorkItem* item);
    // The material whose memory budget the worker resets before its next computation.
    void SetBudgetResetMaterial(ProceduralMaterial* material);

    ProceduralKit::Context* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputMap;
    std::atomic<int> m_Generation{0};
    std::list<SubstanceWorkItem*> m_InputChanges;
    std::list<SubstanceWorkItem*> m_Queue;
    std::list<SubstanceWorkItem*> m_Results;
    std::vector<ProceduralMaterial*> m_LinkList;
    Thread m_Thread;
    Mutex m_QueueLock;
    Mutex m_ResultLock;
    Mutex m_CurrentItemLock;
    Mutex m_LinkListLock;
    Mutex m_InputChangeLock;
    SubstanceWorkItem* m_CurrentItem = nullptr;
    ProceduralMaterial* m_BudgetOwner = nullptr;
    Mutex m_BudgetLock;
    std::vector<ProceduralMaterial*> m_Animated;
    std::atomic<int> m_ProcessorUsage{kProcessorUsageOne};
    ProceduralMaterial* m_BudgetResetMaterial = nullptr;
    Mutex m_LinkingPassLock;
    Mutex m_AnimatedLock;
    Mutex m_LinkRunLock;
    std::atomic<bool> m_Waiting{false};
    // Wake-ups collapse into one: the flag is set by every signal and cleared by the worker.
    std::mutex m_WakeMutex;
    std::condition_variable m_WakeCondition;
    bool m_WakeRequested = false;
    ThreadID m_WorkerThreadID{};
    std::atomic<bool> m_WorkerThreadKnown{false};
};

SubstanceSystem* GetSubstanceSystem();
void CreateSubstanceSystem();
void DestroySubstanceSystem();

// Links the materials together (worker thread, or a thread holding the input lock).
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);
