// Internal calls of KorvaEngine.MonoBehaviour and KorvaEngine.Coroutine.
#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"

namespace
{
// Raising a managed exception skips native destructors: every raise comes before a string is
// converted (the object of a call is evaluated before its arguments).
MonoBehaviour* Self(MonoObject* self)
{
    // Raises instead of returning null, so the callers below use the result without a check of
    // their own.
    return ManagedWrapperToNativeOrThrow<MonoBehaviour>(self);
}

// Registered so that constructing the managed object finds its internal call; the body touches
// neither its argument nor any native state.
void MonoBehaviour_CUSTOM_ctor(MonoObject*)
{
}

// A method name a script passes; null is refused as the runtime refuses a null reference.
std::string MethodName(MonoString* methodName)
{
    if (methodName == nullptr)
        RaiseNullReferenceException("(null)");
    return ManagedStringToUtf8(methodName);
}

void MonoBehaviour_CUSTOM_Invoke(MonoObject* self, MonoString* methodName, float time)
{
    // The object is resolved before the name, so when both are unusable the script hears about the
    // object and MethodName never runs.
    MonoBehaviour* behaviour = Self(self);
    // The temporary string lives to the end of this statement, so the c_str pointer holds during
    // the call but not after it. The last argument is the repeat rate: 0 here stands for a call
    // that does not repeat, while InvokeRepeating passes the script's rate in the same place.
    behaviour->InvokeDelayed(MethodName(methodName).c_str(), time, 0.0f);
}

void MonoBehaviour_CUSTOM_InvokeRepeating(MonoObject* self, MonoString* methodName, float time, float repeatRate)
{
    MonoBehaviour* behaviour = Self(self);
    // The rate is judged before the name, so a call with a bad rate and a null name reports the
    // rate. Nothing has been queued yet when this raises.
    if (!MonoBehaviour::IsValidInvokeRepeatRate(repeatRate))
        RaiseKorvaException("Invoke repeat rate has to be larger than 0.00001F)");
    behaviour->InvokeDelayed(MethodName(methodName).c_str(), time, repeatRate);
}

void MonoBehaviour_CUSTOM_CancelInvoke(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self(self);
    behaviour->CancelInvoke(MethodName(methodName).c_str());
}

void MonoBehaviour_CUSTOM_Internal_CancelInvokeAll(MonoObject* self)
{
    Self(self)->CancelAllInvokes();
}

mono_bool MonoBehaviour_CUSTOM_IsInvoking(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self(self);
    // The lookup goes by method name alone; Internal_IsInvokingAll answers for the behaviour as a
    // whole.
    return behaviour->IsInvoking(MethodName(methodName).c_str()) ? 1 : 0;
}

mono_bool MonoBehaviour_CUSTOM_Internal_IsInvokingAll(MonoObject* self)
{
    return Self(self)->IsInvokingAny() ? 1 : 0;
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine_Auto(MonoObject* self, MonoObject* routine)
{
    // Here the argument is tested before the object, unlike in the calls that take a name: a null
    // routine is reported even if the behaviour is unusable too.
    if (routine == nullptr)
        RaiseNullReferenceException("(null)");
    return Self(self)->StartCoroutine_Auto(routine);
}

MonoObject* MonoBehaviour_CUSTOM_StartCoroutine(MonoObject* self, MonoString* methodName, MonoObject* value)
{
    MonoBehaviour* behaviour = Self(self);
    // The named copy keeps the text alive for the whole call. The value goes on as it came, null
    // included, with no test here.
    const std::string name = MethodName(methodName);
    return behaviour->StartCoroutineManaged(name.c_str(), value);
}

void MonoBehaviour_CUSTOM_StopCoroutine(MonoObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = Self(self);
    behaviour->StopCoroutine(MethodName(methodName).c_str());
}

void MonoBehaviour_CUSTOM_StopAllCoroutines(MonoObject* self)
{
    Self(self)->StopAllCoroutines();
}

mono_bool MonoBehaviour_Get_Custom_PropUseGUILayout(MonoObject* self)
{
    return Self(self)->GetUseGUILayout() ? 1 : 0;
}

void MonoBehaviour_Set_Custom_PropUseGUILayout(MonoObject* self, mono_bool value)
{
    // Any nonzero mono_bool counts as true.
    Self(self)->SetUseGUILayout(value != 0);
}

// Runs on the collector's finalizer thread.
void Coroutine_CUSTOM_ReleaseCoroutine(MonoObject* self)
{
    // The wrapper is passed on as it is, without Self: a Coroutine is not a MonoBehaviour, and a
    // raise would have no script to reach on this thread.
    ReleaseManagedCoroutine(self);
}
}

void RegisterMonoBehaviourInternalCalls()
{
    // The table is local, so RegisterInternalCalls has to take what it needs before this function
    // returns; the names are string literals and outlive it.
    const InternalCall entries[] = {
        KORVA_ICALL("KorvaEngine.MonoBehaviour::.ctor", MonoBehaviour_CUSTOM_ctor),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::Invoke", MonoBehaviour_CUSTOM_Invoke),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::InvokeRepeating", MonoBehaviour_CUSTOM_InvokeRepeating),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::CancelInvoke", MonoBehaviour_CUSTOM_CancelInvoke),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::Internal_CancelInvokeAll", MonoBehaviour_CUSTOM_Internal_CancelInvokeAll),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::IsInvoking", MonoBehaviour_CUSTOM_IsInvoking),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::Internal_IsInvokingAll", MonoBehaviour_CUSTOM_Internal_IsInvokingAll),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::StartCoroutine_Auto", MonoBehaviour_CUSTOM_StartCoroutine_Auto),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::StartCoroutine", MonoBehaviour_CUSTOM_StartCoroutine),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::StopCoroutine", MonoBehaviour_CUSTOM_StopCoroutine),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::StopAllCoroutines", MonoBehaviour_CUSTOM_StopAllCoroutines),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::get_useGUILayout", MonoBehaviour_Get_Custom_PropUseGUILayout),
        KORVA_ICALL("KorvaEngine.MonoBehaviour::set_useGUILayout", MonoBehaviour_Set_Custom_PropUseGUILayout),
        KORVA_ICALL("KorvaEngine.Coroutine::ReleaseCoroutine", Coroutine_CUSTOM_ReleaseCoroutine),
    };
    RegisterInternalCalls(entries);
    // Handles finalized since the last pass give their records back on the main thread.
    SetDelayedCallPassPrologue(&Coroutine::ProcessPendingWrapperReleases);
}
