/*
 * Ties an engine behaviour to its managed script instance: it builds the instance, links it into
 * the update, render and GUI lists for the messages its class implements, and calls those methods.
 * Setting a script leads to RebuildMonoInstance, which retains the shared script cache and takes
 * the method table from it; joining the managers then queues Start and runs Awake and OnEnable. A
 * script call may destroy the behaviour, so methods take the instance pointer first and ask
 * IsInstanceAlive before touching members again. Coroutine resumptions and delayed invokes are
 * queued under this object, which is how they are cancelled.
 */
#include "Runtime/Mono/MonoBehaviour.h"

#include <cmath>
#include <cstring>
#include <limits>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include "Platform/AudioKit/KitDSP.h"
#include "PlatformDependent/CommonWebPlugin/WWW.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Math/SaturatingCast.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/ExportGenerated/iPhonePlayer/PhysicsBindings.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Scene/BehaviourManager.h"
#include "Runtime/Scene/DelayedCallManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(MonoBehaviour, false)
IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
// Due at once, at the next delayed-call point of the first, fixed or after-update kind.
constexpr float kStartCallDelay = -10.0f;
// The start call may run at a startup-frame point as well; InvokeDelayed leaves that bit out, so
// delayed invokes wait for a fixed or dynamic frame.
constexpr int kStartCallModes = kRunFixedFrameRate | kRunDynamicFrameRate | kRunStartupFrame;

// The deactivation that keeps coroutines running.
constexpr int kDeactivateKeepingCoroutines = 1;

// The counterpart of the new char[] in InvokeDelayed, hence the array form of delete.
void FreeInvokeName(void* name)
{
    delete[] static_cast<char*>(name);
}

// The match is exact and case-sensitive: "fire" does not cancel or find an invoke of "Fire".
int InvokeNameEquals(void* name, void* wanted)
{
    return std::strcmp(static_cast<const char*>(name), static_cast<const char*>(wanted)) == 0 ? 1 : 0;
}

// Asked before every message: inline, the owner read straight where it is resolved already.
[[gnu::always_inline]] inline bool GameObjectIsActive(const Component& component)
{
    GameObject* gameObject = GameObject::OwnerIfResolved(component);
    if (gameObject == nullptr) [[unlikely]]
        gameObject = component.GetGameObjectPtr();
    // No game object counts as inactive. That is the normal answer for a ScriptableObject, and
    // AwakeFromLoad relies on it to tell the cases apart.
    return gameObject != nullptr && gameObject->IsActive();
}
}

