// 100 generic characters of 30 nodes, each an Animator playing two layers (a 1D tree of two clips
// on the base layer, a third clip overriding at half weight), both passes per frame, with every
// worker and with none; against a plain loop sampling the same dense clips with the same weights
// into the same transforms, and against Godot 3 playing 100 such rigs through an AnimationTree
// (bench/peers/godot-animator). Prints microseconds per frame and the ratios.
// The humanoid half: 100 rigs of the human reference figure (built into a human avatar), each
// frame three looping muscle clips evaluated (Idle and Walk blended as the 1D tree, a third added
// at half weight as an additive layer), retargeted onto the human skeleton, both feet made IK
// goals, a look-at, the IK pass and the write-back into the avatar pose, with every worker and
// with none; then the same through 100 humanoid Animators (the clips as a 1D tree with foot IK and
// an additive layer, a look-at script in OnAnimatorIK); against a plain loop turning the same
// blended muscles into the same bones' rotations and global poses, and against Godot 3 posing 100
// skeletons of the same bones from the same rotations (bench/peers/godot-humanoid: an
// AnimationTree blending and adding the three clips, SkeletonIK on both legs and from the spine to
// the head).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "External/kinetra/clips/HumanClip.h"
#include "External/kinetra/human/FootGoals.h"
#include "External/kinetra/human/HumanIK.h"
#include "External/kinetra/human/HumanRetarget.h"
#include "External/kinetra/human/HumanSetup.h"
#include "External/kinetra/human/HumanWriteBack.h"
#include "External/kinetra/layers/GenericLayers.h"
#include "External/kinetra/poses/PoseBlend.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "Runtime/Animation/KinetraAllocator.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Threads/JobScheduler.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"
#include "bench/BestSeconds.h"
#include "bench/GodotPeer.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

namespace
{
const char kAnimatorBenchScripts[] = "AnimatorBenchScripts.dll";
constexpr int kRigs = 100;
constexpr int kNodes = 30;  // the root and 29 bones
constexpr int kFrames = 300;
constexpr float kDeltaTime = 1.0f / 60.0f;
constexpr int kClipFrames = 61;  // two seconds at 30 frames a second
constexpr float kSampleRate = 30.0f;
constexpr float kSpeed = 0.4f;  // the tree: Idle 0.6, Walk 0.4

std::string BoneName(int i)
{
    return "Bone" + std::to_string(i);
}

Avatar* MakeAvatar()
{
    std::vector<std::string> names = {""};
    std::vector<int> parents = {-1};
    for (int i = 1; i < kNodes; ++i)
    {
        names.push_back(BoneName(i));
        parents.push_back(0);
    }
    return MakeGenericAvatar(names, parents, -1);
}

// Frame f of curve c of a clip with the given phase: every bone moves along x and scales in y.
float Sample(int phase, int curve, int frame)
{
    return std::sin(0.1f * float(frame) + 0.3f * float(curve) + float(phase));
}

// Compiled clip data of dense samples at the benchmark's rate: curve c of frame f is sample(c, f),
// bound as bindings[c].
std::unique_ptr<ClipMuscleConstant> MakeDenseClipData(const std::vector<kinetra::ValueConstant>& bindings,
                                                      const std::function<float(int, int)>& sample)
{
    auto data = std::make_unique<ClipMuscleConstant>();
    DenseClip& dense = data->m_Clip->m_DenseClip;
    dense.m_FrameCount = kClipFrames;
    dense.m_CurveCount = UInt32(bindings.size());
    dense.m_SampleRate = kSampleRate;
    dense.m_BeginTime = 0.0f;
    for (int frame = 0; frame < kClipFrames; ++frame)
        for (int c = 0; c < int(bindings.size()); ++c)
            dense.m_SampleArray.push_back(sample(c, frame));
    for (const kinetra::ValueConstant& binding : bindings)
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
    data->m_StartTime = 0.0f;
    data->m_StopTime = float(kClipFrames - 1) / kSampleRate;
    return data;
}

AnimationClip* NewCompiledClip(const char* name, std::unique_ptr<ClipMuscleConstant> data)
{
    AnimationClip* clip = NewAsset<AnimationClip>(name);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

AnimationClip* MakeClip(const char* name, int phase)
{
    std::vector<kinetra::ValueConstant> bindings;
    for (int c = 0; c < 2 * (kNodes - 1); ++c)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = kinetra::ValueIDFromName(BoneName(c / 2 + 1).c_str());
        binding.m_TypeID = kinetra::ValueIDFromName(c % 2 == 0 ? "PositionX" : "ScaleY");
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(c);
        bindings.push_back(binding);
    }
    return NewCompiledClip(name, MakeDenseClipData(bindings, [phase](int c, int frame) { return Sample(phase, c, frame); }));
}

const char* kGraph = R"({
  "parameters": [ { "name": "Speed", "type": "float", "default": 0.4 } ],
  "clips": [ { "name": "Idle", "duration": 2 }, { "name": "Walk", "duration": 2 }, { "name": "Wave", "duration": 2 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 }, { "name": "Upper", "stateMachine": 1, "weight": 0.5 } ],
  "stateMachines": [
    { "states": [ { "name": "Move", "loop": true, "motion": { "blend1d": { "parameter": "Speed", "children": [
        { "threshold": 0, "motion": { "clip": "Idle" } }, { "threshold": 1, "motion": { "clip": "Walk" } } ] } } } ] },
    { "states": [ { "name": "Wave", "loop": true, "motion": { "clip": "Wave" } } ] } ] })";

