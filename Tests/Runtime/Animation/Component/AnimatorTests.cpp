/*
 * Plays small generated clips through Animator components and checks the poses they write, the
 * values they report and the messages they log. Most tests make a Rig, hand their assets to Keep,
 * set the avatar and then the controller, which binds the two to the hierarchy, and advance with
 * Update or RunFrame. The expected numbers mostly follow from SwingClip, whose arm stands at x =
 * 2t and whose hand has the y scale 1 + 2t at clip time t. Some tests swap the process-wide job
 * scheduler for one of their own and have to create it again at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/Component/ControllerFixture.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

namespace
{
using kinetra::ValueIDFromName;

// A generic skeleton: the root, "Arm" with its child "Hand", and "Missing", which the hierarchy
// lacks. With a root-motion node the skeleton gains "Body" under the root.
Avatar* MakeAvatar(bool withRootMotionNode = false)
{
    // Names and parents run in parallel, and a parent is an index into the names: Hand's 1 is Arm,
    // and -1 marks the root.
    std::vector<std::string> names = {"", "Arm", "Hand", "Missing"};
    std::vector<int> parents = {-1, 0, 1, 0};
    if (withRootMotionNode)
    {
        // "Body" goes last, at index 4, which is the index handed over as the root-motion node;
        // without it -1 is passed.
        names.push_back("Body");
        parents.push_back(0);
    }
    return MakeGenericAvatar(names, parents, withRootMotionNode ? int(names.size()) - 1 : -1);
}

// One animated value of one node. MakeClip reads frames[0] to frames[2] without a check, so three
// values are needed.
struct Curve
{
    const char* path;  // "" for the root
    const char* attribute;
    std::vector<float> frames;
};

// A dense clip of one second at 2 frames a second (three frames per curve).
// parameterCurves: the curves (by index) that may drive controller parameters.
AnimationClip* MakeClip(const char* name, const std::vector<Curve>& curves, const int* rootCurves = nullptr,
                        const std::vector<int>& parameterCurves = {})
{
    // Fills the dense part of the clip alone. A rootCurves that is not null has to point at seven
    // indices.
    auto data = std::make_unique<ClipMuscleConstant>();
    DenseClip& dense = data->m_Clip->m_DenseClip;
    // Three frames at 2 a second lie at 0, 0.5 and 1, so the last one falls on the stop time set
    // below.
    dense.m_FrameCount = 3;
    dense.m_CurveCount = UInt32(curves.size());
    dense.m_SampleRate = 2.0f;
    dense.m_BeginTime = 0.0f;
    // The samples are stored frame by frame, with all curves of one frame side by side. The swing
    // clip gives 0, 1, then 1, 2, then 2, 3; the other nesting would mix the curves up.
    for (int frame = 0; frame < 3; ++frame)
        for (const Curve& curve : curves)
            dense.m_SampleArray.push_back(curve.frames[frame]);
    for (UInt32 i = 0; i < curves.size(); ++i)
    {
        // Tells which node and attribute curve i belongs to. A node is named by the hash of its
        // path, the root by 0; a curve for a parameter carries the parameter's name as its path.
        kinetra::ValueConstant binding;
        binding.m_ID = *curves[i].path == 0 ? 0 : ValueIDFromName(curves[i].path);
        binding.m_TypeID = ValueIDFromName(curves[i].attribute);
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = i;
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
    }
    data->m_StartTime = 0.0f;
    data->m_StopTime = 1.0f;
    data->m_KeepOriginalPositionY = false;
    // Without rootCurves the slots keep what the constant was made with. A -1 in rootCurves leaves
    // that slot without a curve.
    for (int i = 0; rootCurves != nullptr && i < 7; ++i)
        data->m_IndexArray[i] = rootCurves[i];
    // Copied unchecked, so a test can hand in indices the clip does not have.
    for (int curve : parameterCurves)
        data->m_AdditionalCurveIndexArray.push_back(curve);
    AnimationClip* clip = NewClip(name);
    // The clip takes the data over; the pointer here is empty afterwards.
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

// One looping state on a clip of one second, so the state's normalized time equals the seconds
// played. No transition reads the two parameters, so setting them leaves the pose alone.
const char* kOneStateGraph = R"({
  "parameters": [ { "name": "Speed", "type": "float" }, { "name": "Open", "type": "bool" } ],
  "clips": [ { "name": "Swing", "duration": 1 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 } ],
  "stateMachines": [ { "states": [ { "name": "Swing", "loop": true, "motion": { "clip": "Swing" } } ] } ] })";

// The rig's hierarchy: root, Arm (with Hand), Door.
struct Rig : KeptAssets
{
    GameObject* root = CreateTestGameObject("Rig");
    GameObject* arm = CreateTestGameObject("Arm");
    GameObject* hand = CreateTestGameObject("Hand");
    // No avatar node carries this name, which makes it the transform in the hierarchy that the
    // animator does not control.
    GameObject* door = CreateTestGameObject("Door");
    Animator* animator = nullptr;

    Rig()
    {
        arm->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
        hand->GetTransformPtr()->SetParent(arm->GetTransformPtr(), 0);
        door->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
        animator = static_cast<Animator*>(AddComponentUnchecked(*root, Animator::kClassID, nullptr));
        // The rig has no renderer of its own. Under a mode that culls by renderers its pose would
        // stay unwritten, as the culling test shows.
        animator->SetCullingMode(kAnimatorAlwaysAnimate);
        for (GameObject* gameObject : {root, arm, hand, door})
            gameObject->Activate();
    }
    ~Rig()
    {
        // Takes the children along. The KeptAssets base is destroyed after this body has run, so
        // the objects go before the kept assets are let go.
        DestroyObjectImmediate(root);
    }
    Transform& Arm() const { return *arm->GetTransformPtr(); }
    Transform& Hand() const { return *hand->GetTransformPtr(); }
};

// The arm moves 2 units over the second and the hand grows from 1 to 3. Two nodes and two
// attributes are used so that a mixed-up curve shows in either value.
AnimationClip* SwingClip()
{
    return MakeClip("Swing", {{"Arm", "PositionX", {0.0f, 1.0f, 2.0f}}, {"Hand", "ScaleY", {1.0f, 2.0f, 3.0f}}});
}

TEST(Animator, BindsTheSkeletonAndWritesTheSampledClip)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    AnimatorController* controller = rig.Keep(MakeController(kOneStateGraph, {clip}));
    Avatar* avatar = rig.Keep(MakeAvatar());
    TestLogCapture log;
    rig.animator->SetAvatar(avatar);
    // Setting the avatar alone already looks for the transforms, hence the first of the two
    // messages counted below, but gives nothing to play.
    EXPECT_FALSE(rig.animator->IsInManagerList()) << "an avatar without a controller is not listed";
    EXPECT_FALSE(rig.animator->IsBound());
    rig.animator->SetRuntimeAnimatorController(controller);
    EXPECT_TRUE(rig.animator->IsInManagerList());
    ASSERT_TRUE(rig.animator->IsBound());
    EXPECT_EQ(log.Count("[kinetra]: BindSkeleton: cannot find Transform 'Missing'"), 2) << "once per bind: avatar, then controller";
    // Node 3, "Missing", has no transform and is left out; the other nodes are bound all the same.
    EXPECT_EQ(rig.animator->GetBoundNodes(), (std::vector<int>{0, 1, 2}));

    // The same asset again: no rebind.
    rig.animator->SetRuntimeAnimatorController(controller);
    rig.animator->SetAvatar(avatar);
    EXPECT_EQ(log.Count("cannot find Transform"), 2);

    rig.animator->Update(0.25f);
    // Clip time 0.25 lies halfway between the frames at 0 and 0.5.
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(rig.Hand().GetLocalScale().y, 1.5f);
    // The clip time is now 0.75, halfway between the frames holding 1 and 2.
    rig.animator->Update(0.5f);
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 1.5f);
}

// The rig bound to the swing clip's one-state graph; the clip and controller given back.
AnimatorController* BindSwing(Rig& rig, AnimationClip*& clip)
{
    // Handed back through the reference so that a test can change the clip later. The rig keeps
    // both assets; the caller must not destroy them.
    clip = rig.Keep(SwingClip());
    AnimatorController* controller = rig.Keep(MakeController(kOneStateGraph, {clip}));
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(controller);
    return controller;
}

TEST(Animator, ModifiedAssetsUnbindAndTheNextPassRebinds)
{
    Rig rig;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = BindSwing(rig, clip);
    ASSERT_TRUE(rig.animator->IsBound());
    // Stands for a changed controller asset. The animator unbinds at once but binds again no
    // sooner than its next pass, which starts a fresh state: 0.25 s gives 0.5 again and not 1.0.
    controller->NotifyUsers();
    EXPECT_FALSE(rig.animator->IsBound());
    rig.animator->Update(0.25f);
    EXPECT_TRUE(rig.animator->IsBound());
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f);

    // A changed clip reaches the animator through its controller.
    auto changed = std::make_unique<ClipMuscleConstant>(*clip->GetCompiledClipData());
    // The changes go into a copy, which then replaces the clip's data as a whole; that replacement
    // is what tells the users. Ten times the samples give 5.0 instead of 0.5 at 0.25 s.
    for (float& sample : changed->m_Clip->m_DenseClip.m_SampleArray)
        sample *= 10.0f;
    clip->SetCompiledClipData(std::move(changed));
    EXPECT_FALSE(rig.animator->IsBound());
    rig.animator->Update(0.25f);
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 5.0f) << "rebound: a fresh state at 0.25";
}

// A controller destroyed under a bound animator tells it first: the animator lets go of the
// constant before it is freed and later passes find no controller to play.
TEST(Animator, AControllerDestroyedUnderABoundAnimatorUnbindsIt)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    // Not handed to Keep, because the test destroys this controller itself.
    AnimatorController* controller = MakeController(kOneStateGraph, {clip});
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(controller);
    ASSERT_TRUE(rig.animator->IsBound());
    rig.animator->Update(0.25f);
    ASSERT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f);

    DestroyObjectImmediate(controller);
    EXPECT_FALSE(rig.animator->IsBound());
    // Would move the arm to 1.5, the value at 0.75 s, if the clip still played.
    rig.animator->Update(0.5f);
    EXPECT_FALSE(rig.animator->IsBound());
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f) << "nothing left to write";
}

// The write-back keeps the bound transforms it found at binding: one destroyed since is written no
// more (an object made in its place is left alone), the rest still are, and a rebind goes on
// without it.
TEST(Animator, ABoundTransformDestroyedSinceTheBindingIsNotWritten)
{
    Rig rig;
    AnimationClip* clip = nullptr;
    AnimatorController* controller = BindSwing(rig, clip);
    ASSERT_TRUE(rig.animator->IsBound());
    rig.animator->Update(0.25f);
    EXPECT_FLOAT_EQ(rig.Hand().GetLocalScale().y, 1.5f);

    DestroyObjectImmediate(rig.hand);
    // The pointer no longer refers to an object; Hand() must not be called from here on.
    rig.hand = nullptr;
    // Made right after the destruction, so it may get the place in memory the hand's objects had.
    // The animator must not take it for the hand.
    GameObject* decoy = CreateTestGameObject("Decoy");
    decoy->Activate();
    rig.animator->Update(0.25f);
    // The clip is 0.5 s in. The hand would get the scale 2 here, so a decoy still at 1 was left
    // alone.
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(decoy->GetTransformPtr()->GetLocalScale().y, 1.0f);

    TestLogCapture log;
    // Forces a new search of the hierarchy, which now misses the hand as well.
    controller->NotifyUsers();
    rig.animator->Update(0.25f);
    EXPECT_TRUE(rig.animator->IsBound());
    EXPECT_EQ(log.Count("cannot find Transform 'Hand'"), 1);
    EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f) << "rebound: a fresh state at 0.25";
    DestroyObjectImmediate(decoy);
}

// A generic avatar's body is the mean of its animated nodes in the world: Arm, moved half a unit
// along x by the clip at 0.25 s, and Hand on it (its scale animated), with the rig's root at
// (10, 0, 5), where it stays without root motion; the root itself is not animated and does not
// count.
TEST(Animator, AGenericBodyIsTheMeanOfItsAnimatedNodesInTheWorld)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    EXPECT_FALSE(rig.animator->IsHuman());
    rig.animator->SetApplyRootMotion(false);
    // Arm stands at 10 + 0.5 in the world and Hand, with no offset of its own, at the same place,
    // so the mean is 10.5. With the root counted in, it would be about 10.33.
    rig.root->GetTransformPtr()->SetPosition(Vector3f(10.0f, 0.0f, 5.0f));
    rig.animator->Update(0.25f);
    const Vector3f body = rig.animator->GetBodyPosition();
    EXPECT_NEAR(body.x, 10.5f, 1e-5f);
    EXPECT_NEAR(body.y, 0.0f, 1e-5f);
    EXPECT_NEAR(body.z, 5.0f, 1e-5f);
    rig.animator->SetBodyPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(rig.animator->GetBodyPosition().x, 10.5f, 1e-5f) << "a generic body is not set";
}

TEST(Animator, ParametersAndLayers)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    const UInt32 speed = ValueIDFromName("Speed"), open = ValueIDFromName("Open");
    // "Open" is a bool, so the float setter is turned down by type. An unknown name gives another
    // result code, as checked further down.
    EXPECT_EQ(rig.animator->SetFloat(open, 1.0f), kParameterTypeMismatch);
    // Starts as true so that the false below shows that the getter wrote it.
    bool isOpen = true;
    EXPECT_EQ(rig.animator->GetBool(open, isOpen), kParameterOK);
    EXPECT_FALSE(isOpen) << "a refused set changes nothing";
    EXPECT_EQ(rig.animator->SetFloat(ValueIDFromName("Nope"), 1.0f), kParameterNotFound);
    // Starts away from the identity, so a w of 1 shows that the failed query overwrote it.
    Quaternionf rotation(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(rig.animator->GetQuaternion(ValueIDFromName("Nope"), rotation), kParameterNotFound);
    EXPECT_EQ(rotation.w, 1.0f) << "a failed quaternion query gives the identity";
    EXPECT_EQ(rig.animator->GetQuaternion(speed, rotation), kParameterTypeMismatch);
    EXPECT_EQ(rotation.w, 1.0f);
    EXPECT_EQ(rig.animator->IsParameterControlledByCurve(speed), kParameterOK);
    // With both times at 0.1 one damped step covers half the way from 0 to 1, not all of it.
    EXPECT_EQ(rig.animator->SetFloatDamped(speed, 1.0f, 0.1f, 0.1f), kParameterOK);
    float value = 0.0f;
    rig.animator->GetFloat(speed, value);
    EXPECT_FLOAT_EQ(value, 0.5f);
    {
        TestLogCapture log;
        rig.animator->ReportParameterError(kParameterTypeMismatch, "Open");
        EXPECT_EQ(log.Count("Parameter type 'Open' does not match."), 1);
        rig.animator->SetLogWarnings(false);
        // With warnings off the second report stays silent, and the count is still that of the
        // first.
        rig.animator->ReportParameterError(kParameterTypeMismatch, "Open");
        EXPECT_EQ(log.Count("does not match"), 1);
    }
    {
        TestLogCapture log;
        // A layer index past the end gives weight 0 and a message; layer 0 has the weight 1 of the
        // graph.
        EXPECT_EQ(rig.animator->GetLayerWeight(3), 0.0f);
        EXPECT_EQ(log.Count("Invalid Layer Index"), 1);
        EXPECT_EQ(rig.animator->GetLayerWeight(0), 1.0f);
    }
}

TEST(Animator, NestedAnimatorsKeepTheirOwnTransforms)
{
    Rig rig;
    // "Hand" now sits under a second animator on the arm: the outer one leaves it alone.
    Animator* inner = static_cast<Animator*>(AddComponentUnchecked(*rig.arm, Animator::kClassID, nullptr));
    (void)inner;
    AnimationClip* clip = rig.Keep(SwingClip());
    TestLogCapture log;
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    ASSERT_TRUE(rig.animator->IsBound());
    // Just the root is left. The arm carries the inner animator, so it belongs to that one too,
    // together with the hand below it.
    EXPECT_EQ(rig.animator->GetBoundNodes(), (std::vector<int>{0}));
    EXPECT_GE(log.Count("is driven by a nested Animator"), 1);
}

TEST(Animator, MalformedClipIsRefusedAtBinding)
{
    Rig rig;
    // Copies the clip data out of a temporary clip. The temporary lives to the end of the full
    // expression, so the copy is made before the deleter runs, and the deleter goes through
    // DestroyObjectImmediate because an engine object is not freed with delete.
    auto data = std::make_unique<ClipMuscleConstant>(*std::unique_ptr<AnimationClip, void (*)(AnimationClip*)>(
                                                          SwingClip(), [](AnimationClip* c) { DestroyObjectImmediate(c); })
                                                          ->GetCompiledClipData());
    // The sample array holds 3 frames of 2 curves, so 6 values, where 1000 frames would need 2000.
    data->m_Clip->m_DenseClip.m_FrameCount = 1000;  // more frames than samples
    AnimationClip* clip = rig.Keep(NewClip("Swing"));
    clip->SetCompiledClipData(std::move(data));
    TestLogCapture log;
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    EXPECT_EQ(log.Count("The AnimationClip 'Swing' cannot be played: the dense samples do not fill their frames"), 1);
    // A value the clip would not give, so any write by the refused clip would show.
    rig.Arm().SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
    rig.animator->Update(0.25f);
    EXPECT_EQ(rig.Arm().GetLocalPosition().x, 7.0f);
}

// Every slot of the clip's index table is read when the clip plays (root 0-13, goals, body and
// finger muscles): one naming a curve the clip lacks refuses the clip, whichever slot it is.
TEST(Animator, ClipWithAnIndexSlotPastItsCurvesIsRefused)
{
    // 3 and 9 lie among the root slots and the others further up the table, so a check that
    // covered the root slots alone would fail here.
    for (const int slot : {3, 9, 20, 60, 133})
    {
        Rig rig;
        auto data = std::make_unique<ClipMuscleConstant>(*std::unique_ptr<AnimationClip, void (*)(AnimationClip*)>(
                                                              SwingClip(), [](AnimationClip* c) { DestroyObjectImmediate(c); })
                                                              ->GetCompiledClipData());
        // The first index past the end, the smallest one that has to be refused.
        data->m_IndexArray[slot] = 2;  // the clip has curves 0 and 1
        AnimationClip* clip = rig.Keep(NewClip("Swing"));
        clip->SetCompiledClipData(std::move(data));
        TestLogCapture log;
        rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
        EXPECT_EQ(log.Count("The AnimationClip 'Swing' cannot be played: its root or value tables do not match its curves"), 1)
            << "slot " << slot;
        // Set after the binding: a refused clip must leave the arm where it was put.
        rig.Arm().SetLocalPosition(Vector3f(7.0f, 0.0f, 0.0f));
        rig.animator->Update(0.25f);
        EXPECT_EQ(rig.Arm().GetLocalPosition().x, 7.0f) << "slot " << slot;
    }
}

// The root-motion node "Body" under the rig, and a clip moving it (0, 0, 2) over its second.
AnimationClip* AddMovingBody(Rig& rig)
{
    // The first three root slots name curves 0 to 2, the position of "Body"; the other four have
    // no curve.
    const int rootCurves[7] = {0, 1, 2, -1, -1, -1, -1};
    AnimationClip* clip = rig.Keep(MakeClip("Swing", {{"Body", "PositionX", {0.0f, 0.0f, 0.0f}},
                                                      {"Body", "PositionY", {0.0f, 0.0f, 0.0f}},
                                                      {"Body", "PositionZ", {0.0f, 1.0f, 2.0f}}},
                                            rootCurves));
    // The object has to exist before the avatar is bound, or the node finds no transform. It goes
    // with the rig's root, so nobody else has to destroy it.
    GameObject* body = CreateTestGameObject("Body");
    body->GetTransformPtr()->SetParent(rig.root->GetTransformPtr(), 0);
    body->Activate();
    return clip;
}

TEST(Animator, RootMotionMovesTheObjectUnlessAScriptOrSettingSaysOtherwise)
{
    Rig rig;
    AnimationClip* clip = AddMovingBody(rig);
    // Starts at x = 1 to show that the motion is added to the place of the object and does not
    // replace it.
    rig.root->GetTransformPtr()->SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
    rig.animator->SetAvatar(rig.Keep(MakeAvatar(true)));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    rig.animator->Update(0.25f);
    // The body moves 2 units along z in a second, so 0.5 in this quarter.
    EXPECT_NEAR(rig.animator->GetDeltaPosition().z, 0.5f, 1e-5f);
    const Vector3f moved = rig.root->GetTransformPtr()->GetPosition();
    EXPECT_NEAR(moved.x, 1.0f, 1e-5f);
    EXPECT_NEAR(moved.z, 0.5f, 1e-5f);
    // With root motion off the clip still plays, but its movement no longer reaches the object.
    rig.animator->SetApplyRootMotion(false);
    rig.animator->Update(0.25f);
    EXPECT_NEAR(rig.root->GetTransformPtr()->GetPosition().z, 0.5f, 1e-5f) << "not moved, and the avatar follows the object";
}
}

namespace
{
TEST(Animator, ThePlayerLoopAdvancesListedAnimatorsOnly)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    ASSERT_TRUE(rig.animator->IsInManagerList());
    // No Update call here: being in the manager's list is enough for the player loop to advance
    // the animator.
    RunFrame(0.25);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.5f, 1e-5f);
    // Moved to the physics list, the animator follows the fixed steps instead; its binding stays.
    rig.animator->SetAnimatePhysics(true);
    // Changing lists must not look like leaving them, or the binding would be dropped for nothing.
    EXPECT_TRUE(rig.animator->IsInManagerList());
    EXPECT_TRUE(rig.animator->IsBound());
    rig.animator->SetEnabled(false);
    EXPECT_FALSE(rig.animator->IsInManagerList());
    RunFrame(0.25);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.5f, 1e-5f) << "a disabled animator is not advanced";
}
}

namespace
{
TEST(Animator, GoalIndicesOutsideTheFourGoalsAreRefused)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    TestLogCapture log;
    // A valid index first, to show that the setter and getter work and add no message to the count
    // below.
    rig.animator->SetIKPosition(2, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rig.animator->GetIKPosition(2).y, 2.0f);
    // One index past the end and one below the start. Each makes three refused calls, two setters
    // and a getter, so 2 * 3 = 6 messages.
    for (int goal : {4, -1})
    {
        rig.animator->SetIKPosition(goal, Vector3f(9.0f, 9.0f, 9.0f));
        rig.animator->SetIKPositionWeight(goal, 1.0f);
        EXPECT_EQ(rig.animator->GetIKPositionWeight(goal), 0.0f) << goal;
    }
    EXPECT_EQ(log.Count("Invalid Goal Index"), 6);
    for (int goal = 0; goal < 4; ++goal)
        EXPECT_NE(rig.animator->GetIKPosition(goal).x, 9.0f) << "no goal took the refused value";
    // Targets have a range of their own; -1 and 6 fall outside it. A refused request must not
    // start a match.
    rig.animator->MatchTarget(Vector3f(0, 0, 0), Quaternionf(), -1, Vector4f(1, 1, 1, 0), 0.2f, 0.5f);
    rig.animator->MatchTarget(Vector3f(0, 0, 0), Quaternionf(), 6, Vector4f(1, 1, 1, 0), 0.2f, 0.5f);
    EXPECT_EQ(log.Count("Invalid Target Index"), 2);
    EXPECT_FALSE(rig.animator->IsMatchingTarget());
}

TEST(Animator, MatchTargetWindowFollowsTheLoopOfTheCurrentState)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    // Brings the state to 2.3, which is 0.3 into its third loop.
    rig.animator->Update(2.3f);
    // The window 0.2 to 0.5 is placed in the running loop, 2.2 to 2.5. Its start has already gone
    // by, so matching starts at the present 2.3 and ends at 2.5.
    rig.animator->MatchTarget(Vector3f(0, 0, 0), Quaternionf(), 0, Vector4f(1, 1, 1, 0), 0.2f, 0.5f);
    EXPECT_TRUE(rig.animator->IsMatchingTarget());
    EXPECT_NEAR(rig.animator->GetMatchStartTime(), 2.3f, 1e-5f);
    EXPECT_NEAR(rig.animator->GetTargetTime(), 2.5f, 1e-5f);
    // A second request while matching is ignored.
    rig.animator->MatchTarget(Vector3f(0, 0, 0), Quaternionf(), 0, Vector4f(1, 1, 1, 0), 0.9f, 0.95f);
    EXPECT_NEAR(rig.animator->GetTargetTime(), 2.5f, 1e-5f);
    // Ends the running match; without this the next request would be ignored like the one before.
    rig.animator->InterruptMatchTarget(false);
    EXPECT_FALSE(rig.animator->IsMatchingTarget());
    // At 2.6 the window's end in this loop has passed, so the target moves to 3 + 0.5.
    rig.animator->Update(0.3f);
    rig.animator->MatchTarget(Vector3f(0, 0, 0), Quaternionf(), 0, Vector4f(1, 1, 1, 0), 0.2f, 0.5f);
    EXPECT_NEAR(rig.animator->GetMatchStartTime(), 2.6f, 1e-5f);
    EXPECT_NEAR(rig.animator->GetTargetTime(), 3.5f, 1e-5f) << "the window crosses into the next loop";
}
}

namespace
{
// Enough swinging rigs for a run of animators per thread (five jobs with four workers), the i-th
// at speed first + step * i.
std::vector<std::unique_ptr<Rig>> SwingingRigs(float first, float step)
{
    std::vector<std::unique_ptr<Rig>> rigs;
    for (int i = 0; i < 40; ++i)
    {
        // Held by pointer because a Rig must not be copied: its destructor destroys the root, and
        // two copies would both do it. It also keeps the reference below good while the vector
        // grows.
        rigs.push_back(std::make_unique<Rig>());
        Rig& rig = *rigs.back();
        AnimationClip* clip = rig.Keep(SwingClip());
        rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
        // With 0.5 and 0.05 the speeds run from 0.5 to 2.45.
        rig.animator->SetSpeed(first + step * float(i));
    }
    return rigs;
}

// Every animator a job of one group: the workers change where the jobs run, not what they write.
TEST(Animator, PassesWriteTheSameWithAndWithoutWorkers)
{
    // The host's scheduler is put back afterwards.
    const bool hadScheduler = IsJobSchedulerCreated();
    if (hadScheduler)
        DestroyJobScheduler();
    std::vector<float> written[2];
    for (int run = 0; run < 2; ++run)
    {
        // The first run has no workers and gives the values to compare with; the second has four.
        CreateJobScheduler(run == 0 ? 0 : 4);
        {
            // The inner block destroys the rigs while the scheduler they ran on still exists.
            const auto rigs = SwingingRigs(0.5f, 0.05f);
            for (int frame = 0; frame < 5; ++frame)
                RunFrame(0.05);
            for (const auto& rig : rigs)
            {
                // Each rig adds two values, so elements 0 and 2 are the arms of the first two
                // rigs.
                written[run].push_back(rig->Arm().GetLocalPosition().x);
                written[run].push_back(rig->Hand().GetLocalScale().y);
            }
        }
        DestroyJobScheduler();
    }
    if (hadScheduler)
        CreateJobScheduler();
    // Compared exactly, without a tolerance: where a job runs must not change a single bit that
    // shows in the result.
    EXPECT_EQ(written[0], written[1]);
    EXPECT_NE(written[0][0], written[0][2]) << "the rigs run at different speeds";
}

// A thread that enters and removes run-time objects of its own (as a loading thread's awake
// does, under the object mutex) from its construction, once it has entered one, to its end.
class ThreadEnteringObjects
{
public:
    ThreadEnteringObjects()
        : m_Thread([this] {
              while (!m_Done.load())
              {
                  Object* object = Object::CreateInstanceOfClass(EditorExtension::kClassID, 0, kMemBaseObject,
                                                                 kCreateObjectFromNonMainThread);
                  // Counted before the removal, so the waiting constructor can go on as soon as
                  // one object has been entered.
                  m_Entered.fetch_add(1);
                  DeleteObject(object);
              }
          })
    {
        // Waits for the first object, so the passes that follow do overlap with the thread and do
        // not finish before it has started.
        while (m_Entered.load() == 0)
            std::this_thread::yield();
    }
    ~ThreadEnteringObjects()
    {
        // Has to come before the join, which would otherwise wait for a loop that does not end.
        m_Done.store(true);
        m_Thread.join();
    }

private:
    std::atomic<bool> m_Done{false};
    std::atomic<int> m_Entered{0};
    // Declared last: members are initialized in this order, so the flag and the counter exist
    // before the thread that uses them starts.
    std::thread m_Thread;
};

// The write-back jobs run while another thread enters objects: under ThreadSanitizer a job that
// reads the ID map without the object mutex is a race.
TEST(Animator, WriteBackRunsBesideAThreadEnteringObjects)
{
    const bool hadScheduler = IsJobSchedulerCreated();
    if (hadScheduler)
        DestroyJobScheduler();
    CreateJobScheduler(4);
    {
        // A step of 0 gives every rig the speed 1, so one expected value fits them all.
        const auto rigs = SwingingRigs(1.0f, 0.0f);
        // Evaluates once, outside the race. The loop then repeats just the write-back, and writing
        // the same pose 20 times leaves the values of 0.25 s.
        AnimatorFrameEvaluation(0.25f);
        {
            // The block ends the thread before the poses are read.
            ThreadEnteringObjects loader;
            for (int pass = 0; pass < 20; ++pass)
                AnimatorFrameOutput(0.25f);
        }
        for (const auto& rig : rigs)
        {
            EXPECT_NEAR(rig->Arm().GetLocalPosition().x, 0.5f, 1e-5f);
            EXPECT_NEAR(rig->Hand().GetLocalScale().y, 1.5f, 1e-5f);
        }
    }
    DestroyJobScheduler();
    if (hadScheduler)
        CreateJobScheduler();
}
}

namespace
{
// Rigs moved by their root motion: each evaluation pass looks its animators up again and sends
// the root-motion message to the root's components.
std::vector<std::unique_ptr<Rig>> MovingRigs()
{
    std::vector<std::unique_ptr<Rig>> rigs;
    for (int i = 0; i < 40; ++i)
    {
        rigs.push_back(std::make_unique<Rig>());
        Rig& rig = *rigs.back();
        AnimationClip* clip = AddMovingBody(rig);
        rig.animator->SetAvatar(rig.Keep(MakeAvatar(true)));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
        // Different speeds give different distances, so the comparison at the end would notice
        // rigs whose motion was mixed up.
        rig.animator->SetSpeed(0.5f + 0.05f * float(i));
    }
    return rigs;
}

// The main thread's look-ups in the passes (the evaluation pass's, the message sends', the
// objects found by class) read the ID map while another thread enters and removes objects of its
// own under the object mutex (as a loading thread's awake does): under ThreadSanitizer an
// unguarded read is a race with the table the other thread grows or shrinks.
TEST(Animator, PassesAndLookUpsRunBesideAThreadEnteringObjects)
{
    const bool hadScheduler = IsJobSchedulerCreated();
    if (hadScheduler)
        DestroyJobScheduler();
    CreateJobScheduler(4);
    std::vector<float> moved[2];
    for (int run = 0; run < 2; ++run)
    {
        const auto rigs = MovingRigs();
        // Filled in the second run alone; the first goes without the thread and gives the
        // distances to compare with.
        std::optional<ThreadEnteringObjects> loader;
        if (run == 1)
            loader.emplace();
        for (int pass = 0; pass < 20; ++pass)
        {
            AnimatorFrameEvaluation(0.05f);
            AnimatorFrameOutput(0.05f);
            std::vector<Object*> animators;
            Object::FindObjectsOfType(Animator::kClassID, &animators, false);
            // Not an exact count, since the search covers the whole process and may find animators
            // besides these.
            EXPECT_GE(animators.size(), rigs.size());
            for (const auto& rig : rigs)
                EXPECT_EQ(Object::IDToPointer(rig->animator->GetInstanceID()), rig->animator);
        }
        // Joins the thread before the results are gathered and before the rigs go.
        loader.reset();
        for (const auto& rig : rigs)
            moved[run].push_back(rig->root->GetTransformPtr()->GetPosition().z);
    }
    DestroyJobScheduler();
    if (hadScheduler)
        CreateJobScheduler();
    // Exact again: the second thread may slow the passes down but must not change where the rigs
    // end.
    EXPECT_EQ(moved[0], moved[1]);
    EXPECT_GT(moved[0].back(), moved[0].front()) << "the rigs moved at their speeds";
}
}

namespace
{
TEST(Animator, ARigidBodyTakesTheRootMotion)
{
    Rig rig;
    AnimationClip* clip = AddMovingBody(rig);
    Rigidbody* rigidbody = static_cast<Rigidbody*>(AddComponentUnchecked(*rig.root, Rigidbody::kClassID, nullptr));
    ASSERT_NE(rigidbody, nullptr);
    // A kinematic body is not moved by gravity or forces, so its position shows the root motion
    // alone.
    rigidbody->SetIsKinematic(true);
    rig.animator->SetAvatar(rig.Keep(MakeAvatar(true)));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    rig.animator->Update(0.25f);
    // Reads the body's own position and not the transform's, since it is the body that has to take
    // the motion.
    EXPECT_NEAR(rigidbody->GetPosition().z, 0.5f, 1e-5f) << "the body moved itself (OnAnimatorMoveBuiltin handled)";
}
}

namespace
{
TEST(Animator, AScriptReceivingOnAnimatorMoveTakesTheRootMotionOver)
{
    Rig rig;
    AnimationClip* clip = AddMovingBody(rig);
    // Added before the animator is bound and advanced, so the script is there for the first move
    // message.
    AddScript(*rig.root, CreateTestScript("RootMover"));
    rig.animator->SetAvatar(rig.Keep(MakeAvatar(true)));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    rig.animator->Update(0.25f);
    // Twice the 0.5 that the animator itself would move in this time, so the value can be told
    // from the built-in motion.
    EXPECT_NEAR(rig.root->GetTransformPtr()->GetPosition().z, 1.0f, 1e-5f);
}

TEST(Animator, ACulledAnimatorWritesFromTheFrameItBecomesVisible)
{
    Rig rig;
    // Sits on the arm, below the animator's object: renderers in the hierarchy count, not just one
    // on the root.
    Renderer* renderer = static_cast<Renderer*>(AddComponentUnchecked(*rig.arm, MeshRenderer::kClassID, nullptr));
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    // Replaces the mode the rig's constructor set, under which visibility would play no part.
    rig.animator->SetCullingMode(kAnimatorCullBasedOnRenderers);
    EXPECT_FALSE(rig.animator->IsVisible());
    RunFrame(0.25);
    EXPECT_EQ(rig.Arm().GetLocalPosition().x, 0.0f) << "evaluated, not written";
    renderer->InvokeEvent(kBecameVisibleEvent);
    // Never written before, so evaluated once more and written at once: 0.5 s in.
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.0f, 1e-5f);
    // 0.75 s in. Now that it is visible, an ordinary frame evaluates and writes once.
    RunFrame(0.25);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.5f, 1e-5f);
    renderer->InvokeEvent(kBecameInvisibleEvent);
    RunFrame(0.25);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.5f, 1e-5f) << "culled again";
}
}

namespace
{
TEST(Animator, ScriptsReadTheStatesAndClipsOfALayer)
{
    Rig rig;
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
    rig.animator->Update(0.25f);
    void* arguments[] = {GetManagedWrapper(rig.animator)};
    MonoObject* text = CallTestScript("AnimatorProbe", "Describe", arguments);
    // A null result means that the script threw, so the text must not be read before this check.
    ASSERT_NE(text, nullptr);
    // Outside a transition the next state's clips are an empty array, not null.
    EXPECT_EQ(ManagedStringToUtf8(reinterpret_cast<MonoString*>(text)),
              "next 0 current 1 Swing True state True True True nextState 0 transition False layer Base");
}
}

namespace
{
// The mask lists the avatar's four nodes ("" is the root).
std::string MaskedGraph(float handWeight)
{
    // The weight is put between two raw strings, and std::to_string writes it with six decimals,
    // as in 0.990000.
    return R"({
  "clips": [ { "name": "Swing", "duration": 1 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1,
                "mask": [ { "node": "", "weight": 1 }, { "node": "Arm", "weight": 1 }, { "node": "Hand", "weight": )" +
           std::to_string(handWeight) + R"( }, { "node": "Missing", "weight": 1 } ] } ],
  "stateMachines": [ { "states": [ { "name": "Swing", "loop": true, "motion": { "clip": "Swing" } } ] } ] })";
}

TEST(Animator, AMaskOfEveryNodeAtFullWeightIsNoMask)
{
    // 0.99 is close to full weight but still counts as a mask; it takes exactly full weight on
    // every node to drop it.
    for (const auto& [weight, masked] : {std::pair{1.0f, false}, std::pair{0.99f, true}, std::pair{0.0f, true}})
    {
        Rig rig;
        AnimationClip* clip = rig.Keep(SwingClip());
        rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(MaskedGraph(weight), {clip})));
        EXPECT_EQ(rig.animator->IsLayerMasked(0), masked) << weight;
        // Neither the sampled nor the default scale, and set after the bind. A 7 left over would
        // mean that the animator does not write the hand at all; the expected 1.0 shows that it
        // does, masked or not.
        rig.Hand().SetLocalScale(Vector3f(7.0f, 7.0f, 7.0f));
        rig.animator->Update(0.25f);
        // Masked out at weight 0, the hand keeps the output pose of the bind: the default pose.
        EXPECT_FLOAT_EQ(rig.Hand().GetLocalScale().y, weight > 0.0f ? 1.5f : 1.0f) << weight;
        EXPECT_FLOAT_EQ(rig.Arm().GetLocalPosition().x, 0.5f);
    }
}
}

namespace
{
TEST(Animator, AnAnimatorDestroyedByAnotherOnesScriptIsSkipped)
{
    Rig first;
    AnimationClip* clip = first.Keep(SwingClip());
    Avatar* avatar = first.Keep(MakeAvatar());
    AnimatorController* controller = first.Keep(MakeController(kOneStateGraph, {clip}));
    AddScript(*first.root, CreateTestScript("Destroyer"));
    first.animator->SetAvatar(avatar);
    first.animator->SetRuntimeAnimatorController(controller);
    // The second rig is made by hand: the script destroys it during the pass.
    GameObject* second = CreateTestGameObject("Second");
    // Not a Rig, because the destructor of one would destroy the root a second time.
    Animator* other = static_cast<Animator*>(AddComponentUnchecked(*second, Animator::kClassID, nullptr));
    other->SetCullingMode(kAnimatorAlwaysAnimate);
    second->Activate();
    other->SetAvatar(avatar);
    other->SetRuntimeAnimatorController(controller);
    // Taken beforehand, since the pointer cannot be asked after the object is gone. The ID can
    // still be looked up and then gives null.
    const int secondID = second->GetInstanceID();
    void* arguments[] = {GetManagedWrapper(second)};
    CallTestScript("Destroyer", "Aim", arguments);
    // The array still holds the second pointer after the script has destroyed its object, so the
    // pass has to find out for itself that the animator is gone.
    Animator* both[] = {first.animator, other};
    Animator::UpdateAnimators(both, 2, 0.25f, true, true);
    EXPECT_EQ(Object::IDToPointer(secondID), nullptr);
    EXPECT_NEAR(first.Arm().GetLocalPosition().x, 0.5f, 1e-5f) << "the pass went on for the first";
}
}

namespace
{
// Swing (the arm at x = 2t) until "Open" is set, then Still (the arm at 9) at once.
const char* kOpenGraph = R"({
  "parameters": [ { "name": "Open", "type": "bool" } ],
  "clips": [ { "name": "Swing", "duration": 1 }, { "name": "Still", "duration": 1 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 } ],
  "stateMachines": [ { "defaultState": "Swing", "states": [
    { "name": "Swing", "loop": true, "motion": { "clip": "Swing" },
      "transitions": [ { "to": "Still", "duration": 0, "conditions": [ { "mode": "if", "parameter": "Open" } ] } ] },
    { "name": "Still", "loop": true, "motion": { "clip": "Still" } } ] } ] })";

// A rig with two states whose poses cannot be confused: Swing keeps the arm between 0 and 2, Still
// holds it at 9.
struct RecordedRig : Rig
{
    RecordedRig()
    {
        AnimationClip* swing = Keep(SwingClip());
        AnimationClip* still = Keep(MakeClip("Still", {{"Arm", "PositionX", {9.0f, 9.0f, 9.0f}}}));
        controller = Keep(MakeController(kOpenGraph, {swing, still}));
        animator->SetAvatar(Keep(MakeAvatar()));
        animator->SetRuntimeAnimatorController(controller);
    }
    float ArmX() const { return Arm().GetLocalPosition().x; }
    // Kept for the tests that send a change notice. The initializer runs before the constructor's
    // body, so it does not undo the assignment there.
    AnimatorController* controller = nullptr;
};

TEST(Animator, AParameterSetOnTheAnimatorReachesItsEvaluation)
{
    RecordedRig rig;
    rig.animator->Update(0.25f);
    EXPECT_NEAR(rig.ArmX(), 0.5f, 1e-5f);
    ASSERT_EQ(rig.animator->SetBool(ValueIDFromName("Open"), true), kParameterOK);
    // The first update meets the condition; the arm is read after a second one, when Still is
    // certain to be the playing state.
    rig.animator->Update(0.25f);
    rig.animator->Update(0.25f);
    EXPECT_NEAR(rig.ArmX(), 9.0f, 1e-5f) << "the transition read the value the setter wrote";
}

// Frames are recorded after each output pass: the frame at recorder time k·0.25 holds the state
// evaluated (k + 1)·0.25 s in, the arm at 2 × that.
TEST(Animator, PlaybackReplacesTheStateWithTheRecordedFrame)
{
    RecordedRig rig;
    // With 0 as the frame count the four frames below are all kept.
    rig.animator->StartRecording(0);
    for (int frame = 0; frame < 4; ++frame)
        rig.animator->Update(0.25f);
    EXPECT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 4);
    EXPECT_EQ(rig.animator->GetRecorderStartTime(), 0.0f);
    // Four frames at 0, 0.25, 0.5 and 0.75: the recorder's time starts at 0 with the first frame.
    EXPECT_EQ(rig.animator->GetRecorderStopTime(), 0.75f);
    // Has to come before StartPlayback, which is refused while recording.
    rig.animator->StopRecording();
    rig.animator->StartPlayback();

    struct Case
    {
        float time;
        float armX;  // the found frame's state advanced by time − the frame's time
    };
    // For 0.6 the frame at 0.5 is found, whose state is 0.75 s in; the missing 0.1 is added, so
    // the arm stands at 2 * 0.85 = 1.7. For -0.1 the first frame, 0.25 s in, is taken back to
    // 0.15.
    for (const Case& c : {Case{0.6f, 2.0f * (0.75f + 0.1f)}, Case{0.25f, 1.0f}, Case{5.0f, 2.0f} /* the last frame, 1 s in, + 4.25: the clip holds its end */,
                          Case{-0.1f, 2.0f * 0.15f}})
    {
        rig.animator->SetPlaybackTime(c.time);
        EXPECT_EQ(rig.animator->GetPlaybackTime(), c.time);
        // The 0.25 passed here has no effect on the pose: in playback the time set above decides.
        rig.animator->Update(0.25f);
        EXPECT_NEAR(rig.ArmX(), c.armX, 1e-4f) << c.time;
        rig.animator->Update(0.25f);
        EXPECT_NEAR(rig.ArmX(), c.armX, 1e-4f) << "the pending delta is spent once: " << c.time;
    }
    // A recorded state must not be changed from outside. The same call succeeds once playback has
    // stopped.
    EXPECT_EQ(rig.animator->SetBool(ValueIDFromName("Open"), true), kParameterRefusedInPlayback);
    rig.animator->StopPlayback();
    EXPECT_EQ(rig.animator->SetBool(ValueIDFromName("Open"), true), kParameterOK);
}

