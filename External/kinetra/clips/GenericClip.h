#pragma once
// Generic (non-human) clip evaluation: normalized time to clip time, every curve sampled into the
// clip's values, and the root motion between the previous and the current time shaped by the
// clip's level, orientation offset, keep-original and loop-blend settings.
#include <array>
#include <cstdint>

#include "External/kinetra/clips/ClipSampling.h"
#include "External/kinetra/human/HumanPose.h"
#include "External/kinetra/math/Math.h"

namespace kinetra
{
constexpr int kRootCurveCount = 7;  // root translation x, y, z and rotation x, y, z, w
// Curve index of each value a clip may drive, -1 for none. Generic clips keep their root in slots
// 0 to 6; humanoid clips their root in 7 to 13, the four goals (7 each) from 14, the 52 body
// muscles from 42 and the two hands' 20 muscles from 94 and 114.
constexpr int kClipIndexCount = 134;
constexpr int kHumanRootSlot = 7;
constexpr int kHumanGoalSlot = 14;
constexpr int kHumanBodyMuscleSlot = 42;
constexpr int kHumanLeftHandSlot = 94;
constexpr int kHumanRightHandSlot = 114;

constexpr std::array<std::int32_t, kClipIndexCount> NoClipCurves()
{
    std::array<std::int32_t, kClipIndexCount> slots{};
    for (std::int32_t& slot : slots)
        slot = -1;
    return slots;
}

// What clip evaluation reads of a compiled clip; the delta pose, start transforms, humanoid slots,
// mirror and height-from-feet serve humanoid clips only.
struct ClipMuscleConstant
{
    HumanPose m_DeltaPose;
    math::xform m_StartX;
    math::xform m_LeftFootStartX;
    math::xform m_RightFootStartX;
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    const Clip* m_Clip = nullptr;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;  // degrees
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    std::array<std::int32_t, kClipIndexCount> m_IndexArray = NoClipCurves();
    std::uint32_t m_AdditionalCurveCount = 0;
    const std::int32_t* m_AdditionalCurveIndexArray = nullptr;
    std::uint32_t m_ValueDeltaCount = 0;
    const float* m_ValueArrayDelta = nullptr;  // start, stop per curve
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = false;
    bool m_KeepOriginalPositionXZ = false;
    bool m_Mirror = false;
    bool m_HeightFromFeet = false;
};

struct ClipInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    bool m_Reverse = false;
    float m_CycleOffset = 0.0f;
    // Humanoid clips: the transform wanted at m_TargetTime (0 root, 1 body, 2 to 5 goal
    // m_TargetIndex - 2) and the mirror, exclusive-or the clip's own.
    std::int32_t m_TargetIndex = 0;
    float m_TargetTime = 1.0f;
    bool m_Mirror = false;
};

struct ClipOutput
{
    ValueArray* m_Values = nullptr;
    math::xform m_MotionX;
    math::xform m_MotionReserveX;
    math::xform m_MotionStartReserveX;
    math::xform m_MotionStopReserveX;
    float m_NormalizedTime = 0.0f;
    // Humanoid clips: the pose relative to the motion frame, the feet at the previous time and
    // the target (EvaluateClip).
    HumanPose m_HumanPose;
    math::xform m_PrevLeftFootX;
    math::xform m_PrevRightFootX;
    math::xform m_TargetX;
};

// The degrees of a clip's orientation offset to radians, in single precision.
constexpr float kDegreesToRadians = 0.0174532924f;
// The turn about the vertical axis contained in q.
math::float4 Heading(const math::float4& q);

// Normalized time tau to clip time; u receives the (possibly reversed) normalized position.
float MapClipTime(const ClipMuscleConstant& constant, const ClipInput& input, float tau, float& u);
void EvaluateGenericClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                         ClipMemory& clipMemory);
void SampleGenericClipRoot(math::xform& outX, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime);
void ComputeGenericRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                              ClipMemory& clipMemory);
}
