// Internal calls of the math value types and of KorvaEngine.Mathf.
#include <algorithm>
#include <cmath>

#include <mono/metadata/loader.h>

#include "Runtime/ExportGenerated/iPhonePlayer/EngineInternalCalls.h"
#include "Runtime/GfxDevice/AABB.h"
#include "Runtime/GfxDevice/Intersection.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/ColorSpace.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/Log.h"

// The managed value types are read and written in place by every binding.
static_assert(sizeof(Vector3f) == 12, "KorvaEngine.Vector3 is three floats");
static_assert(sizeof(Quaternionf) == 16, "KorvaEngine.Quaternion is four floats");
static_assert(sizeof(ColorRGBAf) == 16, "KorvaEngine.Color is four floats");
static_assert(sizeof(Matrix4x4f) == 64, "KorvaEngine.Matrix4x4 is sixteen floats");
static_assert(sizeof(AABB) == 24, "KorvaEngine.Bounds is centre and extents");
static_assert(sizeof(Ray) == 24, "KorvaEngine.Ray is origin and direction");

namespace
{
// Used by AngleAxis to turn degrees into radians; the other bindings pass angles on in the unit
// they receive.
constexpr float kPi = 3.1415927f;

// The angle is in degrees and the axis may have any nonzero length, because the sine is divided by
// that length instead of normalising the axis first. For 90 and (0, 2, 0): half is 0.7854, s is
// 0.7071 / 2 = 0.3536, and the result is (0, 0.7071, 0, 0.7071), a unit quaternion.
Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis(float angle, const Vector3f* axis)
{
    const float length = Magnitude(*axis);
    // Written as a negated "greater than" so that a NaN length also takes this exit; "length <=
    // 1e-6f" would let NaN through to the division.
    if (!(length > 1e-6f))
        return Quaternionf();
    // A quaternion stores the sine and cosine of half the turn, hence the last factor after the
    // conversion to radians.
    const float half = angle / 360.0f * 2.0f * kPi * 0.5f;
    const float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation(const Vector3f* from, const Vector3f* to)
{
    return FromToQuaternion(*from, *to);
}

// Works in steps: a rotation built from both vectors, then one that ignores upwards, and finally a
// log message when forward is too short to give a direction.
Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_LookRotation(const Vector3f* forward, const Vector3f* upwards)
{
    Quaternionf result;
    if (LookRotationToQuaternion(*forward, *upwards, result))
        return Normalize(result);
    // Reached when the two vectors together gave no rotation. Forward alone may still be usable,
    // so +Z is turned onto it; it is brought to unit length first, for example (0, 5, 0) becomes
    // (0, 1, 0). The roll around forward is then not controlled by upwards.
    const float length = Magnitude(*forward);
    if (length > 1e-5f)
        return FromToQuaternion(Vector3f(0.0f, 0.0f, 1.0f), *forward / length);
    LogMessage("Look rotation viewing vector is zero", 0, "", 0, kLogPlain, 0, 0);
    return result;
}

// The conjugate equals the inverse for unit quaternions only, so the caller must pass a normalised
// rotation. With length 2, the product of the rotation and this result would have w = 4 instead of
// 1.
Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Inverse(const Quaternionf* rotation)
{
    return Conjugate(*rotation);
}

Vector3f Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad(const Quaternionf* rotation)
{
    const float length = Magnitude(*rotation);
    // Scripts can hand over an all-zero or unnormalised quaternion. Near-zero lengths are replaced
    // by the default quaternion to avoid dividing by zero; all others are scaled to unit length
    // before the conversion.
    const Quaternionf normalized = length < 1e-5f ? Quaternionf() : *rotation / length;
    Vector3f euler;
    QuaternionToEuler(normalized, euler);
    return euler;
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad(const Vector3f* euler)
{
    return EulerToQuaternion(*euler);
}

// Same construction as AngleAxis, but the angle is in radians and the parameters come in the other
// order. 1.5708 here gives the rotation that 90 gives there.
Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_AxisAngle(const Vector3f* axis, float angle)
{
    const float length = Magnitude(*axis);
    if (!(length > 1e-6f))
        return Quaternionf();
    const float half = angle * 0.5f;
    const float s = std::sin(half) / length;
    return Quaternionf(axis->x * s, axis->y * s, axis->z * s, std::cos(half));
}

// Limits an interpolation factor to 0..1: -0.5 gives 0, 0.25 stays, 1.7 gives 1. A NaN fails both
// comparisons and comes out as 1, because std::min keeps its first argument unless the second is
// smaller; swapping the arguments would let NaN pass.
float ClampUnit(float t)
{
    return t < 0.0f ? 0.0f : std::min(1.0f, t);
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Slerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return Slerp(*from, *to, ClampUnit(t));
}

// Differs from Slerp in leaving t alone, so values below 0 or above 1 reach the interpolation
// unchanged.
Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    return Slerp(*from, *to, t);
}

Quaternionf Quaternion_CUSTOM_INTERNAL_CALL_Lerp(const Quaternionf* from, const Quaternionf* to, float t)
{
    t = ClampUnit(t);
    // q and -q describe the same rotation. When the dot product is negative the target is negated,
    // so the blend takes the shorter way round; a dot of -0.9 becomes 0.9.
    const Quaternionf target = Dot(*from, *to) < 0.0f ? -*to : *to;
    // A straight blend of two unit quaternions falls inside the unit sphere, so it has to be
    // normalised. Halfway between no turn and a 90 degree turn the length is about 0.924. The
    // turning speed is therefore not constant over t, unlike with Slerp.
    return Normalize(*from + (target - *from) * t);
}

// Writes both outputs on every path. The angle is twice the arc cosine of w, and the axis is the
// vector part divided by the sine of the half angle, taken as sqrt(1 - w * w). For w = 0.7071 the
// angle is 1.5708 and the divisor 0.7071.
void Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad(const Quaternionf* rotation, Vector3f* axis, float* angle)
{
    const float length = Magnitude(*rotation);
    const Quaternionf q = length < 1e-5f ? Quaternionf() : *rotation / length;
    *angle = 2.0f * std::acos(q.w);
    // Without a turn the vector part and its divisor are both zero and no axis can be derived, so
    // X is reported as a valid unit axis.
    if (std::fabs(*angle) < 1e-6f)
        *axis = Vector3f(1.0f, 0.0f, 0.0f);
    else
        *axis = Vector3f(q.x, q.y, q.z) * (1.0f / std::sqrt(1.0f - q.w * q.w));
}

Vector3f Vector3_CUSTOM_INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t)
{
    return Vector3Slerp(*from, *to, ClampUnit(t));
}

// Both vectors are rewritten in place, so the caller's own values change.
void Vector3_CUSTOM_INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    OrthoNormalize(*normal, *tangent);
}

