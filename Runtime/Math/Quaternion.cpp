/*
 * Converts rotations between quaternions, matrices, Euler angles and direction pairs, and
 * interpolates between quaternions. The look and from-to conversions first build a 3x3 matrix and
 * then pass it to MatrixToQuaternion, while the Euler conversions hand over to EulerMath.
 */
#include "Runtime/Math/Quaternion.h"

#include <cmath>

#include "Runtime/Math/EulerDecomposition.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

using EulerMath::QuaternionToColumns;

void QuaternionToMatrix3x3(const Quaternionf& q, Matrix3x3f& out)
{
    // The matrix is stored by columns, so the three columns start at elements 0, 3 and 6.
    QuaternionToColumns(q, out.m_Data, out.m_Data + 3, out.m_Data + 6);
}

void QuaternionToMatrix4x4(const Quaternionf& q, Matrix4x4f& out)
{
    float* m = out.m_Data;
    QuaternionToColumns(q, m, m + 4, m + 8);
    m[3] = m[7] = m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

void MatrixToQuaternion(const Matrix3x3f& m, Quaternionf& q)
{
    const float trace = (m.Get(0, 0) + m.Get(1, 1)) + m.Get(2, 2);
    // For a rotation the trace is 4w² - 1, so s is 2w and cannot be near zero here. A quarter turn
    // about z has trace 1, giving w = z = 0.7071.
    if (trace > 0.0f)
    {
        float s = std::sqrt(trace + 1.0f);
        q.w = s * 0.5f;
        s = 0.5f / s;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        static const int kNext[3] = {1, 2, 0};
        // With w small, the largest diagonal element picks the largest of x, y and z, which keeps
        // the divisor s away from zero. The half turn diag(1, -1, -1) gives i = 0, s = 2 and x =
        // 1.
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        float s = std::sqrt(((m.Get(i, i) - m.Get(j, j)) - m.Get(k, k)) + 1.0f);
        q[i] = s * 0.5f;
        s = 0.5f / s;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        q[j] = (m.Get(i, j) + m.Get(j, i)) * s;
        q[k] = (m.Get(i, k) + m.Get(k, i)) * s;
    }
    q = Normalize(q);
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // The qualifier is needed: unqualified, this call would find the function itself.
    return EulerMath::EulerToQuaternion(euler);
}

bool QuaternionToEuler(const Quaternionf& q, Vector3f& euler)
{
    return EulerMath::QuaternionToEuler(q, euler);
}

bool LookRotationToQuaternion(const Vector3f& viewVector, const Vector3f& upVector, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix3x3(viewVector, upVector, m))
        return false;
    MatrixToQuaternion(m, out);
    return true;
}

Quaternionf FromToQuaternion(const Vector3f& from, const Vector3f& to)
{
    const float fromLength = Magnitude(from);
    const float toLength = Magnitude(to);
    if (fromLength < kEpsilon || toLength < kEpsilon)
        return Quaternionf();
    Matrix3x3f m;
    m.SetFromToRotation(from / fromLength, to / toLength);
    Quaternionf q;
    MatrixToQuaternion(m, q);
    return q;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf target = b;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one sign selects the shorter arc.
    if (d < 0.0f)
    {
        target = -target;
        d = -d;
    }
    // Above this limit sin(angle) nears zero, so a normalised linear blend replaces the division;
    // below it, acos gets a value within its domain.
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        const float inverseSin = 1.0f / std::sin(angle);
        const float weightA = std::sin((1.0f - t) * angle);
        const float weightB = std::sin(t * angle);
        return (a * weightA + target * weightB) * inverseSin;
    }
    return Normalize(a + (target - a) * t);
}