TEST(Animator, ANegativeSpeedWhileRecordingPlaysTheRecordingBackToItsStart)
{
    RecordedRig rig;
    rig.animator->StartRecording(0);
    for (int frame = 0; frame < 4; ++frame)
        rig.animator->Update(0.25f);
    // The recording stands at 1 s. Each update now steps back by 0.25 s.
    rig.animator->SetSpeed(-1.0f);
    std::vector<float> armX;
    for (int frame = 0; frame < 5; ++frame)
    {
        rig.animator->Update(0.25f);
        armX.push_back(rig.ArmX());
    }
    // The arm at 0.75, 0.5, 0.25 and 0 s, and then once more at 0: the fifth step has no earlier
    // time to go to and holds the start.
    const std::vector<float> expected = {1.5f, 1.0f, 0.5f, 0.0f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(armX[i], expected[i], 1e-5f) << i;
    EXPECT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 4) << "nothing is recorded while going back";
    // Going back counts as playback for the setters, although StartPlayback was not called.
    EXPECT_EQ(rig.animator->SetBool(ValueIDFromName("Open"), true), kParameterRefusedInPlayback);
}

TEST(Animator, TheRecorderRingKeepsTheNewestFrames)
{
    RecordedRig rig;
    {
        TestLogCapture log;
        // More frames than the recorder holds: it takes its limit of 10000, says so, and records
        // all the same.
        rig.animator->StartRecording(20000);
        EXPECT_EQ(log.Count("Could not allocate requested frameCount for Animator Recording. 10000 frames where allocated."), 1);
        EXPECT_EQ(rig.animator->GetRecorder().GetFrameCount(), 10000);
    }
    // Starting anew while recording is accepted and sets up an empty ring of the new size.
    rig.animator->StartRecording(3);
    EXPECT_EQ(rig.animator->GetRecorderStartTime(), -1.0f) << "nothing recorded yet";
    // The five frames have the times 0 to 1.0. The ring holds three, so those at 0 and 0.25 are
    // overwritten and 0.5, 0.75 and 1.0 remain.
    for (int frame = 0; frame < 5; ++frame)
        rig.animator->Update(0.25f);
    EXPECT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 3);
    EXPECT_EQ(rig.animator->GetRecorderStartTime(), 0.5f);
    EXPECT_EQ(rig.animator->GetRecorderStopTime(), 1.0f);
    rig.animator->StopRecording();
    rig.animator->StartPlayback();
    // Lies before the oldest frame left, which is then used and taken back by the difference.
    rig.animator->SetPlaybackTime(0.0f);
    rig.animator->Update(0.25f);
    // The oldest frame left is at 0.5 (the state 0.75 s in), played back 0.5 s early.
    EXPECT_NEAR(rig.ArmX(), 2.0f * 0.25f, 1e-5f);
}

