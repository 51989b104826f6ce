/*
 * Applies a clip to an object's hierarchy at one moment, without any playing state. The time is
 * wrapped once, then the rotation, position, scale and float curves are taken in turn: each is
 * bound to its target by path and attribute, evaluated and written straight into the bound field.
 * Curves with fewer than two keys, or whose target can't be bound, are skipped and leave the
 * target as it was.
 */
#include "Runtime/Animation/SampleAnimation.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Filters/Renderer/Renderer.h"
#include "Runtime/Scene/Transform.h"

namespace
{
// A curve needs two keys to say anything a sampled pose should take.
template <class Curve>
bool IsSampled(const Curve& curve)
{
    return curve.GetKeyCount() >= 2;
}

void WriteFloat(const CurveBinding& binding, float value)
{
    // Plain fields wake their object after the write, while blend shapes and material properties
    // are written without that call.
    switch (binding.GetKind())
    {
        case kBindBool:
        case kBindFloat:
            WriteFieldValue(binding, value);
            binding.targetObject->AwakeFromLoad(kAwakeFromLoadInactive);
            break;
        case kBindBlendShape:
            WriteFieldValue(binding, value);
            break;
        case kBindMaterialFloat:
        case kBindMaterialColor:
        case kBindMaterialScaleOffset:
        {
            // For material kinds the target pointer carries a material index rather than an
            // address, so it is converted back to an integer and never dereferenced.
            if (Material* material = GetBoundMaterial(int(reinterpret_cast<intptr_t>(binding.target)),
                                                      *static_cast<Renderer*>(binding.targetObject)))
                WriteMaterialValue(binding, *material, value);
            break;
        }
        default:
            break;
    }
}
}

void SampleAnimation(GameObject& gameObject, AnimationClip& clip, float time, int wrapMode)
{
    AnimationBinder* binder = GetAnimationBinder();
    Transform* root = gameObject.GetTransformPtr();
    if (binder == nullptr || root == nullptr)
        return;
    const float sampleTime = AnimationState::WrapTime(time, clip.GetRange(), wrapMode);

    // One binding serves all the loops; it is used only after a successful BindCurve.
    CurveBinding binding;
    for (const QuaternionCurve& record : clip.GetRotationCurves())
    {
        // The key count is tested first, so a curve that will not be sampled costs no lookup. The
        // evaluated quaternion is normalised before it is stored because interpolated components
        // need not have unit length.
        if (!IsSampled(record.curve) ||
            !binder->BindCurve(CurveBindingKey{record.path, Transform::kClassID, "m_LocalRotation"}, *root, binding))
            continue;
        *static_cast<Quaternionf*>(binding.target) = NormalizeOrIdentity(record.curve.EvaluateClamp(sampleTime));
        binding.targetObject->AwakeFromLoad(kAwakeFromLoadInactive);
    }
    // Position and scale differ only in their source list and field name, so one loop handles
    // both.
    const std::pair<const AnimationClip::Vector3Curves*, const char*> vectorCurves[] = {
        {&clip.GetPositionCurves(), "m_LocalPosition"}, {&clip.GetScaleCurves(), "m_LocalScale"}};
    for (const auto& [curves, attribute] : vectorCurves)
    {
        for (const Vector3Curve& record : *curves)
        {
            if (!IsSampled(record.curve) ||
                !binder->BindCurve(CurveBindingKey{record.path, Transform::kClassID, attribute}, *root, binding))
                continue;
            *static_cast<Vector3f*>(binding.target) = record.curve.EvaluateClamp(sampleTime);
            binding.targetObject->AwakeFromLoad(kAwakeFromLoadInactive);
        }
    }
    for (const FloatCurve& record : clip.GetFloatCurves())
    {
        // Float curves can target any class, so the key takes the class and script from the record
        // instead of assuming Transform.
        if (!IsSampled(record.curve) ||
            !binder->BindCurve(CurveBindingKey{record.path, record.classID, record.attribute, record.script.GetInstanceID()},
                               *root, binding))
            continue;
        WriteFloat(binding, record.curve.EvaluateClamp(sampleTime));
    }
}
