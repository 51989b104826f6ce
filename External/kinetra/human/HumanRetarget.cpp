/*
 * Turns a muscle-space pose into node transforms of the human skeleton. The base pose is first
 * written to the output pose, its muscles are applied to a copy of the human's stored pose, and
 * the hips are then re-hung from the body root measured on the result. When a second, full pose is
 * given, its muscles are applied after that, so they cannot move the hips' placement. The entry
 * point picks which pose plays which part, then runs the foot goals and fills the layer pose.
 */
#include "External/kinetra/human/HumanRetarget.h"

#include "External/kinetra/human/FootGoals.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/MuscleSpace.h"
#include "External/kinetra/poses/HumanPoseBlend.h"
#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
bool Missing(const Human& human, int bone) { return human.m_HumanBoneIndex[bone] < 0; }

void FoldInto(float* muscles, int into, int from, float factor)
{
    muscles[into] += factor * muscles[from];
}

// t placed by x after scaling by the human's height.
float4 Place(const xform& x, const float4& t, float scale)
{
    // With an identity x and a human scale of 2, a translation of (0, 1, 0) lands at (0, 2, 0).
    return x.t + math::QuatRotate(x.q, x.s * (t * scale));
}

void PlaceHuman(const Human& human, const HumanPose& base, const HumanPose& goals, const xform& x, HumanPose& out)
{
    out.m_RootX = base.m_RootX;
    out.m_RootX.t = Place(x, base.m_RootX.t, human.m_Scale);
    out.m_RootX.q = math::QuatNormalize(base.m_RootX.q);
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        // Goals may come from another pose than the root and muscles, so that they follow the
        // layers even when the hips do not.
        const xform& source = goals.m_GoalArray[g].m_X;
        xform& goal = out.m_GoalArray[g].m_X;
        goal.t = Place(x, source.t, human.m_Scale);
        goal.q = math::QuatMul(x.q, source.q);
        goal.s = x.s * source.s;
    }
    for (int i = 0; i < kBodyMuscleCount; ++i)
        out.m_DoFArray[i] = base.m_DoFArray[i];
    CopyFingerMuscles(base.m_LeftHandPose, out.m_LeftHandPose);
    CopyFingerMuscles(base.m_RightHandPose, out.m_RightHandPose);
}
}

void FoldMissingBoneMuscles(const Human& human, HumanPose& pose)
{
    float* m = pose.m_DoFArray;
    auto fold = [&](int first, int count, int into) {
        for (int i = 0; i < count; ++i)
        {
            // With no neck, a neck muscle of 0.2 and a head muscle of 0.3 become 0 and 0.5.
            // Clearing the source makes a second fold of the same pose harmless.
            FoldInto(m, into + i, first + i, 1.0f);
            m[first + i] = 0.0f;
        }
    };
    if (Missing(human, kNeck))
        fold(6, 3, 9);
    if (Missing(human, kChest))
        fold(3, 3, 0);
    // A shoulder's down-up and front-back move the upper arm a fraction as far.
    const int shoulders[2][2] = {{kLeftShoulder, 34}, {kRightShoulder, 43}};
    for (const auto& [bone, first] : shoulders)
    {
        if (!Missing(human, bone))
            continue;
        FoldInto(m, first + 2, first, 0.15f);
        FoldInto(m, first + 3, first + 1, 0.28125f);
        m[first] = m[first + 1] = 0.0f;
    }
}

void ApplyBoneMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local, int bone)
{
    const std::int32_t node = human.m_HumanBoneIndex[bone];
    if (node < 0)
        return;
    float dof[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const int muscle = HumanMuscleFromBone(bone, axis);
        // An axis without a muscle gives 0, and the upper bound keeps a finger muscle number from
        // reading past the 52 body values.
        dof[axis] = muscle >= 0 && muscle < kBodyMuscleCount ? pose.m_DoFArray[muscle] : 0.0f;
    }
    MusclesToNodeRotation(*human.m_Skeleton, local, {dof[0], dof[1], dof[2], 0.0f}, node);
}

void ApplyFingerMuscles(const Hand& hand, const Skeleton& skeleton, const HandPose& handPose, SkeletonPose& local)
{
    // Per finger: first-phalanx stretch, spread, second stretch, third stretch.
    static const int kStretch[3] = {0, 2, 3};
    for (int finger = 0; finger < 5; ++finger)
        for (int phalanx = 0; phalanx < 3; ++phalanx)
        {
            const std::int32_t node = hand.m_HandBoneIndex[3 * finger + phalanx];
            if (node < 0)
                continue;
            // Nodes come in threes and muscles in fours: finger 2 uses nodes 6 to 8 and muscles 8
            // to 11. Just the first phalanx takes the spread value.
            const float* values = handPose.m_DoFArray + 4 * finger;
            MusclesToNodeRotation(skeleton, local, {0.0f, phalanx == 0 ? values[1] : 0.0f, values[kStretch[phalanx]], 0.0f},
                                  node);
        }
}