TEST(Animator, RecorderRefusalsWarnOnlyWithLogWarnings)
{
    struct Case
    {
        const char* text;
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*act)(Animator&);
        // The mode the rig is brought into first, and the one it must still be in after the
        // refused call.
        int modeBefore;
    };
    const Case cases[] = {
        {"Can't call StartRecording while in playback mode. You must call StopPlayback.", [](Animator& a) { a.StartRecording(5); },
         Animator::kRecorderPlayback},
        {"Can't call StartPlayback while in record mode. You must call StopRecording.", [](Animator& a) { a.StartPlayback(); },
         Animator::kRecorderRecord},
        {"Can't call GetPlaybackTime while not in playback mode. You must call StartPlayback before.",
         [](Animator& a) { EXPECT_EQ(a.GetPlaybackTime(), -1.0f); }, Animator::kRecorderNone},
        {"Can't call SetPlaybackTime while not in playback mode. You must call StartPlayback before.",
         [](Animator& a) { a.SetPlaybackTime(1.0f); }, Animator::kRecorderRecord},
        {"Can't playback from recorder, no recorded data found", [](Animator& a) { a.SetPlaybackTime(1.0f); },
         Animator::kRecorderPlayback},
    };
    for (const Case& c : cases)
        for (bool logWarnings : {true, false})
        {
            // A new rig for each combination, so no mode or setting carries over.
            RecordedRig rig;
            rig.animator->SetLogWarnings(logWarnings);
            if (c.modeBefore == Animator::kRecorderPlayback)
                rig.animator->StartPlayback();
            else if (c.modeBefore == Animator::kRecorderRecord)
                rig.animator->StartRecording(0);
            // Starts after the mode has been entered, so the messages of the call under test are
            // counted alone.
            TestLogCapture log;
            c.act(*rig.animator);
            EXPECT_EQ(log.Count(c.text), logWarnings ? 1 : 0) << c.text;
            EXPECT_EQ(rig.animator->GetRecorderMode(), c.modeBefore) << "a refusal leaves the mode: " << c.text;
        }
}

