#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(MonoBehaviour, false)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
// Due at once, at the next delayed-call point of the first, fixed or after-update kind.
constexpr float kStartCallDelay = -10.0f;
constexpr int kStartCallModes = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;

bool GameObjectIsActive(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive();
}
}

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    LockObjectIDMap();
    ReleaseMonoInstance();
    UnlockObjectIDMap();
}

bool MonoBehaviour::IsInstanceAlive(MonoObject* instance)
{
    return instance != nullptr && GetManagedObjectRecord(instance).cachedPtr != nullptr;
}

void MonoBehaviour::SetScript(int scriptInstanceID)
{
    if (scriptInstanceID == m_Script.GetInstanceID())
    {
        if (scriptInstanceID == 0)
            WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    m_Script.SetInstanceID(scriptInstanceID);
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        LeaveManager();
    RebuildMonoInstance();
    if (wasAdded)
        JoinManager();
}

void MonoBehaviour::ReleaseMonoInstance()
{
    if (MonoObject* instance = GetInstance())
    {
        SetManagedWrapperInstanceID(instance, 0);
        SetCachedScriptingObject(nullptr);
    }
    m_Methods = nullptr;
    ReleaseScriptCache(m_ScriptCache);
    m_ScriptCache = nullptr;
}

void MonoBehaviour::RebuildMonoInstance()
{
    ReleaseMonoInstance();
    MonoScript* script = m_Script;
    MonoScriptCache* cache = script != nullptr ? script->GetScriptCache() : nullptr;
    if (cache == nullptr)
    {
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    RetainScriptCache(cache);
    m_ScriptCache = cache;
    const char* message = nullptr;
    std::string subject = cache->className;
    switch (cache->scriptType)
    {
        case kScriptTypeMonoBehaviourDerived:
        case kScriptTypeScriptableObjectDerived:
            break;
        case kScriptTypeClassIsAbstract:
            message = "The class in script file named '%s' is abstract. Change script to be not abstract!";
            break;
        case kScriptTypeClassNotFound:
            message = "The class defined in script file named '%s' does not match the file name!";
            subject = script->GetName();
            break;
        case kScriptTypeNotDerived:
            message = "The class defined in the script file named '%s' is not derived from MonoBehaviour or ScriptableObject!";
            subject = script->GetName();
            break;
        case kScriptTypeNotInitialized:
            message = "The class in script file named '%s' is not yet initialized!";
            break;
        default:
            return;
    }
    if (message != nullptr)
    {
        ErrorStringObject(FormatString(message, subject.c_str()), GetInstanceID());
        return;
    }

    MonoObject* instance = NewManagedObject(cache->klass);
    if (instance == nullptr)
    {
        ErrorStringObject(FormatString("The script behaviour '%s' could not be instantiated!", cache->className.c_str()),
                          GetInstanceID());
        return;
    }
    AttachManagedWrapper(instance, this);
    // The class's own parameterless constructor; an exception leaves the instance in place.
    if (MonoMethod* constructor = mono_class_get_method_from_name(cache->klass, ".ctor", 0))
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(constructor, instance, nullptr, &exception);
        if (exception != nullptr)
            LogManagedException(exception, GetInstanceID(), "");
    }
    m_Methods = cache->methods.data();
}

ScriptingMethod* MonoBehaviour::FindMethod(const char* name) const
{
    if (m_Methods == nullptr)
        return nullptr;
    auto found = m_ScriptCache->methodMap.find(name);
    return found != m_ScriptCache->methodMap.end() ? found->second : nullptr;
}

std::string MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptClassName() : std::string();
}

std::string MonoBehaviour::GetScriptFullClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptFullClassName() : std::string();
}

MonoObject* MonoBehaviour::CallMethod(ScriptingMethod* method)
{
    ScriptingInvocationNoArgs invocation(method);
    invocation.target = GetInstance();
    invocation.logContext = this;
    return invocation.Invoke();
}

void MonoBehaviour::CallMethodAndStartCoroutine(ScriptingMethod* method)
{
    MonoObject* result = CallMethod(method);
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* enumerator = manager != nullptr ? manager->GetCommonClasses().iEnumerator : nullptr;
    if (result == nullptr || enumerator == nullptr || method->GetReturnClass() != enumerator)
        return;
    // The first step of the coroutine runs now; resuming it later belongs to the coroutine
    // scheduler.
    ScriptingMethod* moveNext = manager->GetMethodRegistry().GetMethod(mono_object_get_class(result), "MoveNext",
                                                                       kScriptingMethodInstanceOnly);
    if (moveNext == nullptr)
        return;
    ScriptingInvocationNoArgs step(moveNext);
    step.target = result;
    step.logContext = this;
    step.Invoke();
}

