/*
 * Computes procedural textures on one worker thread and hands the results back for upload. Work
 * moves one way: a material without a handle waits in the link list, a rebuild becomes a queue
 * item, the worker makes it the current item and computes it, and Integrate uploads it from the
 * result list. Kit callbacks find the running job through the global system and its current item.
 * Each list has its own lock, and code that holds several must keep their order. Items hold raw
 * material and texture pointers, so these must be removed here before they are freed.
 */
#include "Runtime/Graphics/ProceduralMaterial/SubstanceSystem.h"

#include <algorithm>
#include <cstring>
#include <pthread.h>
#include <thread>

#include "Runtime/Graphics/ProceduralMaterial/ProceduralTexture.h"
#include "Runtime/Graphics/ProceduralMaterial/SubstanceArchive.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
SubstanceSystem* gSubstanceSystem = nullptr;

// Returns the first item of the material, or null. The caller must hold the lock of the list, and
// keep it while it uses the item.
template <class List>
SubstanceWorkItem* FindItem(List& list, const ProceduralMaterial* material)
{
    for (SubstanceWorkItem* item : list)
        if (item->material == material)
            return item;
    return nullptr;
}
}

// Levels 0 to 2 give 128, 256 and 512 MB, and level 3 gives 0. Any other level gives 1, a marker
// that SetMemoryBudget replaces with the size of level 0.
unsigned ProceduralCacheSizeToBytes(int level)
{
    switch (level)
    {
    case 0: return 134217728u;
    case 1: return 268435456u;
    case 2: return 536870912u;
    case 3: return 0u;
    default: return 1u;
    }
}

SubstanceSystem* GetSubstanceSystem()
{
    return gSubstanceSystem;
}

void CreateSubstanceSystem()
{
    if (gSubstanceSystem == nullptr)
        gSubstanceSystem = new SubstanceSystem;
}

void DestroySubstanceSystem()
{
    // The global is cleared only after the destructor has joined the worker, so the callbacks of a
    // job still running at that point keep finding the system.
    delete gSubstanceSystem;
    gSubstanceSystem = nullptr;
}

SubstanceSystem::SubstanceSystem()
{
    using namespace ProceduralKit;
    if (CreateContext(&m_Context, this, kContextVersion, 0) != 0)
        ErrorString("Failed to create the procedural texture kit context");
    else
    {
        // Kit memory goes through the same label with which DestroyItem frees the result buffers.
        SetContextCallback(m_Context, kCallbackMalloc, reinterpret_cast<void*>(&SubstanceSystem::OnMalloc));
        SetContextCallback(m_Context, kCallbackFree, reinterpret_cast<void*>(&SubstanceSystem::OnFree));
        SetContextCallback(m_Context, kCallbackImageInput, reinterpret_cast<void*>(&SubstanceSystem::OnImageInputRequest));
        SetContextCallback(m_Context, kCallbackInputChanged, nullptr);
        SetContextCallback(m_Context, kCallbackCacheLevel, reinterpret_cast<void*>(&SubstanceSystem::OnCacheLevelCallback));
        SetContextCallback(m_Context, kCallbackOutputCompleted, reinterpret_cast<void*>(&SubstanceSystem::OnOutputCompleted));
    }
    m_Thread.SetName("KorvaSubstanceThread");
    // The worker starts after the context and its callbacks are set, so it cannot meet them half
    // prepared.
    m_Thread.Run(&SubstanceSystem::ThreadMain, this);
    SetProcessorUsage(kProcessorUsageOne);
}

SubstanceSystem::~SubstanceSystem()
{
    {
        // Both under the wake lock, then the notify: the worker leaves its wait at once instead
        // of at the end of its poll.
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        m_Thread.SignalQuit();
        m_WakeRequested = true;
    }
    m_WakeCondition.notify_one();
    // The worker must have ended before the context is released, and before the lists below are
    // walked without their locks.
    m_Thread.WaitForExit(true);
    if (m_Context != nullptr)
        ProceduralKit::ReleaseContext(m_Context);
    for (auto* list : {&m_InputChanges, &m_Queue, &m_Results})
        for (SubstanceWorkItem* item : *list)
            DestroyItem(item);
}