MonoBehaviour::MonoBehaviour(MemLabelId label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_UpdateNode(this), m_FixedUpdateNode(this), m_LateUpdateNode(this), m_RenderObjectNode(this),
      m_GUINode(this)
{
}

MonoBehaviour::~MonoBehaviour()
{
    delete m_AudioCustomFilter;
    m_AudioCustomFilter = nullptr;
    m_GUINode.RemoveFromList();
    delete m_ObjectGUIState;
    m_ObjectGUIState = nullptr;
    LockObjectIDMap();
    ReleaseMonoInstance();
    StopAllCoroutines();
    UnlockObjectIDMap();
}

// Static, and reads the managed object instead of the behaviour: after a script call the native
// object may be gone, so a caller holding the instance pointer can ask this without touching freed
// memory. A null instance counts as not alive.
bool MonoBehaviour::IsInstanceAlive(MonoObject* instance)
{
    return instance != nullptr && GetManagedObjectRecord(instance).cachedPtr != nullptr;
}

void MonoBehaviour::SetScript(int scriptInstanceID)
{
    ChangeScript(scriptInstanceID, nullptr);
}

void MonoBehaviour::SetScript(MonoScript& script)
{
    ChangeScript(script.GetInstanceID(), &script);
}

// Swaps the script in place: leave the managers with the old instance, build the new one, join
// again if the behaviour had been added. With countMasks the game object's message mask is
// refreshed when this behaviour's share of it changed. Setting the same script again does nothing,
// apart from the warning for ID 0.
void MonoBehaviour::ChangeScript(int scriptInstanceID, MonoScript* knownScript, bool countMasks)
{
    if (scriptInstanceID == m_Script.GetInstanceID())
    {
        if (scriptInstanceID == 0)
            WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    // The ID changes before the old script is told, but the method table still belongs to the old
    // class until RebuildMonoInstance, so LeaveManager below calls the old class's OnDisable.
    m_Script.SetInstanceID(scriptInstanceID);
    // The old script's OnDisable and the new class's constructor may destroy the script object:
    // then it is looked up, and found missing, as without a known script.
    const ObjectDestructionWatch scriptWatch(knownScript);
    // Must be read before the rebuild, which releases the old cache and the method table the mask
    // is worked out from.
    const int maskBefore = GetInstance() != nullptr ? MonoBehaviour::GetHandledMessageMask() : 0;
    const bool wasAdded = IsAddedToManager();
    if (wasAdded)
        LeaveManager();
    RebuildMonoInstance(nullptr, scriptWatch.Destroyed() ? nullptr : knownScript);
    MonoObject* instance = GetInstance();
    if (wasAdded)
        JoinManagerWithScript(scriptWatch.Destroyed() ? nullptr : knownScript);
    // Awake or OnEnable may have destroyed the behaviour (its instance then lets go of it).
    if (!countMasks || (instance != nullptr && !IsInstanceAlive(instance)))
        return;
    // The new class may ask for other messages (contact reports, cull callbacks): the game object's
    // mask follows, so that no caller need count it again. Unchanged, the mask stands as it was.
    if ((instance != nullptr ? MonoBehaviour::GetHandledMessageMask() : 0) != maskBefore)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->UpdateHandledMessageMask();
    }
}

// Takes over an instance that already exists: no constructor runs, and neither the manager lists
// nor the game object's message mask are touched, unlike ChangeScript.
void MonoBehaviour::AdoptInstance(int scriptInstanceID, MonoObject* instance)
{
    m_Script.SetInstanceID(scriptInstanceID);
    RebuildMonoInstance(instance);
}

// Undoes RebuildMonoInstance: cuts the link between wrapper and behaviour in both directions, then
// gives back the hold on the cache. The method table pointer goes before the cache, because it
// points into the cache's own storage.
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

namespace
{
// An instance of the cache's class. On the main thread it comes from the table the first one
// kept while the domain stays; other threads (a threaded load) make theirs as before.
MonoObject* NewScriptInstance(MonoScriptCache& cache)
{
    // The two cached fields are read and written here without a lock, so only the main thread may
    // use them.
    if (!CurrentThreadIsMainThread())
        return NewManagedObject(cache.klass);
    MonoDomain* domain = mono_domain_get();
    // A vtable belongs to one domain. When the current domain differs from the remembered one, the
    // pair is looked up again, so an instance is not made from another domain's table.
    if (cache.instanceVTable == nullptr || cache.instanceDomain != domain)
    {
        MonoVTable* vtable = mono_class_vtable(domain, cache.klass);
        if (vtable == nullptr)
            return NewManagedObject(cache.klass);
        cache.instanceDomain = domain;
        cache.instanceVTable = vtable;
    }
    return mono_object_new_specific(cache.instanceVTable);
}
}

// Leaves the behaviour in one of three states: no cache (script missing), a cache without instance
// or methods (class refused or not instantiated), or all three set. Code that has a non-null
// instance may therefore read m_ScriptCache without a check. The method table is set last, so
// FindMethod finds nothing while the constructor runs.
void MonoBehaviour::RebuildMonoInstance(MonoObject* adopted, MonoScript* knownScript)
{
    ReleaseMonoInstance();
    MonoScript* script = knownScript != nullptr ? knownScript : static_cast<MonoScript*>(m_Script);
    MonoScriptCache* cache = script != nullptr ? script->GetScriptCache() : nullptr;
    if (cache == nullptr)
    {
        WarningStringObject("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    // Retained even for a class that is refused below; ReleaseMonoInstance gives the hold back in
    // both cases.
    RetainScriptCache(cache);
    m_ScriptCache = cache;
    // The refusal's subject is named only when there is one: a copy of the class name for every
    // instance was an allocation an add for a name past the short-string room.
    const char* message = nullptr;
    bool namesScriptFile = false;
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
            namesScriptFile = true;
            break;
        case kScriptTypeNotDerived:
            message = "The class defined in the script file named '%s' is not derived from MonoBehaviour or ScriptableObject!";
            namesScriptFile = true;
            break;
        case kScriptTypeNotInitialized:
            message = "The class in script file named '%s' is not yet initialized!";
            break;
        default:
            // An unlisted script type gets no instance and no message; the listed refusals report
            // why.
            return;
    }
    if (message != nullptr)
    {
        // When the class was not found or has the wrong base, the message names the script asset;
        // for an abstract or uninitialised class it names the class.
        const std::string subject = namesScriptFile ? std::string(script->GetName()) : cache->className;
        ErrorStringObject(FormatString(message, subject.c_str()), GetInstanceID());
        return;
    }

    if (adopted != nullptr)
    {
        // An adopted object has been constructed already, so it is only attached, and the
        // constructor call further down is skipped.
        AttachManagedWrapper(adopted, this);
        m_Methods = cache->methods.data();
        return;
    }
    MonoObject* instance = NewScriptInstance(*cache);
    if (instance == nullptr)
    {
        ErrorStringObject(FormatString("The script behaviour '%s' could not be instantiated!", cache->className.c_str()),
                          GetInstanceID());
        return;
    }
    // Attached before the constructor runs, so constructor code that reaches the engine already
    // finds its native side.
    AttachManagedWrapper(instance, this);
    // The class's own parameterless constructor; an exception leaves the instance in place. An
    // empty one is called for the first instance only, whose call runs the static constructor.
    MonoMethod* constructor = cache->constructor;
    // An empty constructor is skipped only after one call has succeeded. If that first call
    // throws, for instance from the static constructor, the flag stays false and the next instance
    // calls it again.
    if (constructor != nullptr && !(cache->constructorIsEmpty && cache->classInitialised.load(std::memory_order_relaxed)))
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(constructor, instance, nullptr, &exception);
        if (exception != nullptr)
            LogManagedException(exception, GetInstanceID(), "");
        else
            cache->classInitialised.store(true, std::memory_order_relaxed);
    }
    m_Methods = cache->methods.data();
}

// Searches the class's cache by name, but only once the method table is set: a refused class has a
// cache and still answers null here.
ScriptingMethod* MonoBehaviour::FindMethod(const char* name) const
{
    if (m_Methods == nullptr)
        return nullptr;
    return m_ScriptCache->FindMethodByName(name);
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

// Calls a script method with at most one argument and logs what it throws. The routes are tried in
// order: no parameters (a given argument is dropped), the one-object thunk, direct passing after
// number conversion, and last a managed helper using reflection. The result is null for a failed
// call as well as for a method that returns nothing; callers that must tell them apart pass
// exception.
[[gnu::hot]] MonoObject* MonoBehaviour::CallMethod(ScriptingMethod* method, MonoObject* argument, MonoObject** exception)
{
    // Cleared first, so that the early returns below, such as a wrong parameter count, do not
    // leave a stale value with the caller.
    if (exception != nullptr)
        *exception = nullptr;
    auto invoke = [exception](ScriptingInvocationNoArgs& call) {
        MonoObject* result = call.Invoke();
        if (exception != nullptr)
            *exception = call.exception;
        return result;
    };
    const int parameterCount = method->GetParameterCount();
    if (parameterCount == 0)
    {
        ScriptingInvocationNoArgs invocation(method);
        invocation.target = GetInstance();
        invocation.logContext = this;
        return invoke(invocation);
    }
    // With no parameters already handled, this catches two cases: more than one parameter, or
    // exactly one and nothing to pass for it.
    if (parameterCount > 1 || argument == nullptr)
    {
        ReportWrongParameterCount(method, argument != nullptr);
        return nullptr;
    }
    // An object passed as it is (a collision to its message, every contact of every step): through
    // the method's thunk, without the runtime's invoke and the signature's reading below.
    MonoClass* thunkParameterClass = nullptr;
    MonoObject* instance = GetInstance();
    ScriptingMethod::ObjectArgThunk thunk = instance != nullptr ? method->GetObjectArgThunk(&thunkParameterClass) : nullptr;
    if (thunk != nullptr)
    {
        MonoClass* given = mono_object_get_class(argument);
        // The thunk does not check its argument, so the class is compared here. The 0 leaves
        // interfaces out of the test: an argument that matches only through an interface goes on
        // to the slower route.
        if (given == thunkParameterClass || mono_class_is_subclass_of(given, thunkParameterClass, 0))
        {
            // The call may destroy this behaviour.
            const int instanceID = GetInstanceID();
            MonoException* raised = nullptr;
            thunk(instance, argument, &raised);
            if (exception != nullptr)
                *exception = reinterpret_cast<MonoObject*>(raised);
            if (raised != nullptr)
                LogManagedException(reinterpret_cast<MonoObject*>(raised), instanceID, "");
            // The thunk's route yields no result, so CallMethodAndStartCoroutine starts nothing
            // from it.
            return nullptr;
        }
    }

    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    MonoType* parameterType = mono_signature_get_params(signature, &iterator);
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    MonoClass* argumentClass = mono_object_get_class(argument);
    const int parameterKind = mono_type_get_type(parameterType);
    const int argumentKind = mono_type_get_type(mono_class_get_type(argumentClass));
    // Only double, float and int convert into one another here; other kinds, such as long or
    // short, count as numbers on neither side and go to reflection unless the classes are equal.
    auto isNumber = [](int kind) { return kind == MONO_TYPE_R8 || kind == MONO_TYPE_R4 || kind == MONO_TYPE_I4; };
    auto numberOf = [](MonoObject* boxed, int kind) -> double {
        void* value = mono_object_unbox(boxed);
        return kind == MONO_TYPE_R8 ? *static_cast<double*>(value)
               : kind == MONO_TYPE_R4 ? double(*static_cast<float*>(value))
                                      : double(*static_cast<int32_t*>(value));
    };

    // Storage for a converted number. The invocation receives a pointer into it, so it must stay
    // in this scope until the invoke at the end has returned.
    union
    {
        double asDouble;
        float asSingle;
        int32_t asInt;
    } converted;
    void* passed = nullptr;
    const bool parameterIsValueType = mono_class_is_valuetype(parameterClass);
    // The runtime takes a value type argument as a pointer to its raw data and a reference as the
    // object itself, hence the unboxing here and the plain object in the last case.
    if (parameterIsValueType && argumentClass == parameterClass)
        passed = mono_object_unbox(argument);
    else if (isNumber(parameterKind) && isNumber(argumentKind))
    {
        // Every number goes through double, which holds each int and float exactly. A boxed int 3
        // for a float parameter becomes 3.0 and then 3.0f; a double 1e39 for the same parameter
        // exceeds the float maximum of about 3.4e38 and arrives as infinity.
        const double number = numberOf(argument, argumentKind);
        if (parameterKind == MONO_TYPE_R8)
            converted.asDouble = number;
        else if (parameterKind == MONO_TYPE_R4)
        {
            // Past the float range a conversion is undefined: the value becomes an infinity.
            const double largest = std::numeric_limits<float>::max();
            const float infinity = std::numeric_limits<float>::infinity();
            converted.asSingle = number > largest ? infinity : number < -largest ? -infinity : float(number);
        }
        else
            converted.asInt = SaturatingCast<int32_t>(number);
        passed = &converted;
    }
    else if (!parameterIsValueType && (parameterKind == MONO_TYPE_OBJECT || mono_class_is_subclass_of(argumentClass, parameterClass, 0)))
        passed = argument;

    // What the rules cannot pass, reflection converts or refuses.
    if (passed == nullptr)
    {
        // The helper is given the instance, the method's name and the argument, so the method is
        // looked up again by name on the managed side. Without the scripting manager or the
        // helper, the call is dropped and null returned.
        ScriptingManager* manager = GetScriptingManagerIfExists();
        ScriptingMethod* invokeMember = manager != nullptr ? manager->GetCommonClasses().setupCoroutineInvokeMember : nullptr;
        if (invokeMember == nullptr)
            return nullptr;
        ScriptingInvocation byReflection(invokeMember);
        byReflection.logContext = this;
        byReflection.arguments.AddObject(GetInstance());
        byReflection.arguments.AddString(method->GetName());
        byReflection.arguments.AddObject(argument);
        return invoke(byReflection);
    }
    ScriptingInvocation invocation(method);
    invocation.target = GetInstance();
    invocation.logContext = this;
    // Filled in by hand, not through AddObject, because the pointer may lead to raw value data and
    // not to a managed object.
    invocation.arguments.pointers[0] = passed;
    invocation.arguments.kinds[0] = ScriptingArguments::kObject;
    invocation.arguments.count = 1;
    return invoke(invocation);
}

// Only reports; the method is not called. The two texts differ by whether the caller had an
// argument, and both name the count that the method requires.
void MonoBehaviour::ReportWrongParameterCount(ScriptingMethod* method, bool argumentGiven)
{
    const char* name = method->GetName();
    std::string message = FormatString("Failed to call function %s of class %s\n", name, GetScriptClassName().c_str());
    message += FormatString(argumentGiven ? "Calling function %s with 1 parameter but the function requires %d."
                                          : "Calling function %s with no parameters but the function requires %d.",
                            name, method->GetParameterCount());
    ErrorStringObject(message, GetInstanceID());
}

// True means that a parameterless instance method of that name was found and called, even if it
// threw. A missing class, manager, instance or method gives false without a message.
bool MonoBehaviour::CallMethodByName(const char* name)
{
    MonoClass* klass = GetClass();
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (klass == nullptr || manager == nullptr || GetInstance() == nullptr)
        return false;
    ScriptingMethod* method = manager->GetMethodRegistry().GetMethod(klass, name, kScriptingMethodNoParameters | kScriptingMethodInstanceOnly);
    if (method == nullptr)
        return false;
    CallMethod(method);
    return true;
}

// Null covers a method that returned nothing, threw, destroyed its behaviour or does not return an
// enumerator, as well as a coroutine that ended within its first step.
Coroutine* MonoBehaviour::CallMethodAndStartCoroutine(ScriptingMethod* method, MonoObject* argument)
{
    MonoObject* instance = GetInstance();
    MonoObject* exception = nullptr;
    MonoObject* result = CallMethod(method, argument, &exception);
    // The method may have destroyed this behaviour.
    if (result == nullptr || exception != nullptr || !IsInstanceAlive(instance))
        return nullptr;
    return StartCoroutineIfEnumerator(method, result);
}

// The flag is set before the call, and also when the class has no Awake: OnDisable and OnDestroy
// are withheld until it is set. An Awake that throws disables the behaviour, which keeps
// JoinManagerWithScript from going on to OnEnable.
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

// Runs once, from whichever comes first: the queued DelayedStartCall, the first update message or
// the first GUI event. The flag is set before the script methods run, so a nested message inside
// them does not start the behaviour again.
void MonoBehaviour::Start()
{
    if (m_DidStart)
        return;
    m_DidStart = true;
    MonoObject* instance = GetInstance();
    if (ScriptingMethod* main = Method(kCoroutineMain))
    {
        CallMethodAndStartCoroutine(main);
        // Main may have destroyed the behaviour, in which case even the lookup of Start below
        // would read freed memory.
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

ObjectGUIState& MonoBehaviour::GetObjectGUIState()
{
    if (m_ObjectGUIState == nullptr)
        m_ObjectGUIState = new ObjectGUIState();
    return *m_ObjectGUIState;
}

// Runs OnGUI for the current event between the managed begin and end calls, and returns whether
// the script used up the event. Begin and end of the clip and the GUI state must stay paired on
// both ways out: a normal end closes the state first and the clip second, while an exception
// unwinds the clip first.
bool MonoBehaviour::InvokeGUIMethod(int layoutType, int skinMode)
{
    MonoObject* instance = GetInstance();
    ScriptingMethod* onGUI = Method(kGUI);
    if (instance == nullptr || onGUI == nullptr)
        return false;
    if (!m_DidStart)
    {
        Start();
        if (!IsInstanceAlive(instance))
            return false;
    }
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    GUIState& state = GetGUIState();
    // Copied now, because the exception may be logged after OnGUI has destroyed this behaviour.
    const int instanceID = GetInstanceID();
    state.clip.BeginOnGUI(*state.currentEvent);
    state.BeginOnGUI(GetObjectGUIState());
    if (common.beginGUI != nullptr)
    {
        ScriptingInvocation begin(common.beginGUI);
        begin.arguments.AddInt(skinMode);
        begin.arguments.AddInt(instanceID);
        begin.arguments.AddInt(layoutType);
        begin.logContext = this;
        begin.Invoke();
    }
    ScriptingInvocation call(onGUI);
    call.target = instance;
    // The invocation's own logging is off because the managed side decides first whether the
    // exception deserves a report.
    call.logExceptions = 0;
    call.Invoke();
    if (call.exception != nullptr)
    {
        bool quiet = false;
        if (common.endGUIFromException != nullptr)
        {
            ScriptingInvocation end(common.endGUIFromException);
            end.arguments.AddObject(call.exception);
            // True means that the exception only served to leave OnGUI early: nothing is logged,
            // and the event's state still gives the result. Otherwise the exception is logged and
            // the event counts as not used.
            quiet = end.InvokeBool();
        }
        GUIState& after = GetGUIState();
        after.clip.EndThroughException();
        after.EndOnGUI();
        if (quiet)
            return after.currentEvent->type == kGUIUsed;
        LogManagedException(call.exception, instanceID, "");
        return false;
    }
    if (common.endGUI != nullptr)
    {
        ScriptingInvocation end(common.endGUI);
        end.arguments.AddInt(layoutType);
        end.logContext = this;
        end.Invoke();
    }
    GUIState& after = GetGUIState();
    after.EndOnGUI();
    after.clip.EndOnGUI(*after.currentEvent);
    return after.currentEvent->type == kGUIUsed;
}

// Entry for the per-frame messages. Start runs first if it has not yet, so a script does not see
// Update before Start even when the queued start call has not come round. The game object's
// activity is checked after that, since Start may have switched it off.
[[gnu::hot]] void MonoBehaviour::CallUpdateMethod(int methodIndex)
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
    if (method == nullptr || !GameObjectIsActive(*this))
        return;
    // Every message of every frame: straight into the compiled method where it has a thunk, as
    // CallMethod's invocation would go, without building an invocation.
    if (ScriptingMethod::NoArgsThunk thunk = method->GetNoArgsThunk())
    {
        InvokeThunkLogged(thunk, instance, GetInstanceID());
        return;
    }
    CallMethod(method);
}

// Makes the filter on first demand, and only for an active behaviour whose class handles audio
// data. Once made, it is returned without asking either condition again.
audiokit::DSP* MonoBehaviour::GetOrCreateAudioFilterDSP()
{
    if (m_AudioCustomFilter == nullptr)
    {
        if (Method(kAudioFilterRead) == nullptr || !GameObjectIsActive(*this))
            return nullptr;
        m_AudioCustomFilter = new AudioCustomFilter(this);
        // The unit starts bypassed; a behaviour that joined its managers before it existed
        // would otherwise never run it.
        if (audiokit::DSP* dsp = m_AudioCustomFilter->GetDSP(); dsp != nullptr && IsAddedToManager())
            dsp->setBypass(false);
    }
    return m_AudioCustomFilter->GetOrCreateDSP();
}

// Looks without creating, so that joining or leaving the managers does not bring a filter into
// being.
audiokit::DSP* MonoBehaviour::GetAudioFilterDSPIfExists() const
{
    return m_AudioCustomFilter != nullptr ? m_AudioCustomFilter->GetDSP() : nullptr;
}

namespace
{
void RenderImageFilter(Component& behaviour, RenderTexture* source, RenderTexture* destination)
{
    static_cast<MonoBehaviour&>(behaviour).CallRenderImage(source, destination);
}

Camera* CameraOf(const MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentByClassID(Camera::kClassID)) : nullptr;
}

bool MethodHasAttribute(const ScriptingMethod& method, MonoClass* attribute)
{
    // The attribute class may not have been found when the common classes were loaded; the method
    // then counts as not marked.
    if (attribute == nullptr)
        return false;
    MonoCustomAttrInfo* attributes = mono_custom_attrs_from_method(method.monoMethod);
    if (attributes == nullptr)
        return false;
    const bool found = mono_custom_attrs_has_attr(attributes, attribute);
    // The attribute list from the runtime belongs to the caller and must be freed after the test.
    mono_custom_attrs_free(attributes);
    return found;
}

// A script with OnRenderImage on a camera's game object filters that camera's picture; false
// without a camera.
bool AddImageFilterToCamera(MonoBehaviour& behaviour, const ScriptingMethod& method)
{
    Camera* camera = CameraOf(behaviour);
    if (camera == nullptr)
        return false;
    const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
    ImageFilter filter;
    // Behaviour and callback together identify the filter: LeaveManager removes it by the same
    // pair, so both places must name the same function.
    filter.behaviour = &behaviour;
    filter.callback = &RenderImageFilter;
    filter.transformsToLDR = MethodHasAttribute(method, common.imageEffectTransformsToLDR);
    filter.afterOpaque = MethodHasAttribute(method, common.imageEffectOpaque);
    camera->AddImageFilter(filter);
    return true;
}
}

// Passes both textures as managed wrappers, source first. Without the method or an instance
// nothing is drawn, and the destination is left as it was.
void MonoBehaviour::CallRenderImage(RenderTexture* source, RenderTexture* destination)
{
    ScriptingMethod* method = Method(kRenderImageFilter);
    MonoObject* instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.target = instance;
    invocation.logContext = this;
    invocation.arguments.AddObject(GetManagedWrapper(source));
    invocation.arguments.AddObject(GetManagedWrapper(destination));
    invocation.Invoke();
}

void MonoBehaviour::JoinManager()
{
    JoinManagerWithScript(nullptr);
}

// Links the behaviour into the lists for the messages its class has, then runs Awake if it is
// still due, then OnEnable. Start is queued and not called, so it comes after both. A caller that
// already holds the script passes it to spare the lookup; null means look it up.
void MonoBehaviour::JoinManagerWithScript(MonoScript* knownScript)
{
    if (audiokit::DSP* dsp = GetAudioFilterDSPIfExists())
        dsp->setBypass(false);
    MonoObject* instance = GetInstance();
    if (instance == nullptr)
        return;
    // Queued on every join, also when Start ran long ago: Start then returns at once because of
    // m_DidStart. LeaveManager cancels a call that is still waiting, under this same condition.
    if (Method(kCoroutineStart) != nullptr || Method(kCoroutineMain) != nullptr)
        ScheduleDelayedCall(&DelayedStartCall, PPtr<Object>(this), kStartCallDelay, nullptr, 0.0f, nullptr, kStartCallModes);
    MonoScript* script = knownScript != nullptr ? knownScript : static_cast<MonoScript*>(m_Script);
    // Without a script object the order is 0. The same order serves all three update lists.
    const int executionOrder = script != nullptr ? script->GetExecutionOrder() : 0;
    if (Method(kUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, executionOrder);
    if (Method(kFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, executionOrder);
    if (Method(kLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, executionOrder);
    if (Method(kRenderObject) != nullptr)
        GetRenderManager().GetOnRenderObjectList().push_back(m_RenderObjectNode);
    if (Method(kGUI) != nullptr)
        GetGUIManager().AddGUIScript(m_GUINode);
    if (ScriptingMethod* renderImage = Method(kRenderImageFilter))
        m_FiltersCamera = AddImageFilterToCamera(*this, *renderImage);
    if (!m_DidAwake)
    {
        CallAwake();
        // The order of the tests matters: GetEnabled reads this behaviour and is only allowed once
        // the instance is known to be alive. Awake may also have disabled the behaviour, and
        // OnEnable must not follow then.
        if (!IsInstanceAlive(instance) || !GetEnabled())
            return;
    }
    if (ScriptingMethod* onEnable = Method(kOnEnable); onEnable != nullptr && GameObjectIsActive(*this))
        CallMethod(onEnable);
}

// Reverses JoinManagerWithScript. The lists are left before any script code runs, so OnDisable
// already finds the behaviour out of them, and nothing is left to unlink should it destroy the
// behaviour.
void MonoBehaviour::LeaveManager()
{
    if (audiokit::DSP* dsp = GetAudioFilterDSPIfExists())
        dsp->setBypass(true);
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_RenderObjectNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    // The flag records that a filter was really added, so behaviours without one skip the camera
    // lookup. The camera may have gone in the meantime; its filter entry then needs no removal.
    if (m_FiltersCamera)
    {
        m_FiltersCamera = false;
        if (Camera* camera = CameraOf(*this))
            camera->RemoveImageFilter(this, &RenderImageFilter);
    }
    MonoObject* instance = GetInstance();
    // OnDisable answers an earlier Awake: a behaviour that has not been awakened gets neither of
    // the two calls.
    if (instance == nullptr || !m_DidAwake)
        return;
    if (ScriptingMethod* onDisable = Method(kOnDisable))
        CallMethod(onDisable);
    if (!IsInstanceAlive(instance))
        return;
    if (ScriptingMethod* onDisableInternal = Method(kOnDisableINTERNAL))
        CallMethod(onDisableInternal);
    // A start call still waiting must not fire while the behaviour is out of the managers; the
    // next join queues a new one.
    if (IsInstanceAlive(instance) && (Method(kCoroutineStart) != nullptr || Method(kCoroutineMain) != nullptr))
        GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &DelayedStartCall);
}

void MonoBehaviour::AwakeFromLoad(int awakeMode)
{
    // The instance was built (or refused, and reported) when the script was set or read.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->UpdateHandledMessageMask();
    MonoObject* instance = GetInstance();
    // Picks out those whose Awake will not come from joining the managers. A disabled behaviour on
    // an active game object is awakened here; an enabled one there is left to
    // JoinManagerWithScript; one on an inactive object waits. A ScriptableObject has no game
    // object, so it counts as inactive and passes through its script type.
    if (instance != nullptr && !(GetEnabled() && GameObjectIsActive(*this)) && !m_DidAwake &&
        (GameObjectIsActive(*this) || m_ScriptCache->scriptType == kScriptTypeScriptableObjectDerived))
    {
        CallAwake();
        if (!IsInstanceAlive(instance))
            return;
        // A ScriptableObject's OnEnable follows its Awake directly here, while a behaviour gets
        // its own on joining the managers.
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

// With a game object the name is the component's; without one, as for a ScriptableObject, it is
// the behaviour's own stored name. SetName chooses by the same test, so both must change together.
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

// False only when a script call destroyed the object, and the caller must then leave it alone.
// True also covers the cases with nothing to do: no instance, or not a ScriptableObject.
bool MonoBehaviour::DisableScriptableObject()
{
    MonoObject* instance = GetInstance();
    if (instance == nullptr || m_ScriptCache->scriptType != kScriptTypeScriptableObjectDerived)
        return true;
    if (ScriptingMethod* onDisable = Method(kOnDisable))
        CallMethod(onDisable);
    if (!IsInstanceAlive(instance))
        return false;
    if (ScriptingMethod* onDisableInternal = Method(kOnDisableINTERNAL))
        CallMethod(onDisableInternal);
    return IsInstanceAlive(instance);
}

// Runs the script's last messages before destruction. A script that destroys the same object again
// from inside OnDestroy comes back here, is stopped by m_IsDestroying and gets the error instead
// of a second round of messages.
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
    // A ScriptableObject gets its OnDisable here, ahead of OnDestroy; for behaviours LeaveManager
    // makes that call.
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

void MonoBehaviour::Deactivate(int deactivateMode)
{
    // Every mode but the one that keeps them ends the coroutines, before the base class goes on
    // with the deactivation.
    if (deactivateMode != kDeactivateKeepingCoroutines)
        StopAllCoroutines();
    Super::Deactivate(deactivateMode);
}

// Starts from an enumerator the script already made, so no start method is recorded for
// StopCoroutine to match by name. The script receives null if the coroutine could not start or has
// nothing left to wait for after its first step.
MonoObject* MonoBehaviour::StartCoroutine_Auto(MonoObject* enumerator)
{
    if (!GameObjectIsActive(*this))
    {
        ErrorStringObject(FormatString("Coroutine couldn't be started because the the game object '%s' is inactive!", GetName()),
                          GetInstanceID());
        return nullptr;
    }
    return CreateManagedCoroutine(CreateCoroutine(enumerator, nullptr));
}

MonoObject* MonoBehaviour::StartCoroutineManaged(const char* name, MonoObject* value)
{
    return CreateManagedCoroutine(StartCoroutineByName(name, value));
}

// Reports an inactive game object or an unknown method and returns null. A method that is found is
// called even if it is no coroutine; only the returned enumerator decides whether one starts.
Coroutine* MonoBehaviour::StartCoroutineByName(const char* name, MonoObject* value)
{
    if (!GameObjectIsActive(*this))
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started because the the game object '%s' is inactive!", name,
                                       GetName()),
                          GetInstanceID());
        return nullptr;
    }
    ScriptingMethod* method = FindMethod(name);
    if (method == nullptr)
    {
        ErrorStringObject(FormatString("Coroutine '%s' couldn't be started!", name), GetInstanceID());
        return nullptr;
    }
    return CallMethodAndStartCoroutine(method, value);
}

Coroutine* MonoBehaviour::StartCoroutineIfEnumerator(ScriptingMethod* method, MonoObject* returned)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* enumerator = manager != nullptr ? manager->GetCommonClasses().iEnumerator : nullptr;
    // The declared return type must be IEnumerator itself. A method declared to return object, or
    // a class that implements the interface, is simply called, and its result is dropped.
    if (returned == nullptr || enumerator == nullptr || method->GetReturnClass() != enumerator)
        return nullptr;
    return CreateCoroutine(returned, method);
}

// Creates the record, links it to this behaviour and runs the first step at once, so the script's
// code up to its first yield has run before the caller gets control back.
Coroutine* MonoBehaviour::CreateCoroutine(MonoObject* enumerator, ScriptingMethod* method)
{
    Coroutine* coroutine = Coroutine::Create(this, enumerator, method);
    if (coroutine == nullptr)
    {
        const std::string message = method != nullptr ? FormatString("Coroutine '%s' couldn't be started!", method->GetName())
                                                      : std::string("Coroutine couldn't be started!");
        LogMessage(message.c_str(), 0, "", __LINE__, kLogPlain, GetInstanceID(), 0);
        return nullptr;
    }
    // Linked before the first step, so that a StopAllCoroutines from within that step finds it.
    m_ActiveCoroutines.push_back(coroutine->listNode);
    Coroutine::Run(coroutine);
    // Read before Release, which may free the record. One hold is the starter's own, so a count of
    // 1 means no resumption is pending: Release ends the coroutine and null is returned. A count
    // of 2 means it waits for something, and the record outlives the Release.
    const int holds = coroutine->refCount;
    Coroutine::Release(coroutine);
    return holds < 2 ? nullptr : coroutine;
}

// Works on the queue of delayed calls: resumptions of this object whose coroutine was started by a
// method of that name are cancelled. The cast only fits the name to the void pointer that the
// matcher takes.
void MonoBehaviour::StopCoroutine(const char* name)
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &Coroutine::Continue, &Coroutine::MatchesMethodName,
                                        const_cast<char*>(name));
}

