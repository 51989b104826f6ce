#include "tools/ContentBuilder/AnimatorRigImport.h"

#include <memory>

#include "External/kinetra/values/ValueArray.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AvatarBuilder.h"
#include "tools/AnimatorCompiler/ClipCompiler.h"

namespace
{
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
    for (std::size_t i = 0; i < compiled.bindings.size(); ++i)
    {
        kinetra::ValueConstant binding;
        binding.m_ID = compiled.bindings[i].id;
        binding.m_TypeID = compiled.bindings[i].typeID;
        binding.m_Type = kinetra::kFloatType;
        binding.m_Index = UInt32(i);
        target.m_Binding->m_ValueArray.push_back(binding);
    }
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

bool ImportGenericAvatar(Avatar& avatar, GameObject& root, const std::string& rootMotion, std::string& error)
{
    HumanDescription description;
    description.m_RootMotionBoneName = rootMotion;
    AvatarBuilder::BuildAvatar(error, avatar, root, description, AvatarBuilder::kGeneric,
                               AvatarBuilder::kKeepTransformList | AvatarBuilder::kReadPoseFromTransforms);
    return error.empty();
}