TEST(Animator, ARebindDropsTheRecordedFrames)
{
    RecordedRig rig;
    rig.animator->StartRecording(0);
    rig.animator->Update(0.25f);
    rig.animator->Update(0.25f);
    // The frames hold states of the old binding, which cannot be played on a new one. They go with
    // the notice itself, before any update.
    rig.controller->NotifyUsers();
    EXPECT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 0);
    EXPECT_EQ(rig.animator->GetRecorderStartTime(), -1.0f);
    // Binds again and records: the mode has outlived the rebind, while the recorder's time starts
    // over.
    rig.animator->Update(0.25f);
    EXPECT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 1) << "recording goes on over the new binding";
    rig.animator->StopRecording();
    rig.animator->StartPlayback();
    rig.animator->SetPlaybackTime(0.0f);
    rig.animator->Update(0.25f);
    // That frame was recorded 0.25 s into the fresh state and carries the time 0, so playing time
    // 0 gives x = 0.5.
    EXPECT_NEAR(rig.ArmX(), 0.5f, 1e-5f) << "the one frame of the new binding";
}

// An animator's bound records and recorded frames are charged to the label the animator was made
// with (a component added to a game object: "BaseObject", on its own heap), not to "Animation".
TEST(Animator, ItsRecordsAndFramesAreHeldUnderItsOwnLabel)
{
    RecordedRig rig;
    // The rest of the test measures this label alone and would prove nothing if the animator were
    // charged elsewhere.
    ASSERT_EQ(rig.animator->GetMemoryLabel(), kMemBaseObject);
    MemoryManager& memory = GetMemoryManager();
    ASSERT_TRUE(rig.animator->IsBound());
    const size_t bound = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    rig.animator->ClearBindings();
    const size_t unbound = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    EXPECT_GT(bound, unbound) << "clearing the bindings gives back the records";
    // An update is enough to bind again after ClearBindings.
    rig.animator->Update(0.25f);
    ASSERT_TRUE(rig.animator->IsBound());
    // An exact match, so a record left behind by the cleared binding would show as a growth.
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemBaseObject), bound) << "binding again takes the same";

    rig.animator->StartRecording(0);
    for (int frame = 0; frame < 4; ++frame)
        rig.animator->Update(0.25f);
    ASSERT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 4);
    const size_t recorded = memory.GetAllocatedMemoryForLabel(kMemBaseObject);
    EXPECT_GT(recorded, bound) << "the frames";
    // Unbinds and drops the frames in one go, hence the comparison with the unbound size below and
    // not with the bound one.
    rig.controller->NotifyUsers();
    ASSERT_EQ(rig.animator->GetRecorder().GetRecordedCount(), 0);
    EXPECT_EQ(memory.GetAllocatedMemoryForLabel(kMemBaseObject), unbound) << "the unbound animator holds nothing more";
}
}

