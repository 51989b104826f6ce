#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "External/kinetra/clips/GenericClip.h"
#include "External/kinetra/records/AvatarRecords.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Filters/Renderer/MeshRenderer.h"
#include "Runtime/Scripting/ScriptingUtility.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/Component/ControllerFixture.h"
#include "Tests/Runtime/Animation/Component/HumanFigure.h"
#include "Tests/Runtime/Scripting/ScriptingTestEnvironment.h"
#include "Tests/Support/TestLogCapture.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

namespace
{
// Tests/External/kinetra/fixtures/human_animator_reference.txt (numpy): the clip's muscles and
// frames, and per case and time the local transforms of some of the figure's nodes.
struct HumanAnimatorReference
{
    std::vector<int> muscles;
    std::vector<std::vector<float>> frames;
    std::map<std::string, std::vector<float>> nodes;  // "case time name"
    HumanAnimatorReference()
    {
        std::ifstream file(std::string(KORVA_TEST_FIXTURES) + "/../../External/kinetra/fixtures/human_animator_reference.txt");
        for (std::string line; std::getline(file, line);)
        {
            std::istringstream fields(line);
            std::string keyword;
            fields >> keyword;
            if (keyword == "muscles")
            {
                for (int m; fields >> m;)
                    muscles.push_back(m);
                continue;
            }
            if (keyword == "frame")
            {
                int index;
                fields >> index;
                frames.emplace_back();
                for (float v; fields >> v;)
                    frames.back().push_back(v);
                continue;
            }
            std::string time, name;
            fields >> time >> name;
            std::vector<float>& values = nodes[keyword + " " + time + " " + name];
            for (float v; fields >> v;)
                values.push_back(v);
        }
    }
};

const HumanAnimatorReference& AnimatorReference()
{
    static const HumanAnimatorReference reference;
    return reference;
}

// A one-second dense muscle clip at 2 frames a second: the reference's frames, each value times
// sign; mirrored when mirror is set.
AnimationClip* MakeMuscleClip(const char* name, float sign = 1.0f, bool mirror = false)
{
    const HumanAnimatorReference& reference = AnimatorReference();
    auto data = std::make_unique<ClipMuscleConstant>();
    DenseClip& dense = data->m_Clip->m_DenseClip;
    dense.m_FrameCount = UInt32(reference.frames.size());
    dense.m_CurveCount = UInt32(reference.muscles.size());
    dense.m_SampleRate = 2.0f;
    for (const std::vector<float>& frame : reference.frames)
        for (float value : frame)
            dense.m_SampleArray.push_back(sign * value);
    for (UInt32 i = 0; i < reference.muscles.size(); ++i)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = kinetra::ValueIDFromName(kinetra::HumanMuscleName(reference.muscles[i]));
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = i;
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
        data->m_IndexArray[kinetra::kHumanBodyMuscleSlot + reference.muscles[i]] = SInt32(i);
    }
    data->m_StopTime = 1.0f;
    data->m_Mirror = mirror;
    AnimationClip* clip = NewClip(name);
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

// One layer per entry: its state machine plays the named clip in a looping state without foot IK,
// mirrored when asked; extra holds the layer's other keys.
std::string LayersGraph(const std::vector<std::pair<std::string, std::string>>& layers, bool mirror = false)
{
    std::string clips, layerList, machines;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        const std::string sep = i == 0 ? "" : ", ";
        if (clips.find("\"" + layers[i].first + "\"") == std::string::npos)
            clips += (clips.empty() ? "" : ", ") + std::string(R"({"name": ")") + layers[i].first + R"(", "duration": 1})";
        layerList += sep + R"({"stateMachine": )" + std::to_string(i) + R"(, "weight": 1)" +
                     (layers[i].second.empty() ? "" : ", " + layers[i].second) + "}";
        machines += sep + R"({"states": [{"name": "Play", "loop": true, "ikOnFeet": false, "mirror": )" +
                    (mirror ? "true" : "false") + R"(, "motion": {"clip": ")" + layers[i].first + R"("}}]})";
    }
    return R"({"clips": [)" + clips + R"(], "layers": [)" + layerList + R"(], "stateMachines": [)" + machines + "]}";
}

const Vector3f kPropDefault(0.05f, 1.2f, 0.3f);

// The figure built into a human avatar, an Animator on its scene parent (the avatar's node 0).
// The figure takes its objects, the animator and the avatar with it.
struct HumanRig : KeptAssets
{
    Figure figure;
    Animator* animator = nullptr;

