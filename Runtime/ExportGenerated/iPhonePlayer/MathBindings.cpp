// Internal calls of the math value types (KorvaEngine.Quaternion).
#include <cmath>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/Log.h"

// The managed value types are read and written in place by every binding.
static_assert(sizeof(Vector3f) == 12, "KorvaEngine.Vector3 is three floats");
static_assert(sizeof(Quaternionf) == 16, "KorvaEngine.Quaternion is four floats");
static_assert(sizeof(ColorRGBAf) == 16, "KorvaEngine.Color is four floats");
static_assert(sizeof(Matrix4x4f) == 64, "KorvaEngine.Matrix4x4 is sixteen floats");

namespace
{
constexpr float kPi = 3.1415927f;

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float length = Magnitude(*axis);
    if (!(length > 1e-6f))
        return Quaternionf();
    const float half = angle / 360.0f * 2.0f * kPi * 0.5f;
    const float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf result;
    if (LookRotationToQuaternion(*forward, *upwards, result))
        return Normalize(result);
    const float length = Magnitude(*forward);
    if (length > 1e-5f)
        return FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), *forward / length);
    LogMessage("Look rotation viewing vector is zero", 0, "", 0, kLogPlain, 0, 0);
    return result;
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Conjugate(*rotation);
}

Vector3f Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    const float length = Magnitude(*rotation);
    const Quaternionf normalized = length < 1e-5f ? Quaternionf() : *rotation / length;
    Vector3f euler;
    QuaternionToEuler(normalized, euler);
    return euler;
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}


const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_AngleAxis", Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_FromToRotation", Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_LookRotation", Quaternion_CUSTOM_INTERNAL_CALL_LookRotation),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Inverse", Quaternion_CUSTOM_INTERNAL_CALL_Inverse),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad),
};
}

void RegisterMathInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
