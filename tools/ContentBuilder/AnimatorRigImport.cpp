/*
 * Converts keyframe curves and JSON rig descriptions into the runtime's animation data. For a
 * clip, vector and rotation curves are split into float curves, CompileAnimatorClip compiles them,
 * and the result is copied into a new ClipMuscleConstant that the clip takes over. For an avatar,
 * the optional human description is checked and read, and AvatarBuilder works from that and the
 * hierarchy. Both entry points need their source objects to have their fields already: the curves
 * in one case, the transforms in the other.
 */
#include "tools/ContentBuilder/AnimatorRigImport.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "External/kinetra/human/HumanModel.h"
#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "tools/AnimatorCompiler/ClipCompiler.h"

namespace
{
// Splits a curve of T into one float curve per attribute, in the order of the list: the first name
// gets component 0, the next component 1. A rotation curve with 5 keys gives four curves of 5 keys
// at the same times. The list must not be longer than T has components, since the component index
// runs along with it.
template <class T>
void AddCurves(std::vector<ClipCurve>& out, const std::string& path, const AnimationCurveOf<T>& curve,
               std::initializer_list<const char*> attributes)
{
    int component = 0;
    for (const char* attribute : attributes)
    {
        ClipCurve split{path, attribute, {}};
        for (const auto& key : curve.GetKeys())
            split.keys.push_back({key.time, CurveComponents<T>::Of(key.value)[component], CurveComponents<T>::Of(key.inSlope)[component],
                                  CurveComponents<T>::Of(key.outSlope)[component]});
        out.push_back(std::move(split));
        ++component;
    }
}

void SetXform(kinetra::math::xform& out, const std::array<float, 7>& x)
{
    out.t = {x[0], x[1], x[2], 0.0f};
    out.q = {x[3], x[4], x[5], x[6]};
}
}

// The clip is changed after the compiler has succeeded, so a refusal leaves its compiled data as
// it was.
bool ImportMuscleClip(AnimationClip& clip, const nlohmann::json& options, std::string& error)
{
    std::vector<ClipCurve> curves;
    for (const Vector3Curve& curve : clip.GetPositionCurves())
        AddCurves(curves, curve.path, curve.curve, {"PositionX", "PositionY", "PositionZ"});
    for (const QuaternionCurve& curve : clip.GetRotationCurves())
        AddCurves(curves, curve.path, curve.curve, {"QuaternionX", "QuaternionY", "QuaternionZ", "QuaternionW"});
    for (const Vector3Curve& curve : clip.GetScaleCurves())
        AddCurves(curves, curve.path, curve.curve, {"ScaleX", "ScaleY", "ScaleZ"});
    for (const FloatCurve& curve : clip.GetFloatCurves())
        AddCurves(curves, curve.path, curve.curve, {curve.attribute.c_str()});
    CompiledClip compiled;
    if (!CompileAnimatorClip(curves, options, compiled, error))
        return false;

    auto data = std::make_unique<ClipMuscleConstant>();
    ::Clip& target = *data->m_Clip;
    for (std::uint32_t word : compiled.stream)
        target.m_StreamedClip.data.push_back(word);
    target.m_StreamedClip.curveCount = compiled.streamedCurveCount;
    target.m_DenseClip.m_FrameCount = compiled.frameCount;
    target.m_DenseClip.m_CurveCount = compiled.denseCurveCount;
    target.m_DenseClip.m_SampleRate = compiled.sampleRate;
    target.m_DenseClip.m_BeginTime = compiled.beginTime;
    for (float sample : compiled.samples)
        target.m_DenseClip.m_SampleArray.push_back(sample);
    // A binding's position is its curve index, which is also written to m_Index, so the order of
    // compiled.bindings must be kept. Each one is a float because AddCurves has split the vectors.
    for (std::size_t i = 0; i < compiled.bindings.size(); ++i)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = compiled.bindings[i].id;
        binding.m_TypeID = compiled.bindings[i].typeID;
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(i);
        target.m_Binding->m_ValueArray.push_back(binding);
    }
    if (compiled.humanoid)
    {
        data->m_IndexArray = compiled.humanSlots;
        data->m_StartX = compiled.startX;
        data->m_LeftFootStartX = compiled.leftFootStartX;
        data->m_RightFootStartX = compiled.rightFootStartX;
        data->m_DeltaPose = compiled.deltaPose;
        data->m_Mirror = compiled.mirror;
        data->m_HeightFromFeet = compiled.heightFromFeet;
        clip.SetAnimationType(AnimationClip::kHumanoidAnimationType);
    }
    // This has to follow the humanoid block, whose assignment replaces the whole index table.
    // Slots 0 to 6 then hold the root curves for both kinds of clip, with -1 for a channel that
    // has no curve.
    for (int i = 0; i < 7; ++i)
        data->m_IndexArray[i] = compiled.rootCurves[i];
    for (std::int32_t curve : compiled.additionalCurves)
        data->m_AdditionalCurveIndexArray.push_back(curve);
    for (const auto& [start, stop] : compiled.valueDeltas)
        data->m_ValueArrayDelta.push_back({start, stop});
    SetXform(data->m_MotionStartX, compiled.motionStart);
    SetXform(data->m_MotionStopX, compiled.motionStop);
    data->m_StartTime = compiled.startTime;
    data->m_StopTime = compiled.stopTime;
    data->m_Level = compiled.level;
    data->m_OrientationOffsetY = compiled.orientationOffsetY;
    data->m_CycleOffset = compiled.cycleOffset;
    data->m_LoopBlend = compiled.loopBlend;
    data->m_LoopBlendOrientation = compiled.loopBlendOrientation;
    data->m_LoopBlendPositionY = compiled.loopBlendPositionY;
    data->m_LoopBlendPositionXZ = compiled.loopBlendPositionXZ;
    data->m_KeepOriginalOrientation = compiled.keepOriginalOrientation;
    data->m_KeepOriginalPositionY = compiled.keepOriginalPositionY;
    data->m_KeepOriginalPositionXZ = compiled.keepOriginalPositionXZ;
    clip.SetCompiledClipData(std::move(data));
    return true;
}