AnimatorController* MakeController(const std::vector<AnimationClip*>& clips, const char* graph = kGraph)
{
    CompiledController compiled;
    std::string error;
    if (!CompileAnimatorController(nlohmann::json::parse(graph), compiled, error))
    {
        std::fprintf(stderr, "controller: %s\n", error.c_str());
        return nullptr;
    }
    std::vector<PPtr<AnimationClip>> references;
    for (const std::string& name : compiled.clips)
        for (AnimationClip* clip : clips)
            if (name == clip->GetName())
                references.push_back(PPtr<AnimationClip>(clip));
    AnimatorController* controller = NewAsset<AnimatorController>("Controller");
    if (!controller->SetController(compiled.constant, compiled.controllerSize, compiled.names, references, error))
    {
        std::fprintf(stderr, "controller: %s\n", error.c_str());
        return nullptr;
    }
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    return controller;
}

struct Rigs
{
    std::vector<GameObject*> roots;
    std::vector<std::vector<Transform*>> bones;
    std::vector<Animator*> animators;
};

Rigs MakeRigs(Avatar* avatar, AnimatorController* controller)
{
    Rigs rigs;
    for (int r = 0; r < kRigs; ++r)
    {
        GameObject& root = CreateGameObject("Character", {"Transform"});
        rigs.bones.emplace_back();
        for (int i = 1; i < kNodes; ++i)
        {
            GameObject& bone = CreateGameObject(BoneName(i).c_str(), {"Transform"});
            bone.GetTransformPtr()->SetParent(root.GetTransformPtr(), 0);
            rigs.bones.back().push_back(bone.GetTransformPtr());
        }
        Animator* animator = static_cast<Animator*>(AddComponentUnchecked(root, Animator::kClassID, nullptr));
        animator->SetCullingMode(kAnimatorAlwaysAnimate);
        animator->SetAvatar(avatar);
        animator->SetRuntimeAnimatorController(controller);
        rigs.roots.push_back(&root);
        rigs.animators.push_back(animator);
    }
    return rigs;
}

// One clip's curve at time t, looping, as the dense sampler interpolates it.
float Dense(int phase, int curve, float t)
{
    const float duration = float(kClipFrames - 1) / kSampleRate;
    const float local = std::fmod(t, duration) * kSampleRate;
    const int frame = std::min(int(local), kClipFrames - 2);
    const float u = local - float(frame);
    return Sample(phase, curve, frame) + u * (Sample(phase, curve, frame + 1) - Sample(phase, curve, frame));
}
}

namespace
{

constexpr int kHumanCurves = 7 + 14 + kinetra::kBodyMuscleCount;  // root, both feet, body muscles
// Idle and Walk in a 1D tree at the generic rigs' speed, a third clip over them as an additive
// layer at half weight.
constexpr int kHumanClips = 3;
constexpr float kHumanAdditiveWeight = 0.5f;

float HumanSample(int clip, int curve, int frame)
{
    const float t = float(frame) / kSampleRate;
    if (curve < 7)
    {
        // The additive clip moves no root; Walk moves it forward faster than Idle.
        if (clip == 2)
            return curve == 6 ? 1.0f : 0.0f;
        return curve == 1 ? 0.9f + 0.05f * std::sin(6.0f * t)
                          : (curve == 2 ? (clip == 1 ? 1.4f : 0.2f) * t : (curve == 6 ? 1.0f : 0.0f));
    }
    if (curve < 21)
    {
        const int lane = (curve - 7) % 7;
        const float side = curve < 14 ? -1.0f : 1.0f;
        const float lanes[7] = {0.1f * side, -0.85f, 0.2f * side * std::sin(3.0f * t), 0.0f, 0.0f, 0.0f, 1.0f};
        return lanes[lane];
    }
    return 0.3f * std::sin(3.0f * t + float(curve) + 1.3f * float(clip));
}

// A node of the human reference figure (the kinetra tests' numpy file): its parent, human bone
// (-1 for none), name and local pose.
struct FigureNode
{
    int parent = -1, bone = -1;
    std::string name;
    Vector3f position;
    Quaternionf rotation;
};

// The figure's nodes, none when the file does not hold them all.
std::vector<FigureNode> ReadHumanFigure()
{
    std::ifstream file(KORVA_HUMAN_FIGURE);
    std::vector<FigureNode> nodes;
    std::vector<std::vector<float>> locals;
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream fields(line);
        std::string keyword;
        fields >> keyword;
        FigureNode node;
        int index = 0;
        float v = 0.0f;
        if (keyword == "node")
        {
            fields >> index >> node.parent >> node.bone;
            for (int k = 0; k < 7; ++k)
                fields >> v;
            fields >> node.name;
            if (node.parent >= int(nodes.size()))
                return {};
            nodes.push_back(node);
        }
        else if (keyword == "local")
        {
            fields >> index;
            locals.emplace_back();
            while (fields >> v)
                locals.back().push_back(v);
        }
    }
    if (nodes.empty() || locals.size() != nodes.size())
        return {};
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        const std::vector<float>& l = locals[i];
        if (l.size() < 7)
            return {};
        nodes[i].position = Vector3f(l[0], l[1], l[2]);
        nodes[i].rotation = Quaternionf(l[3], l[4], l[5], l[6]);
    }
    return nodes;
}

