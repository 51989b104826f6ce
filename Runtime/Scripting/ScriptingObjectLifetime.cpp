/*
 * Carries out what scripts ask about the lifetime of engine objects: destroying, unloading,
 * creating script objects that have no game object, and finding objects by managed type. Where
 * script callbacks can run in the middle of a step, objects are followed by instance ID or a
 * destruction watch, since a callback may free them. A search turns the managed class into a
 * native class ID, gathers candidates by it and narrows them by managed class where one native
 * class serves many managed ones. Creation by type and by name share one script check, while an
 * object made with new is adopted by a MonoBehaviour made for it.
 */
#include "Runtime/Scripting/ScriptingObjectLifetime.h"

#include <cstring>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectDestructionWatch.h"
#include "Runtime/Camera/CullingParameters.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
constexpr int kCubemapClassID = 89;
// Tested as a bit: hide flags of 5 give 5 & 4 = 4, so a search drops the object unless its mode is
// kFindObjectsOfTypeAll.
constexpr int kDontSaveHideFlag = 4;
const char kEngineNamespace[] = "KorvaEngine";

// False when a script's OnDisable destroyed the game object.
bool DisableBehavioursOfGameObject(GameObject& gameObject)
{
    // Kept because SetEnabled can run an OnDisable that frees the game object; after that the
    // reference is useless and only the ID can be asked about.
    const int gameObjectID = gameObject.GetInstanceID();
    // The count is read again on each pass, as a callback may change the component list.
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Component& component = gameObject.GetComponentAtIndex(i);
        if (!Object::IsDerivedFromClassID(component.GetClassID(), Behaviour::kClassID))
            continue;
        static_cast<Behaviour&>(component).SetEnabled(false);
        // Has to come before the loop condition, which would otherwise read the component count of
        // a freed game object.
        if (Object::IDToPointer(gameObjectID) == nullptr)
            return false;
    }
    return true;
}

bool IsScriptableObjectBehaviour(Object& object)
{
    if (object.GetClassID() != MonoBehaviour::kClassID)
        return false;
    // A behaviour without a script counts as an ordinary component, so IsActiveSceneObject goes on
    // to ask for its game object.
    MonoScript* script = static_cast<MonoBehaviour&>(object).GetScript();
    return script != nullptr && script->GetScriptType() == kScriptTypeScriptableObjectDerived;
}

// Scene objects: not stored in a file, and on a game object active in the hierarchy.
bool IsActiveSceneObject(Object& object)
{
    if (object.IsPersistent())
        return false;
    if (object.GetClassID() == GameObject::kClassID)
        return static_cast<GameObject&>(object).IsActive();
    if (Object::IsDerivedFromClassID(object.GetClassID(), Component::kClassID))
    {
        // Asked before the game object is: these behaviours have none, and the test below would
        // report them as inactive.
        if (IsScriptableObjectBehaviour(object))
            return true;
        GameObject* gameObject = static_cast<Component&>(object).GetGameObjectPtr();
        return gameObject != nullptr && gameObject->IsActive();
    }
    // Neither a game object nor a component, so there is no active state to ask about and not
    // being persistent is enough.
    return true;
}

MonoClass* ClassOfType(MonoReflectionType* type)
{
    return type != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr;
}

// The script when it can make a script object; null with the reason logged.
MonoScript* CheckScriptableObjectScript(MonoScript* script, const char* className)
{
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.", className));
        return nullptr;
    }
    // Tested before the class, so a script of the wrong kind is reported for its base class even
    // when its class is missing too.
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                                 "ScriptableObject.",
                                 className));
        return nullptr;
    }
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 className));
        return nullptr;
    }
    return script;
}

MonoObject* CreateScriptableObject(MonoScript& script)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateInstanceOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (behaviour == nullptr)
        return nullptr;
    // Taken while the behaviour surely exists; AwakeFromLoad can run script code that frees it,
    // and reading the ID afterwards would touch freed memory.
    const int instanceID = behaviour->GetInstanceID();
    behaviour->SetScript(script);
    behaviour->ResetToDefaults();
    behaviour->ResetFromOwner();
    behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Awake or OnEnable may have destroyed it.
    return Object::IDToPointer(instanceID) != nullptr ? behaviour->GetInstance() : nullptr;
}
}

void DestroyObjectFromScript(int instanceID, float delay)
{
    if (Object* object = PPtr<Object>::FromInstanceID(instanceID).Get())
        DestroyObjectFromScript(*object, delay);
}

