/*
 * Checks the operations that blend, subtract, copy and add human poses, with and without a mask.
 * ReferencePose builds the input poses from a seed, with the same formulas as the script behind
 * the expected numbers. Reference loads those numbers once into a map, and ExpectPose looks up the
 * entries for one operation and compares field by field. A second test covers what the reference
 * does not: weights at or beyond the ends, a blend of nothing, an empty mask and leg coverage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "External/kinetra/poses/HumanPoseBlend.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace
{
using namespace kinetra;
using math::float4;
using math::xform;

// fixtures/make_human_pose_blend_reference.py's pose(seed), in single precision.
HumanPose ReferencePose(double seed)
{
    // Goals use k = 0 to 3 and the root k = 4, so the transforms of a pose all differ. For seed 1
    // the root's translation is (0.4 + 0.05, -0.2, 0.3 - 0.28) = (0.45, -0.2, 0.02).
    auto transform = [seed](double k) {
        xform x;
        x.t = float4(float(0.1 * k + 0.05 * seed), float(-0.2 * seed), float(0.3 - 0.07 * k), 0.0f);
        const double q[4] = {0.1 * seed - 0.05 * k, 0.2, 0.03 * k, 1.0 + 0.1 * seed};
        // The quaternion is normalized in double and narrowed only afterwards, so that rounding
        // stays within the comparison's tolerance.
        const double n = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
        x.q = float4(float(q[0] / n), float(q[1] / n), float(q[2] / n), float(q[3] / n));
        x.s = float4(float(1.0 + 0.1 * seed), float(1.0 - 0.05 * k), float(1.0 + 0.02 * (k + seed)), 1.0f);
        return x;
    };
    HumanPose pose;
    pose.m_RootX = transform(4);
    for (int g = 0; g < kHumanGoalCount; ++g)
        pose.m_GoalArray[g].m_X = transform(g);
    for (int i = 0; i < kBodyMuscleCount; ++i)
        pose.m_DoFArray[i] = float(0.6 * std::sin(1.3 * i + seed));
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = float(0.4 * std::cos(0.7 * i + seed));
        // The extra phase of 2 makes the hands differ, so a mix-up of left and right would show.
        pose.m_RightHandPose.m_DoFArray[i] = float(0.4 * std::cos(0.7 * i + seed + 2));
    }
    return pose;
}

// The file's lines by their leading words ("blend root", "blend goal 2", "blend body", ...).
const std::map<std::string, std::vector<float>>& Reference()
{
    // A static local is initialized on the first call only, so the file is read once for the whole
    // run. If it cannot be opened the map stays empty, and the lookups in the Expect helpers then
    // fail with the name of the key.
    static const std::map<std::string, std::vector<float>> lines = [] {
        std::map<std::string, std::vector<float>> read;
        std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/human_pose_blend_reference.txt");
        for (std::string line; std::getline(file, line);)
        {
            std::istringstream fields(line);
            std::string name, part, key;
            fields >> name >> part;
            key = name + " " + part;
            // Goals and hands carry an index before their numbers. It has to be taken into the key
            // here, or it would be read as the first value and shift the rest by one.
            if (part == "goal" || part == "hand")
            {
                std::string index;
                fields >> index;
                key += " " + index;
            }
            for (float v; fields >> v;)
                read[key].push_back(v);
        }
        return read;
    }();
    return lines;
}

// Ten floats are compared: translation x, y, z, quaternion x, y, z, w and scale x, y, z. The
// quaternion is compared without regard to q and -q being one rotation, so its sign has to match
// too. A failed ASSERT leaves only this helper, and the test goes on with the next field.
void ExpectXform(const xform& x, const std::string& key)
{
    const auto found = Reference().find(key);
    ASSERT_NE(found, Reference().end()) << key;
    const std::vector<float>& e = found->second;
    ASSERT_EQ(e.size(), 10u) << key;
    const float actual[10] = {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z};
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(actual[i], e[i], 2e-5f) << key << " lane " << i;
}

// The count is checked before the loop because the loop indexes the reference by it.
void ExpectValues(const float* actual, int count, const std::string& key)
{
    const auto found = Reference().find(key);
    ASSERT_NE(found, Reference().end()) << key;
    ASSERT_EQ(found->second.size(), size_t(count)) << key;
    for (int i = 0; i < count; ++i)
        EXPECT_NEAR(actual[i], found->second[i], 2e-5f) << key << " " << i;
}

void ExpectPose(const HumanPose& pose, const std::string& name)
{
    ExpectXform(pose.m_RootX, name + " root");
    for (int g = 0; g < kHumanGoalCount; ++g)
        ExpectXform(pose.m_GoalArray[g].m_X, name + " goal " + std::to_string(g));
    ExpectValues(pose.m_DoFArray, kBodyMuscleCount, name + " body");
    ExpectValues(pose.m_LeftHandPose.m_DoFArray, kHandMuscleCount, name + " hand 0");
    ExpectValues(pose.m_RightHandPose.m_DoFArray, kHandMuscleCount, name + " hand 1");
}

// The script's mask: the root, muscles 0 to 9 and 30 to 40, goals 1 and 3, the right fingers.
HumanPoseMask ReferenceMask()
{
    // The bits left unset are as much a part of the test: goals 0 and 2, the left fingers and the
    // other body muscles. The set must stay equal to the script's, or the three masked comparisons
    // fail.
    HumanPoseMask mask;
    SetMaskBit(mask, kMaskRootBit, true);
    for (int m = 0; m < kBodyMuscleCount; ++m)
        SetMaskBit(mask, kMaskFirstMuscleBit + m, m < 10 || (m >= 30 && m <= 40));
    SetMaskBit(mask, kMaskFirstGoalBit + 1, true);
    SetMaskBit(mask, kMaskFirstGoalBit + 3, true);
    SetMaskBit(mask, kMaskRightHandBit, true);
    return mask;
}

TEST(KinetraHumanPoseBlend, BlendSubtractAndMaskedFoldsMatchNumpy)
{
    const HumanPose a = ReferencePose(1.0), b = ReferencePose(-0.5), c = ReferencePose(2.0);
    HumanPose blended;
    // Set before the blend so that the check after it can tell an untouched weight from one that
    // was reset.
    blended.m_GoalArray[2].m_WeightT = 0.7f;
    const HumanPose* inputs[3] = {&a, &b, &c};
    // The weights add up to 0.9, so the reference also fixes what a blend does when they do not
    // sum to 1.
    const float weights[3] = {0.3f, 0.5f, 0.1f};
    BlendHumanPoses(blended, inputs, weights, 3);
    ExpectPose(blended, "blend");
    EXPECT_EQ(blended.m_GoalArray[2].m_WeightT, 0.7f) << "goal weights are not blended";

    HumanPose relative = a;
    // The target is also the left operand, so the subtraction has to work in place.
    SubtractHumanPose(relative, relative, b);
    ExpectPose(relative, "subtract");

    // The target starts as b, yet b does not show through where the mask is unset: the copy writes
    // identity transforms and zero muscles there.
    HumanPose copied = b;
    CopyHumanPoseByMask(copied, a, ReferenceMask());
    ExpectPose(copied, "copymask");

    HumanPose overridden = a;
    BlendHumanPoseByMask(overridden, b, 0.4f, ReferenceMask());
    ExpectPose(overridden, "blendmask");

    HumanPose added = a;
    AddHumanPoseByMask(added, b, 0.6f, ReferenceMask());
    ExpectPose(added, "addmask");
}

// Field by field: a goal's padding is no part of the pose.
bool SamePose(const HumanPose& x, const HumanPose& y)
{
    // Bytes are compared, which is stricter than ==, since 0.0 and -0.0 count as different. Goal
    // weights are left out.
    bool same = std::memcmp(&x.m_RootX, &y.m_RootX, sizeof(xform)) == 0 &&
                std::memcmp(x.m_DoFArray, y.m_DoFArray, sizeof(x.m_DoFArray)) == 0 &&
                std::memcmp(x.m_LeftHandPose.m_DoFArray, y.m_LeftHandPose.m_DoFArray, sizeof(x.m_LeftHandPose.m_DoFArray)) == 0 &&
                std::memcmp(x.m_RightHandPose.m_DoFArray, y.m_RightHandPose.m_DoFArray, sizeof(x.m_RightHandPose.m_DoFArray)) == 0;
    for (int g = 0; g < kHumanGoalCount; ++g)
        same = same && std::memcmp(&x.m_GoalArray[g].m_X, &y.m_GoalArray[g].m_X, sizeof(xform)) == 0;
    return same;
}

TEST(KinetraHumanPoseBlend, WeightsAtTheEndsAndTheEmptyBlend)
{
    const HumanPose a = ReferencePose(1.0), b = ReferencePose(-0.5);
    const HumanPoseMask full = FullHumanPoseMask();
    // A weight of -1 acts like 0: the pose keeps its exact bytes, and nothing is extrapolated or
    // subtracted.
    for (const float w : {0.0f, -1.0f})
    {
        HumanPose blended = a, added = a;
        BlendHumanPoseByMask(blended, b, w, full);
        AddHumanPoseByMask(added, b, w, full);
        EXPECT_TRUE(SamePose(blended, a)) << w;
        EXPECT_TRUE(SamePose(added, a)) << w;
    }
    // At weight 1 the result must be b bit for bit. A formula such as a + (b - a) * w could miss
    // it by a rounding error.
    HumanPose whole = a;
    BlendHumanPoseByMask(whole, b, 1.0f, full);
    EXPECT_EQ(0, std::memcmp(&whole.m_RootX, &b.m_RootX, sizeof(xform)));
    EXPECT_EQ(0, std::memcmp(whole.m_DoFArray, b.m_DoFArray, sizeof(b.m_DoFArray)));

    // With a count of 0 the null arrays must not be read. The old contents of the target are
    // replaced by the identity pose with zero muscles.
    HumanPose none = a;
    BlendHumanPoses(none, nullptr, nullptr, 0);
    EXPECT_EQ(none.m_DoFArray[7], 0.0f);
    EXPECT_EQ(none.m_RightHandPose.m_DoFArray[3], 0.0f);
    EXPECT_EQ(none.m_RootX.t.x, 0.0f);
    EXPECT_EQ(none.m_RootX.q.w, 1.0f);
    EXPECT_EQ(none.m_GoalArray[1].m_X.q.w, 1.0f);

    // An empty mask copies identity transforms and zero muscles; the goal weights stay.
    HumanPose cleared = a;
    cleared.m_GoalArray[0].m_WeightR = 0.25f;
    CopyHumanPoseByMask(cleared, b, HumanPoseMask{});
    EXPECT_EQ(cleared.m_RootX.t.y, 0.0f);
    EXPECT_EQ(cleared.m_GoalArray[3].m_X.q.w, 1.0f);
    EXPECT_EQ(cleared.m_DoFArray[20], 0.0f);
    EXPECT_EQ(cleared.m_GoalArray[0].m_WeightR, 0.25f);

    HumanPoseMask legs = FullHumanPoseMask();
    EXPECT_TRUE(MaskCoversLegs(legs));
    SetMaskBit(legs, 34, false);  // the right leg's last muscle
    // One cleared leg bit is enough: legs that are covered only in part do not count as covered.
    EXPECT_FALSE(MaskCoversLegs(legs));
}
}
