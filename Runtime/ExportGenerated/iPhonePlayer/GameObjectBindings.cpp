// Internal calls of KorvaEngine.GameObject and KorvaEngine.Component.
#include <mono/metadata/loader.h>
#include <mono/metadata/reflection.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/SampleAnimation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Misc/PrimitiveObjects.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptLookup.h"
#include "Runtime/Scripting/ScriptMessages.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"

namespace
{
// Refused additions are plain log entries against the game object.
MonoObject* AddedComponentOrReport(GameObject& gameObject, Component* component, const std::string& error)
{
    // Both conditions count: a component that was added is returned without a log entry even if
    // error holds text, and a missing component without a text is not logged. The instance ID ties
    // the entry to the game object concerned.
    if (component == nullptr && !error.empty())
        LogMessage(error.c_str(), 0, "", __LINE__, kLogPlain, gameObject.GetInstanceID(), 0);
    // Success and refusal leave through the same return, so a refused addition reaches the script
    // as a result and not as an exception raised here.
    return GetManagedWrapper(component);
}

// A class of the engine's own assembly that is not a script base: a native class of its name.
bool IsEngineNonBehaviourClass(MonoClass* klass)
{
    // If the engine assembly has no image in its slot, the answer is false and the caller treats
    // the class as a script.
    MonoImage* engineImage = GetMonoManager().GetAssemblyImage(MonoManager::kEngineAssemblySlot);
    // Both tests are needed. A class from another assembly fails the first one. A class inside the
    // engine assembly that derives from MonoBehaviour passes the first but fails the second, and
    // so is added as a script.
    return engineImage != nullptr && mono_class_get_image(klass) == engineImage &&
           !IsManagedSubclassOf(klass, GetScriptingManager().GetCommonClasses().monoBehaviour);
}

// The Component calls use this to reach the code they share with GameObject. It raises both for a
// wrapper without a native component and for a component without a game object, so the returned
// reference needs no further test.
GameObject& GameObjectOfComponent(MonoObject* self)
{
    GameObject* gameObject = ManagedWrapperToNativeOrThrow<Component>(self)->GetGameObjectPtr();
    if (gameObject == nullptr)
        RaiseKorvaException("The component is not attached to any game object!");
    return *gameObject;
}

// Serves the tag getters of both GameObject and Component. The tag number is looked up among the
// held managed strings first; only on a miss is the name fetched and a managed string requested
// for it.
MonoString* TagOf(GameObject& gameObject)
{
    // The number is the key for both the lookup and the later request, so the two have to use the
    // same value.
    const unsigned number = gameObject.GetTag();
    // Read in every contact message: the string held while the name is unchanged.
    if (MonoString* held = GetScriptingManager().FindTagString(number))
        return held;
    // These two outlive the inner block and carry its result out. They are a pointer and a flag
    // without destructors, so the raise further down leaves nothing behind.
    MonoString* string = nullptr;
    bool undefined = false;
    {
        // Raising skips native destructors: the name's string is gone before the raise.
        const std::string tag = TagToString(number);
        // An empty name is the sign of a number without a defined tag. In that case no managed
        // string is requested for the number.
        undefined = tag.empty();
        if (!undefined)
            string = GetScriptingManager().GetTagString(number, tag);
    }
    // Has to stay outside the block above, after the native string has been destroyed.
    if (undefined)
        RaiseKorvaException("GameObject has undefined tag!");
    return string;
}

// --- GameObject ---

GameObject& Self(MonoObject* self)
{
    // The throwing conversion makes the dereference valid: a wrapper without a native object
    // raises instead of giving a null reference. The instance calls of GameObject rely on this and
    // do not test again.
    return *ManagedWrapperToNativeOrThrow<GameObject>(self);
}

// The managed object exists already when this runs. The call makes the native half and ties the
// two together, which is why it returns nothing.
void GameObject_CUSTOM_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    // Only a null name takes the default. An empty string is not null and is passed on as it is.
    // The list names the components to create with the object, here just the Transform.
    GameObject& gameObject =
        CreateGameObject(name != nullptr ? ManagedStringArgToStdString(name) : std::string("New Game Object"), {"Transform"});
    // Comes last because it needs the finished native object. From here on, calls on self can find
    // their way to it.
    AttachManagedWrapper(self, &gameObject);
}

MonoObject* GameObject_CUSTOM_CreatePrimitive(int type)
{
    // The type number is passed on as given; no range is checked here.
    return GetManagedWrapper(CreatePrimitive(type));
}

