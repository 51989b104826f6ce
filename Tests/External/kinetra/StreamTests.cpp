/*
 * Reads controllers and avatars from their byte streams, writes them back and expects the same
 * bytes. Loaded owns what a read produces; ReadController and ReadAvatar fill it and also insist
 * that a successful read uses up the stream. Other tests damage single fields, in the bytes or in
 * the finished records, and expect a null constant or a failed validation. The last one writes an
 * avatar as a memory image, copies it to another address and uses the copy as it is.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "External/kinetra/constants/AvatarImage.h"
#include "External/kinetra/constants/AvatarStream.h"
#include "External/kinetra/constants/ControllerStream.h"
#include "External/kinetra/memory/ChainedAllocator.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
// The constants returned by the read helpers live in chain, so a Loaded has to outlast them. heap
// is declared before chain, which takes its blocks from it and is destroyed first.
struct Loaded
{
    test::CountingAllocator heap;
    memory::ChainedAllocator chain{4096, heap};
    std::string error;
};

// Returns null on failure and leaves the reason in loaded.error for the caller to judge. Callers
// pass temporary byte vectors and use the constant afterwards, so its records must not refer to
// the bytes.
ControllerConstant* ReadController(Loaded& loaded, const std::vector<std::uint8_t>& bytes)
{
    MemoryByteReader reader(bytes.data(), bytes.size());
    ControllerConstant* constant = ReadControllerConstant(reader, loaded.chain, loaded.error);
    if (constant != nullptr)
    {
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    return constant;
}

// A null constant is allowed and gives the stream of an empty controller.
std::vector<std::uint8_t> Written(const ControllerConstant* constant)
{
    test::VectorByteWriter writer;
    WriteControllerConstant(writer, constant);
    return writer.data;
}

TEST(KinetraStreams, ControllerFixturesRoundTripByteForByte)
{
    for (const char* name : {"smallest_controller.bin", "three_bools.bin", "four_bools.bin", "walk_controller.bin",
                             "anystate_controller.bin", "blend2d_controller.bin"})
    {
        // One Loaded per fixture, so that an error text or a record of one cannot show up in the
        // next.
        Loaded loaded;
        const std::vector<std::uint8_t> bytes = test::LoadFixture(name);
        ASSERT_FALSE(bytes.empty()) << name;
        const ControllerConstant* constant = ReadController(loaded, bytes);
        ASSERT_NE(constant, nullptr) << name << ": " << loaded.error;
        EXPECT_EQ(Written(constant), bytes) << name;
    }
}

TEST(KinetraStreams, TheSmallestControllerIsItsCounts)
{
    // With nothing to store, the stream is 28 zero bytes. The bool fixtures add to that: 28 + 3
    // bools + 1 of padding + 4 for the integer makes 36.
    const std::vector<std::uint8_t> smallest = Written(nullptr);
    EXPECT_EQ(smallest, std::vector<std::uint8_t>(28, 0));
    // Three bools take one byte of padding before the integer count, four none.
    EXPECT_EQ(test::LoadFixture("three_bools.bin").size(), 36u);
    EXPECT_EQ(test::LoadFixture("four_bools.bin").size(), 36u);
    Loaded loaded;
    const ControllerConstant* three = ReadController(loaded, test::LoadFixture("three_bools.bin"));
    ASSERT_NE(three, nullptr);
    const ValueArray& defaults = *three->m_DefaultValues;
    ASSERT_EQ(defaults.m_BoolCount, 3u);
    EXPECT_TRUE(defaults.m_BoolValues[0]);
    EXPECT_FALSE(defaults.m_BoolValues[1]);
    // Depends on the padding byte being skipped: read one byte early, the integer count would not
    // come out as 1.
    ASSERT_EQ(defaults.m_IntCount, 1u);
    EXPECT_EQ(defaults.m_IntValues[0], 7);
}

TEST(KinetraStreams, TheWalkControllerReadsAsWritten)
{
    Loaded loaded;
    const ControllerConstant* constant = ReadController(loaded, test::LoadFixture("walk_controller.bin"));
    ASSERT_NE(constant, nullptr) << loaded.error;
    ASSERT_EQ(constant->m_LayerCount, 1u);
    const HumanLayerConstant& layer = RecordAt(constant->m_HumanLayerArray, 0);
    EXPECT_EQ(layer.m_BodyMask.word1, 0x07FFFFFFu);
    ASSERT_EQ(layer.m_SkeletonMask->m_Count, 2u);
    EXPECT_EQ(layer.m_SkeletonMask->m_Data[1].m_Weight, 0.5f);
    const StateMachineConstant& machine = RecordAt(constant->m_StateMachineArray, 0);
    ASSERT_EQ(machine.m_StateConstantCount, 2u);
    const StateConstant& locomotion = RecordAt(machine.m_StateConstantArray, 0);
    EXPECT_EQ(locomotion.m_ID, ValueIDFromName("Locomotion"));
    ASSERT_EQ(locomotion.m_MotionSetCount, 1u);
    // All three leaves of the state's tree are counted here, while GetBlendTreeMaxLeafCount below
    // gives 2, because a 1D node blends at most two neighbours at a time.
    EXPECT_EQ(locomotion.m_LeafInfoArray[0].m_Count, 3u);
    const TransitionConstant& toJump = RecordAt(locomotion.m_TransitionConstantArray, 0);
    EXPECT_EQ(toJump.m_ConditionConstantCount, 2u);
    // The exact comparison of floats holds because the stream carries the same 32-bit value that
    // the literal 0.9f stands for; nothing is computed in between.
    EXPECT_EQ(RecordAt(toJump.m_ConditionConstantArray, 1).m_ExitTime, 0.9f);
    EXPECT_FALSE(toJump.m_Atomic);
    const BlendTreeConstant& tree = RecordAt(locomotion.m_BlendTreeConstantArray, 0);
    ASSERT_EQ(tree.m_NodeCount, 4u);
    EXPECT_EQ(RecordAt(tree.m_NodeArray, 0).m_Blend1dData->m_ChildThresholdArray[2], 2.0f);
    EXPECT_EQ(GetBlendTreeMaxLeafCount(tree), 2u);
    EXPECT_EQ(constant->m_Values->m_Count, 3u);
}

// A transition with n conditions takes 4 + 16n + 21 bytes and 3 of padding.
TEST(KinetraStreams, ATransitionTakesItsFixedSize)
{
    Loaded loaded;
    const std::vector<std::uint8_t> walk = test::LoadFixture("walk_controller.bin");
    ControllerConstant* constant = ReadController(loaded, walk);
    ASSERT_NE(constant, nullptr);
    StateMachineConstant& machine = RecordAt(constant->m_StateMachineArray, 0);
    const std::uint32_t any = machine.m_AnyStateTransitionConstantCount;
    // Setting the count to 0 makes the writer leave the transition out while its record stays in
    // place, so putting the count back restores the controller.
    machine.m_AnyStateTransitionConstantCount = 0;
    const std::size_t without = Written(constant).size();
    machine.m_AnyStateTransitionConstantCount = any;
    // With its one condition: 4 + 16 + 21 = 41 bytes, padded to 44 so that what follows starts at
    // a multiple of 4.
    EXPECT_EQ(walk.size() - without, 4u + 16u * 1 + 21u + 3u);
}

// Each mutation of the walk controller (offset of a UInt32 in the stream, new value) breaks an
// index or count the evaluation would trust.
TEST(KinetraStreams, ControllersWithBadIndicesOrCountsGetNoConstant)
{
    const std::vector<std::uint8_t> walk = test::LoadFixture("walk_controller.bin");
    struct Case
    {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    // Offsets from the fixture's layout: layer count at 0, the layer from 4.
    const Case cases[] = {
        {"layer count larger than the stream", 0, 0x40000000u},
        {"layer state machine index", 4, 1},
        {"layer motion set index", 8, 1},
        {"negative layer count", 0, 0xFFFFFFFFu},
    };
    // 0x40000000 entries of 4 bytes are 2^32 bytes, which a 32-bit product would wrap to 0, so the
    // count has to be held against the stream without overflow. 0xFFFFFFFF is -1 when read as
    // signed. Index 1 is the first one past the end in both index cases.
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> bytes = walk;
        std::memcpy(bytes.data() + c.offset, &c.value, 4);
        Loaded loaded;
        EXPECT_EQ(ReadController(loaded, bytes), nullptr) << c.what;
        EXPECT_FALSE(loaded.error.empty()) << c.what;
    }
    // 3 bytes are too few for the first count, half the stream breaks off inside the data, and the
    // last cut lacks a single byte.
    for (std::size_t cut : {std::size_t(3), walk.size() / 2, walk.size() - 1})
    {
        Loaded loaded;
        EXPECT_EQ(ReadController(loaded, std::vector<std::uint8_t>(walk.begin(), walk.begin() + cut)), nullptr) << cut;
    }
}

TEST(KinetraStreams, InvalidGraphsAreRejectedAfterReading)
{
    Loaded loaded;
    ControllerConstant* constant = ReadController(loaded, test::LoadFixture("walk_controller.bin"));
    ASSERT_NE(constant, nullptr);
    // The references lead into the constant itself. Each edit below is undone before the next, so
    // a rejection has one cause; a forgotten restore would let later checks pass for the wrong
    // reason.
    StateMachineConstant& machine = RecordAt(constant->m_StateMachineArray, 0);
    StateConstant& state = RecordAt(machine.m_StateConstantArray, 0);
    TransitionConstant& transition = RecordAt(state.m_TransitionConstantArray, 0);
    BlendTreeNodeConstant& root = RecordAt(RecordAt(state.m_BlendTreeConstantArray, 0).m_NodeArray, 0);
    std::string error;
    ASSERT_TRUE(ValidateControllerConstant(*constant, error)) << error;

    // The machine has two states, so 2 is the first index past the end.
    transition.m_DestinationState = 2;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    transition.m_DestinationState = 1;
    state.m_BlendTreeConstantIndexArray[0] = 1;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    state.m_BlendTreeConstantIndexArray[0] = 0;
    // Node 0 is the root itself. Children must have higher indices than their parent, which rules
    // out cycles without a search.
    root.m_ChildIndices[1] = 0;  // a child before its parent: a cycle
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    root.m_ChildIndices[1] = 9;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    root.m_ChildIndices[1] = 2;
    // The first leaf made a parent of the root's other children: a shared node counts its leaves
    // once per path, so a chain of such nodes claims exponentially many.
    BlendTreeNodeConstant& leaf = RecordAt(RecordAt(state.m_BlendTreeConstantArray, 0).m_NodeArray, 1);
    // The leaf, node 1, takes over the root's children 2 and 3. Both come after node 1, so the
    // order rule holds and the double parent is what remains to be found.
    leaf.m_ChildIndices.Set(root.m_ChildIndices.Get() + 1);
    leaf.m_ChildCount = 2;
    // Two thresholds for two children: otherwise the mismatch of counts, tested further down,
    // could be reported in place of the shared node.
    leaf.m_Blend1dData->m_ChildThresholdArray.Set(root.m_Blend1dData->m_ChildThresholdArray.Get());
    leaf.m_Blend1dData->m_ChildCount = 2;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    // The text is compared as well, since a false result alone would not tell which rule was
    // broken.
    EXPECT_EQ(error, "a blend tree node is the child of two nodes");
    leaf.m_ChildCount = 0;
    leaf.m_ChildIndices.Set(nullptr);
    leaf.m_Blend1dData->m_ChildCount = 0;
    leaf.m_Blend1dData->m_ChildThresholdArray.Set(nullptr);
    // The root still has three children, so two thresholds would leave the last without one.
    root.m_Blend1dData->m_ChildCount = 2;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    root.m_Blend1dData->m_ChildCount = 3;
    machine.m_DefaultState = 5;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    machine.m_DefaultState = 0;
    state.m_MotionSetCount = 0;  // unequal motion sets
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    state.m_MotionSetCount = 1;
    constant->m_Values->m_ValueArray[0].m_Index = 4;  // outside the float slots
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    constant->m_Values->m_ValueArray[0].m_Index = 0;
    // A machine without states whose motion sets outnumber the layers (its records would be
    // sized by the count alone).
    const std::uint32_t states = machine.m_StateConstantCount;
    // Without states there is no state's motion set count to compare with the machine's, so the
    // layer count has to bound it.
    machine.m_StateConstantCount = 0;
    machine.m_MotionSetCount = 1u << 30;
    EXPECT_FALSE(ValidateControllerConstant(*constant, error));
    EXPECT_EQ(error, "a state machine has more motion sets than the controller has layers");
    machine.m_StateConstantCount = states;
    machine.m_MotionSetCount = 1;
    // Shows that the edits were all undone and that the rejections above came from them, not from
    // damage left behind.
    EXPECT_TRUE(ValidateControllerConstant(*constant, error)) << error;
}

// The avatar's counterpart of ReadController, with the same rules for null, the error text and the
// lifetime of the result.
AvatarConstant* ReadAvatar(Loaded& loaded, const std::vector<std::uint8_t>& bytes)
{
    MemoryByteReader reader(bytes.data(), bytes.size());
    AvatarConstant* avatar = ReadAvatarConstant(reader, loaded.chain, loaded.error);
    if (avatar != nullptr)
    {
        EXPECT_EQ(reader.Remaining(), 0u);
    }
    return avatar;
}

TEST(KinetraStreams, TheGenericAvatarRoundTripsAndIsNotHuman)
{
    Loaded loaded;
    const std::vector<std::uint8_t> bytes = test::LoadFixture("generic_avatar.bin");
    const AvatarConstant* avatar = ReadAvatar(loaded, bytes);
    ASSERT_NE(avatar, nullptr) << loaded.error;
    test::VectorByteWriter writer;
    WriteAvatarConstant(writer, avatar);
    EXPECT_EQ(writer.data, bytes);
    ASSERT_NE(AvatarSkeleton(*avatar), nullptr);
    // The avatar does have a Human record, with a collider and a handle, so the presence of that
    // record alone must not make it human.
    EXPECT_FALSE(AvatarIsHuman(*avatar));
    const Skeleton& skeleton = *avatar->m_Skeleton;
    EXPECT_EQ(skeleton.m_Count, 3u);
    EXPECT_EQ(skeleton.m_ID[1], ValueIDFromName("Hips"));
    ASSERT_EQ(skeleton.m_AxesCount, 1u);
    EXPECT_EQ(skeleton.m_AxesArray[0].m_Length, 0.3f);
    EXPECT_EQ(skeleton.m_AxesArray[0].m_Type, 2u);
    const Human& human = *avatar->m_Human;
    ASSERT_EQ(human.m_ColliderCount, 1u);
    EXPECT_EQ(human.m_ColliderArray[0].m_MaxLimitZ, 30.0f);
    EXPECT_EQ(human.m_HandlesCount, 1u);
    EXPECT_FLOAT_EQ(human.m_HumanBoneMass[0], 12.0f / 82.5f);
    EXPECT_EQ(avatar->m_RootMotionBoneIndex, 1);
}

TEST(KinetraStreams, AnEmptyAvatarWritesADefaultHuman)
{
    test::VectorByteWriter empty;
    WriteAvatarConstant(empty, nullptr);
    Loaded loaded;
    const AvatarConstant* avatar = ReadAvatar(loaded, empty.data);
    ASSERT_NE(avatar, nullptr) << loaded.error;
    EXPECT_EQ(AvatarSkeleton(*avatar), nullptr);
    ASSERT_FALSE(avatar->m_Human.IsNull());
    // 14 is the last of the hand's 15 finger slots; -1 marks it as not mapped.
    EXPECT_EQ(avatar->m_Human->m_LeftHand->m_HandBoneIndex[14], -1);
    EXPECT_EQ(avatar->m_Human->m_ArmStretch, 0.05f);
    EXPECT_EQ(avatar->m_RootMotionBoneIndex, -1);
}

TEST(KinetraStreams, AvatarsWithBadIndicesGetNoConstant)
{
    const std::vector<std::uint8_t> bytes = test::LoadFixture("generic_avatar.bin");
    // Node 1's parent at 12, its axes at 16; the identifier count at 28.
    struct Case
    {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    // The node count fills the first 4 bytes and a node takes 8, its parent and its axes index.
    // Node 1 therefore starts at 4 + 8 = 12, and three nodes end at 4 + 24 = 28. Parent 2 comes
    // after node 1, and with one axes record index 1 is already past the end.
    const Case cases[] = {
        {"a parent after its child", 12, 2},
        {"an axes index past the axes", 16, 1},
        {"identifiers unlike the nodes", 28, 2},
        {"a node count larger than the stream", 0, 0x10000000},
    };
    for (const Case& c : cases)
    {
        std::vector<std::uint8_t> mutated = bytes;
        std::memcpy(mutated.data() + c.offset, &c.value, 4);
        Loaded loaded;
        EXPECT_EQ(ReadAvatar(loaded, mutated), nullptr) << c.what;
        EXPECT_FALSE(loaded.error.empty()) << c.what;
    }
}

TEST(KinetraStreams, AFixedArrayOverItsCapacityKeepsItsCapacityAndStaysInStep)
{
    // The left hand's count follows the human's root, skeleton and pose.
    std::vector<std::uint8_t> bytes = test::LoadFixture("generic_avatar.bin");
    const std::int32_t fifteen = 15;
    // 0 can stand for not found: the stream begins with the node count, 3, so no match is possible
    // there. The search takes the first integer 15 at 4-byte steps, the hand's count of finger
    // bones.
    std::size_t at = 0;
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4)
        if (std::memcmp(bytes.data() + i, &fifteen, 4) == 0)
        {
            at = i;
            break;
        }
    ASSERT_NE(at, 0u);
    Loaded original;
    // Read before the bytes are changed. The records live in original, so editing the vector
    // afterwards leaves them as they were.
    const AvatarConstant* expected = ReadAvatar(original, bytes);
    ASSERT_NE(expected, nullptr) << original.error;
    // A sixteenth finger bone: stored as read, one value more than the hand holds.
    const std::int32_t sixteen = 16, extra = 2;
    std::memcpy(bytes.data() + at, &sixteen, 4);
    // The count takes 4 bytes and the fifteen indices 60, so the extra value goes in 64 bytes
    // after the count's start, just ahead of what follows the hand.
    const std::size_t afterHand = at + 4 + 15 * 4;
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(afterHand), reinterpret_cast<const std::uint8_t*>(&extra),
                 reinterpret_cast<const std::uint8_t*>(&extra) + 4);
    Loaded loaded;
    const AvatarConstant* avatar = ReadAvatar(loaded, bytes);
    ASSERT_NE(avatar, nullptr) << loaded.error;
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(avatar->m_Human->m_LeftHand->m_HandBoneIndex[i], expected->m_Human->m_LeftHand->m_HandBoneIndex[i]) << i;
    // What follows the hand is read from its own place: the right hand and the rest as written.
    EXPECT_EQ(avatar->m_Human->m_RightHand->m_HandBoneIndex[0], expected->m_Human->m_RightHand->m_HandBoneIndex[0]);
    // Had the sixteenth value been left unread, these fields would all come from 4 bytes too
    // early. ReadAvatar has also checked that no bytes were left over.
    EXPECT_EQ(avatar->m_Human->m_HumanBoneMass[0], expected->m_Human->m_HumanBoneMass[0]);
    EXPECT_EQ(avatar->m_RootMotionBoneIndex, expected->m_RootMotionBoneIndex);
}

TEST(KinetraStreams, AnAvatarImageCopiedElsewhereGivesEqualRecords)
{
    Loaded loaded;
    const std::vector<std::uint8_t> bytes = test::LoadFixture("generic_avatar.bin");
    const AvatarConstant* avatar = ReadAvatar(loaded, bytes);
    ASSERT_NE(avatar, nullptr);
    std::vector<std::uint8_t> image;
    WriteAvatarImage(*avatar, image);
    // 96 bytes of AvatarConstant, then the skeleton record right after it.
    EXPECT_EQ(sizeof(AvatarConstant), 96u);
    // The skeleton pointer is the first field, at address 0 of the image, so its offset equals the
    // position of its target.
    std::int32_t skeletonOffset = 0;
    std::memcpy(&skeletonOffset, image.data(), 4);
    EXPECT_EQ(skeletonOffset, 96);
    // The bytes at 4 are the second half of the pointer whose offset was just read. They must be
    // 0, so that nothing tied to the old address travels with the image.
    for (std::size_t field : {std::size_t(4), std::size_t(12), std::size_t(20), std::size_t(32)})
    {
        std::uint32_t cache = 1;
        std::memcpy(&cache, image.data() + field, 4);
        EXPECT_EQ(cache, 0u) << field;
    }
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding up: 100
    // would become 115 & ~15 = 112.
    void* copy = std::aligned_alloc(16, (image.size() + 15) & ~std::size_t(15));
    std::memcpy(copy, image.data(), image.size());
    // The copied bytes are used as records at once, with no step that adjusts pointers, because
    // each offset counts from its own place.
    const AvatarConstant* copied = static_cast<const AvatarConstant*>(copy);
    test::VectorByteWriter original, fromCopy;
    WriteAvatarConstant(original, avatar);
    WriteAvatarConstant(fromCopy, copied);
    EXPECT_EQ(fromCopy.data, original.data);
    EXPECT_EQ(fromCopy.data, bytes);
    // Holds if the image puts the array at a multiple of 16 and the copy itself starts at one,
    // which is why the copy is allocated with that alignment.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(copied->m_SkeletonPose->m_X.Get()) % 16, 0u);
    // The image is self-contained: every pointer lands inside it.
    const auto inside = [&](const void* p) {
        return p >= copy && p < static_cast<const std::uint8_t*>(copy) + image.size();
    };
    EXPECT_TRUE(inside(copied->m_Skeleton->m_Node.Get()));
    EXPECT_TRUE(inside(copied->m_Human->m_ColliderArray.Get()));
    // A null pointer must stay null in the image and not turn into an address near its own.
    EXPECT_TRUE(copied->m_HumanSkeletonIndexArray.IsNull());
    // Nothing between the allocation and this line ends the test early, so the block is returned
    // even when an expectation fails.
    std::free(copy);
}
}
}
