// 100 generic characters of 30 nodes, each an Animator playing two layers (a 1D tree of two clips
// on the base layer, a third clip overriding at half weight), both passes per frame, with every
// worker and with none; against a plain loop sampling the same dense clips with the same weights
// into the same transforms, and against Godot 3 playing 100 such rigs through an AnimationTree
// (bench/peers/godot-animator). Prints microseconds per frame and the ratios.
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "External/kinetra/values/ValueArray.h"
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
    DenseClip& dense = data->m_Clip.data.m_DenseClip;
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
        ::ValueConstant binding;
        binding.m_ID = kinetra::ValueIDFromName(BoneName(c / 2 + 1).c_str());
        binding.m_TypeID = kinetra::ValueIDFromName(c % 2 == 0 ? "PositionX" : "ScaleY");
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(c);
        data->m_Clip.data.m_Binding.data.m_ValueArray.push_back(binding);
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
    for (GameObject* root : rigs.roots)
        DestroyObjectImmediate(root);
    DestroyObjectImmediate(controller);
    DestroyObjectImmediate(avatar);
    for (AnimationClip* clip : clips)
        DestroyObjectImmediate(clip);
    DeleteRecursive(dataFolder);
    return 0;
}
