#include "Runtime/Mono/Coroutine.h"

#include <atomic>
#include <cstring>
#include <utility>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/Log.h"

namespace
{
constexpr int kNextFrameMode = kRunDynamicFrameRate | kWaitForNextFrame;

// The managed yield records' fields, right after the object header.
struct ManagedWaitForSeconds
{
    MonoObject header;
    float seconds;
};

struct ManagedCoroutine
{
    MonoObject header;
    Coroutine* nativeCoroutine;
};

// Handles finalized on the collector's thread wait here for the main thread, so that a record
// is never freed while the main thread steps it or the delayed-call manager holds it.
struct PendingWrapperReleases
{
    Mutex mutex;
    std::vector<Coroutine*> records;
};

PendingWrapperReleases& GetPendingWrapperReleases()
{
    static PendingWrapperReleases pending;
    return pending;
}

std::atomic<int> gLiveRecords{0};

CommonScriptingClasses& Common()
{
    return GetScriptingManager().GetCommonClasses();
}

bool IsInstanceOf(MonoClass* klass, MonoClass* base)
{
    return base != nullptr && mono_class_is_subclass_of(klass, base, 0);
}
}

void Coroutine::QueueResumption(Coroutine* coroutine, float delay, int mode)
{
    ++coroutine->refCount;
    ScheduleDelayedCall(&Coroutine::Continue, PPtr<Object>(coroutine->behaviour), delay, coroutine, 0.0f,
                        &Coroutine::Release, mode);
}

Coroutine::StepResult Coroutine::InvokeMoveNext(Coroutine* coroutine)
{
    ScriptingInvocationNoArgs invocation(coroutine->moveNext);
    invocation.target = coroutine->enumerator;
    invocation.logContext = coroutine->behaviour;
    const bool more = invocation.InvokeBool();
    if (invocation.exception != nullptr)
        return kStepRaised;
    return more ? kStepHasMore : kStepFinished;
}

void Coroutine::Run(Coroutine* coroutine)
{
    // Steps that follow at once (a finished coroutine yielded, a waiter whose coroutine ended)
    // loop here: scripts decide how many there are. A waiter comes with the hold it took when
    // it started waiting, released once its steps are done.
    bool holdsWaitHold = false;
    while (coroutine != nullptr)
    {
        ++coroutine->refCount;
        const StepResult result = InvokeMoveNext(coroutine);
        const int holds = coroutine->refCount;
        Release(coroutine);
        // The step's hold was the last one: the record is gone (a waiter still has its own).
        if (holds == 1)
            return;
        Coroutine* next = nullptr;
        bool nextHoldsWaitHold = false;
        if (result == kStepHasMore)
        {
            if (coroutine->behaviour != nullptr && ProcessCurrent(coroutine))
                next = coroutine;
        }
        else if (result == kStepFinished && coroutine->waiter != nullptr)
        {
            Coroutine* waiter = coroutine->waiter;
            waiter->awaited = nullptr;
            coroutine->waiter = nullptr;
            if (waiter->behaviour != nullptr)
            {
                next = waiter;
                nextHoldsWaitHold = true;
            }
            else
                Release(waiter);
        }
        if (next != coroutine)
        {
            if (holdsWaitHold)
                Release(coroutine);
            holdsWaitHold = nextHoldsWaitHold;
        }
        coroutine = next;
    }
}

void Coroutine::Continue(Object* object, void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (object == nullptr || static_cast<Object*>(coroutine->behaviour) != object)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    Run(coroutine);
}

bool Coroutine::ProcessCurrent(Coroutine* coroutine)
{
    ScriptingInvocationNoArgs invocation(coroutine->getCurrent);
    invocation.target = coroutine->enumerator;
    invocation.logContext = coroutine->behaviour;
    MonoObject* current = invocation.Invoke();
    // Current is script code too: it may have stopped the coroutine.
    if (invocation.exception != nullptr || coroutine->behaviour == nullptr)
        return false;
    if (current != nullptr)
        return HandleYield(coroutine, current);
    QueueResumption(coroutine, 0.0f, kNextFrameMode);
    return false;
}

