/*
 * Solves a two-segment limb analytically, working on a local and a global pose side by side. The
 * stretch step scales local translations only; the bend step recomputes the global chain before
 * measuring, so it picks up a stretch applied earlier. Bending sets the middle joint's angle from
 * the goal distance, and aiming then swings the whole limb from the top. Each rotation is changed
 * in global space, converted back to local, blended with the original by weight, and propagated
 * down the chain before the next measurement.
 */
#include "External/kinetra/human/LimbIK.h"

#include <algorithm>
#include <cmath>

#include "External/kinetra/human/MuscleSpace.h"
#include "External/kinetra/poses/PoseBlend.h"

namespace kinetra
{
using math::float4;

namespace
{
float4 Cross(const float4& a, const float4& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}
float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length3(const float4& v)
{
    const float squared = Dot3(v, v);
    return squared > 0.0f ? std::sqrt(squared) : 0.0f;
}
// The clamp handles rounding as well as goals that no triangle can reach. With segments of 1 and 1
// and a goal at distance 3, the cosine is (1 + 1 − 9) / 2 = −3.5, which becomes −1 and gives π, a
// straight limb.
float Acos(float cosine) { return std::acos(std::clamp(cosine, -1.0f, 1.0f)); }

float4 Position(const SkeletonPose& pose, std::int32_t node)
{
    float4 t = pose.m_X[node].t;
    t.w = 0.0f;
    return t;
}

// The local rotation of node from its own and its parent's global rotation.
void LocalRotationFromGlobal(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, std::int32_t node)
{
    const std::int32_t parent = skeleton.m_Node[node].m_ParentId;
    const float4 parentQ = parent >= 0 ? global.m_X[parent].q : math::QuatIdentity();
    local.m_X[node].q = math::QuatNormalize(math::QuatMul(math::QuatConj(parentQ), global.m_X[node].q));
}

// normalise(from + f · (s · to − from)), s aligning to with from.
float4 BlendRotation(const float4& from, const float4& to, float f)
{
    // q and −q are the same rotation, so flipping the sign keeps the blend on the shorter arc.
    const float4 aligned = math::Dot(from, to) < 0.0f ? -to : to;
    return math::QuatNormalize(from + (aligned - from) * f);
}

// The world direction of the middle joint's bend (its joint frame's z axis): the bend axis of
// a straight limb, whose segments span no plane.
bool JointBendAxis(const Skeleton& skeleton, const SkeletonPose& global, std::int32_t mid, float4& axis)
{
    const std::int32_t axesId = skeleton.m_Node[mid].m_AxesId;
    const float4 postQ = axesId >= 0 && static_cast<std::uint32_t>(axesId) < skeleton.m_AxesCount
                             ? skeleton.m_AxesArray[axesId].m_PostQ
                             : math::QuatIdentity();
    axis = math::QuatRotate(math::QuatNormalize(math::QuatMul(global.m_X[mid].q, postQ)), {0.0f, 0.0f, 1.0f, 0.0f});
    const float length = Length3(axis);
    if (!(length > 1e-6f))
        return false;
    axis = axis * (1.0f / length);
    return true;
}

// The segments must be direct parent and child, since the solver turns only top and mid and treats
// the limb as one triangle. A limb with a node in between is left untouched. The range checks here
// also cover the unchecked indexing in the helpers.
bool ValidLimb(const Skeleton& skeleton, const SkeletonPose& pose, std::int32_t top, std::int32_t mid, std::int32_t end)
{
    for (const std::int32_t node : {top, mid, end})
        if (node < 0 || static_cast<std::uint32_t>(node) >= skeleton.m_Count || static_cast<std::uint32_t>(node) >= pose.m_Count)
            return false;
    return skeleton.m_Node[mid].m_ParentId == top && skeleton.m_Node[end].m_ParentId == mid;
}
}

void StretchLimbToGoal(std::int32_t top, std::int32_t mid, std::int32_t end, const float4& goal, const float4& stretch,
                       SkeletonPose& local, const SkeletonPose& global)
{
    if (top < 0 || mid < 0 || end < 0)
        return;
    const float s = stretch.x;
    const float4 topT = Position(global, top);
    const float reach = Length3(Position(global, mid) - topT) + Length3(Position(global, end) - Position(global, mid));
    // Written as negated comparisons so that NaN is rejected too; a positive s also keeps the
    // division by 2s below valid.
    if (!(s > 0.0f) || !(reach > 0.0f))
        return;
    float4 toGoal = goal - topT;
    toGoal.w = 0.0f;
    const float r = Length3(toGoal) * math::RcpRefined(reach);
    if (r <= 1.0f - s)
        return;
    // t runs from 0 at r = 1 − s to 1 at r = 1 + s, and squaring it makes the stretch set in
    // without a jump in slope. For s = 0.2, a goal exactly at reach (r = 1) gives t = 0.5 and k =
    // 1.05; r = 1.2 or more gives the full 1.2.
    const float t = std::clamp((r - (1.0f - s)) / (2.0f * s), 0.0f, 1.0f);
    const float k = 1.0f + s * t * t;
    local.m_X[mid].t = local.m_X[mid].t * k;
    local.m_X[end].t = local.m_X[end].t * k;
}

void BendLimbToGoal(const Skeleton& skeleton, std::int32_t top, std::int32_t mid, std::int32_t end, const float4& goal,
                    float weight, SkeletonPose& local, SkeletonPose& global)
{
    if (!ValidLimb(skeleton, local, top, mid, end) || global.m_Count < local.m_Count)
        return;
    // Saved before the muscle reset below changes mid, because the weight blends must return to
    // the incoming rotations.
    const float4 keptTop = local.m_X[top].q;
    const float4 keptMid = local.m_X[mid].q;

    // Start the bend from the joint's own plane: no sideways muscle, a little less flexion.
    float4 muscles = NodeRotationToMuscles(skeleton, local, mid);
    muscles = muscles * float4(1.0f, 0.0f, 0.9f, 0.0f);
    MusclesToNodeRotation(skeleton, local, muscles, mid);
    GlobalPoseAlongChain(skeleton, local, global, end, top);

    const float4 topT = Position(global, top), midT = Position(global, mid), endT = Position(global, end);
    float4 toGoal = goal - topT;
    toGoal.w = 0.0f;
    const float a = Length3(midT - topT), b = Length3(endT - midT), c = Length3(endT - topT), d = Length3(toGoal);
    if (a > 0.0f && b > 0.0f)
    {
        // Law of cosines for the interior angle at mid, now and as wanted. For a = b = 1, a
        // straight limb (c = 2) has π; a goal at √2 wants π/2, so delta is +π/2 and the joint
        // folds. A negative delta opens it.
        const float current = Acos((a * a + b * b - c * c) / (2.0f * a * b));
        const float wanted = Acos((a * a + b * b - d * d) / (2.0f * a * b));
        const float delta = current - wanted;
        float4 axis = Cross(midT - topT, endT - midT);
        const float length = Length3(axis);
        // The cross product's length is a·b times the sine of the bend, so scaling the threshold
        // by a·b makes the test independent of limb size.
        bool haveAxis = length > 1e-6f * a * b;
        if (haveAxis)
            axis = axis * (1.0f / length);
        else
            haveAxis = JointBendAxis(skeleton, global, mid, axis);
        if (haveAxis && delta != 0.0f)
        {
            const float4 turn = axis * std::sin(0.5f * delta) + float4(0.0f, 0.0f, 0.0f, std::cos(0.5f * delta));
            global.m_X[mid].q = math::QuatNormalize(math::QuatMul(turn, global.m_X[mid].q));
        }
    }
    LocalRotationFromGlobal(skeleton, global, local, mid);
    // Only mid is blended here. The chain must then be recomputed, because the aim below measures
    // where the end lands after this partial bend.
    local.m_X[mid].q = BlendRotation(keptMid, local.m_X[mid].q, weight);
    GlobalPoseAlongChain(skeleton, local, global, end, top);

    // Aim: turn the top so the end points at the goal.
    float4 u = Position(global, end) - Position(global, top);
    float4 v = toGoal;
    const float uv = Length3(u) * Length3(v);
    const float4 cross = Cross(u, v);
    // (u × v, u·v + |u||v|) normalises to the rotation from u to v without any trigonometry. For
    // perpendicular unit vectors the sine and cosine parts are both 1, which is a quarter turn.
    const float4 aim = math::QuatNormalize({cross.x, cross.y, cross.z, Dot3(u, v) + uv});
    global.m_X[top].q = math::QuatNormalize(math::QuatMul(aim, global.m_X[top].q));
    LocalRotationFromGlobal(skeleton, global, local, top);
    // The blend runs from the aimed rotation back to the kept one, the reverse of mid's. The
    // fourth power makes aiming take hold much faster than bending: at weight 0.5 only 0.0625 of
    // the way back is taken, while mid is halfway.
    local.m_X[top].q = BlendRotation(local.m_X[top].q, keptTop, std::pow(1.0f - weight, 4.0f));
    GlobalPoseAlongChain(skeleton, local, global, end, top);
}
}