namespace
{
// Accepts exactly three numbers. out is written while the elements are read, so [1, 2, "x"]
// returns false with the first two already changed; the caller gives up on false.
bool ReadVector3(const nlohmann::json& value, Vector3f& out)
{
    if (!value.is_array() || value.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i)
    {
        if (!value[i].is_number())
            return false;
        out[i] = value[i].get<float>();
    }
    return true;
}

// The human description of an avatar import: "bones" maps human bone names to transform names,
// "limits" human bone names to their ranges, and the seven floats keep their names.
bool ReadHumanDescription(const nlohmann::json& human, HumanDescription& description, std::string& error)
{
    static const char* const kKeys[] = {"bones", "limits", "armTwist", "foreArmTwist", "upperLegTwist", "legTwist",
                                        "armStretch", "legStretch", "feetSpacing"};
    if (!human.is_object())
        return (error = "\"human\" is an object describing the avatar's human", false);
    // An unknown key is an error rather than ignored, so a misspelt "armTwist" does not quietly
    // leave the default in place.
    for (const auto& [key, unused] : human.items())
        if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys))
            return (error = "unknown human key \"" + key + "\"", false);
    const std::vector<std::string>& boneNames = kinetra::HumanBoneNames();
    const auto known = [&](const std::string& name) { return std::find(boneNames.begin(), boneNames.end(), name) != boneNames.end(); };
    const nlohmann::json bones = human.value("bones", nlohmann::json::object());
    if (!bones.is_object())
        return (error = "human \"bones\" maps human bone names to transform names", false);
    for (const auto& [humanName, transform] : bones.items())
    {
        if (!known(humanName))
            return (error = "\"" + humanName + "\" is not a human bone", false);
        if (!transform.is_string() || transform.get<std::string>().empty())
            return (error = "human bone \"" + humanName + "\" names no transform", false);
        HumanBoneDescription bone;
        bone.m_HumanName = humanName;
        bone.m_TransformName = transform.get<std::string>();
        description.m_Human.push_back(std::move(bone));
    }
    const nlohmann::json limits = human.value("limits", nlohmann::json::object());
    if (!limits.is_object())
        return (error = "human \"limits\" maps human bone names to their ranges", false);
    for (const auto& [humanName, range] : limits.items())
    {
        // A limit is attached to a bone read in the loop above, which is why "bones" has to be
        // handled first.
        auto bone = std::find_if(description.m_Human.begin(), description.m_Human.end(),
                                 [&](const HumanBoneDescription& b) { return b.m_HumanName == humanName; });
        if (bone == description.m_Human.end())
            return (error = "the limit of \"" + humanName + "\" is for a bone \"bones\" does not map", false);
        HumanLimit& limit = bone->m_Limit;
        // A missing "axisLength" counts as 0. For a range that is no object this is null, and the
        // condition below tests for that first, because value() throws on anything but an object.
        const nlohmann::json axisLength = range.is_object() ? range.value("axisLength", nlohmann::json(0.0f)) : nlohmann::json();
        if (!range.is_object() || !ReadVector3(range.value("min", nlohmann::json()), limit.m_Min) ||
            !ReadVector3(range.value("max", nlohmann::json()), limit.m_Max) ||
            (range.contains("center") && !ReadVector3(range["center"], limit.m_Center)) || !axisLength.is_number())
            return (error = "the limit of \"" + humanName + "\" has \"min\" and \"max\" (degrees, three each), "
                            "perhaps \"center\" and \"axisLength\"", false);
        limit.m_AxisLength = axisLength.get<float>();
        limit.m_Modified = true;
    }
    // Pairs a key with the field it fills. An absent key leaves the default of the description.
    const std::pair<const char*, float*> floats[] = {
        {"armTwist", &description.m_ArmTwist},     {"foreArmTwist", &description.m_ForeArmTwist},
        {"upperLegTwist", &description.m_UpperLegTwist}, {"legTwist", &description.m_LegTwist},
        {"armStretch", &description.m_ArmStretch}, {"legStretch", &description.m_LegStretch},
        {"feetSpacing", &description.m_FeetSpacing}};
    for (const auto& [name, target] : floats)
    {
        if (!human.contains(name))
            continue;
        // The finite test is for numbers that are valid JSON but too large for a float, such as
        // 1e39.
        if (!human[name].is_number() || !std::isfinite(human[name].get<float>()))
            return (error = std::string("human \"") + name + "\" is a number", false);
        *target = human[name].get<float>();
    }
    return true;
}
}

// A null human skips the description and selects a generic avatar.
bool ImportAvatar(Avatar& avatar, GameObject& root, const std::string& rootMotion, const nlohmann::json& human, std::string& error)
{
    HumanDescription description;
    description.m_RootMotionBoneName = rootMotion;
    if (!human.is_null() && !ReadHumanDescription(human, description, error))
        return false;
    // The builder's message is the result, too: empty text means success. error must therefore be
    // empty on entry, or an old message would be taken for a refusal.
    AvatarBuilder::BuildAvatar(error, avatar, root, description, human.is_null() ? AvatarBuilder::kGeneric : AvatarBuilder::kHuman,
                               AvatarBuilder::kKeepTransformList | AvatarBuilder::kReadPoseFromTransforms);
    return error.empty();
}
