/*
 * Stores collision events in two buffers and reports them to the game objects involved. Add and
 * Sort work on the write buffer, so Sort has to run before Swap makes that buffer readable.
 * SendMessages and GetEvents then read the other buffer and rely on the grouping by receiver that
 * Sort left behind.
 */
#include "Runtime/Particles/ParticleCollisionEvents.h"

#include <algorithm>

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"

namespace
{
// The game object of a loaded component; null when it is gone (never loaded on demand).
GameObject* ReceiverGameObject(int instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    if (object == nullptr || !object->IsDerivedFrom<Component>())
        return nullptr;
    return static_cast<Component*>(object)->GetGameObjectPtr();
}
}

// The stable sort keeps the events of one receiver in the order they were added.
void ParticleCollisionEvents::Sort()
{
    std::vector<ParticleCollisionEvent>& events = m_Buffers[m_Write];
    std::stable_sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.receiverInstanceID < b.receiverInstanceID;
    });
}

void ParticleCollisionEvents::Swap()
{
    m_Write = 1 - m_Write;
    m_Buffers[m_Write].clear();
}

void ParticleCollisionEvents::Clear()
{
    m_Buffers[0].clear();
    m_Buffers[1].clear();
}

// Objects are carried across handlers as instance IDs and looked up again before use, since a
// pointer kept over a message could dangle.
void ParticleCollisionEvents::SendMessages(GameObject& system) const
{
    // Copied: a handler may destroy objects or touch the system.
    const std::vector<ParticleCollisionEvent> events = Readable();
    const int systemID = system.GetInstanceID();
    for (size_t i = 0; i < events.size(); ++i)
    {
        // Only neighbours are compared, so this needs sorted events: receivers 7, 7, 9 give two
        // rounds of messages, 7, 9, 7 would give three.
        if (i > 0 && events[i].receiverInstanceID == events[i - 1].receiverInstanceID)
            continue;
        GameObject* other = ReceiverGameObject(events[i].receiverInstanceID);
        GameObject* self = static_cast<GameObject*>(Object::IDToPointer(systemID));
        if (other == nullptr || self == nullptr)
            continue;
        MessageData toSelf = MessageData::FromObject(GameObject::kClassID, other);
        self->SendMessageToComponents(kOnParticleCollision, toSelf);
        // The first handler may have destroyed either object.
        other = ReceiverGameObject(events[i].receiverInstanceID);
        self = static_cast<GameObject*>(Object::IDToPointer(systemID));
        if (other == nullptr || self == nullptr)
            continue;
        MessageData toOther = MessageData::FromObject(GameObject::kClassID, self);
        other->SendMessageToComponents(kOnParticleCollision, toOther);
    }
}

// Skips to the first event whose receiver lives on the game object, then copies until the run ends
// or capacity is reached. Events of destroyed receivers belong to no object.
int ParticleCollisionEvents::GetEvents(int gameObjectInstanceID, ParticleCollisionScriptEvent* out, int capacity) const
{
    const std::vector<ParticleCollisionEvent>& events = Readable();
    auto belongs = [gameObjectInstanceID](const ParticleCollisionEvent& event) {
        const GameObject* receiver = ReceiverGameObject(event.receiverInstanceID);
        return receiver != nullptr && receiver->GetInstanceID() == gameObjectInstanceID;
    };
    size_t i = 0;
    while (i < events.size() && !belongs(events[i]))
        ++i;
    int copied = 0;
    for (; i < events.size() && copied < capacity && belongs(events[i]); ++i, ++copied)
        out[copied] = {events[i].intersection, events[i].normal, events[i].velocity, events[i].colliderInstanceID};
    return copied;
}