void DestroyObjectFromScript(Object& object, float delay)
{
    // Zero and negative delays disable at once. A delay of 2 skips this block, so behaviours stay
    // enabled here and the object goes straight to the delayed queue.
    if (delay <= 0.0f)
    {
        // The slot of an object made long before is seldom in the cache: a watch answers whether
        // OnDisable destroyed it without a second look-up.
        const ObjectDestructionWatch watch(&object);
        // Scripts stop at once; the destruction itself waits for the delayed-call point.
        if (Object::IsDerivedFromClassID(object.GetClassID(), Behaviour::kClassID))
            static_cast<Behaviour&>(object).SetEnabled(false);
        else if (object.GetClassID() == GameObject::kClassID)
        {
            GameObject& gameObject = static_cast<GameObject&>(object);
            // Filled only when the game object outlived its own behaviours' OnDisable, because
            // walking the children needs it alive. Grandchildren are not visited.
            std::vector<int> children;
            if (DisableBehavioursOfGameObject(gameObject))
                ForEachChildGameObject(gameObject, [&](GameObject& child) { children.push_back(child.GetInstanceID()); });
            // OnDisable may destroy or reparent any child: each is looked up again.
            for (int childID : children)
            {
                Object* child = Object::IDToPointer(childID);
                // The result is ignored: if a child destroys itself, its own loop has stopped and
                // the next child is looked up independently.
                if (child != nullptr && child->GetClassID() == GameObject::kClassID)
                    DisableBehavioursOfGameObject(static_cast<GameObject&>(*child));
            }
        }
        // OnDisable may have destroyed the object itself.
        if (watch.Destroyed())
            return;
    }
    DestroyObjectDelayed(&object, delay);
}

void DestroyObjectImmediateFromScript(Object* object)
{
    // A camera's cull and render keep raw pointers to the camera and to the renderers it saw until
    // the render ends; a scene object freed from one of its messages would leave them dangling.
    // It goes the way Destroy sends it instead.
    if (object != nullptr && GetCullingDepth() > 0 &&
        (object->GetClassID() == GameObject::kClassID || Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID)))
    {
        WarningStringObject(FormatString("DestroyImmediate of '%s' while a camera culls or renders: it is destroyed as "
                                         "Destroy would, after this frame's rendering",
                                         object->GetName()),
                            object->GetInstanceID());
        // A delay of 0 takes the branch that silences behaviours now and only queues the
        // destruction, so the memory outlives the render.
        DestroyObjectFromScript(*object, 0.0f);
        return;
    }
    // A null object fails the test above and is passed on as it is.
    DestroyObjectImmediate(object, false);
}

void UnloadAssetFromScript(Object* object)
{
    if (object == nullptr)
        return;
    // Deleting a scene object here would bypass its game object's component list and the destroy
    // rules, leaving the game object pointing at freed memory.
    if (object->GetClassID() == GameObject::kClassID || Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID))
    {
        ErrorStringObject(FormatString("UnloadAsset only unloads assets; '%s' is a %s. Destroy scene objects instead.",
                                       object->GetName(), object->GetClassName()),
                          object->GetInstanceID());
        return;
    }
    DeleteObjectLocked(object);
}

// Climbs the bases because a script's own class has no native counterpart. For a class Enemy in
// the namespace Game deriving from the engine's MonoBehaviour, Enemy is skipped for its namespace
// and the next step returns MonoBehaviour's class ID.
int ManagedClassToClassID(MonoClass* klass)
{
    for (MonoClass* current = klass; current != nullptr; current = GetManagedClassParent(current))
    {
        // The whole namespace must match: a class in KorvaEngine.UI is passed over and its base is
        // tried next.
        if (std::strcmp(GetManagedClassNamespace(current), kEngineNamespace) != 0)
            continue;
        const char* name = GetManagedClassName(current);
        // Script objects are MonoBehaviours on the native side, so the managed name is swapped
        // before the lookup.
        const int classID = Object::CStringToClassID(std::strcmp(name, "ScriptableObject") == 0 ? "MonoBehaviour" : name);
        // An engine class that has no native class of its name doesn't end the climb; its base may
        // have one.
        if (classID >= 0)
            return classID;
    }
    return -1;
}

