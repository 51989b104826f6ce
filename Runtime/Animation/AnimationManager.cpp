/*
 * Updates animation components from two intrusive lists and delivers clip events to script
 * methods. A manager update runs the list that matches the current time step, handing each
 * component the current time. Event delivery walks the scripts of a game object, finds the method
 * the event names, and lets the type of its single parameter decide which field of the event is
 * passed. The native event record is lent to the handler only for the length of the call.
 */
#include "Runtime/Animation/AnimationManager.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/TimeManager.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingMethodRegistry.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AnimationManager, false)
IMPLEMENT_OBJECT_SERIALIZE(AnimationManager)

template <class TransferFunction>
void AnimationManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

AnimationManager::~AnimationManager()
{
    // The lists link nodes that are passed in by reference, so clearing them detaches the
    // components and destroys none.
    m_FrameAnimations.clear();
    m_FixedAnimations.clear();
}

void AnimationManager::Update()
{
    TimeManager& time = GetTimeManager();
    const double now = time.GetCurTime();
    AnimationList& list = time.IsInFixedStep() ? m_FixedAnimations : m_FrameAnimations;
    AnimationList pending;
    // The whole list is moved aside first, so that appending to the manager's list during the pass
    // cannot lengthen the pass.
    pending.splice_back(list);
    // A component that leaves during the pass is unlinked from either list and so skipped; one
    // that joins is appended to the manager's list and first updated next time.
    while (AnimationNode* node = pending.front())
    {
        // The node goes back to its list before the update and is not touched afterwards, so the
        // component may unlink itself while it updates. The loop also relies on this call taking
        // the node out of pending, since it ends only when pending is empty.
        list.push_back(*node);
        node->GetData()->UpdateAnimation(now);
    }
    pending.clear();
}

AnimationManager& GetAnimationManager()
{
    // Dereferences the slot, so the manager must already exist; use the IfExists variant where it
    // may not.
    return *static_cast<AnimationManager*>(GetManagerByIndex(kAnimationManagerSlot));
}

AnimationManager* GetAnimationManagerIfExists()
{
    return static_cast<AnimationManager*>(GetManagerByIndexIfExists(kAnimationManagerSlot));
}

namespace
{
// The managed KorvaEngine.AnimationEvent: the engine object header, the native record, its source.
struct ManagedAnimationEvent
{
    // Must stay first: the dispatch casts a MonoObject pointer to this struct, so the field order
    // has to match the managed object's layout.
    MonoObject header;
    // Points at the native event while its handler runs and is nulled right after.
    AnimationEvent* m_Ptr;
    int m_Source;  // 1 made by a script (owns its record); 0 lent by the dispatch
};

enum class EventArgument
{
    kNone,
    kFloat,
    kInt,
    kString,
    kEvent,
    kObject,
    kUnsupported
};

// Sorts a method by its signature. parameterClass is written only for class parameters and
// otherwise keeps the caller's value, so it is meaningful only with kEvent and kObject.
EventArgument ArgumentKind(ScriptingMethod& method, MonoClass*& parameterClass)
{
    const int count = method.GetParameterCount();
    if (count == 0)
        return EventArgument::kNone;
    if (count != 1)
        return EventArgument::kUnsupported;
    MonoMethodSignature* signature = mono_method_signature(method.monoMethod);
    // A null iterator makes Mono start at the first parameter.
    void* iterator = nullptr;
    MonoType* parameter = mono_signature_get_params(signature, &iterator);
    if (parameter == nullptr)
        return EventArgument::kUnsupported;
    switch (mono_type_get_type(parameter))
    {
        case MONO_TYPE_R4:
            return EventArgument::kFloat;
        case MONO_TYPE_I4:
            return EventArgument::kInt;
        case MONO_TYPE_STRING:
            return EventArgument::kString;
        case MONO_TYPE_CLASS:
        {
            parameterClass = mono_class_from_mono_type(parameter);
            const CommonScriptingClasses& common = GetScriptingManager().GetCommonClasses();
            MonoClass* eventClass = GetScriptingManager().GetTypeRegistry().FindClass("KorvaEngine", "AnimationEvent");
            if (parameterClass == eventClass)
                return EventArgument::kEvent;
            // The false leaves interfaces out of the test, so only the class ancestry counts.
            if (common.engineObject != nullptr && mono_class_is_subclass_of(parameterClass, common.engineObject, false))
                return EventArgument::kObject;
            return EventArgument::kUnsupported;
        }
        case MONO_TYPE_VALUETYPE:
            // An enum arrives as a value type and takes the event's int; structs are refused.
            return mono_class_is_enum(mono_class_from_mono_type(parameter)) ? EventArgument::kInt : EventArgument::kUnsupported;
        default:
            return EventArgument::kUnsupported;
    }
}
}

bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& animation)
{
    GameObject* gameObject = animation.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // The count is read again on each pass because a handler may add or remove components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (gameObject->GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour& script = static_cast<MonoBehaviour&>(gameObject->GetComponentAtIndex(i));
        MonoObject* instance = script.GetInstance();
        if (instance == nullptr)
            continue;
        ScriptingMethod* method = script.FindMethod(event.functionName.c_str());
        if (method == nullptr)
            continue;
        MonoClass* parameterClass = nullptr;
        ScriptingInvocation invocation(method);
        invocation.target = instance;
        ManagedAnimationEvent* lent = nullptr;
        switch (ArgumentKind(*method, parameterClass))
        {
            case EventArgument::kNone:
                break;
            case EventArgument::kFloat:
                invocation.arguments.AddFloat(event.floatParameter);
                break;
            case EventArgument::kInt:
                invocation.arguments.AddInt(event.intParameter);
                break;
            case EventArgument::kString:
                invocation.arguments.AddString(event.data.c_str());
                break;
            case EventArgument::kEvent:
                lent = reinterpret_cast<ManagedAnimationEvent*>(NewManagedObject(parameterClass));
                if (lent != nullptr)
                {
                    lent->m_Ptr = &event;
                    lent->m_Source = 0;
                }
                invocation.arguments.AddObject(lent != nullptr ? &lent->header : nullptr);
                break;
            case EventArgument::kObject:
                invocation.arguments.AddObject(GetManagedWrapper(event.objectReferenceParameter.Get()));
                break;
            case EventArgument::kUnsupported:
                ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                                               event.functionName.c_str(), script.GetScriptClassName().c_str()),
                                  script.GetInstanceID());
                // Continues the component loop, not the switch: one unsuitable script does not
                // keep the event from the others.
                continue;
        }
        // The previous setting is kept and restored, so that an event fired from inside another
        // handler does not lift the outer call's protection early.
        const bool wasDisabled = IsImmediateDestructionDisabled();
        SetImmediateDestructionDisabled(true);
        // Set only around the call, so the handler can reach the state that fired the event.
        event.stateSender = &state;
        MonoObject* returned = invocation.Invoke();
        SetImmediateDestructionDisabled(wasDisabled);
        // The handler may have destroyed the script's game object's components: look it up again.
        if (i < gameObject->GetComponentCount() && &gameObject->GetComponentAtIndex(i) == &script && returned != nullptr)
            script.StartCoroutineIfEnumerator(method, returned);
        event.stateSender = nullptr;
        // A script can hold on to the managed event, but the native record may be a local copy of
        // the caller, as in AnimationState::FireEvents, so the pointer must not outlive the call.
        if (lent != nullptr)
            lent->m_Ptr = nullptr;
    }
    // True means that the game object was active, even if no script had the method.
    return true;
}
