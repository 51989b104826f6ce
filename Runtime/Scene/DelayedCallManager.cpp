#include "Runtime/Scene/DelayedCallManager.h"

#include "Runtime/BaseClasses/InstanceIDPrefetch.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Scene/TimeManager.h"

IMPLEMENT_CLASS(DelayedCallManager, false)

namespace
{
const size_t kDelayedCallPoolBubbleSize = 32768;
DelayedCallPassPrologue gPassPrologue = nullptr;

// One block per queue node (a tree node: colour and three links, then the pair), or per node of
// the calls' counts (a smaller hash node).
template <class Value>
MemoryPool& GetDelayedCallNodePool()
{
    static MemoryPool* const pool = [] {
        MemoryPool* created = NewObjectWithLabel<MemoryPool>(kMemPoolAlloc, false, "mempoolalloc", 4 * sizeof(void*) + sizeof(Value),
                                                             kDelayedCallPoolBubbleSize, kMemPoolAlloc);
        RegisterStaticMemoryPool(created);
        return created;
    }();
    return *pool;
}
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CallQueue(TimeLess(), Container::allocator_type(GetDelayedCallNodePool<Container::value_type>(), kMemPoolAlloc))
    , m_CallsOfObject(0, std::hash<int>(), std::equal_to<int>(),
                      CallCounts::allocator_type(GetDelayedCallNodePool<CallCounts::value_type>(), kMemPoolAlloc))
    , m_NextIterator(m_CallQueue.end())
{
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

DelayedCallManager& GetDelayedCallManager()
{
    return *static_cast<DelayedCallManager*>(GetManagerByIndex(kDelayedCallManagerSlot));
}

void ScheduleDelayedCall(DelayedCallback callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                         CleanupUserData cleanup, int mode)
{
    DelayedCallManager& manager = GetDelayedCallManager();
    TimeManager& time = GetTimeManager();
    DelayedCallManager::DelayedCall call;
    call.time = static_cast<float>((delay == 0.0f ? -1.0 : static_cast<double>(delay)) + time.GetCurTime());
    call.frame = (mode & kWaitForNextFrame) ? time.GetFrameCount() + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectInstanceID = object.GetInstanceID();
    call.mode = mode;
    call.stamp = manager.m_Stamp;
    manager.InsertCall(call);
}

void SetDelayedCallPassPrologue(DelayedCallPassPrologue prologue)
{
    gPassPrologue = prologue;
}

void DelayedCallManager::Update(int mask)
{
    if (gPassPrologue != nullptr)
        gPassPrologue();
    const TimeManager& time = GetTimeManager();
    const float now = static_cast<float>(time.GetCurTime());
    const int frameCount = time.GetFrameCount();
    ++m_Stamp;

    m_NextIterator = m_CallQueue.begin();
    // Each call's object is looked up in the ID map, whose slots for objects made long before
    // are seldom in the cache: every kLookAhead calls, the slots of the kLookAhead after them
    // are asked for (at the start, of both runs). The walk starts from the next call each time,
    // as the callbacks may add and remove calls.
    constexpr int kLookAhead = 16;
    int untilLookAhead = 0;
    bool first = true;
    while (m_NextIterator != m_CallQueue.end())
    {
        const iterator current = m_NextIterator;
        // Not yet due (or not a number): nothing later is due either.
        if (!(current->second.time <= now))
            break;
        if (--untilLookAhead <= 0)
        {
            iterator ahead = current;
            for (int k = 0; k < 2 * kLookAhead && ahead != m_CallQueue.end() && ahead->second.time <= now; ++k, ++ahead)
                if (first || k >= kLookAhead)
                    PrefetchInstanceID(ahead->second.objectInstanceID);
            untilLookAhead = kLookAhead;
            first = false;
        }
        ++m_NextIterator;

        DelayedCall call = current->second;
        if ((call.mode & mask) == 0 || call.stamp == m_Stamp || call.frame > frameCount)
            continue;
        Object* object = Object::IDToPointer(call.objectInstanceID);
        if (object == nullptr)
        {
            RemoveCall(current);
            continue;
        }
        if (call.repeat)
        {
            DelayedCall next = call;
            next.time += call.repeatRate;
            if (call.mode & kWaitForNextFrame)
                next.frame = frameCount + 1;
            InsertCall(next);
            RemoveNoCleanup(current);
            call.callback(object, call.userData);
        }
        else
        {
            RemoveNoCleanup(current);
            call.callback(object, call.userData);
            if (call.cleanup != nullptr && call.userData != nullptr)
                call.cleanup(call.userData);
        }
    }
}

void DelayedCallManager::RemoveNoCleanup(iterator it)
{
    if (m_NextIterator == it)
        ++m_NextIterator;
    auto count = m_CallsOfObject.find(it->second.objectInstanceID);
    if (--count->second == 0)
        m_CallsOfObject.erase(count);
    m_CallQueue.erase(it);
}

void DelayedCallManager::RemoveCall(iterator it)
{
    const DelayedCall call = it->second;
    RemoveNoCleanup(it);
    if (call.cleanup != nullptr && call.userData != nullptr)
        call.cleanup(call.userData);
}

template <class Match>
void DelayedCallManager::RemoveMatchingCalls(Match match)
{
    // Cleanups run after the walk: one may cancel or schedule calls itself.
    DynamicArray<DelayedCall> removed(kMemBaseObjectTemp);
    for (iterator it = m_CallQueue.begin(); it != m_CallQueue.end();)
    {
        const iterator current = it++;
        if (!match(current->second))
            continue;
        removed.push_back(current->second);
        RemoveNoCleanup(current);
    }
    for (const DelayedCall& call : removed)
    {
        if (call.cleanup != nullptr && call.userData != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCalls(PPtr<Object> object, DelayedCallback callback, ShouldCancelCall predicate, void* argument)
{
    const int instanceID = object.GetInstanceID();
    if (!HasCallsOf(instanceID))
        return;
    RemoveMatchingCalls([&](const DelayedCall& call) {
        return call.objectInstanceID == instanceID && call.callback == callback &&
               (predicate == nullptr || predicate(call.userData, argument) == 1);
    });
}

void DelayedCallManager::CancelCallsWithEitherCallback(PPtr<Object> object, DelayedCallback callbackA, DelayedCallback callbackB)
{
    const int instanceID = object.GetInstanceID();
    if (!HasCallsOf(instanceID))
        return;
    RemoveMatchingCalls([&](const DelayedCall& call) {
        return call.objectInstanceID == instanceID && (call.callback == callbackA || call.callback == callbackB);
    });
}

bool DelayedCallManager::HasDelayedCall(PPtr<Object> object, DelayedCallback callback, ShouldCancelCall predicate, void* argument) const
{
    const int instanceID = object.GetInstanceID();
    if (!HasCallsOf(instanceID))
        return false;
    for (const auto& [time, call] : m_CallQueue)
    {
        if (call.objectInstanceID == instanceID && call.callback == callback &&
            (predicate == nullptr || predicate(call.userData, argument) != 0))
            return true;
    }
    return false;
}

void DelayedCallManager::ClearAll()
{
    RemoveMatchingCalls([](const DelayedCall&) { return true; });
}
