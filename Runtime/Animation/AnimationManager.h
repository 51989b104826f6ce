#pragma once
// The global manager that updates the animation components: one list animated per frame, one in
// the fixed step. Also the delivery of clip events to the scripts of the animated game object.
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

class Animation;
class AnimationState;
struct AnimationEvent;

class AnimationManager : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(AnimationManager, GlobalGameManager, 71)
    DECLARE_OBJECT_SERIALIZE()

public:
    using AnimationList = List<Animation>;
    using AnimationNode = ListNode<Animation>;

    AnimationManager(MemLabelId label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~AnimationManager() override;

    // Updates the fixed-step list inside a fixed step, else the per-frame list, at the active time.
    virtual void Update();

    void AddFrameAnimation(AnimationNode& node) { m_FrameAnimations.push_back(node); }
    void AddFixedAnimation(AnimationNode& node) { m_FixedAnimations.push_back(node); }

private:
    AnimationList m_FrameAnimations;
    AnimationList m_FixedAnimations;
};

AnimationManager& GetAnimationManager();
AnimationManager* GetAnimationManagerIfExists();

// Calls the method the event names on every script of the component's game object (disabled
// scripts too); false when the game object is inactive.
bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& animation);
