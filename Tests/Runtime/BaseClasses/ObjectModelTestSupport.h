#pragma once
// What the test programs' support files share for the object model: the class set-up once their
// classes are registered, managers of their own, and game objects made and destroyed as code
// makes and destroys them.
#include <initializer_list>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Scene/Transform.h"

// After the registrations: initialises the classes, numbers the messages and runs the class
// initialisers, as the player does.
inline void InitializeRegisteredClasses()
{
    Object::InitializeAllClasses();
    GameObject::InitializeMessageIdentifiers();
    InitializeManagerClassIDs();
    RunClassInitializers();
    RunClassPostInitializers();
    GameObject::InitializeMessageHandler();
}

// A new object of T with its defaults, not yet awake.
template <class T>
T* NewResetObject()
{
    T* object = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    object->ResetToDefaults();
    return object;
}

// A new manager of T with its defaults, installed in the slot (what the slot held is the caller's
// to keep); null when the class is not registered.
template <class T>
T* InstallNewManager(int slot)
{
    auto* manager = static_cast<T*>(Object::CreateInstanceOfClass(T::kClassID, 0, kMemManager, kCreateObjectDefault));
    if (manager == nullptr)
        return nullptr;
    manager->ResetToDefaults();
    SetManagerByIndex(slot, manager);
    return manager;
}

// A game object with a Transform (awake mode 4), activated when active is true, then given
// components of the classes in order.
inline GameObject* NewGameObjectWithTransform(const char* name, bool active,
                                              std::initializer_list<int> componentClassIDs = {})
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->ResetToDefaults();
    gameObject->SetName(name);
    gameObject->AwakeFromLoad(kDefaultAwakeFromLoad);
    AddComponentUnchecked(*gameObject, Transform::kClassID, nullptr);
    if (active)
        gameObject->Activate();
    for (int classID : componentClassIDs)
        AddComponentUnchecked(*gameObject, classID, nullptr);
    return gameObject;
}

// Deactivates the game object for destruction, then deletes its components, the last first, and
// the object.
inline void DestroyGameObjectAndComponents(GameObject* gameObject)
{
    gameObject->Deactivate(kWillDestroyGameObjectDeactivate);
    gameObject->WillDestroyGameObject();
    while (gameObject->GetComponentCount() > 0)
    {
        Component* component = &gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        gameObject->RemoveComponentAtIndex(gameObject->GetComponentCount() - 1);
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}
