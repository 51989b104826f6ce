/*
 * Writes one sampled clip into a skeleton pose in stages: bound curves set single channels and
 * their flags, unflagged channels take the default pose, the clip's motion is taken out of the
 * root-motion node, and a looping clip is corrected by the difference between its start and stop
 * poses. The flags link the stages: bits 0-2 stand for translation, 4-7 for rotation, 8-10 for
 * scale. Bits already set on entry count as written, so the caller has to clear them for each
 * clip.
 */
#include "External/kinetra/clips/ClipPose.h"

#include <cmath>

#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
// Treats the transform as twelve floats in a row: 0-3 translation, 4-7 rotation, 8-11 scale. This
// relies on t, q and s lying in that order without gaps.
float* Lanes(xform& x) { return &x.t.x; }

// Channels not written take the default pose; the rotation is normalised after mixing.
void CompleteFromDefault(xform& x, const xform& defaults, std::uint32_t flags)
{
    for (int c = 0; c < 3; ++c)
    {
        if ((flags & (1u << c)) == 0)
            x.t[c] = defaults.t[c];
        if ((flags & (1u << (c + 8))) == 0)
            x.s[c] = defaults.s[c];
    }
    // Lanes 3 and 11 are not tested against a flag; a curve bound to one of them is overwritten
    // here.
    x.t.w = defaults.t.w;
    x.s.w = defaults.s.w;
    for (int c = 0; c < 4; ++c)
        if ((flags & (1u << (c + 4))) == 0)
            x.q[c] = defaults.q[c];
    x.q = math::QuatNormalize(x.q);
}

// Takes motion out of node r: its global transform is kept while node 0 becomes the motion.
void RemoveMotion(const Skeleton& skeleton, SkeletonPose& pose, SkeletonPose& global, std::int32_t r, const xform& motion)
{
    // Has to come before node 0 is replaced: this global transform of r is what the last step
    // turns back into a local one.
    GlobalPoseAlongChain(skeleton, pose, global, r, 0);
    pose.m_X[0] = motion;
    // The node's own parent carries the new root down to it; the node one index below need not
    // be its parent.
    const std::int32_t parent = skeleton.m_Node[r].m_ParentId;
    if (parent >= 0)
        GlobalPoseAlongChain(skeleton, pose, global, parent, 0);
    LocalPoseAlongChain(skeleton, global, pose, r, r);
    pose.m_X[0] = xform();
}
}

void ClipValuesToSkeletonPose(const AvatarConstant& avatar, SkeletonPose& pose, SkeletonPose& globalPose,
                              std::uint32_t* nodeFlags, SkeletonPose& startPose, SkeletonPose& stopPose,
                              const SkeletonPose& defaultPose, const ClipMuscleConstant& clipConstant,
                              const ClipOutput& clipOutput, const ClipMemory& clipMemory)
{
    const Clip* clip = clipConstant.m_Clip;
    const std::uint32_t nodeCount = pose.m_Count;
    const bool loop = clipConstant.m_LoopBlend;
    if (clip != nullptr && clipOutput.m_Values != nullptr && clipMemory.m_CurveBindings != nullptr)
    {
        const std::uint32_t curveCount = clip->GetCurveCount();
        const float* values = clipOutput.m_Values->m_FloatValues.GetOrNull();
        for (std::uint32_t i = 0; i < curveCount && values != nullptr; ++i)
        {
            const CurveBinding& binding = clipMemory.m_CurveBindings[i];
            if (binding.m_Node < 0 || static_cast<std::uint32_t>(binding.m_Node) >= nodeCount)
                continue;
            const std::int32_t k = binding.m_Node;
            const std::int32_t c = binding.m_Channel;
            // Channel c sets bit c for this clip and bit c + 12 for the evaluation: channel 5, a
            // rotation lane, sets bits 5 and 17.
            nodeFlags[k] |= (1u << c) | (1u << (c + 12)) | kLayerWrittenBit;
            Lanes(pose.m_X[k])[c] = values[i];
            if (loop && i < clipConstant.m_ValueDeltaCount)
            {
                Lanes(startPose.m_X[k])[c] = clipConstant.m_ValueArrayDelta[2 * i];
                Lanes(stopPose.m_X[k])[c] = clipConstant.m_ValueArrayDelta[2 * i + 1];
            }
        }
    }

    const std::int32_t r = avatar.m_RootMotionBoneIndex;
    for (std::uint32_t k = 0; k < nodeCount; ++k)
    {
        // Nodes before the root-motion node lose this clip's channels, so they take the default
        // pose and skip the loop correction. The comparison is signed, so an index of -1 clears
        // nothing.
        if (static_cast<std::int32_t>(k) < r)
            nodeFlags[k] &= ~kClipChannelBits;
        CompleteFromDefault(pose.m_X[k], defaultPose.m_X[k], nodeFlags[k]);
        if (loop)
        {
            CompleteFromDefault(startPose.m_X[k], defaultPose.m_X[k], nodeFlags[k]);
            CompleteFromDefault(stopPose.m_X[k], defaultPose.m_X[k], nodeFlags[k]);
        }
    }

    const Skeleton* skeleton = avatar.m_Skeleton.GetOrNull();
    if (r >= 1 && skeleton != nullptr && static_cast<std::uint32_t>(r) < nodeCount)
    {
        RemoveMotion(*skeleton, pose, globalPose, r, clipOutput.m_MotionReserveX);
        RemoveMotion(*skeleton, startPose, globalPose, r, clipOutput.m_MotionStartReserveX);
        RemoveMotion(*skeleton, stopPose, globalPose, r, clipOutput.m_MotionStopReserveX);
    }

    if (!loop)
        return;
    const float u = clipOutput.m_NormalizedTime;
    for (std::uint32_t k = 0; k < nodeCount; ++k)
    {
        const std::uint32_t flags = nodeFlags[k];
        xform& x = pose.m_X[k];
        // The correction grows with the time, so the last frame lands on the start. With start 0,
        // stop 4 and a sampled 2 at u = 0.5, the result is 2 + (0 - 4) * 0.5 = 0.
        if (flags & 0x7u)
            x.t = x.t + (startPose.m_X[k].t - stopPose.m_X[k].t) * u;
        if (flags & 0xF0u)
        {
            // d leads from the stop rotation to the start rotation. Scaling x, y, z and
            // normalising approximates a partial turn: for a d of 90 degrees, u = 0.5 gives about
            // 53 degrees and u = 1 the full 90.
            const float4 d = math::QuatMul(math::QuatConj(math::QuatNormalize(stopPose.m_X[k].q)),
                                           math::QuatNormalize(startPose.m_X[k].q));
            x.q = math::QuatNormalize(math::QuatMul(x.q, math::QuatNormalize({u * d.x, u * d.y, u * d.z, d.w})));
        }
        if (flags & 0x700u)
        {
            // Scale is corrected by a factor: start 1 and stop 4 give a ratio of 0.25, and at u =
            // 0.5 a factor of 0.5. The power takes the absolute value because a negative base with
            // a fractional exponent gives no number.
            const float4 ratio = startPose.m_X[k].s * math::RcpRefined(stopPose.m_X[k].s);
            for (int c = 0; c < 4; ++c)
                x.s[c] *= math::SignOf(ratio[c]) * std::pow(std::fabs(ratio[c]), u);
        }
    }
}
}
