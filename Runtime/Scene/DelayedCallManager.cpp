#include "Runtime/Scene/DelayedCallManager.h"

#include <cstdint>
#include <iterator>

#include "Runtime/BaseClasses/InstanceIDPrefetch.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Scene/TimeManager.h"

IMPLEMENT_CLASS(DelayedCallManager, false)

namespace
{
const size_t kDelayedCallPoolBubbleSize = 32768;
DelayedCallPassPrologue gPassPrologue = nullptr;

// One block per queue node, or per node of the times' index (a tree node: colour and three
// links, then the pair).
template <size_t BlockSize>
MemoryPool& GetDelayedCallNodePool()
{
    static MemoryPool* const pool = [] {
        MemoryPool* created = NewObjectWithLabel<MemoryPool>(kMemPoolAlloc, false, "mempoolalloc", BlockSize,
                                                             kDelayedCallPoolBubbleSize, kMemPoolAlloc);
        RegisterStaticMemoryPool(created);
        return created;
    }();
    return *pool;
}

constexpr size_t kTimeIndexNodeSize = 4 * sizeof(void*) + sizeof(std::pair<const float, void*>);
}

DelayedCallManager::DelayedCallManager(MemLabelId label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_Times(TimeLess(), TimeIndex::allocator_type(GetDelayedCallNodePool<kTimeIndexNodeSize>(), kMemPoolAlloc))
    , m_NextIterator(nullptr)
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
    m_CallsOfObject.ShrinkAfterQuietFrames(frameCount);

    m_NextIterator = m_First;
    // Each call's object is looked up in the ID map, whose slots for objects made long before
    // are seldom in the cache: every kLookAhead calls, the slots of the kLookAhead after them
    // are asked for (at the start, of both runs). The walk starts from the next call each time,
    // as the callbacks may add and remove calls.
    constexpr int kLookAhead = 16;
    int untilLookAhead = 0;
    bool first = true;
    while (m_NextIterator != nullptr)
    {
        const iterator current = m_NextIterator;
        // Not yet due (or not a number): nothing later is due either.
        if (!(current->call.time <= now))
            break;
        if (--untilLookAhead <= 0)
        {
            iterator ahead = current;
            for (int k = 0; k < 2 * kLookAhead && ahead != nullptr && ahead->call.time <= now; ++k, ahead = ahead->next)
                if (first || k >= kLookAhead)
                    PrefetchInstanceID(ahead->call.objectInstanceID);
            untilLookAhead = kLookAhead;
            first = false;
        }
        m_NextIterator = current->next;

        DelayedCall call = current->call;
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

void DelayedCallManager::InsertCall(const DelayedCall& call)
{
    CallNode* node = static_cast<CallNode*>(GetDelayedCallNodePool<sizeof(CallNode)>().Allocate());
    node->call = call;
    // Calls mostly come in time order: one not before the last goes last without a search.
    // Otherwise it goes after the last call of the greatest time not later, else first.
    CallNode* after = nullptr;
    TimeIndex::iterator later = m_Times.end();
    if (m_Last != nullptr && !TimeLess()(call.time, m_Last->call.time))
        after = m_Last;
    else
    {
        later = m_Times.upper_bound(call.time);
        if (later != m_Times.begin())
            after = std::prev(later)->second;
    }
    node->previous = after;
    node->next = after != nullptr ? after->next : m_First;
    (node->next != nullptr ? node->next->previous : m_Last) = node;
    (after != nullptr ? after->next : m_First) = node;
    // The index names the new call as its time's last; the entry of the time before the later
    // one is the time of the call it follows.
    if (after != nullptr && SameTime(after->call.time, call.time))
        std::prev(later)->second = node;
    else
        m_Times.emplace_hint(later, call.time, node);
    m_CallsOfObject.Increment(call.objectInstanceID);
}

void DelayedCallManager::RemoveNoCleanup(iterator it)
{
    if (m_NextIterator == it)
        m_NextIterator = it->next;
    m_CallsOfObject.Decrement(it->call.objectInstanceID);
    // Only the last call of its time is named by the index.
    if (it->next == nullptr || !SameTime(it->next->call.time, it->call.time))
    {
        const TimeIndex::iterator entry = m_Times.find(it->call.time);
        if (it->previous != nullptr && SameTime(it->previous->call.time, it->call.time))
            entry->second = it->previous;
        else
            m_Times.erase(entry);
    }
    (it->previous != nullptr ? it->previous->next : m_First) = it->next;
    (it->next != nullptr ? it->next->previous : m_Last) = it->previous;
    GetDelayedCallNodePool<sizeof(CallNode)>().Deallocate(it);
}

void DelayedCallManager::RemoveCall(iterator it)
{
    const DelayedCall call = it->call;
    RemoveNoCleanup(it);
    if (call.cleanup != nullptr && call.userData != nullptr)
        call.cleanup(call.userData);
}

template <class Match>
void DelayedCallManager::RemoveMatchingCalls(Match match)
{
    // Cleanups run after the walk: one may cancel or schedule calls itself.
    DynamicArray<DelayedCall> removed(kMemBaseObjectTemp);
    for (iterator it = m_First; it != nullptr;)
    {
        const iterator current = it;
        it = it->next;
        if (!match(current->call))
            continue;
        removed.push_back(current->call);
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
    for (const CallNode* node = m_First; node != nullptr; node = node->next)
    {
        const DelayedCall& call = node->call;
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

DelayedCallManager::CallCounts::~CallCounts()
{
    if (m_Slots != nullptr)
        FreeWithLabel(m_Slots, kMemPoolAlloc);
}

const int* DelayedCallManager::CallCounts::Find(int instanceID) const
{
    if (m_Slots == nullptr)
        return nullptr;
    for (size_t i = HomeOf(instanceID);; i = (i + 1) & m_Mask)
    {
        const Slot& slot = m_Slots[i];
        if (slot.count == 0)
            return nullptr;
        if (slot.instanceID == instanceID)
            return &slot.count;
    }
}

void DelayedCallManager::CallCounts::Increment(int instanceID)
{
    // At most half full, so that a probe ends soon.
    if (2 * (m_Used + 1) > m_Mask + 1)
        Resize(m_Slots == nullptr ? kFirstSize : 2 * (m_Mask + 1));
    for (size_t i = HomeOf(instanceID);; i = (i + 1) & m_Mask)
    {
        Slot& slot = m_Slots[i];
        if (slot.count == 0)
        {
            slot.instanceID = instanceID;
            slot.count = 1;
            ++m_Used;
            return;
        }
        if (slot.instanceID == instanceID)
        {
            ++slot.count;
            return;
        }
    }
}

void DelayedCallManager::CallCounts::Decrement(int instanceID)
{
    if (m_Slots == nullptr)
        return;
    size_t i = HomeOf(instanceID);
    for (;; i = (i + 1) & m_Mask)
    {
        // An empty slot ends the run before its ID is read: it may hold a stale one.
        if (m_Slots[i].count == 0)
            return;
        if (m_Slots[i].instanceID == instanceID)
            break;
    }
    if (--m_Slots[i].count != 0)
        return;
    --m_Used;
    // Moves back each later entry of the run whose home is not between the hole and it, so that
    // every entry stays reachable from its home without passing an empty slot.
    for (size_t j = (i + 1) & m_Mask; m_Slots[j].count != 0; j = (j + 1) & m_Mask)
    {
        const size_t home = HomeOf(m_Slots[j].instanceID);
        const bool homeInHoleToHere = i <= j ? (home > i && home <= j) : (home > i || home <= j);
        if (homeInHoleToHere)
            continue;
        m_Slots[i] = m_Slots[j];
        m_Slots[j].count = 0;
        i = j;
    }
}

void DelayedCallManager::CallCounts::ShrinkAfterQuietFrames(int frameCount)
{
    // The count at each pass and at each growth stands for the window's peak: one a burst
    // schedules and cancels between two passes can be missed, and costs at most a regrowth a
    // window.
    if (m_Used > m_Peak)
        m_Peak = m_Used;
    // A clock reset (a smaller frame count) starts a new window.
    if (frameCount >= m_WindowStart && frameCount - m_WindowStart < kQuietFrames)
        return;
    if (m_Slots != nullptr && m_Mask + 1 > kFirstSize && 8 * m_Peak <= m_Mask + 1)
    {
        size_t size = kFirstSize;
        while (size < 4 * m_Peak)
            size *= 2;
        Resize(size);
    }
    m_WindowStart = frameCount;
    m_Peak = m_Used;
}

void DelayedCallManager::CallCounts::Resize(size_t size)
{
    if (m_Used > m_Peak)
        m_Peak = m_Used;
    Slot* const old = m_Slots;
    const size_t oldSize = old != nullptr ? m_Mask + 1 : 0;
    m_Slots = static_cast<Slot*>(MallocWithLabel(size * sizeof(Slot), alignof(Slot), kMemPoolAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    for (size_t i = 0; i < size; ++i)
        m_Slots[i].count = 0;
    m_Mask = size - 1;
    m_Shift = 64;
    for (size_t bits = size; bits > 1; bits >>= 1)
        --m_Shift;
    for (size_t i = 0; i < oldSize; ++i)
    {
        if (old[i].count == 0)
            continue;
        size_t at = HomeOf(old[i].instanceID);
        while (m_Slots[at].count != 0)
            at = (at + 1) & m_Mask;
        m_Slots[at] = old[i];
    }
    if (old != nullptr)
        FreeWithLabel(old, kMemPoolAlloc);
}