namespace
{
// A curve named after the float parameter "Speed" (the clip's "path" is the parameter's name)
// drives it; "Other" has no curve. The clip's Speed rises 0, 0.5, 1 over its second.
const char* kCurveGraph = R"({
  "parameters": [ { "name": "Speed", "type": "float", "default": 0.25 }, { "name": "Other", "type": "float" } ],
  "clips": [ { "name": "Swing", "duration": 1 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 } ],
  "stateMachines": [ { "states": [ { "name": "Swing", "loop": true, "motion": { "clip": "Swing" } } ] } ] })";

TEST(Animator, AClipCurveDrivesTheParameterItNames)
{
    Rig rig;
    // Curve 1 is "Speed" and is listed as a parameter curve. Curve 2 carries the name of "Other"
    // but is not listed, so its 7 must not reach that parameter.
    AnimationClip* clip = rig.Keep(MakeClip("Swing", {{"Arm", "PositionX", {0.0f, 1.0f, 2.0f}}, {"Speed", "", {0.0f, 0.5f, 1.0f}},
                                                     {"Other", "", {7.0f, 7.0f, 7.0f}}},
                                            nullptr, {1, 5, -1}));  // 5 and -1 lie outside the clip
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kCurveGraph, {clip})));
    const UInt32 speed = ValueIDFromName("Speed"), other = ValueIDFromName("Other");
    EXPECT_EQ(rig.animator->IsParameterControlledByCurve(speed), kParameterDrivenByCurve);
    EXPECT_EQ(rig.animator->IsParameterControlledByCurve(other), kParameterOK) << "not listed as a parameter curve";
    // While a curve drives it, a parameter cannot be set from outside; the 3 would be overwritten
    // by the next sample anyway.
    EXPECT_EQ(rig.animator->SetFloat(speed, 3.0f), kParameterDrivenByCurve);
    EXPECT_EQ(rig.animator->SetFloat(other, 3.0f), kParameterOK);
    // The curve rises by 1 a second, so the value equals the clip time after each update.
    for (float expected : {0.25f, 0.5f, 0.75f})
    {
        rig.animator->Update(0.25f);
        float value = 0.0f;
        EXPECT_EQ(rig.animator->GetFloat(speed, value), kParameterOK);
        EXPECT_NEAR(value, expected, 1e-5f) << "the clip's curve at the state's time";
        rig.animator->GetFloat(other, value);
        // Still the value set above, so the unlisted curve has not written its 7.
        EXPECT_EQ(value, 3.0f);
    }
}