// Works in two stages. Cancelling the delayed calls deals with coroutines that wait for a time, a
// frame or a web request; the loop then detaches the remaining ones and drops the hold of those
// waiting for another coroutine or an operation.
void MonoBehaviour::StopAllCoroutines()
{
    if (m_ActiveCoroutines.empty())
        return;
    // The manager is gone at shutdown, and with it every queued resumption.
    if (Object* manager = GetManagerByIndexIfExists(kDelayedCallManagerSlot))
        static_cast<DelayedCallManager*>(manager)->CancelCallsWithEitherCallback(PPtr<Object>(this), &Coroutine::Continue,
                                                                                 &WWW::CoroutinePollCallback);
    // Takes the front afresh on each round, because a Release may free the record that was just
    // handled; unlinking it first also guarantees that the loop moves on.
    while (ListNode<Coroutine>* node = m_ActiveCoroutines.front())
    {
        Coroutine* coroutine = node->GetData();
        node->RemoveFromList();
        // Without an owner the record is no longer stepped on behalf of this behaviour, even if
        // something still holds it, such as a managed handle.
        coroutine->behaviour = nullptr;
        if (Coroutine* awaited = coroutine->awaited)
        {
            // Both ends of the link are cleared before the hold is dropped: the awaited coroutine
            // may go on running and must not resume a waiter that has been freed.
            awaited->waiter = nullptr;
            coroutine->awaited = nullptr;
            Coroutine::Release(coroutine);
        }
        // Only an operation that has not called back yet still holds the coroutine.
        else if (coroutine->awaitedOperation != nullptr && coroutine->awaitedOperation->HasCoroutineCallback())
            Coroutine::Release(coroutine);
    }
}