// An item owns its result buffers but neither its material nor its textures. The caller takes the
// pointer out of its list.
void SubstanceSystem::DestroyItem(SubstanceWorkItem* item)
{
    for (auto& [texture, record] : item->results)
        FreeWithLabel(record.buffer, kMemSubstance);
    delete item;
}

// Several calls made before the worker gets to run count as one wake, since they set the same
// flag.
void SubstanceSystem::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_WakeMutex);
        m_WakeRequested = true;
    }
    m_WakeCondition.notify_one();
}

void* SubstanceSystem::ThreadMain(void* data)
{
    auto* system = static_cast<SubstanceSystem*>(data);
    // The ID is stored before the flag that announces it. IsWorkerThread tests the flag first, so
    // it does not compare against an ID that is not there yet.
    system->m_WorkerThreadID = Thread::GetCurrentThreadID();
    system->m_WorkerThreadKnown = true;
    // The system's name, cut to what the kernel keeps.
    pthread_setname_np(pthread_self(), std::string(system->m_Thread.GetName()).substr(0, 15).c_str());
    while (true)
    {
        {
            std::unique_lock<std::mutex> lock(system->m_WakeMutex);
            // Both flags are set under this lock and notified, so no wake is missed; no timed
            // poll, which a moved steady clock (a faked clock moves it too) would never end.
            system->m_WakeCondition.wait(lock, [system] { return system->m_WakeRequested || system->m_Thread.IsQuitSignaled(); });
            // Reset before the batch runs and under the lock, so a wake that arrives during the
            // batch sets it again and causes another round.
            system->m_WakeRequested = false;
        }
        if (system->m_Thread.IsQuitSignaled())
            break;
        // Once started, a batch is not cut short by a quit signal. Items beyond kBatchCount stay
        // queued until the next wake, which Integrate sends as long as there is work.
        for (int i = 0; i < kBatchCount; ++i)
            system->ProcessNextJob();
    }
    return nullptr;
}

bool SubstanceSystem::IsWorkerThread() const
{
    return m_WorkerThreadKnown.load() && Thread::IsCurrentThread(m_WorkerThreadID);
}

// The priority changes at once, but the stored usage reaches the kit with the next SetMemoryBudget
// call for a material.
void SubstanceSystem::SetProcessorUsage(int usage)
{
    m_ProcessorUsage = usage;
    m_Thread.SetPriority(usage == kProcessorUsageHalf || usage == kProcessorUsageAll ? Thread::kNormalPriority
                                                                                     : Thread::kLowPriority);
}

void SubstanceSystem::ProcessNextJob()
{
    // Linking comes first because it can queue rebuilds, which this same call may then take.
    QueuePendingMaterials();
    SubstanceWorkItem* item = nullptr;
    {
        Mutex::AutoLock queueLock(m_QueueLock);
        if (m_Queue.empty())
            return;
        // The item becomes current while the queue is still locked. A thread that checks the queue
        // and then the current item therefore cannot miss it between the two.
        Mutex::AutoLock currentLock(m_CurrentItemLock);
        item = m_Queue.front();
        m_Queue.pop_front();
        m_CurrentItem = item;
    }
    ProceduralMaterial* material = item->material;
    // Changed values reach the material here, on the worker, just before they are computed.
    for (const auto& [name, value] : item->inputValues)
        material->ApplyInputValue(name, value);
    {
        // Set by the main thread's ClearCache and by the linking pass, cleared by RemoveMaterial.
        Mutex::AutoLock budgetLock(m_BudgetLock);
        if (material == m_BudgetResetMaterial)
        {
            // The reset uses the requested cache size, not the working level, and happens once per
            // request because the mark is cleared after it.
            SetMemoryBudget(material, false, false);
            m_BudgetResetMaterial = nullptr;
        }
    }
    // Entries of the previous job must go before Compute, or OnOutputCompleted could match an
    // output to one of that job's textures.
    m_OutputMap.clear();
    const bool keep = material->Compute(*item);
    if (keep)
    {
        Mutex::AutoLock resultLock(m_ResultLock);
        m_Results.push_back(item);
    }
    Mutex::AutoLock currentLock(m_CurrentItemLock);
    m_CurrentItem = nullptr;
    // An item without a result ends here, after the current-item pointer to it has been cleared
    // under the lock.
    if (!keep)
        DestroyItem(item);
}

