/*
 * Checks how generic clips become skeleton poses and how states and layers are blended, on a rig
 * of five nodes with small hand-made clips. The fixtures build the runtime structures in plain
 * members and link them by pointer, so they must stay in place and outlive the calls that use
 * them. The clip pose tests evaluate a clip into its value array and then turn those values into a
 * pose. The layer tests go through a table of clips per layer and the state machine outputs, which
 * pick clips from it by index. Workspaces, poses and masks come from the rig's allocator and are
 * given back to it at the end of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/poses/PoseBlend.h"
#include "Tests/External/kinetra/KinetraTestSupport.h"

namespace kinetra
{
namespace
{
using math::float4;
using math::xform;

constexpr float kTolerance = 2e-5f;

// Quaternion of a turn about Y, built from the half angle: 90 degrees give about (0, 0.7071, 0,
// 0.7071).
float4 RotationY(float degrees)
{
    const float half = 0.5f * degrees * 0.0174532924f;
    return {0.0f, std::sin(half), 0.0f, std::cos(half)};
}

// Translations are compared with 3 lanes, which leaves their unused w out; quaternions need all 4.
// The signs must match too, although q and -q are the same rotation.
void ExpectNear(const float4& actual, const float4& expected, const char* what, int lanes = 4)
{
    for (int i = 0; i < lanes; ++i)
        EXPECT_NEAR(actual[i], expected[i], kTolerance) << what << " lane " << i;
}

// A generic rig: node 0 the root, 1 and 2 its children, 3 the child of 1 and 4 the child of 3.
struct Rig
{
    Node nodes[5] = {{-1, -1}, {0, -1}, {0, -1}, {1, -1}, {3, -1}};
    std::uint32_t ids[5] = {0, 11, 22, 33, 44};
    Skeleton skeleton;
    xform defaults[5];
    SkeletonPose defaultPose;
    AvatarConstant avatar;
    test::CountingAllocator allocator;
    Rig()
    {
        // The skeleton, the default pose and the avatar refer to arrays inside this object, so a
        // Rig must not be moved or copied while they are in use.
        skeleton.m_Count = 5;
        skeleton.m_Node.Set(nodes);
        skeleton.m_ID.Set(ids);
        defaults[1].t = {5.0f, 0.0f, 0.0f, 0.0f};
        defaults[1].q = RotationY(90.0f);
        defaults[2].t = {0.0f, 1.0f, 0.0f, 0.0f};
        defaults[3].t = {0.0f, 0.0f, 1.0f, 0.0f};
        defaultPose.m_Count = 5;
        defaultPose.m_X.Set(defaults);
        avatar.m_Skeleton.Set(&skeleton);
        avatar.m_SkeletonPose.Set(&defaultPose);
        // Tests that need another root-motion node, or none (-1), overwrite this before they
        // evaluate anything.
        avatar.m_RootMotionBoneIndex = 2;
    }
};

// A dense clip of frames at 1 per second; curves bound to (node, channel).
struct TestClip
{
    std::vector<float> samples;
    std::vector<ValueConstant> binding;
    std::vector<CurveBinding> targets;
    Clip clip;
    ClipMuscleConstant constant;
    ClipMemory* memory = nullptr;
    std::vector<float> floats;
    ValueArray values;
    memory::Allocator* allocator = nullptr;

    // frames: per frame one value per curve.
    TestClip(std::vector<CurveBinding> curveTargets, std::vector<std::vector<float>> frames, memory::Allocator& heap)
        : targets(std::move(curveTargets)), allocator(&heap)
    {
        // Samples lie frame after frame, so the value of curve c in frame f is at f * curves + c.
        // Each frame must therefore hold exactly one value per curve.
        for (const auto& frame : frames)
            samples.insert(samples.end(), frame.begin(), frame.end());
        const std::uint32_t curves = static_cast<std::uint32_t>(targets.size());
        binding.resize(curves);
        clip.m_DenseClip = {static_cast<std::int32_t>(frames.size()), curves, 1.0f, 0.0f,
                            static_cast<std::uint32_t>(samples.size()), samples.data()};
        clip.m_BindingCount = curves;
        clip.m_Binding = binding.data();
        constant.m_Clip = &clip;
        // At one frame per second the last frame is at frames - 1: two frames last 1 second, and a
        // single frame gives a stop time of 0.
        constant.m_StopTime = static_cast<float>(frames.size() - 1);
        memory = CreateClipMemory(clip, heap);
        // The memory has to exist first, as the bindings are written straight into it. This
        // decides which node and channel each curve drives.
        for (std::uint32_t i = 0; i < curves; ++i)
            memory->m_CurveBindings[i] = targets[i];
        floats.resize(curves);
        values.m_FloatCount = curves;
        values.m_FloatValues.Set(floats.data());
    }
    ~TestClip() { DestroyClipMemory(memory, *allocator); }
    // The result only points into this TestClip and owns nothing, so the clip must outlive every
    // table that holds it.
    LayerClip AsLayerClip()
    {
        LayerClip layerClip;
        layerClip.m_Constant = &constant;
        layerClip.m_Memory = memory;
        layerClip.m_Values = &values;
        return layerClip;
    }
};

TEST(KinetraClipPose, MotionLeavesTheRootMotionNodeThroughItsOwnParent)
{
    // The root-motion node 3 hangs under node 1; node 2, one index below it, is on another branch.
    Rig rig;
    rig.avatar.m_RootMotionBoneIndex = 3;
    GenericWorkspace* workspace = CreateGenericWorkspace(5, 2, rig.allocator);
    SkeletonPose& pose = *workspace->m_SlotPoses[0];
    // Node 3 at z = 3 under node 1 (at (5, 0, 0), turned 90°): globally at (8, 0, 0), turned 90°.
    // Node 1, before the root-motion node, keeps the default although a curve drives it; node 4
    // has a curve on q.w alone.
    TestClip clip({{3, 2}, {1, 0}, {4, 7}}, {{3.0f, 7.0f, 2.0f}}, rig.allocator);
    ClipOutput output;
    output.m_Values = &clip.values;
    // The motion X that has to be taken out of the pose. It is set by hand here, so the expected
    // numbers do not depend on how the clip's own motion is computed.
    output.m_MotionReserveX.t = {0.5f, 0.0f, 1.0f, 0.0f};
    output.m_MotionReserveX.q = RotationY(30.0f);
    EvaluateGenericClip(clip.constant, ClipInput(), output, *clip.memory);
    ClipValuesToSkeletonPose(rig.avatar, pose, *workspace->m_GlobalPose, workspace->m_NodeFlags, *workspace->m_StartPose,
                             *workspace->m_StopPose, rig.defaultPose, clip.constant, output, *clip.memory);

    EXPECT_EQ(pose.m_X[1].t.x, 5.0f) << "before the root-motion node: the default";
    // The flags keep two facts apart: no channel bit is set for node 1, as its curve was not
    // applied to the pose, while bit 12 still marks it.
    EXPECT_EQ(workspace->m_NodeFlags[1] & kClipChannelBits, 0u);
    EXPECT_NE(workspace->m_NodeFlags[1] & (1u << 12), 0u) << "still counted as animated in this evaluation";
    // (0, 0, 0, 2) completed and normalised: the identity.
    ExpectNear(pose.m_X[4].q, {0.0f, 0.0f, 0.0f, 1.0f}, "q.w only");
    ExpectNear(pose.m_X[0].q, {0.0f, 0.0f, 0.0f, 1.0f}, "node 0 back to the identity");
    // Node 3's global transform becomes inverse(X) · its global transform before; numpy:
    workspace->m_GlobalPose->m_X[0] = xform();
    GlobalPoseAlongChain(rig.skeleton, pose, *workspace->m_GlobalPose, 3, 0);
    const xform& global = workspace->m_GlobalPose->m_X[3];
    // Taking X's translation from (8, 0, 0) leaves (7.5, 0, -1). Turned back by 30 degrees that is
    // x = 7.5 * 0.866 + 0.5 = 6.995 and z = 7.5 * 0.5 - 0.866 = 2.884. The rotation left is 90 -
    // 30 = 60 degrees, hence (0, 0.5, 0, 0.866).
    ExpectNear(global.t, {6.99519053f, 0.0f, 2.8839746f, 0.0f}, "root-motion node", 3);
    ExpectNear(global.q, {0.0f, 0.5f, 0.0f, 0.8660254f}, "root-motion node rotation");
    DestroyGenericWorkspace(workspace, rig.allocator);
}

TEST(KinetraClipPose, LoopPoseCorrectionGrowsWithNormalizedTime)
{
    Rig rig;
    // Without a root-motion node no motion is taken out, so node 3 shows just its curve and the
    // loop correction.
    rig.avatar.m_RootMotionBoneIndex = -1;
    GenericWorkspace* workspace = CreateGenericWorkspace(5, 1, rig.allocator);
    TestClip clip({{3, 0}}, {{1.0f}, {2.0f}, {4.0f}}, rig.allocator);
    const float deltas[] = {1.0f, 4.0f};  // start 1, stop 4
    clip.constant.m_LoopBlend = true;
    clip.constant.m_ValueDeltaCount = 1;
    clip.constant.m_ValueArrayDelta = deltas;
    // The correction is u * (stop - start) = 3u, subtracted from the sample. The end gives 4 - 3 =
    // 1, the same as the start, so the loop closes; halfway, the middle frame's 2 becomes 0.5.
    for (const auto& [u, expected] : {std::pair{0.0f, 1.0f}, std::pair{1.0f, 4.0f - 3.0f}, std::pair{0.5f, 2.0f - 1.5f}})
    {
        ClipOutput output;
        output.m_Values = &clip.values;
        ClipInput input;
        // The largest float below 1 keeps the sample at the end of the clip, near 4; a time
        // wrapped round to 0 would sample 1 instead.
        input.m_Time = u == 1.0f ? 0.99999994f : u;
        EvaluateGenericClip(clip.constant, input, output, *clip.memory);
        // Set by hand after the evaluation, so that the correction uses exactly u and not the time
        // nudged below 1.
        output.m_NormalizedTime = u;
        // Flags left by the previous round would mark nodes as already animated, so each round
        // starts with none set.
        for (std::uint32_t k = 0; k < 5; ++k)
            workspace->m_NodeFlags[k] = 0;
        SkeletonPose& pose = *workspace->m_SlotPoses[0];
        ClipValuesToSkeletonPose(rig.avatar, pose, *workspace->m_GlobalPose, workspace->m_NodeFlags,
                                 *workspace->m_StartPose, *workspace->m_StopPose, rig.defaultPose, clip.constant, output,
                                 *clip.memory);
        EXPECT_NEAR(pose.m_X[3].t.x, expected, 1e-4f) << "u " << u;
    }
    DestroyGenericWorkspace(workspace, rig.allocator);
}

// One state machine per layer with the current (and next) state's clips.
struct Layers
{
    std::int32_t currentIndex[1] = {0};
    float currentWeight[1] = {1.0f};
    bool reverse[1] = {false};
    float cycle[1] = {0.0f};
    std::int32_t nextIndex[1] = {1};
    float nextWeight[1] = {1.0f};
    MotionOutput current{1, currentIndex, currentWeight, reverse, reverse, cycle, 1};
    MotionOutput next{0, nextIndex, nextWeight, reverse, reverse, cycle, 1};
    StateMachineOutput output;
    Layers(float previous, float time)
    {
        output.m_Current.m_MotionOutputs = &current;
        output.m_Current.m_NormalizedTime = time;
        output.m_Current.m_PreviousNormalizedTime = previous;
        output.m_Next.m_MotionOutputs = &next;
        output.m_Next.m_NormalizedTime = time;
        output.m_Next.m_PreviousNormalizedTime = previous;
    }
};

TEST(KinetraGenericLayers, TransitionBlendsTheTwoStatesByTheBlendFactor)
{
    Rig rig;
    GenericWorkspace* workspace = CreateGenericWorkspace(5, 2, rig.allocator);
    // Node 3 translates along x: 0 -> 4 in the current state's clip, 8 -> 8 in the next one's.
    TestClip a({{3, 0}}, {{0.0f}, {4.0f}}, rig.allocator);
    TestClip b({{3, 0}}, {{8.0f}, {8.0f}}, rig.allocator);
    LayerClip leaves[2] = {a.AsLayerClip(), b.AsLayerClip()};
    std::uint32_t counts[1] = {2};
    LayerClip* perLayer[1] = {leaves};
    LayerClipTable table{1, counts, perLayer, nullptr};
    Layers layers(0.0f, 0.5f);
    // Lets the next state's clip, index 1 in the leaves, take part in the transition.
    layers.next.m_ClipCount = 1;
    layers.output.m_BlendFactor = 0.25f;
    GenericBlendingState state;
    // The caller supplies the pose the layer is written to; here it is borrowed from the workspace
    // and goes away with it.
    state.m_SkeletonPose = workspace->m_LayerSkeletonPose;
    EvaluateGenericLayer(0, rig.avatar, layers.output, 0, false, table, *workspace, state);
    EXPECT_EQ(workspace->m_SlotWeights[0], 0.75f);
    EXPECT_EQ(workspace->m_SlotWeights[1], 0.25f);
    // Halfway through its clip the current state is at 2 and the next one stays at 8, so the blend
    // is 1.5 + 2 = 3.5.
    EXPECT_NEAR(state.m_SkeletonPose->m_X[3].t.x, 0.75f * 2.0f + 0.25f * 8.0f, kTolerance);
    DestroyGenericWorkspace(workspace, rig.allocator);
}

// A controller of two layers on state machines 0 and 1; layer 1 additive or override, weight w.
struct TwoLayerController
{
    HumanLayerConstant layerConstants[2];
    OffsetPtr<HumanLayerConstant> layerPointers[2];
    ControllerConstant controller;
    float autoWeights[2] = {1.0f, 1.0f};
    StateMachineMemory machines[2];
    OffsetPtr<StateMachineMemory> machinePointers[2];
    float layerWeights[2] = {1.0f, 0.5f};
    ControllerMemory memory;
    StateMachineOutput* outputs[2] = {};
    ControllerWorkspace workspace;
    TwoLayerController(int mode, StateMachineOutput& base, StateMachineOutput& upper)
    {
        layerConstants[1].m_StateMachineIndex = 1;
        layerConstants[1].m_LayerBlendingMode = mode;
        for (int i = 0; i < 2; ++i)
        {
            layerPointers[i].Set(&layerConstants[i]);
            machines[i].m_MotionSetCount = 1;
            machines[i].m_MotionSetAutoWeightArray.Set(&autoWeights[i]);
            machinePointers[i].Set(&machines[i]);
        }
        controller.m_LayerCount = 2;
        controller.m_HumanLayerArray.Set(layerPointers);
        memory.m_StateMachineCount = 2;
        memory.m_StateMachineMemory.Set(machinePointers);
        memory.m_HumanLayerCount = 2;
        memory.m_LayerWeights.Set(layerWeights);
        outputs[0] = &base;
        outputs[1] = &upper;
        workspace.m_StateMachineOutput = outputs;
        workspace.m_StateMachineCount = 2;
    }
};

TEST(KinetraGenericLayers, AdditiveLayerAddsHalfItsMotionInTheBaseFrame)
{
    Rig rig;
    GenericWorkspace* workspace = CreateGenericWorkspace(5, 2, rig.allocator);
    // Root curves bound to the root-motion node 2: the base clip turns 90° and moves (1, 0, 0)
    // over the clip; the additive one moves (0, 0, 2) and also drives node 3 along y.
    std::vector<CurveBinding> rootTargets = {{2, 0}, {2, 1}, {2, 2}, {2, 4}, {2, 5}, {2, 6}, {2, 7}};
    const float4 quarter = RotationY(90.0f);
    TestClip base(rootTargets, {{0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, quarter.y, 0, quarter.w}}, rig.allocator);
    std::vector<CurveBinding> addTargets = rootTargets;
    addTargets.push_back({3, 1});
    TestClip add(addTargets, {{0, 0, 0, 0, 0, 0, 1, 0}, {0, 0, 2, 0, 0, 0, 1, 6}}, rig.allocator);
    // The root curves are listed first in both clips, so root curve i is simply curve i. The
    // additive clip's extra curve for node 3 is appended after them to keep these indices valid.
    for (TestClip* clip : {&base, &add})
        for (int i = 0; i < kRootCurveCount; ++i)
            clip->constant.m_IndexArray[i] = i;
    SkeletonPose* reference = CreateSkeletonPose(5, rig.allocator);  // identities: the additive clip at its start
    LayerClip baseLeaves[1] = {base.AsLayerClip()};
    LayerClip addLeaves[1] = {add.AsLayerClip()};
    // Additive motion is measured against this pose. With identities as the reference, node 3's y
    // of 6 counts in full before the layer weight is applied.
    addLeaves[0].m_ReferencePose = reference;
    std::uint32_t counts[2] = {1, 1};
    LayerClip* perLayer[2] = {baseLeaves, addLeaves};
    LayerClipTable table{2, counts, perLayer, nullptr};
    // Running from 0 to 1 covers the whole clip in one step, so the root delta is the clip's full
    // motion.
    Layers baseLayer(0.0f, 1.0f), addLayer(0.0f, 1.0f);
    TwoLayerController controller(1, baseLayer.output, addLayer.output);
    SkeletonPose* outputPose = CreateSkeletonPose(5, rig.allocator);
    GenericOutput output;
    output.m_SkeletonPoseOutput = outputPose;

    BlendGenericLayers(rig.avatar, controller.controller, controller.memory, controller.workspace, table, *workspace, output);
    // numpy: (1, 0, 0) + rotate(90° about Y, (0, 0, 1)) = (2, 0, 0).
    ExpectNear(output.m_DX.t, {2.0f, 0.0f, 0.0f, 0.0f}, "root delta", 3);
    // The additive clip does not rotate its root, so the base's quarter turn comes through
    // unchanged.
    ExpectNear(output.m_DX.q, quarter, "root rotation");
    // Node 3's y: the default 0 composed with half of 6 (rotation identity).
    EXPECT_NEAR(outputPose->m_X[3].t.y, 3.0f, kTolerance);
    // Every blending mode but 0 adds.
    controller.layerConstants[1].m_LayerBlendingMode = 2;
    BlendGenericLayers(rig.avatar, controller.controller, controller.memory, controller.workspace, table, *workspace, output);
    ExpectNear(output.m_DX.t, {2.0f, 0.0f, 0.0f, 0.0f}, "root delta of mode 2", 3);
    controller.layerConstants[1].m_LayerBlendingMode = 1;

    // Masked out of the additive layer, node 3 keeps the base layer's pose.
    const SkeletonMaskElement elements[] = {{3, 0.0f}};
    SkeletonMask* mask = CreateSkeletonMask(1, elements, rig.allocator);
    SkeletonMask* masks[2] = {nullptr, mask};
    table.m_Masks = masks;
    BlendGenericLayers(rig.avatar, controller.controller, controller.memory, controller.workspace, table, *workspace, output);
    EXPECT_NEAR(outputPose->m_X[3].t.y, 0.0f, kTolerance);

    // Committed: the avatar moves by the delta from where it stands.
    xform avatarX;
    avatarX.t = {10.0f, 0.0f, 0.0f, 0.0f};
    // Uses the delta of the last blend, so a blend must come first. The mask named node 3 only,
    // which leaves the root delta at (2, 0, 0): 10 + 2 = 12.
    CommitGenericRootMotion(rig.avatar, output, *workspace, false, avatarX);
    ExpectNear(avatarX.t, {12.0f, 0.0f, 0.0f, 0.0f}, "committed", 3);

    DestroySkeletonMask(mask, rig.allocator);
    DestroySkeletonPose(outputPose, rig.allocator);
    DestroySkeletonPose(reference, rig.allocator);
    DestroyGenericWorkspace(workspace, rig.allocator);
}

// Both clips hold a constant value, so the sample time does not matter and the result shows the
// layer weights alone: 2 + 0.5 * (6 - 2) = 4.
TEST(KinetraGenericLayers, OverrideLayerAtHalfWeightInterpolates)
{
    Rig rig;
    GenericWorkspace* workspace = CreateGenericWorkspace(5, 2, rig.allocator);
    TestClip base({{3, 0}}, {{2.0f}, {2.0f}}, rig.allocator);
    TestClip over({{3, 0}}, {{6.0f}, {6.0f}}, rig.allocator);
    LayerClip baseLeaves[1] = {base.AsLayerClip()};
    LayerClip overLeaves[1] = {over.AsLayerClip()};
    std::uint32_t counts[2] = {1, 1};
    LayerClip* perLayer[2] = {baseLeaves, overLeaves};
    LayerClipTable table{2, counts, perLayer, nullptr};
    Layers baseLayer(0.0f, 0.5f), overLayer(0.0f, 0.5f);
    TwoLayerController controller(0, baseLayer.output, overLayer.output);
    SkeletonPose* outputPose = CreateSkeletonPose(5, rig.allocator);
    GenericOutput output;
    output.m_SkeletonPoseOutput = outputPose;
    BlendGenericLayers(rig.avatar, controller.controller, controller.memory, controller.workspace, table, *workspace, output);
    EXPECT_NEAR(outputPose->m_X[3].t.x, 4.0f, kTolerance);
    EXPECT_EQ(outputPose->m_X[1].t.x, 5.0f) << "not written by the layers: the default";
    controller.layerWeights[1] = 0.0f;
    BlendGenericLayers(rig.avatar, controller.controller, controller.memory, controller.workspace, table, *workspace, output);
    // Compared exactly: a layer of weight 0 must leave the base value untouched, not merely close
    // to it.
    EXPECT_EQ(outputPose->m_X[3].t.x, 2.0f) << "a weight of 0 contributes nothing";
    DestroySkeletonPose(outputPose, rig.allocator);
    DestroyGenericWorkspace(workspace, rig.allocator);
}
}
}