MonoObject* GameObject_CUSTOM_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    // Component_CUSTOM_GetComponent uses the same lookup, so both classes give the same answer for
    // one game object.
    return GetComponentOfManagedType(Self(self), type);
}

MonoObject* GameObject_CUSTOM_GetComponentByName(MonoObject* self, MonoString* type)
{
    return GetComponentByName(Self(self), ManagedStringArgToStdString(type));
}

mono_bool GameObject_Get_Custom_PropIsStatic(MonoObject* self)
{
    // Mono's boolean is an integer type, so results are written out as 1 or 0, and incoming values
    // are compared with 0 and not with 1.
    return Self(self).get_isStatic() ? 1 : 0;
}

void GameObject_Set_Custom_PropIsStatic(MonoObject* self, mono_bool value)
{
    Self(self).set_isStatic(value != 0);
}

mono_bool GameObject_Get_Custom_PropIsStaticBatchable(MonoObject* self)
{
    return Self(self).get_isStaticBatchable() ? 1 : 0;
}

MonoArray* GameObject_CUSTOM_GetComponentsInternal(MonoObject* self, MonoReflectionType* type, mono_bool typedArray,
                                                   mono_bool recursive, mono_bool includeInactive)
{
    // The caller chooses all three flags here. The two Component variants further down go through
    // the same function with fixed flags.
    return GetComponentsOfManagedType(Self(self), type, typedArray != 0, recursive != 0, includeInactive != 0);
}

MonoObject* GameObject_Get_Custom_PropTransform(MonoObject* self)
{
    // Matches the exact class, so a component of a class derived from Transform would not be found
    // by this getter.
    return GetManagedWrapper(Self(self).QueryComponentExactClassID(Transform::kClassID));
}

// The quick accessors by class ID: Camera and Animation match their exact class, the others
// any derived one. A class that is not registered matches no component, so its accessor answers
// null until the class is built.
enum class Match
{
    // Looks up through QueryComponentExactClassID.
    kExact,
    // Looks up through QueryComponentByClassID.
    kDerived
};

// The class ID and the kind of match are template arguments because an internal call receives
// nothing but the managed arguments. Each instantiation is thus a function of its own whose
// address can go into the table.
template <int ClassID, Match MatchKind>
MonoObject* QuickComponent(GameObject& gameObject)
{
    return GetManagedWrapper(MatchKind == Match::kExact ? gameObject.QueryComponentExactClassID(ClassID)
                                                        : gameObject.QueryComponentByClassID(ClassID));
}

// The variant for a GameObject wrapper. Component_Get_QuickComponent differs just in how it gets
// to the game object.
template <int ClassID, Match MatchKind>
MonoObject* GameObject_Get_QuickComponent(MonoObject* self)
{
    return QuickComponent<ClassID, MatchKind>(Self(self));
}

int GameObject_Get_Custom_PropLayer(MonoObject* self)
{
    return int(Self(self).GetLayer());
}

void GameObject_Set_Custom_PropLayer(MonoObject* self, int layer)
{
    // The conversion wraps a negative number: -1 becomes 4294967295 with a 32-bit unsigned. No
    // range is checked before SetLayer receives it.
    Self(self).SetLayer(unsigned(layer));
}

mono_bool GameObject_Get_Custom_PropActiveInHierarchy(MonoObject* self)
{
    // Reads IsActive, while get_activeSelf reads IsSelfActive. The table binds this function to
    // both get_active and get_activeInHierarchy.
    return Self(self).IsActive() ? 1 : 0;
}

void GameObject_CUSTOM_SetActive(MonoObject* self, mono_bool value)
{
    // The wrapper is resolved before the branch, so an invalid self raises whichever value is
    // passed. The table binds this one function to both set_active and SetActive, and a change
    // here affects both.
    GameObject& gameObject = Self(self);
    if (value)
        gameObject.Activate();
    else
        gameObject.Deactivate(kNormalDeactivate);
}

mono_bool GameObject_Get_Custom_PropActiveSelf(MonoObject* self)
{
    return Self(self).IsSelfActive() ? 1 : 0;
}

void GameObject_CUSTOM_SetActiveRecursively(MonoObject* self, mono_bool state)
{
    // Hands the whole job to the game object, unlike SetActive, which picks between Activate and
    // Deactivate itself.
    Self(self).SetActiveRecursively(state != 0);
}

MonoString* GameObject_Get_Custom_PropTag(MonoObject* self)
{
    return TagOf(Self(self));
}