void SubstanceSystem::QueuePendingMaterials()
{
    // Held for the whole pass. RemoveMaterial takes it too, and so waits until no batch can still
    // contain the material it removes.
    Mutex::AutoLock passLock(m_LinkingPassLock);
    std::vector<ProceduralMaterial*> batch;
    {
        Mutex::AutoLock linkLock(m_LinkListLock);
        if (m_LinkList.empty())
            return;
        // The batch is a copy, so the list is not locked during the packing, and its materials
        // stay listed and count as busy meanwhile.
        batch.assign(m_LinkList.begin(), m_LinkList.begin() + std::min(m_LinkList.size(), kMaxLinkedPerPass));
    }
    PackSubstances(batch);
    for (ProceduralMaterial* material : batch)
    {
        // A broken material leaves the list without a rebuild. The others are rebuilt if a rebuild
        // was asked for before they were linked, or if their loading behavior is not 0.
        if (!material->IsBroken() &&
            ((material->GetFlags() & ProceduralMaterial::kFlagRebuildAfterLink) != 0 || material->GetLoadingBehavior() != 0))
        {
            QueueRebuild(material);
            SetBudgetResetMaterial(material);
        }
        Mutex::AutoLock linkLock(m_LinkListLock);
        // Erased after the rebuild is queued, so that a wait which looks at the link list and then
        // at the queue finds the material in one of them.
        m_LinkList.erase(std::remove(m_LinkList.begin(), m_LinkList.end(), material), m_LinkList.end());
    }
}

// WaitUntil also calls this, to measure its progress.
size_t SubstanceSystem::GetLinkListSizeForTests()
{
    Mutex::AutoLock linkLock(m_LinkListLock);
    return m_LinkList.size();
}

// Belongs on the main thread, where WaitUntil calls it. One call wakes the worker, drops leftover
// input changes, updates animated materials and uploads a limited number of results.
void SubstanceSystem::Integrate(bool discardQueue)
{
    if (!IsIdle())
        Wake();
    {
        // Changes that no QueueRebuild or QueueForLinking has picked up by now are dropped, so a
        // change and its rebuild belong between the same two calls.
        Mutex::AutoLock lock(m_InputChangeLock);
        for (SubstanceWorkItem* item : m_InputChanges)
            DestroyItem(item);
        m_InputChanges.clear();
    }
    Object* timeManager = GetManagerByIndexIfExists(kTimeManagerSlot);
    // Animation stops during a wait: WaitUntil calls this over and over, and updates that queue
    // new work could keep the wait from ending.
    if (!m_Waiting && !discardQueue && timeManager != nullptr)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        const float time = float(static_cast<TimeManager*>(timeManager)->GetCurTime());
        const std::vector<ProceduralMaterial*> animated = m_Animated;
        for (ProceduralMaterial* material : animated)
            material->UpdateAnimation(time);
    }
    for (int i = 0; i < kBatchCount; ++i)
    {
        SubstanceWorkItem* item = nullptr;
        {
            // The lock covers just the removal from the list, so the worker can add results while
            // textures are uploaded. Results beyond kBatchCount wait for the next call.
            Mutex::AutoLock lock(m_ResultLock);
            if (m_Results.empty())
                break;
            item = m_Results.front();
            m_Results.pop_front();
        }
        for (auto& [texture, record] : item->results)
            if (texture != nullptr)
                texture->UploadSubstanceTexture(record);
        DestroyItem(item);
    }
    if (discardQueue)
        ClearQueue();
}

