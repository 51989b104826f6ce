#include "Runtime/Scene/BehaviourManager.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LabelledNew.h"
#include "Runtime/Scene/Transform.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;

void PrefetchBytes(const void* address, int bytes)
{
    const char* start = static_cast<const char*>(address);
    for (int offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(start + offset);
}

// A pass calls each behaviour once, and behaviours, their game objects, component lists and
// transforms lie far apart in memory: waiting for each of them in turn cost a short script more
// than its call. While one call runs, the pass asks for what the calls just ahead will read, one
// link of the chain per place: the fourth waiting behaviour's object (and the list node after
// it), the third's game object, the second's component list, the next one's transform. Only
// addresses already in memory are followed, nothing is loaded.
void PrefetchAhead(const List<Behaviour>& waiting)
{
    constexpr int kDepth = 4;
    const BehaviourListNode* ahead[kDepth] = {};
    int count = 0;
    for (const BehaviourListNode* node = waiting.first(); count < kDepth && node != waiting.end(); node = node->GetNext())
        ahead[count++] = node;
    if (count == kDepth)
    {
        PrefetchBytes(ahead[3]->GetData(), 256);
        if (ahead[3]->GetNext() != waiting.end())
            __builtin_prefetch(ahead[3]->GetNext());
    }
    if (count > 2)
    {
        if (const GameObject* gameObject = GameObject::OwnerIfResolved(*ahead[2]->GetData()))
            PrefetchBytes(gameObject, 128);
    }
    if (count > 1)
    {
        if (const GameObject* gameObject = GameObject::OwnerIfResolved(*ahead[1]->GetData()))
            __builtin_prefetch(gameObject->GetComponentStorage());
    }
    if (count > 0)
    {
        const GameObject* gameObject = GameObject::OwnerIfResolved(*ahead[0]->GetData());
        if (const void* transform = gameObject != nullptr ? gameObject->GetTransformIfResolved() : nullptr)
            PrefetchBytes(transform, 256);
    }
}
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    m_Lists[executionOrder].pending.push_back(node);
    m_HasPending = true;
}

// The update passes and what one behaviour's call runs through down to the managed method and
// the internal calls a short script makes (the behaviour's update call, the invocation, the
// wrapper's reachability test, Rigidbody.IsSleeping, Time.time and frameCount) are marked hot:
// the compiler places them side by side, apart from the rest of the engine's code. A step after
// the physics step and the frame's drawing finds little of that code in the caches, and the call
// then fetched it from a dozen pages far apart (the median first fixed step of a frame in the
// lane took about 15 % longer).
[[gnu::hot]] void BaseBehaviourManager::IntegrateLists()
{
    m_HasPending = false;
    for (auto& [executionOrder, queue] : m_Lists)
        queue.active.splice_back(queue.pending);
}

[[gnu::hot]] void BaseBehaviourManager::RunPass(BehaviourCall call)
{
    if (m_HasPending)
        IntegrateLists();
    for (auto& [executionOrder, queue] : m_Lists)
    {
        if (queue.active.empty())
            continue;
        // Nodes not yet called wait in a list of the pass's own; each is back in the active list
        // before its call, so whatever the call unlinks or adds never confuses the walk.
        List<Behaviour> notYetCalled;
        notYetCalled.splice_back(queue.active);
        while (BehaviourListNode* node = notYetCalled.front())
        {
            queue.active.push_back(*node);
            PrefetchAhead(notYetCalled);
            (node->GetData()->*call)();
        }
    }
}

void CreateBehaviourManagers()
{
    if (gBehaviourManager != nullptr)
        return;
    gBehaviourManager = NewObjectWithLabel<BehaviourManager>(kMemManager);
    gFixedBehaviourManager = NewObjectWithLabel<FixedBehaviourManager>(kMemManager);
    gLateBehaviourManager = NewObjectWithLabel<LateBehaviourManager>(kMemManager);
    gUpdateManager = NewObjectWithLabel<UpdateManager>(kMemManager);
}

void DestroyBehaviourManagers()
{
    DeleteObjectWithLabel(gBehaviourManager, kMemManager);
    DeleteObjectWithLabel(gFixedBehaviourManager, kMemManager);
    DeleteObjectWithLabel(gLateBehaviourManager, kMemManager);
    DeleteObjectWithLabel(gUpdateManager, kMemManager);
}

BaseBehaviourManager& GetBehaviourManager()
{
    return *gBehaviourManager;
}

BaseBehaviourManager& GetFixedBehaviourManager()
{
    return *gFixedBehaviourManager;
}

BaseBehaviourManager& GetLateBehaviourManager()
{
    return *gLateBehaviourManager;
}

BaseBehaviourManager& GetUpdateManager()
{
    return *gUpdateManager;
}
