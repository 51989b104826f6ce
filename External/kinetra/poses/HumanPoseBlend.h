#pragma once
// Whole-pose operations on muscle-space poses that the layer evaluation folds with: copies,
// poses relative to a reference (additive layers), weighted blends of several poses, and the
// masked copy, blend and composition of one layer's pose into the avatar's under its body mask.
#include <cstdint>

#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/human/HumanPose.h"

namespace kinetra
{
// Body mask bits: 0 the root, 1 to 52 the body muscles, 53 to 56 the goals, 57 and 58 the
// left and right hand's fingers.
constexpr int kMaskRootBit = 0;
constexpr int kMaskFirstMuscleBit = 1;
constexpr int kMaskFirstGoalBit = 53;
constexpr int kMaskLeftHandBit = 57;
constexpr int kMaskRightHandBit = 58;

bool MaskHasBit(const HumanPoseMask& mask, int bit);
void SetMaskBit(HumanPoseMask& mask, int bit, bool on);
HumanPoseMask FullHumanPoseMask();
// Every leg muscle (bits 19 to 34) is in the mask.
bool MaskCoversLegs(const HumanPoseMask& mask);

// Root and goal transforms unless musclesOnly, always the body and finger muscles.
void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly);
void ClearHumanPoseMuscles(HumanPose& pose);
// Goals and root relative to the reference's (its scale not applied), muscles as differences;
// output may be pose.
void SubtractHumanPose(HumanPose& output, const HumanPose& pose, const HumanPose& reference);
// The weighted blend of count poses: muscles summed by weight, transforms by the weighted xform
// blend (rotations completed by the identity up to a total weight of 1).
void BlendHumanPoses(HumanPose& output, const HumanPose* const* poses, const float* weights, std::uint32_t count);

// Outside a full mask, unselected muscles become 0 and unselected transforms the identity.
void CopyHumanPoseByMask(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask);
// Nothing unless weight > 0; at 1 or above the selected parts are copied.
void BlendHumanPoseByMask(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);
void AddHumanPoseByMask(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask);
}
