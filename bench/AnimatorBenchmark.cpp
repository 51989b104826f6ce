// 100 generic characters of 30 nodes, each an Animator playing two layers (a 1D tree of two clips
// on the base layer, a third clip overriding at half weight), both passes per frame, with every
// worker and with none; against a plain loop sampling the same dense clips with the same weights
// into the same transforms, and against Godot 3 playing 100 such rigs through an AnimationTree
// (bench/peers/godot-animator). Prints microseconds per frame and the ratios.
// The humanoid half: 100 rigs of the human reference figure (built into a human avatar), each
// frame a looping muscle clip evaluated, retargeted onto the human skeleton, both feet made IK
// goals, a look-at, the IK pass and the write-back into the avatar pose; against a plain loop
// turning the same sampled muscles into the same bones' rotations and global poses.
#include <cmath>
#include <cstdio>
#include <fstream>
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
#include "Runtime/Scene/Transform.h"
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

AnimationClip* MakeClip(const char* name, int phase)
{
    auto data = std::make_unique<ClipMuscleConstant>();
    DenseClip& dense = data->m_Clip->m_DenseClip;
    const int curves = 2 * (kNodes - 1);
    dense.m_FrameCount = kClipFrames;
    dense.m_CurveCount = UInt32(curves);
    dense.m_SampleRate = kSampleRate;
    dense.m_BeginTime = 0.0f;
    for (int frame = 0; frame < kClipFrames; ++frame)
        for (int c = 0; c < curves; ++c)
            dense.m_SampleArray.push_back(Sample(phase, c, frame));
    for (int c = 0; c < curves; ++c)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = kinetra::ValueIDFromName(BoneName(c / 2 + 1).c_str());
        binding.m_TypeID = kinetra::ValueIDFromName(c % 2 == 0 ? "PositionX" : "ScaleY");
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(c);
        data->m_Clip->m_Binding->m_ValueArray.push_back(binding);
    }
    data->m_StartTime = 0.0f;
    data->m_StopTime = float(kClipFrames - 1) / kSampleRate;
    AnimationClip* clip = NewAsset<AnimationClip>(name);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    clip->SetCompiledClipData(std::move(data));
    return clip;
}

const char* kGraph = R"({
  "parameters": [ { "name": "Speed", "type": "float", "default": 0.4 } ],
  "clips": [ { "name": "Idle", "duration": 2 }, { "name": "Walk", "duration": 2 }, { "name": "Wave", "duration": 2 } ],
  "layers": [ { "name": "Base", "stateMachine": 0, "weight": 1 }, { "name": "Upper", "stateMachine": 1, "weight": 0.5 } ],
  "stateMachines": [
    { "states": [ { "name": "Move", "loop": true, "motion": { "blend1d": { "parameter": "Speed", "children": [
        { "threshold": 0, "motion": { "clip": "Idle" } }, { "threshold": 1, "motion": { "clip": "Walk" } } ] } } } ] },
    { "states": [ { "name": "Wave", "loop": true, "motion": { "clip": "Wave" } } ] } ] })";

