#pragma once
// The collision events of one particle system, double-buffered: the collision step appends to the
// write buffer (possibly on a particle job), the end of the frame swaps the buffers on the main
// thread and tells the game objects involved; scripts read the completed buffer without waiting.
#include <vector>

#include "Runtime/Math/Vector3.h"

class GameObject;

struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID = 0;
    // The component whose game object is told.
    int receiverInstanceID = 0;
};

// The script's record (the managed KorvaEngine.ParticleSystem.CollisionEvent, 40 bytes).
struct ParticleCollisionScriptEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int colliderInstanceID;
};
static_assert(sizeof(ParticleCollisionScriptEvent) == 40, "the managed record is 40 bytes");

class ParticleCollisionEvents
{
public:
    void Add(const ParticleCollisionEvent& event) { m_Buffers[m_Write].push_back(event); }
    // The write buffer ordered by receiver, so each receiver's events are contiguous.
    void Sort();
    // The written buffer becomes the readable one; the other is emptied for writing.
    void Swap();
    void Clear();
    int ReadableCount() const { return int(Readable().size()); }
    int WriteCount() const { return int(m_Buffers[m_Write].size()); }
    const std::vector<ParticleCollisionEvent>& Readable() const { return m_Buffers[1 - m_Write]; }
    // "OnParticleCollision" to system and each live receiver's game object, once per receiver.
    void SendMessages(GameObject& system) const;
    // The readable events of the game object with that instance ID (its first run), at most
    // capacity of them; returns the count.
    int GetEvents(int gameObjectInstanceID, ParticleCollisionScriptEvent* out, int capacity) const;

private:
    std::vector<ParticleCollisionEvent> m_Buffers[2];
    int m_Write = 0;
};
