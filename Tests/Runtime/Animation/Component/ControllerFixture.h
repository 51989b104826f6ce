#pragma once
// A controller compiled from a JSON graph with the animator compiler, its clips taken by name,
// and the assets a rig keeps until it goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimatorController.h"
#include "Runtime/Misc/DestroyObject.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "tools/AnimatorCompiler/AnimatorCompiler.h"

inline AnimatorController* MakeController(const std::string& json, const std::vector<AnimationClip*>& clips)
{
    CompiledController compiled;
    std::string error;
    EXPECT_TRUE(CompileAnimatorController(nlohmann::json::parse(json), compiled, error)) << error;
    std::vector<PPtr<AnimationClip>> references;
    for (const std::string& name : compiled.clips)
        for (AnimationClip* clip : clips)
            if (name == clip->GetName())
                references.push_back(PPtr<AnimationClip>(clip));
    AnimatorController* controller = NewAsset<AnimatorController>("Controller");
    EXPECT_TRUE(controller->SetController(compiled.constant, compiled.controllerSize, compiled.names, references, error)) << error;
    controller->AwakeFromLoad(kDefaultAwakeFromLoad);
    return controller;
}

// Destroyed after the rig that derives from it has destroyed its objects.
struct KeptAssets
{
    std::vector<Object*> assets;
    KeptAssets() = default;
    KeptAssets(const KeptAssets&) = delete;
    KeptAssets& operator=(const KeptAssets&) = delete;
    ~KeptAssets()
    {
        for (Object* asset : assets)
            DestroyObjectImmediate(asset);
    }
    template <class T>
    T* Keep(T* asset)
    {
        assets.push_back(asset);
        return asset;
    }
};