void MonoBehaviour::InvokeDelayed(const char* name, float time, float repeatRate)
{
    const size_t length = std::strlen(name);
    // The call may come long after the caller's string has gone, so the queue gets its own copy,
    // terminator included: "Fire" takes 5 bytes. FreeInvokeName is handed over with it to delete
    // the copy.
    char* nameCopy = new char[length + 1];
    std::memcpy(nameCopy, name, length + 1);
    ScheduleDelayedCall(&InvokeCallback, PPtr<Object>(this), time, nameCopy, repeatRate, &FreeInvokeName,
                        kRunFixedFrameRate | kRunDynamicFrameRate);
}

// The method is looked up by name each time the call comes due, not when it was scheduled. A name
// without a matching parameterless method is passed over without a message.
void MonoBehaviour::InvokeCallback(Object* object, void* userData)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(object);
    if (behaviour->GetInstance() != nullptr)
        behaviour->CallMethodByName(static_cast<const char*>(userData));
}

void MonoBehaviour::CancelInvoke(const char* name)
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &InvokeCallback, &InvokeNameEquals, const_cast<char*>(name));
}

// Matches by callback alone, so invokes of every name go, while queued coroutine resumptions and
// the start call use other callbacks and stay.
void MonoBehaviour::CancelAllInvokes()
{
    GetDelayedCallManager().CancelCalls(PPtr<Object>(this), &InvokeCallback);
}

