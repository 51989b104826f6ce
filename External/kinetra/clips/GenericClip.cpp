/*
 * Maps normalized playback times to clip times, samples a clip there and works out how its root
 * moved over one step. EvaluateGenericClip fills the value array and ComputeGenericRootMotion the
 * motion transforms; neither reads the other's results, but both go through MapClipTime, so they
 * agree on wrapping and reversal. Root motion comes from sampling the root at both times, putting
 * it through the same options as the clip's start and stop, and taking the difference, by way of
 * the wrap point when a loop was crossed.
 */
#include "External/kinetra/clips/GenericClip.h"

#include <cmath>

namespace kinetra
{
using math::float4;
using math::xform;

float4 Heading(const float4& q) { return math::QuatNormalize({0.0f, q.y, 0.0f, q.w}); }

namespace
{
float4 OrientationOffset(float degrees)
{
    // The limits lie just inside a half angle of 90 degrees, so the tangent stays finite and keeps
    // its sign. Normalising (0, tan h, 0, 1) gives (0, sin h, 0, cos h): an offset of 90 gives tan
    // 1, so y and w are both about 0.707.
    float h = 0.5f * degrees * kDegreesToRadians;
    h = h < -1.57079542f ? -1.57079542f : (h > 1.57079542f ? 1.57079542f : h);
    return math::QuatNormalize({0.0f, std::tan(h), 0.0f, 1.0f});
}

// inverse(p)·n for a p of unit scale.
xform Between(const xform& p, const xform& n)
{
    xform d;
    const float4 inverse = math::QuatConj(p.q);
    d.t = math::QuatRotate(inverse, n.t - p.t);
    d.q = math::QuatMul(inverse, n.q);
    return d;
}

// inverse(p)·a·inverse(b)·n: the motion up to the wrap point a, then on from b.
xform AcrossWrap(const xform& p, const xform& a, const xform& b, const xform& n)
{
    xform d;
    const float4 inverse = math::QuatConj(p.q);
    const float4 toA = math::QuatMul(inverse, a.q);
    d.q = math::QuatMul(math::QuatMul(toA, math::QuatConj(b.q)), n.q);
    // Both legs end up in p's frame. For a root going from x 0 to 4 without turning, p at 3.6 and
    // n at 0.4 give 0.4 + 0.4 = 0.8, where a plain difference would give -3.2.
    d.t = math::QuatRotate(inverse, a.t - p.t) + math::QuatRotate(toA, a.s * math::QuatRotate(math::QuatConj(b.q), n.t - b.t));
    return d;
}
}

float MapClipTime(const ClipMuscleConstant& constant, const ClipInput& input, float tau, float& u)
{
    // Cycle offsets count only when looping; otherwise tau is clamped. Looping with tau 2.3 and
    // offset 0.25 leaves 0.55, which on a clip from 1 to 3 is time 2.1, or 1.9 reversed.
    float n;
    if (constant.m_LoopBlend)
    {
        float whole;
        n = std::modf(tau + constant.m_CycleOffset + input.m_CycleOffset, &whole);
    }
    else
        n = tau < 0.0f ? 0.0f : (tau > 1.0f ? 1.0f : tau);
    u = input.m_Reverse ? 1.0f - n : n;
    return constant.m_StartTime + u * (constant.m_StopTime - constant.m_StartTime);
}

void EvaluateGenericClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                         ClipMemory& clipMemory)
{
    float u = 0.0f;
    const float time = MapClipTime(constant, input, input.m_Time, u);
    output.m_NormalizedTime = u;
    if (constant.m_Clip != nullptr && output.m_Values != nullptr)
        SampleClip(*constant.m_Clip, time, clipMemory, *output.m_Values);
}

void SampleGenericClipRoot(xform& outX, const ClipMuscleConstant& constant, ClipMemory& clipMemory, float clipTime)
{
    float lanes[kRootCurveCount];
    for (int i = 0; i < kRootCurveCount; ++i)
    {
        const std::int32_t curve = constant.m_IndexArray[i];
        // A missing w reads as 1, so a root without rotation curves becomes the identity rotation.
        lanes[i] = curve == -1 || constant.m_Clip == nullptr ? (i == 6 ? 1.0f : 0.0f)
                                                             : SampleClipCurve(*constant.m_Clip, clipTime, clipMemory, curve);
    }
    outX.t = {lanes[0], lanes[1], lanes[2], 0.0f};
    outX.q = math::QuatNormalize({lanes[3], lanes[4], lanes[5], lanes[6]});
    outX.s = {1.0f, 1.0f, 1.0f, 1.0f};
}

