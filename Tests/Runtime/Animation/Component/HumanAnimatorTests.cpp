#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "External/kinetra/clips/GenericClip.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/Component/ControllerFixture.h"
#include "Tests/Runtime/Animation/Component/HumanFigure.h"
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

// The figure built into a human avatar, an Animator on its scene parent (the avatar's node 0).
// The figure takes its objects, the animator and the avatar with it.
struct HumanRig : KeptAssets
{
    Figure figure;
    Animator* animator = nullptr;

    HumanRig()
    {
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
