/*
 * Works on a pose in three groups: body muscles, finger muscles, and the transforms of the goals
 * and the root. Muscles are plain numbers that are summed or interpolated, while transforms go
 * through the helpers of PoseBlend. For an additive layer, SubtractHumanPose turns a pose into a
 * difference from a reference, and AddHumanPoseByMask puts such a difference on top of another
 * pose. The masked blend and addition leave unselected parts as they were, whereas the masked copy
 * resets them.
 */
#include "External/kinetra/poses/HumanPoseBlend.h"

#include <cmath>

#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
// Expresses x in the reference's frame. The conjugate serves as the inverse rotation, so
// reference.q must be of unit length. The scale of the result is one whatever the inputs hold.
xform Relative(const xform& x, const xform& reference)
{
    const float4 inverse = math::QuatConj(reference.q);
    xform r;
    r.t = math::QuatRotate(inverse, x.t - reference.t);
    r.q = math::QuatNormalize(math::QuatMul(inverse, x.q));
    r.s = {1.0f, 1.0f, 1.0f, 1.0f};
    return r;
}

float* Fingers(HumanPose& pose, int hand)
{
    return hand == 0 ? pose.m_LeftHandPose.m_DoFArray : pose.m_RightHandPose.m_DoFArray;
}
const float* Fingers(const HumanPose& pose, int hand)
{
    return hand == 0 ? pose.m_LeftHandPose.m_DoFArray : pose.m_RightHandPose.m_DoFArray;
}

// Calls f(destination value, source value) for each selected muscle, and x(destination
// transform, source transform) for each selected goal and the root.
template <class Value, class Transform>
void ForSelected(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask, Value value, Transform transform)
{
    for (int m = 0; m < kBodyMuscleCount; ++m)
        if (MaskHasBit(mask, kMaskFirstMuscleBit + m))
            value(destination.m_DoFArray[m], source.m_DoFArray[m]);
    for (int hand = 0; hand < 2; ++hand)
        if (MaskHasBit(mask, kMaskLeftHandBit + hand))
            for (int m = 0; m < kHandMuscleCount; ++m)
                value(Fingers(destination, hand)[m], Fingers(source, hand)[m]);
    for (int g = 0; g < kHumanGoalCount; ++g)
        if (MaskHasBit(mask, kMaskFirstGoalBit + g))
            transform(destination.m_GoalArray[g].m_X, source.m_GoalArray[g].m_X);
    if (MaskHasBit(mask, kMaskRootBit))
        transform(destination.m_RootX, source.m_RootX);
}
}

bool MaskHasBit(const HumanPoseMask& mask, int bit)
{
    // Bits 0 to 31 lie in word0 and the rest in word1: bit 34 is bit 2 of word1. The shift stays
    // below 32 for bits 0 to 63, as the language requires.
    return bit < 32 ? (mask.word0 >> bit) & 1u : (mask.word1 >> (bit - 32)) & 1u;
}

void SetMaskBit(HumanPoseMask& mask, int bit, bool on)
{
    std::uint32_t& word = bit < 32 ? mask.word0 : mask.word1;
    const std::uint32_t flag = 1u << (bit < 32 ? bit : bit - 32);
    word = on ? word | flag : word & ~flag;
}

HumanPoseMask FullHumanPoseMask()
{
    HumanPoseMask mask;
    mask.word0 = 0xFFFFFFFFu;
    // The 27 low bits stand for mask bits 32 to 58, which end with the right hand; the bits above
    // stay clear.
    mask.word1 = 0x07FFFFFFu;
    return mask;
}

bool MaskCoversLegs(const HumanPoseMask& mask)
{
    // The range crosses the word boundary: bits 19 to 31 are in word0 and 32 to 34 in word1, so
    // testing one word would not be enough.
    for (int bit = 19; bit <= 34; ++bit)
        if (!MaskHasBit(mask, bit))
            return false;
    return true;
}

void CopyHumanPose(HumanPose& destination, const HumanPose& source, bool musclesOnly)
{
    if (!musclesOnly)
    {
        destination.m_RootX = source.m_RootX;
        for (int g = 0; g < kHumanGoalCount; ++g)
            destination.m_GoalArray[g].m_X = source.m_GoalArray[g].m_X;
    }
    for (int m = 0; m < kBodyMuscleCount; ++m)
        destination.m_DoFArray[m] = source.m_DoFArray[m];
    for (int hand = 0; hand < 2; ++hand)
        for (int m = 0; m < kHandMuscleCount; ++m)
            Fingers(destination, hand)[m] = Fingers(source, hand)[m];
}

void ClearHumanPoseMuscles(HumanPose& pose)
{
    for (float& value : pose.m_DoFArray)
        value = 0.0f;
    for (int hand = 0; hand < 2; ++hand)
        for (int m = 0; m < kHandMuscleCount; ++m)
            Fingers(pose, hand)[m] = 0.0f;
}

