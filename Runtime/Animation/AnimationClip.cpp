/*
 * Edits, measures, stores and slices the curves of an animation clip. SetCurve, ClearCurves,
 * AddEvent and SetCompiledClipData finish a change with ReportChange, which tells the motion's
 * users, drops the cached time range and calls the static hook with the clip's state list;
 * GetRange then works the range out again on demand. Code that edits curves or events through the
 * non-const getters has to call ReportChange itself. Transfer stores rotation curves in a
 * compressed form when m_Compressed is set and rebuilds them on reading, after which AwakeFromLoad
 * reports the change.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <type_traits>

#include "Runtime/Animation/CompressedAnimationCurve.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Scripting/MonoScript.h"
#include "Runtime/Serialize/TransferNameConversions.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/Log.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_CLASS(AnimationClip, false)
IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

AnimationClip::DidModifyClipCallback AnimationClip::s_DidModifyClipCallback = nullptr;

namespace
{
// The pair (+infinity, -infinity) is the empty range: the first min and max against it take the
// other value. In m_CachedRange it also means "not computed yet".
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Compressed key times are relative to the earliest key, so negative times do not survive.
constexpr float kNegativeTimeTolerance = -0.00001f;

// A text shorter than the prefix compares unequal, so "m_Local" does not start with
// "m_LocalScale", and an empty text is valid input.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

template <class Curve>
void FoldRange(std::pair<float, float>& range, const Curve& curve)
{
    const std::pair<float, float> curveRange = curve.GetRange();
    range.first = std::min(range.first, curveRange.first);
    range.second = std::max(range.second, curveRange.second);
}

// Appends to `to` each record of `from` whose curve has keys in [lo, hi]: its binding with that
// part of the curve, clamped both sides, closed by a loop frame when loop is set.
template <class Records>
void CopyRecordsInRange(const Records& from, Records& to, float lo, float hi, bool loop, float loopTime)
{
    using Record = typename Records::value_type;
    for (const Record& record : from)
    {
        Record fresh;
        if (!decltype(Record::curve)::CopyRange(record.curve, fresh.curve, lo, hi))
            continue;
        fresh.path = record.path;
        if constexpr (std::is_same_v<Record, FloatCurve>)
        {
            fresh.attribute = record.attribute;
            fresh.classID = record.classID;
            fresh.script = record.script;
        }
        // The hash can be carried over because the path, attribute, class and script it belongs to
        // are copied unchanged.
        fresh.hash = record.hash;
        fresh.curve.SetPreInfinity(kWrapModeOnce);
        fresh.curve.SetPostInfinity(kWrapModeOnce);
        if (loop)
        {
            fresh.curve.AddLoopFrame(loopTime);
            // q and -q are the same rotation, but blending between keys of opposite sign takes the
            // long way round. The new last key is therefore brought to the sign of its neighbour.
            if constexpr (std::is_same_v<Record, QuaternionCurve>)
                fresh.curve.MakeLastKeySignContinuous();
        }
        to.push_back(std::move(fresh));
    }
}
}

AnimationClip::AnimationClip(MemLabelId label, ObjectCreationMode mode)
    : Motion(label, mode), m_CachedRange(kInfinity, -kInfinity)
{
}

AnimationClip::~AnimationClip()
{
    // The hook runs while m_States is still filled, so the listener can reach the states that
    // played this clip; the null clip tells it that the clip is going away. Clearing the list
    // first would leave it nothing to detach.
    if (s_DidModifyClipCallback != nullptr)
        s_DidModifyClipCallback(nullptr, m_States);
    NotifyUsers(kOnDidModifyMotion);
    m_MuscleClip.reset();
    m_States.clear();
}

void AnimationClip::RegisterFieldRenames()
{
    // Data stored under the name m_UseCompression is read into m_Compressed, the name that
    // Transfer uses.
    RegisterFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
}

void AnimationClip::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    ReportChange();
}

void AnimationClip::ReportChange()
{
    NotifyUsers(kOnDidModifyMotion);
    // Reset before the hook is called, so that a hook asking for GetRange gets a range computed
    // from the changed curves.
    m_CachedRange = {kInfinity, -kInfinity};
    if (s_DidModifyClipCallback != nullptr)
        s_DidModifyClipCallback(this, m_States);
}

std::pair<float, float> AnimationClip::GetRange()
{
    // One bound differing from the empty range is enough to show that the cache is filled.
    if (m_CachedRange.first != kInfinity || m_CachedRange.second != -kInfinity)
        return m_CachedRange;
    std::pair<float, float> range(kInfinity, -kInfinity);
    for (const QuaternionCurve& record : m_RotationCurves)
        FoldRange(range, record.curve);
    for (const Vector3Curve& record : m_PositionCurves)
        FoldRange(range, record.curve);
    for (const Vector3Curve& record : m_ScaleCurves)
        FoldRange(range, record.curve);
    for (const FloatCurve& record : m_FloatCurves)
        FoldRange(range, record.curve);
    if (!m_Events.empty())
    {
        // Only the first and last events are looked at, which relies on m_Events being sorted by
        // time. With curves spanning 0.5 to 2 and a last event at 3, the range becomes (0.5, 3).
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Besides giving an empty clip a usable length, this keeps the empty-range marker out of the
    // cache, so the result counts as computed next time.
    if (range.first == kInfinity && range.second == -kInfinity)
        range = {0.0f, 1.0f};
    m_CachedRange = range;
    return range;
}

template <class Curves>
bool AnimationClip::SetTransformCurve(Curves& curves, const std::string& path, const std::string& attribute,
                                      const char* channel, int componentCount, const char* removalMessage,
                                      const AnimationCurve* curve)
{
    // One record per path holds all components of the channel, so x, y and z set one after another
    // end up in the same curve.
    auto found = std::find_if(curves.begin(), curves.end(),
                              [&](const typename Curves::value_type& record) { return record.path == path; });
    if (curve == nullptr)
    {
        // Only the whole channel can be removed: "m_LocalRotation" or "localRotation", say.
        std::string scriptName = channel + 2;
        // Skipping "m_" leaves "LocalRotation", and lowering its first letter gives
        // "localRotation". The cast is needed because tolower is undefined for negative char
        // values.
        scriptName[0] = char(std::tolower(static_cast<unsigned char>(scriptName[0])));
        if (attribute != channel && attribute != scriptName)
        {
            std::string message = removalMessage;
            // The removal message has to contain "%s": if find came back with npos, replace would
            // throw.
            message.replace(message.find("%s"), 2, attribute);
            ErrorString(message);
            return false;
        }
        if (found == curves.end())
            return false;
        curves.erase(found);
        return true;
    }
    if (found == curves.end())
    {
        curves.emplace_back();
        curves.back().path = path;
        // emplace_back may reallocate the vector and invalidate the old iterator, so it is taken
        // anew.
        found = curves.end() - 1;
    }
    // The last letter picks the component: "m_LocalPosition.y" gives 1. A 'w' counts only for the
    // four-component rotation; on a position it is refused.
    const char last = attribute.empty() ? '\0' : attribute.back();
    int component = -1;
    if (last == 'x')
        component = 0;
    else if (last == 'y')
        component = 1;
    else if (last == 'z')
        component = 2;
    else if (last == 'w' && componentCount == 4)
        component = 3;
    if (component < 0)
        ErrorString("Can't assign curve because " + attribute + " is not a valid Transform property.");
    else
        MergeComponentCurve(*curve, component, found->curve);
    return true;
}

// For class 4 the attribute's prefix picks the rotation, position or scale list, where a single
// component is merged. Other properties, including class 4 attributes without such a prefix, go to
// the float curves, where a record is identified by class, path, attribute and script together and
// its curve is replaced whole.
void AnimationClip::SetCurve(const std::string& relativePath, int classID, int script, const std::string& attribute,
                             const AnimationCurve* curve)
{
    bool changed;
    const bool isTransform = classID == 4;
    if (isTransform && (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "localRotation")))
        changed = SetTransformCurve(m_RotationCurves, relativePath, attribute, "m_LocalRotation", 4,
                                    "Can't remove individual animation rotation curve %s you must remove the entire animation curve with m_LocalRotation.", curve);
    else if (isTransform && (StartsWith(attribute, "m_LocalPosition") || StartsWith(attribute, "localPosition")))
        changed = SetTransformCurve(m_PositionCurves, relativePath, attribute, "m_LocalPosition", 3,
                                    "Can't remove individual position animation curve %s you must remove the entire animation curve with m_LocalPosition.", curve);
    else if (isTransform && (StartsWith(attribute, "m_LocalScale") || StartsWith(attribute, "localScale")))
        changed = SetTransformCurve(m_ScaleCurves, relativePath, attribute, "m_LocalScale", 3,
                                    "Can't remove individual scale animation curve %s you must remove the entire animation curve with m_LocalScale.", curve);
    else if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    else
    {
        auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& record) {
            return record.classID == classID && record.path == relativePath && record.attribute == attribute &&
                   record.script.GetInstanceID() == script;
        });
        if (curve == nullptr)
        {
            // Removing a curve that does not exist changes nothing, so the users are not told.
            if (found == m_FloatCurves.end())
                return;
            m_FloatCurves.erase(found);
        }
        else if (found != m_FloatCurves.end())
            found->curve = *curve;
        else
        {
            FloatCurve record;
            record.path = relativePath;
            record.attribute = attribute;
            record.classID = classID;
            record.script.SetInstanceID(script);
            record.curve = *curve;
            m_FloatCurves.push_back(std::move(record));
        }
        changed = true;
    }
    if (changed)
        ReportChange();
}

void AnimationClip::ClearCurves()
{
    // Only curves go; events and compiled data stay, so GetRange may still return the span of the
    // events.
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    ReportChange();
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        record.curve.MakeSignContinuous();
    // Key times do not change: the range stays and the users are not told.
    if (s_DidModifyClipCallback != nullptr)
        s_DidModifyClipCallback(this, m_States);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // lower_bound needs the list sorted and finds the first event not earlier than the new one.
    // With events at 1, 2 and 3, a new one at 2 goes to index 1, ahead of its equal.
    auto position = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                     [](const AnimationEvent& stored, float time) { return stored.time < time; });
    AnimationEvent copy = event;
    // The sender is set only while an event is being delivered, so a stored copy must not keep the
    // pointer.
    copy.stateSender = nullptr;
    m_Events.insert(position, std::move(copy));
    ReportChange();
}

const ClipMuscleConstant* AnimationClip::GetCompiledClipData() const
{
    // A transfer creates an empty object through PrepareMuscleClip, so a non-null pointer alone
    // does not mean that there is compiled data.
    if (m_MuscleClip == nullptr || !m_MuscleClip->HasCurves())
        return nullptr;
    return m_MuscleClip.get();
}

void AnimationClip::SetCompiledClipData(std::unique_ptr<ClipMuscleConstant> data)
{
    // The previous data is destroyed here, so pointers obtained earlier from GetCompiledClipData
    // end with this call. Null is accepted and leaves the clip without compiled data.
    m_MuscleClip = std::move(data);
    ReportChange();
}

ClipMuscleConstant& AnimationClip::PrepareMuscleClip()
{
    if (m_MuscleClip == nullptr)
        m_MuscleClip = std::make_unique<ClipMuscleConstant>();
    return *m_MuscleClip;
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& compressed)
{
    compressed.resize(m_RotationCurves.size());
    bool reported = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
        // Keys are in time order, so checking the first is enough. A key at -0.5 is reported, one
        // at -0.000001 passes as rounding; the flag limits the log to one message per call, and
        // compression goes on regardless.
        if (!reported && curve.GetKeyCount() > 0 && curve.GetKey(0).time < kNegativeTimeTolerance)
        {
            reported = true;
            LogMessage(FormatString("Animation Clip %s contains negative time keys. This may cause your animation to look wrong, as negative time keys are not supported in compressed animation clips!",
                                    GetName()).c_str(), 0, "", __LINE__, kLogPlain, GetInstanceID(), 0);
        }
        compressed[i].CompressQuatCurve(m_RotationCurves[i].path, curve);
    }
}

void AnimationClip::DecompressRotationCurves(const std::vector<CompressedAnimationCurve>& compressed)
{
    m_RotationCurves.clear();
    // Clearing before the resize makes every record a fresh one, with no keys or hash left from
    // the curves held before.
    m_RotationCurves.resize(compressed.size());
    for (size_t i = 0; i < compressed.size(); ++i)
    {
        m_RotationCurves[i].path = compressed[i].m_Path;
        compressed[i].DecompressQuatCurve(m_RotationCurves[i].curve);
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    // Has to come before the rotation curves, because the reading branch decides by this flag
    // which of the two lists to use.
    transfer.Transfer(m_Compressed, "m_Compressed", 16);
    transfer.Align();
    if constexpr (TransferFunction::IsWriting())
    {
        QuaternionCurves noRotations;
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed)
            CompressRotationCurves(compressed);
        // Both lists are written in either case, one of them empty, so the field layout does not
        // depend on the flag.
        transfer.Transfer(m_Compressed ? noRotations : m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        QuaternionCurves rotations;
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(rotations, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        if (m_Compressed)
            DecompressRotationCurves(compressed);
        else
            m_RotationCurves.swap(rotations);
    }
    else
    {
        // Passes that neither read nor write visit the real curves and an empty compressed list,
        // in the same field order.
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", 1);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", 1);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        // Describing the layout needs only an object of the type, so a local one serves and the
        // clip does not gain muscle data from it.
        ClipMuscleConstant described;
        transfer.Transfer(described, "m_MuscleClip");
    }
    else
        transfer.Transfer(PrepareMuscleClip(), "m_MuscleClip");
    transfer.Transfer(m_Events, "m_Events", 1);
    if constexpr (TransferFunction::IsReading())
        m_CachedRange = {kInfinity, -kInfinity};
}

// Records are appended while the source lists are being walked, so source and destination must be
// different clips. ReportChange is not called on the destination; that is left to the caller.
void CopyClipCurvesInRange(AnimationClip& source, AnimationClip& destination, float a, float b, bool addLoopFrame)
{
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    // The loop frame lies one sample after the range's end; a clip without a rate gets none.
    const float sampleRate = source.GetSampleRate();
    const bool loop = addLoopFrame && sampleRate > 0.0f;
    // Measured from the start of the range, not in source time: for 1 to 2 at 60 samples per
    // second it is 1 + 1/60, about 1.017. The inner test avoids dividing by a zero rate.
    const float loopTime = (hi - lo) + (sampleRate > 0.0f ? 1.0f / sampleRate : 0.0f);

    CopyRecordsInRange(source.GetRotationCurves(), destination.GetRotationCurves(), lo, hi, loop, loopTime);
    CopyRecordsInRange(source.GetPositionCurves(), destination.GetPositionCurves(), lo, hi, loop, loopTime);
    CopyRecordsInRange(source.GetScaleCurves(), destination.GetScaleCurves(), lo, hi, loop, loopTime);
    CopyRecordsInRange(source.GetFloatCurves(), destination.GetFloatCurves(), lo, hi, loop, loopTime);
}
