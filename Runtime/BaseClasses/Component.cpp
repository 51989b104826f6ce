#include "Runtime/BaseClasses/Component.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(Component, false)
IMPLEMENT_OBJECT_SERIALIZE(Component)

GameObject* Component::GetGameObjectPtr() const
{
    return m_GameObject.Get();
}

GameObject* Component::GetGameObjectIfResolved() const
{
    return m_GameObject.GetIfResolved();
}

bool Component::IsActive() const
{
    GameObject* gameObject = m_GameObject.Get();
    return gameObject != nullptr && gameObject->IsActive();
}

const char* Component::GetName() const
{
    if (GameObject* gameObject = m_GameObject.Get())
        return gameObject->GetName();
    return GetClassName();
}

void Component::SetName(const char* name)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SetName(name);
}

void Component::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    GameObject* gameObject = m_GameObject.Get();
    // A file may name an owner that does not list the component: the owner's destruction would
    // then leave it pointing at freed memory.
    if ((awakeMode & kDidLoadFromDisk) && gameObject != nullptr && gameObject->GetComponentIndex(this) == -1)
    {
        ErrorStringObject(FormatString("Component %s is not in its game object's component list. Detaching it!", GetClassName()),
                          gameObject->GetInstanceID());
        m_GameObject = nullptr;
    }
}

bool Component::EnterIntoItsGameObject()
{
    GameObject* gameObject = m_GameObject.Get();
    if (gameObject == nullptr || gameObject->GetComponentIndex(this) != -1)
        return false;
    ErrorStringObject(FormatString("CheckConsistency: GameObject does not reference component %s. Fixing.", GetClassName()),
                      gameObject->GetInstanceID());
    gameObject->AppendComponentNoAwake(this);
    SetHideFlags(gameObject->GetHideFlags());
    return true;
}

void Component::CheckConsistency()
{
    Super::CheckConsistency();
    // The loader awakes every object right after its check: entering with an add's awake too
    // would awake a late-read component twice (a collider's shape built twice).
    if (EnterIntoItsGameObject())
        GetGameObject().UpdateHandledMessageMask();
}

void Component::SendMessageToGameObject(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = m_GameObject.Get())
        gameObject->SendMessageToComponents(message, data);
}