void GameObject_Set_Custom_PropTag(MonoObject* self, MonoString* tag)
{
    // Resolved in a statement of its own, so an invalid self raises before the tag name is looked
    // at.
    GameObject& gameObject = Self(self);
    gameObject.SetTag(unsigned(ManagedTagToIndex(tag)));
}

mono_bool GameObject_CUSTOM_CompareTag(MonoObject* self, MonoString* tag)
{
    GameObject& gameObject = Self(self);
    // Compares tag numbers, not strings. The given name is turned into its index and the game
    // object's own tag name is never fetched, so this is cheaper than reading the tag and
    // comparing text.
    return gameObject.GetTag() == unsigned(ManagedTagToIndex(tag)) ? 1 : 0;
}

MonoObject* GameObject_CUSTOM_FindGameObjectWithTag(MonoString* tag)
{
    // A static call without self: the name is turned into its index first and the search then runs
    // by number.
    return GetManagedWrapper(FindGameObjectWithTag(unsigned(ManagedTagToIndex(tag))));
}

MonoArray* GameObject_CUSTOM_FindGameObjectsWithTag(MonoString* tag)
{
    // The matches are gathered natively first, because a managed array needs its final length when
    // it is created. Without a match the vector stays empty and is still handed on.
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(unsigned(ManagedTagToIndex(tag)), found);
    return CreateManagedWrapperArray(GetScriptingManager().ClassForClassID(GameObject::kClassID), found);
}

// The unnamed last int belongs to the managed signature and is not forwarded. It has to stay in
// the parameter list so that the native function matches the managed declaration. SendMessage and
// BroadcastMessage below follow the same pattern.
void GameObject_CUSTOM_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    SendScriptMessageUpwards(Self(self), ManagedStringArgToStdString(methodName), value);
}

void GameObject_CUSTOM_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    SendScriptMessage(Self(self), ManagedStringArgToStdString(methodName), value);
}

void GameObject_CUSTOM_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* parameter, int)
{
    BroadcastScriptMessage(Self(self), ManagedStringArgToStdString(methodName), parameter);
}

MonoObject* GameObject_CUSTOM_AddComponent(MonoObject* self, MonoString* className)
{
    GameObject& gameObject = Self(self);
    std::string error;
    // The class name is passed on as a managed string, not converted here as GetComponentByName
    // does. A refusal comes back as a null component, with the reason in error.
    Component* component = AddComponentByManagedName(gameObject, className, &error);
    return AddedComponentOrReport(gameObject, component, error);
}

MonoObject* GameObject_CUSTOM_Internal_AddComponentWithType(MonoObject* self, MonoReflectionType* type)
{
    // self is resolved before type is tested, so with both invalid the exception is about self.
    GameObject& gameObject = Self(self);
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    // Two steps lead from the reflection object to the class: first the MonoType it wraps, then
    // the MonoClass of that type.
    MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type));
    std::string error;
    // Stays null when the class ID is unknown, and AddedComponentOrReport then logs the text set
    // in that branch.
    Component* component = nullptr;
    if (IsEngineNonBehaviourClass(klass))
    {
        // Native classes are found by the bare class name, without the namespace. A negative
        // result means that no native class has that name.
        const int classID = Object::CStringToClassID(GetManagedClassName(klass));
        if (classID < 0)
            error = std::string("Can't add component because class '") + GetManagedClassName(klass) + "' doesn't exist!";
        else
            component = AddComponentWithChecks(gameObject, classID, nullptr, &error);
    }
    else
    {
        // A script record made for a class that is then refused (no component at all) goes again.
        MonoScript* existing = FindScriptForClass(klass);
        // The record found before is kept apart from the one used, because the cleanup below must
        // know whether this call created it.
        MonoScript* script = existing != nullptr ? existing : FindOrCreateScriptForClass(klass);
        // Scripts share the class ID of MonoBehaviour; the script record tells which managed class
        // the new component runs.
        component = AddComponentWithChecks(gameObject, MonoBehaviour::kClassID, script, &error);
        // Deletes only a record that this call made for an addition that failed. If the record was
        // there before, existing is not null and it stays, since other components may refer to it.
        // If none could be made, script is null and there is nothing to delete.
        if (component == nullptr && existing == nullptr && script != nullptr)
            DeleteObject(script);
    }
    return AddedComponentOrReport(gameObject, component, error);
}

