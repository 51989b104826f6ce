/*
 * Turns keyframed curves and a set of JSON options into a compiled clip, encoded as cubic segments
 * or as evenly spaced samples. The options and keys are checked first, since the later steps
 * divide by key distances and index keys without testing them again. Curves are then bound to node
 * and attribute IDs and sorted into humanoid slots, root motion and additional curves, always by
 * their index in the input. Start and stop values, loop deltas and dense samples come from the
 * same evaluator, while the stream encoding stores the segment coefficients that evaluator uses.
 */
#include "tools/AnimatorCompiler/ClipCompiler.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <map>

#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/values/ValueArray.h"

namespace
{
using nlohmann::json;

// More samples than this is taken for a mistaken rate or range, not a clip.
const double kMaxDenseSamples = 16.0 * 1024 * 1024;

// The order is the lane order RootAt relies on: 0 to 2 are the translation, 3 to 6 the rotation
// with w last. The two must change together.
const char* const kRootAttributes[7] = {"PositionX",   "PositionY",   "PositionZ",  "QuaternionX",
                                        "QuaternionY", "QuaternionZ", "QuaternionW"};

// Copies the bits rather than converting the number, because the stream keeps times, coefficients,
// counts and curve indices in one array of words. 1.0f becomes 0x3F800000, not 1.
std::uint32_t FloatWord(float value)
{
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    return word;
}

// The cubic (c0 d^3 + c1 d^2 + c2 d + c3, d from the first key) of the segment between two keys.
std::array<float, 4> Segment(const ClipKey& a, const ClipKey& b)
{
    const float dt = b.time - a.time;
    // An infinite slope on either side marks a step: the segment holds the first key's value until
    // the next key takes over. It also keeps infinities out of the coefficients.
    if (!std::isfinite(a.outSlope) || !std::isfinite(b.inSlope) || dt <= 0.0f)
        return {0.0f, 0.0f, 0.0f, a.value};
    // Hermite form with the mean slope as rise. Keys (0, 0) and (2, 4) with flat slopes give rise
    // 2 and the cubic -d^3 + 3d^2, which is 0 at d = 0 and 4 at d = 2.
    const float rise = (b.value - a.value) / dt;
    return {(a.outSlope + b.inSlope - 2.0f * rise) / (dt * dt), (3.0f * rise - 2.0f * a.outSlope - b.inSlope) / dt, a.outSlope,
            a.value};
}

// The node a path names: its last element, as avatar nodes carry their transforms' names.
std::uint32_t NodeID(const std::string& path)
{
    // The empty path gets ID 0 without hashing. "Hips/Spine" and "Chest/Spine" both give the ID of
    // "Spine", so nodes that share a last element can't be told apart here.
    if (path.empty())
        return 0;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return kinetra::ValueIDFromName(name.data(), name.size());
}

// Returns false so that a check can set the reason and leave in one statement.
bool Fail(std::string& error, const std::string& why)
{
    error = why;
    return false;
}

std::string CurveName(const ClipCurve& curve)
{
    return "curve \"" + curve.path + "\" " + curve.attribute;
}

// Samples the root's seven lanes at one time. A negative slot means no curve: that lane reads 0,
// or 1 for w, so a root with translation curves only gets the identity rotation.
void RootAt(const std::vector<ClipCurve>& curves, const std::array<std::int32_t, 7>& slots, float time, std::array<float, 7>& out)
{
    for (int i = 0; i < 7; ++i)
        out[i] = slots[i] >= 0 ? EvaluateClipCurve(curves[slots[i]], time) : (i == 6 ? 1.0f : 0.0f);
    // Interpolating the four lanes separately doesn't keep unit length, so the rotation is
    // rescaled. If all four are zero it becomes the identity instead of dividing by zero.
    const float length = std::sqrt(out[3] * out[3] + out[4] * out[4] + out[5] * out[5] + out[6] * out[6]);
    for (int i = 3; i < 7; ++i)
        out[i] = length > 0.0f ? out[i] / length : (i == 6 ? 1.0f : 0.0f);
}

// The transform of seven humanoid slots from first at time: missing translation 0, missing
// rotation lanes 0 but w 1, the rotation normalised, scale 1 (as the animator samples them).
kinetra::math::xform HumanXformAt(const std::vector<ClipCurve>& curves, const CompiledClip& clip, int first, float time)
{
    float lanes[7];
    for (int i = 0; i < 7; ++i)
    {
        const std::int32_t curve = clip.humanSlots[first + i];
        lanes[i] = curve >= 0 ? EvaluateClipCurve(curves[curve], time) : (i == 6 ? 1.0f : 0.0f);
    }
    kinetra::math::xform x;
    x.t = {lanes[0], lanes[1], lanes[2], 0.0f};
    // Lanes 3 to 6 are x, y, z, w, the order in which HumanClipSlot numbers the Q lanes.
    x.q = kinetra::math::QuatNormalize({lanes[3], lanes[4], lanes[5], lanes[6]});
    return x;
}

// A slot without a curve reads 0 at every time, so its start-to-stop delta is 0 as well.
float HumanValueAt(const std::vector<ClipCurve>& curves, const CompiledClip& clip, int slot, float time)
{
    const std::int32_t curve = clip.humanSlots[slot];
    return curve >= 0 ? EvaluateClipCurve(curves[curve], time) : 0.0f;
}

// Start and delta poses: the end composed with the delta pose is the start again, so a looping
// clip's correction, weighted by the normalized time, closes the loop.
void MakeHumanPoses(const std::vector<ClipCurve>& curves, CompiledClip& clip)
{
    const kinetra::math::xform start = HumanXformAt(curves, clip, kinetra::kHumanRootSlot, clip.startTime);
    const kinetra::math::xform stop = HumanXformAt(curves, clip, kinetra::kHumanRootSlot, clip.stopTime);
    clip.startX = start;
    // The inverse of the stop transform times the start transform, so stop * delta gives start.
    // The operand order matters, as transforms don't commute.
    clip.deltaPose.m_RootX = kinetra::math::InvMul(stop, start);
    for (int g = 0; g < kinetra::kHumanGoalCount; ++g)
    {
        const int slot = kinetra::kHumanGoalSlot + 7 * g;
        const kinetra::math::xform goalStart = HumanXformAt(curves, clip, slot, clip.startTime);
        const kinetra::math::xform goalStop = HumanXformAt(curves, clip, slot, clip.stopTime);
        clip.deltaPose.m_GoalArray[g].m_X = kinetra::math::InvMul(goalStop, goalStart);
        // Goals follow the order of HumanClipSlot's transforms after "Root": 0 is the left foot
        // and 1 the right foot. Only the feet keep their start transforms; the hands contribute
        // just a delta.
        if (g == 0)
            clip.leftFootStartX = goalStart;
        if (g == 1)
            clip.rightFootStartX = goalStart;
    }
    // Start minus stop, the scalar counterpart of the transform deltas. A muscle going from 0.2 to
    // 0.5 gets -0.3, which added to the end value gives the start again.
    const auto delta = [&](int slot) {
        return HumanValueAt(curves, clip, slot, clip.startTime) - HumanValueAt(curves, clip, slot, clip.stopTime);
    };
    for (int m = 0; m < kinetra::kBodyMuscleCount; ++m)
        clip.deltaPose.m_DoFArray[m] = delta(kinetra::kHumanBodyMuscleSlot + m);
    for (int m = 0; m < kinetra::kHandMuscleCount; ++m)
    {
        clip.deltaPose.m_LeftHandPose.m_DoFArray[m] = delta(kinetra::kHumanLeftHandSlot + m);
        clip.deltaPose.m_RightHandPose.m_DoFArray[m] = delta(kinetra::kHumanRightHandSlot + m);
    }
}
}