bool MonoBehaviour::IsInvoking(const char* name) const
{
    return GetDelayedCallManager().HasDelayedCall(PPtr<Object>(const_cast<MonoBehaviour*>(this)), &InvokeCallback,
                                                  &InvokeNameEquals, const_cast<char*>(name));
}

bool MonoBehaviour::IsInvokingAny() const
{
    return GetDelayedCallManager().HasDelayedCall(PPtr<Object>(const_cast<MonoBehaviour*>(this)), &InvokeCallback);
}

void MonoBehaviour::InitializeClass()
{
    // One pair of functions answers for all messages: the second says whether a behaviour's script
    // handles a message, the first delivers it.
    RegisterAllMessagesCallback(kClassID, &HandleNotifyMessage, &CanHandleNotifyMessage);
    RenderManager::SetRenderObjectFunction([](Behaviour& behaviour) { static_cast<MonoBehaviour&>(behaviour).CallRenderObject(); });
    // Skins are script objects whose styles were stored under an older name.
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
}

// A behaviour without an instance (its assemblies loaded again) keeps its class's methods but
// runs none: an animator would wait for its OnAnimatorMove instead of moving the object itself.
bool MonoBehaviour::CanHandleNotifyMessage(Object* receiver, int messageIndex, MessageData&)
{
    const MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    // The method table holds the messages in a row from kFirstMessageMethod, so a message's index
    // is its offset from there. HandleNotifyMessage uses the same sum.
    return behaviour.GetInstance() != nullptr && behaviour.Method(kFirstMessageMethod + messageIndex) != nullptr;
}

