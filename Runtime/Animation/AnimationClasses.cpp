/*
 * Hands each animation class's ID and static callbacks to the class registration, so the class's
 * own code supplies its set-up and this function only lists it.
 */
#include "Runtime/Animation/AnimationClasses.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/Motion.h"
#include "Runtime/BaseClasses/ClassRegistration.h"

void RegisterAnimationClasses()
{
    RegisterClassCallbacks(Motion::kClassID, &Motion::RegisterClass);
    // The clip's field renames take the position where other classes pass InitializeClass, so they
    // are installed as its class initialisation.
    RegisterClassCallbacks(AnimationClip::kClassID, &AnimationClip::RegisterClass, &AnimationClip::RegisterFieldRenames);
    RegisterClassCallbacks(AnimationManager::kClassID, &AnimationManager::RegisterClass);
    // The component's class initialisation installs the clip-changed hook before any clip exists.
    RegisterClassCallbacks(Animation::kClassID, &Animation::RegisterClass, &Animation::InitializeClass);
    RegisterClassCallbacks(Avatar::kClassID, &Avatar::RegisterClass);
    RegisterClassCallbacks(RuntimeAnimatorController::kClassID, &RuntimeAnimatorController::RegisterClass,
                           &RuntimeAnimatorController::InitializeClass);
    RegisterClassCallbacks(AnimatorController::kClassID, &AnimatorController::RegisterClass);
    // The null holds the place of the optional callback between initialisation and clean-up;
    // without it CleanupClass would be taken for that callback.
    RegisterClassCallbacks(Animator::kClassID, &Animator::RegisterClass, &Animator::InitializeClass, nullptr,
                           &Animator::CleanupClass);
}