void MonoBehaviour::CallAwake()
{
    m_DidAwake = true;
    ScriptingMethod* awake = Method(kAwake);
    if (awake == nullptr)
        return;
    MonoObject* instance = GetInstance();
    ScriptingInvocationNoArgs invocation(awake);
    invocation.target = instance;
    invocation.logContext = this;
    invocation.Invoke();
    if (invocation.exception != nullptr && IsInstanceAlive(instance))
        SetEnabled(false);
}

void MonoBehaviour::Start()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    MonoObject* instance = GetInstance();
    if (ScriptingMethod* main = Method(kCoroutineMain))
    {
        CallMethodAndStartCoroutine(main);
        if (!IsInstanceAlive(instance))
            return;
    }
    if (ScriptingMethod* start = Method(kCoroutineStart))
        CallMethodAndStartCoroutine(start);
}

void MonoBehaviour::DelayedStartCall(Object* object, void*)
{
    static_cast<MonoBehaviour*>(object)->Start();
}

void MonoBehaviour::CallUpdateMethod(int methodIndex)
{
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    if (!m_DidStart)
    {
        Start();
        if (!IsInstanceAlive(instance))
            return;
    }
    ScriptingMethod* method = Method(methodIndex);
    if (method != nullptr && GameObjectIsActive(*this))
        CallMethod(method);
}

void MonoBehaviour::JoinManager()
{
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    if (Method(kCoroutineStart) != nullptr || Method(kCoroutineMain) != nullptr)
        ScheduleDelayedCall(&DelayedStartCall, PPtr<Object>(this), kStartCallDelay, nullptr, 0.0f, nullptr, kStartCallModes);
    MonoScript* script = m_Script;
    const int executionOrder = script != nullptr ? script->GetExecutionOrder() : 0;
    if (Method(kUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    if (Method(kFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    if (Method(kLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    if (!m_DidAwake)
    {
        CallAwake();
        if (!IsInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethod* onEnable = Method(kOnEnable); onEnable != nullptr && GameObjectIsActive(*this))
        CallMethod(onEnable);
}

void MonoBehaviour::LeaveManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    MonoObject* instance = GetInstance();
    if (instance == nullptr || !m_DidAwake)
        return;
    if (ScriptingMethod* onDisable = Method(kOnDisable))
        CallMethod(onDisable);
    if (!IsInstanceAlive(instance))
        return;
    if (ScriptingMethod* onDisableInternal = Method(kOnDisableINTERNAL))
        CallMethod(onDisableInternal);
    if (IsInstanceAlive(instance) && (Method(kCoroutineStart) != nullptr || Method(kCoroutineMain) != nullptr))
        GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &DelayedStartCall);
}

void MonoBehaviour::AwakeFromLoad(int awakeMode)
{
    if (GetInstance() == nullptr && m_Script.GetInstanceID() != 0)
        RebuildMonoInstance();
    MonoObject* instance = GetInstance();
    if (instance != nullptr && !(GetEnabled() && GameObjectIsActive(*this)) && !m_DidAwake &&
        (GameObjectIsActive(*this) || m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived))
    {
        CallAwake();
        if (!IsInstanceAlive(instance))
            return;
        if (m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived)
        {
            if (ScriptingMethod* onEnable = Method(kOnEnable))
                CallMethod(onEnable);
            if (!IsInstanceAlive(instance))
                return;
        }
    }
    Super::AwakeFromLoad(awakeMode);
}

const char* MonoBehaviour::GetName() const
{
    return GetGameObjectPtr() != nullptr ? Component::GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (GetGameObjectPtr() != nullptr)
        Component::SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

void MonoBehaviour::OnGameObjectDestroying()
{
    if (m_IsDestroying)
    {
        ErrorStringObject("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour",
                          GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    MonoObject* instance = GetInstance();
    if (instance == nullptr || !m_DidAwake)
        return;
    if (m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived)
    {
        if (ScriptingMethod* onDisable = Method(kOnDisable))
            CallMethod(onDisable);
        if (IsInstanceAlive(instance))
        {
            if (ScriptingMethod* onDisableInternal = Method(kOnDisableINTERNAL))
                CallMethod(onDisableInternal);
        }
    }
    if (IsInstanceAlive(instance))
    {
        if (ScriptingMethod* onDestroy = Method(kOnDestroy))
            CallMethod(onDestroy);
    }
}