// Turns a native message into a script call: the data is boxed or wrapped according to its type
// and handed to CallMethodAndStartCoroutine, so a handler that returns an enumerator runs as a
// coroutine. The instance and method are checked here again, without relying on
// CanHandleNotifyMessage having been asked.
void MonoBehaviour::HandleNotifyMessage(Object* receiver, int messageIndex, MessageData& data)
{
    MonoBehaviour& behaviour = *static_cast<MonoBehaviour*>(receiver);
    ScriptingMethod* method = behaviour.Method(kFirstMessageMethod + messageIndex);
    if (behaviour.GetInstance() == nullptr || method == nullptr)
        return;
    const MessageIdentifier message = GetMessageHandler().MessageIDToMessageIdentifier(messageIndex);
    if ((message.options & MessageIdentifier::kDontSendToDisabled) && !behaviour.GetEnabled())
        return;

    MonoDomain* domain = mono_domain_get();
    MonoObject* argument = nullptr;
    switch (data.type)
    {
        case kNoMessageParameter:
            break;
        case kIntMessageParameter:
        {
            int32_t value = data.GetInt();
            // A message whose script type is a 32-bit engine value (NetworkPlayer, an enumeration)
            // reaches a method declaring that type as that type.
            MonoClass* boxClass = mono_get_int32_class();
            if (message.scriptParameterName != nullptr && method->GetParameterCount() == 1)
            {
                void* iterator = nullptr;
                MonoType* type = mono_signature_get_params(mono_method_signature(method->monoMethod), &iterator);
                MonoClass* expected = mono_class_from_mono_type(type);
                ScriptingManager* manager = GetScriptingManagerIfExists();
                // Boxing copies as many bytes as the class's value size from the local int, so the
                // declared type must be a value type of exactly 4 bytes; a larger one would read
                // past it. With the box in the parameter's own class, CallMethod passes its data
                // straight on.
                if (manager != nullptr && expected == manager->GetTypeRegistry().FindClass("KorvaEngine", message.scriptParameterName) &&
                    mono_class_is_valuetype(expected) && mono_class_value_size(expected, nullptr) == sizeof(int32_t))
                    boxClass = expected;
            }
            argument = mono_value_box(domain, boxClass, &value);
            break;
        }
        case kBoolMessageParameter:
        {
            mono_bool value = data.GetBool() ? 1 : 0;
            argument = mono_value_box(domain, mono_get_boolean_class(), &value);
            break;
        }
        case kFloatMessageParameter:
        {
            float value = data.GetFloat();
            argument = mono_value_box(domain, mono_get_single_class(), &value);
            break;
        }
        case kManagedObjectMessageParameter:
        {
            argument = static_cast<MonoObject*>(data.scriptParameter);
            if (argument != nullptr && method->GetParameterCount() == 1)
            {
                void* iterator = nullptr;
                MonoType* type = mono_signature_get_params(mono_method_signature(method->monoMethod), &iterator);
                MonoClass* expected = mono_class_from_mono_type(type);
                MonoClass* given = mono_object_get_class(argument);
                // Checked before the call so that the error can name both classes; the handler is
                // not run. A null argument skips the check.
                if (!mono_class_is_subclass_of(given, expected, 0))
                {
                    ErrorStringObject(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                                                   method->GetName(), mono_class_get_name(expected), mono_class_get_name(given)),
                                      behaviour.GetInstanceID());
                    return;
                }
            }
            break;
        }
        case kCollisionMessageParameter:
            // Building the managed collision is skipped for a handler that declares no parameter
            // and would not see it.
            if (method->GetParameterCount() != 0)
                argument = ConvertContactRecordToCollision(*data.GetPointer<ContactRecord>());
            break;
        case kCollision2DMessageParameter:
            // No managed 2D collision record exists: only handlers without a parameter run.
            if (method->GetParameterCount() != 0)
                return;
            break;
        default:
            // Remaining types carry an engine object, which reaches the script as its managed
            // wrapper.
            argument = GetManagedWrapper(data.GetPointer<Object>());
            break;
    }
    behaviour.CallMethodAndStartCoroutine(method, argument);
}

