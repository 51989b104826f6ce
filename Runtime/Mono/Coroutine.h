#pragma once
// A script's coroutine: a managed enumerator owned by one behaviour and stepped by the engine.
// Each step calls MoveNext and reads Current; the yielded value decides which delayed call,
// completion callback or other coroutine resumes it. Holds (refCount) keep the record alive:
// the starter's during the first step, the running step's, and one per pending resumption.
#include <cstdint>

#include <mono/metadata/object.h>

#include "Runtime/BaseClasses/IntrusiveList.h"

class AsyncOperation;
class MonoBehaviour;
class Object;
struct ScriptingMethod;

struct Coroutine
{
    ListNode<Coroutine> listNode{this};    // in the owner's coroutine list
    MonoObject* enumerator = nullptr;
    uint32_t gcHandle = 0;                  // pinned handle on the enumerator; 0 once released
    ScriptingMethod* startMethod = nullptr; // the method that made the enumerator; null when started from one
    ScriptingMethod* moveNext = nullptr;    // the enumerator class's own implementations
    ScriptingMethod* getCurrent = nullptr;
    MonoBehaviour* behaviour = nullptr;     // the owner; cleared when stopped
    int32_t refCount = 0;
    int32_t heldByWrapper = 0;              // a managed KorvaEngine.Coroutine refers to the record
    bool finished = false;                  // the last hold was released
    Coroutine* waiter = nullptr;            // the one coroutine waiting for this one
    Coroutine* awaited = nullptr;           // the coroutine this one waits for
    AsyncOperation* awaitedOperation = nullptr;  // one reference held

    // A record with the creation hold for an enumerator of the behaviour; null when the
    // enumerator's class lacks MoveNext or Current. Nothing runs yet.
    static Coroutine* Create(MonoBehaviour* behaviour, MonoObject* enumerator, ScriptingMethod* startMethod);

    // The callback of every resumption: steps the record when object still owns it.
    static void Continue(Object* object, void* userData);
    // The cleanup of every resumption: drops one hold; the last one ends the coroutine and frees
    // the record unless a managed handle still refers to it.
    static void Release(void* userData);
    // One step now.
    static void Run(Coroutine* coroutine);
    // True when the coroutine was started by a method of exactly that name.
    static int MatchesMethodName(void* userData, void* name);

    // Called by the managed handle's finalizer, from any thread: the record is queued and
    // released on the main thread by ProcessPendingWrapperReleases.
    static void ReleaseFromWrapper(Coroutine* coroutine);
    // Main thread: ends the handles' holds queued since the last call.
    static void ProcessPendingWrapperReleases();
    // Records not freed yet (queued releases included).
    static int GetLiveRecordCount();

private:
    enum StepResult
    {
        kStepHasMore,
        kStepFinished,
        kStepRaised
    };
    static StepResult InvokeMoveNext(Coroutine* coroutine);
    // Reads Current and arranges the resumption; true when the coroutine is to step again at once.
    static bool ProcessCurrent(Coroutine* coroutine);
    static bool HandleYield(Coroutine* coroutine, MonoObject* value);
    // Adds a hold and queues Continue with that delay and mode.
    static void QueueResumption(Coroutine* coroutine, float delay, int mode);
    static void ReleaseHeldByWrapper(Coroutine* coroutine);
    static void Delete(Coroutine* coroutine);
};

// A managed KorvaEngine.Coroutine for the record (null for null); the record then stays until
// that object is finalized.
MonoObject* CreateManagedCoroutine(Coroutine* coroutine);
// The record a managed KorvaEngine.Coroutine refers to (null for null).
Coroutine* ManagedCoroutineToNative(MonoObject* managed);
// The managed handle's finalizer, from any thread: takes the record out of the handle (so a
// second release of the same handle finds none) and queues its release.
void ReleaseManagedCoroutine(MonoObject* managed);