bool Coroutine::HandleYield(Coroutine* coroutine, MonoObject* value)
{
    const CommonScriptingClasses& common = Common();
    MonoClass* klass = mono_object_get_class(value);
    if (IsInstanceOf(klass, common.waitForSeconds))
    {
        QueueResumption(coroutine, reinterpret_cast<ManagedWaitForSeconds*>(value)->seconds, kNextFrameMode);
        return false;
    }
    if (IsInstanceOf(klass, common.waitForFixedUpdate))
    {
        QueueResumption(coroutine, 0.0f, kRunFixedFrameRate);
        return false;
    }
    if (IsInstanceOf(klass, common.waitForEndOfFrame))
    {
        QueueResumption(coroutine, 0.0f, kEndOfFrame);
        return false;
    }
    if (IsInstanceOf(klass, common.coroutine))
    {
        Coroutine* awaited = ManagedCoroutineToNative(value);
        // Nothing to wait for: the coroutine goes on at once.
        if (awaited == nullptr || awaited->finished)
            return true;
        if (awaited->waiter != nullptr)
        {
            LogMessage("Another coroutine is already waiting for this coroutine!\n"
                       "Currently only one coroutine can wait for another coroutine!",
                       0, "", __LINE__, kLogPlain, coroutine->behaviour->GetInstanceID(), 0);
            return false;
        }
        ++coroutine->refCount;
        awaited->waiter = coroutine;
        coroutine->awaited = awaited;
        return false;
    }
    if (common.www != nullptr && IsInstanceOf(klass, common.www))
    {
        // A disposed request resumes nothing; say so, or the coroutine stops without a word.
        WWW* request = *reinterpret_cast<WWW**>(reinterpret_cast<char*>(value) + sizeof(MonoObject));
        if (request == nullptr)
        {
            ErrorStringObject("A coroutine yielded a WWW that has already been disposed; the coroutine will not be resumed.",
                              coroutine->behaviour->GetInstanceID());
            return false;
        }
        ++coroutine->refCount;
        WWW::SetCoroutineCallback(request, &Coroutine::Continue, coroutine->behaviour, coroutine, &Coroutine::Release);
        return false;
    }
    if (IsInstanceOf(klass, common.asyncOperation))
    {
        AsyncOperation* operation = ManagedAsyncOperationToNative(value);
        if (operation != nullptr)
        {
            if (operation->IsDone())
            {
                QueueResumption(coroutine, 0.0f, kNextFrameMode);
                return false;
            }
            if (operation->HasCoroutineCallback())
            {
                ErrorString("This asynchronous operation is already being yielded from another coroutine. "
                            "An asynchronous operation can only be yielded once.");
                QueueResumption(coroutine, 0.0f, kNextFrameMode);
                return false;
            }
            ++coroutine->refCount;
            operation->SetCoroutineCallback(&Coroutine::Continue, coroutine->behaviour, coroutine, &Coroutine::Release);
            // An operation awaited before has called back already; only its reference is left.
            if (coroutine->awaitedOperation != nullptr)
                coroutine->awaitedOperation->Release();
            coroutine->awaitedOperation = operation;
            operation->Retain();
            return false;
        }
    }
    QueueResumption(coroutine, 0.0f, kNextFrameMode);
    return false;
}

Coroutine* Coroutine::Create(MonoBehaviour* behaviour, MonoObject* enumerator, ScriptingMethod* startMethod)
{
    const CommonScriptingClasses& common = Common();
    if (common.iEnumeratorMoveNext == nullptr || common.iEnumeratorGetCurrent == nullptr ||
        !mono_class_is_subclass_of(mono_object_get_class(enumerator), common.iEnumerator, 1))
        return nullptr;
    MonoMethod* moveNext = mono_object_get_virtual_method(enumerator, common.iEnumeratorMoveNext);
    MonoMethod* getCurrent = mono_object_get_virtual_method(enumerator, common.iEnumeratorGetCurrent);
    if (moveNext == nullptr || getCurrent == nullptr)
        return nullptr;
    ScriptingMethodRegistry& registry = GetScriptingManager().GetMethodRegistry();
    Coroutine* coroutine = new Coroutine;
    ++gLiveRecords;
    coroutine->enumerator = enumerator;
    coroutine->gcHandle = CreatePinnedGCHandle(enumerator);
    coroutine->startMethod = startMethod;
    coroutine->moveNext = registry.GetMethodForRuntimeMethod(moveNext);
    coroutine->getCurrent = registry.GetMethodForRuntimeMethod(getCurrent);
    coroutine->behaviour = behaviour;
    coroutine->refCount = 1;
    return coroutine;
}

