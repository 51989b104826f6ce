#include "Runtime/Misc/DestroyObject.h"

#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace
{
void MarkHierarchyDestroying(GameObject& gameObject)
{
    gameObject.WillDestroyGameObject();
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        for (int i = 0; i < transform->GetChildCount(); ++i)
            MarkHierarchyDestroying(transform->GetChild(i).GetGameObject());
    }
}

void DeleteHierarchy(GameObject& gameObject)
{
    if (Transform* transform = gameObject.GetTransformPtr())
    {
        std::vector<GameObject*> children;
        for (int i = 0; i < transform->GetChildCount(); ++i)
            children.push_back(&transform->GetChild(i).GetGameObject());
        for (GameObject* child : children)
            DeleteHierarchy(*child);
        transform->RemoveFromParent();
    }
    while (gameObject.GetComponentCount() > 0)
    {
        Component& component = gameObject.GetComponentAtIndex(gameObject.GetComponentCount() - 1);
        gameObject.RemoveComponentAtIndex(gameObject.GetComponentCount() - 1);
        DeleteObject(&component);
    }
    DeleteObject(&gameObject);
}
}

void DestroyObjectImmediate(Object* object)
{
    if (object == nullptr)
        return;
    if (object->GetClassID() == GameObject::kClassID)
    {
        GameObject& gameObject = static_cast<GameObject&>(*object);
        // Scripts get OnDisable before OnDestroy.
        gameObject.Deactivate(kWillDestroyGameObjectDeactivate);
        MarkHierarchyDestroying(gameObject);
        DeleteHierarchy(gameObject);
        return;
    }
    if (Object::IsDerivedFromClassID(object->GetClassID(), Component::kClassID))
    {
        Component& component = static_cast<Component&>(*object);
        if (GameObject* owner = component.GetGameObjectPtr())
        {
            const int index = owner->GetComponentIndex(&component);
            if (index >= 0)
                owner->RemoveComponentAtIndex(index);
        }
    }
    DeleteObject(object);
}