// The figure as game objects, its first node under parent (or at the top).
std::vector<GameObject*> MakeFigureObjects(const std::vector<FigureNode>& nodes, Transform* parent)
{
    std::vector<GameObject*> objects;
    for (const FigureNode& node : nodes)
    {
        GameObject& object = CreateGameObject(node.name.c_str(), {"Transform"});
        Transform* above = node.parent >= 0 ? objects[std::size_t(node.parent)]->GetTransformPtr() : parent;
        if (above != nullptr)
            object.GetTransformPtr()->SetParent(above, 0);
        object.GetTransformPtr()->SetLocalPosition(node.position);
        object.GetTransformPtr()->SetLocalRotation(node.rotation);
        objects.push_back(&object);
    }
    return objects;
}

// The figure as game objects (root receives its first node), built into a human avatar.
Avatar* MakeHumanAvatar(GameObject*& root)
{
    const std::vector<FigureNode> nodes = ReadHumanFigure();
    if (nodes.empty())
        return nullptr;
    HumanDescription description;
    for (const FigureNode& node : nodes)
    {
        if (node.bone >= 0)
            description.m_Human.push_back({node.name, kinetra::HumanBoneName(node.bone), {}});
        description.m_Skeleton.push_back({node.name, node.position, node.rotation, Vector3f(1, 1, 1), 0});
    }
    root = MakeFigureObjects(nodes, nullptr)[0];
    Avatar* avatar = static_cast<Avatar*>(Object::CreateInstanceOfClass(Avatar::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    avatar->ResetToDefaults();
    avatar->SetName("Figure");
    std::string error;
    AvatarBuilder::BuildAvatar(error, *avatar, *root, description, AvatarBuilder::kHuman,
                               AvatarBuilder::kKeepTransformList | AvatarBuilder::kFilterBySkeletonBones);
    if (!error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        DestroyObjectImmediate(avatar);
        return nullptr;
    }
    return avatar;
}

struct HumanClipState
{
    kinetra::ClipMemory* memory = nullptr;
    std::vector<float> floats = std::vector<float>(kHumanCurves, 0.0f);
    kinetra::ValueArray values;
    kinetra::ClipOutput output;
};

struct HumanRig
{
    HumanClipState clips[kHumanClips];
    kinetra::AvatarMemory* memory = nullptr;
    kinetra::HumanPose blended, layer, pose;
    kinetra::SkeletonPose* poses[5] = {};  // human local, global, scratch, copy; avatar output
    std::vector<std::uint32_t> flags;
};

// What every rig reads in a frame; each rig writes only its own records.
struct HumanScene
{
    const kinetra::AvatarConstant* constant = nullptr;
    kinetra::ClipMuscleConstant clips[kHumanClips];
    std::vector<std::unique_ptr<HumanRig>> rigs;
    float previous = 0.0f, time = 0.0f;
    bool firstFrame = true;
};

// One rig's frame: the three clips, the tree and the additive layer in muscle space, retargeting,
// foot goals, look-at, the IK pass and the write-back into the avatar pose.
void PoseHumanRig(const HumanScene& scene, int r)
{
    HumanRig& rig = *scene.rigs[std::size_t(r)];
    const kinetra::AvatarConstant& constant = *scene.constant;
    const kinetra::Human& human = *constant.m_Human;
    const float length = scene.clips[0].m_StopTime;
    for (int k = 0; k < kHumanClips; ++k)
    {
        kinetra::ClipInput input;
        input.m_PreviousTime = scene.previous / length + 0.01f * float(r);
        input.m_Time = scene.time / length + 0.01f * float(r);
        kinetra::EvaluateClip(scene.clips[k], input, rig.clips[k].output, *rig.clips[k].memory);
    }
    kinetra::WeightHumanPose(rig.blended, rig.clips[0].output.m_HumanPose, 1.0f - kSpeed);
    kinetra::WeightHumanPose(rig.layer, rig.clips[1].output.m_HumanPose, kSpeed);
    kinetra::AddHumanPose(rig.blended, rig.blended, rig.layer);
    kinetra::WeightHumanPose(rig.layer, rig.clips[2].output.m_HumanPose, kHumanAdditiveWeight);
    kinetra::AddHumanPose(rig.blended, rig.blended, rig.layer);
    kinetra::PoseHumanSkeleton(human, rig.blended, nullptr, rig.memory->m_AvatarX, rig.pose, *rig.poses[0], *rig.poses[1]);
    kinetra::FootGoalInput feet;
    feet.m_DeltaTime = kDeltaTime;
    feet.m_StabilizeFeet = true;
    feet.m_FirstEval = scene.firstFrame;
    feet.m_Scale = human.m_Scale;
    feet.m_FeetSpacing = human.m_FeetSpacing;
    kinetra::UpdateFootGoal(true, feet, rig.memory->m_LeftFootX, rig.pose.m_GoalArray[0]);
    kinetra::UpdateFootGoal(false, feet, rig.memory->m_RightFootX, rig.pose.m_GoalArray[1]);
    rig.pose.m_LookAtPosition = {1.0f, 1.6f, 2.0f, 0.0f};
    rig.pose.m_LookAtWeight = {1.0f, 0.5f, 1.0f, 0.0f};
    kinetra::RunBodyIKPass(constant, rig.pose, *rig.memory, true, *rig.poses[0], *rig.poses[1], *rig.poses[2]);
    kinetra::HumanPoseToAvatarSkeleton(constant, rig.memory->m_AvatarX, *constant.m_SkeletonPose, *rig.poses[4],
                                       rig.flags.data(), *rig.poses[0], *rig.poses[3], *rig.poses[2]);
}

struct HumanRun
{
    const HumanScene* scene;
    int begin, end;
};

int PoseHumanRun(void* userData)
{
    const HumanRun& run = *static_cast<const HumanRun*>(userData);
    for (int r = run.begin; r < run.end; ++r)
        PoseHumanRig(*run.scene, r);
    return 0;
}

// Every rig's frame in runs of at least 8, one job each, no more runs than threads, as the
// Animator splits its passes; on this thread alone without workers.
void PoseHumanRigs(const HumanScene& scene)
{
    const int rigs = int(scene.rigs.size());
    const int workers = IsJobSchedulerCreated() ? GetJobScheduler().GetWorkerThreadCount() : 0;
    const int count = std::max(1, std::min(workers + 1, rigs / 8));
    std::vector<HumanRun> runs;
    for (int k = 0; k < count; ++k)
        runs.push_back({&scene, rigs * k / count, rigs * (k + 1) / count});
    const int group = count > 1 ? GetJobScheduler().BeginGroup(count) : -1;
    if (group < 0)
    {
        for (HumanRun& run : runs)
            PoseHumanRun(&run);
        return;
    }
    for (HumanRun& run : runs)
        if (!GetJobScheduler().SubmitJob(group, &PoseHumanRun, &run, nullptr))
            PoseHumanRun(&run);
    GetJobScheduler().WaitForGroup(group);
}

// A body bone's local rotation from the clip's muscles at sample position (frame f, fraction u):
// angles by the limits, about the joint frame's axes in the order x, y, z.
kinetra::math::float4 MuscleRotation(const kinetra::Axes& axes, const float* frames, int bone, float u)
{
    kinetra::math::float4 q = kinetra::math::QuatIdentity();
    for (int axis = 0; axis < 3; ++axis)
    {
        const int m = kinetra::HumanMuscleFromBone(bone, axis);
        if (m < 0 || m >= kinetra::kBodyMuscleCount)
            continue;
        const float* a = frames + 21 + m;
        const float value = a[0] + u * (a[kHumanCurves] - a[0]);
        const float half = 0.5f * value * axes.m_Limit.m_Max[axis];
        kinetra::math::float4 turn{0.0f, 0.0f, 0.0f, std::cos(half)};
        turn[axis] = std::sin(half);
        q = kinetra::math::QuatMul(q, turn);
    }
    return kinetra::math::QuatNormalize(
        kinetra::math::QuatMul(kinetra::math::QuatMul(axes.m_PreQ, q), kinetra::math::QuatConj(axes.m_PostQ)));
}

struct HumanFigures
{
    double allWorkers = 0.0, noWorkers = 0.0, plain = 0.0;
};

// The humanoid samples' body muscles as a clip the Animator binds: each muscle's curve by its name.
AnimationClip* MakeHumanMuscleClip(const char* name, int clip)
{
    std::vector<kinetra::ValueConstant> bindings;
    for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = kinetra::ValueIDFromName(kinetra::HumanMuscleName(m));
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(m);
        bindings.push_back(binding);
    }
    std::unique_ptr<ClipMuscleConstant> data =
        MakeDenseClipData(bindings, [clip](int m, int frame) { return HumanSample(clip, 21 + m, frame); });
    for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
        data->m_IndexArray[kinetra::kHumanBodyMuscleSlot + m] = SInt32(m);
    return NewCompiledClip(name, std::move(data));
}

// The library passes' frame as a controller: the 1D tree with foot IK on the base layer, the
// third clip as an additive layer at half weight (its IK pass off: one "OnAnimatorIK" a frame).
const char* kHumanGraph = R"({
  "parameters": [ { "name": "Speed", "type": "float", "default": 0.4 } ],
  "clips": [ { "name": "HumanIdle", "duration": 2 }, { "name": "HumanWalk", "duration": 2 }, { "name": "HumanLayer", "duration": 2 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 },
              { "name": "Additive", "stateMachine": 1, "weight": 0.5, "blending": "additive", "ikPass": false } ],
  "stateMachines": [
    { "states": [ { "name": "Move", "loop": true, "ikOnFeet": true, "motion": { "blend1d": { "parameter": "Speed", "children": [
        { "threshold": 0, "motion": { "clip": "HumanIdle" } }, { "threshold": 1, "motion": { "clip": "HumanWalk" } } ] } } } ] },
    { "states": [ { "name": "Layer", "loop": true, "ikOnFeet": false, "motion": { "clip": "HumanLayer" } } ] } ] })";