    // withProp: a node "Prop" outside the human skeleton, a child of the head.
    explicit HumanRig(bool withProp = false)
    {
        if (withProp)
        {
            GameObject* prop = CreateTestGameObject("Prop");
            for (GameObject* object : figure.objects)
                if (std::string(object->GetName()) == "Head")
                    prop->GetTransformPtr()->SetParent(object->GetTransformPtr(), 0);
            EXPECT_NE(prop->GetTransformPtr()->GetParent(), nullptr) << "the figure has no Head";
            prop->GetTransformPtr()->SetLocalPosition(kPropDefault);
            figure.objects.push_back(prop);
            figure.description.m_Skeleton.push_back({"Prop", kPropDefault, Quaternionf(0, 0, 0, 1), Vector3f(1, 1, 1), 0});
        }
        EXPECT_EQ(figure.Build(), "");
        animator = static_cast<Animator*>(AddComponentUnchecked(*figure.stage, Animator::kClassID, nullptr));
        animator->SetCullingMode(kAnimatorAlwaysAnimate);
        figure.stage->Activate();
        for (GameObject* object : figure.objects)
            object->Activate();
        animator->SetAvatar(figure.avatar);
    }
    void Play(const std::vector<std::pair<std::string, std::string>>& layers, const std::vector<AnimationClip*>& clips,
              bool mirror = false)
    {
        for (AnimationClip* clip : clips)
            Keep(clip);
        animator->SetRuntimeAnimatorController(Keep(MakeController(LayersGraph(layers, mirror), clips)));
        ASSERT_TRUE(animator->IsBound());
        ASSERT_TRUE(animator->IsHuman());
    }
    Transform& Node(const std::string& name)
    {
        for (GameObject* object : figure.objects)
            if (name == object->GetName())
                return *object->GetTransformPtr();
        ADD_FAILURE() << "no node " << name;
        return *figure.stage->GetTransformPtr();
    }
};

// The node's local transform against the numpy case at the time; rotations up to sign.
void ExpectNodesAsNumpy(HumanRig& rig, const std::string& caseName, const char* time)
{
    for (const char* name : {"Hips", "Spine", "Chest", "Head"})
    {
        const std::string key = caseName + " " + time + " " + name;
        const auto found = AnimatorReference().nodes.find(key);
        ASSERT_NE(found, AnimatorReference().nodes.end()) << key;
        const std::vector<float>& expected = found->second;
        Transform& node = rig.Node(name);
        const Vector3f t = node.GetLocalPosition();
        const Quaternionf q = node.GetLocalRotation();
        const float actual[7] = {t.x, t.y, t.z, q.x, q.y, q.z, q.w};
        const float sign = actual[3] * expected[3] + actual[4] * expected[4] + actual[5] * expected[5] + actual[6] * expected[6] < 0.0f
                               ? -1.0f
                               : 1.0f;
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(actual[i] * (i >= 3 ? sign : 1.0f), expected[i], 2e-4f) << key << " lane " << i;
    }
}

TEST(HumanAnimator, AMuscleClipPosesTheBonesAsNumpy)
{
    HumanRig rig;
    rig.Play({{"Clip", ""}}, {MakeMuscleClip("Clip")});
    rig.animator->Update(0.25f);
    ExpectNodesAsNumpy(rig, "clip", "0.25");
    rig.animator->Update(0.5f);
    ExpectNodesAsNumpy(rig, "clip", "0.75");
}

TEST(HumanAnimator, AdditiveAndMaskedLayersFoldAsNumpy)
{
    {
        HumanRig rig;
        AnimationClip* clip = MakeMuscleClip("Clip");
        rig.Play({{"Clip", ""}, {"Clip", R"("blending": "additive")"}}, {clip});
        rig.animator->Update(0.25f);
        ExpectNodesAsNumpy(rig, "additive", "0.25");
        rig.animator->Update(0.5f);
        ExpectNodesAsNumpy(rig, "additive", "0.75");
    }
    {
        HumanRig rig;
        // The head's three muscles (9 to 11); without the root the hips stay with the base layer.
        const std::string mask = std::string(R"("bodyMask": [")") + kinetra::HumanMuscleName(9) + R"(", ")" +
                                 kinetra::HumanMuscleName(10) + R"(", ")" + kinetra::HumanMuscleName(11) + R"("])";
        rig.Play({{"Clip", ""}, {"Negated", mask}}, {MakeMuscleClip("Clip"), MakeMuscleClip("Negated", -1.0f)});
        rig.animator->Update(0.25f);
        ExpectNodesAsNumpy(rig, "masked", "0.25");
        rig.animator->Update(0.5f);
        ExpectNodesAsNumpy(rig, "masked", "0.75");
    }
}

// A mirrored state plays the clip's other side; a mirrored clip in a mirrored state plays as the
// clip itself.
TEST(HumanAnimator, MirroringTwiceIsThePlainClip)
{
    std::map<std::string, Quaternionf> head;
    for (const auto& [name, clipMirror, stateMirror] :
         {std::tuple{"plain", false, false}, std::tuple{"state", false, true}, std::tuple{"both", true, true}})
    {
        HumanRig rig;
        rig.Play({{"Clip", ""}}, {MakeMuscleClip("Clip", 1.0f, clipMirror)}, stateMirror);
        rig.animator->Update(0.25f);
        head[name] = rig.Node("Head").GetLocalRotation();
    }
    EXPECT_GT(std::fabs(head["state"].y - head["plain"].y) + std::fabs(head["state"].z - head["plain"].z), 0.05f);
    EXPECT_NEAR(head["both"].x, head["plain"].x, 1e-5f);
    EXPECT_NEAR(head["both"].y, head["plain"].y, 1e-5f);
    EXPECT_NEAR(head["both"].z, head["plain"].z, 1e-5f);
    EXPECT_NEAR(head["both"].w, head["plain"].w, 1e-5f);
}
}