MonoArray* FindAllObjectsOfType(MonoReflectionType* type, int mode)
{
    MonoClass* klass = ClassOfType(type);
    if (klass == nullptr)
    {
        ErrorString("FindAllObjectsOfType: Invalid Type");
        return nullptr;
    }
    const int classID = ManagedClassToClassID(klass);
    if (classID < 0)
    {
        ErrorString(std::string("FindAllObjectsOfType: The type has to be derived from KorvaEngine.Object. Type is ") +
                    GetManagedClassName(klass) + ".");
        return nullptr;
    }
    // The search yields IDs, and each is resolved again below, so an object that is gone by then
    // is skipped.
    std::vector<int> instanceIDs;
    Object::FindAllDerivedObjectIDs(classID, &instanceIDs, true);
    // Gathered first because a managed array's length is fixed when it is made, and the filters
    // below decide how many remain.
    std::vector<MonoObject*> wrappers;
    wrappers.reserve(instanceIDs.size());
    for (int instanceID : instanceIDs)
    {
        Object* object = InstanceIDToObject(instanceID);
        if (object == nullptr)
            continue;
        if (mode != kFindObjectsOfTypeAll && (object->GetHideFlags() & kDontSaveHideFlag) != 0)
            continue;
        if (mode == kFindSceneObjects && !IsActiveSceneObject(*object))
            continue;
        MonoObject* wrapper = GetManagedWrapper(object);
        // Happens for a component its load refused and for a script behaviour that has no managed
        // instance yet.
        if (wrapper == nullptr)
            continue;
        const int objectClassID = object->GetClassID();
        // The class ID is too coarse here: all script classes share MonoBehaviour, so a search for
        // Enemy also gathers behaviours of other scripts. The wrapper's managed class decides
        // instead.
        if ((Object::IsDerivedFromClassID(objectClassID, MonoBehaviour::kClassID) ||
             Object::IsDerivedFromClassID(objectClassID, kCubemapClassID)) &&
            !IsManagedSubclassOf(GetManagedObjectClass(wrapper), klass))
            continue;
        wrappers.push_back(wrapper);
    }
    // Finding nothing gives an array of length 0; null is kept for a type that can't be searched.
    MonoArray* array = mono_array_new(mono_domain_get(), klass, wrappers.size());
    // The setref form tells the garbage collector about the stored reference, which a plain write
    // into the array would not.
    for (size_t i = 0; i < wrappers.size(); ++i)
        mono_array_setref(array, i, wrappers[i]);
    return array;
}

void CreateScriptableObjectForNew(MonoObject* self)
{
    // A set pointer means the object has its engine peer; going on would tie a second behaviour to
    // the same managed object.
    if (ManagedWrapperToNative<Object>(self) != nullptr)
        return;
    MonoClass* klass = GetManagedObjectClass(self);
    // Held as a string so that an empty namespace can drop the dot: Game and Settings print as
    // Game.Settings, no namespace as Settings.
    const std::string nameSpace = mono_class_get_namespace(klass);
    const std::string name = GetManagedClassName(klass);
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of new %s.",
                               nameSpace.c_str(), nameSpace.empty() ? "" : ".", name.c_str(), name.c_str()));
    MonoScript* script = FindOrCreateScriptForClass(klass);
    if (script == nullptr)
        return;
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        Object::CreateInstanceOfClass(MonoBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (behaviour == nullptr)
        return;
    // The object already being constructed becomes the instance, so none is made here. It has to
    // be linked before AwakeFromLoad, which would otherwise run on a behaviour without its script
    // or instance.
    behaviour->AdoptInstance(script->GetInstanceID(), self);
    behaviour->AwakeFromLoad(kDefaultAwakeFromLoad);
}

MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type)
{
    MonoClass* klass = ClassOfType(type);
    if (klass == nullptr)
        return nullptr;
    // A loaded class needs no script asset of the content: one is made for it, as for new.
    MonoScript* script = CheckScriptableObjectScript(FindOrCreateScriptForClass(klass), GetManagedClassName(klass));
    return script != nullptr ? CreateScriptableObject(*script) : nullptr;
}

MonoObject* CreateScriptableObjectByName(const char* className)
{
    // Unlike creation by type, this makes no script for an unknown class: a failed lookup hands
    // null to the check, which logs the name.
    MonoScript* script = CheckScriptableObjectScript(FindScriptByClassName(className), className);
    return script != nullptr ? CreateScriptableObject(*script) : nullptr;
}

MonoObject* InstanceIDToManagedWrapper(int instanceID)
{
    return instanceID != 0 ? GetManagedWrapper(PPtr<Object>::FromInstanceID(instanceID).Get()) : nullptr;
}

MonoObject* InstanceIDToManagedWrapperThreaded(int instanceID, bool threaded)
{
    // The choice is the caller's: the thread isn't checked here, so the loading thread has to pass
    // true.
    if (!threaded)
        return InstanceIDToManagedWrapper(instanceID);
    return instanceID != 0 ? GetManagedWrapper(InstanceIDToObjectThreadSafe(instanceID)) : nullptr;
}
