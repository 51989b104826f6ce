// Sampling 1000 animated transforms with two clips blended, per frame, against evaluating the
// same curves in a plain loop without binding or writing; prints both and their ratio.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/GameObjectUtility.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Runtime/Misc/GameObjectCreation.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Utilities/EngineRuntime.h"
#include "Runtime/Utilities/File.h"
#include "Tests/Runtime/Scripting/ScriptingTestHost.h"

namespace
{
// Builds a flat rig of bones under one root, plays two generated clips on it at half weight each,
// and times repeated Sample calls. A second timed loop then evaluates the clips' curves directly,
// at the same times, as the baseline for the ratio. MakeClip's curve paths have to equal the bone
// names given in main, or the curves would find no transform. One untimed Sample comes before the
// clock starts, so binding is not part of the measured frames.
constexpr int kTransforms = 1000;
constexpr int kFrames = 400;

// Nine keys, 0.25 s apart, span 0 to 2 s. Only the whole part of the phase counts: phase 0 gives
// 0, 1, 2, 0, ... and phase 1 gives 1, 2, 0, 1, ...
AnimationCurve Wave(float phase)
{
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    for (int i = 0; i <= 8; ++i)
        keys.emplace_back(float(i) * 0.25f, float((i + int(phase)) % 3));
    curve.Assign(keys.data(), keys.data() + keys.size());
    // Done after all keys are in, since a smooth tangent depends on the neighbouring keys.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
        curve.SmoothTangents(i, 0.0f);
    return curve;
}

// A clip moving and turning every child "Bone<i>".
AnimationClip* MakeClip(const char* name, float phase)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->ResetToDefaults();
    clip->SetName(name);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    // Neighbouring phases make the three channels differ; every bone shares the same three curves.
    const AnimationCurve x = Wave(phase), w = Wave(phase + 1), y = Wave(phase + 2);
    for (int i = 0; i < kTransforms; ++i)
    {
        const std::string path = "Bone" + std::to_string(i);
        clip->SetCurve(path, 4, 0, "m_LocalPosition.x", &x);
        clip->SetCurve(path, 4, 0, "m_LocalRotation.w", &w);
        clip->SetCurve(path, 4, 0, "m_LocalRotation.y", &y);
    }
    return clip;
}

double Microseconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}
}

int main()
{
    InitializeEngineRuntime();
    std::string dataFolder;
    if (!StartScriptingTestHost({{KORVA_ENGINE_ASSEMBLY, "KorvaEngine.dll"}}, dataFolder))
    {
        // A failed start may already have set the folder, so it is removed on this way out too.
        if (!dataFolder.empty())
            DeleteRecursive(dataFolder);
        return 1;
    }
    GameObject& root = CreateGameObject("Rig", {"Transform"});
    for (int i = 0; i < kTransforms; ++i)
    {
        GameObject& bone = CreateGameObject(("Bone" + std::to_string(i)).c_str(), {"Transform"});
        // Direct children of the root, so a bone's path is its bare name.
        bone.GetTransformPtr()->SetParent(root.GetTransformPtr(), 0);
    }
    AnimationClip* a = MakeClip("A", 0);
    AnimationClip* b = MakeClip("B", 1);
    Animation* animation = static_cast<Animation*>(AddComponentUnchecked(root, Animation::kClassID, nullptr));
    animation->SetPlayAutomatically(false);
    animation->SetClips({PPtr<AnimationClip>(a), PPtr<AnimationClip>(b)});
    // The times run to about 6.4 s and 8.3 s, well past the 2 s of keys, so they have to wrap.
    animation->SetWrapMode(kWrapModeLoop);
    AnimationState* stateA = animation->GetState("A");
    AnimationState* stateB = animation->GetState("B");
    for (AnimationState* state : {stateA, stateB})
    {
        state->SetEnabled(true);
        state->SetWeight(0.5f);
    }
    animation->Sample();  // binds

    const auto sampleStart = std::chrono::steady_clock::now();
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const float t = float(frame) * 0.016f;
        stateA->SetTime(t);
        // The different speed keeps the clips at different points: at frame 100, A is at 1.6 s and
        // B at 2.08 s, which wraps to 0.08 s.
        stateB->SetTime(t * 1.3f);
        animation->Sample();
    }
    const double sampled = Microseconds(std::chrono::steady_clock::now() - sampleStart) / kFrames;

    // The same curves evaluated with the same clamped evaluation, summed so nothing is dropped.
    const auto loopStart = std::chrono::steady_clock::now();
    float sink = 0.0f;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const float t = float(frame) * 0.016f;
        for (AnimationClip* clip : {a, b})
        {
            // Repeats by hand the times set on the two states. The range of 0 to 2 s is that of
            // Wave's keys and must change along with them.
            const float local = AnimationState::WrapTime(clip == a ? t : t * 1.3f, {0.0f, 2.0f}, kWrapModeLoop);
            for (const Vector3Curve& record : clip->GetPositionCurves())
                sink += record.curve.EvaluateClamp(local).x;
            for (const QuaternionCurve& record : clip->GetRotationCurves())
                sink += record.curve.EvaluateClamp(local).w;
        }
    }
    const double plain = Microseconds(std::chrono::steady_clock::now() - loopStart) / kFrames;

    std::printf("sampling %d transforms, 2 blended clips: %.1f us per frame\n", kTransforms, sampled);
    // Printing the sum makes it an observable result, so the compiler cannot remove the loop.
    std::printf("plain loop over the same curves:          %.1f us per frame (checksum %.3f)\n", plain, double(sink));
    std::printf("ratio sampling / plain loop: %.2f\n", plain > 0.0 ? sampled / plain : 0.0);
    DestroyObjectImmediate(&root);
    DestroyObjectImmediate(a);
    // The clips were created apart from the rig and are destroyed one by one, after the Animation
    // that refers to them.
    DestroyObjectImmediate(b);
    DeleteRecursive(dataFolder);
    return 0;
}
