/*
 * Builds avatars from a described figure and checks what comes out against numpy reference values,
 * literal numbers and exact error texts. Each test follows the same path: it creates a Figure,
 * changes its description or scene objects, calls Build, and only then reads the avatar's
 * constant. Build answers with an error text, empty on success, so the tests assert on it before
 * they touch the asset. The last two tests go on to call the avatar's own setters and queries, on
 * a human avatar and on a generic one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Tests/Runtime/Animation/Component/HumanFigure.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"

namespace
{
using kinetra::math::float4;

// An absolute tolerance, shared by positions, quaternion lanes, limits in radians and bone
// lengths.
constexpr float kTolerance = 2e-5f;

// A quaternion and its negation are the same rotation, so the actual value is flipped to the side
// of the expected one before the lanes are compared. With expected (0, 0, 0, 1) and actual (0, 0,
// 0, -1) the dot product is -1, the sign becomes -1 and the last lane compares as 1. The pointer
// must lead to four floats.
void ExpectSameRotation(const float4& actual, const float* expected, const std::string& what)
{
    float dot = 0.0f;
    for (int i = 0; i < 4; ++i)
        dot += actual[i] * expected[i];
    const float sign = dot < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i] * sign, expected[i], kTolerance) << what << " lane " << i;
}

TEST(AvatarBuilder, TheFigureBuildsTheHumanNumpyComputes)
{
    Figure figure;
    // These two asserts stop the test before the asset and its human are dereferenced.
    ASSERT_EQ(figure.Build(), "");
    ASSERT_TRUE(figure.avatar->IsHuman());
    const kinetra::AvatarConstant& constant = *figure.avatar->GetAsset();
    const kinetra::Human& human = figure.Human();
    const FigureReference& reference = Reference();

    // The avatar skeleton: the scene parent above the root, then the figure depth first.
    const kinetra::Skeleton& skeleton = *constant.m_Skeleton;
    // One more than the reference lists, because the scene parent takes index 0.
    ASSERT_EQ(skeleton.m_Count, reference.nodes.size() + 1);
    EXPECT_EQ(skeleton.m_ID[0], kinetra::ValueIDFromName("Stage"));
    EXPECT_EQ(skeleton.m_Node[0].m_ParentId, -1);
    EXPECT_EQ(figure.avatar->GetTOS().at(kinetra::ValueIDFromName("Hips")), "Hips");
    // Human skeleton: its root stands for the hips' parent; every node maps back by name.
    const kinetra::Skeleton& humanSkeleton = *human.m_Skeleton;
    // The human skeleton has no node for the scene parent, so here the count matches the reference
    // without the extra one.
    EXPECT_EQ(humanSkeleton.m_Count, reference.nodes.size());
    EXPECT_EQ(humanSkeleton.m_ID[0], kinetra::ValueIDFromName("Figure"));
    EXPECT_EQ(humanSkeleton.m_AxesCount, 54u);
    // The loop below indexes this array up to the human skeleton's count, so differing sizes must
    // end the test first.
    ASSERT_EQ(constant.m_HumanSkeletonIndexCount, humanSkeleton.m_Count);
    for (std::uint32_t i = 0; i < humanSkeleton.m_Count; ++i)
    {
        const std::int32_t avatarNode = constant.m_HumanSkeletonIndexArray[i];
        // A negative entry would read ahead of the start of m_ID.
        ASSERT_GE(avatarNode, 0);
        EXPECT_EQ(skeleton.m_ID[avatarNode], humanSkeleton.m_ID[i]);
    }
    EXPECT_TRUE(human.m_HasLeftHand);
    EXPECT_TRUE(human.m_HasRightHand);
    EXPECT_EQ(human.m_ColliderCount, 54u);
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);

    // The reference root holds seven floats: translation in 0 to 2, then the rotation from 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(human.m_RootX.t[i], reference.root[i], kTolerance);
    ExpectSameRotation(human.m_RootX.q, &reference.root[3], "root");
    // Each bone's reference row is 19 floats: pre rotation at 0, post rotation at 4, signs at 8,
    // lower limits at 12, upper limits at 15 and the length at 18. The offsets below must change
    // together with that layout.
    for (const auto& [bone, values] : reference.axes)
    {
        const kinetra::Axes& axes = figure.AxesOf(bone);
        const std::string what = kinetra::HumanBoneName(bone);
        ExpectSameRotation(axes.m_PreQ, &values[0], what + " pre");
        ExpectSameRotation(axes.m_PostQ, &values[4], what + " post");
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(axes.m_Sgn[i], values[8 + i]) << what;
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(axes.m_Limit.m_Min[i], values[12 + i], kTolerance) << what;
            EXPECT_NEAR(axes.m_Limit.m_Max[i], values[15 + i], kTolerance) << what;
        }
        EXPECT_NEAR(axes.m_Length, values[18], kTolerance) << what;
    }
}

TEST(AvatarBuilder, DescriptionSettingsReachTheHuman)
{
    // The listed bones are left out of the human mapping, which is what the mass and index checks
    // below rely on.
    Figure figure({kinetra::kChest, kinetra::kNeck});
    figure.description.m_FeetSpacing = 0.2f;
    figure.description.m_ArmStretch = 0.1f;
    // Left upper arm: modified; right: unmodified zero keeps the table; left hand: locked.
    figure.Bone("LeftUpperArm")->m_Limit = {Vector3f(-10, -20, -30), Vector3f(10, 20, 30), {}, 0, true};
    // The trailing true marks the limit as modified, so its zero minimum and maximum are taken
    // literally and the joint cannot turn.
    figure.Bone("LeftHand")->m_Limit = {{}, {}, {}, 0, true};
    figure.description.m_Handles.push_back({"Grip", "HandR", Vector3f(0.1f, 0, 0), Quaternionf(), Vector3f(1, 1, 1)});
    figure.description.m_RootMotionBoneName = "Hips";
    ASSERT_EQ(figure.Build(), "");
    const kinetra::Human& human = figure.Human();
    EXPECT_FLOAT_EQ(human.m_FeetSpacing, 0.2f);
    EXPECT_FLOAT_EQ(human.m_ArmStretch, 0.1f);
    // Not set above, so this is the value a description carries by default.
    EXPECT_FLOAT_EQ(human.m_LegStretch, 0.05f);
    // The spine takes over the mass of the unmapped chest and neck: 27.5 / 82.5, a third of the
    // body. The chest itself is left with 0.
    EXPECT_NEAR(human.m_HumanBoneMass[kinetra::kSpine], (2.5f + 24.0f + 1.0f) / 82.5f, 1e-6f);
    EXPECT_EQ(human.m_HumanBoneMass[kinetra::kChest], 0.0f);
    EXPECT_EQ(human.m_HumanBoneIndex[kinetra::kChest], -1);

    // Degrees to radians: descriptions give limits in degrees, the built axes hold radians, so -30
    // becomes about -0.5236.
    const float k = 0.017453292f;
    EXPECT_FLOAT_EQ(figure.AxesOf(kinetra::kLeftUpperArm).m_Limit.m_Min.z, -30 * k);
    EXPECT_FLOAT_EQ(figure.AxesOf(kinetra::kLeftUpperArm).m_Limit.m_Max.y, 20 * k);
    EXPECT_FLOAT_EQ(figure.AxesOf(kinetra::kRightUpperArm).m_Limit.m_Min.z, -60 * k);
    EXPECT_EQ(figure.AxesOf(kinetra::kLeftHand).m_Limit.m_Min.z, 0.0f);
    EXPECT_EQ(figure.AxesOf(kinetra::kLeftHand).m_Limit.m_Max.z, 0.0f);

    ASSERT_EQ(human.m_HandlesCount, 1u);
    // The handle was described by transform name, "HandR", and is stored by the human bone mapped
    // to that transform.
    EXPECT_EQ(human.m_Handles[0].m_ParentHumanIndex, std::uint32_t(kinetra::kRightHand));
    EXPECT_EQ(human.m_Handles[0].m_ID, kinetra::ValueIDFromName("Grip"));
    // The path table names the handle as it names the nodes (zlib.crc32(b"Grip")).
    const auto grip = figure.avatar->GetTOS().find(0x94C8A274u);
    ASSERT_NE(grip, figure.avatar->GetTOS().end());
    EXPECT_EQ(grip->second, "Grip");
    // Literal hashes, unlike the ValueIDFromName checks, also catch a change in the hash function
    // itself.
    EXPECT_EQ(figure.avatar->GetTOS().at(0xEB860CA2u), "HandR");
    const kinetra::AvatarConstant& constant = *figure.avatar->GetAsset();
    ASSERT_GE(constant.m_RootMotionBoneIndex, 0);
    // The index counts in the avatar skeleton, not in the human one.
    EXPECT_EQ(constant.m_Skeleton->m_ID[constant.m_RootMotionBoneIndex], kinetra::ValueIDFromName("Hips"));
    EXPECT_NEAR(constant.m_RootMotionBoneX.t.y, 1.0f, kTolerance);
}

TEST(AvatarBuilder, EachFailedCheckNamesTheRootAndLeavesTheAvatarAlone)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture anything.
        void (*change)(Figure&);
        int kind;
        std::uint32_t options;
        const char* message;
    };
    const Case cases[] = {
        {"no Hips", [](Figure& f) { f.Bone("Hips")->m_HumanName = "Pelvis"; }, AvatarBuilder::kHuman, 0x10001,
         "AvatarBuilder 'Figure': Required human bone 'Hips' not found"},
        {"duplicate", [](Figure& f) { f.Bone("RightToes")->m_TransformName = "ToesL"; }, AvatarBuilder::kHuman, 0x10001,
         "AvatarBuilder 'Figure': Found duplicate transform 'ToesL' for human bone 'RightToes' and 'LeftToes'"},
        {"missing hips transform", [](Figure& f) { f.Bone("Hips")->m_TransformName = "Pelvis"; }, AvatarBuilder::kHuman,
         0x10001, "AvatarBuilder 'Figure': Transform 'Pelvis' for human bone 'Hips' not found"},
        {"Hips at the top",
         [](Figure& f) {
             // Under the stage the root would have a parent. Detaching it lets the build find the
             // hips' transform and still fail on the parent check.
             f.Root().GetTransformPtr()->SetParent(nullptr, 0);
             f.Bone("Hips")->m_TransformName = "Figure";
         },
         AvatarBuilder::kHuman, 0x10001, "AvatarBuilder 'Figure': Hips bone 'Figure' must have a parent"},
        {"required bone outside the list",
         [](Figure& f) {
             // Only the description's entry is renamed. The scene still has a HandL, so this shows
             // that a transform must also be listed to count.
             for (auto& bone : f.description.m_Skeleton)
                 if (bone.m_Name == "HandL")
                     bone.m_Name = "Elsewhere";
         },
         AvatarBuilder::kHuman, 0x10001, "AvatarBuilder 'Figure': Transform 'HandL' for human bone 'LeftHand' not found"},
        {"not an ancestor", [](Figure& f) { f.Bone("LeftLowerArm")->m_TransformName = "LowerArmR"; f.Bone("RightLowerArm")->m_TransformName = "LowerArmL"; },
         AvatarBuilder::kHuman, 0x10001, "AvatarBuilder 'Figure': Transform 'UpperArmL' is not an ancestor of 'LowerArmR'"},
        {"root motion transform", [](Figure& f) { f.description.m_RootMotionBoneName = "Tail"; }, AvatarBuilder::kGeneric,
         0x1, "AvatarBuilder 'Figure': Cannot find root motion transform 'Tail'"},
        // A filtered-out transform between two kept ones would leave a second root.
        {"second root",
         [](Figure& f) {
             // The missing Neck is not itself reported, but Head hangs below it and loses its
             // parent in the kept set.
             for (auto& bone : f.description.m_Skeleton)
                 if (bone.m_Name == "Neck")
                     bone.m_Name = "Gone";
         },
         AvatarBuilder::kHuman, 0x10001, "AvatarBuilder 'Figure': Transform 'Head' has no parent among the avatar's transforms"},
    };
    for (const Case& c : cases)
    {
        // A fresh figure for each case, so that no change carries over and the avatar starts out
        // unbuilt.
        Figure figure;
        c.change(figure);
        EXPECT_EQ(figure.Build(c.kind, c.options), c.message) << c.what;
        EXPECT_FALSE(figure.avatar->IsValid()) << c.what;
    }
}

TEST(AvatarBuilder, GenericBuildKeepsEveryTransformUnderTheScene)
{
    Figure figure;
    figure.description.m_Human.clear();
    ASSERT_EQ(figure.Build(AvatarBuilder::kGeneric, 0x1), "");
    const kinetra::AvatarConstant& constant = *figure.avatar->GetAsset();
    EXPECT_EQ(constant.m_Skeleton->m_Count, Reference().nodes.size() + 1);
    EXPECT_FALSE(figure.avatar->IsHuman());
    EXPECT_EQ(constant.m_RootMotionBoneIndex, -1);
    // A rebuild replaces the constant: the human one this time.
    figure.description = Figure().description;
    // The mapping cleared earlier had to be restored for this build. The reference named constant
    // belongs to the replaced data, so the check goes through the avatar again.
    ASSERT_EQ(figure.Build(), "");
    EXPECT_TRUE(figure.avatar->IsHuman());
}

TEST(AvatarHuman, QueriesAndSettersWorkOnTheBuiltHuman)
{
    Figure figure({kinetra::kChest});
    ASSERT_EQ(figure.Build(), "");
    Avatar& avatar = *figure.avatar;
    // Held across the setters below, which write into this same human, so each change shows
    // through the reference.
    const kinetra::Human& human = figure.Human();
    avatar.SetParameter(6, 0.2f);
    EXPECT_FLOAT_EQ(human.m_FeetSpacing, 0.2f);
    avatar.SetParameter(0, 0.9f);
    EXPECT_FLOAT_EQ(human.m_ArmTwist, 0.9f);
    const float before = human.m_LegStretch;
    // Neither 7 nor -1 names a parameter, and such calls are ignored.
    avatar.SetParameter(7, 3.0f);
    avatar.SetParameter(-1, 3.0f);
    EXPECT_EQ(human.m_LegStretch, before);

    // Muscle 21 (left lower leg stretch) is the z axis of the left lower leg.
    avatar.SetMuscleMinMax(21, -10.0f, 20.0f);
    const kinetra::Axes& knee = figure.AxesOf(kinetra::kLeftLowerLeg);
    EXPECT_FLOAT_EQ(knee.m_Limit.m_Min.z, -10.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(knee.m_Limit.m_Max.z, 20.0f * 0.017453292f);
    // The setter touches one axis only: x keeps the limit it was built with.
    EXPECT_FLOAT_EQ(knee.m_Limit.m_Min.x, -90.0f * 0.017453292f);
    // A finger muscle reaches the finger's joint; the unmapped chest's muscle changes nothing.
    avatar.SetMuscleMinMax(53, -5.0f, 5.0f);
    EXPECT_FLOAT_EQ(figure.AxesOf(24).m_Limit.m_Max.y, 5.0f * 0.017453292f);
    avatar.SetMuscleMinMax(3, -1.0f, 1.0f);
    avatar.SetMuscleMinMax(92, -1.0f, 1.0f);

    EXPECT_EQ(avatar.GetHumanBoneSkeletonIndex(kinetra::kChest), -1);
    EXPECT_EQ(avatar.GetHumanBoneSkeletonIndex(kinetra::kHips), human.m_HumanBoneIndex[kinetra::kHips]);
    // Finger joints follow the body bones: 24 to 38 for the left hand, 39 to 53 for the right, 15
    // each. So 53 is entry 53 - 39 = 14, the right hand's last, and 54 is past the end.
    EXPECT_EQ(avatar.GetHumanBoneSkeletonIndex(53), human.m_RightHand->m_HandBoneIndex[14]);
    EXPECT_EQ(avatar.GetHumanBoneSkeletonIndex(54), -1);
    EXPECT_TRUE(avatar.HasCollider(kinetra::kHips));
    EXPECT_FALSE(avatar.HasCollider(kinetra::kChest));
    EXPECT_FALSE(avatar.HasCollider(24));
}

TEST(AvatarHuman, AGenericAvatarIgnoresTheHumanCalls)
{
    Figure figure;
    // The description still holds its human mapping here, so the kind passed to Build alone makes
    // the avatar generic. The setters must then return without a human to write to, and the
    // queries answer -1 and false.
    ASSERT_EQ(figure.Build(AvatarBuilder::kGeneric, 0x1), "");
    figure.avatar->SetParameter(6, 0.2f);
    figure.avatar->SetMuscleMinMax(21, -1.0f, 1.0f);
    EXPECT_EQ(figure.avatar->GetHumanBoneSkeletonIndex(0), -1);
    EXPECT_FALSE(figure.avatar->HasCollider(0));
}
}
