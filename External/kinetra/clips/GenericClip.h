#pragma once
// Generic (non-human) clip evaluation: normalized time to clip time, every curve sampled into the
// clip's values, and the root motion between the previous and the current time shaped by the
// clip's level, orientation offset, keep-original and loop-blend settings.
#include <cstdint>

#include "External/kinetra/clips/ClipSampling.h"
#include "External/kinetra/math/Math.h"

namespace kinetra
{
constexpr int kRootCurveCount = 7;  // root translation x, y, z and rotation x, y, z, w

// What generic evaluation reads of a compiled clip.
struct ClipMuscleConstant
{
    math::xform m_MotionStartX;
    math::xform m_MotionStopX;
    const Clip* m_Clip = nullptr;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;  // degrees
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    std::int32_t m_RootCurves[kRootCurveCount] = {-1, -1, -1, -1, -1, -1, -1};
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
};

struct ClipInput
{
    float m_Time = 0.0f;
    float m_PreviousTime = 0.0f;
    bool m_Reverse = false;
    float m_CycleOffset = 0.0f;
};

struct ClipOutput
{
    ValueArray* m_Values = nullptr;
    math::xform m_MotionX;
    math::xform m_MotionReserveX;
    math::xform m_MotionStartReserveX;
    math::xform m_MotionStopReserveX;
    float m_NormalizedTime = 0.0f;
};

// Normalized time tau to clip time; u receives the (possibly reversed) normalized position.
float MapClipTime(const ClipMuscleConstant& constant, const ClipInput& input, float tau, float& u);
void EvaluateGenericClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                         ClipMemory& clipMemory);
void SampleGenericClipRoot(math::xform& outX, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime);
void ComputeGenericRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                              ClipMemory& clipMemory);
}