// The state of the material decides where the value goes: straight into the material while it has
// no handle or is still in the link list, otherwise into a work item. It starts no computation by
// itself.
void SubstanceSystem::SetInputValue(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value)
{
    if (material->IsBroken())
        return;
    if (material->GetSubstanceHandle() == nullptr)
    {
        material->ApplyInputValue(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (SubstanceWorkItem* item = FindItem(m_Queue, material))
        {
            // The last value wins for each name: setting an input to 1 and then to 2 before the
            // worker takes the item leaves just the 2.
            item->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_InputChangeLock);
        if (SubstanceWorkItem* item = FindItem(m_InputChanges, material))
        {
            item->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_LinkListLock);
        if (std::find(m_LinkList.begin(), m_LinkList.end(), material) != m_LinkList.end())
        {
            material->ApplyInputValue(name, value);
            return;
        }
    }
    // The new item goes to the pending changes and not to the queue; QueueRebuild moves it there.
    auto* item = new SubstanceWorkItem;
    item->material = material;
    item->inputValues[name] = value;
    Mutex::AutoLock lock(m_InputChangeLock);
    m_InputChanges.push_back(item);
}

// Keeps at most one queue item per material, so repeated requests before the worker takes it lead
// to one computation.
void SubstanceSystem::QueueRebuild(ProceduralMaterial* material)
{
    if (material->IsBroken())
        return;
    if (material->GetSubstanceHandle() == nullptr)
    {
        // QueuePendingMaterials reads this flag after linking. A loading behavior other than 0
        // leads to a rebuild there anyway, so it needs no flag.
        if (material->GetLoadingBehavior() == 0)
            material->SetFlags(material->GetFlags() | ProceduralMaterial::kFlagRebuildAfterLink);
        QueueForLinking(material);
        return;
    }
    // Texture inputs are copied wherever the request is made, except on the worker, which must
    // never read a texture that another thread owns (the copy of the linking request is used).
    if (!IsWorkerThread())
        material->CaptureTextureInputs();
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (FindItem(m_Queue, material) != nullptr)
            return;
    }
    // With both locks held, the check and the move are one step for other threads. The queue is
    // searched again because it was unlocked after the first look.
    Mutex::AutoLock changeLock(m_InputChangeLock);
    Mutex::AutoLock queueLock(m_QueueLock);
    if (FindItem(m_Queue, material) != nullptr)
        return;
    if (SubstanceWorkItem* item = FindItem(m_InputChanges, material))
    {
        // The item itself moves, with the values it has collected, and the queue owns it from here
        // on.
        m_InputChanges.remove(item);
        m_Queue.push_back(item);
        return;
    }
    auto* item = new SubstanceWorkItem;
    item->material = material;
    m_Queue.push_back(item);
}

void SubstanceSystem::SetBudgetResetMaterial(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_BudgetLock);
    m_BudgetResetMaterial = material;
}

// The budget mark is set before the rebuild is queued, so the worker cannot take the job without
// seeing it.
void SubstanceSystem::QueueRebuildWithBudget(ProceduralMaterial* material)
{
    SetBudgetResetMaterial(material);
    QueueRebuild(material);
}

void SubstanceSystem::QueueForLinking(ProceduralMaterial* material)
{
    if (material->IsBroken() || material->GetSubstanceHandle() != nullptr)
        return;
    if (!IsWorkerThread())
        material->CaptureTextureInputs();
    // The pending change leaves the list first and is applied without the list's lock: applying
    // takes the input lock, which setters hold while they take the list's.
    SubstanceWorkItem* pending = nullptr;
    {
        Mutex::AutoLock lock(m_InputChangeLock);
        pending = FindItem(m_InputChanges, material);
        if (pending != nullptr)
            m_InputChanges.remove(pending);
    }
    if (pending != nullptr)
    {
        // The values must be in the material before it is listed, since the worker may link it as
        // soon as it finds it there.
        for (const auto& [name, value] : pending->inputValues)
            material->ApplyInputValue(name, value);
        DestroyItem(pending);
    }
    Mutex::AutoLock lock(m_LinkListLock);
    if (std::find(m_LinkList.begin(), m_LinkList.end(), material) == m_LinkList.end())
        m_LinkList.push_back(material);
}