namespace
{
std::string TakeIKLog()
{
    return CallTestScriptString("IKGoalSetter", "Take");
}

// Only a layer that asks for the IK pass calls the scripts' "OnAnimatorIK", once a frame, with its
// index.
TEST(HumanAnimator, OnlyTheIKLayerCallsTheScriptsIKWithItsIndex)
{
    HumanRig rig;
    AddScript(*rig.figure.stage, CreateTestScript("IKGoalSetter"));
    TakeIKLog();
    AnimationClip* clip = MakeMuscleClip("Clip");
    rig.Play({{"Clip", R"("ikPass": false)"}, {"Clip", R"("ikPass": false, "blending": "additive")"}, {"Clip", R"("ikPass": true)"}},
             {clip});
    rig.animator->Update(0.25f);
    EXPECT_EQ(TakeIKLog(), "2 ");
    rig.animator->Update(0.25f);
    EXPECT_EQ(TakeIKLog(), "2 ");
}

// The left hand's goal during "OnAnimatorIK": at weight 1 the hand reaches a point it can reach,
// at weight 0 the pose is the animated one.
TEST(HumanAnimator, AnIKGoalOfWeightOneIsReachedAndOfWeightZeroChangesNothing)
{
    HumanRig rig;
    AddScript(*rig.figure.stage, CreateTestScript("IKGoalSetter"));
    rig.Play({{"Clip", ""}}, {MakeMuscleClip("Clip")});
    rig.animator->Update(0.25f);
    TakeIKLog();
    const Vector3f hand = rig.Node("HandL").GetPosition();
    const Vector3f shoulder = rig.Node("UpperArmL").GetPosition();
    // Nearer the shoulder than the arm's length, a little above the straight arm.
    const Vector3f target = shoulder + (hand - shoulder) * 0.8f + Vector3f(0.0f, 0.05f, 0.02f);
    GameObject* marker = CreateTestGameObject("IKTarget");
    marker->Activate();
    marker->GetTransformPtr()->SetPosition(target);
    marker->GetTransformPtr()->SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    // A zero step evaluates and writes the same animated pose again.
    rig.animator->Update(0.0f);
    EXPECT_EQ(TakeIKLog(), "0 ");
    const Vector3f reached = rig.Node("HandL").GetPosition();
    EXPECT_NEAR(reached.x, target.x, 1e-3f);
    EXPECT_NEAR(reached.y, target.y, 1e-3f);
    EXPECT_NEAR(reached.z, target.z, 1e-3f);
    EXPECT_NEAR(Magnitude(rig.Node("UpperArmL").GetPosition() - shoulder), 0.0f, 1e-4f) << "the shoulder stays";

    marker->GetTransformPtr()->SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    rig.animator->Update(0.0f);
    const Vector3f still = rig.Node("HandL").GetPosition();
    EXPECT_NEAR(still.x, hand.x, 1e-5f);
    EXPECT_NEAR(still.y, hand.y, 1e-5f);
    EXPECT_NEAR(still.z, hand.z, 1e-5f);
    DestroyObjectImmediate(marker);
}

// A generic avatar's layers never call the scripts' IK.
TEST(HumanAnimator, AGenericAvatarNeverCallsTheScriptsIK)
{
    HumanRig rig;
    Figure generic;
    ASSERT_EQ(generic.Build(AvatarBuilder::kGeneric), "");
    AddScript(*rig.figure.stage, CreateTestScript("IKGoalSetter"));
    TakeIKLog();
    rig.animator->SetAvatar(generic.avatar);
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(LayersGraph({{"Clip", R"("ikPass": true)"}}),
                                                                       {rig.Keep(MakeMuscleClip("Clip"))})));
    ASSERT_TRUE(rig.animator->IsBound());
    EXPECT_FALSE(rig.animator->IsHuman());
    rig.animator->Update(0.25f);
    EXPECT_EQ(TakeIKLog(), "");
    rig.animator->SetAvatar(nullptr);
}

std::vector<float> HumanPoseOf(HumanRig& rig)
{
    std::vector<float> values;
    for (const char* name : {"Figure", "Hips", "Spine", "Head", "LowerArmL", "UpperLegR", "FootL"})
    {
        const Vector3f t = rig.Node(name).GetLocalPosition();
        const Quaternionf q = rig.Node(name).GetLocalRotation();
        values.insert(values.end(), {t.x, t.y, t.z, q.x, q.y, q.z, q.w});
    }
    const Vector3f at = rig.figure.stage->GetTransformPtr()->GetPosition();
    values.insert(values.end(), {at.x, at.y, at.z});
    return values;
}

