/*
 * Drives the state machines of controllers read from fixtures and compares clips, weights, times
 * and transitions with values worked out by hand or stored in advance. An Animator owns the
 * constant, the memory that lasts from frame to frame and the workspace that holds a frame's
 * output. A test writes values into the memory, calls Step, which reads them, and then looks at
 * Machine for lasting state and at Output for the result. The later tests copy that lasting state
 * as one relocatable image, count the leaves of hand-built blend trees and check the value damper.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/evaluation/StateMachine.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "External/kinetra/records/AvatarMemory.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
TEST(KinetraStateMachines, ExitTimeWorkedExamples)
{
    struct Case
    {
        float exitTime, previous, current;
        bool fires;
    };
    // Exit times below 1 come round with each loop: 0.9 is met at 1.9 on the way from 1.85 to
    // 1.91, and 0.02 at 1.02 between 0.95 and 1.05. One above 1 is a single point in time: 2.5
    // fires between 2.4 and 2.6 but not between 3.4 and 3.6. The end of a step belongs to it, as
    // 0.8 to 0.9 shows, so an exit time hit exactly is not lost.
    const Case cases[] = {
        {0.9f, 0.85f, 0.91f, true},  {0.9f, 0.91f, 0.95f, false}, {0.9f, 1.85f, 1.91f, true},
        {0.9f, 0.8f, 0.9f, true},    {0.02f, 0.95f, 1.05f, true}, {0.97f, 0.95f, 1.05f, true},
        {0.5f, 0.95f, 1.05f, false}, {2.5f, 2.4f, 2.6f, true},    {2.5f, 3.4f, 3.6f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExitTimeReached(c.exitTime, c.previous, c.current), c.fires)
            << c.exitTime << " from " << c.previous << " to " << c.current;
}

// A controller read from a fixture with the records of one animator.
struct Animator
{
    // A fatal assertion cannot be used in a constructor, so a failed read is recorded with EXPECT
    // and leaves the three pointers null; each test then stops on its own check of constant. The
    // byte buffer ends with the constructor while constant is used long after, so the records have
    // to live in chain.
    explicit Animator(const char* fixture)
    {
        const std::vector<std::uint8_t> bytes = test::LoadFixture(fixture);
        MemoryByteReader reader(bytes.data(), bytes.size());
        std::string error;
        constant = ReadControllerConstant(reader, chain, error);
        EXPECT_NE(constant, nullptr) << error;
        if (constant == nullptr)
            return;
        memory = CreateControllerMemory(*constant, heap);
        workspace = CreateControllerWorkspace(*constant, heap);
    }
    // After a failed read both pointers are still null here. Anything a test takes from heap
    // itself has to be returned before the animator goes, or the check for live blocks fails; this
    // covers memory and workspace, while the constant's blocks come from the separate allocator
    // below.
    ~Animator()
    {
        DestroyControllerWorkspace(workspace, heap);
        DestroyControllerMemory(memory, heap);
        EXPECT_TRUE(heap.live.empty());
    }
    // Goes from name to identifier to the value's entry, whose m_Index is the slot in the array of
    // the value's own type. The type is not checked, so a float's name given here would write to a
    // bool slot. ASSERT_GE leaves this helper alone: after an unknown name the calling test
    // carries on with the value unset.
    void SetBool(const char* name, bool value)
    {
        const std::int32_t i = FindValueIndex(constant->m_Values.Get(), ValueIDFromName(name));
        ASSERT_GE(i, 0) << name;
        memory->m_Values->m_BoolValues[constant->m_Values->m_ValueArray[i].m_Index] = value;
    }
    // The same lookup into the float slots. A value stays as written for all later steps until a
    // test sets it again.
    void SetFloat(const char* name, float value)
    {
        const std::int32_t i = FindValueIndex(constant->m_Values.Get(), ValueIDFromName(name));
        ASSERT_GE(i, 0) << name;
        memory->m_Values->m_FloatValues[constant->m_Values->m_ValueArray[i].m_Index] = value;
    }
    // The last two arguments are fixed, which leaves the values and deltaTime as what a test
    // varies.
    void Step(float deltaTime) { UpdateStateMachines(*constant, *memory, *workspace, deltaTime, false, 0.0f); }
    StateMachineMemory& Machine() { return *memory->m_StateMachineMemory[0]; }
    StateMachineOutput& Output() { return *workspace->m_StateMachineOutput[0]; }

    // The order matters: chain takes its blocks from blocks, and since members are destroyed in
    // reverse, chain goes first and can still hand them back.
    test::CountingAllocator blocks;
    memory::ChainedAllocator chain{4096, blocks};
    test::CountingAllocator heap;
    ControllerConstant* constant = nullptr;
    ControllerMemory* memory = nullptr;
    ControllerWorkspace* workspace = nullptr;
};

TEST(KinetraStateMachines, TheBlendTreeStateListsWeightedClips)
{
    Animator animator("walk_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    EXPECT_EQ(animator.workspace->m_ClipCapacity, 4u);  // a 1D tree: two clips at once
    // 1.5 lies midway between two neighbouring thresholds of the tree, so both clips get half and
    // the third child is not listed.
    animator.SetFloat("Speed", 1.5f);
    animator.Step(0.1f);
    const MotionOutput& motion = animator.Output().m_Current.m_MotionOutputs[0];
    ASSERT_EQ(motion.m_ClipCount, 2u);
    EXPECT_EQ(motion.m_MotionIndex[0], 1);  // Walk
    EXPECT_EQ(motion.m_MotionIndex[1], 2);  // Run
    EXPECT_FLOAT_EQ(motion.m_Weight[0], 0.5f);
    EXPECT_FLOAT_EQ(motion.m_Weight[1], 0.5f);
    EXPECT_FALSE(motion.m_Reverse[0]);
    EXPECT_TRUE(motion.m_Reverse[1]);  // negative duration
    EXPECT_TRUE(motion.m_Mirror[1]);
    EXPECT_FLOAT_EQ(motion.m_CycleOffset[1], 0.25f);
    // Duration 0.5·1.2 + 0.5·0.8 = 1: the time grows by the delta.
    EXPECT_FLOAT_EQ(animator.Output().m_Current.m_NormalizedTime, 0.1f);
    EXPECT_FLOAT_EQ(animator.Machine().m_MotionSetAutoWeightArray[0], 1.0f);
}

TEST(KinetraStateMachines, ExitTimeFiresOnTheCrossingFrameAndEachLoop)
{
    Animator animator("walk_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    animator.SetFloat("Speed", 0.0f);  // Idle, duration 1
    // The transition needs the bool and the exit time together. With Jump set from the start, the
    // exit time alone decides the frame.
    animator.SetBool("Jump", true);
    // Steps of 0.25: 0.25, 0.5, 0.75, 1.0 (crosses 0.9 on the fourth frame).
    for (int frame = 1; frame <= 3; ++frame)
    {
        animator.Step(0.25f);
        EXPECT_FALSE(animator.Machine().m_InTransition) << frame;
    }
    animator.Step(0.25f);
    EXPECT_TRUE(animator.Machine().m_InTransition);
    EXPECT_EQ(animator.Machine().m_NextStateIndex, 1u);
    // A state's own transitions are numbered from 0; any-state ones are 20000 plus their index, as
    // the next tests show.
    EXPECT_EQ(animator.Machine().m_TransitionId, 0u);
    EXPECT_EQ(animator.Machine().m_TransitionTime, 0.0f);  // started from rest: not advanced
    EXPECT_EQ(animator.Output().m_BlendFactor, 0.0f);
    // The next state plays reversed at speed -1 and its time still grows.
    const MotionOutput& next = animator.Output().m_Next.m_MotionOutputs[0];
    ASSERT_EQ(next.m_ClipCount, 1u);
    EXPECT_EQ(next.m_MotionIndex[0], 3);
    EXPECT_TRUE(next.m_Reverse[0]);
    EXPECT_TRUE(next.m_Mirror[0]);
    EXPECT_FLOAT_EQ(next.m_CycleOffset[0], 0.5f);
    const float before = animator.Output().m_Next.m_NormalizedTime;
    // Duration 0.25 of a state of duration 1: the transition takes four frames of 0.0625.
    animator.Step(0.0625f);
    // One step is 0.0625 / 0.25 = 0.25 of the transition, and the blend factor follows it
    // directly.
    EXPECT_FLOAT_EQ(animator.Output().m_BlendFactor, 0.25f);
    EXPECT_GT(animator.Output().m_Next.m_NormalizedTime, before);
    // Three more steps reach 1, which ends the transition in that same frame: the next state
    // becomes the current one, and its clip moves from m_Next to m_Current.
    for (int frame = 0; frame < 3; ++frame)
        animator.Step(0.0625f);
    EXPECT_FALSE(animator.Machine().m_InTransition);
    EXPECT_EQ(animator.Machine().m_CurrentStateIndex, 1u);
    EXPECT_EQ(animator.Output().m_Current.m_MotionOutputs[0].m_MotionIndex[0], 3);
}

TEST(KinetraStateMachines, AnyStateInterruptionsAndAtomicTransitions)
{
    Animator animator("anystate_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    EXPECT_EQ(animator.workspace->m_ClipCapacity, 2u);  // single clips
    animator.SetBool("A3", true);
    animator.Step(0.1f);
    ASSERT_TRUE(animator.Machine().m_InTransition);
    EXPECT_EQ(animator.Machine().m_TransitionId, 20003u);
    EXPECT_FALSE(IsCurrentTransitionAtomic(RecordAt(animator.constant->m_StateMachineArray, 0), animator.Machine()));
    // Values are not reset by a step. Clearing A3 leaves A4 as the one switch set here, so a
    // change of transition could come from nothing else.
    animator.SetBool("A3", false);
    animator.SetBool("A4", true);  // index 4 cannot interrupt 3
    animator.Step(0.1f);
    EXPECT_EQ(animator.Machine().m_TransitionId, 20003u);
    EXPECT_FALSE(animator.Machine().m_InInterruptedTransition);
    animator.SetBool("A2", true);  // 0 to 2 may
    animator.Step(0.1f);
    EXPECT_EQ(animator.Machine().m_TransitionId, 20002u);
    EXPECT_TRUE(animator.Machine().m_InInterruptedTransition);
    // An interruption starts from a running transition, so it advances at once: 0.1 / (1 · 2).
    EXPECT_FLOAT_EQ(animator.Machine().m_TransitionTime, 0.05f);
}

TEST(KinetraStateMachines, AnAtomicTransitionBlocksEveryOther)
{
    Animator animator("anystate_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    animator.SetBool("A4", true);
    animator.Step(0.1f);
    ASSERT_EQ(animator.Machine().m_TransitionId, 20004u);
    const StateMachineConstant& machine = RecordAt(animator.constant->m_StateMachineArray, 0);
    EXPECT_TRUE(IsCurrentTransitionAtomic(machine, animator.Machine()));
    // Index 0 comes before 4 and could interrupt by order, as A2 does to A3 in the test above;
    // being atomic is what holds it off.
    animator.SetBool("A0", true);
    animator.Step(0.1f);
    EXPECT_EQ(animator.Machine().m_TransitionId, 20004u);
    // An identifier that names no transition (past the any-state list) is not atomic.
    animator.Machine().m_TransitionId = 20000u + machine.m_AnyStateTransitionConstantCount;
    EXPECT_FALSE(IsCurrentTransitionAtomic(machine, animator.Machine()));
}

TEST(KinetraStateMachines, ZeroDurationEndsOnTheNextFrameAndSpeedZeroHoldsTime)
{
    Animator animator("walk_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    // "Mode" above 2.5: the any-state Reset, duration 0, back to state 0.
    const std::int32_t mode = FindValueIndex(animator.constant->m_Values.Get(), ValueIDFromName("Mode"));
    // Written straight to the integer slots because Animator has setters for bools and floats
    // alone. 3 is the smallest integer above the threshold of 2.5.
    animator.memory->m_Values->m_IntValues[animator.constant->m_Values->m_ValueArray[mode].m_Index] = 3;
    animator.Step(0.1f);
    ASSERT_TRUE(animator.Machine().m_InTransition);
    EXPECT_EQ(animator.Machine().m_TransitionId, 20000u);
    // The first step started the transition without advancing it, so even a duration of 0 is seen
    // as running for one frame. This step ends it, with no usable quotient of time and duration to
    // go by.
    animator.Step(0.1f);
    EXPECT_FALSE(animator.Machine().m_InTransition);

    Animator held("anystate_controller.bin");
    ASSERT_NE(held.constant, nullptr);
    held.SetBool("A4", true);
    held.Step(0.1f);
    // 20 steps of 0.1 add up to 2, long enough for the transition to end and leave state 1 as the
    // current state.
    for (int frame = 0; frame < 20; ++frame)
        held.Step(0.1f);
    EXPECT_EQ(held.Machine().m_CurrentStateIndex, 1u);
    const StateMemory& state = *held.Machine().m_StateMemoryArray[1];
    // A speed of 0 is where a time or duration could become infinite or NaN, and a NaN would carry
    // over into each later sum.
    EXPECT_TRUE(std::isfinite(state.m_PreviousTime));
    EXPECT_TRUE(std::isfinite(state.m_Duration));
    const float time = held.Output().m_Current.m_NormalizedTime;
    // Compared exactly, not within a tolerance: a held time must not move at all, even for a step
    // five times as long as those before.
    held.Step(0.5f);
    EXPECT_EQ(held.Output().m_Current.m_NormalizedTime, time);
}

TEST(KinetraStateMachines, AFiveClipTreeNeedsTenSlotsAndWeighsLikeNumpy)
{
    Animator animator("blend2d_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    EXPECT_EQ(animator.workspace->m_ClipCapacity, 10u);
    // Cartesian weights at (0.3, 0.45) from fixtures/blend2d_weights.txt (numpy): leaves 0 to 2.
    animator.SetFloat("X", 0.3f);
    animator.SetFloat("Y", 0.45f);
    // A step of 0 works out the weights without moving the time.
    animator.Step(0.0f);
    const MotionOutput& motion = animator.Output().m_Current.m_MotionOutputs[0];
    // Three of the five clips are listed, although the tables have room for ten; the three
    // expected weights already add up to 1.
    ASSERT_EQ(motion.m_ClipCount, 3u);
    const float expected[3] = {0.423076923f, 0.230769231f, 0.346153846f};
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(motion.m_MotionIndex[i], static_cast<std::int32_t>(i));
        EXPECT_NEAR(motion.m_Weight[i], expected[i], 1e-5f) << i;
    }
    // The tree's duration: the leaves' 1 + i weighted.
    const float duration = expected[0] * 1.0f + expected[1] * 2.0f + expected[2] * 3.0f;
    // The weights are 11/26, 6/26 and 9/26, so the duration is (11 + 12 + 27) / 26, about 1.923.
    EXPECT_NEAR(animator.Machine().m_StateMemoryArray[0]->m_Duration, duration, 1e-5f);
}

TEST(KinetraStateMachines, LayerLeafCounts)
{
    Animator walk("walk_controller.bin");
    ASSERT_NE(walk.constant, nullptr);
    // Counts the leaves of all states, the three of the blend tree and the single clip of the
    // jump, not the two that can play at once. A layer index past the end gives 0.
    EXPECT_EQ(GetLayerLeafCount(*walk.constant, 0), 4u);
    EXPECT_EQ(GetLayerLeafCount(*walk.constant, 1), 0u);
}
}
}

namespace kinetra
{
namespace
{
// The animator's lasting state as one image: a copy placed elsewhere reads the same records, and
// every pointer of the copy lands inside it.
TEST(KinetraAvatarMemory, AnImageCopiedElsewhereHoldsTheSameRecords)
{
    Animator animator("walk_controller.bin");
    ASSERT_NE(animator.constant, nullptr);
    animator.SetFloat("Speed", 0.75f);
    animator.SetBool("Jump", true);
    // Moves the times away from zero, so that the comparisons further down do not merely match
    // zeros with zeros.
    for (int frame = 0; frame < 4; ++frame)
        animator.Step(0.25f);
    animator.memory->m_LayerWeights[0] = 0.625f;
    // A layer's saved result for an interruption, its human pose included.
    BlendingState& saved = animator.memory->m_InteruptedTransitionsBlendingStateArray[0];
    // Has to hold before the pose is written to below. That the copy carries the pose too is
    // checked through m_DoFArray near the end.
    ASSERT_FALSE(saved.m_Pose.IsNull());
    EXPECT_EQ(saved.m_Pose->m_RootX.q.w, 1.0f) << "created as the identity pose";
    saved.m_Pose->m_DoFArray[5] = 0.375f;
    saved.m_TargetX.t.x = 4.0f;
    AvatarMemory* avatar = CreateAvatarMemory(animator.heap);
    ASSERT_NE(avatar, nullptr);
    avatar->m_AvatarX.t = {1.0f, 2.0f, 3.0f, 0.0f};
    avatar->m_FirstEval = false;
    // Points at the animator's records without taking them over: the animator's destructor still
    // destroys them.
    avatar->m_ControllerMemory.Set(animator.memory);
    std::vector<std::uint8_t> image;
    WriteAvatarMemoryImage(*avatar, image);
    ASSERT_EQ(image.size() % 16, 0u);

    alignas(16) static std::uint8_t block[8192];
    ASSERT_LE(image.size() + 16, sizeof(block));
    // The last argument is the room at the destination. One byte too few must give null rather
    // than a partly placed image.
    EXPECT_EQ(PlaceAvatarMemoryImage(image.data(), image.size(), block, image.size() - 1), nullptr) << "one byte short";
    // 16 bytes into the block keeps the alignment while giving the image a new address. The
    // returned record is the start of the image, so no other lookup is needed to find it.
    AvatarMemory* copy = PlaceAvatarMemoryImage(image.data(), image.size(), block + 16, image.size());
    ASSERT_EQ(static_cast<void*>(copy), static_cast<void*>(block + 16));
    // True for addresses within the placed image, its end excluded. A pointer that still led to
    // the animator's own records would fail here, even though the values behind it are equal.
    const auto inside = [&](const void* p) { return p >= block + 16 && p < block + 16 + image.size(); };
    EXPECT_EQ(copy->m_AvatarX.t.y, 2.0f);
    EXPECT_FALSE(copy->m_FirstEval);
    const ControllerMemory& original = *animator.memory;
    const ControllerMemory* controller = copy->m_ControllerMemory.GetOrNull();
    ASSERT_TRUE(inside(controller));
    ASSERT_EQ(controller->m_StateMachineCount, original.m_StateMachineCount);
    EXPECT_EQ(controller->m_LayerWeights[0], 0.625f);
    EXPECT_TRUE(inside(controller->m_LayerWeights.Get()));
    const ValueArray& values = *controller->m_Values;
    EXPECT_TRUE(inside(&values) && inside(values.m_FloatValues.Get()) && inside(values.m_BoolValues.Get()));
    ASSERT_EQ(values.m_FloatCount, original.m_Values->m_FloatCount);
    for (std::uint32_t i = 0; i < values.m_FloatCount; ++i)
        EXPECT_EQ(values.m_FloatValues[i], original.m_Values->m_FloatValues[i]);
    for (std::uint32_t i = 0; i < values.m_IntCount; ++i)
        EXPECT_EQ(values.m_IntValues[i], original.m_Values->m_IntValues[i]);
    for (std::uint32_t m = 0; m < controller->m_StateMachineCount; ++m)
    {
        const StateMachineMemory& machine = *controller->m_StateMachineMemory[m];
        const StateMachineMemory& from = *original.m_StateMachineMemory[m];
        ASSERT_TRUE(inside(&machine));
        EXPECT_EQ(machine.m_CurrentStateIndex, from.m_CurrentStateIndex);
        EXPECT_EQ(machine.m_InTransition, from.m_InTransition);
        EXPECT_EQ(machine.m_TransitionTime, from.m_TransitionTime);
        ASSERT_EQ(machine.m_StateMemoryCount, from.m_StateMemoryCount);
        for (std::uint32_t s = 0; s < machine.m_StateMemoryCount; ++s)
        {
            ASSERT_TRUE(inside(machine.m_StateMemoryArray[s].Get()));
            EXPECT_EQ(machine.m_StateMemoryArray[s]->m_PreviousTime, from.m_StateMemoryArray[s]->m_PreviousTime);
            EXPECT_EQ(machine.m_StateMemoryArray[s]->m_Duration, from.m_StateMemoryArray[s]->m_Duration);
        }
    }
    // Guards the loop above: equal times prove little if the original had never moved.
    EXPECT_GT(original.m_StateMachineMemory[0]->m_StateMemoryArray[0]->m_PreviousTime, 0.0f) << "the state advanced";
    const BlendingState& savedCopy = controller->m_InteruptedTransitionsBlendingStateArray[0];
    ASSERT_TRUE(inside(savedCopy.m_Pose.Get()));
    EXPECT_EQ(savedCopy.m_Pose->m_DoFArray[5], 0.375f);
    EXPECT_EQ(savedCopy.m_TargetX.t.x, 4.0f);
    // The avatar came from the animator's heap, so it must go back before the animator is
    // destroyed and checks that heap. It must not take the controller memory with it, which the
    // animator destroys afterwards.
    DestroyAvatarMemory(avatar, animator.heap);
}
// The simultaneous leaf count d of a tree sizes every clip table at N = max(2, 2d): a single
// clip gives d = 1 (N = 2), a 2D node over five clips d = 5 (N = 10), a 1D node over three
// clips the largest neighbouring pair, d = 2 (N = 4); a tree without nodes 0.
TEST(KinetraStateMachines, SimultaneousLeavesOfATree)
{
    struct Case
    {
        std::uint32_t blendType;
        std::uint32_t children;
        std::uint32_t leaves;
    };
    const Case cases[] = {{kBlend1D, 0, 1}, {kBlendFreeformDirectional2D, 5, 5}, {kBlend1D, 3, 2}, {kBlendSimpleDirectional2D, 2, 2}};
    for (const Case& c : cases)
    {
        // Stable storage: offset pointers are relative to their own addresses.
        std::vector<BlendTreeNodeConstant> nodes(1 + c.children);
        // Sized once and filled in place. Growing either vector after a Set would move its
        // elements and leave the stored offsets wrong.
        std::vector<OffsetPtr<BlendTreeNodeConstant>> pointers(nodes.size());
        std::vector<std::uint32_t> indices(c.children);
        for (std::uint32_t i = 0; i < nodes.size(); ++i)
        {
            pointers[i].Set(&nodes[i]);
            // A root with children carries no clip; without children it is itself the leaf, with
            // clip 100. The other nodes are leaves numbered from 101.
            nodes[i].m_ClipID = i == 0 && c.children != 0 ? kNoClipID : 100 + i;
        }
        nodes[0].m_BlendType = c.blendType;
        // Child indices are positions in the tree's node array. The root is node 0, so its
        // children start at 1.
        for (std::uint32_t k = 0; k < c.children; ++k)
            indices[k] = k + 1;
        nodes[0].m_ChildCount = c.children;
        // An empty vector need not return null from data(), so the pointer is left unset for a
        // root without children.
        if (c.children != 0)
            nodes[0].m_ChildIndices.Set(indices.data());
        BlendTreeConstant tree;
        tree.m_NodeCount = std::uint32_t(nodes.size());
        tree.m_NodeArray.Set(pointers.data());
        EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), c.leaves) << c.blendType << " over " << c.children;
    }
    EXPECT_EQ(GetBlendTreeMaxLeafCount(BlendTreeConstant()), 0u);
    // The walk controller's largest tree holds two clips at once: N = 4.
    Animator walk("walk_controller.bin");
    ASSERT_NE(walk.constant, nullptr);
    EXPECT_EQ(GetClipCapacity(*walk.constant), 4u);
    EXPECT_EQ(walk.workspace->m_ClipCapacity, 4u);
}

// A damp time of 0 jumps to the target; 1 with a step of 1 (either sign) goes half way.
TEST(KinetraStateMachines, TheValueDamperMovesByTheStepOverStepAndDampTime)
{
    // The value moves by the fraction |step| / (|step| + damp time) of the way. From 2 to 8, a
    // damp time of 3 and a step of 1 give 2 + 6 * 1/4 = 3.5; a step of -1 with a damp time of 1
    // gives 2 + 6 * 1/2 = 5, not a division by zero.
    const struct
    {
        float dampTime, deltaTime, expected;
    } cases[] = {{0.0f, 0.1f, 8.0f}, {1.0f, 1.0f, 5.0f}, {1.0f, -1.0f, 5.0f}, {3.0f, 1.0f, 3.5f}};
    for (const auto& c : cases)
    {
        ValueDamper damper;
        damper.m_DampTime = c.dampTime;
        damper.m_Value = 2.0f;
        damper.SetValue(8.0f, c.deltaTime);
        EXPECT_FLOAT_EQ(damper.m_Value, c.expected) << c.dampTime << ", " << c.deltaTime;
    }
}
}
}