AnimatorController* MakeController(const std::vector<AnimationClip*>& clips)
{
    CompiledController compiled;
    std::string error;
    if (!CompileAnimatorController(nlohmann::json::parse(kGraph), compiled, error))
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

float HumanSample(int curve, int frame)
{
    const float t = float(frame) / kSampleRate;
    if (curve < 7)
        return curve == 1 ? 0.9f + 0.05f * std::sin(6.0f * t) : (curve == 2 ? 1.4f * t : (curve == 6 ? 1.0f : 0.0f));
    if (curve < 21)
    {
        const int lane = (curve - 7) % 7;
        const float side = curve < 14 ? -1.0f : 1.0f;
        const float lanes[7] = {0.1f * side, -0.85f, 0.2f * side * std::sin(3.0f * t), 0.0f, 0.0f, 0.0f, 1.0f};
        return lanes[lane];
    }
    return 0.3f * std::sin(3.0f * t + float(curve));
}

// The human reference figure (the kinetra tests' numpy file) as game objects, built into a human avatar.
Avatar* MakeHumanAvatar(GameObject*& root)
{
    std::ifstream file(KORVA_HUMAN_FIGURE);
    struct Node
    {
        int parent = -1, bone = -1;
        std::string name;
    };
    std::vector<Node> nodes;
    std::vector<std::vector<float>> locals;
    for (std::string line; std::getline(file, line);)
    {
        std::istringstream fields(line);
        std::string keyword;
        fields >> keyword;
        Node node;
        int index = 0;
        float v = 0.0f;
        if (keyword == "node")
        {
            fields >> index >> node.parent >> node.bone;
            for (int k = 0; k < 7; ++k)
                fields >> v;
            fields >> node.name;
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
        return nullptr;
    HumanDescription description;
    std::vector<GameObject*> objects;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        GameObject& object = CreateGameObject(nodes[i].name.c_str(), {"Transform"});
        if (nodes[i].parent >= 0)
            object.GetTransformPtr()->SetParent(objects[nodes[i].parent]->GetTransformPtr(), 0);
        const std::vector<float>& l = locals[i];
        object.GetTransformPtr()->SetLocalPosition(Vector3f(l[0], l[1], l[2]));
        object.GetTransformPtr()->SetLocalRotation(Quaternionf(l[3], l[4], l[5], l[6]));
        objects.push_back(&object);
        if (nodes[i].bone >= 0)
            description.m_Human.push_back({nodes[i].name, kinetra::HumanBoneName(nodes[i].bone), {}});
        description.m_Skeleton.push_back({nodes[i].name, Vector3f(l[0], l[1], l[2]), Quaternionf(l[3], l[4], l[5], l[6]),
                                          Vector3f(1, 1, 1), 0});
    }
    root = objects[0];
    Avatar* avatar = static_cast<Avatar*>(Object::CreateInstanceOfClass(Avatar::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    avatar->ResetToDefaults();
    avatar->SetName("Figure");
    std::string error;
    AvatarBuilder::BuildAvatar(error, *avatar, *root, description, AvatarBuilder::kHuman,
                               AvatarBuilder::kKeepTransformList | AvatarBuilder::kFilterBySkeletonBones);
    if (!error.empty())
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return avatar;
}

struct HumanRig
{
    kinetra::ClipMemory* clipMemory = nullptr;
    kinetra::AvatarMemory* memory = nullptr;
    std::vector<float> floats = std::vector<float>(kHumanCurves, 0.0f);
    kinetra::ValueArray values;
    kinetra::ClipOutput output;
    kinetra::HumanPose pose;
    kinetra::SkeletonPose* poses[5] = {};  // human local, global, scratch, copy; avatar output
    std::vector<std::uint32_t> flags;
};

// Microseconds per frame of the library pass, and of the plain loop.
void RunHumanoid(double& pass, double& plain)
{
    pass = plain = 0.0;
    GameObject* figure = nullptr;
    Avatar* avatar = MakeHumanAvatar(figure);
    if (avatar == nullptr)
        return;
    const kinetra::AvatarConstant& constant = *avatar->GetAsset();
    const kinetra::Human& human = *constant.m_Human;
    const kinetra::Skeleton& humanSkeleton = *human.m_Skeleton;
    kinetra::memory::KinetraAllocator allocator(kMemAnimation);

    std::vector<float> samples;
    for (int f = 0; f < kClipFrames; ++f)
        for (int c = 0; c < kHumanCurves; ++c)
            samples.push_back(HumanSample(c, f));
    kinetra::Clip clip;
    clip.m_DenseClip = {kClipFrames, kHumanCurves, kSampleRate, 0.0f, std::uint32_t(samples.size()), samples.data()};
    kinetra::ClipMuscleConstant muscle;
    muscle.m_Clip = &clip;
    muscle.m_StopTime = float(kClipFrames - 1) / kSampleRate;
    muscle.m_LoopBlend = true;
    for (int c = 0; c < 21; ++c)
        muscle.m_IndexArray[kinetra::kHumanRootSlot + c] = c;
    for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
        muscle.m_IndexArray[kinetra::kHumanBodyMuscleSlot + m] = 21 + m;

    std::vector<std::unique_ptr<HumanRig>> rigs;
    const std::uint32_t humanCount = humanSkeleton.m_Count, avatarCount = constant.m_Skeleton->m_Count;
    for (int r = 0; r < kRigs; ++r)
    {
        auto rig = std::make_unique<HumanRig>();
        rig->clipMemory = kinetra::CreateClipMemory(clip, allocator);
        rig->memory = kinetra::CreateAvatarMemory(allocator);
        rig->values.m_FloatCount = kHumanCurves;
        rig->values.m_FloatValues.Set(rig->floats.data());
        rig->output.m_Values = &rig->values;
        for (int k = 0; k < 5; ++k)
            rig->poses[k] = kinetra::CreateSkeletonPose(k < 4 ? humanCount : avatarCount, allocator);
        rig->flags.assign(avatarCount, 0u);
        rigs.push_back(std::move(rig));
    }

    float time = 0.0f;
    const float length = muscle.m_StopTime;
    pass = BestSeconds(3, [&] {
               for (int frame = 0; frame < kFrames; ++frame)
               {
                   const float previous = time;
                   time += kDeltaTime;
                   for (int r = 0; r < kRigs; ++r)
                   {
                       HumanRig& rig = *rigs[r];
                       kinetra::ClipInput input;
                       input.m_PreviousTime = previous / length + 0.01f * r;
                       input.m_Time = time / length + 0.01f * r;
                       kinetra::EvaluateClip(muscle, input, rig.output, *rig.clipMemory);
                       kinetra::PoseHumanSkeleton(human, rig.output.m_HumanPose, nullptr, rig.memory->m_AvatarX, rig.pose,
                                                  *rig.poses[0], *rig.poses[1]);
                       kinetra::FootGoalInput feet;
                       feet.m_DeltaTime = kDeltaTime;
                       feet.m_StabilizeFeet = true;
                       feet.m_FirstEval = frame == 0;
                       feet.m_Scale = human.m_Scale;
                       feet.m_FeetSpacing = human.m_FeetSpacing;
                       kinetra::UpdateFootGoal(true, feet, rig.memory->m_LeftFootX, rig.pose.m_GoalArray[0]);
                       kinetra::UpdateFootGoal(false, feet, rig.memory->m_RightFootX, rig.pose.m_GoalArray[1]);
                       rig.pose.m_LookAtPosition = {1.0f, 1.6f, 2.0f, 0.0f};
                       rig.pose.m_LookAtWeight = {1.0f, 0.5f, 1.0f, 0.0f};
                       kinetra::RunBodyIKPass(constant, rig.pose, *rig.memory, true, *rig.poses[0], *rig.poses[1],
                                              *rig.poses[2]);
                       kinetra::HumanPoseToAvatarSkeleton(constant, rig.memory->m_AvatarX, *constant.m_SkeletonPose,
                                                          *rig.poses[4], rig.flags.data(), *rig.poses[0], *rig.poses[3],
                                                          *rig.poses[2]);
                   }
               }
           }) *
           1e6 / kFrames;

    // The same muscles sampled and turned into each body bone's rotation about its joint frame
    // (angles by the limits, Euler order x, y, z), then the global pose.
    time = 0.0f;
    plain = BestSeconds(3, [&] {
                for (int frame = 0; frame < kFrames; ++frame)
                {
                    time += kDeltaTime;
                    for (int r = 0; r < kRigs; ++r)
                    {
                        kinetra::SkeletonPose& local = *rigs[r]->poses[0];
                        kinetra::CopySkeletonPose(*human.m_SkeletonPose, local);
                        const float at = std::fmod(time + 0.01f * r * length, length) * kSampleRate;
                        const int f = std::min(int(at), kClipFrames - 2);
                        const float u = at - float(f);
                        for (int bone = 1; bone <= kinetra::kLastBodyBone; ++bone)
                        {
                            const std::int32_t node = human.m_HumanBoneIndex[bone];
                            if (node < 0)
                                continue;
                            const kinetra::Axes& axes = humanSkeleton.m_AxesArray[humanSkeleton.m_Node[node].m_AxesId];
                            kinetra::math::float4 q = kinetra::math::QuatIdentity();
                            for (int axis = 0; axis < 3; ++axis)
                            {
                                const int m = kinetra::HumanMuscleFromBone(bone, axis);
                                if (m < 0 || m >= kinetra::kBodyMuscleCount)
                                    continue;
                                const float* a = &samples[std::size_t(f) * kHumanCurves + 21 + m];
                                const float value = a[0] + u * (a[kHumanCurves] - a[0]);
                                const float half = 0.5f * value * axes.m_Limit.m_Max[axis];
                                kinetra::math::float4 turn{0.0f, 0.0f, 0.0f, std::cos(half)};
                                turn[axis] = std::sin(half);
                                q = kinetra::math::QuatMul(q, turn);
                            }
                            local.m_X[node].q = kinetra::math::QuatNormalize(kinetra::math::QuatMul(
                                kinetra::math::QuatMul(axes.m_PreQ, q), kinetra::math::QuatConj(axes.m_PostQ)));
                        }
                        kinetra::LocalPoseToGlobal(humanSkeleton, local, *rigs[r]->poses[1]);
                    }
                }
            }) *
            1e6 / kFrames;

    for (auto& rig : rigs)
    {
        kinetra::DestroyClipMemory(rig->clipMemory, allocator);
        kinetra::DestroyAvatarMemory(rig->memory, allocator);
        for (kinetra::SkeletonPose* p : rig->poses)
            kinetra::DestroySkeletonPose(p, allocator);
    }
    DestroyObjectImmediate(figure);
    DestroyObjectImmediate(avatar);
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    if (!StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}}, dataFolder))
        return 1;
    std::vector<AnimationClip*> clips = {MakeClip("Idle", 0), MakeClip("Walk", 1), MakeClip("Wave", 2)};
    Avatar* avatar = MakeAvatar();
    AnimatorController* controller = MakeController(clips);
    if (controller == nullptr)
        return 1;
    Rigs rigs = MakeRigs(avatar, controller);
    for (Animator* animator : rigs.animators)
        if (!animator->IsBound())
        {
            std::fprintf(stderr, "an animator did not bind\n");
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

    double humanPass = 0.0, humanPlain = 0.0;
    RunHumanoid(humanPass, humanPlain);
    if (humanPass > 0.0)
    {
        std::printf("%d humanoid rigs (muscle clip, retarget, foot IK, look-at, write-back), one thread: %.1f us per frame\n",
                    kRigs, humanPass);
        std::printf("plain loop turning the same muscles into global poses: %.1f us per frame\n", humanPlain);
        std::printf("ratio humanoid pass / plain loop: %.2f\n", humanPlain > 0.0 ? humanPass / humanPlain : 0.0);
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