// A → B on "ToB" over A's second, interrupted by A → C on "ToC": the arm at 1, 2 and 4 in A, B
// and C.
const char* kInterruptGraph = R"({
  "parameters": [ { "name": "ToB", "type": "bool" }, { "name": "ToC", "type": "bool" } ],
  "clips": [ { "name": "A", "duration": 1 }, { "name": "B", "duration": 1 }, { "name": "C", "duration": 1 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 } ],
  "stateMachines": [ { "defaultState": "A", "states": [
    { "name": "A", "loop": true, "motion": { "clip": "A" }, "transitions": [
      { "to": "C", "duration": 1, "atomic": false, "conditions": [ { "mode": "if", "parameter": "ToC" } ] },
      { "to": "B", "duration": 1, "atomic": ATOMIC, "conditions": [ { "mode": "if", "parameter": "ToB" } ] } ] },
    { "name": "B", "loop": true, "motion": { "clip": "B" } },
    { "name": "C", "loop": true, "motion": { "clip": "C" } } ] } ] })";

// A script reads the running transition of a layer: none before it starts, then its name, its
// user name's hash (zlib's CRC-32 of "Dodge", signed) and its normalized time, which starts at 0
// in the frame the condition holds and moves a quarter of its second with each quarter-second
// frame after.
TEST(Animator, ScriptsReadTheTransitionOfALayer)
{
    Rig rig;
    std::vector<AnimationClip*> clips;
    // Each clip holds the arm at a constant place, so x depends on the blend weights and not on
    // the clip times.
    for (auto [name, x] : {std::pair{"A", 1.0f}, {"B", 2.0f}, {"C", 4.0f}})
        clips.push_back(rig.Keep(MakeClip(name, {{"Arm", "PositionX", {x, x, x}}})));
    std::string graph = kInterruptGraph;
    // The placeholder's six letters make way for the value of "atomic" and two more fields, which
    // the graph's text does not have by itself.
    graph.replace(graph.find("ATOMIC"), 6, "true, \"name\": \"AToB\", \"userName\": \"Dodge\"");
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(graph, clips)));
    const auto transition = [&] {
        MonoString* name = CreateManagedString("AToB");
        void* arguments[] = {GetManagedWrapper(rig.animator), name};
        MonoObject* text = CallTestScript("AnimatorProbe", "Transition", arguments);
        // A null result is turned into a text of its own, so a script that threw fails the
        // comparison instead of being read as a string.
        return text == nullptr ? std::string("(threw)") : ManagedStringToUtf8(reinterpret_cast<MonoString*>(text));
    };
    rig.animator->Update(0.25f);
    EXPECT_EQ(transition(), "False 0 user 0");
    rig.animator->SetBool(ValueIDFromName("ToB"), true);
    // The first update starts the transition at 0; the second moves it by 0.25 of its one second.
    rig.animator->Update(0.25f);
    rig.animator->Update(0.25f);
    ASSERT_TRUE(rig.animator->IsInTransition(0));
    EXPECT_EQ(transition(), "True 0.25 user 1353639306");
}

