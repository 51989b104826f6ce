#pragma once
// Keys, curves and clips written out in the animation tests.
#include <initializer_list>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationCurve.h"

inline Keyframe Key(float time, float value, float in = 0.0f, float out = 0.0f)
{
    Keyframe key(time, value);
    key.inSlope = in;
    key.outSlope = out;
    return key;
}

inline AnimationCurve MakeCurve(std::initializer_list<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.begin(), keys.end());
    return curve;
}

// A new clip of the name, awake as code makes one.
inline AnimationClip* NewClip(const char* name)
{
    AnimationClip* clip = static_cast<AnimationClip*>(Object::CreateInstanceOfClass(AnimationClip::kClassID, 0, kMemAnimation, kCreateObjectDefault));
    clip->ResetToDefaults();
    clip->SetName(name);
    clip->AwakeFromLoad(kDefaultAwakeFromLoad);
    return clip;
}
