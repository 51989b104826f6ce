/*
 * Checks the human model tables, the skeleton setup, the retargeting, the body IK pass and the
 * write-back to an avatar against two text fixtures and hand-worked numbers. The fixtures are
 * parsed into keyword records, and Figure turns the node records into a skeleton, a global pose
 * and a human, which its SetUp then completes. PosedFigure adds the poses and memory an IK run
 * needs, and AvatarAroundFigure wraps that in a larger skeleton for the write-back tests. The
 * layers share the Figure's counting heap, so whatever a test creates on it must be destroyed
 * before the Figure goes out of scope, or the Figure's destructor fails the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "External/kinetra/human/FootGoals.h"
#include "External/kinetra/human/HumanIK.h"
#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/human/HumanRetarget.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/HumanWriteBack.h"
#include "External/kinetra/human/LimbTwist.h"
#include "External/kinetra/poses/PoseBlend.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

// Absolute, and used for lengths and quaternion lanes alike. Tests whose results pass through a
// whole chain or a solver widen it where they compare, to 1e-4 or 1e-3.
constexpr float kTolerance = 2e-5f;

// fixtures/human_reference.txt (make_human_reference.py, numpy): keyword, then values.
struct Reference
{
    // A multimap because a keyword repeats, once per bone, muscle or node. Records with equal keys
    // keep their insertion order, so All() returns them in file order, which Figure relies on for
    // its node indices.
    std::multimap<std::string, std::vector<std::string>> records;
    Reference()
    {
        // A file that cannot be opened leaves records empty instead of throwing. The table tests
        // notice through their size assertions.
        std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/human_reference.txt");
        std::string line;
        while (std::getline(file, line))
        {
            std::istringstream fields(line);
            std::string keyword, field;
            // A blank line leaves the keyword empty and is filed under the empty key, which no
            // test asks for.
            fields >> keyword;
            std::vector<std::string> values;
            while (fields >> field)
                values.push_back(field);
            records.emplace(keyword, values);
        }
    }
    std::vector<std::vector<std::string>> All(const std::string& keyword) const
    {
        std::vector<std::vector<std::string>> result;
        for (auto [it, end] = records.equal_range(keyword); it != end; ++it)
            result.push_back(it->second);
        return result;
    }
};

// Parsed once, on first use, and then shared read-only by the tests, so no test can disturb the
// records another one reads.
const Reference& GetReference()
{
    static const Reference reference;
    return reference;
}

// stof and stoi throw on a word that is not a number, so a damaged record ends the test with an
// exception rather than comparing against zero.
float F(const std::string& text) { return std::stof(text); }
int I(const std::string& text) { return std::stoi(text); }
// The words from first on, joined by spaces (names hold spaces).
std::string Rest(const std::vector<std::string>& fields, std::size_t first)
{
    // With the fields 4, 2, 1, Left, Hand and first 3 this gives "Left Hand". The fixture was
    // split on whitespace, so a run of several spaces inside a name would come back as one.
    std::string text;
    for (std::size_t i = first; i < fields.size(); ++i)
        text += (i > first ? " " : "") + fields[i];
    return text;
}

// Lane i is compared with the word at first + i, so the record must hold at least first + lanes
// words; the index is not checked. The lane count leaves out w where the fixture stores three
// numbers.
void ExpectNear(const float4& actual, const std::vector<std::string>& fields, std::size_t first, int lanes,
                const std::string& what)
{
    for (int i = 0; i < lanes; ++i)
        EXPECT_NEAR(actual[i], F(fields[first + i]), kTolerance) << what << " lane " << i;
}

// The same rotation up to sign.
void ExpectSameRotation(const float4& actual, const float4& expected, const std::string& what)
{
    // q and -q are the same rotation, and either may come out of a computation. For actual {0, 0,
    // 0, -1} and expected {0, 0, 0, 1} the dot product is -1, so the lanes are negated and match.
    const float sign = math::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], kTolerance) << what << " lane " << i;
}

TEST(KinetraHumanModel, CountsAndTheExamplesOfTheTables)
{
    EXPECT_EQ(HumanMuscleNames().size(), 92u);
    EXPECT_EQ(HumanBoneNames().size(), 54u);
    // The sweep starts below zero and runs past the last bone, 53, so an index outside the table
    // has to answer false; a stray true would push the count above the constant.
    int required = 0;
    for (int bone = -2; bone < 60; ++bone)
        required += HumanBoneRequired(bone) ? 1 : 0;
    EXPECT_EQ(required, kRequiredHumanBoneCount);

    struct Case
    {
        int muscle, bone;
    };
    // Muscles 92 and -1 lie just past either end of the table and must give -1 rather than read
    // outside it.
    for (const Case& c : {Case{52, 24}, Case{55, 26}, Case{72, 39}, Case{92, -1}, Case{-1, -1}})
        EXPECT_EQ(HumanBoneFromMuscle(c.muscle), c.bone) << c.muscle;
    struct BoneCase
    {
        int bone, dof, muscle;
    };
    // Three kinds of -1 are covered: a real bone with no muscle on that axis (3 and 24), a bone
    // past the end (54), and an axis outside 0 to 2 (3 and -1). Bone 26 axis 2 gives 55, the
    // inverse of the muscle case above.
    for (const BoneCase& c : {BoneCase{3, 1, -1}, BoneCase{26, 2, 55}, BoneCase{24, 0, -1}, BoneCase{54, 0, -1},
                              BoneCase{0, 3, -1}, BoneCase{7, -1, -1}})
        EXPECT_EQ(HumanMuscleFromBone(c.bone, c.dof), c.muscle) << c.bone << " " << c.dof;
    EXPECT_FALSE(HumanBoneRequired(8));
    EXPECT_TRUE(HumanBoneRequired(17));
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMin(21), -80.0f);
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMax(21), 80.0f);
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMin(40), -90.0f);
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMax(40), 90.0f);
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMin(53), -25.0f);
    EXPECT_FLOAT_EQ(HumanMuscleDefaultMax(53), 25.0f);
    // Out of range, the limit is 0 and the name lookups return null, so a caller that prints a
    // name has to test it first.
    EXPECT_EQ(HumanMuscleDefaultMin(92), 0.0f);
    EXPECT_EQ(HumanBoneName(54), nullptr);
    EXPECT_EQ(HumanMuscleName(-1), nullptr);
}

// Names, parents, required bones, muscle bones and axes, limits, against the written rules.
TEST(KinetraHumanModel, TablesMatchTheRulesWrittenInPython)
{
    // A bone record is index, parent, required flag, name. The name stands last because it may
    // hold spaces and takes up the rest of the line.
    const auto bones = GetReference().All("bone");
    ASSERT_EQ(bones.size(), 54u);
    for (const auto& fields : bones)
    {
        const int bone = I(fields[0]);
        EXPECT_EQ(HumanBoneName(bone), Rest(fields, 3)) << bone;
        EXPECT_EQ(HumanBoneParent(bone), I(fields[1])) << bone;
        EXPECT_EQ(HumanBoneRequired(bone), I(fields[2]) == 1) << bone;
    }
    // A muscle record is index, bone, axis, minimum, maximum, name.
    const auto muscles = GetReference().All("muscle");
    ASSERT_EQ(muscles.size(), 92u);
    // The inverse of the muscle table, built from the fixture and not from the code under test, so
    // that the bone-to-muscle lookup is checked independently of the muscle-to-bone one.
    std::map<std::pair<int, int>, int> byBone;
    for (const auto& fields : muscles)
    {
        const int muscle = I(fields[0]);
        EXPECT_EQ(HumanMuscleName(muscle), Rest(fields, 5)) << muscle;
        EXPECT_EQ(HumanBoneFromMuscle(muscle), I(fields[1])) << muscle;
        EXPECT_EQ(HumanDofFromMuscle(muscle), I(fields[2])) << muscle;
        EXPECT_FLOAT_EQ(HumanMuscleDefaultMin(muscle), F(fields[3])) << muscle;
        EXPECT_FLOAT_EQ(HumanMuscleDefaultMax(muscle), F(fields[4])) << muscle;
        byBone[{I(fields[1]), I(fields[2])}] = muscle;
    }
    // Walks all bone and axis pairs, not just those with a muscle. There are 54 * 3 = 162 pairs
    // for 92 muscles, so at least 70 of them must answer -1.
    for (int bone = 0; bone < kHumanBoneCount; ++bone)
        for (int dof = 0; dof < 3; ++dof)
        {
            const auto found = byBone.find({bone, dof});
            EXPECT_EQ(HumanMuscleFromBone(bone, dof), found == byBone.end() ? -1 : found->second) << bone << " " << dof;
        }
}

// The figure of the reference file as a human skeleton: one axes per bone node, in node order.
struct Figure
{
    // Source of everything the figure owns and of the extra poses tests make beside it. The
    // destructor expects it to be empty, so those extra poses must be handed back first.
    test::CountingAllocator heap;
    Skeleton* skeleton = nullptr;
    SkeletonPose* pose = nullptr;   // the human's default local pose
    SkeletonPose* global = nullptr; // the global pose the setup reads
    Human* human = nullptr;
    Hand* hands[2] = {};
    // Holds mapped bones only. Look up with at(), which throws for an unmapped bone; operator[]
    // would insert node 0 and quietly answer with the root.
    std::map<int, int> nodeOfBone;

    // Bones listed in unmapped lose their place in the human, but their nodes stay in the skeleton
    // with their positions. That is the situation of a rig with a joint the human does not know.
    explicit Figure(const std::vector<int>& unmapped = {})
    {
        // A node record is index, parent, bone or -1, three translation lanes, four rotation
        // lanes. The position in the file is used as the node index, so the records must stand in
        // index order.
        const auto nodes = GetReference().All("node");
        std::vector<int> boneOfNode;
        std::uint32_t axesCount = 0;
        for (const auto& fields : nodes)
        {
            int bone = I(fields[2]);
            for (int skip : unmapped)
                if (bone == skip)
                    bone = -1;
            boneOfNode.push_back(bone);
            // Counted before the skeleton is created, because the axes array is sized at creation.
            axesCount += bone >= 0 ? 1 : 0;
        }
        const std::uint32_t count = static_cast<std::uint32_t>(nodes.size());
        skeleton = CreateSkeleton(count, axesCount, heap);
        pose = CreateSkeletonPose(count, heap);
        global = CreateSkeletonPose(count, heap);
        std::int32_t nextAxes = 0;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const auto& fields = nodes[i];
            skeleton->m_Node[i].m_ParentId = I(fields[1]);
            // Identifiers differ from the node indices, so code that confused the two would find
            // no match instead of working by luck.
            skeleton->m_ID[i] = 1000 + i;
            // Axes are numbered densely over the mapped nodes: if nodes 0 and 2 are unmapped,
            // nodes 1 and 3 get axes 0 and 1. Unmapped nodes carry -1.
            skeleton->m_Node[i].m_AxesId = boneOfNode[i] >= 0 ? nextAxes++ : -1;
            xform& x = global->m_X[i];
            x.t = {F(fields[3]), F(fields[4]), F(fields[5]), 0.0f};
            x.q = {F(fields[6]), F(fields[7]), F(fields[8]), F(fields[9])};
            if (boneOfNode[i] >= 0)
                nodeOfBone[boneOfNode[i]] = static_cast<int>(i);
        }
        // The default local pose is handed over before it holds the figure. SetUp fills it through
        // the human, which is why tests read the local transforms from pose only after SetUp.
        human = CreateHuman(*skeleton, *pose, 0, axesCount, heap);
        for (const auto& [bone, node] : nodeOfBone)
        {
            // Body bones index straight into the human. Finger bones continue the same numbering
            // but live in the hand of their side, counted from that side's first finger bone.
            if (bone <= kLastBodyBone)
                human->m_HumanBoneIndex[bone] = node;
            else
            {
                const int side = bone >= kFirstRightFingerBone ? 1 : 0;
                // A hand is created when its first finger bone turns up, so a side without mapped
                // fingers keeps a null hand, and SetUp skips it.
                if (hands[side] == nullptr)
                    hands[side] = CreateHand(heap);
                hands[side]->m_HandBoneIndex[bone - (side ? kFirstRightFingerBone : kFirstLeftFingerBone)] = node;
            }
        }
        human->m_LeftHand.Set(hands[0]);
        human->m_RightHand.Set(hands[1]);
    }
    // Separate from the constructor so a test can run a single step on the bare figure, as the
    // missing-neck and forearm tests do. It reads the global pose and writes into the human, the
    // skeleton's axes and the default local pose.
    void SetUp()
    {
        NormalizeBoneMasses(*human);
        ComputeHumanBoneAxes(*human, *global);
        ComputeDefaultColliders(*human, *global);
        // The last argument tells left from right; the right side gets mirrored signs.
        if (hands[0] != nullptr)
            ComputeFingerAxes(*hands[0], *global, *skeleton, true);
        if (hands[1] != nullptr)
            ComputeFingerAxes(*hands[1], *global, *skeleton, false);
    }
    // Goes from bone to node to axes index to axes. The bone must be mapped: at() throws
    // otherwise, and an unmapped node's axes index of -1 is never reached.
    const Axes& AxesOf(int bone) const { return skeleton->m_AxesArray[skeleton->m_Node[nodeOfBone.at(bone)].m_AxesId]; }
    // Releases in the reverse order of creation, so the hands and the human go before the poses
    // and the skeleton they were built on. The final check turns a leak anywhere on this heap into
    // a failure of the test that owned the figure.
    ~Figure()
    {
        DestroyHand(hands[0], heap);
        DestroyHand(hands[1], heap);
        DestroyHuman(human, heap);
        DestroySkeletonPose(global, heap);
        DestroySkeletonPose(pose, heap);
        DestroySkeleton(skeleton, heap);
        EXPECT_TRUE(heap.live.empty());
    }
};

TEST(KinetraHumanSetup, FigureMatchesNumpy)
{
    Figure figure;
    figure.SetUp();
    const Reference& reference = GetReference();
    // The root record is three translation lanes, then four rotation lanes.
    const auto root = reference.All("root").at(0);
    ExpectNear(figure.human->m_RootX.t, root, 0, 3, "root t");
    ExpectSameRotation(figure.human->m_RootX.q, {F(root[3]), F(root[4]), F(root[5]), F(root[6])}, "root q");
    // The human's scale is the height of its root, so it is compared with the y lane of the same
    // record.
    EXPECT_NEAR(figure.human->m_Scale, F(root[1]), kTolerance);

    // Local transforms are derived during SetUp from the global pose and the parents, so an error
    // here points at the space conversion rather than at the axes below.
    for (const auto& fields : reference.All("local"))
    {
        const xform& local = figure.pose->m_X[I(fields[0])];
        ExpectNear(local.t, fields, 1, 3, "local t of node " + fields[0]);
        ExpectSameRotation(local.q, {F(fields[4]), F(fields[5]), F(fields[6]), F(fields[7])}, "local q of node " + fields[0]);
    }
    for (const auto& fields : reference.All("mass"))
        EXPECT_NEAR(figure.human->m_HumanBoneMass[I(fields[0])], F(fields[1]), 1e-6f) << fields[0];

    const auto axes = reference.All("axes");
    // One per human bone: the reference figure maps all 54, fingers included.
    ASSERT_EQ(axes.size(), 54u);
    for (const auto& fields : axes)
    {
        // An axes record is the bone, four lanes of pre rotation, four of post rotation, four
        // signs, three minimum and three maximum limits, and the length at field 19.
        const int bone = I(fields[0]);
        const Axes& a = figure.AxesOf(bone);
        const std::string what = "bone " + fields[0];
        ExpectSameRotation(a.m_PreQ, {F(fields[1]), F(fields[2]), F(fields[3]), F(fields[4])}, what + " pre");
        ExpectSameRotation(a.m_PostQ, {F(fields[5]), F(fields[6]), F(fields[7]), F(fields[8])}, what + " post");
        ExpectNear(a.m_Sgn, fields, 9, 4, what + " sign");
        ExpectNear(a.m_Limit.m_Min, fields, 13, 3, what + " min");
        ExpectNear(a.m_Limit.m_Max, fields, 16, 3, what + " max");
        EXPECT_NEAR(a.m_Length, F(fields[19]), kTolerance) << what;
        EXPECT_EQ(a.m_Type, 1u) << what;
    }

    const auto colliders = reference.All("collider");
    ASSERT_EQ(colliders.size(), 24u);
    for (const auto& fields : colliders)
    {
        const int bone = I(fields[0]);
        // Asserted, not expected, because the same index is used to read the collider array on the
        // next line.
        ASSERT_EQ(figure.human->m_ColliderIndex[bone], I(fields[1])) << bone;
        const Collider& c = figure.human->m_ColliderArray[I(fields[1])];
        const std::string what = "collider of bone " + fields[0];
        ExpectNear(c.m_X.t, fields, 2, 3, what + " t");
        ExpectNear(c.m_X.s, fields, 5, 3, what + " s");
        EXPECT_EQ(c.m_Type, static_cast<std::uint32_t>(I(fields[8]))) << what;
        EXPECT_EQ(c.m_XMotionType, static_cast<std::uint32_t>(I(fields[9]))) << what;
        EXPECT_EQ(c.m_YMotionType, static_cast<std::uint32_t>(I(fields[10]))) << what;
        EXPECT_EQ(c.m_ZMotionType, static_cast<std::uint32_t>(I(fields[11]))) << what;
        // The x axis has a limit at both ends, while y and z are compared by their maximum alone.
        EXPECT_FLOAT_EQ(c.m_MinLimitX, F(fields[12])) << what;
        EXPECT_FLOAT_EQ(c.m_MaxLimitX, F(fields[13])) << what;
        EXPECT_FLOAT_EQ(c.m_MaxLimitY, F(fields[14])) << what;
        EXPECT_FLOAT_EQ(c.m_MaxLimitZ, F(fields[15])) << what;
    }
    // The colliders past the body bones keep their defaults.
    EXPECT_EQ(figure.human->m_ColliderArray[24].m_Type, 1u);
    EXPECT_EQ(figure.human->m_ColliderArray[24].m_X.t.x, 0.0f);
}

TEST(KinetraHumanSetup, MissingChestAndNeckPassTheirMassAndChildrenOn)
{
    // Takes out a whole cluster, so a missing bone's nearest mapped ancestor can be two steps up:
    // the neck and shoulders would hand over to the chest, but that is missing too.
    Figure figure({kChest, kNeck, kLeftShoulder, kRightShoulder});
    figure.SetUp();
    const float* mass = figure.human->m_HumanBoneMass;
    // The spine collects its own 2.5, the chest's 24, the neck's 1 and 0.5 from each shoulder:
    // 28.5 of a total of 82.5, about 0.345. The bones that gave their mass away end at exactly 0,
    // so the sum is kept.
    EXPECT_NEAR(mass[kSpine], (2.5f + 24.0f + 1.0f + 0.5f + 0.5f) / 82.5f, 1e-6f);
    EXPECT_EQ(mass[kChest], 0.0f);
    EXPECT_EQ(mass[kNeck], 0.0f);
    EXPECT_EQ(mass[kLeftShoulder], 0.0f);

    const float4 spine = figure.global->m_X[figure.nodeOfBone[kSpine]].t;
    const float4 head = figure.global->m_X[figure.nodeOfBone[kHead]].t;
    // The w lanes of both positions are 0, so the four-lane dot product is the squared length.
    const float distance = std::sqrt(math::Dot(head - spine, head - spine));
    // With chest and neck gone the spine points at the head, and its length is the distance
    // between the two. The head has no child to measure to and takes a quarter of the distance
    // from its mapped ancestor.
    EXPECT_NEAR(figure.AxesOf(kSpine).m_Length, distance, kTolerance);
    EXPECT_NEAR(figure.AxesOf(kHead).m_Length, 0.25f * distance, kTolerance);
    // Colliders over the mapped bones only: Spine 7, Head 8.
    EXPECT_EQ(figure.human->m_ColliderIndex[kSpine], 7);
    EXPECT_EQ(figure.human->m_ColliderIndex[kChest], -1);
    EXPECT_EQ(figure.human->m_ColliderIndex[kHead], 8);
}

TEST(KinetraHumanSetup, NeckAloneMissingGoesToChest)
{
    Figure figure({kNeck});
    NormalizeBoneMasses(*figure.human);
    // The chest is the neck's nearest mapped ancestor here, so it receives 24 + 1 = 25 and the
    // spine stays at 2.5; the mass moves one step and no further.
    EXPECT_NEAR(figure.human->m_HumanBoneMass[kChest], 25.0f / 82.5f, 1e-6f);
    EXPECT_NEAR(figure.human->m_HumanBoneMass[kSpine], 2.5f / 82.5f, 1e-6f);
    figure.SetUp();
    EXPECT_EQ(figure.human->m_ColliderIndex[kNeck], -1);
    // Collider indices count mapped bones, so each unmapped bone ahead of the head lowers its
    // index by one: 9 with only the neck missing, 8 when the chest is missing as well.
    EXPECT_EQ(figure.human->m_ColliderIndex[kHead], 9);
}

// One node (0) with an optional child (1) at a given offset; identity rotations.
struct AxesCase
{
    const char* what;
    // In the cases below, 0 aims the frame's x axis at the child, and 1 uses a fixed direction
    // instead.
    int axisMode;
    float4 reference;
    bool child;
    float4 childPosition;
    // Multiplies the distance to the child; without a child the factor itself comes out as the
    // length. The sign does not reach the length: a child at 0.5 with factor -0.5 gives 0.25.
    float lengthFactor;
    // Expected for both the pre and the post rotation, because the node has an identity rotation
    // in these cases.
    float4 preQ;
    float length;
};

TEST(KinetraHumanSetup, NodeAxesCases)
{
    const float4 identity{0, 0, 0, 1};
    // The frame's x axis follows the child and its z axis the reference. For a child along +y and
    // reference x, the rotation {0.5, 0.5, 0.5, 0.5} takes x to y and z to x. When the direction
    // is zero or parallel to the reference there is no such frame, and the result must be
    // identity, not a NaN.
    const AxesCase cases[] = {
        {"no child, d 0.1", 0, {1, 0, 0, 0}, false, {}, 0.1f, identity, 0.1f},
        {"child along +x, reference z", 0, {0, 0, 1, 0}, true, {2, 0, 0, 0}, 1.0f, identity, 2.0f},
        {"child along +y, reference x", 0, {1, 0, 0, 0}, true, {0, 3, 0, 0}, 1.0f, {0.5f, 0.5f, 0.5f, 0.5f}, 3.0f},
        // Frames the table never asks for: no direction, or one along the reference axis.
        {"child on the node", 0, {1, 0, 0, 0}, true, {0, 0, 0, 0}, 1.0f, identity, 0.0f},
        {"child along the reference", 0, {1, 0, 0, 0}, true, {0.5f, 0, 0, 0}, -0.5f, identity, 0.25f},
        {"fixed +x along the reference", 1, {1, 0, 0, 0}, false, {}, 0.1f, identity, 0.1f},
    };
    for (const AxesCase& c : cases)
    {
        test::CountingAllocator heap;
        Skeleton* skeleton = CreateSkeleton(2, 1, heap);
        skeleton->m_Node[0].m_AxesId = 0;
        skeleton->m_Node[1].m_ParentId = 0;
        SkeletonPose* global = CreateSkeletonPose(2, heap);
        global->m_X[1].t = c.childPosition;
        // Borrows the hips record for the remaining fields and overrides the two that choose the
        // frame.
        HumanBoneRecord record = BodyBoneRecord(kHips);
        record.m_AxisMode = c.axisMode;
        record.m_ReferenceAxis = c.reference;
        // A child index of -1 means the bone has no child. In that case node 1 still exists in the
        // skeleton but must not influence the result.
        ComputeNodeAxes(*skeleton, *global, record, 0, c.child ? 1 : -1, true, c.lengthFactor);
        const Axes& axes = skeleton->m_AxesArray[0];
        ExpectSameRotation(axes.m_PreQ, c.preQ, c.what);
        ExpectSameRotation(axes.m_PostQ, c.preQ, c.what);
        EXPECT_NEAR(axes.m_Length, c.length, kTolerance) << c.what;
        DestroySkeletonPose(global, heap);
        DestroySkeleton(skeleton, heap);
    }
}

TEST(KinetraHumanSetup, RightFingerMirrorsSignAndNodeWithoutAxesIsLeftAlone)
{
    test::CountingAllocator heap;
    Skeleton* skeleton = CreateSkeleton(2, 1, heap);
    skeleton->m_Node[0].m_AxesId = 0;
    SkeletonPose* global = CreateSkeletonPose(2, heap);
    global->m_X[1].t = {0.1f, 0, 0, 0};
    const HumanBoneRecord& index = FingerBoneRecord(3);
    ComputeNodeAxes(*skeleton, *global, index, 0, 1, false, 1.0f);
    const float4 sign = skeleton->m_AxesArray[0].m_Sgn;
    // The right side flips the x and z signs of the table and keeps y, and w becomes -1. The table
    // holds one row per finger bone for both hands, so this flip is what tells them apart.
    EXPECT_EQ(sign.x, -index.m_Sign[0]);
    EXPECT_EQ(sign.y, index.m_Sign[1]);
    EXPECT_EQ(sign.z, -index.m_Sign[2]);
    EXPECT_EQ(sign.w, -1.0f);

    // Node 1 was given no axes index, so the call has to return without writing. Slot 0 must still
    // hold the w of the right-hand call above.
    ComputeNodeAxes(*skeleton, *global, index, 1, -1, true, 1.0f);
    EXPECT_EQ(skeleton->m_AxesArray[0].m_Sgn.w, -1.0f);
    DestroySkeletonPose(global, heap);
    DestroySkeleton(skeleton, heap);
}

TEST(KinetraHumanSetup, PosesByIdentifierAndBetweenSpaces)
{
    test::CountingAllocator heap;
    Skeleton* a = CreateSkeleton(3, 0, heap);
    Skeleton* b = CreateSkeleton(4, 0, heap);
    // Identifier 8 exists only in the first skeleton, 5 only in the second, and 9 stands twice in
    // the second, which covers missing and duplicate identifiers in one pair.
    const std::uint32_t idsA[3] = {7, 8, 9};
    const std::uint32_t idsB[4] = {9, 5, 7, 9};
    for (int i = 0; i < 3; ++i)
        a->m_ID[i] = idsA[i];
    for (int i = 0; i < 4; ++i)
        b->m_ID[i] = idsB[i];
    std::int32_t indices[3];
    // One entry per node of the first skeleton, giving the matching node of the second. The first
    // match wins, so identifier 9 gives 0 and not 3, and the absent identifier 8 gives -1.
    BuildSkeletonIndexArray(indices, *a, *b);
    EXPECT_EQ(indices[0], 2);
    EXPECT_EQ(indices[1], -1);
    EXPECT_EQ(indices[2], 0);

    SkeletonPose* poseA = CreateSkeletonPose(3, heap);
    SkeletonPose* poseB = CreateSkeletonPose(4, heap);
    for (int i = 0; i < 3; ++i)
        poseA->m_X[i].t = {float(i + 1), 0, 0, 0};
    poseB->m_X[1].t = {5, 5, 5, 0};
    // Writes through the same kind of match. Nodes 0 and 2 receive 3 and 1, node 1 has no source
    // and keeps its 5, and node 3, the second holder of identifier 9, is left at 0.
    CopySkeletonPoseByID(*a, *poseA, *b, *poseB);
    EXPECT_EQ(poseB->m_X[0].t.x, 3.0f);
    EXPECT_EQ(poseB->m_X[1].t.x, 5.0f);
    EXPECT_EQ(poseB->m_X[2].t.x, 1.0f);
    EXPECT_EQ(poseB->m_X[3].t.x, 0.0f);

    // A chain with rotation and scale: global to local and back is the same pose.
    b->m_Node[1].m_ParentId = 0;
    // Nodes 2 and 3 are siblings under node 1, so a conversion that took the previous node for the
    // parent would get node 3 wrong.
    b->m_Node[2].m_ParentId = 1;
    b->m_Node[3].m_ParentId = 1;
    SkeletonPose* global = CreateSkeletonPose(4, heap);
    SkeletonPose* local = CreateSkeletonPose(4, heap);
    SkeletonPose* again = CreateSkeletonPose(4, heap);
    for (int i = 0; i < 4; ++i)
    {
        local->m_X[i].t = {0.5f * i, 1.0f, -0.25f * i, 0.0f};
        local->m_X[i].q = math::QuatNormalize({0.1f * i, 0.2f, -0.1f, 1.0f});
        // The scale is not uniform and differs per node, with x running from 1 to 2.5. It
        // compounds down the hierarchy, and the way back has to divide it out again.
        local->m_X[i].s = {1.0f + 0.5f * i, 1.0f, 2.0f, 1.0f};
    }
    LocalPoseToGlobal(*b, *local, *global);
    GlobalPoseToLocal(*b, *global, *again);
    for (int i = 0; i < 4; ++i)
        for (int lane = 0; lane < 3; ++lane)
        {
            EXPECT_NEAR(again->m_X[i].t[lane], local->m_X[i].t[lane], kTolerance) << i;
            EXPECT_NEAR(again->m_X[i].s[lane], local->m_X[i].s[lane], kTolerance) << i;
        }
    // Compared up to sign, as the conversion may return the negated quaternion.
    for (int i = 0; i < 4; ++i)
        ExpectSameRotation(again->m_X[i].q, local->m_X[i].q, "round trip");
    for (SkeletonPose* pose : {poseA, poseB, global, local, again})
        DestroySkeletonPose(pose, heap);
    DestroySkeleton(a, heap);
    DestroySkeleton(b, heap);
}

TEST(KinetraHumanSetup, ForearmMassCentreLiesBetweenElbowAndWrist)
{
    Figure figure;
    for (const auto& [bone, elbow, wrist] : {std::tuple{kLeftLowerArm, kLeftLowerArm, kLeftHand},
                                            std::tuple{kRightLowerArm, kRightLowerArm, kRightHand}})
    {
        // The lower arm's node stands at the elbow and the hand's node at the wrist, so the
        // expected centre is the mean of the two positions.
        const float4 expected = (figure.global->m_X[figure.nodeOfBone[elbow]].t +
                                 figure.global->m_X[figure.nodeOfBone[wrist]].t) * 0.5f;
        // SetUp has not run on this figure, so the centre may depend only on the bone mapping and
        // the global pose, not on axes, colliders or normalised masses.
        const float4 centre = BoneMassCenter(*figure.human, *figure.global, bone);
        for (int lane = 0; lane < 3; ++lane)
            EXPECT_NEAR(centre[lane], expected[lane], kTolerance) << bone;
    }
}

// make_retarget_reference.py's pose(seed).
HumanPose RetargetPose(float seed)
{
    // The formulas must stay in step with the script that wrote the fixture; a changed constant
    // here makes the stored numbers meaningless. The seed enters the root, the goals and the
    // muscles, so two seeds give poses that differ in each of these parts.
    HumanPose pose;
    pose.m_RootX.t = {0.1f * seed, 0.2f, -0.05f, 0.0f};
    pose.m_RootX.q = math::QuatNormalize({0.05f, 0.3f * seed, -0.02f, 1.0f});
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        pose.m_GoalArray[g].m_X.t = {0.1f * g - 0.2f, 0.3f * seed, 0.05f * g, 0.0f};
        pose.m_GoalArray[g].m_X.q = math::QuatNormalize({0.1f * g, 0.2f, -0.1f * seed, 1.0f});
    }
    // The sine keeps each muscle between -0.8 and 0.8 while giving neighbours different values, so
    // a swapped pair of muscles changes the pose.
    for (int i = 0; i < kBodyMuscleCount; ++i)
        pose.m_DoFArray[i] = 0.8f * std::sin(1.7f * i + seed);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = 0.5f * std::cos(0.9f * i + seed);
        // Shifted by one radian against the left hand, so exchanging the hands cannot go
        // unnoticed.
        pose.m_RightHandPose.m_DoFArray[i] = 0.5f * std::cos(0.9f * i + seed + 1.0f);
    }
    return pose;
}

TEST(KinetraRetarget, PosedSkeletonMatchesNumpy)
{
    std::ifstream file(std::string(KINETRA_TEST_FIXTURES) + "/retarget_reference.txt");
    std::multimap<std::string, std::vector<float>> expected;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line);
        std::string name, kind, index = "0";
        words >> name >> kind;
        // A root line has no index and is filed under 0, which gives all records keys of the same
        // shape, such as "base root 0" or "full node 12".
        if (kind != "root")
            words >> index;
        std::vector<float> values;
        // Stops at the first word that is not a number or at the end of the line, so the length of
        // values follows the record.
        for (float v; words >> v;)
            values.push_back(v);
        expected.emplace(name + " " + kind + " " + index, values);
    }
    // Guards against a missing or shortened fixture before any lookup. The records are shared
    // between the two names, base and full.
    ASSERT_EQ(expected.size(), 120u);

    // Without a full pose the base drives the whole body; with one, the full pose's muscles take
    // over. Each round builds a new figure, so nothing carries over.
    for (const bool withFull : {false, true})
    {
        Figure figure;
        figure.SetUp();
        // Figure attaches the hands but leaves these flags alone, so they are set here to bring
        // the finger muscles into the pose.
        figure.human->m_HasLeftHand = figure.human->m_HasRightHand = true;
        xform avatar;
        avatar.t = {0.5f, 0.0f, -1.0f, 0.0f};
        // A quaternion holds the half angle, so 15 degrees here is a turn of 30 degrees about y.
        // The factor converts degrees to radians.
        avatar.q = {0.0f, std::sin(15.0f * 0.0174532924f), 0.0f, std::cos(15.0f * 0.0174532924f)};
        avatar.s = {1.5f, 1.5f, 1.5f, 1.0f};
        const HumanPose base = RetargetPose(0.3f), full = RetargetPose(-0.6f);
        HumanPose out;
        SkeletonPose* local = CreateSkeletonPose(figure.skeleton->m_Count, figure.heap);
        SkeletonPose* global = CreateSkeletonPose(figure.skeleton->m_Count, figure.heap);
        PoseHumanSkeleton(*figure.human, base, withFull ? &full : nullptr, avatar, out, *local, *global);

        const std::string name = withFull ? "full " : "base ";
        // A record holds translation at 0, rotation at 3 and scale at 7. The fatal assertion
        // returns from this lambda alone, so one missing record does not keep the others from
        // being checked.
        auto check = [&](const xform& x, const std::string& key, bool scale) {
            const auto found = expected.find(name + key);
            ASSERT_NE(found, expected.end()) << key;
            const std::vector<float>& v = found->second;
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(x.t[i], v[i], 1e-4f) << name << key << " t" << i;
            ExpectSameRotation(x.q, {v[3], v[4], v[5], v[6]}, name + key);
            // The scale flag stands in the loop condition, so lanes 7 to 9 are not read for the
            // root and the nodes, which are checked without scale.
            for (int i = 0; scale && i < 3; ++i)
                EXPECT_NEAR(x.s[i], v[7 + i], 1e-6f) << name << key << " s" << i;
        };
        check(out.m_RootX, "root 0", false);
        for (int g = 0; g < kHumanGoalCount; ++g)
            check(out.m_GoalArray[g].m_X, "goal " + std::to_string(g), true);
        // Compares local transforms, so a wrong joint is reported at its own node and not again at
        // each node below it.
        for (std::uint32_t n = 0; n < figure.skeleton->m_Count; ++n)
            check(local->m_X[n], "node " + std::to_string(n), false);
        // The pose keeps the muscles it was posed with.
        EXPECT_EQ(out.m_DoFArray[20], (withFull ? full : base).m_DoFArray[20]);
        // Must happen inside the loop body, before the figure's destructor looks for live
        // allocations.
        DestroySkeletonPose(local, figure.heap);
        DestroySkeletonPose(global, figure.heap);
    }
}

TEST(KinetraRetarget, MissingBonesFoldTheirMusclesIntoTheirNeighbours)
{
    struct Case
    {
        std::vector<int> unmapped;
        std::vector<std::pair<int, float>> expected; // muscle, value after folding (each muscle starts at its index)
    };
    // Because muscle i starts at i, each sum shows where it came from. A missing neck adds 6, 7
    // and 8 to 9, 10 and 11, giving 15, 17 and 19. Shoulder muscles are scaled on the way: 36 +
    // 0.15 * 34 = 41.1 and 37 + 0.28125 * 35 = 46.84375. The source muscles end at 0, and muscle
    // 45 shows that a missing left shoulder leaves the right arm alone.
    const Case cases[] = {
        {{}, {{6, 6.0f}, {9, 9.0f}, {3, 3.0f}, {34, 34.0f}, {36, 36.0f}}},
        {{kNeck}, {{6, 0.0f}, {7, 0.0f}, {8, 0.0f}, {9, 15.0f}, {10, 17.0f}, {11, 19.0f}}},
        {{kChest}, {{3, 0.0f}, {0, 3.0f}, {1, 5.0f}, {2, 7.0f}, {6, 6.0f}}},
        {{kLeftShoulder}, {{34, 0.0f}, {35, 0.0f}, {36, 36.0f + 0.15f * 34.0f}, {37, 37.0f + 0.28125f * 35.0f}, {45, 45.0f}}},
        {{kRightShoulder}, {{43, 0.0f}, {44, 0.0f}, {45, 45.0f + 0.15f * 43.0f}, {46, 46.0f + 0.28125f * 44.0f}}},
    };
    for (const Case& c : cases)
    {
        Human human;
        // Folding needs to know only whether a bone is mapped, so any index other than -1 will do
        // and no skeleton is attached.
        for (int b = 0; b <= kLastBodyBone; ++b)
            human.m_HumanBoneIndex[b] = b + 1;
        for (int b : c.unmapped)
            human.m_HumanBoneIndex[b] = -1;
        HumanPose pose;
        for (int i = 0; i < kBodyMuscleCount; ++i)
            pose.m_DoFArray[i] = float(i);
        FoldMissingBoneMuscles(human, pose);
        for (const auto& [muscle, value] : c.expected)
            EXPECT_FLOAT_EQ(pose.m_DoFArray[muscle], value) << "muscle " << muscle;
    }
}

// The heap, refusing every allocation from the given one on.
class FailingAllocator : public test::CountingAllocator
{
public:
    explicit FailingAllocator(int failFrom) : m_FailFrom(failFrom) {}
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        // Allocations made so far plus this one are compared with the limit: with failFrom 3 the
        // first two requests succeed and the third is refused. Refused requests are counted as
        // well, so the heap stays refusing from then on.
        return allocations + 1 >= m_FailFrom ? (++allocations, nullptr) : CountingAllocator::Allocate(size, alignment);
    }

private:
    int m_FailFrom;
};

TEST(KinetraHumanSetup, AFailedAllocationGivesBackWhatWasTaken)
{
    // Skeleton: the record, nodes, identifiers, axes. Human: the record, handles, colliders.
    for (int failFrom = 1; failFrom <= 4; ++failFrom)
    {
        FailingAllocator heap(failFrom);
        EXPECT_EQ(CreateSkeleton(3, 2, heap), nullptr) << failFrom;
        EXPECT_TRUE(heap.live.empty()) << "skeleton, failing from allocation " << failFrom;
    }
    // The inputs come from a separate heap, so the failing heap below counts nothing but the
    // human's own allocations.
    test::CountingAllocator plain;
    Skeleton* skeleton = CreateSkeleton(3, 2, plain);
    SkeletonPose* pose = CreateSkeletonPose(3, plain);
    for (int failFrom = 1; failFrom <= 3; ++failFrom)
    {
        FailingAllocator heap(failFrom);
        EXPECT_EQ(CreateHuman(*skeleton, *pose, 2, 4, heap), nullptr) << failFrom;
        EXPECT_TRUE(heap.live.empty()) << "human, failing from allocation " << failFrom;
    }
    // Failing from the fifth request lets the skeleton succeed, which shows that it needs no more
    // than four and that the loop above covered each point of failure.
    FailingAllocator enough(5);
    Skeleton* made = CreateSkeleton(3, 2, enough);
    ASSERT_NE(made, nullptr);
    DestroySkeleton(made, enough);
    EXPECT_TRUE(enough.live.empty());
    DestroySkeletonPose(pose, plain);
    DestroySkeleton(skeleton, plain);
}

// The figure in its default pose with the IK pass's three poses and a memory.
struct PosedFigure
{
    // Declared first, so it is destroyed last, after the destructor body has given the poses back
    // to its heap. The avatar refers to the human this figure owns.
    Figure figure;
    AvatarConstant avatar;
    AvatarMemory memory;
    // Input and result of the pass: Run changes it in place. The global and scratch poses are
    // working space, so tests rebuild global from local before reading it.
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* scratch = nullptr;
    HumanPose pose;
    PosedFigure()
    {
        // Must come before the copies below, since SetUp is what fills the figure's default local
        // pose.
        figure.SetUp();
        avatar.m_Human.Set(figure.human);
        const std::uint32_t count = figure.skeleton->m_Count;
        local = CreateSkeletonPose(count, figure.heap);
        global = CreateSkeletonPose(count, figure.heap);
        scratch = CreateSkeletonPose(count, figure.heap);
        CopySkeletonPose(*figure.pose, *local);
        // The pass writes the pose's root into node 0. Starting from the default root keeps the
        // body where it is, so a run without weights changes nothing.
        pose.m_RootX = figure.pose->m_X[0];
    }
    ~PosedFigure()
    {
        for (SkeletonPose* p : {local, global, scratch})
            DestroySkeletonPose(p, figure.heap);
    }
    int Node(int bone) const { return figure.nodeOfBone.at(bone); }
    void Run(bool feetSpaced = false) { RunBodyIKPass(avatar, pose, memory, feetSpaced, *local, *global, *scratch); }
    // The nodes whose local rotation moved by more than a trace.
    std::vector<int> TurnedNodes(const SkeletonPose& before) const
    {
        std::vector<int> turned;
        // The absolute dot product of two unit quaternions is 1 for the same rotation, whatever
        // their signs. A gap of 1e-6 corresponds to a half angle of about 0.0014 radians, so turns
        // below roughly 0.16 degrees count as unmoved. Nodes come out in ascending order, which is
        // why callers sort their expected lists.
        for (std::uint32_t n = 0; n < local->m_Count; ++n)
            if (std::fabs(std::fabs(math::Dot(before.m_X[n].q, local->m_X[n].q)) - 1.0f) > 1e-6f)
                turned.push_back(static_cast<int>(n));
        return turned;
    }
};

TEST(KinetraHumanIK, TurnTowardsTargetWorkedExample)
{
    // Looking down -y from the origin; the target along +x: a quarter turn about z, or a weighted share.
    xform bone;
    float4 r;
    TurnBoneTowardsTarget(r, bone, {0, 0, 0, 0}, math::QuatIdentity(), {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 1, 1});
    ExpectSameRotation(r, {0.0f, 0.0f, 0.70710677f, 0.70710677f}, "full");
    TurnBoneTowardsTarget(r, bone, {0, 0, 0, 0}, math::QuatIdentity(), {0, 1, 0, 0}, {1, 0, 0, 0}, {0.5f, 0.5f, 0.5f, 0.5f});
    // The weight scales the tangent of the half angle, not the angle. The full quarter turn has
    // tangent 1, half weight gives 0.5, and {0, 0, 0.5, 1} normalised is {0, 0, 0.447, 0.894}:
    // about 53 degrees, not 45.
    ExpectSameRotation(r, {0.0f, 0.0f, 0.4472136f, 0.8944272f}, "half weight");
    // A target on the origin gives no direction to turn to, and the result must be identity
    // instead of a division by zero length.
    TurnBoneTowardsTarget(r, bone, {0, 0, 0, 0}, math::QuatIdentity(), {0, 1, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1});
    ExpectSameRotation(r, math::QuatIdentity(), "target at the origin");
}

TEST(KinetraHumanIK, LookAtWeightsTurnOnlyTheirBones)
{
    struct Case
    {
        float4 weights;
        std::vector<int> bones;
    };
    // The x weight gates the whole look: at 0 nothing turns, whatever the others hold. The y
    // weight drives the spine and chest, z the neck and head, w the eyes.
    const Case cases[] = {
        {{1, 1, 0, 0}, {kSpine, kChest}},
        {{1, 0, 1, 0}, {kNeck, kHead}},
        {{1, 0, 0, 1}, {kLeftEye, kRightEye}},
        {{0, 1, 1, 1}, {}},
        {{0, 0, 0, 0}, {}},
    };
    for (const Case& c : cases)
    {
        PosedFigure f;
        SkeletonPose* before = CreateSkeletonPose(f.local->m_Count, f.figure.heap);
        CopySkeletonPose(*f.local, *before);
        f.pose.m_LookAtPosition = {1.0f, 1.2f, 1.0f, 0.0f};
        f.pose.m_LookAtWeight = c.weights;
        f.Run();
        std::vector<int> expected;
        for (int bone : c.bones)
            expected.push_back(f.Node(bone));
        // Bones are not listed in node order, while TurnedNodes reports in node order.
        std::sort(expected.begin(), expected.end());
        std::vector<int> turned = f.TurnedNodes(*before);
        turned.erase(std::remove(turned.begin(), turned.end(), 0), turned.end()); // node 0 takes the root
        EXPECT_EQ(turned, expected) << c.weights.x << " " << c.weights.y << " " << c.weights.z << " " << c.weights.w;
        // The pass uses the look up by clearing its weights, so a second run on the same pose
        // would not turn the bones again.
        EXPECT_EQ(f.pose.m_LookAtWeight.x, 0.0f);
        EXPECT_EQ(f.pose.m_LookAtWeight.w, 0.0f);
        DestroySkeletonPose(before, f.figure.heap);
    }
}

TEST(KinetraHumanIK, TheHeadLooksTowardTheTarget)
{
    PosedFigure f;
    const float4 target{0.6f, 1.9f, 0.8f, 0.0f};
    auto facing = [&]() {
        // The head's reference forward (+z) carried by its current rotation, against the target's way.
        LocalPoseToGlobal(*f.figure.skeleton, *f.local, *f.global);
        const xform& head = f.global->m_X[f.Node(kHead)];
        // The bone's own axes need not line up with the face. Multiplying by the inverse of the
        // reference rotation leaves the turn made since the reference pose, which can be applied
        // to the world's forward direction.
        const float4 referenceQ = f.figure.global->m_X[f.Node(kHead)].q;
        const float4 forward = math::QuatRotate(math::QuatMul(head.q, math::QuatConj(referenceQ)), {0, 0, 1, 0});
        float4 toTarget = target - head.t;
        toTarget.w = 0.0f;
        // The cosine of the angle between the face and the target, which is 1 when the head looks
        // straight at it.
        return math::Dot(forward, toTarget) / std::sqrt(math::Dot(toTarget, toTarget));
    };
    const float before = facing();
    f.pose.m_LookAtPosition = target;
    f.pose.m_LookAtWeight = {1.0f, 0.5f, 1.0f, 0.0f};
    f.Run();
    const float after = facing();
    // The first check shows that the pass did the turning and the head was not already facing
    // there. The second, 0.99, allows an error of about 8 degrees.
    EXPECT_GT(after, before + 0.1f);
    EXPECT_GT(after, 0.99f);
}

TEST(KinetraHumanIK, GoalsReachAndRotateAndWeightZeroChangesNothing)
{
    for (int goal = 0; goal < kHumanGoalCount; ++goal)
    {
        const LimbBones limb = GoalLimb(goal);
        {
            PosedFigure f;
            LocalPoseToGlobal(*f.figure.skeleton, *f.local, *f.global);
            const float4 top = f.global->m_X[f.Node(limb.top)].t;
            const float4 end = f.global->m_X[f.Node(limb.end)].t;
            // A goal well within reach: two thirds of the way from the top to the end, moved aside.
            HumanGoal& g = f.pose.m_GoalArray[goal];
            // Sixty-five percent of the way is shorter than the limb, so the middle joint has to
            // bend, and the sideways step keeps the goal off the straight line from top to end.
            g.m_X.t = top + (end - top) * 0.65f + float4(0.0f, 0.0f, 0.1f, 0.0f);
            g.m_X.q = math::QuatNormalize({0.2f, -0.1f, 0.3f, 1.0f});
            g.m_WeightT = 1.0f;
            g.m_WeightR = 1.0f;
            // Copied before the run, because g refers into the pose that the pass is free to
            // change.
            const xform wanted = g.m_X;
            f.Run();
            LocalPoseToGlobal(*f.figure.skeleton, *f.local, *f.global);
            const xform& reached = f.global->m_X[f.Node(limb.end)];
            // Looser than kTolerance, since the position comes out of a limb solve through several
            // joints.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(reached.t[i], wanted.t[i], 1e-3f) << "goal " << goal << " lane " << i;
            ExpectSameRotation(reached.q, wanted.q, "goal " + std::to_string(goal) + " rotation");
            // Like the look weights, the goal weights are cleared once used, so a goal has to be
            // weighted again for each frame.
            EXPECT_EQ(f.pose.m_GoalArray[goal].m_WeightT, 0.0f);
            EXPECT_EQ(f.pose.m_GoalArray[goal].m_WeightR, 0.0f);
        }
        {
            // A new figure, so the limb bent in the block above does not count as turned here.
            PosedFigure f;
            SkeletonPose* before = CreateSkeletonPose(f.local->m_Count, f.figure.heap);
            CopySkeletonPose(*f.local, *before);
            // The position is set but the weights keep their default of 0, so the goal must be
            // ignored entirely.
            f.pose.m_GoalArray[goal].m_X.t = {0.3f, 0.3f, 0.3f, 0.0f};
            f.Run();
            EXPECT_TRUE(f.TurnedNodes(*before).empty()) << "weights 0, goal " << goal;
            // Rotation only: the end bone and the mid bone's twist.
            f.pose.m_GoalArray[goal].m_X.q = math::QuatNormalize({0.5f, 0.4f, 0.1f, 1.0f});
            f.pose.m_GoalArray[goal].m_WeightR = 1.0f;
            f.Run();
            // The snapshot taken before the first run still serves, as that run turned nothing.
            // The top bone must stay out of the list even though the goal holds a far position,
            // because its position weight is 0.
            std::vector<int> expected{f.Node(limb.mid), f.Node(limb.end)};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(f.TurnedNodes(*before), expected) << "rotation only, goal " << goal;
            DestroySkeletonPose(before, f.figure.heap);
        }
    }
}

TEST(KinetraHumanIK, HandGoalsReachAfterTheLookTurnedTheBody)
{
    // The look turns the spine and chest first, and the arms hang from the chest: each hand's
    // reach starts from where the look left its shoulder.
    for (const int goal : {2, 3})
    {
        const LimbBones limb = GoalLimb(goal);
        PosedFigure f;
        LocalPoseToGlobal(*f.figure.skeleton, *f.local, *f.global);
        const float4 top = f.global->m_X[f.Node(limb.top)].t;
        const float4 end = f.global->m_X[f.Node(limb.end)].t;
        HumanGoal& g = f.pose.m_GoalArray[goal];
        // Measured from the shoulder before the look moves it. The shorter 0.6 leaves slack, so
        // the goal stays within reach once the chest has turned.
        g.m_X.t = top + (end - top) * 0.6f + float4(0.0f, 0.0f, 0.1f, 0.0f);
        g.m_WeightT = 1.0f;
        const float4 wanted = g.m_X.t;
        f.pose.m_LookAtPosition = {1.5f, 1.2f, 0.4f, 0.0f};
        f.pose.m_LookAtWeight = {1.0f, 1.0f, 1.0f, 1.0f};
        SkeletonPose* before = CreateSkeletonPose(f.local->m_Count, f.figure.heap);
        CopySkeletonPose(*f.local, *before);
        f.Run();
        const std::vector<int> turned = f.TurnedNodes(*before);
        // Makes sure the look really moved the chest. Otherwise the reach below would pass without
        // testing the order of the two steps.
        EXPECT_NE(std::find(turned.begin(), turned.end(), f.Node(kChest)), turned.end()) << "goal " << goal;
        LocalPoseToGlobal(*f.figure.skeleton, *f.local, *f.global);
        const float4 reached = f.global->m_X[f.Node(limb.end)].t;
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(reached[i], wanted[i], 1e-3f) << "goal " << goal << " lane " << i;
        DestroySkeletonPose(before, f.figure.heap);
    }
}

TEST(KinetraHumanIK, FootGoalsAreStoredWithoutTheSpacing)
{
    PosedFigure f;
    f.figure.human->m_FeetSpacing = 0.1f;
    HumanGoal held[2];
    for (int side = 0; side < 2; ++side)
    {
        held[side].m_X.t = {side ? 0.1f : -0.1f, 0.08f, 0.0f, 0.0f};
        FootGoalInput input;
        input.m_Scale = f.figure.human->m_Scale;
        input.m_FeetSpacing = 0.1f;
        xform stored = held[side].m_X;
        f.pose.m_GoalArray[side] = held[side];
        // Spreads the goal in the pose by the spacing. What the pass stores must come back to the
        // held position of -0.1 or 0.1.
        UpdateFootGoal(side == 0, input, stored, f.pose.m_GoalArray[side]);
        // No weight, so the legs are not solved and the test sees just the stored feet.
        f.pose.m_GoalArray[side].m_WeightT = 0.0f;
    }
    // The goals are not spread anew between runs. If the spacing were taken out of a value already
    // corrected, the stored feet would drift from the second frame on.
    for (int frame = 0; frame < 3; ++frame)
    {
        f.Run(true);
        EXPECT_NEAR(f.memory.m_LeftFootX.t.x, -0.1f, 1e-6f) << frame;
        EXPECT_NEAR(f.memory.m_RightFootX.t.x, 0.1f, 1e-6f) << frame;
        EXPECT_NEAR(f.memory.m_LeftFootX.t.z, 0.0f, 1e-6f) << frame;
        EXPECT_NEAR(f.memory.m_RightFootX.t.z, 0.0f, 1e-6f) << frame;
    }
    // Goals no foot pass spread are stored as they are.
    f.pose.m_GoalArray[0].m_X.t = {0.2f, 0.1f, 0.3f, 0.0f};
    // The human's spacing is still 0.1 here, so the argument alone must decide whether it is taken
    // out. The exact comparison below holds because the value passes through unchanged.
    f.Run(false);
    EXPECT_EQ(f.memory.m_LeftFootX.t.z, 0.3f);
}

// An avatar skeleton around the figure: a world root, the figure's root node moved aside, the
// figure's other nodes, and a prop under the figure's root that the human does not map. The
// figure's last node is left unmapped (-1).
struct AvatarAroundFigure
{
    // Owns the heap used for the avatar's skeleton and poses, so it is declared first and outlives
    // the destructor body that returns them.
    PosedFigure f;
    Skeleton* skeleton = nullptr;
    SkeletonPose* evaluated = nullptr;
    SkeletonPose* output = nullptr;
    SkeletonPose* copy = nullptr;
    // For each human node its avatar node, or -1. Human node i sits at avatar node i + 1, because
    // the world root takes node 0.
    std::vector<std::int32_t> index;
    std::vector<std::uint32_t> flags;
    std::uint32_t prop = 0;
    AvatarAroundFigure()
    {
        Human& human = *f.figure.human;
        // The tests compare the written nodes directly with the human pose, which holds with the
        // four twist shares at 1.
        human.m_ArmTwist = human.m_ForeArmTwist = human.m_LegTwist = human.m_UpperLegTwist = 1.0f;
        const std::uint32_t humanCount = f.figure.skeleton->m_Count;
        // Two more than the human has: the world root in front and the prop at the end.
        const std::uint32_t count = humanCount + 2;
        prop = count - 1;
        skeleton = CreateSkeleton(count, 0, f.figure.heap);
        evaluated = CreateSkeletonPose(count, f.figure.heap);
        output = CreateSkeletonPose(count, f.figure.heap);
        copy = CreateSkeletonPose(humanCount, f.figure.heap);
        skeleton->m_Node[0].m_ParentId = -1;
        for (std::uint32_t i = 0; i < humanCount; ++i)
        {
            skeleton->m_Node[i + 1].m_ParentId = f.figure.skeleton->m_Node[i].m_ParentId + 1;
            // A different value per node, so a node that should keep its evaluated transform can
            // be told from one that was overwritten or swapped.
            evaluated->m_X[i + 1].t = {0.01f * i, 0.0f, 0.0f, 0.0f};
            index.push_back(static_cast<std::int32_t>(i + 1));
        }
        // The last human node is cut from the map, so avatar node humanCount exists but has no
        // source.
        index.back() = -1;
        skeleton->m_Node[1].m_ParentId = 0;
        skeleton->m_Node[prop].m_ParentId = 1;
        evaluated->m_X[0].t = {0.0f, 0.0f, 0.5f, 0.0f};
        // The avatar's root node is moved and turned away from the human's root, so the write-back
        // cannot copy the hips as they are and has to make up for the difference.
        evaluated->m_X[1].t = {0.2f, 0.0f, 0.0f, 0.0f};
        evaluated->m_X[1].q = math::QuatNormalize({0.0f, 0.3f, 0.0f, 1.0f});
        evaluated->m_X[prop].t = {0.0f, 7.0f, 0.0f, 0.0f};
        f.avatar.m_Skeleton.Set(skeleton);
        f.avatar.m_HumanSkeletonIndexCount = static_cast<std::uint32_t>(index.size());
        // Hands over the vector's own storage, so index must not grow or be reassigned after this.
        f.avatar.m_HumanSkeletonIndexArray.Set(index.data());
        flags.assign(count, 0u);
        // A human pose off its default: the root moved and turned.
        f.local->m_X[0].t = {0.1f, 1.0f, -0.3f, 0.0f};
        f.local->m_X[0].q = math::QuatNormalize({0.1f, 0.2f, 0.0f, 1.0f});
    }
    ~AvatarAroundFigure()
    {
        for (SkeletonPose* p : {evaluated, output, copy})
            DestroySkeletonPose(p, f.figure.heap);
        DestroySkeleton(skeleton, f.figure.heap);
    }
    // Goes from f.local to output. The copy pose has the human's node count and scratch is the IK
    // pass's working pose, so neither holds anything a test should read afterwards.
    void Run(const xform& avatarX)
    {
        HumanPoseToAvatarSkeleton(f.avatar, avatarX, *evaluated, *output, flags.data(), *f.local, *copy, *f.scratch);
    }
};

void ExpectSameXform(const xform& a, const xform& b, const std::string& what)
{
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(a.t[i], b.t[i], 1e-5f) << what << " t" << i;
        EXPECT_NEAR(a.s[i], b.s[i], 1e-5f) << what << " s" << i;
    }
    ExpectSameRotation(a.q, b.q, what);
}

TEST(KinetraHumanWriteBack, TheHumanPoseIsScatteredUnderTheAvatarRootAndFlagged)
{
    AvatarAroundFigure a;
    a.Run(xform());
    const std::uint32_t humanCount = a.f.figure.skeleton->m_Count;
    // The root's avatar node and everything the human does not map keep their evaluated values.
    for (std::uint32_t node : {0u, 1u, a.prop, humanCount})
        ExpectSameXform(a.output->m_X[node], a.evaluated->m_X[node], "unmapped node " + std::to_string(node));
    // Starts at 2 because node 1, the hips, is re-expressed under the avatar's root and is checked
    // in the world below. It stops before the last node, which is unmapped.
    for (std::uint32_t i = 2; i + 1 < humanCount; ++i)
        ExpectSameXform(a.output->m_X[i + 1], a.f.local->m_X[i], "human node " + std::to_string(i));
    // The hips stand in the world where the human pose puts them.
    const xform hipsWorld = math::Mul(math::Mul(a.output->m_X[0], a.output->m_X[1]), a.output->m_X[2]);
    ExpectSameXform(hipsWorld, math::Mul(a.f.local->m_X[0], a.f.local->m_X[1]), "hips in the world");

    const std::uint32_t all = kHumanTranslationBits | kHumanRotationBits;
    EXPECT_EQ(all, 0xF7000u);
    for (std::uint32_t node = 0; node < a.flags.size(); ++node)
    {
        // Nodes 0 to humanCount - 1 are flagged, which includes the two at the top of the chain.
        // The unmapped human node at humanCount and the prop after it must stay clear.
        const bool written = node <= humanCount - 1;
        EXPECT_EQ(a.flags[node], written ? all : 0u) << "flags of node " << node;
    }

    // The avatar transform places the root only.
    AvatarAroundFigure moved;
    xform avatarX;
    avatarX.t = {1.0f, 0.0f, 2.0f, 0.0f};
    moved.Run(avatarX);
    ExpectSameXform(moved.output->m_X[0], math::Mul(avatarX, moved.evaluated->m_X[0]), "placed root");
    // Although node 0 now carries the avatar transform, the hips must still land where the human
    // pose has them, so their local transform has to cancel it.
    const xform movedHips = math::Mul(math::Mul(moved.output->m_X[0], moved.output->m_X[1]), moved.output->m_X[2]);
    ExpectSameXform(movedHips, math::Mul(moved.f.local->m_X[0], moved.f.local->m_X[1]), "hips with a placed root");
}

TEST(KinetraHumanWriteBack, WithoutAHumanTheOutputIsLeftAsItWas)
{
    AvatarAroundFigure a;
    // A marker no other step would produce, so any write to the node would show.
    a.output->m_X[3].t = {9.0f, 9.0f, 9.0f, 0.0f};
    // Clears the avatar's reference only; the figure keeps its own pointer and still destroys the
    // human.
    a.f.avatar.m_Human.Set(nullptr);
    a.Run(xform());
    EXPECT_EQ(a.output->m_X[3].t.x, 9.0f);
    EXPECT_EQ(a.flags[3], 0u);
}
}
}