void GameObject_CUSTOM_SampleAnimation(MonoObject* self, MonoObject* clip, float time)
{
    GameObject& gameObject = Self(self);
    // The throwing conversion stops a null clip here, before anything is sampled.
    AnimationClip& animationClip = *ManagedWrapperToNativeOrThrow<AnimationClip>(clip);
    // The wrap mode comes from the clip itself, so the script has no say in it through this call.
    SampleAnimation(gameObject, animationClip, time, animationClip.GetWrapMode());
}

void GameObject_CUSTOM_PlayAnimation(MonoObject*, MonoObject*)
{
    // Both arguments are unnamed and ignored: no wrapper is resolved and nothing is played. The
    // call just logs an error.
    ErrorString("gameObject.PlayAnimation(); is not supported anymore. Use animation.Stop();");
}

void GameObject_CUSTOM_StopAnimation(MonoObject*)
{
    ErrorString("gameObject.StopAnimation(); is not supported anymore. Use animation.Stop();");
}

MonoObject* GameObject_CUSTOM_Find(MonoString* name)
{
    // Although the parameter is called name, the lookup takes it as a path.
    return GetManagedWrapper(FindGameObjectByPath(ManagedStringArgToStdString(name)));
}

// --- Component ---

MonoObject* Component_CUSTOM_InternalGetTransform(MonoObject* self)
{
    // Raises for a component without a game object, because it goes through GameObjectOfComponent.
    return GetManagedWrapper(GameObjectOfComponent(self).QueryComponentExactClassID(Transform::kClassID));
}

template <int ClassID, Match MatchKind>
MonoObject* Component_Get_QuickComponent(MonoObject* self)
{
    return QuickComponent<ClassID, MatchKind>(GameObjectOfComponent(self));
}

MonoObject* Component_CUSTOM_InternalGetGameObject(MonoObject* self)
{
    // Avoids GameObjectOfComponent on purpose of its result: a component without a game object
    // does not raise here, and its null pointer goes on to GetManagedWrapper.
    return GetManagedWrapper(ManagedWrapperToNativeOrThrow<Component>(self)->GetGameObjectPtr());
}

MonoObject* Component_CUSTOM_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    return GetComponentOfManagedType(GameObjectOfComponent(self), type);
}

MonoArray* Component_CUSTOM_GetComponents(MonoObject* self, MonoReflectionType* type)
{
    // The fixed flags are typedArray off, recursive off and includeInactive on: just this game
    // object is searched, and inactive ones count too.
    return GetComponentsOfManagedType(GameObjectOfComponent(self), type, false, false, true);
}

MonoArray* Component_CUSTOM_GetComponentsWithCorrectReturnType(MonoObject* self, MonoReflectionType* type)
{
    // Differs from GetComponents in the first flag alone: the array is asked for with the
    // requested type as its element type.
    return GetComponentsOfManagedType(GameObjectOfComponent(self), type, true, false, true);
}

mono_bool Component_Get_Custom_PropActive(MonoObject* self)
{
    // A component without a game object reads as inactive and does not raise. The setter below
    // does raise in that case, as it has nothing to switch.
    GameObject* gameObject = ManagedWrapperToNativeOrThrow<Component>(self)->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->IsActive() ? 1 : 0;
}

void Component_Set_Custom_PropActive(MonoObject* self, mono_bool value)
{
    // The change applies to the whole game object, not to this component alone, so its other
    // components are affected as well.
    GameObject& gameObject = GameObjectOfComponent(self);
    if (value)
        gameObject.Activate();
    else
        gameObject.Deactivate(kNormalDeactivate);
}

MonoString* Component_Get_Custom_PropTag(MonoObject* self)
{
    return TagOf(GameObjectOfComponent(self));
}

void Component_Set_Custom_PropTag(MonoObject* self, MonoString* tag)
{
    GameObjectOfComponent(self).SetTag(unsigned(ManagedTagToIndex(tag)));
}

mono_bool Component_CUSTOM_CompareTag(MonoObject* self, MonoString* tag)
{
    // The tag is converted before self is resolved, the reverse of the GameObject version. With
    // both invalid, the tag is dealt with first.
    const unsigned index = unsigned(ManagedTagToIndex(tag));
    return GameObjectOfComponent(self).GetTag() == index ? 1 : 0;
}

void Component_CUSTOM_SendMessageUpwards(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    // The message starts from the component's game object and not from the component, so the
    // result is the same as calling the GameObject version on it.
    SendScriptMessageUpwards(GameObjectOfComponent(self), ManagedStringArgToStdString(methodName), value);
}