// Works out which groups of messages the script handles, one bit for each group, and keeps the
// answer in the cache shared by all instances of the class. A script with OnCollisionEnter and
// OnAnimatorIK gives 2 | 128 = 130; adding OnCollisionExit changes nothing, as it shares bit 2.
int MonoBehaviour::GetHandledMessageMask()
{
    if (GetInstance() == nullptr)
        return 0;
    // A negative value means not worked out yet, since 0 is a valid answer. Relaxed order is
    // enough: the number stands alone, and threads that compute it at the same time store the same
    // result.
    const int known = m_ScriptCache->handledMessageMask.load(std::memory_order_relaxed);
    if (known >= 0)
        return known;
    bool allRegistered = true;
    // An unregistered message has a negative ID, which must not be added to the table index; it
    // counts as not handled and keeps the mask from being stored. Where an || stops early, the
    // skipped message cannot change the answer, because its bit is set already.
    auto handles = [&](const MessageIdentifier& message) {
        allRegistered = allRegistered && message.messageID >= 0;
        return message.messageID >= 0 && Method(kFirstMessageMethod + message.messageID) != nullptr;
    };
    int mask = 0;
    if (handles(kOnCollisionStay))
        mask |= 1;
    if (handles(kOnCollisionEnter) || handles(kOnCollisionExit))
        mask |= 2;
    if (handles(kOnWillRenderObject))
        mask |= 16;
    if (handles(kOnAnimatorMove))
        mask |= 64;
    if (handles(kOnAnimatorIK))
        mask |= 128;
    if (handles(kOnCollision2DEnter) || handles(kOnCollision2DExit) || handles(kOnCollision2DStay))
        mask |= 256;
    // A message registered later could still change the answer.
    if (allRegistered)
        m_ScriptCache->handledMessageMask.store(mask, std::memory_order_relaxed);
    return mask;
}