// A material is listed once, so that Integrate does not update it twice in one call, and it stays
// listed until RemoveMaterial.
void SubstanceSystem::RegisterAnimatedMaterial(ProceduralMaterial* material)
{
    if ((material->GetFlags() & ProceduralMaterial::kFlagAnimated) == 0)
        return;
    Mutex::AutoLock lock(m_AnimatedLock);
    if (std::find(m_Animated.begin(), m_Animated.end(), material) == m_Animated.end())
        m_Animated.push_back(material);
}

// The item the worker is computing has already left the queue, so it is not affected.
void SubstanceSystem::ClearQueue()
{
    Mutex::AutoLock lock(m_QueueLock);
    for (SubstanceWorkItem* item : m_Queue)
        DestroyItem(item);
    m_Queue.clear();
}

// The searches follow the way the work moves: an item that the worker takes from the queue
// meanwhile is caught as the current item, and after that among the results. It must not run on
// the worker during a job of the same material, as the wait below would never end.
void SubstanceSystem::RemoveMaterial(ProceduralMaterial* material)
{
    {
        // RemoveArchive takes these three locks in the same order; another order in one of the two
        // could deadlock.
        Mutex::AutoLock animatedLock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), material), m_Animated.end());
        Mutex::AutoLock passLock(m_LinkingPassLock);
        Mutex::AutoLock linkLock(m_LinkListLock);
        m_LinkList.erase(std::remove(m_LinkList.begin(), m_LinkList.end(), material), m_LinkList.end());
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        for (auto it = m_Queue.begin(); it != m_Queue.end();)
            if ((*it)->material == material)
            {
                DestroyItem(*it);
                it = m_Queue.erase(it);
            }
            else
                ++it;
    }
    {
        Mutex::AutoLock lock(m_InputChangeLock);
        for (auto it = m_InputChanges.begin(); it != m_InputChanges.end();)
            if ((*it)->material == material)
            {
                DestroyItem(*it);
                it = m_InputChanges.erase(it);
            }
            else
                ++it;
    }
    // Wait while the worker computes with this material's handle (its own work or a material
    // linked together with it).
    while (true)
    {
        {
            Mutex::AutoLock lock(m_CurrentItemLock);
            const bool sharesHandle = m_CurrentItem != nullptr &&
                                      (m_CurrentItem->material == material ||
                                       (material->GetLinkedSubstance() != nullptr &&
                                        m_CurrentItem->material->GetLinkedSubstance() == material->GetLinkedSubstance()));
            if (!sharesHandle)
                break;
        }
        // The sleep is outside the current-item lock, which the worker needs to clear the item and
        // let this loop end.
        Thread::Sleep(0.001);
    }
    {
        // Searched after the wait, because the job that has just ended may have put its item here.
        Mutex::AutoLock lock(m_ResultLock);
        for (auto it = m_Results.begin(); it != m_Results.end();)
            if ((*it)->material == material)
            {
                DestroyItem(*it);
                it = m_Results.erase(it);
            }
            else
                ++it;
    }
    // The budget pointers outlive a single job, so they are cleared as well or they would dangle
    // once the material is freed.
    Mutex::AutoLock lock(m_BudgetLock);
    if (m_BudgetOwner == material)
        m_BudgetOwner = nullptr;
    if (m_BudgetResetMaterial == material)
        m_BudgetResetMaterial = nullptr;
}

void SubstanceSystem::RemoveTexture(ProceduralTexture* texture)
{
    // The material leaves all work, not just this texture, because its queued or running job could
    // still produce output for the texture.
    if (ProceduralMaterial* material = texture->GetMaterial())
        RemoveMaterial(material);
    // Results that still name the texture are dropped with it.
    Mutex::AutoLock lock(m_ResultLock);
    for (SubstanceWorkItem* item : m_Results)
        if (auto found = item->results.find(texture); found != item->results.end())
        {
            FreeWithLabel(found->second.buffer, kMemSubstance);
            item->results.erase(found);
        }
}