void ComputeGenericRootMotion(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output,
                              ClipMemory& clipMemory)
{
    output.m_MotionX = xform();
    output.m_MotionReserveX = xform();
    // Slot 0 alone decides whether the clip has root motion.
    if (constant.m_IndexArray[0] == -1)
        return;

    float uPrevious = 0.0f, uCurrent = 0.0f;
    const float previousTime = MapClipTime(constant, input, input.m_PreviousTime, uPrevious);
    const float currentTime = MapClipTime(constant, input, input.m_Time, uCurrent);
    xform rootPrevious, rootCurrent;
    SampleGenericClipRoot(rootPrevious, constant, clipMemory, previousTime);
    SampleGenericClipRoot(rootCurrent, constant, clipMemory, currentTime);

    // Motion transforms: start, stop, previous, current.
    xform m[4] = {constant.m_MotionStartX, constant.m_MotionStopX, rootPrevious, rootCurrent};
    for (xform& x : m)
    {
        x.t.y += constant.m_Level;
        x.q = Heading(x.q);
    }
    m[2].s = m[3].s = {1.0f, 1.0f, 1.0f, 1.0f};
    const xform start = m[0];
    // Pinning to the start, already levelled and reduced to its heading, removes that component
    // from every later difference.
    for (int i = 1; i < 4; ++i)
    {
        if (constant.m_LoopBlendPositionY)
            m[i].t.y = start.t.y;
        if (constant.m_LoopBlendPositionXZ)
        {
            m[i].t.x = start.t.x;
            m[i].t.z = start.t.z;
        }
        if (constant.m_LoopBlendOrientation)
            m[i].q = start.q;
    }
    const float4 originalHeading = math::QuatConj(Heading(constant.m_MotionStartX.q));
    const float4 offset = OrientationOffset(constant.m_OrientationOffsetY);
    for (xform& x : m)
    {
        // The unlevelled start is subtracted, so the level survives: start height 1.0 with level
        // 0.2 ends at 0.2.
        if (constant.m_KeepOriginalPositionY)
            x.t.y -= constant.m_MotionStartX.t.y;
        if (constant.m_KeepOriginalPositionXZ)
        {
            x.t.x -= constant.m_MotionStartX.t.x;
            x.t.z -= constant.m_MotionStartX.t.z;
        }
        if (constant.m_KeepOriginalOrientation)
            x.q = math::QuatMul(originalHeading, x.q);
        x.q = math::QuatMul(x.q, offset);
    }
    const xform& s = m[0];
    const xform& e = m[1];
    const xform& p = m[2];
    const xform& n = m[3];
    output.m_MotionReserveX = n;
    output.m_MotionStartReserveX = s;
    output.m_MotionStopReserveX = e;

    xform d;
    // A looping step of more than half a cycle is read as a wrap: 0.9 to 0.1 runs on through the
    // stop, 0.1 to 0.9 back through the start. Steps must therefore stay within half a cycle.
    if (!constant.m_LoopBlend)
    {
        if (input.m_PreviousTime != input.m_Time)
            d = Between(p, n);
    }
    else if (std::fabs(uCurrent - uPrevious) <= 0.5f)
    {
        if (uCurrent != uPrevious)
            d = Between(p, n);
    }
    else if (uCurrent < uPrevious)
        d = AcrossWrap(p, e, s, n);
    else
        d = AcrossWrap(p, s, e, n);

    // Dividing by w keeps only the turn about y and makes w positive; the substitute for 0 avoids
    // a division by zero at a half turn.
    const float w = d.q.w == 0.0f ? 0.000001f : d.q.w;
    d.q = math::QuatNormalize({0.0f, d.q.y / w, 0.0f, 1.0f});
    if (constant.m_LoopBlendPositionY)
        d.t.y = 0.0f;
    if (constant.m_LoopBlendPositionXZ)
        d.t.x = d.t.z = 0.0f;
    if (constant.m_LoopBlendOrientation)
        d.q = math::QuatIdentity();
    d.t.w = 0.0f;
    d.s = {1.0f, 1.0f, 1.0f, 1.0f};
    output.m_MotionX = d;
}
}
