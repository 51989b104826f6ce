#include "Runtime/Misc/GameObjectMessages.h"

#include <algorithm>
#include <vector>

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

void SendMessageToAllActiveGameObjects(const MessageIdentifier& message, MessageData& data)
{
    // Receivers may activate, deactivate or destroy game objects: the instance IDs are taken
    // first, in ascending order, and each is looked up again before its send.
    std::vector<int> instanceIDs;
    for (GameObjectList* list : {&GetTaggedActiveGameObjects(), &GetUntaggedActiveGameObjects()})
    {
        for (const ListNode<GameObject>* node = list->first(); node != list->end(); node = node->GetNext())
            instanceIDs.push_back(node->GetData()->GetInstanceID());
    }
    std::sort(instanceIDs.begin(), instanceIDs.end());
    for (int instanceID : instanceIDs)
    {
        Object* object = Object::IDToPointer(instanceID);
        if (object == nullptr || object->GetClassID() != GameObject::kClassID)
            continue;
        GameObject& gameObject = static_cast<GameObject&>(*object);
        if (gameObject.IsActive())
            gameObject.SendMessageToComponents(message, data);
    }
}