void SubstanceSystem::RemoveArchive(SubstanceArchive* archive)
{
    // Every material of the package, also those no list holds (never linked, or animated): one
    // left pointing at it would link from its freed bytes at its next rebuild.
    std::vector<ProceduralMaterial*> users;
    std::vector<Object*> materials;
    Object::FindObjectsOfType(ProceduralMaterial::kClassID, &materials, false);
    for (Object* object : materials)
        if (static_cast<ProceduralMaterial*>(object)->GetPackage() == archive)
            users.push_back(static_cast<ProceduralMaterial*>(object));
    {
        // Users are collected under the locks and removed after their release, since
        // RemoveMaterial takes the same locks itself.
        Mutex::AutoLock animatedLock(m_AnimatedLock);
        Mutex::AutoLock passLock(m_LinkingPassLock);
        Mutex::AutoLock linkLock(m_LinkListLock);
        for (ProceduralMaterial* material : m_LinkList)
            if (material->GetPackage() == archive)
                users.push_back(material);
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        for (SubstanceWorkItem* item : m_Queue)
            if (item->material->GetPackage() == archive)
                users.push_back(item->material);
    }
    {
        Mutex::AutoLock lock(m_ResultLock);
        for (SubstanceWorkItem* item : m_Results)
            if (item->material->GetPackage() == archive)
                users.push_back(item->material);
    }
    {
        Mutex::AutoLock lock(m_CurrentItemLock);
        if (m_CurrentItem != nullptr && m_CurrentItem->material->GetPackage() == archive)
            users.push_back(m_CurrentItem->material);
    }
    // A material can be found in several places, for example among the loaded objects and in the
    // queue. Sorting puts the equal pointers side by side, and unique keeps one.
    std::sort(users.begin(), users.end());
    users.erase(std::unique(users.begin(), users.end()), users.end());
    for (ProceduralMaterial* material : users)
    {
        // Removal comes first: it waits for a running job, which may still use the package, before
        // the material forgets it.
        RemoveMaterial(material);
        material->ForgetPackage();
    }
}

