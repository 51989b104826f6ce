// Internal calls of KorvaEngine.Object, GameObject, Component and Behaviour.
#include <mono/metadata/loader.h>
#include <mono/metadata/reflection.h>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/DestroyDelayed.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace
{
void DisableBehaviours(GameObject& gameObject)
{
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (Behaviour* behaviour = dynamic_cast<Behaviour*>(&gameObject.GetComponentAtIndex(i)))
            behaviour->SetEnabled(false);
    }
}

mono_bool Object_CUSTOM_CompareBaseObjectsInternal(MonoObject* lhs, MonoObject* rhs)
{
    return CompareBaseObjects(lhs, rhs) ? 1 : 0;
}

void Object_CUSTOM_Destroy(MonoObject* object, float delay)
{
    Object* target = PPtr<Object>::FromInstanceID(GetManagedObjectInstanceID(object)).Get();
    if (target == nullptr)
        return;
    if (delay <= 0.0f)
    {
        // Scripts stop at once; the destruction itself waits for the delayed-call point.
        if (Behaviour* behaviour = dynamic_cast<Behaviour*>(target))
            behaviour->SetEnabled(false);
        else if (GameObject* gameObject = dynamic_cast<GameObject*>(target))
        {
            DisableBehaviours(*gameObject);
            if (Transform* transform = gameObject->GetTransformPtr())
            {
                for (int i = 0; i < transform->GetChildCount(); ++i)
                    DisableBehaviours(transform->GetChild(i).GetGameObject());
            }
        }
    }
    DestroyObjectDelayed(target, delay);
}

void Object_CUSTOM_DestroyImmediate(MonoObject* object, mono_bool)
{
    DestroyObjectImmediate(ManagedWrapperToNative<Object>(object));
}

MonoString* Object_Get_Custom_PropName(MonoObject* self)
{
    return CreateManagedString(ManagedWrapperToNativeOrThrow<Object>(self)->GetName());
}

void Object_Set_Custom_PropName(MonoObject* self, MonoString* name)
{
    ManagedWrapperToNativeOrThrow<Object>(self)->SetName(ManagedStringArgToStdString(name).c_str());
}

MonoString* Object_CUSTOM_ToString(MonoObject* self)
{
    Object* object = ManagedWrapperToNative<Object>(self);
    if (object == nullptr)
        return CreateManagedString("null");
    std::string kind;
    if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(object))
        kind = behaviour->GetScriptClassName();
    else
        kind = std::string("KorvaEngine.") + object->GetClassName();
    return CreateManagedStringFromStd(FormatString("%s (%s)", object->GetName(), kind.c_str()));
}

MonoObject* Component_Get_Custom_PropGameObject(MonoObject* self)
{
    return GetManagedWrapper(ManagedWrapperToNativeOrThrow<Component>(self)->GetGameObjectPtr());
}

void GameObject_CUSTOM_Internal_CreateGameObject(MonoObject* self, MonoString* name)
{
    GameObject* gameObject = static_cast<GameObject*>(
        Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    gameObject->SetName(name != nullptr ? ManagedStringArgToStdString(name).c_str() : "New Game Object");
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    gameObject->Activate();
    AttachManagedWrapper(self, gameObject);
}

// Engine classes match components derived from them (Transform, Animation and Camera only
// exactly); any other class is a script class, matching behaviours whose script class derives
// from it.
bool ComponentMatches(const GameObject& gameObject, int index, int classID, MonoClass* scriptClass)
{
    constexpr int kAnimationClassID = 111;
    constexpr int kCameraClassID = 20;
    const int componentClassID = gameObject.GetComponentClassIDAtIndex(index);
    if (classID == Transform::kClassID || classID == kAnimationClassID || classID == kCameraClassID)
        return componentClassID == classID;
    if (classID >= 0)
        return Object::IsDerivedFromClassID(componentClassID, classID);
    if (componentClassID != MonoBehaviour::kClassID)
        return false;
    MonoClass* componentScript = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(index)).GetClass();
    return componentScript != nullptr && IsManagedSubclassOf(componentScript, scriptClass);
}