// A root curve walking the body forward 0.5 a second, the feet IK'd to the clip's goals and a
// tree of the clip and its mirror: what the job workers compute.
AnimationClip* MakeWalkingClip(const char* name)
{
    AnimationClip* clip = MakeMuscleClip(name);
    auto data = std::make_unique<ClipMuscleConstant>(*clip->GetCompiledClipData());
    DenseClip& dense = data->m_Clip->m_DenseClip;
    const UInt32 muscles = dense.m_CurveCount;
    std::vector<float> samples;
    for (UInt32 f = 0; f < UInt32(dense.m_FrameCount); ++f)
    {
        samples.insert(samples.end(), dense.m_SampleArray.begin() + f * muscles, dense.m_SampleArray.begin() + (f + 1) * muscles);
        // Root translation x, y, z and rotation x, y, z, w.
        const float root[7] = {0.0f, 0.0f, 0.25f * float(f), 0.0f, 0.0f, 0.0f, 1.0f};
        samples.insert(samples.end(), root, root + 7);
    }
    dense.m_SampleArray.assign(samples.begin(), samples.end());
    dense.m_CurveCount = muscles + 7;
    for (int c = 0; c < 7; ++c)
    {
        kinetra::ValueConstant binding;
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = muscles + UInt32(c);
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
        data->m_IndexArray[kinetra::kHumanRootSlot + c] = SInt32(muscles) + c;
    }
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

TEST(HumanAnimator, RootMotionMovesTheObjectInTheHumansScale)
{
    HumanRig rig;
    rig.Play({{"Walk", ""}}, {MakeWalkingClip("Walk")});
    const float scale = rig.figure.avatar->GetAsset()->m_Human->m_Scale;
    rig.animator->Update(0.25f);
    rig.animator->Update(0.25f);
    const Vector3f at = rig.figure.stage->GetTransformPtr()->GetPosition();
    EXPECT_NEAR(at.z, 0.25f * scale, 1e-3f);
    EXPECT_NEAR(at.x, 0.0f, 1e-4f);
    EXPECT_NEAR(rig.animator->GetDeltaPosition().z, 0.125f * scale, 1e-3f);
}

// Matching the root to a point by normalized time 0.5: the avatar is nudged there step by step
// (its height left alone by the weight mask) and stands on it when the time comes; the match ends.
TEST(HumanAnimator, TargetMatchingBringsTheRootOntoThePointByItsTime)
{
    HumanRig rig;
    rig.Play({{"Walk", ""}}, {MakeWalkingClip("Walk")});
    rig.animator->Update(0.125f);
    const Vector3f point(0.3f, 5.0f, 1.0f);
    rig.animator->MatchTarget(point, Quaternionf(), 0, Vector4f(1.0f, 0.0f, 1.0f, 0.0f), 0.0f, 0.5f);
    ASSERT_TRUE(rig.animator->IsMatchingTarget());
    rig.animator->Update(0.125f);
    const Vector3f halfway = rig.figure.stage->GetTransformPtr()->GetPosition();
    EXPECT_GT(halfway.x, 0.05f) << "nudged, not yet there";
    EXPECT_LT(halfway.x, 0.25f);
    for (int step = 0; step < 2; ++step)
        rig.animator->Update(0.125f);
    EXPECT_FALSE(rig.animator->IsMatchingTarget());
    const Vector3f at = rig.figure.stage->GetTransformPtr()->GetPosition();
    EXPECT_NEAR(at.x, point.x, 1e-3f);
    EXPECT_NEAR(at.z, point.z, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-5f) << "the height is not matched";
    // Afterwards the clip moves the root again, from the matched point.
    rig.animator->Update(0.125f);
    EXPECT_NEAR(rig.figure.stage->GetTransformPtr()->GetPosition().x, point.x, 1e-3f);
    EXPECT_GT(rig.figure.stage->GetTransformPtr()->GetPosition().z, point.z + 0.01f);
}

// Matching the root's rotation to a quarter turn about y by normalized time 0.5 turns the walking
// avatar in the two steps up to it: each step's delta position is the step's walk in the frame the
// match turned it to, the frame the object stands in afterwards.
TEST(HumanAnimator, ADeltaPositionIsTakenAfterTheMatchTurnedTheAvatar)
{
    HumanRig rig;
    rig.Play({{"Walk", ""}}, {MakeWalkingClip("Walk")});
    const float scale = rig.figure.avatar->GetAsset()->m_Human->m_Scale;
    rig.animator->Update(0.125f);
    const Quaternionf quarter(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f));
    rig.animator->MatchTarget(Vector3f(0, 0, 0), quarter, 0, Vector4f(0.0f, 0.0f, 0.0f, 1.0f), 0.0f, 0.5f);
    ASSERT_TRUE(rig.animator->IsMatchingTarget());
    for (int step = 0; step < 2; ++step)
    {
        const Quaternionf before = rig.figure.stage->GetTransformPtr()->GetRotation();
        rig.animator->Update(0.125f);
        const Quaternionf after = rig.figure.stage->GetTransformPtr()->GetRotation();
        const float turned = 2.0f * std::acos(std::min(1.0f, std::fabs(Dot(before, after))));
        EXPECT_GT(turned, 0.1f) << step << ": the match turns the avatar";
        // The walk's 0.0625 in 0.125 s (half a unit a second) along the turned forward axis.
        const Quaternionf& q = after;
        const Vector3f forward(2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
        const Vector3f delta = rig.animator->GetDeltaPosition();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(delta[a], forward[a] * 0.0625f * scale, 1e-3f) << step << " lane " << a;
    }
}

// Two walking figures with foot IK, one stabilising its feet, both culled by a renderer after
// two visible frames and seen again three frames later. The pose written when the stabilising one
// becomes visible is its first evaluation after the cull: its feet stand where the clip puts them,
// as the other's do, and are not pulled back toward where they stood before the cull.
TEST(HumanAnimator, ACulledHumanSeenAgainDoesNotPullItsFeetToWhereTheyWereBeforeTheCull)
{
    HumanRig stabilising, plain;
    std::vector<Renderer*> renderers;
    for (HumanRig* rig : {&stabilising, &plain})
    {
        std::string graph = LayersGraph({{"Walk", ""}});
        const std::string noFootIK = "\"ikOnFeet\": false";
        graph.replace(graph.find(noFootIK), noFootIK.size(), "\"ikOnFeet\": true");
        AnimationClip* clip = rig->Keep(MakeWalkingClip("Walk"));
        rig->animator->SetRuntimeAnimatorController(rig->Keep(MakeController(graph, {clip})));
        ASSERT_TRUE(rig->animator->IsHuman());
        rig->animator->SetStabilizeFeet(rig == &stabilising);
        renderers.push_back(static_cast<Renderer*>(AddComponentUnchecked(rig->Node("Hips").GetGameObject(), MeshRenderer::kClassID, nullptr)));
        rig->animator->SetCullingMode(kAnimatorCullBasedOnRenderers);
        renderers.back()->InvokeEvent(kBecameVisibleEvent);
    }
    const auto frames = [](int count) {
        for (int i = 0; i < count; ++i)
            RunFrame(0.25);
    };
    frames(2);
    for (Renderer* renderer : renderers)
        renderer->InvokeEvent(kBecameInvisibleEvent);
    frames(3);
    for (Renderer* renderer : renderers)
        renderer->InvokeEvent(kBecameVisibleEvent);
    for (const char* foot : {"FootL", "FootR"})
    {
        const Vector3f seen = stabilising.Node(foot).GetPosition(), expected = plain.Node(foot).GetPosition();
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(seen[a], expected[a], 1e-4f) << foot << " lane " << a;
    }
}

// A script reads a human animator's kind, scale, foot heights and bone transforms (the figure's
// head and left thumb), and moves its body root; the same script on an unbound animator gets the
// neutral values.
TEST(HumanAnimator, ScriptsReadTheHumansValuesAndBonesAndMoveItsBody)
{
    HumanRig rig;
    rig.Play({{"Walk", ""}}, {MakeWalkingClip("Walk")});
    rig.animator->Update(0.125f);
    const kinetra::Human& human = *rig.figure.avatar->GetAsset()->m_Human;
    auto describe = [](Animator& animator) {
        Vector3f body(0.25f, 1.5f, -2.0f);
        void* arguments[] = {GetManagedWrapper(&animator), &body};
        MonoObject* text = CallTestScript("AnimatorProbe", "Human", arguments);
        return text == nullptr ? std::string("(threw)") : ManagedStringToUtf8(reinterpret_cast<MonoString*>(text));
    };
    const auto asR = [](float value) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.9g", double(value));
        return std::string(text);
    };
    EXPECT_EQ(describe(*rig.animator), "True " + asR(human.m_Scale) + " " + asR(kinetra::FootBottomHeight(human, true)) + " " +
                                           asR(kinetra::FootBottomHeight(human, false)) + " Head Thumb0L True True");
    EXPECT_EQ(rig.animator->GetBodyPosition(), Vector3f(0.25f, 1.5f, -2.0f));

    HumanRig unbound;
    EXPECT_EQ(describe(*unbound.animator), "False 1 0 0 null null False False");
}