void SubtractHumanPose(HumanPose& output, const HumanPose& pose, const HumanPose& reference)
{
    // Each value is computed in full before it is stored and depends only on the same element of
    // the inputs, which is what lets output be pose itself.
    for (int g = 0; g < kHumanGoalCount; ++g)
        output.m_GoalArray[g].m_X = Relative(pose.m_GoalArray[g].m_X, reference.m_GoalArray[g].m_X);
    output.m_RootX = Relative(pose.m_RootX, reference.m_RootX);
    for (int m = 0; m < kBodyMuscleCount; ++m)
        output.m_DoFArray[m] = pose.m_DoFArray[m] - reference.m_DoFArray[m];
    for (int hand = 0; hand < 2; ++hand)
        for (int m = 0; m < kHandMuscleCount; ++m)
            Fingers(output, hand)[m] = Fingers(pose, hand)[m] - Fingers(reference, hand)[m];
}

void BlendHumanPoses(HumanPose& output, const HumanPose* const* poses, const float* weights, std::uint32_t count)
{
    xform sums[kHumanGoalCount + 1];
    float totals[kHumanGoalCount + 1] = {};
    // A default xform holds the identity rotation, which would count as an extra input, so the
    // rotation sum starts at zero. The scale stays at one because FoldXform multiplies into it.
    for (xform& sum : sums)
        sum.q = float4{};
    float body[kBodyMuscleCount] = {};
    float fingers[2][kHandMuscleCount] = {};
    for (std::uint32_t k = 0; k < count; ++k)
    {
        const HumanPose& pose = *poses[k];
        const float w = weights[k];
        // The sums are not divided by the total weight: a single pose with a muscle at 0.8 and
        // weight 0.5 gives 0.4.
        for (int m = 0; m < kBodyMuscleCount; ++m)
            body[m] += w * pose.m_DoFArray[m];
        for (int hand = 0; hand < 2; ++hand)
            for (int m = 0; m < kHandMuscleCount; ++m)
                fingers[hand][m] += w * Fingers(pose, hand)[m];
        for (int g = 0; g < kHumanGoalCount; ++g)
            FoldXform(sums[g], totals[g], pose.m_GoalArray[g].m_X, w);
        // The root uses the slot after the goals, so the loop that completes the rotations runs up
        // to and including kHumanGoalCount.
        FoldXform(sums[kHumanGoalCount], totals[kHumanGoalCount], pose.m_RootX, w);
    }
    // The poses are read whole before output is written: output may be one of them.
    for (int m = 0; m < kBodyMuscleCount; ++m)
        output.m_DoFArray[m] = body[m];
    for (int hand = 0; hand < 2; ++hand)
        for (int m = 0; m < kHandMuscleCount; ++m)
            Fingers(output, hand)[m] = fingers[hand][m];
    // With count 0 each rotation sum is still zero and becomes the identity here, so the result is
    // zero muscles and identity transforms.
    for (int g = 0; g <= kHumanGoalCount; ++g)
        sums[g].q = CompleteRotation(sums[g].q, totals[g]);
    for (int g = 0; g < kHumanGoalCount; ++g)
        output.m_GoalArray[g].m_X = sums[g];
    output.m_RootX = sums[kHumanGoalCount];
}

void CopyHumanPoseByMask(HumanPose& destination, const HumanPose& source, const HumanPoseMask& mask)
{
    const HumanPoseMask full = FullHumanPoseMask();
    // A shortcut only: the masked path below gives the same values when every part is selected.
    if (mask.word0 == full.word0 && mask.word1 == full.word1)
        return CopyHumanPose(destination, source, false);
    for (int m = 0; m < kBodyMuscleCount; ++m)
        destination.m_DoFArray[m] = MaskHasBit(mask, kMaskFirstMuscleBit + m) ? source.m_DoFArray[m] : 0.0f;
    for (int hand = 0; hand < 2; ++hand)
    {
        const bool on = MaskHasBit(mask, kMaskLeftHandBit + hand);
        for (int m = 0; m < kHandMuscleCount; ++m)
            Fingers(destination, hand)[m] = on ? Fingers(source, hand)[m] : 0.0f;
    }
    for (int g = 0; g < kHumanGoalCount; ++g)
        destination.m_GoalArray[g].m_X = MaskHasBit(mask, kMaskFirstGoalBit + g) ? source.m_GoalArray[g].m_X : xform();
    destination.m_RootX = MaskHasBit(mask, kMaskRootBit) ? source.m_RootX : xform();
}

void BlendHumanPoseByMask(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    // Written as a negation so that a NaN weight also leaves the destination untouched.
    if (!(weight > 0.0f))
        return;
    // At full weight the source is assigned directly, so the result is exact and weights above 1
    // do not extrapolate. Below that, 0.2 blended towards 0.6 at weight 0.25 gives 0.15 + 0.15 =
    // 0.3.
    const bool whole = weight >= 1.0f;
    ForSelected(
        destination, source, mask, [&](float& d, float s) { d = whole ? s : d * (1.0f - weight) + s * weight; },
        [&](xform& d, const xform& s) { d = whole ? s : InterpolateXform(d, s, weight); });
}

void AddHumanPoseByMask(HumanPose& destination, const HumanPose& source, float weight, const HumanPoseMask& mask)
{
    if (!(weight > 0.0f))
        return;
    // The destination keeps its full value and the source is a difference: 0.2 plus 0.6 at weight
    // 0.5 gives 0.5. Weights above 1 are not capped. Transforms compose with the destination on
    // the left, matching SubtractHumanPose, which puts the reference's inverse on the left.
    ForSelected(
        destination, source, mask, [&](float& d, float s) { d = d + s * weight; },
        [&](xform& d, const xform& s) { d = ComposeWeightedXform(d, s, weight); });
}
}
