/*
 * Converts a node's local rotation to three muscle values and back, through the joint frame its
 * Axes describe. Going forward, MusclesToNodeRotation scales the values by the limits to angles,
 * builds a joint rotation and wraps it in the pre- and post-rotations. NodeRotationToMuscles
 * unwraps, splits and rescales in the opposite order, so a change to one direction needs its
 * mirror in the other.
 */
#include "External/kinetra/human/MuscleSpace.h"

#include <cmath>

namespace kinetra
{
using math::float4;

namespace
{
const Axes* AxesOf(const Skeleton& skeleton, std::int32_t node)
{
    if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count)
        return nullptr;
    // A negative axes id marks a node without a joint frame; callers get null for it, as for a
    // node out of range.
    const std::int32_t axesId = skeleton.m_Node[node].m_AxesId;
    if (axesId < 0 || static_cast<std::uint32_t>(axesId) >= skeleton.m_AxesCount)
        return nullptr;
    return &skeleton.m_AxesArray[axesId];
}

// Each side scales by its own limit: d = -0.5 with min = -0.8 gives 0.5 * -0.8 = -0.4. A zero
// limit locks that side at 0, and a limit of the wrong sign passes d through as the angle.
float MuscleToAngle(float d, float min, float max)
{
    if (d < 0.0f)
        return min < 0.0f ? -d * min : (min > 0.0f ? d : 0.0f);
    return max > 0.0f ? d * max : (max < 0.0f ? d : 0.0f);
}

// tan(angle / 2) by the rational approximation, with the half angle clamped below ±π/2.
float HalfAngleTangent(float angle)
{
    if (angle == 0.0f)
        return 0.0f;
    const float x = std::fmin(std::fmax(angle * 0.5f, -1.570795417f), 1.570797324f);
    const float x2 = x * x;
    return (x - 0.095782302f * x2 * x) * math::RcpRefined(1.0f - 0.429116189f * x2 + 0.009709937f * x2 * x2);
}

float4 AxisRotation(int axis, float angle)
{
    float4 q{0.0f, 0.0f, 0.0f, std::cos(0.5f * angle)};
    q[axis] = std::sin(0.5f * angle);
    return q;
}

float AngleToMuscle(float a, float min, float max)
{
    if (a > 0.0f)
        return a * math::RcpRefined(max);
    if (a < 0.0f)
        return -a * math::RcpRefined(min);
    return 0.0f;
}
}

float4 MusclesToAxesRotation(const Axes& axes, const float4& d)
{
    // Type 3 takes the values as plain angles in radians, with no limits or signs, and turns about
    // x first, then y, then z.
    if (axes.m_Type == 3)
        return math::QuatMul(math::QuatMul(AxisRotation(2, d.z), AxisRotation(1, d.y)), AxisRotation(0, d.x));
    float tau[3];
    for (int i = 0; i < 3; ++i)
    {
        const float angle = MuscleToAngle(d[i], axes.m_Limit.m_Min[i], axes.m_Limit.m_Max[i]);
        tau[i] = HalfAngleTangent(angle) * math::SignOf(axes.m_Sgn[i]);
    }
    // Half-angle tangents over w = 1 form a quaternion of the right direction but not unit length,
    // hence the normalising on each return. Type 1 twists before it swings, type 2 the reverse.
    const float4 twist{tau[0], 0.0f, 0.0f, 1.0f};
    const float4 swing{0.0f, tau[1], tau[2], 1.0f};
    if (axes.m_Type == 1)
        return math::QuatNormalize(math::QuatMul(swing, twist));
    if (axes.m_Type == 2)
        return math::QuatNormalize(math::QuatMul(twist, swing));
    return math::QuatNormalize({tau[0], tau[1], tau[2], 1.0f});
}

float4 AxesRotationToAngles(const Axes& axes, const float4& rotation)
{
    float4 q = rotation;
    if (axes.m_Type == 3)
    {
        const float x = q.x, y = q.y, z = q.z, w = q.w;
        const float t = w * y - x * z;
        const float pole = 0.4999990f;
        // Near y = ±90° the x and z turns share one axis, so z is set to 0 and x takes the whole
        // turn.
        if (t >= pole || t <= -pole)
            return {std::atan2(w * x - y * z, w * w + y * y - 0.5f), t >= pole ? 1.5707963f : -1.5707963f, 0.0f, 0.0f};
        return {std::atan2(w * x + y * z, 0.5f - (x * x + y * y)), static_cast<float>(std::asin(2.0 * double(t))),
                std::atan2(w * z + x * y, 0.5f - (y * y + z * z)), 0.0f};
    }
    if (q.w < 0.0f)
        q = -q;
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    // Half-angle tangents, signed per axis, then the angles.
    float tangents[3];
    if (axes.m_Type == 1 || axes.m_Type == 2)
    {
        // Undoes the swing and twist product. For type 1, tangents (1, 0.5, 0) multiply to x = 1,
        // y = 0.5, z = -0.5, w = 1, and (0.5 + 0.5) / 2 gives back 0.5.
        const float d = w * w + x * x;
        const float cross = axes.m_Type == 1 ? 1.0f : -1.0f;
        tangents[0] = x / w;
        tangents[1] = (w * y - cross * x * z) / d;
        tangents[2] = (w * z + cross * x * y) / d;
    }
    else
    {
        tangents[0] = x / w;
        tangents[1] = y / w;
        tangents[2] = z / w;
    }
    float4 angles;
    for (int i = 0; i < 3; ++i)
        angles[i] = 2.0f * std::atan(tangents[i] * math::SignOf(axes.m_Sgn[i]));
    return angles;
}

void MusclesToNodeRotation(const Skeleton& skeleton, SkeletonPose& pose, const float4& muscles, std::int32_t node)
{
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr || static_cast<std::uint32_t>(node) >= pose.m_Count)
        return;
    const float4 q = MusclesToAxesRotation(*axes, muscles);
    pose.m_X[node].q = math::QuatNormalize(math::QuatMul(math::QuatMul(axes->m_PreQ, q), math::QuatConj(axes->m_PostQ)));
}

float4 NodeRotationToMuscles(const Skeleton& skeleton, const SkeletonPose& pose, std::int32_t node)
{
    if (node < 0 || static_cast<std::uint32_t>(node) >= pose.m_Count)
        return {};
    const float4 q = pose.m_X[node].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        // Without axes the result is the raw half-angle tangents; the tiny w avoids dividing by
        // zero at a half turn.
        const float w = q.w == 0.0f ? 0.000001f : q.w;
        return {q.x / w, q.y / w, q.z / w, 0.0f};
    }
    const float4 qa = math::QuatMul(math::QuatMul(math::QuatConj(axes->m_PreQ), q), axes->m_PostQ);
    const float4 angles = AxesRotationToAngles(*axes, qa);
    float4 muscles;
    for (int i = 0; i < 3; ++i)
        muscles[i] = AngleToMuscle(angles[i], axes->m_Limit.m_Min[i], axes->m_Limit.m_Max[i]);
    return muscles;
}
}