TEST(HumanAnimator, PassesWriteTheSameWithAndWithoutWorkers)
{
    const bool hadScheduler = IsJobSchedulerCreated();
    if (hadScheduler)
        DestroyJobScheduler();
    std::vector<float> written[2];
    const std::string mirrored = R"("ikPass": true)";
    for (int run = 0; run < 2; ++run)
    {
        CreateJobScheduler(run == 0 ? 0 : 4);
        {
            std::vector<std::unique_ptr<HumanRig>> rigs;
            // Two runs of animators a job at least, so that workers take some.
            for (int i = 0; i < 20; ++i)
            {
                rigs.push_back(std::make_unique<HumanRig>());
                HumanRig& rig = *rigs.back();
                rig.Play({{"Walk", R"("ikPass": false)"}, {"Clip", R"("blending": "additive", "weight": 0.5)"}},
                         {MakeWalkingClip("Walk"), MakeMuscleClip("Clip", -1.0f, true)}, i % 2 == 1);
                rig.animator->SetSpeed(0.5f + 0.05f * float(i));
            }
            for (int frame = 0; frame < 5; ++frame)
                RunFrame(0.05);
            for (const auto& rig : rigs)
            {
                const std::vector<float> pose = HumanPoseOf(*rig);
                written[run].insert(written[run].end(), pose.begin(), pose.end());
            }
        }
        DestroyJobScheduler();
    }
    if (hadScheduler)
        CreateJobScheduler();
    EXPECT_EQ(written[0], written[1]);
    const size_t stride = written[0].size() / 20;
    EXPECT_NE(std::vector<float>(written[0].begin(), written[0].begin() + stride),
              std::vector<float>(written[0].begin() + 2 * stride, written[0].begin() + 3 * stride))
        << "the rigs run at different speeds";
}