void Component_CUSTOM_SendMessage(MonoObject* self, MonoString* methodName, MonoObject* value, int)
{
    SendScriptMessage(GameObjectOfComponent(self), ManagedStringArgToStdString(methodName), value);
}

void Component_CUSTOM_BroadcastMessage(MonoObject* self, MonoString* methodName, MonoObject* parameter, int)
{
    BroadcastScriptMessage(GameObjectOfComponent(self), ManagedStringArgToStdString(methodName), parameter);
}

// Layers by number and name; LayerToString reports a number outside 0 to 31 (a negative one
// converts to a large number).
MonoString* LayerMask_CUSTOM_LayerToName(int layer)
{
    return CreateManagedStringFromStd(LayerToString(unsigned(layer)));
}

int LayerMask_CUSTOM_NameToLayer(MonoString* layerName)
{
    // This conversion turns a null string into an empty one, so a null name is looked up like an
    // empty name and does not raise here.
    return StringToLayer(ManagedStringToUtf8(layerName));
}

// The text of each entry must match the managed declaration exactly. KORVA_QUICK_ACCESSOR adds two
// entries at a time: "camera" with 20 and kExact gives GameObject::get_camera and
// Component::get_camera. The brackets around the template names in it are needed, as the comma
// between the arguments would otherwise split the macro's parameter.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.GameObject::Internal_CreateGameObject", GameObject_CUSTOM_Internal_CreateGameObject),
    KORVA_ICALL("KorvaEngine.GameObject::GetComponent", GameObject_CUSTOM_GetComponent),
    KORVA_ICALL("KorvaEngine.GameObject::CreatePrimitive", GameObject_CUSTOM_CreatePrimitive),
    KORVA_ICALL("KorvaEngine.GameObject::GetComponentByName", GameObject_CUSTOM_GetComponentByName),
    KORVA_ICALL("KorvaEngine.GameObject::get_isStatic", GameObject_Get_Custom_PropIsStatic),
    KORVA_ICALL("KorvaEngine.GameObject::set_isStatic", GameObject_Set_Custom_PropIsStatic),
    KORVA_ICALL("KorvaEngine.GameObject::get_isStaticBatchable", GameObject_Get_Custom_PropIsStaticBatchable),
    KORVA_ICALL("KorvaEngine.GameObject::GetComponentsInternal", GameObject_CUSTOM_GetComponentsInternal),
    KORVA_ICALL("KorvaEngine.GameObject::get_transform", GameObject_Get_Custom_PropTransform),
#define KORVA_QUICK_ACCESSOR(name, classID, match)                                                     \
    KORVA_ICALL("KorvaEngine.GameObject::get_" name, (GameObject_Get_QuickComponent<classID, Match::match>)), \
        KORVA_ICALL("KorvaEngine.Component::get_" name, (Component_Get_QuickComponent<classID, Match::match>))
    KORVA_QUICK_ACCESSOR("rigidbody", 54, kDerived),
    KORVA_QUICK_ACCESSOR("camera", 20, kExact),
    KORVA_QUICK_ACCESSOR("light", 108, kExact),
    KORVA_QUICK_ACCESSOR("animation", 111, kExact),
    KORVA_QUICK_ACCESSOR("constantForce", 75, kDerived),
    KORVA_QUICK_ACCESSOR("renderer", 25, kDerived),
    KORVA_QUICK_ACCESSOR("audio", 82, kDerived),
    KORVA_QUICK_ACCESSOR("guiText", 132, kDerived),
    KORVA_QUICK_ACCESSOR("networkView", 148, kDerived),
    KORVA_QUICK_ACCESSOR("guiElement", 133, kDerived),
    KORVA_QUICK_ACCESSOR("guiTexture", 131, kDerived),
    KORVA_QUICK_ACCESSOR("collider", 56, kDerived),
    KORVA_QUICK_ACCESSOR("hingeJoint", 59, kDerived),
    KORVA_QUICK_ACCESSOR("particleEmitter", 88, kDerived),
    KORVA_QUICK_ACCESSOR("particleSystem", 198, kDerived),
