#pragma once
// A muscle-space pose onto the human skeleton: the body root and goals placed in the avatar's
// frame, every muscle turned into its bone's rotation through the bone's joint frame (the muscles
// of missing optional bones folded into their neighbours first), and the hips placed so that the
// skeleton's centre of mass and body orientation land on the pose's root.
#include "External/kinetra/constants/AvatarConstant.h"
#include "External/kinetra/constants/ControllerConstant.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "External/kinetra/records/AvatarWorkspace.h"

namespace kinetra
{
// Neck into head, chest into spine, a missing shoulder into its upper arm; the folded muscles 0.
void FoldMissingBoneMuscles(const Human& human, HumanPose& pose);
// Body bone 1 to 23 (never the hips) from its three muscles; an unmapped bone is skipped.
void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone);
void ApplyFingerMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& local);
// Bones 1 to 23 in order, then the fingers of each hand the human has.
void ApplyBodyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local);
void CopyFingerMuscles(const HandPose& source, HandPose& destination);

// out takes base's root, goals and muscles, placed by avatarX and the human's scale (goals from
// full when given); local becomes the posed human skeleton (hips by the base pose's muscles,
// limbs by full's when given, node 0 the placed root) and global the scratch it was computed in.
void PoseHumanSkeleton(const Human& human, const HumanPose& base, const HumanPose* full, const math::xform& avatarX,
                       HumanPose& out, SkeletonPose& local, SkeletonPose& global);

// The animator's output pose onto its human skeleton (the workspace's local pose, its global pose
// the scratch): with LayersAffectMassCenter the hips follow every layer, else with two or more
// layers only the base pose's while the limbs follow all; then the foot goals when the states ask
// for foot IK, and the layer pose takes the output skeleton pose. Nothing without a controller.
void RetargetToHumanSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller);
}