void Coroutine::Release(void* userData)
{
    Coroutine* coroutine = static_cast<Coroutine*>(userData);
    if (--coroutine->refCount > 0)
        return;
    coroutine->finished = true;
    if (Coroutine* waiter = coroutine->waiter)
    {
        coroutine->waiter = nullptr;
        waiter->awaited = nullptr;
        Release(waiter);
    }
    if (coroutine->awaited != nullptr)
    {
        coroutine->awaited->waiter = nullptr;
        coroutine->awaited = nullptr;
    }
    coroutine->listNode.RemoveFromList();
    if (AsyncOperation* operation = coroutine->awaitedOperation)
    {
        // Detached without its cleanup: that cleanup is this release.
        coroutine->awaitedOperation = nullptr;
        if (operation->HasCoroutineCallback())
            operation->SetCoroutineCallback(nullptr, nullptr, nullptr, nullptr);
        operation->Release();
    }
    if (coroutine->gcHandle != 0)
    {
        FreeGCHandle(coroutine->gcHandle);
        coroutine->gcHandle = 0;
    }
    coroutine->enumerator = nullptr;
    if (!coroutine->heldByWrapper)
        Delete(coroutine);
}

int Coroutine::MatchesMethodName(void* userData, void* name)
{
    const Coroutine* coroutine = static_cast<const Coroutine*>(userData);
    return coroutine->startMethod != nullptr &&
           std::strcmp(coroutine->startMethod->GetName(), static_cast<const char*>(name)) == 0;
}

void Coroutine::ReleaseFromWrapper(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return;
    PendingWrapperReleases& pending = GetPendingWrapperReleases();
    pending.mutex.Lock();
    pending.records.push_back(coroutine);
    pending.mutex.Unlock();
}

void Coroutine::ProcessPendingWrapperReleases()
{
    PendingWrapperReleases& pending = GetPendingWrapperReleases();
    std::vector<Coroutine*> records;
    pending.mutex.Lock();
    records.swap(pending.records);
    pending.mutex.Unlock();
    for (Coroutine* coroutine : records)
        ReleaseHeldByWrapper(coroutine);
}

void Coroutine::ReleaseHeldByWrapper(Coroutine* coroutine)
{
    if (!coroutine->heldByWrapper)
        return;
    if (coroutine->refCount > 0)
    {
        coroutine->heldByWrapper = 0;
        return;
    }
    if (coroutine->listNode.IsInList())
    {
        ErrorString("coroutine->IsInList()");
        coroutine->listNode.RemoveFromList();
    }
    Delete(coroutine);
}

int Coroutine::GetLiveRecordCount()
{
    return gLiveRecords.load();
}

void Coroutine::Delete(Coroutine* coroutine)
{
    delete coroutine;
    --gLiveRecords;
}

namespace
{
// A handle never finalized (the scripting runtime is never shut down) ends its hold when the
// runtime is cleaned up, on the main thread, with the holds its finalized neighbours queued.
void ReleaseHoldAtCleanup(void* managed)
{
    Coroutine*& held = reinterpret_cast<ManagedCoroutine*>(managed)->nativeCoroutine;
    Coroutine::ReleaseFromWrapper(std::exchange(held, nullptr));
    Coroutine::ProcessPendingWrapperReleases();
}
}

MonoObject* CreateManagedCoroutine(Coroutine* coroutine)
{
    if (coroutine == nullptr)
        return nullptr;
    MonoObject* managed = NewManagedObject(Common().coroutine);
    if (managed == nullptr)
        return nullptr;
    coroutine->heldByWrapper = 1;
    reinterpret_cast<ManagedCoroutine*>(managed)->nativeCoroutine = coroutine;
    // Boehm's collector does not move objects: the handle keeps its address.
    RegisterManagedOwnedValue(managed, &ReleaseHoldAtCleanup);
    return managed;
}

Coroutine* ManagedCoroutineToNative(MonoObject* managed)
{
    return managed != nullptr ? reinterpret_cast<ManagedCoroutine*>(managed)->nativeCoroutine : nullptr;
}

void ReleaseManagedCoroutine(MonoObject* managed)
{
    // Ended at the runtime's clean-up already.
    if (managed == nullptr || !UnregisterManagedOwnedValue(managed))
        return;
    Coroutine*& held = reinterpret_cast<ManagedCoroutine*>(managed)->nativeCoroutine;
    Coroutine::ReleaseFromWrapper(std::exchange(held, nullptr));
}