void Vector3_CUSTOM_INTERNAL_CALL_Internal_OrthoNormalize3(Vector3f* normal, Vector3f* tangent, Vector3f* binormal)
{
    OrthoNormalize3(*normal, *tangent, *binormal);
}

Vector3f Vector3_CUSTOM_INTERNAL_CALL_RotateTowards(const Vector3f* current, const Vector3f* target, float maxRadiansDelta,
                                                    float maxMagnitudeDelta)
{
    return RotateTowards(*current, *target, maxRadiansDelta, maxMagnitudeDelta);
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse(const Matrix4x4f* m)
{
    Matrix4x4f result = *m;
    // The copy is both source and destination, so InvertMatrix4x4Full must keep accepting the same
    // matrix for both. Its success flag is dropped here; Invert is the call that returns it.
    InvertMatrix4x4Full(result, result);
    return result;
}

mono_bool Matrix4x4_CUSTOM_INTERNAL_CALL_Invert(const Matrix4x4f* m, Matrix4x4f* result)
{
    return InvertMatrix4x4Full(*m, *result);
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose(const Matrix4x4f* m)
{
    Matrix4x4f result;
    TransposeMatrix4x4(m, &result);
    return result;
}

mono_bool Matrix4x4_CUSTOM_get_isIdentity(const Matrix4x4f* self)
{
    // The tolerance lets a matrix with small rounding errors, such as the product of a matrix and
    // its inverse, still count as identity.
    return self->IsIdentity(1e-5f);
}

Matrix4x4f Matrix4x4_CUSTOM_INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale)
{
    Matrix4x4f result;
    result.SetTRS(*position, *rotation, *scale);
    return result;
}

// Maps the given box to -1..1 on all three axes, with the offsets in column 3. For left 0 and
// right 800, the scale is 0.0025 and the offset -1, so x = 0 gives -1 and x = 800 gives 1. The two
// limits of each axis must differ, since their difference is the divisor.
Matrix4x4f Matrix4x4_CUSTOM_Ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    Matrix4x4f result;
    // Seven elements are assigned below; the other nine have to be zero.
    for (float& element : result.m_Data)
        element = 0.0f;
    result.Get(0, 0) = 2.0f / (right - left);
    result.Get(1, 1) = 2.0f / (top - bottom);
    // Negative because the view looks down -Z: z = -zNear maps to -1 and z = -zFar to 1.
    result.Get(2, 2) = -2.0f / (zFar - zNear);
    result.Get(0, 3) = -(left + right) / (right - left);
    result.Get(1, 3) = -(bottom + top) / (top - bottom);
    result.Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    result.Get(3, 3) = 1.0f;
    return result;
}