TEST(Animator, AnInterruptedTransitionFadesOutWhatItHadBlended)
{
    struct Case
    {
        bool atomic;
        // Covers four frames. The first two are the same in both cases, because "ToC" is not set
        // yet.
        std::vector<float> armX;  // after each frame from setting ToB on; ToC set after the second
    };
    // Non-atomic: the A → B blend at 0.25 (1.25) is saved; the interruption fades it out as C
    // comes in: 0.75·1.25 + 0.25·4, then half of that and half of 4.
    const Case cases[] = {{false, {1.0f, 1.25f, 0.75f * 1.25f + 0.25f * 4.0f, 0.5f * 1.9375f + 0.5f * 4.0f}},
                          // Atomic: ToC waits until A → B has ended.
                          {true, {1.0f, 1.25f, 1.5f, 1.75f}}};
    for (const Case& c : cases)
    {
        Rig rig;
        std::vector<AnimationClip*> clips;
        for (auto [name, x] : {std::pair{"A", 1.0f}, {"B", 2.0f}, {"C", 4.0f}})
            clips.push_back(rig.Keep(MakeClip(name, {{"Arm", "PositionX", {x, x, x}}})));
        std::string graph = kInterruptGraph;
        // Decides whether A to B may be interrupted; the transition to C stays non-atomic in both
        // cases.
        graph.replace(graph.find("ATOMIC"), 6, c.atomic ? "true" : "false");
        rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(graph, clips)));
        rig.animator->Update(0.25f);
        EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.0f, 1e-5f);
        rig.animator->SetBool(ValueIDFromName("ToB"), true);
        for (size_t frame = 0; frame < c.armX.size(); ++frame)
        {
            // Sets "ToC" with A to B at a quarter. If non-atomic, the next frame already shows C
            // at a quarter: 0.9375 + 1 = 1.9375. If atomic, A to B goes on to 1.5 and 1.75 as
            // though nothing had been set.
            if (frame == 2)
                rig.animator->SetBool(ValueIDFromName("ToC"), true);
            rig.animator->Update(0.25f);
            EXPECT_NEAR(rig.Arm().GetLocalPosition().x, c.armX[frame], 1e-4f) << "atomic " << c.atomic << " frame " << frame;
        }
    }
}
}

