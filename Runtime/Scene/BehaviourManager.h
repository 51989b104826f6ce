#pragma once

#include <map>

#include "Runtime/Scene/Behaviour.h"

// The behaviours of one list, ordered by an integer key (the execution order, ascending), each
// key with an active list and a pending list. Behaviours may enable, disable, destroy or create
// behaviours, themselves included, in the middle of a pass:
// - one removed before its call in the pass is not called; one added during the pass is first
//   called in the next pass, after those registered before it under its key;
// - one that removes and re-adds itself during its own call is not called again in that pass.
class BaseBehaviourManager
{
public:
    BaseBehaviourManager() = default;
    virtual ~BaseBehaviourManager();
    BaseBehaviourManager(const BaseBehaviourManager&) = delete;
    BaseBehaviourManager& operator=(const BaseBehaviourManager&) = delete;

    // Runs one pass.
    virtual void Update() = 0;

    // Appends the node to the pending list of the key (moving it when it is linked elsewhere).
    void AddBehaviour(BehaviourListNode& node, int executionOrder);
    // Unlinks the node from whichever list holds it; an unlinked node is left alone.
    void RemoveBehaviour(BehaviourListNode& node) { node.RemoveFromList(); }
    // Moves every pending list, in order, onto the end of its active list.
    void IntegrateLists();

protected:
    using BehaviourCall = void (Behaviour::*)();
    // A manager that never had a behaviour (a game without LateUpdate scripts has two, each
    // passed every frame) returns here, before the pass sets up its frame; every add makes a key.
    void CommonUpdate(BehaviourCall call)
    {
        if (!m_Lists.empty())
            RunPass(call);
    }

private:
    void RunPass(BehaviourCall call);

    struct BehaviourQueue
    {
        List<Behaviour> active;
        List<Behaviour> pending;
    };
    std::map<int, BehaviourQueue> m_Lists;
    // Set by every add; a pass with nothing added since the last one skips the integration.
    bool m_HasPending = false;
};

// Behaviour::Update once per frame.
class BehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

// Behaviour::FixedUpdate once per fixed step.
class FixedBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::FixedUpdate); }
};

// Behaviour::LateUpdate once per frame, after the update list.
class LateBehaviourManager final : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::LateUpdate); }
};

// A fourth per-frame list of Behaviour::Update, ticked late in the frame.
class UpdateManager final : public BaseBehaviourManager
{
public:
    void Update() override { CommonUpdate(&Behaviour::Update); }
};

// The four lists exist between the Behaviour class's initialize and cleanup callbacks.
BaseBehaviourManager& GetBehaviourManager();
BaseBehaviourManager& GetFixedBehaviourManager();
BaseBehaviourManager& GetLateBehaviourManager();
BaseBehaviourManager& GetUpdateManager();
void CreateBehaviourManagers();
void DestroyBehaviourManagers();
