#pragma once
// The abstract base of animation assets: a named object whose users (the animator's controllers)
// hear of its changes through "OnDidModifyMotion".
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/BaseClasses/NamedObject.h"

struct MessageIdentifier;

// Sends the message to the owner of every node of the list, last first; a node may leave the
// list while its owner handles the message.
void NotifyObjectUsers(List<Object>& users, const MessageIdentifier& message);

class Motion : public NamedObject
{
    REGISTER_DERIVED_CLASS(Motion, NamedObject, 207)

public:
    using UserNode = ListNode<Object>;
    using UserList = List<Object>;

    Motion(MemLabelId label, ObjectCreationMode mode) : NamedObject(label, mode) {}
    ~Motion() override;

    UserList& GetUsers() { return m_Users; }
    // Last user first; a user may leave the list while it handles the message.
    void NotifyUsers(const MessageIdentifier& message);

private:
    UserList m_Users;
};