MonoObject* GameObject_CUSTOM_GetComponent(MonoObject* self, MonoReflectionType* type)
{
    GameObject* gameObject = ManagedWrapperToNativeOrThrow<GameObject>(self);
    if (type == nullptr)
        return nullptr;
    MonoClass* klass = mono_class_from_mono_type(mono_reflection_type_get_type(type));
    const int classID = GetScriptingManager().ClassIDForScriptingClass(klass);
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (ComponentMatches(*gameObject, i, classID, klass))
            return GetManagedWrapper(&gameObject->GetComponentAtIndex(i));
    }
    return nullptr;
}

mono_bool GameObject_Get_Custom_PropActiveSelf(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<GameObject>(self)->IsSelfActive() ? 1 : 0;
}

mono_bool GameObject_Get_Custom_PropActiveInHierarchy(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<GameObject>(self)->IsActive() ? 1 : 0;
}

void GameObject_CUSTOM_SetActive(MonoObject* self, mono_bool value)
{
    GameObject* gameObject = ManagedWrapperToNativeOrThrow<GameObject>(self);
    if (value)
        gameObject->Activate();
    else
        gameObject->Deactivate(kNormalDeactivate);
}

mono_bool Behaviour_Get_Custom_PropEnabled(MonoObject* self)
{
    return ManagedWrapperToNativeOrThrow<Behaviour>(self)->GetEnabled() ? 1 : 0;
}

void Behaviour_Set_Custom_PropEnabled(MonoObject* self, mono_bool enabled)
{
    ManagedWrapperToNativeOrThrow<Behaviour>(self)->SetEnabled(enabled != 0);
}
}

void RegisterBaseClassesInternalCalls()
{
    mono_add_internal_call("KorvaEngine.Object::CompareBaseObjectsInternal",
                           reinterpret_cast<const void*>(&Object_CUSTOM_CompareBaseObjectsInternal));
    mono_add_internal_call("KorvaEngine.Object::Destroy", reinterpret_cast<const void*>(&Object_CUSTOM_Destroy));
    mono_add_internal_call("KorvaEngine.Object::DestroyImmediate",
                           reinterpret_cast<const void*>(&Object_CUSTOM_DestroyImmediate));
    mono_add_internal_call("KorvaEngine.Object::get_name", reinterpret_cast<const void*>(&Object_Get_Custom_PropName));
    mono_add_internal_call("KorvaEngine.Object::set_name", reinterpret_cast<const void*>(&Object_Set_Custom_PropName));
    mono_add_internal_call("KorvaEngine.Object::ToString", reinterpret_cast<const void*>(&Object_CUSTOM_ToString));
    mono_add_internal_call("KorvaEngine.GameObject::Internal_CreateGameObject",
                           reinterpret_cast<const void*>(&GameObject_CUSTOM_Internal_CreateGameObject));
    mono_add_internal_call("KorvaEngine.GameObject::GetComponent",
                           reinterpret_cast<const void*>(&GameObject_CUSTOM_GetComponent));
    mono_add_internal_call("KorvaEngine.GameObject::get_activeSelf",
                           reinterpret_cast<const void*>(&GameObject_Get_Custom_PropActiveSelf));
    mono_add_internal_call("KorvaEngine.GameObject::get_activeInHierarchy",
                           reinterpret_cast<const void*>(&GameObject_Get_Custom_PropActiveInHierarchy));
    mono_add_internal_call("KorvaEngine.GameObject::SetActive", reinterpret_cast<const void*>(&GameObject_CUSTOM_SetActive));
    mono_add_internal_call("KorvaEngine.Component::get_gameObject",
                           reinterpret_cast<const void*>(&Component_Get_Custom_PropGameObject));
    mono_add_internal_call("KorvaEngine.Behaviour::get_enabled",
                           reinterpret_cast<const void*>(&Behaviour_Get_Custom_PropEnabled));
    mono_add_internal_call("KorvaEngine.Behaviour::set_enabled",
                           reinterpret_cast<const void*>(&Behaviour_Set_Custom_PropEnabled));
}
