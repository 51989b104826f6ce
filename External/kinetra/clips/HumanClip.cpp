/*
 * Evaluates one step of a humanoid clip: pose, root motion, previous feet and a matching target.
 * EvaluateClip samples the root and feet at the previous time and all curves at the current one,
 * and rebuilds the clip's end from its start and the delta pose. MotionFrames turns each such
 * placement into a ground frame; motion is the difference between frames, and the pose is what
 * remains of the root inside its frame. Loop corrections are weighted by normalized time, and
 * mirroring comes last, so everything before it works in the clip's own left and right.
 */
#include "External/kinetra/clips/HumanClip.h"

#include <algorithm>
#include <cmath>

namespace kinetra
{
using math::float4;
using math::xform;

namespace
{
// Zero is replaced by a tiny value so that inverting a zero scale lane gives a large finite number
// and not infinity.
float Reciprocal(float v) { return 1.0f / (v == 0.0f ? 1e-6f : v); }

xform Inverse(const xform& x)
{
    xform r;
    r.q = math::QuatConj(x.q);
    r.s = {Reciprocal(x.s.x), Reciprocal(x.s.y), Reciprocal(x.s.z), Reciprocal(x.s.w)};
    // The inverse takes off translation, then rotation, then scale, so the negated translation is
    // rotated first and scaled last. Without rotation, x 4 at scale 2 becomes -2.
    r.t = r.s * math::QuatRotate(r.q, -x.t);
    return r;
}

xform Compose(const xform& a, const xform& b) { return MulXformCarryingW(a, b); }
xform Between(const xform& a, const xform& b) { return Compose(Inverse(a), b); }

// x^k by squaring: k comes from the caller's target time and may be large.
xform Power(xform x, unsigned long long k)
{
    xform r;
    while (k != 0)
    {
        // Each set bit of k multiplies in the matching square: k = 5 uses x and x^4. The order of
        // the factors does not matter, as all are powers of the same x. A k of 0 returns the
        // default transform.
        if (k & 1u)
            r = Compose(r, x);
        x = Compose(x, x);
        k >>= 1;
    }
    return r;
}

xform MirrorRoot(xform x)
{
    // Reflection across the plane x = 0 flips the x translation and the y and z parts of the
    // rotation.
    x.t.x = -x.t.x;
    x.q.y = -x.q.y;
    x.q.z = -x.q.z;
    return x;
}

xform MirrorGoalX(xform x, bool foot)
{
    const float4 q = x.q;
    x.t.x = -x.t.x;
    // Feet and hands exchange different quaternion lanes. An identity foot rotation becomes (0, 1,
    // 0, 0), a half turn about y, and an identity hand (0, 0, 1, 0), a half turn about z.
    // Mirroring twice restores the rotation.
    x.q = math::QuatNormalize(foot ? float4(q.z, q.w, q.x, q.y) : float4(-q.y, -q.x, q.w, q.z));
    return x;
}

float Lane(const ClipMuscleConstant& constant, ClipMemory& memory, float time, int slot, float missing)
{
    const std::int32_t curve = constant.m_IndexArray[slot];
    if (curve < 0 || constant.m_Clip == nullptr)
        return missing;
    // The curve is returned by itself, so previous and target times can be read without disturbing
    // the output's value array, which holds the current time.
    return SampleClipCurve(*constant.m_Clip, time, memory, curve);
}

void SampleSevenLanes(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time, int slot)
{
    out.t = {Lane(constant, memory, time, slot, 0.0f), Lane(constant, memory, time, slot + 1, 0.0f),
             Lane(constant, memory, time, slot + 2, 0.0f), 0.0f};
    out.q = math::QuatNormalize({Lane(constant, memory, time, slot + 3, 0.0f), Lane(constant, memory, time, slot + 4, 0.0f),
                                 Lane(constant, memory, time, slot + 5, 0.0f), Lane(constant, memory, time, slot + 6, 1.0f)});
    out.s = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The root and the two feet (relative to it) that one motion frame is made from.
struct Placement
{
    xform root;
    xform left;
    xform right;
    bool feet = false;  // the feet take part in the height
};

// The motion frames of one evaluation: everything they share is read from the constant once.
class MotionFrames
{
public:
    // Keeps a reference to the constant, which must outlive this object.
    explicit MotionFrames(const ClipMuscleConstant& constant) : m_Constant(constant)
    {
        const float degrees = std::clamp(constant.m_OrientationOffsetY, -180.0f, 180.0f);
        const float half = 0.5f * degrees * kDegreesToRadians;
        m_Offset = {0.0f, std::sin(half), 0.0f, std::cos(half)};
        m_StartYaw = Heading(constant.m_StartX.q);
        // Taken with the feet, so that the start height follows the same rule as the placements it
        // is compared with.
        m_StartHeight = Height({constant.m_StartX, constant.m_LeftFootStartX, constant.m_RightFootStartX, true});
    }

    xform Frame(const Placement& x) const
    {
        const ClipMuscleConstant& c = m_Constant;
        const xform& start = c.m_StartX;
        xform m;
        // The offset is applied after the loop and keep options, so it survives both: with both
        // set the start heading cancels and only the offset remains.
        m.q = c.m_LoopBlendOrientation ? m_StartYaw : Heading(x.root.q);
        if (c.m_KeepOriginalOrientation)
            m.q = math::QuatMul(m.q, math::QuatConj(m_StartYaw));
        m.q = math::QuatNormalize(math::QuatMul(m.q, m_Offset));
        const xform& across = c.m_LoopBlendPositionXZ ? start : x.root;
        m.t.x = across.t.x;
        m.t.z = across.t.z;
        if (c.m_KeepOriginalPositionXZ)
        {
            m.t.x -= start.t.x;
            m.t.z -= start.t.z;
        }
        // With start height 1.0, current height 1.3 and level 0.1, y is 1.4 with no option, 1.1
        // when loop-blended, 0.4 when the original is kept, and 0.1 with both.
        m.t.y = (c.m_LoopBlendPositionY ? m_StartHeight : Height(x)) + c.m_Level;
        if (c.m_KeepOriginalPositionY)
            m.t.y -= m_StartHeight;
        m.t.w = 0.0f;
        return m;
    }

    // inverse(M(X))·X.
    xform Local(const Placement& x) const { return Between(Frame(x), x.root); }

private:
    float Height(const Placement& x) const
    {
        float y = x.root.t.y;
        // The feet are stored relative to the root, so they are composed with it before the
        // heights are compared. A root at 1.0 with its lower foot 0.95 below gives 0.05.
        if (m_Constant.m_HeightFromFeet && x.feet)
            y = std::min({y, Compose(x.root, x.left).t.y, Compose(x.root, x.right).t.y});
        return y;
    }

    const ClipMuscleConstant& m_Constant;
    float4 m_Offset;
    float4 m_StartYaw;
    float m_StartHeight = 0.0f;
};

// Truncates toward zero as modf does in MapClipTime, so that the cycles counted here match the
// fraction used there.
float Whole(float v) { return std::trunc(v); }
}

void SampleClipRoot(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time)
{
    SampleSevenLanes(out, constant, memory, time, kHumanRootSlot);
}

void SampleClipGoal(xform& out, const ClipMuscleConstant& constant, ClipMemory& memory, float time, int goal)
{
    // Goals take seven slots each: goal 3 uses 35 to 41, just before the body muscles at 42.
    SampleSevenLanes(out, constant, memory, time, kHumanGoalSlot + 7 * goal);
}

void ValuesToHumanPose(const ClipMuscleConstant& constant, ClipOutput& output)
{
    const ValueArray* values = output.m_Values;
    const float* floats = values != nullptr ? values->m_FloatValues.Get() : nullptr;
    const std::uint32_t count = values != nullptr ? values->m_FloatCount : 0;
    auto value = [&](int slot, float missing) {
        const std::int32_t curve = constant.m_IndexArray[slot];
        // Without a value array the count is 0, so every slot takes its default and the null
        // pointer is never read.
        return curve < 0 || static_cast<std::uint32_t>(curve) >= count ? missing : floats[curve];
    };
    auto transform = [&](xform& x, int slot) {
        x.t = {value(slot, 0.0f), value(slot + 1, 0.0f), value(slot + 2, 0.0f), 0.0f};
        x.q = math::QuatNormalize({value(slot + 3, 0.0f), value(slot + 4, 0.0f), value(slot + 5, 0.0f), value(slot + 6, 1.0f)});
    };
    HumanPose& pose = output.m_HumanPose;
    transform(pose.m_RootX, kHumanRootSlot);
    pose.m_RootX.s = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int g = 0; g < kHumanGoalCount; ++g)
        transform(pose.m_GoalArray[g].m_X, kHumanGoalSlot + 7 * g);
    for (int i = 0; i < kBodyMuscleCount; ++i)
        pose.m_DoFArray[i] = value(kHumanBodyMuscleSlot + i, 0.0f);
    for (int i = 0; i < kHandMuscleCount; ++i)
    {
        pose.m_LeftHandPose.m_DoFArray[i] = value(kHumanLeftHandSlot + i, 0.0f);
        pose.m_RightHandPose.m_DoFArray[i] = value(kHumanRightHandSlot + i, 0.0f);
    }
}

void EvaluateClip(const ClipMuscleConstant& constant, const ClipInput& input, ClipOutput& output, ClipMemory& memory)
{
    const bool loop = constant.m_LoopBlend;
    float uPrevious = 0.0f, u = 0.0f, uTarget = 1.0f;
    const float previousTime = MapClipTime(constant, input, input.m_PreviousTime, uPrevious);
    const float time = MapClipTime(constant, input, input.m_Time, u);
    output.m_NormalizedTime = u;
    // A mirrored clip played with a mirror request comes out unmirrored.
    const bool mirror = constant.m_Mirror != input.m_Mirror;

    Placement previous;
    SampleClipRoot(previous.root, constant, memory, previousTime);
    SampleClipGoal(previous.left, constant, memory, previousTime, 0);
    SampleClipGoal(previous.right, constant, memory, previousTime, 1);
    previous.feet = true;

    if (constant.m_Clip != nullptr && output.m_Values != nullptr)
        SampleClip(*constant.m_Clip, time, memory, *output.m_Values);
    ValuesToHumanPose(constant, output);
    HumanPose& pose = output.m_HumanPose;
    // Copied before the pose is overwritten below with transforms relative to the motion frame;
    // the frames need the sampled root and the feet still relative to it.
    const Placement current{pose.m_RootX, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X, true};

    // The end: the start undone by the loop correction.
    const HumanPose& delta = constant.m_DeltaPose;
    const Placement start{constant.m_StartX, constant.m_LeftFootStartX, constant.m_RightFootStartX, true};
    // Delta is the transform that takes the end to the start, so its inverse leads back. Without
    // rotation, a start at x 0 and a delta of -2 put the end at 2.
    const Placement end{Compose(constant.m_StartX, Inverse(delta.m_RootX)),
                        Compose(constant.m_LeftFootStartX, Inverse(delta.m_GoalArray[0].m_X)),
                        Compose(constant.m_RightFootStartX, Inverse(delta.m_GoalArray[1].m_X)), true};

    // Exactly 1 means the clip's end. It bypasses MapClipTime, which for a looping clip would wrap
    // 1 to 0 and give the start.
    const bool targetAtEnd = input.m_TargetTime == 1.0f;
    const std::int32_t targetIndex = std::clamp(input.m_TargetIndex, 0, 5);
    float targetTime = constant.m_StopTime;
    Placement target = end;
    if (!targetAtEnd)
    {
        targetTime = MapClipTime(constant, input, input.m_TargetTime, uTarget);
        target = Placement{};
        SampleClipRoot(target.root, constant, memory, targetTime);
        // Only index 0 returns the target's frame itself. For the others Local multiplies by the
        // inverse of that same frame, so its height cancels and the feet need not be sampled.
        if (targetIndex == 0 && constant.m_HeightFromFeet)
        {
            SampleClipGoal(target.left, constant, memory, targetTime, 0);
            SampleClipGoal(target.right, constant, memory, targetTime, 1);
            target.feet = true;
        }
    }
    int targetGoal = -1;
    xform targetGoalX;
    if (targetIndex >= 2)
    {
        // Flipping the lowest bit swaps left and right within a pair, 0 with 1 and 2 with 3. The
        // opposite limb is sampled because the result is mirrored at the end.
        targetGoal = mirror ? (targetIndex - 2) ^ 1 : targetIndex - 2;
        SampleClipGoal(targetGoalX, constant, memory, targetTime, targetGoal);
    }

    const MotionFrames frames(constant);
    const xform mStart = frames.Frame(start);
    const xform mEnd = frames.Frame(end);
    const xform mPrevious = frames.Frame(previous);
    const xform mCurrent = frames.Frame(current);
    // What must be added to the end's pose, within its frame, to reach the start's.
    const xform loopDelta = Between(frames.Local(end), frames.Local(start));

    // Body root and goals relative to the current motion frame, the loop correction added.
    xform body = frames.Local(current);
    // The weight grows with u, spreading the correction over the cycle so that the last pose meets
    // the first without a jump.
    if (loop)
        body = Compose(body, WeightXform(loopDelta, u));
    pose.m_RootX = body;
    for (int g = 0; g < kHumanGoalCount; ++g)
    {
        xform& goal = pose.m_GoalArray[g].m_X;
        // The goal is corrected while still relative to the root, then carried into the motion
        // frame by the corrected body.
        goal = Compose(body, loop ? Compose(goal, WeightXform(delta.m_GoalArray[g].m_X, u)) : goal);
    }
    if (loop)
    {
        // A muscle that ends at 0.5 and starts at 0.2 has a delta of -0.3: half way through it
        // gets -0.15, and at the end it lands on 0.2.
        for (int i = 0; i < kBodyMuscleCount; ++i)
            pose.m_DoFArray[i] += u * delta.m_DoFArray[i];
        for (int i = 0; i < kHandMuscleCount; ++i)
        {
            pose.m_LeftHandPose.m_DoFArray[i] += u * delta.m_LeftHandPose.m_DoFArray[i];
            pose.m_RightHandPose.m_DoFArray[i] += u * delta.m_RightHandPose.m_DoFArray[i];
        }
    }

    xform motion;
    if (input.m_PreviousTime != input.m_Time)
    {
        // A jump of more than half a cycle counts as a wrap, so the motion is joined from two
        // pieces: up to the end and on from the start, or the reverse when playing backwards. A
        // difference taken straight across would undo the whole cycle's travel.
        if (loop && std::fabs(u - uPrevious) > 0.5f)
            motion = u < uPrevious ? Compose(Between(mPrevious, mEnd), Between(mStart, mCurrent))
                                   : Compose(Between(mPrevious, mStart), Between(mEnd, mCurrent));
        else
            motion = Between(mPrevious, mCurrent);
    }
    // Both signs describe the same rotation; a w that is not negative picks the shorter turn.
    if (motion.q.w < 0.0f)
        motion.q = -motion.q;
    output.m_MotionX = motion;
    output.m_MotionReserveX = xform();

    // The same chain as for the current pose, but weighted by uPrevious and relative to the
    // previous motion frame.
    xform previousBody = frames.Local(previous);
    xform previousLeft = previous.left, previousRight = previous.right;
    if (loop)
    {
        previousBody = Compose(previousBody, WeightXform(loopDelta, uPrevious));
        previousLeft = Compose(previousLeft, WeightXform(delta.m_GoalArray[0].m_X, uPrevious));
        previousRight = Compose(previousRight, WeightXform(delta.m_GoalArray[1].m_X, uPrevious));
    }
    output.m_PrevLeftFootX = Compose(previousBody, previousLeft);
    output.m_PrevRightFootX = Compose(previousBody, previousRight);

    // Whole cycles the target lies ahead of the current time, each adding the cycle's motion.
    unsigned long long cycles = 0;
    if (loop && !targetAtEnd)
    {
        // The offsets can move a cycle boundary between the two times: with offset 0.5, time 0.4
        // and target 0.6 become 0.9 and 1.1, one cycle apart.
        const float offsets = constant.m_CycleOffset + input.m_CycleOffset;
        const float ahead = Whole(input.m_TargetTime + offsets) - Whole(input.m_Time + offsets);
        // A target in the same or an earlier cycle adds none. The cap keeps the conversion in
        // range, since converting a float too large for the integer type is undefined.
        if (ahead > 0.0f)
            cycles = ahead < 1e18f ? static_cast<unsigned long long>(ahead) : 1000000000000000000ull;
    }
    // Built up by index: 0 stops at the target's motion frame, 1 adds the body within it, and 2 to
    // 5 add a goal on that body.
    xform targetX = Compose(Between(mCurrent, frames.Frame(target)), Power(Between(mStart, mEnd), cycles));
    if (targetIndex >= 1)
    {
        xform targetBody = frames.Local(target);
        if (loop)
            targetBody = Compose(targetBody, WeightXform(loopDelta, uTarget));
        targetX = Compose(targetX, targetBody);
    }
    if (targetGoal >= 0)
        targetX = Compose(targetX, loop ? Compose(targetGoalX, WeightXform(delta.m_GoalArray[targetGoal].m_X, uTarget)) : targetGoalX);
    output.m_TargetX = targetX;

    if (mirror)
    {
        MirrorHumanPose(pose, pose);
        output.m_MotionX = MirrorRoot(output.m_MotionX);
        // Left is saved first because the next line overwrites it; the feet change sides as well
        // as being reflected.
        const xform left = output.m_PrevLeftFootX;
        output.m_PrevLeftFootX = MirrorGoalX(output.m_PrevRightFootX, true);
        output.m_PrevRightFootX = MirrorGoalX(left, true);
        // Indices 0 and 1 mirror as a root, 2 and 3 as feet, 4 and 5 as hands. No sides are
        // swapped here, as the opposite goal was already sampled.
        output.m_TargetX = targetIndex <= 1 ? MirrorRoot(output.m_TargetX) : MirrorGoalX(output.m_TargetX, targetIndex <= 3);
    }
}
}