void ApplyBodyMuscles(const Human& human, const HumanPose& pose, SkeletonPose& local)
{
    // The loop starts at 1 because the hips have no muscles here; PoseHumanSkeleton places them
    // from the body root.
    for (int bone = 1; bone <= kLastBodyBone; ++bone)
        ApplyBoneMuscles(human, pose, local, bone);
    const Skeleton& skeleton = *human.m_Skeleton;
    if (human.m_HasLeftHand && !human.m_LeftHand.IsNull())
        ApplyFingerMuscles(*human.m_LeftHand, skeleton, pose.m_LeftHandPose, local);
    if (human.m_HasRightHand && !human.m_RightHand.IsNull())
        ApplyFingerMuscles(*human.m_RightHand, skeleton, pose.m_RightHandPose, local);
}

void CopyFingerMuscles(const HandPose& source, HandPose& destination)
{
    for (int i = 0; i < kHandMuscleCount; ++i)
        destination.m_DoFArray[i] = source.m_DoFArray[i];
}

void PoseHumanSkeleton(const Human& human, const HumanPose& base, const HumanPose* full, const xform& avatarX,
                       HumanPose& out, SkeletonPose& local, SkeletonPose& global)
{
    const Skeleton& skeleton = *human.m_Skeleton;
    PlaceHuman(human, base, full != nullptr ? *full : base, avatarX, out);
    // Starting from the stored pose gives nodes that no muscle drives their default transforms.
    CopySkeletonPose(*human.m_SkeletonPose, local);
    FoldMissingBoneMuscles(human, out);
    ApplyBodyMuscles(human, out, local);
    LocalPoseToGlobal(skeleton, local, global);

    // The hips hang from node 0 as they hang from the body root the bones give.
    const std::int32_t hips = human.m_HumanBoneIndex[kHips];
    if (hips > 0 && static_cast<std::uint32_t>(hips) < local.m_Count)
    {
        // The hips are expressed relative to the measured root. With no rotation, hips at height
        // 1.0 and a root at 1.1 give a local height of -0.1. When the hips are node 0 this is
        // skipped, as that node receives the root itself below.
        const xform root = BodyRootFromBones(human, global);
        const float4 inverse = math::QuatConj(root.q);
        local.m_X[hips].t = math::QuatRotate(inverse, global.m_X[hips].t - root.t);
        local.m_X[hips].q = math::QuatMul(inverse, global.m_X[hips].q);
        local.m_X[hips].s = global.m_X[hips].s;
    }
    if (full != nullptr)
    {
        // This second pass comes after the hips are solved, so the full pose moves the other bones
        // while the hips keep the base pose's balance. The global pose is not rebuilt and still
        // holds the earlier state.
        for (int i = 0; i < kBodyMuscleCount; ++i)
            out.m_DoFArray[i] = full->m_DoFArray[i];
        CopyFingerMuscles(full->m_LeftHandPose, out.m_LeftHandPose);
        CopyFingerMuscles(full->m_RightHandPose, out.m_RightHandPose);
        FoldMissingBoneMuscles(human, out);
        ApplyBodyMuscles(human, out, local);
    }
    // Written last, because the global pose above is built from the stored node 0.
    if (local.m_Count > 0)
        local.m_X[0] = out.m_RootX;
}

void RetargetToHumanSkeleton(const AvatarConstant& avatar, const AvatarInput& input, AvatarOutput& output,
                             AvatarMemory& memory, AvatarWorkspace& workspace, const ControllerConstant* controller)
{
    if (controller == nullptr || !IsHumanAvatar(avatar) || workspace.m_HumanLocalPose == nullptr)
        return;
    const xform avatarX = memory.m_AvatarX;
    HumanPose full;
    const HumanPose* fullPose = nullptr;
    // Copying the layered result into the base pose lets one pose drive both hips and limbs, so no
    // full pose is needed.
    if (input.m_LayersAffectMassCenter)
        CopyHumanPose(output.m_BaseHumanPose, output.m_HumanPose, false);
    else if (controller->m_LayerCount >= 2)
    {
        // A copy is needed because PoseHumanSkeleton overwrites the output human pose with the
        // base pose before it reads the full pose's muscles.
        CopyHumanPose(full, output.m_HumanPose, false);
        fullPose = &full;
    }
    PoseHumanSkeleton(*avatar.m_Human, output.m_BaseHumanPose, fullPose, avatarX, output.m_HumanPose, *workspace.m_HumanLocalPose,
                      *workspace.m_HumanGlobalPose);
    if (workspace.m_IKOnFeet)
    {
        UpdateFootGoal(true, avatar, input, memory, workspace, output);
        UpdateFootGoal(false, avatar, input, memory, workspace, output);
    }
    if (workspace.m_LayerSkeletonPose != nullptr && output.m_SkeletonPoseOutput != nullptr)
        CopySkeletonPose(*output.m_SkeletonPoseOutput, *workspace.m_LayerSkeletonPose);
}
}
