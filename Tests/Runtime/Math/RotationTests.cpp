/*
 * Checks conversions between quaternions, matrices and Euler angles, the rotations built from a
 * view direction or a pair of vectors, interpolation, and vector helpers. Angles are in radians,
 * and positive rotations are right-handed. Results with a reference table are compared by bit
 * pattern and the others within a tolerance. Since q and -q rotate alike, some tests ignore the
 * overall sign while others compare the components directly and so fix it. Much of the rest covers
 * input with no unique answer: zero, parallel or opposite vectors and gimbal lock, where each
 * function has its own fallback that callers can rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Math/EulerDecomposition.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Runtime/Math/MathTestUtilities.h"
#include "Tests/Runtime/Math/ReferenceValues.h"

using namespace MathReference;

namespace
{
// Sine and cosine of 45 degrees, and so both nonzero components of a quarter-turn quaternion,
// which stores half angles.
const float kSqrtHalf = 0.70710678f;

void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// q and -q are the same rotation.
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    // A negative dot product means that the two lie in opposite hemispheres, so actual is negated
    // before the comparison. For (0, 0, 0, 1) and (0, 0, 0, -1) the dot product is -1 and the
    // components then agree.
    const float sign = Dot(expected, actual) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(expected.x, sign * actual.x, tolerance);
    EXPECT_NEAR(expected.y, sign * actual.y, tolerance);
    EXPECT_NEAR(expected.z, sign * actual.z, tolerance);
    EXPECT_NEAR(expected.w, sign * actual.w, tolerance);
}

// Goes through the matrix conversion, so a wrong rotation direction there also shows up in the
// tests that use this helper. The quaternion should have unit length.
Vector3f Rotate(const Quaternionf& q, const Vector3f& v)
{
    Matrix3x3f m;
    QuaternionToMatrix3x3(q, m);
    return m.MultiplyVector3(v);
}
}

TEST(QuaternionMatrices, MatchTheReferenceBitForBit)
{
    const Quaternionf q(kQuaternion[0], kQuaternion[1], kQuaternion[2], kQuaternion[3]);
    Matrix3x3f m3;
    QuaternionToMatrix3x3(q, m3);
    ExpectBitsEqual(kQuaternionMatrix, m3.m_Data, 9, "QuaternionToMatrix3x3");

    Matrix4x4f m4;
    QuaternionToMatrix4x4(q, m4);
    // Columns begin every three floats in the 3x3 matrix and every four in the 4x4 one, so they
    // are compared one at a time.
    for (int column = 0; column < 3; ++column)
        ExpectBitsEqual(kQuaternionMatrix + column * 3, m4.m_Data + column * 4, 3, "QuaternionToMatrix4x4");
    // Indices 3, 7 and 11 are the bottom row, and 12 to 14 the translation column.
    for (int i : {3, 7, 11, 12, 13, 14})
        EXPECT_EQ(0.0f, m4[i]);
    EXPECT_EQ(1.0f, m4[15]);

    // One rotation per branch: positive trace, then x, y and z the largest diagonal element.
    for (int i = 0; i < 4; ++i)
    {
        // Each case takes 9 floats of matrix and 4 of quaternion from the tables. The bit
        // comparison also fixes which of q and -q is returned, and needs x, y, z and w to be
        // adjacent.
        Quaternionf extracted;
        MatrixToQuaternion(MakeMatrix3x3(kRotationMatrices + i * 9), extracted);
        ExpectBitsEqual(kRotationQuaternions + i * 4, &extracted.x, 4, "MatrixToQuaternion");
    }
}

TEST(QuaternionMatrices, RotationsAreRightHanded)
{
    // A quarter turn about +z takes +x to +y.
    const Quaternionf quarterZ(0.0f, 0.0f, kSqrtHalf, kSqrtHalf);
    ExpectVectorNear(Vector3f(0, 1, 0), Rotate(quarterZ, Vector3f(1, 0, 0)), 1e-6f);
    Matrix3x3f axisAngle;
    axisAngle.SetAxisAngle(Vector3f(0, 0, 1), kPI * 0.5f);
    ExpectVectorNear(Vector3f(0, 1, 0), axisAngle.MultiplyVector3(Vector3f(1, 0, 0)), 1e-6f);
    // The axis-angle matrix of an arbitrary axis equals the quaternion's.
    const Vector3f axis = Normalize(Vector3f(1, -2, 0.5f));
    const float angle = 2.2f;
    axisAngle.SetAxisAngle(axis, angle);
    // A unit axis and an angle give (axis * sin(angle / 2), cos(angle / 2)). The axis is
    // normalized above because its length would otherwise scale the vector part.
    const Quaternionf q(axis.x * std::sin(angle * 0.5f), axis.y * std::sin(angle * 0.5f), axis.z * std::sin(angle * 0.5f),
                        std::cos(angle * 0.5f));
    Matrix3x3f fromQuaternion;
    QuaternionToMatrix3x3(q, fromQuaternion);
    ExpectNear(fromQuaternion.m_Data, axisAngle.m_Data, 9, 1e-6f, "SetAxisAngle");
}

TEST(EulerAngles, ToQuaternionComposesYThenXThenZ)
{
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f euler(kEulerAngles[i * 3], kEulerAngles[i * 3 + 1], kEulerAngles[i * 3 + 2]);
        const Quaternionf q = EulerToQuaternion(euler);
        const float expected[4] = {float(kEulerQuaternions[i * 4]), float(kEulerQuaternions[i * 4 + 1]),
                                   float(kEulerQuaternions[i * 4 + 2]), float(kEulerQuaternions[i * 4 + 3])};
        // The components are compared without regard to q and -q being equivalent, so the sign of
        // the result is fixed too.
        ExpectNear(expected, &q.x, 4, 1e-6f, "EulerToQuaternion");
    }
}

TEST(EulerAngles, RoundTripOfTheWorkedExamples)
{
    struct Case { Vector3f euler; Vector3f expected; };
    // Results are brought into 0..2 pi: -0.1 comes back as about 6.183185 and -0.7 as about
    // 5.583185.
    const Case cases[] = {
        {Vector3f(0.1f, 0.2f, 0.3f), Vector3f(0.1f, 0.2f, 0.3f)},
        {Vector3f(-0.1f, 0.0f, 0.0f), Vector3f(kTwoPI - 0.1f, 0.0f, 0.0f)},
        {Vector3f(1.2f, -0.7f, 2.5f), Vector3f(1.2f, kTwoPI - 0.7f, 2.5f)},
    };
    for (const Case& c : cases)
    {
        // 9 is above 2 pi and cannot be a valid result, so an angle left unwritten is noticed.
        Vector3f euler(9, 9, 9);
        EXPECT_TRUE(QuaternionToEuler(EulerToQuaternion(c.euler), euler));
        ExpectVectorNear(c.expected, euler, 1e-5f);
    }
}

TEST(EulerAngles, RotationsAboutOneOrTwoAxesComeBackWhole)
{
    // Closed form: each angle as it went in, brought into 0..2 pi. Zeros of either sign.
    struct Case { Vector3f euler; Vector3f expected; };
    // A zero angle must come back near 0 and not near 2 pi. A tiny negative rounding error that
    // was wrapped round would therefore fail, although it is the same rotation.
    const Case cases[] = {
        {Vector3f(0.0f, 0.7f, 0.0f), Vector3f(0.0f, 0.7f, 0.0f)},
        {Vector3f(-0.0f, -2.5f, -0.0f), Vector3f(0.0f, kTwoPI - 2.5f, 0.0f)},
        {Vector3f(0.4f, 0.0f, 0.0f), Vector3f(0.4f, 0.0f, 0.0f)},
        {Vector3f(0.0f, 0.0f, -2.0f), Vector3f(0.0f, 0.0f, kTwoPI - 2.0f)},
        {Vector3f(0.3f, 0.0f, 1.1f), Vector3f(0.3f, 0.0f, 1.1f)},
        {Vector3f(0.0f, 2.9f, -0.6f), Vector3f(0.0f, 2.9f, kTwoPI - 0.6f)},
        {Vector3f(-1.0f, 0.5f, 0.0f), Vector3f(kTwoPI - 1.0f, 0.5f, 0.0f)},
        {Vector3f(0.0f, 3.0f, 0.0f), Vector3f(0.0f, 3.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        Vector3f euler(9, 9, 9);
        EXPECT_TRUE(QuaternionToEuler(EulerToQuaternion(c.euler), euler));
        ExpectVectorNear(c.expected, euler, 1e-5f);
    }
}

TEST(EulerAngles, ShortcutsGiveTheLibrarysBits)
{
    // The decomposition skips asin, atan2, sin and cos where the answer is exact; it must be the
    // library's to the bit, signed zeros included.
    const float denormal = std::numeric_limits<float>::denorm_min();
    const float infinity = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 3 and infinity lie outside the domain of asin and give NaN, as does the sine of infinity.
    // For denormals the sine equals the argument, sign included.
    const float singles[] = {0.0f, -0.0f, denormal, -denormal, 1e-30f, -0.5f, 0.5f, 1.0f, 3.0f, infinity, nan};
    for (float value : singles)
    {
        // Comparing bits is needed in both directions: NaN is unequal to itself as a float, and 0
        // equals -0 although their bits differ.
        EXPECT_EQ(FloatBits(std::asin(value)), FloatBits(EulerMath::Asin(value))) << "asin " << value;
        float sine = 9.0f, cosine = 9.0f;
        EulerMath::SinCos(value, sine, cosine);
        EXPECT_EQ(FloatBits(std::sin(value)), FloatBits(sine)) << "sin " << value;
        EXPECT_EQ(FloatBits(std::cos(value)), FloatBits(cosine)) << "cos " << value;
    }
    struct Pair { float y; float x; };
    // With y zero the result depends on the sign of x, even when x is itself zero: atan2(0, 0) is
    // 0 but atan2(0, -0) is pi, and the sign of y carries over to the result. A shortcut that
    // tested x >= 0 would get -0 wrong, and NaN must still come out as NaN.
    const Pair pairs[] = {
        {0.0f, 1.0f}, {-0.0f, 1.0f}, {0.0f, denormal}, {-0.0f, infinity}, {0.0f, -1.0f}, {-0.0f, -1.0f},
        {0.0f, 0.0f}, {-0.0f, 0.0f}, {0.0f, -0.0f}, {-0.0f, -0.0f}, {0.0f, nan}, {nan, 1.0f},
        {denormal, 1.0f}, {-denormal, 1.0f}, {0.3f, 0.8f}, {-0.3f, -0.8f}, {1.0f, 0.0f},
    };
    for (const Pair& p : pairs)
        EXPECT_EQ(FloatBits(std::atan2(p.y, p.x)), FloatBits(EulerMath::Atan2(p.y, p.x))) << "atan2 " << p.y << ", " << p.x;
}

TEST(EulerAngles, GimbalLockIsReportedWithZeroZ)
{
    struct Case { Vector3f euler; float expectedX; float expectedY; };
    // At x = 90 degrees up or down the other two angles cannot be told apart. The negative case is
    // reported as 2 pi - pi / 2 = 4.712389. In the last one y takes the difference 0.9 - 0.4 =
    // 0.5.
    const Case cases[] = {
        {Vector3f(kPI * 0.5f, 0.0f, 0.0f), kPI * 0.5f, 0.0f},
        {Vector3f(-kPI * 0.5f, 0.0f, 0.0f), 4.712389f, 0.0f},
        // y and z turn about the same axis: only their difference is recovered.
        {Vector3f(kPI * 0.5f, 0.9f, 0.4f), kPI * 0.5f, 0.5f},
    };
    for (const Case& c : cases)
    {
        Vector3f euler(9, 9, 9);
        // False reports the lock, not a missing result: the angles are still written and describe
        // the rotation, with z fixed at zero.
        EXPECT_FALSE(QuaternionToEuler(EulerToQuaternion(c.euler), euler));
        EXPECT_NEAR(c.expectedX, euler.x, 1e-6f);
        EXPECT_NEAR(c.expectedY, euler.y, 1e-3f);
        EXPECT_EQ(0.0f, euler.z);
    }

    Matrix3x3f quarterAboutX;
    quarterAboutX.SetAxisAngle(Vector3f(1, 0, 0), kPI * 0.5f);
    // Element (1, 2) is minus the sine of the x angle, so a value near -1 marks the lock.
    ASSERT_NEAR(-1.0f, quarterAboutX.Get(1, 2), 1e-6f);
    Vector3f euler;
    EXPECT_FALSE(Matrix3x3ToEuler(quarterAboutX, euler));
    // Exact equality holds for the locked angle. An asin taken one float step short of 1 would be
    // off by about 0.00035.
    EXPECT_EQ(kPI * 0.5f, euler.x);
}

TEST(LookRotation, BuildsTheBasisOrFailsWithoutWriting)
{
    Quaternionf q(9, 9, 9, 9);
    // Looking along +z with +y up is the identity. Neither vector needs unit length, as the
    // lengths 5, 3 and 2 in these calls show.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(0, 0, 5), Vector3f(0, 1, 0), q));
    ExpectSameRotation(Quaternionf(0, 0, 0, 1), q, 1e-6f);

    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(3, 0, 0), Vector3f(0, 2, 0), q));
    // A quarter turn about +y takes +z to +x, the view direction.
    ExpectSameRotation(Quaternionf(0, kSqrtHalf, 0, kSqrtHalf), q, 1e-6f);

    // The up vector only needs to lie on the upper side.
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(0, -1, 1), Vector3f(0.1f, 1, 0), q));
    // The view direction is met exactly, while the up vector gives way and is only matched as far
    // as being perpendicular to the view allows.
    ExpectVectorNear(Normalize(Vector3f(0, -1, 1)), Rotate(q, Vector3f(0, 0, 1)), 1e-6f);
    EXPECT_GT(Rotate(q, Vector3f(0, 1, 0)).y, 0.0f);

    const Quaternionf untouched(1, 2, 3, 4);
    // A view parallel to up, or of zero length, leaves no sideways axis to build from. The
    // quaternion form then returns false and keeps the old value, so the caller may preset a
    // default.
    for (const Vector3f& view : {Vector3f(0, 3, 0), Vector3f(0, 0, 0)})
    {
        q = untouched;
        EXPECT_FALSE(LookRotationToQuaternion(view, Vector3f(0, 1, 0), q));
        EXPECT_EQ(untouched, q);
    }

    // The matrix form behaves differently on failure: it returns false but overwrites the matrix
    // with the identity. Starting from another rotation makes that write visible.
    Matrix3x3f m = MakeMatrix3x3(kQuaternionMatrix);
    EXPECT_FALSE(LookRotationToMatrix3x3(Vector3f(0, 0, 0), Vector3f(0, 1, 0), m));
    Matrix3x3f identity;
    identity.SetIdentity();
    ExpectBitsEqual(identity.m_Data, m.m_Data, 9, "degenerate look rotation");
}

TEST(FromToRotation, RowsMatchTheReferenceBitForBit)
{
    const float* v = kFromToVectors;
    for (int pair = 0; pair < 2; ++pair)
    {
        // Each pair takes six floats, first from and then to. A rotation keeps lengths, so the
        // last check can hold only because both vectors are equally long.
        const Vector3f from(v[pair * 6], v[pair * 6 + 1], v[pair * 6 + 2]);
        const Vector3f to(v[pair * 6 + 3], v[pair * 6 + 4], v[pair * 6 + 5]);
        float rows[3][3];
        FromToRotationRows(from, to, rows);
        // This array is stored row by row, unlike the matrix class, so the two layouts must not be
        // copied into each other without a transpose. For the opposite pair the cross product
        // vanishes and another axis has to be found.
        ExpectBitsEqual(kFromToRows + pair * 9, &rows[0][0], 9, pair == 0 ? "general pair" : "opposite pair");

        Matrix3x3f m;
        m.SetFromToRotation(from, to);
        ExpectVectorNear(to, m.MultiplyVector3(from), 1e-6f);
    }
}

TEST(FromToRotation, QuaternionEdgeCases)
{
    // Lengths 2 and 3 do not matter: only the directions count, and x to y is a quarter turn about
    // +z.
    ExpectSameRotation(Quaternionf(0, 0, kSqrtHalf, kSqrtHalf), FromToQuaternion(Vector3f(2, 0, 0), Vector3f(0, 3, 0)),
                       1e-6f);

    // Opposite vectors: a half turn about an axis perpendicular to x.
    const Quaternionf halfTurn = FromToQuaternion(Vector3f(1, 0, 0), Vector3f(-1, 0, 0));
    // The cosine of half of 180 degrees is 0, hence w = 0. Any axis perpendicular to x would do,
    // so the test checks x = 0 and unit length and leaves the axis open.
    EXPECT_NEAR(0.0f, halfTurn.w, 1e-6f);
    EXPECT_NEAR(0.0f, halfTurn.x, 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(halfTurn), 1e-6f);
    ExpectVectorNear(Vector3f(-1, 0, 0), Rotate(halfTurn, Vector3f(1, 0, 0)), 1e-6f);

    // A zero vector, or one as short as 1e-6, has no usable direction and gives the identity.
    // Parallel vectors of different length give it as well.
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), FromToQuaternion(Vector3f(0, 0, 0), Vector3f(1, 0, 0)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), FromToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 0, 1e-6f)));
    EXPECT_EQ(Quaternionf(0, 0, 0, 1), FromToQuaternion(Vector3f(0, 5, 0), Vector3f(0, 1, 0)));
}

TEST(QuaternionSlerp, LinearBranchMatchesTheReference)
{
    // One table holds both quaternions, a in the first four floats and b in the next four.
    const Quaternionf a(kSlerpNear[0], kSlerpNear[1], kSlerpNear[2], kSlerpNear[3]);
    const Quaternionf b(kSlerpNear[4], kSlerpNear[5], kSlerpNear[6], kSlerpNear[7]);
    const Quaternionf result = Slerp(a, b, 0.3f);
    ExpectBitsEqual(kSlerpNearResult, &result.x, 4, "Slerp, d >= 0.95");
    // The other hemisphere's b is the same rotation: the shorter arc is taken.
    const Quaternionf negated = Slerp(a, -b, 0.3f);
    ExpectBitsEqual(kSlerpNearResult, &negated.x, 4, "Slerp with -b");
}

TEST(QuaternionSlerp, SphericalBranchAndEdgeCases)
{
    const Quaternionf identity(0, 0, 0, 1);
    const Quaternionf quarterZ(0, 0, kSqrtHalf, kSqrtHalf);
    // Half of a quarter turn is 45 degrees, and the quaternion stores half of that again, pi / 8.
    const float s8 = std::sin(kPI / 8), c8 = std::cos(kPI / 8);
    struct Case { float t; Quaternionf expected; };
    // The dot product of the ends is about 0.707, below the 0.95 at which the linear branch
    // starts. The parameter is not clamped to 0..1: t = 2 doubles the quarter turn and t = -1
    // turns a quarter the other way.
    const Case cases[] = {
        {0.0f, identity},
        {0.5f, Quaternionf(0, 0, s8, c8)},
        {1.0f, quarterZ},
        {2.0f, Quaternionf(0, 0, 1, 0)},       // extrapolates to a half turn
        {-1.0f, Quaternionf(0, 0, -kSqrtHalf, kSqrtHalf)},
    };
    for (const Case& c : cases)
        ExpectSameRotation(c.expected, Slerp(identity, quarterZ, c.t), 1e-6f);

    const Quaternionf q = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.4f));
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        // Both ends are the same rotation, so the result stays at q for each t. Even t = 1 gives q
        // and not -q, because the second argument is flipped to the hemisphere of the first.
        const Quaternionf r = Slerp(q, -q, t);
        EXPECT_NEAR(q.x, r.x, 1e-6f);
        EXPECT_NEAR(q.y, r.y, 1e-6f);
        EXPECT_NEAR(q.z, r.z, 1e-6f);
        EXPECT_NEAR(q.w, r.w, 1e-6f);
    }
}

TEST(VectorRoutines, OrthoNormalize)
{
    struct Case { Vector3f u, v, expectedU, expectedV; };
    // A zero u falls back to +x. A v parallel to u leaves nothing after projection and is replaced
    // by a perpendicular of u. In the last case (1, 1, 0) loses its part along u, (1, 0, 0), and
    // (0, 1, 0) remains.
    const Case cases[] = {
        {Vector3f(0, 0, 0), Vector3f(0, 3, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
        {Vector3f(0, 0, 2), Vector3f(0, 0, 5), Vector3f(0, 0, 1), OrthoNormalVector(Vector3f(0, 0, 1))},
        {Vector3f(2, 0, 0), Vector3f(1, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        Vector3f u = c.u, v = c.v;
        OrthoNormalize(u, v);
        ExpectVectorNear(c.expectedU, u, 1e-6f);
        ExpectVectorNear(c.expectedV, v, 1e-6f);
    }

    Vector3f u(1, 2, 3), v(-1, 0.5f, 2), w(0.3f, -4, 1);
    OrthoNormalize3(u, v, w);
    EXPECT_NEAR(1.0f, Magnitude(w), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(u, w), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(v, w), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(u, v), 1e-6f);
    // Nothing of w is left: it becomes u x v.
    u = Vector3f(1, 0, 0);
    v = Vector3f(0, 1, 0);
    // Subtracting 2u and 3v leaves exactly zero, which cannot be normalized.
    w = Vector3f(2, 3, 0);
    OrthoNormalize3(u, v, w);
    ExpectVectorNear(Vector3f(0, 0, 1), w, 0.0f);
}

TEST(VectorRoutines, OrthoNormalVectorIsPerpendicularAndUnit)
{
    for (const Vector3f& n : {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Normalize(Vector3f(0.1f, -0.9f, 0.8f)),
                              Normalize(Vector3f(0.5f, 0.5f, -0.1f))})
    {
        // A cross product with one fixed axis would vanish for an n along that axis, so the helper
        // has to give a unit result for the z and x axes as well.
        const Vector3f p = OrthoNormalVector(n);
        EXPECT_NEAR(0.0f, Dot(n, p), 1e-6f);
        EXPECT_NEAR(1.0f, Magnitude(p), 1e-6f);
    }
    // Fixes which of the many perpendiculars is chosen. Zero tolerance demands equal values,
    // though 0 and -0 both pass.
    ExpectVectorNear(Vector3f(0, -1, 0), OrthoNormalVector(Vector3f(0, 0, 1)), 0.0f);
}

// RotateTowards limits the turn and the change of length separately. From (1, 0, 0) towards (0, 2,
// 0) with pi / 4 and 0.5, the direction turns 45 of the 90 degrees and the length grows from 1 to
// 1.5.
TEST(VectorRoutines, MoveAndRotateTowards)
{
    ExpectVectorNear(Vector3f(3, 0, 0), MoveTowards(Vector3f(0, 0, 0), Vector3f(10, 0, 0), 3.0f), 1e-6f);
    // The target is 0.5 away and the step may be 1, so the result is the target itself, without
    // overshoot or rounding.
    ExpectVectorNear(Vector3f(1, 2, 3), MoveTowards(Vector3f(1, 2, 2.5f), Vector3f(1, 2, 3), 1.0f), 0.0f);

    // From a zero vector the length grows along the target.
    ExpectVectorNear(Vector3f(0, 0.5f, 0), RotateTowards(Vector3f(0, 0, 0), Vector3f(0, 2, 0), 0.1f, 0.5f), 1e-6f);
    // Turn by at most pi/4 and grow by at most 0.5.
    ExpectVectorNear(Vector3f(kSqrtHalf, kSqrtHalf, 0) * 1.5f,
                     RotateTowards(Vector3f(1, 0, 0), Vector3f(0, 2, 0), kPI / 4, 0.5f), 1e-6f);
    // Shrinking, and a turn that reaches the target direction.
    ExpectVectorNear(Vector3f(0, 0, 2.5f), RotateTowards(Vector3f(3, 0, 0), Vector3f(0, 0, 1), 2.0f, 0.5f), 1e-6f);
    // Opposite directions turn about some perpendicular axis.
    const Vector3f turned = RotateTowards(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPI / 2, 0.0f);
    // After half of the 180 degrees the vector is perpendicular to x whichever axis was used. A
    // length change of 0 keeps it at 1.
    EXPECT_NEAR(0.0f, turned.x, 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(turned), 1e-6f);
}

TEST(VectorRoutines, Vector3Slerp)
{
    // Direction and length are interpolated separately: halfway between lengths 1 and 2 is 1.5, at
    // 45 degrees.
    ExpectVectorNear(Vector3f(kSqrtHalf, kSqrtHalf, 0) * 1.5f, Vector3Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f),
                     1e-6f);
    ExpectVectorNear(Vector3f(0, 2, 0), Vector3Slerp(Vector3f(1, 0, 0), Vector3f(0, 2, 0), 1.0f), 1e-6f);
    // A zero end blends linearly.
    ExpectVectorNear(Vector3f(0.75f, 0, 0), Vector3Slerp(Vector3f(1, 0, 0), Vector3f(0, 0, 0), 0.25f), 0.0f);
    // A straight blend of opposite vectors would pass through zero. The slerp keeps length 2 and
    // goes round by some perpendicular direction.
    const Vector3f halfway = Vector3Slerp(Vector3f(2, 0, 0), Vector3f(-2, 0, 0), 0.5f);
    EXPECT_NEAR(0.0f, halfway.x, 1e-6f);
    EXPECT_NEAR(2.0f, Magnitude(halfway), 1e-6f);
}

TEST(VectorRoutines, NormalizeRobust)
{
    struct Case { Vector3f v; Vector3f expected; float inverseLength; };
    // Vectors that are too short give +y with an inverse length of 0. For 1e30 the squares would
    // overflow a float, so the components must be scaled down before the length is taken.
    const Case cases[] = {
        {Vector3f(1e-6f, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(3, -4, 0), Vector3f(0.6f, -0.8f, 0), 0.2f},
        {Vector3f(1e30f, -1e30f, 5e-6f), Vector3f(kSqrtHalf, -kSqrtHalf, 0), 1.0f / 1.41421356e30f},
        {Vector3f(0, 0, -2e-30f), Vector3f(0, 1, 0), 0.0f},
    };
    for (const Case& c : cases)
    {
        float inverseLength = -1.0f;
        ExpectVectorNear(c.expected, NormalizeRobustWithInverseLength(c.v, inverseLength), 1e-6f);
        // The tolerance is relative. For the fallback cases it becomes zero, so the inverse length
        // has to be exactly 0.
        EXPECT_NEAR(c.inverseLength, inverseLength, 1e-6f * c.inverseLength);
    }
    float scale = -1.0f, largest = -1.0f;
    // Dividing by the largest magnitude, 2, gives (1, -1, 0.5) of length 1.5, and scale is its
    // inverse, 2/3. The inverse length of the original vector is scale / largest = 1/3.
    NormalizeRobust(Vector3f(2, -2, 1), scale, largest);
    EXPECT_EQ(2.0f, largest);
    EXPECT_NEAR(2.0f / 3.0f, scale, 1e-7f);
}