// Microseconds per frame of 100 humanoid Animators on the figure (the avatar built once), each
// with a script looking at a point in "OnAnimatorIK", both passes, with every worker and with
// none; zero when a rig did not bind as a human.
void RunHumanAnimators(double& allWorkers, double& noWorkers)
{
    allWorkers = noWorkers = 0.0;
    const std::vector<FigureNode> nodes = ReadHumanFigure();
    GameObject* figure = nullptr;
    Avatar* avatar = MakeHumanAvatar(figure);
    std::vector<AnimationClip*> clips = {MakeHumanMuscleClip("HumanIdle", 0), MakeHumanMuscleClip("HumanWalk", 1),
                                         MakeHumanMuscleClip("HumanLayer", 2)};
    AnimatorController* controller = avatar != nullptr ? MakeController(clips, kHumanGraph) : nullptr;
    MonoScript* script = static_cast<MonoScript*>(Object::CreateInstanceOfClass(MonoScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    script->Init("HumanLookAt", "", kAnimatorBenchScripts);
    script->SetName("HumanLookAt");
    script->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<GameObject*> stages;
    std::vector<Animator*> animators;
    Transform* head = nullptr;  // the first rig's, to see that the passes turn the bones
    bool human = controller != nullptr;
    for (int r = 0; human && r < kRigs; ++r)
    {
        GameObject& stage = CreateGameObject("HumanRig", {"Transform"});
        stage.GetTransformPtr()->SetLocalPosition(Vector3f(2.0f * float(r % 10), 0.0f, 2.0f * float(r / 10)));
        const std::vector<GameObject*> objects = MakeFigureObjects(nodes, stage.GetTransformPtr());
        for (std::size_t i = 0; i < nodes.size() && r == 0; ++i)
            if (nodes[i].bone >= 0 && std::string(kinetra::HumanBoneName(nodes[i].bone)) == "Head")
                head = objects[i]->GetTransformPtr();
        Animator* animator = static_cast<Animator*>(AddComponentUnchecked(stage, Animator::kClassID, nullptr));
        animator->SetCullingMode(kAnimatorAlwaysAnimate);
        animator->SetAvatar(avatar);
        animator->SetRuntimeAnimatorController(controller);
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(stage, MonoBehaviour::kClassID, nullptr));
        behaviour->SetScript(script->GetInstanceID());
        stages.push_back(&stage);
        animators.push_back(animator);
        human = animator->IsBound() && animator->IsHuman();
    }
    if (human)
    {
        auto run = [&] {
            for (int frame = 0; frame < kFrames; ++frame)
                Animator::UpdateAnimators(animators.data(), animators.size(), kDeltaTime, true, true);
        };
        const Quaternionf before = head != nullptr ? head->GetLocalRotation() : Quaternionf();
        allWorkers = BestSeconds(3, run) * 1e6 / kFrames;
        if (IsJobSchedulerCreated())
            DestroyJobScheduler();
        CreateJobScheduler(0);
        noWorkers = BestSeconds(3, run) * 1e6 / kFrames;
        const Quaternionf after = head != nullptr ? head->GetLocalRotation() : Quaternionf();
        if (head == nullptr || std::fabs(after.x - before.x) + std::fabs(after.y - before.y) + std::fabs(after.z - before.z) < 1e-4f)
        {
            std::fprintf(stderr, "the humanoid Animators did not turn the Head\n");
            allWorkers = noWorkers = 0.0;
        }
        DestroyJobScheduler();
        CreateJobScheduler();
    }
    else
        std::fprintf(stderr, "a humanoid Animator did not bind as a human\n");
    for (GameObject* stage : stages)
        DestroyObjectImmediate(stage);
    if (controller != nullptr)
        DestroyObjectImmediate(controller);
    for (AnimationClip* clip : clips)
        DestroyObjectImmediate(clip);
    DestroyObjectImmediate(script);
    if (figure != nullptr)
        DestroyObjectImmediate(figure);
    if (avatar != nullptr)
        DestroyObjectImmediate(avatar);
}

// For the Godot 3 peer: the human skeleton's nodes (parent, rest translation and rotation), the
// node of each body bone, and each clip's keys of every body bone's local rotation relative to its rest, as the plain loop
// turns the muscles into them. False when the file cannot be written.
bool WriteHumanPeerPoses(const std::string& path, const kinetra::Human& human, const std::vector<float>* samples)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    const kinetra::Skeleton& skeleton = *human.m_Skeleton;
    const kinetra::SkeletonPose& rest = *human.m_SkeletonPose;
    for (std::uint32_t node = 0; node < skeleton.m_Count; ++node)
    {
        const kinetra::math::xform& x = rest.m_X[node];
        std::fprintf(file, "node %u %d %.7g %.7g %.7g %.7g %.7g %.7g %.7g\n", node, skeleton.m_Node[node].m_ParentId, x.t[0],
                     x.t[1], x.t[2], x.q[0], x.q[1], x.q[2], x.q[3]);
    }
    for (int bone = 0; bone <= kinetra::kLastBodyBone; ++bone)
        std::fprintf(file, "bone %d %s %d\n", bone, kinetra::HumanBoneName(bone), human.m_HumanBoneIndex[bone]);
    std::fprintf(file, "clips %d frames %d rate %g weights %g %g\n", kHumanClips, kClipFrames, double(kSampleRate),
                 double(kSpeed), double(kHumanAdditiveWeight));
    for (int k = 0; k < kHumanClips; ++k)
        for (int f = 0; f < kClipFrames; ++f)
            for (int bone = 1; bone <= kinetra::kLastBodyBone; ++bone)
            {
                const std::int32_t node = human.m_HumanBoneIndex[bone];
                if (node < 0)
                    continue;
                const kinetra::Axes& axes = skeleton.m_AxesArray[skeleton.m_Node[node].m_AxesId];
                // The last frame has no next one to move towards.
                const int at = std::min(f, kClipFrames - 2);
                const float u = f == kClipFrames - 1 ? 1.0f : 0.0f;
                const kinetra::math::float4 q = kinetra::math::QuatMul(
                    kinetra::math::QuatConj(rest.m_X[node].q),
                    MuscleRotation(axes, &samples[k][std::size_t(at) * kHumanCurves], bone, u));
                std::fprintf(file, "key %d %d %d %.7g %.7g %.7g %.7g\n", k, f, node, q[0], q[1], q[2], q[3]);
            }
    return std::fclose(file) == 0;
}

