/*
 * Builds avatar records over a small chain skeleton and checks what they hold when first made, for
 * an avatar with and without a human. Further tests cover the averaging of animated node
 * positions, the goal orientation offsets and the clean-up after a refused allocation. Memory
 * comes from counting allocators whose live set must end up empty, so each record goes back to the
 * allocator that made it before the chain is torn down.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/records/AvatarRecords.h"
#include "External/kinetra/records/AvatarWorkspace.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace
{
using namespace kinetra;
using math::float4;

// A chain: node i has i ancestors; node i stands at (i, 0, 0).
struct Chain
{
    static constexpr std::uint32_t kCount = 11;
    // Declared before skeleton and pose because members initialise in declaration order and both
    // of their initialisers allocate from it.
    test::CountingAllocator heap;
    Skeleton* skeleton = CreateSkeleton(kCount, 1, heap);
    SkeletonPose* pose = CreateSkeletonPose(kCount, heap);
    Chain()
    {
        for (std::uint32_t i = 0; i < kCount; ++i)
        {
            // The cast comes before the subtraction so that node 0 gets a signed -1 and has no
            // parent; node 4 gets 3.
            skeleton->m_Node[i].m_ParentId = std::int32_t(i) - 1;
            pose->m_X[i].t = float4(float(i), 0.0f, 0.0f, 0.0f);
        }
    }
    // Runs when the test body ends, so a record still held from heap at that point shows up as a
    // failure here, even after an ASSERT has left the test early.
    ~Chain()
    {
        DestroySkeletonPose(pose, heap);
        DestroySkeleton(skeleton, heap);
        EXPECT_TRUE(heap.live.empty());
    }
};

TEST(KinetraAvatarRecords, InputWorkspaceAndOutputOfGenericAndHumanAvatars)
{
    Chain chain;
    {
        AvatarConstant* generic = CreateAvatarConstant(*chain.skeleton, *chain.pose, nullptr, chain.heap);
        ASSERT_NE(generic, nullptr);
        EXPECT_EQ(generic->m_HumanSkeletonIndexCount, 0u);
        EXPECT_TRUE(generic->m_HumanSkeletonIndexArray.IsNull());
        EXPECT_FALSE(IsHumanAvatar(*generic));
        AvatarInput* input = CreateAvatarInput(*generic, chain.heap);
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*generic, chain.heap);
        AvatarOutput* output = CreateAvatarOutput(*generic, chain.heap);
        ASSERT_TRUE(input != nullptr && workspace != nullptr && output != nullptr);
        EXPECT_EQ(input->m_TargetIndex, -1);
        EXPECT_EQ(input->m_TargetTime, 1.0f);
        EXPECT_EQ(input->m_FeetPivotActive, 1.0f);
        EXPECT_FALSE(input->m_StabilizeFeet);
        EXPECT_EQ(workspace->m_LayerSkeletonPose->m_Count, Chain::kCount);
        EXPECT_EQ(workspace->m_NodeFlags[Chain::kCount - 1], 0u);
        EXPECT_EQ(workspace->m_HumanLocalPose, nullptr) << "no human, no human poses";
        EXPECT_EQ(workspace->m_HumanScratchPose, nullptr);
        EXPECT_EQ(output->m_SkeletonPoseOutput->m_Count, Chain::kCount);
        EXPECT_EQ(output->m_SkeletonPoseOutput->m_X[3].q.w, 1.0f);
        EXPECT_EQ(output->m_HumanPose.m_GoalArray[2].m_X.q.w, 1.0f);
        DestroyAvatarOutput(output, chain.heap);
        DestroyAvatarWorkspace(workspace, chain.heap);
        DestroyAvatarInput(input, chain.heap);
        DestroyAvatarConstant(generic, chain.heap);
    }
    {
        Human* human = CreateHuman(*chain.skeleton, *chain.pose, 0, 1, chain.heap);
        ASSERT_NE(human, nullptr);
        AvatarConstant* avatar = CreateAvatarConstant(*chain.skeleton, *chain.pose, human, chain.heap);
        ASSERT_NE(avatar, nullptr);
        EXPECT_EQ(avatar->m_HumanSkeletonIndexCount, Chain::kCount);
        EXPECT_TRUE(IsHumanAvatar(*avatar));
        AvatarWorkspace* workspace = CreateAvatarWorkspace(*avatar, chain.heap);
        ASSERT_NE(workspace, nullptr);
        for (SkeletonPose* pose : {workspace->m_HumanLocalPose, workspace->m_HumanGlobalPose, workspace->m_HumanScratchPose})
        {
            ASSERT_NE(pose, nullptr);
            EXPECT_EQ(pose->m_Count, Chain::kCount);
        }
        // The feet: node 4 the left foot with axes of length 0.07, the right foot unmapped.
        human->m_HumanBoneIndex[5] = 4;
        human->m_HumanBoneIndex[6] = -1;
        // The change is made through the chain's skeleton after the human was created, so the 0.07
        // expected below also shows that the human reads this skeleton and not a copy.
        chain.skeleton->m_Node[4].m_AxesId = 0;
        chain.skeleton->m_AxesArray[0].m_Length = 0.07f;
        EXPECT_EQ(FootBottomHeight(*human, true), 0.07f);
        EXPECT_EQ(FootBottomHeight(*human, false), 0.0f);
        DestroyAvatarWorkspace(workspace, chain.heap);
        DestroyAvatarConstant(avatar, chain.heap);
        DestroyHuman(human, chain.heap);
    }
}

TEST(KinetraAvatarRecords, MeanAnimatedNodePositionByDepth)
{
    Chain chain;
    std::uint32_t flags[Chain::kCount] = {};
    EXPECT_EQ(MeanAnimatedNodePosition(*chain.skeleton, *chain.pose, flags, 8).x, 0.0f) << "no node: zero, not a division by 0";
    flags[2] = 0x1000u;   // translation x written this evaluation
    flags[9] = 0x10000u;  // rotation x
    flags[10] = 0x7u;     // only the current clip's bits: not animated in this evaluation
    // This bit does not make a node count: with node 5 included the first mean would be (2 + 5) /
    // 2 = 3.5 instead of 2.
    flags[5] = 0x1000000u;
    const float4 shallow = MeanAnimatedNodePosition(*chain.skeleton, *chain.pose, flags, 8);
    EXPECT_NEAR(shallow.x, 2.0f, 1e-6f) << "node 9 has nine ancestors";
    // -1 lifts the depth limit, so node 9 joins node 2: (2 + 9) / 2 = 5.5. Counting node 10 as
    // well would give 7.
    const float4 every = MeanAnimatedNodePosition(*chain.skeleton, *chain.pose, flags, -1);
    EXPECT_NEAR(every.x, 5.5f, 1e-5f);
}

TEST(KinetraAvatarRecords, GoalOrientationOffsets)
{
    const float4 left = GoalOrientationOffset(0), right = GoalOrientationOffset(1);
    EXPECT_EQ(std::memcmp(&left, &right, sizeof(float4)), 0);
    EXPECT_EQ(left.x, 0.5f);
    EXPECT_EQ(left.y, -0.5f);
    const float4 hand = GoalOrientationOffset(2);
    std::uint32_t bits = 0;
    std::memcpy(&bits, &hand.x, sizeof(bits));
    // An exact bit pattern, four float steps above 0x3F3504F3, the float nearest to the square
    // root of 0.5, so a correctly rounded square root would not match.
    EXPECT_EQ(bits, 0x3F3504F7u);
    EXPECT_EQ(hand.y, 0.0f);
    const float4 rightHand = GoalOrientationOffset(3);
    EXPECT_EQ(rightHand.x, 0.0f);
    EXPECT_EQ(rightHand.w, hand.x);
}

// A refused allocation leaves nothing taken.
class RefusingAllocator : public memory::Allocator
{
public:
    explicit RefusingAllocator(int from) : m_From(from) {}
    void* Allocate(std::size_t size, std::size_t alignment) override
    {
        // The count goes up on refused calls too, so once refusing starts it never stops. With
        // m_From 2, calls 0 and 1 are passed on and call 2 and later ones get null.
        return m_Count++ >= m_From ? nullptr : m_Heap.Allocate(size, alignment);
    }
    void Deallocate(void* pointer) override { m_Heap.Deallocate(pointer); }
    test::CountingAllocator m_Heap;

private:
    int m_From;
    int m_Count = 0;
};

TEST(KinetraAvatarRecords, AFailedAllocationGivesBackWhatWasTaken)
{
    Chain chain;
    // Comes from the chain's heap, so that the refusals below hit the three creators under test
    // and not this setup.
    Human* human = CreateHuman(*chain.skeleton, *chain.pose, 0, 1, chain.heap);
    ASSERT_NE(human, nullptr);
    for (int from = 0; from < 12; ++from)
    {
        RefusingAllocator refusing(from);
        AvatarConstant* avatar = CreateAvatarConstant(*chain.skeleton, *chain.pose, human, refusing);
        // The creators take the avatar by reference, so a null one must not be dereferenced; the
        // destroy calls below then receive null and are expected to accept it.
        AvatarWorkspace* workspace = avatar != nullptr ? CreateAvatarWorkspace(*avatar, refusing) : nullptr;
        AvatarOutput* output = avatar != nullptr ? CreateAvatarOutput(*avatar, refusing) : nullptr;
        DestroyAvatarOutput(output, refusing);
        DestroyAvatarWorkspace(workspace, refusing);
        DestroyAvatarConstant(avatar, refusing);
        EXPECT_TRUE(refusing.m_Heap.live.empty()) << "refusing from allocation " << from;
    }
    DestroyHuman(human, chain.heap);
}
}
