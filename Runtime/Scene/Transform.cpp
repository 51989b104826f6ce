#include "Runtime/Scene/Transform.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/Log.h"

IMPLEMENT_CLASS(Transform, false)

namespace
{
bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}
}

Transform::Transform(MemLabelId label, ObjectCreationMode mode)
    : Component(label, mode)
    , m_Children(kMemTransform)
{
}

Transform::TransformComList::const_iterator Transform::FindChild(const Transform* child) const
{
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->Get() == child)
            return it;
    }
    return m_Children.end();
}

bool Transform::SetParent(Transform* newParent, int flags)
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;
    if (IsActivating(GetParent()) || IsActivating(newParent))
    {
        ErrorStringObject("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    for (Transform* ancestor = newParent; ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        if (ancestor == this)
            return false;
    }

    RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(this);
    m_Father = newParent;

    // The activation pass of the game object covers the whole subtree.
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->TransformParentHasChanged();
    return true;
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    if (!siblings.empty() && siblings.back().Get() == this)
    {
        siblings.pop_back();
        return;
    }
    auto found = parent->FindChild(this);
    if (found != siblings.end())
        siblings.erase(found);
}
