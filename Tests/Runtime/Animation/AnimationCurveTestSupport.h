#pragma once
// Keys and curves written out in the curve tests.
#include <initializer_list>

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
