#include "Runtime/Scene/BehaviourManager.h"

#include "Runtime/BaseClasses/LabelledNew.h"

namespace
{
BehaviourManager* gBehaviourManager = nullptr;
FixedBehaviourManager* gFixedBehaviourManager = nullptr;
LateBehaviourManager* gLateBehaviourManager = nullptr;
UpdateManager* gUpdateManager = nullptr;
}

BaseBehaviourManager::~BaseBehaviourManager() = default;

void BaseBehaviourManager::AddBehaviour(BehaviourListNode& node, int executionOrder)
{
    m_Lists[executionOrder].pending.push_back(node);
}

void BaseBehaviourManager::IntegrateLists()
{
    for (auto& [executionOrder, queue] : m_Lists)
        queue.active.splice_back(queue.pending);
}

void BaseBehaviourManager::CommonUpdate(BehaviourCall call)
{
    IntegrateLists();
    for (auto& [executionOrder, queue] : m_Lists)
    {
        // Nodes not yet called wait in a list of the pass's own; each is back in the active list
        // before its call, so whatever the call unlinks or adds never confuses the walk.
        List<Behaviour> notYetCalled;
        notYetCalled.splice_back(queue.active);
        while (BehaviourListNode* node = notYetCalled.front())
        {
            queue.active.push_back(*node);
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