namespace
{
// The one-state swing graph on the rig's arm.
void BindSwing(Rig& rig)
{
    // The overload for tests that need neither the clip nor the controller afterwards; the rig
    // keeps both.
    AnimationClip* clip = rig.Keep(SwingClip());
    rig.animator->SetAvatar(rig.Keep(MakeAvatar()));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(kOneStateGraph, {clip})));
}

std::string TakeHookLog()
{
    return CallTestScriptString("HookOrderLog", "Take");
}

// Frame animators evaluate after the update behaviours and are written before the late update
// sees them; physics animators evaluate in each fixed step, after its fixed update.
TEST(Animator, TheLoopHooksRunBetweenTheBehaviourSteps)
{
    Rig rig;
    AddScript(*rig.root, CreateTestScript("HookOrderLog"));
    BindSwing(rig);
    // Drops what was logged during the set-up, so the next text covers one frame.
    TakeHookLog();
    RunFrame(0.25);
    std::string log = TakeHookLog();
    // How many fixed steps a frame runs depends on the time carried over, so their letters are
    // taken out before the order is compared.
    std::string withoutFixed;
    for (char c : log)
        if (c != 'F')
            withoutFixed += c;
    // M marks the animator's evaluation, between the update U and the late update L. The number
    // after L is the arm's x, already written when the late update looks.
    EXPECT_EQ(withoutFixed, "UML0.5 ") << log;

    rig.animator->SetAnimatePhysics(true);
    RunFrame(0.25);
    log = TakeHookLog();
    // Without a fixed step the comparison below would hold for two empty texts and show nothing.
    ASSERT_NE(log.find('F'), std::string::npos) << "the frame ran fixed steps: " << log;
    const size_t update = log.find('U');
    ASSERT_NE(update, std::string::npos) << log;
    // Builds the text expected before the update: one "FM" for each fixed step, so three steps
    // give "FMFMFM".
    std::string fixedSteps;
    for (char c : log.substr(0, update))
        if (c == 'F')
            fixedSteps += "FM";
    EXPECT_EQ(log.substr(0, update), fixedSteps) << "each fixed step evaluates after its fixed update";
    EXPECT_EQ(log.substr(update, 2), "UL") << "no frame evaluation: " << log;
    // Searches from the update on: a physics animator must not be evaluated again in the frame's
    // own pass.
    EXPECT_EQ(log.find('M', update), std::string::npos) << log;
}
}

namespace
{
TEST(Animator, SetLookAtWeightFromAScriptStoresTheWeightedParts)
{
    Rig rig;
    BindSwing(rig);
    ASSERT_TRUE(rig.animator->IsBound());
    struct Case
    {
        // Picks how the script calls the setter: with all five weights or with fewer, which leaves
        // the rest at their defaults.
        bool allFive;
        Vector4f weights;  // clamp, body, head, eyes
    };
    // The parts differ within the second case, so two of them stored in the wrong order would
    // show.
    for (const Case& c : {Case{false, Vector4f(0.5f, 0.0f, 0.5f, 0.0f)}, Case{true, Vector4f(0.9f, 0.2f, 0.6f, 0.4f)}})
    {
        // A value argument is passed to Mono by its address, so it needs a variable of Mono's own
        // bool type that lives through the call; the wrapper, an object, is passed directly.
        mono_bool allFive = c.allFive;
        void* arguments[] = {GetManagedWrapper(rig.animator), &allFive};
        CallTestScript("AnimatorProbe", "LookAt", arguments);
        const Vector4f stored = rig.animator->GetLookAtWeights();
        EXPECT_FLOAT_EQ(stored.x, c.weights.x) << c.allFive;
        EXPECT_FLOAT_EQ(stored.y, c.weights.y) << c.allFive;
        EXPECT_FLOAT_EQ(stored.z, c.weights.z) << c.allFive;
        EXPECT_FLOAT_EQ(stored.w, c.weights.w) << c.allFive;
    }
}
}

namespace
{
TEST(Animator, TheRootForcedStateTimeAndControlledTransforms)
{
    Rig rig;
    EXPECT_EQ(rig.animator->GetRootPosition().x, 0.0f) << "unbound";
    // Set while unbound, this leaves no trace: after the binding the root is at the object's 2,
    // not at 5.
    rig.animator->SetRootPosition(Vector3f(5.0f, 0.0f, 0.0f));
    rig.root->GetTransformPtr()->SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    BindSwing(rig);
    EXPECT_EQ(rig.animator->GetRootPosition().x, 2.0f) << "the avatar starts where the object is";
    rig.animator->SetRootPosition(Vector3f(3.0f, 1.0f, 0.0f));
    EXPECT_EQ(rig.animator->GetRootPosition().y, 1.0f);
    EXPECT_EQ(rig.animator->GetPivotWeight(), 0.5f);
    EXPECT_TRUE(rig.animator->IsControlled(rig.Arm()));
    // The root counts as controlled too, through the node with the empty name.
    EXPECT_TRUE(rig.animator->IsControlled(*rig.root->GetTransformPtr()));
    EXPECT_FALSE(rig.animator->IsControlled(*rig.door->GetTransformPtr())) << "no node names the door";

    rig.animator->Update(0.25f);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 0.5f, 1e-5f);
    rig.animator->ForceStateNormalizedTime(0.75f);
    // No time passes here, so the arm's x = 1.5 comes from the forced time alone: 2 * 0.75.
    rig.animator->Update(0.0f);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.5f, 1e-5f) << "the state jumped to 0.75";
    // Goes on from the forced time, 0.75 + 0.125 = 0.875. Were the request applied again, the arm
    // would not get to 1.75.
    rig.animator->Update(0.125f);
    EXPECT_NEAR(rig.Arm().GetLocalPosition().x, 1.75f, 1e-5f) << "the request is spent once";
}
}