bool SubstanceSystem::IsIdle()
{
    {
        Mutex::AutoLock lock(m_LinkListLock);
        if (!m_LinkList.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_InputChangeLock);
        if (!m_InputChanges.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (!m_Queue.empty())
            return false;
    }
    {
        Mutex::AutoLock lock(m_ResultLock);
        if (!m_Results.empty())
            return false;
    }
    Mutex::AutoLock lock(m_CurrentItemLock);
    return m_CurrentItem == nullptr;
}

// Work counts only if its material carries the current generation stamp: with generation 5, a
// queued material stamped 4 does not hold up the answer. The places are checked in the order in
// which work passes through them.
bool SubstanceSystem::IsGenerationDone()
{
    const int generation = m_Generation.load();
    auto current = [generation](const ProceduralMaterial* material) { return material->GetStamp() == generation; };
    {
        Mutex::AutoLock lock(m_LinkListLock);
        if (std::any_of(m_LinkList.begin(), m_LinkList.end(), current))
            return false;
    }
    auto anyItem = [&](std::list<SubstanceWorkItem*>& list, Mutex& mutex) {
        Mutex::AutoLock lock(mutex);
        return std::any_of(list.begin(), list.end(), [&](SubstanceWorkItem* item) { return current(item->material); });
    };
    if (anyItem(m_InputChanges, m_InputChangeLock) || anyItem(m_Queue, m_QueueLock))
        return false;
    {
        Mutex::AutoLock lock(m_CurrentItemLock);
        if (m_CurrentItem != nullptr && current(m_CurrentItem->material))
            return false;
    }
    return !anyItem(m_Results, m_ResultLock);
}

// Pending input changes do not make a material busy, because the worker takes no work from that
// list.
bool SubstanceSystem::IsMaterialBusy(const ProceduralMaterial* material)
{
    {
        Mutex::AutoLock lock(m_LinkListLock);
        if (std::find(m_LinkList.begin(), m_LinkList.end(), material) != m_LinkList.end())
            return true;
    }
    {
        Mutex::AutoLock lock(m_QueueLock);
        if (FindItem(m_Queue, material) != nullptr)
            return true;
    }
    {
        Mutex::AutoLock lock(m_CurrentItemLock);
        if (m_CurrentItem != nullptr && m_CurrentItem->material == material)
            return true;
    }
    Mutex::AutoLock lock(m_ResultLock);
    return FindItem(m_Results, material) != nullptr;
}

// A null material means the whole current generation. A finished result counts as busy until it is
// taken for upload, so a wait on another thread depends on the main thread calling Integrate.
bool SubstanceSystem::WaitUntil(const ProceduralMaterial* material, SubstanceWaitProgress* progress)
{
    m_Waiting = true;
    size_t lastLinkCount = GetLinkListSizeForTests();
    if (progress != nullptr)
        progress->expected += int(lastLinkCount);
    while (material != nullptr ? IsMaterialBusy(material) : !IsGenerationDone())
    {
        if (CurrentThreadIsMainThread())
            Integrate(false);
        else
            Wake();
        if (progress != nullptr)
        {
            const size_t count = GetLinkListSizeForTests();
            // A drop in the link count is added and a rise just moves the reference: counts of 10,
            // 7, 9 and 5 add 3 and then 4, so done grows by 7.
            if (count < lastLinkCount)
                progress->done += int(lastLinkCount - count);
            lastLinkCount = count;
        }
        Thread::Sleep(0.001);
    }
    m_Waiting = false;
    return true;
}

void SubstanceSystem::WaitForMaterial(const ProceduralMaterial* material)
{
    WaitUntil(material, nullptr);
}

void SubstanceSystem::WaitForGeneration(SubstanceWaitProgress* progress)
{
    WaitUntil(nullptr, progress);
}

void SubstanceSystem::SetMemoryBudget(ProceduralMaterial* material, bool useWorkingLevel, bool raiseLevel)
{
    ProceduralKit::Handle* handle = material->GetSubstanceHandle();
    if (handle == nullptr)
        return;
    uint8_t record[88] = {};
    // The standard library may report 0 when the number of processors is not known.
    const int processors = int(std::max(1u, std::thread::hardware_concurrency()));
    const int half = std::max(processors / 2, 1);
    const int usage = m_ProcessorUsage.load();
    // With 8 processors and half usage, entries 0 to 3 get 9 and the rest get 1. With single usage
    // just entry 0 gets 9, and in the remaining modes all 32 do.
    for (int i = 0; i < 32; ++i)
        record[4 + i] = (usage == kProcessorUsageHalf && i >= half) || (usage == kProcessorUsageOne && i > 0) ? 1 : 9;
    // The level is raised before it is turned into bytes, so a material at level 0 is given the
    // 256 MB of level 1 by this call.
    if (raiseLevel)
        material->SetWorkingCacheLevel(material->GetWorkingCacheLevel() + 1);
    unsigned budget = ProceduralCacheSizeToBytes(useWorkingLevel ? material->GetWorkingCacheLevel()
                                                                 : material->GetRequestedCacheSize());
    if (budget == 1)
        budget = ProceduralCacheSizeToBytes(0);
    std::memcpy(record + 68, &budget, 4);
    if (ProceduralKit::SetMemoryBudget(handle, 0, record, nullptr, 0) != 0)
        ErrorStringObject("Failed to set substance memory budget", material->GetInstanceID());
    // A raise comes from OnCacheLevelCallback, which the kit itself calls, so Start is left out in
    // that case.
    if (!raiseLevel && ProceduralKit::Start(handle, 0) != 0)
        ErrorStringObject("Failed to update substance memory budget", material->GetInstanceID());
}

// Meant for the worker during a job, as it reads the current item without its lock.
void SubstanceSystem::ApplyBudgetForCurrentJob()
{
    Mutex::AutoLock lock(m_BudgetLock);
    if (m_CurrentItem == nullptr)
        return;
    ProceduralMaterial* material = m_CurrentItem->material;
    // The previous owner goes back to its requested size before this job takes its working level.
    // Materials that share a handle share its budget, so nothing is handed back between them.
    if (m_BudgetOwner != nullptr && m_BudgetOwner->GetSubstanceHandle() != material->GetSubstanceHandle())
        SetMemoryBudget(m_BudgetOwner, false, false);
    m_BudgetOwner = material;
    SetMemoryBudget(material, true, false);
}

void SubstanceSystem::SetCurrentJobOutputs(const SubstanceResults& results)
{
    if (m_CurrentItem == nullptr)
        return;
    // The buffers the item already holds are freed first, or replacing the records would leak
    // them. DestroyItem later frees the new ones.
    for (auto& [texture, record] : m_CurrentItem->results)
        FreeWithLabel(record.buffer, kMemSubstance);
    m_CurrentItem->results = results;
}

// Alignment is at least 16: a request for 4 gets 16, and one for 64 keeps 64. When memory runs
// out, the kit receives null and an error is logged.
void* SubstanceSystem::OnMalloc(size_t size, size_t alignment)
{
    void* pointer = MallocWithLabel(size, std::max<size_t>(alignment, 16), kMemSubstance,
                                    kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (pointer == nullptr)
        ErrorString("Could not allocate memory in OnMalloc (SubstanceSystem)");
    return pointer;
}

void SubstanceSystem::OnFree(void* pointer)
{
    FreeWithLabel(pointer, kMemSubstance);
}

void SubstanceSystem::OnImageInputRequest(ProceduralKit::Handle*, unsigned, unsigned inputIndex, void*, void* request)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || system->m_CurrentItem == nullptr || request == nullptr)
        return;
    system->m_CurrentItem->material->ApplyTextureInput(inputIndex, *static_cast<ProceduralKit::ImageDescriptor*>(request));
}