// Microseconds per frame of the library passes with every worker and with none, and of the plain
// loop; the keys for the Godot peer go to peerPoses.
HumanFigures RunHumanoid(const std::string& peerPoses)
{
    HumanFigures figures;
    GameObject* figure = nullptr;
    Avatar* avatar = MakeHumanAvatar(figure);
    if (avatar == nullptr)
        return figures;
    HumanScene scene;
    scene.constant = avatar->GetAsset();
    const kinetra::AvatarConstant& constant = *scene.constant;
    const kinetra::Human& human = *constant.m_Human;
    const kinetra::Skeleton& humanSkeleton = *human.m_Skeleton;
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);

    std::vector<float> samples[kHumanClips];
    kinetra::Clip clips[kHumanClips];
    for (int k = 0; k < kHumanClips; ++k)
    {
        for (int f = 0; f < kClipFrames; ++f)
            for (int c = 0; c < kHumanCurves; ++c)
                samples[k].push_back(HumanSample(k, c, f));
        clips[k].m_DenseClip = {kClipFrames, kHumanCurves, kSampleRate, 0.0f, std::uint32_t(samples[k].size()), samples[k].data()};
        kinetra::ClipMuscleConstant& muscle = scene.clips[k];
        muscle.m_Clip = &clips[k];
        muscle.m_StopTime = float(kClipFrames - 1) / kSampleRate;
        muscle.m_LoopBlend = true;
        for (int c = 0; c < 21; ++c)
            muscle.m_IndexArray[kinetra::kHumanRootSlot + c] = c;
        for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
            muscle.m_IndexArray[kinetra::kHumanBodyMuscleSlot + m] = 21 + m;
    }
    if (!WriteHumanPeerPoses(peerPoses, human, samples))
        std::fprintf(stderr, "could not write %s for the Godot peer\n", peerPoses.c_str());

    const std::uint32_t humanCount = humanSkeleton.m_Count, avatarCount = constant.m_Skeleton->m_Count;
    for (int r = 0; r < kRigs; ++r)
    {
        auto rig = std::make_unique<HumanRig>();
        for (int k = 0; k < kHumanClips; ++k)
        {
            HumanClipState& state = rig->clips[k];
            state.memory = kinetra::CreateClipMemory(clips[k], allocator);
            state.values.m_FloatCount = kHumanCurves;
            state.values.m_FloatValues.Set(state.floats.data());
            state.output.m_Values = &state.values;
        }
        rig->memory = kinetra::CreateAvatarMemory(allocator);
        for (int k = 0; k < 5; ++k)
            rig->poses[k] = kinetra::CreateSkeletonPose(k < 4 ? humanCount : avatarCount, allocator);
        rig->flags.assign(avatarCount, 0u);
        scene.rigs.push_back(std::move(rig));
    }

    auto runFrames = [&] {
        for (int frame = 0; frame < kFrames; ++frame)
        {
            scene.previous = scene.time;
            scene.time += kDeltaTime;
            PoseHumanRigs(scene);
            scene.firstFrame = false;
        }
    };
    figures.allWorkers = BestSeconds(3, runFrames) * 1e6 / kFrames;
    if (IsJobSchedulerCreated())
        DestroyJobScheduler();
    CreateJobScheduler(0);
    figures.noWorkers = BestSeconds(3, runFrames) * 1e6 / kFrames;
    DestroyJobScheduler();
    CreateJobScheduler();

    // The same three clips' muscles sampled, weighted as the tree and the layer weigh them, turned
    // into each body bone's rotation and the global pose.
    const float length = scene.clips[0].m_StopTime;
    std::vector<float> blended(kHumanCurves * 2);
    float time = 0.0f;
    figures.plain = BestSeconds(3, [&] {
                        for (int frame = 0; frame < kFrames; ++frame)
                        {
                            time += kDeltaTime;
                            for (int r = 0; r < kRigs; ++r)
                            {
                                kinetra::SkeletonPose& local = *scene.rigs[std::size_t(r)]->poses[0];
                                kinetra::CopySkeletonPose(*human.m_SkeletonPose, local);
                                const float at = std::fmod(time + 0.01f * float(r) * length, length) * kSampleRate;
                                const int f = std::min(int(at), kClipFrames - 2);
                                const float u = at - float(f);
                                // This frame's and the next frame's muscles, blended.
                                for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
                                    for (int next = 0; next < 2; ++next)
                                    {
                                        const std::size_t i = std::size_t(f + next) * kHumanCurves + 21 + std::size_t(m);
                                        blended[std::size_t(next) * kHumanCurves + 21 + std::size_t(m)] =
                                            (1.0f - kSpeed) * samples[0][i] + kSpeed * samples[1][i] +
                                            kHumanAdditiveWeight * samples[2][i];
                                    }
                                for (int bone = 1; bone <= kinetra::kLastBodyBone; ++bone)
                                {
                                    const std::int32_t node = human.m_HumanBoneIndex[bone];
                                    if (node < 0)
                                        continue;
                                    const kinetra::Axes& axes = humanSkeleton.m_AxesArray[humanSkeleton.m_Node[node].m_AxesId];
                                    local.m_X[node].q = MuscleRotation(axes, blended.data(), bone, u);
                                }
                                kinetra::LocalPoseToGlobal(humanSkeleton, local, *scene.rigs[std::size_t(r)]->poses[1]);
                            }
                        }
                    }) *
                    1e6 / kFrames;

    for (auto& rig : scene.rigs)
    {
        for (HumanClipState& state : rig->clips)
            kinetra::DestroyClipMemory(state.memory, allocator);
        kinetra::DestroyAvatarMemory(rig->memory, allocator);
        for (kinetra::SkeletonPose* p : rig->poses)
            kinetra::DestroySkeletonPose(p, allocator);
    }
    DestroyObjectImmediate(figure);
    DestroyObjectImmediate(avatar);
    return figures;
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    if (!StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}, {KORVA_ANIMATOR_BENCH_ASSEMBLY, kAnimatorBenchScripts}},
                                dataFolder))
    {
        if (!dataFolder.empty())
            DeleteRecursive(dataFolder);
        return 1;
    }
    std::vector<AnimationClip*> clips = {MakeClip("Idle", 0), MakeClip("Walk", 1), MakeClip("Wave", 2)};
    Avatar* avatar = MakeAvatar();
    AnimatorController* controller = MakeController(clips);
    if (controller == nullptr)
    {
        DeleteRecursive(dataFolder);
        return 1;
    }
    Rigs rigs = MakeRigs(avatar, controller);
    for (Animator* animator : rigs.animators)
        if (!animator->IsBound())
        {
            std::fprintf(stderr, "an animator did not bind\n");
            DeleteRecursive(dataFolder);
            return 1;
        }

    auto runAnimators = [&] {
        for (int frame = 0; frame < kFrames; ++frame)
            Animator::UpdateAnimators(rigs.animators.data(), rigs.animators.size(), kDeltaTime, true, true);
    };
    const double withWorkers = BestSeconds(3, runAnimators) * 1e6 / kFrames;
    if (IsJobSchedulerCreated())
        DestroyJobScheduler();
    CreateJobScheduler(0);
    const double noWorkers = BestSeconds(3, runAnimators) * 1e6 / kFrames;
    DestroyJobScheduler();
    CreateJobScheduler();

    // The same three clips sampled and weighted per bone (0.6 Idle + 0.4 Walk, then half of Wave
    // over it), written into the same transforms.
    float t = 0.0f;
    const double plain = BestSeconds(3, [&] {
                             for (int frame = 0; frame < kFrames; ++frame)
                             {
                                 t += kDeltaTime;
                                 for (int r = 0; r < kRigs; ++r)
                                     for (int i = 1; i < kNodes; ++i)
                                     {
                                         float value[2];
                                         for (int k = 0; k < 2; ++k)
                                         {
                                             const int c = 2 * (i - 1) + k;
                                             const float base = (1.0f - kSpeed) * Dense(0, c, t) + kSpeed * Dense(1, c, t);
                                             value[k] = base + 0.5f * (Dense(2, c, t) - base);
                                         }
                                         Transform* bone = rigs.bones[r][i - 1];
                                         bone->SetLocalPosition(Vector3f(value[0], 0.0f, 0.0f));
                                         bone->SetLocalScale(Vector3f(1.0f, value[1], 1.0f));
                                     }
                             }
                         }) *
                         1e6 / kFrames;
    const double godot = RunGodotPeer(KORVA_GODOT_PEER_DIR, 60, false, "usec_per_frame");

    std::printf("%d animators of %d nodes, two layers and a 1D tree, both passes:\n", kRigs, kNodes);
    std::printf("  all workers: %.1f us per frame\n", withWorkers);
    std::printf("  no workers:  %.1f us per frame\n", noWorkers);
    std::printf("plain loop sampling the same dense clips: %.1f us per frame\n", plain);
    std::printf("ratio all workers / plain loop: %.2f\n", plain > 0.0 ? withWorkers / plain : 0.0);
    std::printf("ratio no workers / plain loop:  %.2f\n", plain > 0.0 ? noWorkers / plain : 0.0);
    if (godot > 0.0)
    {
        std::printf("Godot 3, %d AnimationTree rigs: %.1f us per frame\n", kRigs, godot);
        std::printf("ratio all workers / Godot 3: %.2f\n", withWorkers / godot);
        std::printf("ratio no workers / Godot 3:  %.2f\n", noWorkers / godot);
    }
    else
        std::printf("Godot 3 peer did not run (godot3-server missing)\n");

    const std::string peerPoses = dataFolder + "/humanoid-poses.txt";
    const HumanFigures human = RunHumanoid(peerPoses);
    if (human.allWorkers > 0.0)
    {
        // The peer reads the same keys; its frames less those of its empty scene.
        setenv("KORVA_HUMANOID_POSES", peerPoses.c_str(), 1);
        const double godotFull = RunGodotPeer(KORVA_GODOT_HUMAN_PEER_DIR, 60, false, "usec_per_frame");
        const double godotEmpty = RunGodotPeer(KORVA_GODOT_HUMAN_PEER_DIR, 60, true, "usec_per_frame");
        std::printf("%d humanoid rigs (three muscle clips: a 1D tree and an additive layer; retarget, foot IK, look-at, "
                    "write-back):\n", kRigs);
        std::printf("  all workers: %.1f us per frame\n", human.allWorkers);
        std::printf("  no workers:  %.1f us per frame\n", human.noWorkers);
        double animatorsAll = 0.0, animatorsNone = 0.0;
        RunHumanAnimators(animatorsAll, animatorsNone);
        if (animatorsAll > 0.0)
        {
            std::printf("%d humanoid Animators, the same clips as a 1D tree with foot IK and an additive layer, a look-at "
                        "script in OnAnimatorIK, both passes:\n", kRigs);
            std::printf("  all workers: %.1f us per frame\n", animatorsAll);
            std::printf("  no workers:  %.1f us per frame\n", animatorsNone);
        }
        std::printf("plain loop turning the same muscles into global poses: %.1f us per frame\n", human.plain);
        std::printf("ratio humanoid all workers / plain loop: %.2f\n", human.plain > 0.0 ? human.allWorkers / human.plain : 0.0);
        std::printf("ratio humanoid no workers / plain loop:  %.2f\n", human.plain > 0.0 ? human.noWorkers / human.plain : 0.0);
        if (animatorsAll > 0.0 && human.plain > 0.0)
        {
            std::printf("ratio humanoid Animators all workers / plain loop: %.2f\n", animatorsAll / human.plain);
            std::printf("ratio humanoid Animators no workers / plain loop:  %.2f\n", animatorsNone / human.plain);
        }
        if (godotFull > 0.0 && godotEmpty >= 0.0 && godotFull > godotEmpty)
        {
            const double godot = godotFull - godotEmpty;
            std::printf("Godot 3, %d skeletons of the same bones (AnimationTree blend and add, two foot IK and a spine-to-head "
                        "IK each): %.1f us per frame (%.1f less its empty scene's %.1f)\n",
                        kRigs, godot, godotFull, godotEmpty);
            std::printf("ratio humanoid all workers / Godot 3: %.2f\n", human.allWorkers / godot);
            std::printf("ratio humanoid no workers / Godot 3:  %.2f\n", human.noWorkers / godot);
            if (animatorsAll > 0.0)
            {
                std::printf("ratio humanoid Animators all workers / Godot 3: %.2f\n", animatorsAll / godot);
                std::printf("ratio humanoid Animators no workers / Godot 3:  %.2f\n", animatorsNone / godot);
            }
        }
        else
            std::printf("Godot 3 humanoid peer did not run (godot3-server missing or the poses file unread)\n");
    }
    else
        std::printf("the humanoid figure did not build\n");
    for (GameObject* root : rigs.roots)
        DestroyObjectImmediate(root);
    DestroyObjectImmediate(controller);
    DestroyObjectImmediate(avatar);
    for (AnimationClip* clip : clips)
        DestroyObjectImmediate(clip);
    DeleteRecursive(dataFolder);
    return 0;
}
