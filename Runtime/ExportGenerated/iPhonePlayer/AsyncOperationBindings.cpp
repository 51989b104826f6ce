// Internal calls of KorvaEngine.AsyncOperation.
#include "Runtime/ExportGenerated/iPhonePlayer/AsyncOperationBindings.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/ManagedOwnedValues.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
// The managed AsyncOperation's only field: the native operation.
struct ManagedAsyncOperation
{
    MonoObject header;
    AsyncOperation* native;
};

AsyncOperation* Self(MonoObject* self)
{
    AsyncOperation* operation = ManagedAsyncOperationToNative(self);
    if (operation == nullptr)
        RaiseBareNullReferenceException();
    return operation;
}

// The wrapper's reference: the reference count is atomic, and the operation outlives it wherever
// else it is still in use (the queue and a waiting coroutine hold their own).
void ReleaseWrapperReference(void* self)
{
    ManagedAsyncOperation* wrapper = static_cast<ManagedAsyncOperation*>(self);
    if (wrapper->native == nullptr)
        return;
    wrapper->native->Release();
    wrapper->native = nullptr;
}

// From the finalizer; a wrapper still alive when the runtime is cleaned up (never finalized) has
// its reference released then instead, and nothing here after that.
void AsyncOperation_CUSTOM_InternalDestroy(MonoObject* self)
{
    if (UnregisterManagedOwnedValue(self))
        ReleaseWrapperReference(self);
}

mono_bool AsyncOperation_Get_Custom_PropIsDone(MonoObject* self)
{
    return Self(self)->IsDone() ? 1 : 0;
}

float AsyncOperation_Get_Custom_PropProgress(MonoObject* self)
{
    return Self(self)->GetProgress();
}

int AsyncOperation_Get_Custom_PropPriority(MonoObject* self)
{
    return Self(self)->GetPriority();
}

void AsyncOperation_Set_Custom_PropPriority(MonoObject* self, int priority)
{
    AsyncOperation* operation = Self(self);
    if (priority < 0)
    {
        ErrorString("Priority can't be set to negative value");
        priority = 0;
    }
    operation->SetPriority(priority);
}

mono_bool AsyncOperation_Get_Custom_PropAllowSceneActivation(MonoObject* self)
{
    return Self(self)->GetAllowSceneActivation() ? 1 : 0;
}

void AsyncOperation_Set_Custom_PropAllowSceneActivation(MonoObject* self, mono_bool allow)
{
    Self(self)->SetAllowSceneActivation(allow != 0);
}
}

AsyncOperation* ManagedAsyncOperationToNative(MonoObject* wrapper)
{
    return reinterpret_cast<ManagedAsyncOperation*>(wrapper)->native;
}

MonoObject* CreateManagedAsyncOperation(AsyncOperation* operation, MonoClass* derivedClass)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    MonoClass* klass = derivedClass;
    if (klass == nullptr)
        klass = scripting != nullptr ? scripting->GetCommonClasses().asyncOperation : nullptr;
    MonoObject* wrapper = klass != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (wrapper == nullptr)
    {
        ErrorString(FormatString("The scripting runtime has no KorvaEngine.%s class",
                                 derivedClass != nullptr ? mono_class_get_name(derivedClass) : "AsyncOperation"));
        operation->Release();
        return nullptr;
    }
    reinterpret_cast<ManagedAsyncOperation*>(wrapper)->native = operation;
    // Boehm's collector does not move objects: the wrapper keeps its address.
    RegisterManagedOwnedValue(wrapper, &ReleaseWrapperReference);
    return wrapper;
}

void RegisterAsyncOperationInternalCalls()
{
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.AsyncOperation::InternalDestroy", AsyncOperation_CUSTOM_InternalDestroy),
        KORVA_ICALL("KorvaEngine.AsyncOperation::get_isDone", AsyncOperation_Get_Custom_PropIsDone),
        KORVA_ICALL("KorvaEngine.AsyncOperation::get_progress", AsyncOperation_Get_Custom_PropProgress),
        KORVA_ICALL("KorvaEngine.AsyncOperation::get_priority", AsyncOperation_Get_Custom_PropPriority),
        KORVA_ICALL("KorvaEngine.AsyncOperation::set_priority", AsyncOperation_Set_Custom_PropPriority),
        KORVA_ICALL("KorvaEngine.AsyncOperation::get_allowSceneActivation", AsyncOperation_Get_Custom_PropAllowSceneActivation),
        KORVA_ICALL("KorvaEngine.AsyncOperation::set_allowSceneActivation", AsyncOperation_Set_Custom_PropAllowSceneActivation),
    };
    RegisterInternalCalls(entries);
}
