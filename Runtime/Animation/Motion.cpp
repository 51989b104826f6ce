/*
 * Passes a change message to the objects registered as users of an asset, walking their list
 * backwards.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

IMPLEMENT_CLASS(Motion, true)

Motion::~Motion()
{
    m_Users.clear();
}

void Motion::NotifyUsers(const MessageIdentifier& message)
{
    NotifyObjectUsers(m_Users, message);
}

void NotifyObjectUsers(List<Object>& users, const MessageIdentifier& message)
{
    for (ListNode<Object>* node = users.end()->GetPrev(); !users.IsHead(*node);)
    {
        // Fetched before the send: once the handler has unlinked this node, its own link could no
        // longer continue the walk.
        ListNode<Object>* previous = node->GetPrev();
        if (node->GetData() != nullptr)
        {
            MessageData data;
            SendMessageToObject(*node->GetData(), message, data);
        }
        node = previous;
    }
}
