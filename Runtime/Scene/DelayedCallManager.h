#pragma once

#include <cstdint>
#include <map>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/MemoryPoolAllocator.h"
#include "Runtime/Serialize/PPtr.h"

using DelayedCallback = void (*)(Object* object, void* userData);
using CleanupUserData = void (*)(void* userData);
// Decides for one queued call (its user data) against the caller's argument.
using ShouldCancelCall = int (*)(void* userData, void* argument);

// The kinds of calls, as bits of a call's mode and of the mask of an Update pass.
enum DelayedCallMode
{
    kRunFixedFrameRate = 1,       // inside each fixed step, after the physics step
    kRunDynamicFrameRate = 2,     // after the update behaviours and again after the late ones
    kRunStartupFrame = 4,         // once per frame, before the fixed steps
    kWaitForNextFrame = 8,        // not before the next frame
    kAfterLoadingCompleted = 16,  // at the end of loading a level
    kEndOfFrame = 32              // after rendering a frame that is rendered
};

// The engine's single timer (manager slot 9): callbacks for objects after a delay, once or
// repeatedly, run only at the points of the frame their mode names. Calls due at the same time
// run in scheduling order; a call scheduled during a pass never runs in that pass.
class DelayedCallManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(DelayedCallManager, GlobalGameManager, 98)

public:
    DelayedCallManager(MemLabelId label, ObjectCreationMode mode);
    // Cleans up every pending call.
    ~DelayedCallManager() override;

    // Runs the due calls whose mode shares a bit with the mask.
    virtual void Update(int mask);

    // Removes the object's calls with that callback that the predicate (when given) answers with
    // exactly 1; each removal cleans up its user data.
    void CancelCalls(PPtr<Object> object, DelayedCallback callback, ShouldCancelCall predicate = nullptr, void* argument = nullptr);
    void CancelCallsWithEitherCallback(PPtr<Object> object, DelayedCallback callbackA, DelayedCallback callbackB);
    // Whether the object has a call with that callback that the predicate (when given) accepts.
    bool HasDelayedCall(PPtr<Object> object, DelayedCallback callback, ShouldCancelCall predicate = nullptr, void* argument = nullptr) const;
    // Cleans up every call (running none) and empties the queue.
    void ClearAll();

private:
    friend void ScheduleDelayedCall(DelayedCallback, PPtr<Object>, float, void*, float, CleanupUserData, int);

    struct DelayedCall
    {
        float time;
        int frame;             // -1, or the first frame count in which the call may run
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallback callback;
        CleanupUserData cleanup;
        int objectInstanceID;
        int mode;
        int stamp;             // the pass stamp when the call was scheduled
    };

    // Orders not-a-number times after every other time, so that they never come due.
    struct TimeLess
    {
        bool operator()(float a, float b) const { return a < b || (b != b && a == a); }
    };
    static bool SameTime(float a, float b) { return !TimeLess()(a, b) && !TimeLess()(b, a); }

    // The queue is a list in time order (equal times in scheduling order), its nodes from a pool.
    struct CallNode
    {
        DelayedCall call;
        CallNode* previous;
        CallNode* next;
    };
    // Each time the queue holds, with its last call: a new call of a time the queue already ends
    // with (the starts of a frame's new behaviours, a frame's destructions) goes last with no
    // search, and a call of any other time after the last call of the greatest time not later.
    using TimeIndex = std::map<float, CallNode*, TimeLess, MemoryPoolAllocator<std::pair<const float, CallNode*>>>;
    using iterator = CallNode*;

    void InsertCall(const DelayedCall& call);
    // Whether the queue holds a call for the object: destroying or disabling one of many objects
    // without calls then walks no queue.
    bool HasCallsOf(int instanceID) const { return m_CallsOfObject.Find(instanceID) != nullptr; }
    // Keeps the next iterator valid; cleans up the user data.
    void RemoveCall(iterator it);
    void RemoveNoCleanup(iterator it);
    // Unlinks every call that match accepts, then cleans up their user data.
    template <class Match>
    void RemoveMatchingCalls(Match match);

    // The number of queued calls of each object that has any: an open table of instance IDs
    // probed in line, a removal moving back the entries after it (no tombstones to probe past
    // when an object's start call leaves and its destruction comes in).
    class CallCounts
    {
    public:
        CallCounts() = default;
        CallCounts(const CallCounts&) = delete;
        CallCounts& operator=(const CallCounts&) = delete;
        ~CallCounts();
        const int* Find(int instanceID) const;
        void Increment(int instanceID);
        // An object without a count is left as it is.
        void Decrement(int instanceID);
        // Called every pass with the frame count: once a window of frames has held at most an
        // eighth of the slots at its fullest, the table shrinks to hold that peak a quarter full
        // (a burst's 32,768 slots are not kept for good). Growth is at half full, so a load that
        // keeps coming back, every frame or every few, keeps its table.
        void ShrinkAfterQuietFrames(int frameCount);

    private:
        struct Slot
        {
            int instanceID;
            int count;  // 0: an empty slot
        };
        // The top bits of a multiplicative hash: instance IDs step evenly, which low bits cluster.
        size_t HomeOf(int instanceID) const
        {
            return static_cast<size_t>((static_cast<uint64_t>(static_cast<uint32_t>(instanceID)) * 0x9E3779B97F4A7C15ull) >> m_Shift);
        }
        static constexpr size_t kFirstSize = 64;
        static constexpr int kQuietFrames = 256;
        void Resize(size_t size);
        Slot* m_Slots = nullptr;
        size_t m_Mask = 0;  // slots less one, a power of two less one; 0 before the first
        size_t m_Used = 0;
        size_t m_Peak = 0;  // the most used at a pass or a growth since the window began
        int m_WindowStart = 0;
        int m_Shift = 64;   // a hash's top bits pick the home slot
    };

    CallNode* m_First = nullptr;
    CallNode* m_Last = nullptr;
    TimeIndex m_Times;
    CallCounts m_CallsOfObject;
    iterator m_NextIterator;
    int m_Stamp = 0;
};

// The manager in slot 9.
DelayedCallManager& GetDelayedCallManager();

// Runs on the main thread at the start of every pass, before any call: the scripting layer
// finishes there what other threads queued for it. One hook; null removes it.
using DelayedCallPassPrologue = void (*)();
void SetDelayedCallPassPrologue(DelayedCallPassPrologue prologue);

// Queues callback(object, userData) after delay seconds (0 or less: due at once) on the time
// manager's clock. A repeat rate other than 0 makes the call repeat with that period. A call
// for no object, or for one that is gone, is dropped at its first due pass with its cleanup.
void ScheduleDelayedCall(DelayedCallback callback, PPtr<Object> object, float delay, void* userData = nullptr,
                         float repeatRate = 0.0f, CleanupUserData cleanup = nullptr, int mode = kRunDynamicFrameRate | kRunFixedFrameRate);