// Unbinding mid-play (a changed controller) and binding again restarts the state; recorded
// frames play back, and after a rebind, which drops them, playback finds none and plays on.
TEST(HumanAnimator, RebindAndRecordRebindPlaybackKeepPlaying)
{
    HumanRig rig;
    AnimationClip* clip = MakeMuscleClip("Clip");
    rig.Play({{"Clip", ""}, {"Clip", R"("blending": "additive")"}}, {clip});
    AnimatorController* controller = rig.animator->GetRuntimeAnimatorController() != nullptr
                                         ? dynamic_cast<AnimatorController*>(rig.animator->GetRuntimeAnimatorController())
                                         : nullptr;
    ASSERT_NE(controller, nullptr);
    rig.animator->Update(0.5f);
    controller->NotifyUsers();
    EXPECT_FALSE(rig.animator->IsBound());
    rig.animator->Update(0.25f);
    ASSERT_TRUE(rig.animator->IsHuman());
    ExpectNodesAsNumpy(rig, "additive", "0.25");

    rig.animator->StartRecording(0);
    std::vector<std::vector<float>> recorded;
    for (int frame = 0; frame < 4; ++frame)
    {
        rig.animator->Update(0.125f);
        recorded.push_back(HumanPoseOf(rig));
    }
    rig.animator->StopRecording();
    rig.animator->StartPlayback();
    // The third frame, recorded 0.25 after the first: played back, the pose is the one it had.
    rig.animator->SetPlaybackTime(rig.animator->GetRecorderStartTime() + 0.25f);
    rig.animator->Update(0.25f);
    ASSERT_NE(recorded[2], recorded[3]);
    const std::vector<float> played = HumanPoseOf(rig);
    ASSERT_EQ(played.size(), recorded[2].size());
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_NEAR(played[i], recorded[2][i], 1e-6f) << i;

    controller->NotifyUsers();
    TestLogCapture log;
    rig.animator->Update(0.25f);
    ASSERT_TRUE(rig.animator->IsHuman());
    rig.animator->SetPlaybackTime(rig.animator->GetRecorderStartTime() + 0.25f);
    EXPECT_EQ(log.Count("Can't playback from recorder, no recorded data found"), 1);
    rig.animator->StopPlayback();
    // Bound anew while playing back, the state had not moved: now it plays from its start.
    rig.animator->Update(0.25f);
    ExpectNodesAsNumpy(rig, "additive", "0.25");
}
}

namespace
{
// A script reads the feet settings, sets them and reads them again.
std::string SetFeetSettings(Animator& animator, float pivot, bool stabilize, bool massCenter)
{
    mono_bool stabilizeArg = stabilize, massCenterArg = massCenter;
    void* arguments[] = {GetManagedWrapper(&animator), &pivot, &stabilizeArg, &massCenterArg};
    MonoObject* text = CallTestScript("AnimatorProbe", "FeetSettings", arguments);
    return text == nullptr ? "(threw)" : ManagedStringToUtf8(reinterpret_cast<MonoString*>(text));
}

// Scripts set the feet pivot, feet stabilisation and whether layers move the mass center; an
// unbound animator answers 0 and false and keeps nothing. With the mass center following every
// layer, the hips of a clip overridden (without the root) by its negation are those of the negated
// clip alone.
TEST(HumanAnimator, ScriptsSetTheFeetAndMassCenterSettingsThePassesRead)
{
    HumanRig rig;
    EXPECT_EQ(SetFeetSettings(*rig.animator, 0.5f, true, true), "0 False False | 0 False False");
    AnimationClip* clip = MakeMuscleClip("Clip");
    AnimationClip* negated = MakeMuscleClip("Negated", -1.0f);
    // Every animated muscle but not the root: the base pose keeps the first layer's unless the
    // mass center follows every layer.
    std::string mask = R"("bodyMask": [)";
    for (int muscle : AnimatorReference().muscles)
        mask += std::string(mask.back() == '[' ? "\"" : ", \"") + kinetra::HumanMuscleName(muscle) + "\"";
    rig.Play({{"Clip", ""}, {"Negated", mask + "]"}}, {clip, negated});
    EXPECT_EQ(SetFeetSettings(*rig.animator, 0.5f, true, true), "1 False False | 0.5 True True");
    EXPECT_EQ(rig.animator->GetFeetPivotActive(), 0.5f);
    EXPECT_TRUE(rig.animator->GetStabilizeFeet());
    EXPECT_TRUE(rig.animator->GetLayersAffectMassCenter());

    HumanRig alone;
    alone.Play({{"Negated", ""}}, {MakeMuscleClip("Negated", -1.0f)});
    alone.animator->Update(0.25f);
    const Vector3f expectedT = alone.Node("Hips").GetPosition();
    const Quaternionf expectedQ = alone.Node("Hips").GetRotation();
    auto hipsDistance = [&] {
        const Vector3f t = rig.Node("Hips").GetPosition();
        const Quaternionf q = rig.Node("Hips").GetRotation();
        const float dot = std::fabs(q.x * expectedQ.x + q.y * expectedQ.y + q.z * expectedQ.z + q.w * expectedQ.w);
        return Magnitude(t - expectedT) + (1.0f - std::fmin(dot, 1.0f));
    };
    rig.animator->Update(0.25f);
    EXPECT_NEAR(hipsDistance(), 0.0f, 1e-5f);

    // Following the base layer only, the hips stay with the plain clip's body.
    SetFeetSettings(*rig.animator, 1.0f, false, false);
    EXPECT_FALSE(rig.animator->GetLayersAffectMassCenter());
    rig.animator->Update(0.0f);
    EXPECT_GT(hipsDistance(), 1e-3f);
}
}