Matrix4x4f Matrix4x4_CUSTOM_Perspective(float fov, float aspect, float zNear, float zFar)
{
    Matrix4x4f result;
    result.SetPerspective(fov, aspect, zNear, zFar);
    return result;
}

mono_bool Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains(const AABB* bounds, const Vector3f* point)
{
    return bounds->IsInside(*point);
}

// The result is squared, so compare it with a squared radius: a point 3 units away gives 9.
float Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance(const AABB* bounds, const Vector3f* point)
{
    return CalculateSqrDistance(*point, *bounds);
}

// The distance is written only on a hit.
mono_bool Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* bounds, float* distance)
{
    return IntersectRayAABB(*ray, *bounds, distance);
}

int Mathf_CUSTOM_NextPowerOfTwo(int value)
{
    // The helper works on unsigned values, so a negative input arrives as a large number; -1
    // becomes 4294967295.
    return static_cast<int>(NextPowerOfTwo(static_cast<unsigned int>(value)));
}

int Mathf_CUSTOM_ClosestPowerOfTwo(int value)
{
    return static_cast<int>(ClosestPowerOfTwo(static_cast<unsigned int>(value)));
}

mono_bool Mathf_CUSTOM_IsPowerOfTwo(int value)
{
    return IsPowerOfTwo(static_cast<unsigned int>(value));
}

float Mathf_CUSTOM_GammaToLinearSpace(float value)
{
    return GammaToLinearSpace(value);
}

float Mathf_CUSTOM_LinearToGammaSpace(float value)
{
    return LinearToGammaSpace(value);
}

float Mathf_CUSTOM_PerlinNoise(float x, float y)
{
    // Shifts and scales the signed noise towards 0..1: -0.69 gives 0, 0 gives about 0.465 and
    // 0.793 gives 1. Nothing is clamped, so noise beyond those ends leaves the range.
    return (PerlinNoise2D(x, y) + 0.69f) / 1.483f;
}

