#pragma once
// Compiles a clip's keyframe curves into the animator's compiled clip: a key stream of cubic
// segments or dense frames sampled at a rate, one float binding per curve, the root-motion
// curve slots, the start and stop values of each curve and the loop settings.
//
// options: {"encoding": "stream" | "dense", "sampleRate": 30, "start": first key, "stop": last key,
//           "root": path, "loop": false, "loopBlendOrientation": false, "loopBlendPositionY": false,
//           "loopBlendPositionXZ": false, "keepOriginalOrientation": false, "keepOriginalPositionY": false,
//           "keepOriginalPositionXZ": false, "level": 0, "orientationOffsetY": 0, "cycleOffset": 0,
//           "humanoid": false, "mirror": false, "heightFromFeet": false}
// "root" names the path whose position and rotation curves move the character (none: no root motion).
// A humanoid clip (tools/AnimatorCompiler/README.md) drives an avatar's human instead: its curves on
// the root path "" named "RootT.x" .. "RootQ.w", "LeftFootT.x" .. "RightHandQ.w" and by the muscle
// names fill the 134-slot index table, and the start and delta poses are taken from them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "External/kinetra/clips/GenericClip.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/math/Math.h"

struct ClipKey
{
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;
};

// attribute: a transform channel ("PositionX" .. "PositionZ", "QuaternionX" .. "QuaternionW",
// "ScaleX" .. "ScaleZ") or any other value name, which becomes an additional curve (one that may
// drive a controller parameter of that name).
struct ClipCurve
{
    std::string path;  // "" for the root; a node is named by the path's last element
    std::string attribute;
    std::vector<ClipKey> keys;
};

struct CompiledClipBinding
{
    std::uint32_t id = 0;      // the node's name identifier, 0 for the root
    std::uint32_t typeID = 0;  // the attribute's identifier
};

struct CompiledClip
{
    // Stream: words of frames (time, key count, then per key the curve index and four
    // coefficients), opened by a frame below every evaluated time that holds each curve's first value.
    std::vector<std::uint32_t> stream;
    std::uint32_t streamedCurveCount = 0;
    std::int32_t frameCount = 0;
    std::uint32_t denseCurveCount = 0;
    float sampleRate = 0.0f;
    float beginTime = 0.0f;
    std::vector<float> samples;  // frame-major
    std::vector<CompiledClipBinding> bindings;  // by curve index
    std::array<std::int32_t, 7> rootCurves{-1, -1, -1, -1, -1, -1, -1};  // t.x, t.y, t.z, q.x, q.y, q.z, q.w
    std::vector<std::int32_t> additionalCurves;
    std::vector<std::array<float, 2>> valueDeltas;  // each curve's value at start and stop
    std::array<float, 7> motionStart{0, 0, 0, 0, 0, 0, 1};  // the root's t and q at start
    std::array<float, 7> motionStop{0, 0, 0, 0, 0, 0, 1};
    float startTime = 0.0f;
    float stopTime = 0.0f;
    float level = 0.0f;
    float orientationOffsetY = 0.0f;
    float cycleOffset = 0.0f;
    bool loopBlend = false;
    bool loopBlendOrientation = false;
    bool loopBlendPositionY = false;
    bool loopBlendPositionXZ = false;
    bool keepOriginalOrientation = false;
    bool keepOriginalPositionY = false;
    bool keepOriginalPositionXZ = false;
    // Humanoid clips: the whole index table (slots 0 to 6 stay the generic root's), the root and
    // the feet at the start, and the pose that carries the end back onto the start.
    bool humanoid = false;
    std::array<std::int32_t, kinetra::kClipIndexCount> humanSlots = kinetra::NoClipCurves();
    kinetra::math::xform startX;
    kinetra::math::xform leftFootStartX;
    kinetra::math::xform rightFootStartX;
    kinetra::HumanPose deltaPose;
    bool mirror = false;
    bool heightFromFeet = false;
};

// The humanoid value a curve of that attribute drives on the root path: its index-table slot
// (7 to 133), or -1.
int HumanClipSlot(const std::string& attribute);

// Each curve's value at time: cubic Hermite segments between its keys (an infinite slope holds
// the segment's first value), the first value before the first key and the last after the last.
float EvaluateClipCurve(const ClipCurve& curve, float time);

// False with the reason (naming the curve at fault).
bool CompileAnimatorClip(const std::vector<ClipCurve>& curves, const nlohmann::json& options, CompiledClip& result,
                         std::string& error);