namespace
{
// Tests/External/kinetra/fixtures/human_extra_node_reference.txt (numpy): per time the Prop's
// local transform and the "Lean" parameter.
std::map<std::string, std::vector<float>> ExtraNodeReference()
{
    std::map<std::string, std::vector<float>> values;
    std::ifstream file(std::string(KORVA_TEST_FIXTURES) + "/../../External/kinetra/fixtures/human_extra_node_reference.txt");
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream fields(line);
        std::string keyword, time;
        fields >> keyword >> time;
        if (keyword == "#")
            continue;
        std::vector<float>& entry = values[keyword + " " + time];
        for (float v; fields >> v;)
            entry.push_back(v);
    }
    return values;
}

// The muscle clip with the script's curves on the Prop (positions x, y; rotation z, w) and on
// the parameter "Lean".
AnimationClip* MakeClipWithExtraCurves(const Avatar& avatar)
{
    AnimationClip* clip = MakeMuscleClip("Clip");
    auto data = std::make_unique<ClipMuscleConstant>(*clip->GetCompiledClipData());
    DenseClip& dense = data->m_Clip->m_DenseClip;
    const UInt32 muscles = dense.m_CurveCount;
    UInt32 propID = 0;
    for (const auto& entry : avatar.GetTOS())
        if (entry.second == "Prop" || (entry.second.size() > 5 && entry.second.substr(entry.second.size() - 5) == "/Prop"))
            propID = entry.first;
    EXPECT_NE(propID, 0u) << "the avatar names no Prop";
    const struct
    {
        UInt32 id;
        const char* attribute;
        float frames[3];
    } curves[] = {{propID, "PositionX", {0.1f, 0.3f, 0.2f}},
                  {propID, "PositionY", {0.0f, -0.2f, 0.4f}},
                  {propID, "QuaternionZ", {0.0f, 0.38268343f, 0.70710678f}},
                  {propID, "QuaternionW", {1.0f, 0.92387953f, 0.70710678f}},
                  {kinetra::ValueIDFromName("Lean"), nullptr, {0.0f, 1.0f, 0.5f}}};
    const UInt32 extra = UInt32(std::size(curves));
    std::vector<float> samples;
    for (UInt32 f = 0; f < UInt32(dense.m_FrameCount); ++f)
    {
        samples.insert(samples.end(), dense.m_SampleArray.begin() + f * muscles, dense.m_SampleArray.begin() + (f + 1) * muscles);
        for (const auto& curve : curves)
            samples.push_back(curve.frames[f]);
    }
    dense.m_SampleArray.assign(samples.begin(), samples.end());
    dense.m_CurveCount = muscles + extra;
    for (UInt32 c = 0; c < extra; ++c)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = curves[c].id;
        binding.m_TypeID = curves[c].attribute != nullptr ? kinetra::ValueIDFromName(curves[c].attribute) : 0;
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = muscles + c;
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
    }
    data->m_AdditionalCurveIndexArray.push_back(SInt32(muscles + extra - 1));
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