void SubstanceSystem::OnCacheLevelCallback(ProceduralKit::Handle*)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || system->m_CurrentItem == nullptr)
        return;
    ProceduralMaterial* material = system->m_CurrentItem->material;
    // Each call raises the level by one, from 0 up to 3 at most, where further calls change
    // nothing.
    if (material->GetWorkingCacheLevel() != 3)
        system->SetMemoryBudget(material, true, true);
}

void SubstanceSystem::OnOutputCompleted(ProceduralKit::Handle* handle, unsigned outputIndex)
{
    SubstanceSystem* system = GetSubstanceSystem();
    if (system == nullptr || system->m_CurrentItem == nullptr)
        return;
    ProceduralKit::OutputDescription description;
    if (ProceduralKit::GetOutputDescription(handle, outputIndex, &description) != 0)
        return;
    // An output without an entry in the map belongs to no texture of this job and is skipped.
    auto found = system->m_OutputMap.find(description.uid);
    if (found == system->m_OutputMap.end())
        return;
    ProceduralTexture* texture = found->second;
    SubstanceWorkItem& item = *system->m_CurrentItem;
    SubstanceOutputRecord& record = item.results[texture];
    // An output may complete again within one job, so the older buffer is freed and the record
    // reset before the kit fills it.
    FreeWithLabel(record.buffer, kMemSubstance);
    record = SubstanceOutputRecord();
    if (ProceduralKit::GetOutputData(item.material->GetSubstanceHandle(), ProceduralKit::kOutputsByUID,
                                     texture->GetRuntimeUID(), 1, &record) != 0)
    {
        ErrorStringObject("Failed to retrieve substance texture data", item.material->GetInstanceID());
        // Without its record, the texture is left out of the upload in Integrate and keeps what it
        // had.
        item.results.erase(texture);
    }
}