// Ties managed method names to the functions above. The string is what has to agree with the
// managed declaration, so a C++ function can be renamed freely while a changed string needs the
// same change on the managed side.
const InternalCall kInternalCalls[] = {
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_AngleAxis", Quaternion_CUSTOM_INTERNAL_CALL_AngleAxis),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_FromToRotation", Quaternion_CUSTOM_INTERNAL_CALL_FromToRotation),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_LookRotation", Quaternion_CUSTOM_INTERNAL_CALL_LookRotation),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Inverse", Quaternion_CUSTOM_INTERNAL_CALL_Inverse),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad", Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToEulerRad),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad", Quaternion_CUSTOM_INTERNAL_CALL_Internal_FromEulerRad),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_AxisAngle", Quaternion_CUSTOM_INTERNAL_CALL_AxisAngle),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Slerp", Quaternion_CUSTOM_INTERNAL_CALL_Slerp),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_UnclampedSlerp", Quaternion_CUSTOM_INTERNAL_CALL_UnclampedSlerp),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Lerp", Quaternion_CUSTOM_INTERNAL_CALL_Lerp),
    KORVA_ICALL("KorvaEngine.Quaternion::INTERNAL_CALL_Internal_ToAxisAngleRad", Quaternion_CUSTOM_INTERNAL_CALL_Internal_ToAxisAngleRad),
    KORVA_ICALL("KorvaEngine.Vector3::INTERNAL_CALL_Slerp", Vector3_CUSTOM_INTERNAL_CALL_Slerp),
    KORVA_ICALL("KorvaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2", Vector3_CUSTOM_INTERNAL_CALL_Internal_OrthoNormalize2),
    KORVA_ICALL("KorvaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize3", Vector3_CUSTOM_INTERNAL_CALL_Internal_OrthoNormalize3),
    KORVA_ICALL("KorvaEngine.Vector3::INTERNAL_CALL_RotateTowards", Vector3_CUSTOM_INTERNAL_CALL_RotateTowards),
    KORVA_ICALL("KorvaEngine.Matrix4x4::INTERNAL_CALL_Inverse", Matrix4x4_CUSTOM_INTERNAL_CALL_Inverse),
    KORVA_ICALL("KorvaEngine.Matrix4x4::INTERNAL_CALL_Invert", Matrix4x4_CUSTOM_INTERNAL_CALL_Invert),
    KORVA_ICALL("KorvaEngine.Matrix4x4::INTERNAL_CALL_Transpose", Matrix4x4_CUSTOM_INTERNAL_CALL_Transpose),
    KORVA_ICALL("KorvaEngine.Matrix4x4::get_isIdentity", Matrix4x4_CUSTOM_get_isIdentity),
    KORVA_ICALL("KorvaEngine.Matrix4x4::INTERNAL_CALL_TRS", Matrix4x4_CUSTOM_INTERNAL_CALL_TRS),
    KORVA_ICALL("KorvaEngine.Matrix4x4::Ortho", Matrix4x4_CUSTOM_Ortho),
    KORVA_ICALL("KorvaEngine.Matrix4x4::Perspective", Matrix4x4_CUSTOM_Perspective),
    KORVA_ICALL("KorvaEngine.Bounds::INTERNAL_CALL_Internal_Contains", Bounds_CUSTOM_INTERNAL_CALL_Internal_Contains),
    KORVA_ICALL("KorvaEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance", Bounds_CUSTOM_INTERNAL_CALL_Internal_SqrDistance),
    KORVA_ICALL("KorvaEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay", Bounds_CUSTOM_INTERNAL_CALL_Internal_IntersectRay),
    KORVA_ICALL("KorvaEngine.Mathf::NextPowerOfTwo", Mathf_CUSTOM_NextPowerOfTwo),
    KORVA_ICALL("KorvaEngine.Mathf::ClosestPowerOfTwo", Mathf_CUSTOM_ClosestPowerOfTwo),
    KORVA_ICALL("KorvaEngine.Mathf::IsPowerOfTwo", Mathf_CUSTOM_IsPowerOfTwo),
    KORVA_ICALL("KorvaEngine.Mathf::GammaToLinearSpace", Mathf_CUSTOM_GammaToLinearSpace),
    KORVA_ICALL("KorvaEngine.Mathf::LinearToGammaSpace", Mathf_CUSTOM_LinearToGammaSpace),
    KORVA_ICALL("KorvaEngine.Mathf::PerlinNoise", Mathf_CUSTOM_PerlinNoise),
};
}

// Has to run before managed code makes any of these calls. The bindings themselves sit in the
// unnamed namespace and are reachable through the table alone.
void RegisterMathInternalCalls()
{
    RegisterInternalCalls(kInternalCalls);
}
