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
    for (UserNode* node = m_Users.end()->GetPrev(); !m_Users.IsHead(*node);)
    {
        UserNode* previous = node->GetPrev();
        if (node->GetData() != nullptr)
        {
            MessageData data;
            SendMessageToObject(*node->GetData(), message, data);
        }
        node = previous;
    }
}
