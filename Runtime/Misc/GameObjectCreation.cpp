/*
 * Creates game objects, adds components to them by name, and finds or describes objects for other
 * engine code. The creation functions end in AddComponentsByName, which leaves the rules to
 * AddComponentByName and logs its refusals. The lookups return null when nothing matches.
 */
#include "Runtime/Misc/GameObjectCreation.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

GameObject& CreateGameObjectWithHideFlags(const std::string& name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> componentNames)
{
    GameObject* gameObject =
        static_cast<GameObject*>(Object::CreateInstanceOfClass(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->SetHideFlags(hideFlags);
    gameObject->ResetToDefaults();
    // Named after the reset, so the reset cannot overwrite the name.
    gameObject->SetName(name.c_str());
    gameObject->AwakeFromLoad(kDefaultAwakeFromLoad);
    if (activate)
        gameObject->Activate();
    // Comes after activation: with activate set, the components join a game object that is already
    // active.
    AddComponentsByName(*gameObject, componentNames);
    return *gameObject;
}

GameObject& CreateGameObject(const std::string& name, std::initializer_list<const char*> componentNames)
{
    return CreateGameObjectWithHideFlags(name, true, 0, componentNames);
}

void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> componentNames)
{
    for (const char* name : componentNames)
    {
        std::string error;
        // A failed name does not stop the ones after it. Null with an empty error means a script
        // destroyed the component or game object during the add, which is not reported.
        if (AddComponentByName(gameObject, name, &error) == nullptr && !error.empty())
            ErrorStringObject(error, gameObject.GetInstanceID());
    }
}

// The order counts: defaults first, then the values fitted to the owner over them, then the awake
// that builds from the result.
void ResetAndAwake(Object& object)
{
    object.ResetToDefaults();
    object.ResetFromOwner();
    object.AwakeFromLoad(kAwakeFromLoadInactive);
}

Component* GetComponentWithScript(GameObject& gameObject, int classID, MonoScript* script)
{
    if (classID != MonoBehaviour::kClassID)
        return gameObject.QueryComponentByClassID(classID);
    // A null script, or one whose class is not available, matches nothing.
    MonoClass* scriptClass = script != nullptr ? script->GetClass() : nullptr;
    if (scriptClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != MonoBehaviour::kClassID)
            continue;
        MonoBehaviour& behaviour = static_cast<MonoBehaviour&>(gameObject.GetComponentAtIndex(i));
        // Derived classes match too, so asking for a base script finds the first behaviour in
        // component order that inherits from it. Behaviours without a managed instance are passed
        // over.
        if (behaviour.GetInstance() != nullptr && IsManagedSubclassOf(behaviour.GetClass(), scriptClass))
            return &behaviour;
    }
    return nullptr;
}

std::string DescribeObject(Object* object)
{
    if (object == nullptr)
        return "null";
    std::string type;
    if (object->GetClassID() == MonoBehaviour::kClassID)
        type = static_cast<MonoBehaviour*>(object)->GetScriptFullClassName();
    else
        type = std::string("KorvaEngine.") + object->GetClassName();
    // A Transform whose name is "Pin" reads "Pin (KorvaEngine.Transform)"; a behaviour shows its
    // script's full class name instead.
    return FormatString("%s (%s)", object->GetName(), type.c_str());
}

GameObject* FindGameObjectByPath(const std::string& path)
{
    // A leading "/" ties the first name to a game object without a parent; otherwise the path may
    // start at any depth.
    const bool rooted = !path.empty() && path[0] == '/';
    const std::string name = rooted ? path.substr(1) : path;
    if (name.empty())
        return nullptr;
    for (GameObjectList* list : {&GetTaggedActiveGameObjects(), &GetUntaggedActiveGameObjects()})
    {
        for (ListNode<GameObject>* node = list->first(); node != list->end(); node = node->GetNext())
        {
            GameObject& gameObject = *node->GetData();
            const std::string objectName = gameObject.GetName();
            // The name must end at a "/" or at the end: "Goal" is no part of "Goal2/Pin".
            if (name.compare(0, objectName.size(), objectName) != 0 ||
                (name.size() > objectName.size() && name[objectName.size()] != '/'))
                continue;
            // For "/Goal/Pin" the name is "Goal/Pin"; at the object "Goal" the rest is "/Pin",
            // then "Pin" once the slash is dropped. "Goal/" leaves nothing and so finds "Goal"
            // itself.
            std::string rest = name.substr(objectName.size());
            if (!rest.empty())
                rest.erase(0, 1);
            Transform* transform = gameObject.GetTransformPtr();
            if (rooted && transform != nullptr && transform->GetParent() != nullptr)
                continue;
            if (rest.empty())
            {
                if (gameObject.IsActive())
                    return &gameObject;
                continue;
            }
            if (transform == nullptr)
                continue;
            // Names need not be unique: if the rest is not found below this object, or is
            // inactive, the search goes on to the next object with a matching name.
            Transform* found = transform->FindRelativeTransform(rest.c_str());
            GameObject* foundObject = found != nullptr ? found->GetGameObjectPtr() : nullptr;
            if (foundObject != nullptr && foundObject->IsActive())
                return foundObject;
        }
    }
    return nullptr;
}