// Maps an attribute name to its humanoid slot, or to -1 if it names none. Each transform takes
// seven slots, translation before rotation: "RightFootQ.w" is transform 2, lane 6, so it lies 20
// past the root slot.
int HumanClipSlot(const std::string& attribute)
{
    // Built on the first call and shared by later ones; initialising a local static is thread-safe
    // and the table is const afterwards.
    static const std::map<std::string, int> slots = [] {
        std::map<std::string, int> table;
        const char* const lanes[7] = {"T.x", "T.y", "T.z", "Q.x", "Q.y", "Q.z", "Q.w"};
        const char* const transforms[5] = {"Root", "LeftFoot", "RightFoot", "LeftHand", "RightHand"};
        for (int x = 0; x < 5; ++x)
            for (int lane = 0; lane < 7; ++lane)
                table[std::string(transforms[x]) + lanes[lane]] = kinetra::kHumanRootSlot + 7 * x + lane;
        // Muscles 0 to 51 are the body's, 52 to 71 the left hand's and 72 to 91 the right hand's,
        // which the index table keeps in that order from slot 42.
        for (int m = 0; m < kinetra::kHumanMuscleCount; ++m)
            table[kinetra::HumanMuscleName(m)] = kinetra::kHumanBodyMuscleSlot + m;
        return table;
    }();
    const auto found = slots.find(attribute);
    return found == slots.end() ? -1 : found->second;
}