// On a human rig the clip's curves on a node outside the human skeleton pose that node and its
// parameter curve drives the parameter, as numpy reads the curves; the human bones keep their
// numpy pose.
TEST(HumanAnimator, CurvesBeyondTheMusclesDriveOtherNodesAndParameters)
{
    const auto reference = ExtraNodeReference();
    HumanRig rig(true);
    AnimationClip* clip = MakeClipWithExtraCurves(*rig.figure.avatar);
    rig.Keep(clip);
    const std::string graph = LayersGraph({{"Clip", ""}});
    rig.animator->SetRuntimeAnimatorController(rig.Keep(
        MakeController(R"({"parameters": [{"name": "Lean", "type": "float"}], )" + graph.substr(1), {clip})));
    ASSERT_TRUE(rig.animator->IsBound());
    ASSERT_TRUE(rig.animator->IsHuman());
    for (const char* time : {"0.25", "0.75"})
    {
        rig.animator->Update(time[2] == '2' ? 0.25f : 0.5f);
        ExpectNodesAsNumpy(rig, "clip", time);
        const std::vector<float>& prop = reference.at(std::string("prop ") + time);
        ASSERT_EQ(prop.size(), 7u);
        const Vector3f t = rig.Node("Prop").GetLocalPosition();
        const Quaternionf q = rig.Node("Prop").GetLocalRotation();
        const float actual[7] = {t.x, t.y, t.z, q.x, q.y, q.z, q.w};
        for (int i = 0; i < 7; ++i)
            EXPECT_NEAR(actual[i], prop[i], 1e-5f) << time << " lane " << i;
        float lean = -1.0f;
        EXPECT_EQ(rig.animator->GetFloat(kinetra::ValueIDFromName("Lean"), lean), kParameterOK);
        EXPECT_NEAR(lean, reference.at(std::string("lean ") + time)[0], 1e-6f) << time;
    }
}
}

namespace
{
// The muscle clip with one more curve: the x position of the avatar's node named node.
AnimationClip* MakeClipMovingNode(const char* name, const Avatar& avatar, const std::string& node, int animationType)
{
    AnimationClip* clip = MakeMuscleClip(name);
    auto data = std::make_unique<ClipMuscleConstant>(*clip->GetCompiledClipData());
    DenseClip& dense = data->m_Clip->m_DenseClip;
    const UInt32 muscles = dense.m_CurveCount;
    UInt32 id = 0;
    for (const auto& entry : avatar.GetTOS())
        if (entry.second == node || (entry.second.size() > node.size() &&
                                     entry.second.compare(entry.second.size() - node.size() - 1, std::string::npos, "/" + node) == 0))
            id = entry.first;
    EXPECT_NE(id, 0u) << "the avatar names no " << node;
    std::vector<float> samples;
    for (UInt32 f = 0; f < UInt32(dense.m_FrameCount); ++f)
    {
        samples.insert(samples.end(), dense.m_SampleArray.begin() + f * muscles, dense.m_SampleArray.begin() + (f + 1) * muscles);
        samples.push_back(0.1f * float(f));
    }
    dense.m_SampleArray.assign(samples.begin(), samples.end());
    dense.m_CurveCount = muscles + 1;
    kinetra::ValueConstant binding;
    binding.m_ID = id;
    binding.m_TypeID = kinetra::ValueIDFromName("PositionX");
    binding.m_Type = kinetra::kFloatType;
    binding.m_Index = muscles;
    data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
    clip->SetCompiledClipData(std::move(data));
    clip->SetAnimationType(animationType);
    return clip;
}

// A generic clip whose curves move a bone the human pose writes is named once per bind, as its
// warning; one on a node outside the human skeleton, or a human clip, is not; a generic avatar
// names a human clip instead.
TEST(HumanAnimator, AGenericClipOnHumanBonesIsNamedAtBinding)
{
    const char* const humanWarning = "has a generic AnimationClip";
    const char* const genericWarning = "has a human AnimationClip";
    struct Case
    {
        const char* node;
        int animationType;
        bool logWarnings;
        int warnings;
    } cases[] = {
        {"Spine", AnimationClip::kLegacyAnimationType, true, 1},
        {"Spine", AnimationClip::kLegacyAnimationType, false, 0},
        {"Prop", AnimationClip::kLegacyAnimationType, true, 0},
        {"Spine", AnimationClip::kHumanoidAnimationType, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.node) + " type " + std::to_string(c.animationType));
        HumanRig rig(true);
        rig.animator->SetLogWarnings(c.logWarnings);
        TestLogCapture log;
        AnimationClip* clip = rig.Keep(MakeClipMovingNode("Moving", *rig.figure.avatar, c.node, c.animationType));
        rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(LayersGraph({{"Moving", ""}}), {clip})));
        ASSERT_TRUE(rig.animator->IsBound());
        EXPECT_EQ(log.Count(std::string("Human Animator [Stage], ") + humanWarning + " [Moving],  with animation on human "
                                                                                     "transforms, animation on those transforms will be discarded"),
                  c.warnings);
        EXPECT_EQ(log.Count(genericWarning), 0);
    }

    HumanRig rig;
    Figure generic;
    ASSERT_EQ(generic.Build(AvatarBuilder::kGeneric), "");
    rig.animator->SetAvatar(generic.avatar);
    TestLogCapture log;
    AnimationClip* clip = rig.Keep(MakeClipMovingNode("Moving", *generic.avatar, "Spine", AnimationClip::kHumanoidAnimationType));
    rig.animator->SetRuntimeAnimatorController(rig.Keep(MakeController(LayersGraph({{"Moving", ""}}), {clip})));
    ASSERT_TRUE(rig.animator->IsBound());
    EXPECT_FALSE(rig.animator->IsHuman());
    EXPECT_EQ(log.Count("Generic Animator [Stage] has a human AnimationClip [Moving] that cannot be applied on non-human Animator"), 1);
    EXPECT_EQ(log.Count(humanWarning), 0);
    rig.animator->SetAvatar(nullptr);
}
}