#undef KORVA_QUICK_ACCESSOR
    KORVA_ICALL("KorvaEngine.GameObject::get_layer", GameObject_Get_Custom_PropLayer),
    KORVA_ICALL("KorvaEngine.GameObject::set_layer", GameObject_Set_Custom_PropLayer),
    KORVA_ICALL("KorvaEngine.GameObject::get_active", GameObject_Get_Custom_PropActiveInHierarchy),
    KORVA_ICALL("KorvaEngine.GameObject::set_active", GameObject_CUSTOM_SetActive),
    KORVA_ICALL("KorvaEngine.GameObject::SetActive", GameObject_CUSTOM_SetActive),
    KORVA_RAW_ICALL("KorvaEngine.GameObject::get_activeSelf", GameObject_Get_Custom_PropActiveSelf),
    KORVA_ICALL("KorvaEngine.GameObject::get_activeInHierarchy", GameObject_Get_Custom_PropActiveInHierarchy),
    KORVA_ICALL("KorvaEngine.GameObject::SetActiveRecursively", GameObject_CUSTOM_SetActiveRecursively),
    KORVA_ICALL("KorvaEngine.GameObject::get_tag", GameObject_Get_Custom_PropTag),
    KORVA_ICALL("KorvaEngine.GameObject::set_tag", GameObject_Set_Custom_PropTag),
    KORVA_ICALL("KorvaEngine.GameObject::CompareTag", GameObject_CUSTOM_CompareTag),
    KORVA_ICALL("KorvaEngine.GameObject::FindGameObjectWithTag", GameObject_CUSTOM_FindGameObjectWithTag),
    KORVA_ICALL("KorvaEngine.GameObject::FindGameObjectsWithTag", GameObject_CUSTOM_FindGameObjectsWithTag),
    KORVA_ICALL("KorvaEngine.GameObject::SendMessageUpwards", GameObject_CUSTOM_SendMessageUpwards),
    KORVA_ICALL("KorvaEngine.GameObject::SendMessage", GameObject_CUSTOM_SendMessage),
    KORVA_ICALL("KorvaEngine.GameObject::BroadcastMessage", GameObject_CUSTOM_BroadcastMessage),
    KORVA_ICALL("KorvaEngine.GameObject::AddComponent", GameObject_CUSTOM_AddComponent),
    KORVA_ICALL("KorvaEngine.GameObject::Internal_AddComponentWithType", GameObject_CUSTOM_Internal_AddComponentWithType),
    KORVA_ICALL("KorvaEngine.GameObject::SampleAnimation", GameObject_CUSTOM_SampleAnimation),
    KORVA_ICALL("KorvaEngine.GameObject::PlayAnimation", GameObject_CUSTOM_PlayAnimation),
    KORVA_ICALL("KorvaEngine.GameObject::StopAnimation", GameObject_CUSTOM_StopAnimation),
    KORVA_ICALL("KorvaEngine.GameObject::Find", GameObject_CUSTOM_Find),
    KORVA_RAW_ICALL("KorvaEngine.Component::InternalGetTransform", Component_CUSTOM_InternalGetTransform),
    KORVA_RAW_ICALL("KorvaEngine.Component::InternalGetGameObject", Component_CUSTOM_InternalGetGameObject),
    KORVA_ICALL("KorvaEngine.Component::GetComponent", Component_CUSTOM_GetComponent),
    KORVA_ICALL("KorvaEngine.Component::GetComponents", Component_CUSTOM_GetComponents),
    KORVA_ICALL("KorvaEngine.Component::GetComponentsWithCorrectReturnType", Component_CUSTOM_GetComponentsWithCorrectReturnType),
    KORVA_ICALL("KorvaEngine.Component::get_active", Component_Get_Custom_PropActive),
    KORVA_ICALL("KorvaEngine.Component::set_active", Component_Set_Custom_PropActive),
    KORVA_ICALL("KorvaEngine.Component::get_tag", Component_Get_Custom_PropTag),
    KORVA_ICALL("KorvaEngine.Component::set_tag", Component_Set_Custom_PropTag),
    KORVA_ICALL("KorvaEngine.Component::CompareTag", Component_CUSTOM_CompareTag),
    KORVA_ICALL("KorvaEngine.Component::SendMessageUpwards", Component_CUSTOM_SendMessageUpwards),
    KORVA_ICALL("KorvaEngine.Component::SendMessage", Component_CUSTOM_SendMessage),
    KORVA_ICALL("KorvaEngine.Component::BroadcastMessage", Component_CUSTOM_BroadcastMessage),
    KORVA_ICALL("KorvaEngine.LayerMask::LayerToName", LayerMask_CUSTOM_LayerToName),
    KORVA_ICALL("KorvaEngine.LayerMask::NameToLayer", LayerMask_CUSTOM_NameToLayer),
};
}

// The one function here that other code can call; everything above is local and reached through
// the table.
void RegisterGameObjectInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