// Gives the curve's value at a time, holding the first and last values outside the keys. Keys must
// be in ascending time, as the search stops at the first later one. No keys gives 0.
float EvaluateClipCurve(const ClipCurve& curve, float time)
{
    const std::vector<ClipKey>& keys = curve.keys;
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    std::size_t k = 0;
    // Ends on the segment that contains the time, and the bound keeps k + 1 a valid index. A time
    // exactly on a key picks the segment starting there, so a stepped curve already shows the new
    // value at its key.
    while (k + 2 < keys.size() && keys[k + 1].time <= time)
        ++k;
    const std::array<float, 4> c = Segment(keys[k], keys[k + 1]);
    const float d = time - keys[k].time;
    return ((c[0] * d + c[1]) * d + c[2]) * d + c[3];
}

// Returns false with a reason in error at the first problem found. The result is cleared at the
// start and filled along the way, so after a failure it may be partly filled and must not be used.
bool CompileAnimatorClip(const std::vector<ClipCurve>& curves, const json& options, CompiledClip& result, std::string& error)
{
    result = CompiledClip{};
    error.clear();
    if (!options.is_object())
        return Fail(error, "the clip's options must be an object");
    // Each option read below has to be listed here too, or using it fails as unknown. Rejecting
    // other keys catches misspellings, which would otherwise silently leave the default in place.
    static const char* const kKnown[] = {"encoding", "sampleRate", "start", "stop", "root", "loop", "loopBlendOrientation",
                                         "loopBlendPositionY", "loopBlendPositionXZ", "keepOriginalOrientation",
                                         "keepOriginalPositionY", "keepOriginalPositionXZ", "level", "orientationOffsetY",
                                         "cycleOffset", "humanoid", "mirror", "heightFromFeet"};
    for (const auto& [key, unused] : options.items())
    {
        bool known = false;
        for (const char* name : kKnown)
            known = known || key == name;
        if (!known)
            return Fail(error, "unknown clip option \"" + key + "\"");
    }
    if (curves.empty())
        return Fail(error, "a clip needs at least one curve");

    float first = FLT_MAX, last = -FLT_MAX;
    for (const ClipCurve& curve : curves)
    {
        if (curve.attribute.empty())
            return Fail(error, "curve \"" + curve.path + "\" has no attribute");
        if (curve.keys.empty())
            return Fail(error, CurveName(curve) + " has no keys");
        for (std::size_t k = 0; k < curve.keys.size(); ++k)
        {
            const ClipKey& key = curve.keys[k];
            // NaN slopes are refused but infinite ones pass, since Segment reads them as steps.
            // Times and values must be finite.
            if (!std::isfinite(key.time) || !std::isfinite(key.value) || std::isnan(key.inSlope) || std::isnan(key.outSlope))
                return Fail(error, CurveName(curve) + ": key " + std::to_string(k) + " is not a number");
            // Strictly ascending times keep Segment's division above zero and let a curve appear
            // at most once in each stream frame. Two keys at the same time are refused; a jump is
            // written with an infinite slope.
            if (k != 0 && key.time <= curve.keys[k - 1].time)
                return Fail(error, CurveName(curve) + ": key " + std::to_string(k) + " does not come after the one before");
        }
        // With the keys in order, the first and last ones bound the curve's range.
        first = std::min(first, curve.keys.front().time);
        last = std::max(last, curve.keys.back().time);
    }

    try
    {
        // Without explicit times the clip spans from the earliest to the latest key of its curves.
        // A stop equal to the start is accepted, as with curves of a single key.
        result.startTime = options.value("start", first);
        result.stopTime = options.value("stop", last);
        if (!std::isfinite(result.startTime) || !std::isfinite(result.stopTime) || result.stopTime < result.startTime)
            return Fail(error, "the clip's stop must not come before its start");
        result.loopBlend = options.value("loop", false);
        result.loopBlendOrientation = options.value("loopBlendOrientation", false);
        result.loopBlendPositionY = options.value("loopBlendPositionY", false);
        result.loopBlendPositionXZ = options.value("loopBlendPositionXZ", false);
        result.keepOriginalOrientation = options.value("keepOriginalOrientation", false);
        result.keepOriginalPositionY = options.value("keepOriginalPositionY", false);
        result.keepOriginalPositionXZ = options.value("keepOriginalPositionXZ", false);
        result.level = options.value("level", 0.0f);
        result.orientationOffsetY = options.value("orientationOffsetY", 0.0f);
        result.cycleOffset = options.value("cycleOffset", 0.0f);
        if (!std::isfinite(result.level) || !std::isfinite(result.orientationOffsetY) || !std::isfinite(result.cycleOffset))
            return Fail(error, "the clip's level, orientation offset and cycle offset must be numbers");

        result.humanoid = options.value("humanoid", false);
        result.mirror = options.value("mirror", false);
        result.heightFromFeet = options.value("heightFromFeet", false);
        if (!result.humanoid && (result.mirror || result.heightFromFeet))
            return Fail(error, "\"mirror\" and \"heightFromFeet\" are options of humanoid clips");
        if (result.humanoid && options.contains("root"))
            return Fail(error, "a humanoid clip moves by its RootT and RootQ curves, not by a \"root\" path");

        const std::uint32_t count = static_cast<std::uint32_t>(curves.size());
        for (std::uint32_t i = 0; i < count; ++i)
        {
            const std::string& attribute = curves[i].attribute;
            // A binding is pushed for every curve, humanoid ones included, before any branch
            // leaves the loop. This keeps the binding index equal to the curve index that the
            // slots, the root and the stream refer to.
            result.bindings.push_back({NodeID(curves[i].path), kinetra::ValueIDFromName(attribute.data(), attribute.size())});
            // Only curves with an empty path can drive humanoid values. A muscle name on a node's
            // path is handled as an ordinary attribute.
            const int slot = result.humanoid && curves[i].path.empty() ? HumanClipSlot(attribute) : -1;
            if (slot >= 0)
            {
                if (result.humanSlots[slot] >= 0)
                    return Fail(error, CurveName(curves[i]) + " drives the same humanoid value as an earlier curve");
                result.humanSlots[slot] = static_cast<std::int32_t>(i);
                continue;
            }
            bool transform = false;
            for (const char* name : {"PositionX", "PositionY", "PositionZ", "QuaternionX", "QuaternionY", "QuaternionZ",
                                     "QuaternionW", "ScaleX", "ScaleY", "ScaleZ"})
                transform = transform || attribute == name;
            // What is neither a humanoid value nor a translation, rotation or scale lane is listed
            // as additional.
            if (!transform)
                result.additionalCurves.push_back(static_cast<std::int32_t>(i));
        }

        if (options.contains("root"))
        {
            const std::string root = options["root"].get<std::string>();
            // The first matching curve wins a slot, so a duplicate root curve is ignored, unlike a
            // duplicate humanoid curve, which is an error. Only PositionX is required; RootAt
            // fills in the other lanes.
            for (std::uint32_t i = 0; i < count; ++i)
                for (int slot = 0; slot < 7; ++slot)
                    if (curves[i].path == root && curves[i].attribute == kRootAttributes[slot] && result.rootCurves[slot] < 0)
                        result.rootCurves[slot] = static_cast<std::int32_t>(i);
            if (result.rootCurves[0] < 0)
                return Fail(error, "the root \"" + root + "\" has no PositionX curve");
            RootAt(curves, result.rootCurves, result.startTime, result.motionStart);
            RootAt(curves, result.rootCurves, result.stopTime, result.motionStop);
        }
        // Needs the slots from the loop above and the start and stop times.
        if (result.humanoid)
            MakeHumanPoses(curves, result);
        // One pair per curve in curve order: the value at the start, then at the stop.
        for (const ClipCurve& curve : curves)
            result.valueDeltas.push_back({EvaluateClipCurve(curve, result.startTime), EvaluateClipCurve(curve, result.stopTime)});

        const std::string encoding = options.value("encoding", std::string("stream"));
        if (encoding == "stream")
        {
            // Frame time -> (curve, coefficients); the opening frame holds every curve's first value.
            std::map<float, std::vector<std::pair<std::uint32_t, std::array<float, 4>>>> frames;
            for (std::uint32_t i = 0; i < count; ++i)
            {
                const std::vector<ClipKey>& keys = curves[i].keys;
                // -FLT_MAX sorts ahead of the key times, so each curve has a value from the
                // outset, the same one EvaluateClipCurve holds before the first key.
                frames[-FLT_MAX].push_back({i, {0.0f, 0.0f, 0.0f, keys.front().value}});
                for (std::size_t k = 0; k + 1 < keys.size(); ++k)
                    frames[keys[k].time].push_back({i, Segment(keys[k], keys[k + 1])});
                // Replaces the last cubic with a constant, which would otherwise run on past the
                // final key. A curve with one key is already covered by the opening frame.
                if (keys.size() > 1)
                    frames[keys.back().time].push_back({i, {0.0f, 0.0f, 0.0f, keys.back().value}});
            }
            // The map yields frames in ascending time. Each is its time, its key count, then five
            // words per key: the curve index and four coefficients. One curve with keys at 0 and 1
            // makes three frames of 7 words, 21 in all. Keys outside the start and stop are
            // written too.
            for (const auto& [time, keys] : frames)
            {
                result.stream.push_back(FloatWord(time));
                result.stream.push_back(static_cast<std::uint32_t>(keys.size()));
                for (const auto& [curve, c] : keys)
                {
                    result.stream.push_back(curve);
                    for (float coefficient : c)
                        result.stream.push_back(FloatWord(coefficient));
                }
            }
            result.streamedCurveCount = count;
        }
        else if (encoding == "dense")
        {
            result.sampleRate = options.value("sampleRate", 30.0f);
            if (!std::isfinite(result.sampleRate) || result.sampleRate <= 0.0f)
                return Fail(error, "the clip's sample rate must be above 0");
            // Enough frames to reach the stop; the last one may lie a little past it.
            const double span = (double(result.stopTime) - result.startTime) * result.sampleRate;
            // The small tolerance stops rounding noise from adding a frame. One second at 30 per
            // second gives 31 frames, even if the span comes out as 30.00001; a span of 30.3 gives
            // 32, the last one past the stop.
            const double frames = std::ceil(span - 1e-4) + 1.0;
            // Compared as doubles before the cast below, so a huge range or rate is refused rather
            // than overflowing the 32-bit frame count.
            if (frames * count > kMaxDenseSamples)
                return Fail(error, "the clip would need more than 16 Mi dense samples");
            result.frameCount = static_cast<std::int32_t>(frames);
            result.denseCurveCount = count;
            result.beginTime = result.startTime;
            // Samples are stored frame by frame: curve c of frame f is at f * count + c. Each time
            // is computed from f rather than summed up, so rounding errors don't accumulate.
            for (std::int32_t f = 0; f < result.frameCount; ++f)
                for (const ClipCurve& curve : curves)
                    result.samples.push_back(EvaluateClipCurve(curve, result.startTime + float(f) / result.sampleRate));
        }
        else
            return Fail(error, "the clip's encoding is \"stream\" or \"dense\", not \"" + encoding + "\"");
    }
    catch (const json::exception& failure)
    {
        // The JSON library throws when an option has the wrong type, such as a string for "start";
        // here that becomes an ordinary failure with a reason.
        return Fail(error, std::string("a clip option of the wrong kind: ") + failure.what());
    }
    return true;
}
