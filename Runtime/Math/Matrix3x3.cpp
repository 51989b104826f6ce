/*
 * Builds 3x3 rotation and scale matrices from axes, angles and pairs of directions, and multiplies
 * and inverts them in place. The setters and the product return *this so that calls can be
 * chained, while routines that can fail return a bool. The rotation formulas sit in free
 * functions, from which SetAxisAngle and SetFromToRotation take their results. Inversion goes
 * through the 4x4 code and back.
 */
#include "Runtime/Math/Matrix3x3.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/EulerDecomposition.h"
#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix4x4.h"

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f(1.0f, 1.0f, 1.0f));
}

Matrix3x3f& Matrix3x3f::SetFromMatrix4x4(const Matrix4x4f& other)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f* rows[3] = {&a, &b, &c};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (*rows[row])[column];
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    for (int i = 0; i < 9; ++i)
        m_Data[i] = 0.0f;
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    AxisAngleToMatrix3x3(axis, angle, *this);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetFromToRotation(const Vector3f& from, const Vector3f& to)
{
    float rows[3][3];
    FromToRotationRows(from, to, rows);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = rows[row][column];
    return *this;
}

// other must be a different matrix, because its rows are still read after rows of this one have
// been written.
Matrix3x3f& Matrix3x3f::MultiplyInPlace(const Matrix3x3f& other)
{
    for (int row = 0; row < 3; ++row)
    {
        // The old row is kept aside, since its elements are overwritten while later columns still
        // need them.
        const float thisRow[3] = {Get(row, 0), Get(row, 1), Get(row, 2)};
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (thisRow[0] * other.Get(0, column) + thisRow[1] * other.Get(1, column)) +
                               thisRow[2] * other.Get(2, column);
    }
    return *this;
}

bool Matrix3x3f::Invert()
{
    // With no translation and element 15 at 1, the upper 3x3 of the 4x4 inverse is the inverse of
    // this matrix. On failure the zeros are copied back the same way.
    Matrix4x4f embedded(*this);
    const bool invertible = InvertMatrix4x4Full(embedded, embedded);
    SetFromMatrix4x4(embedded);
    return invertible;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool invertible = Invert();
    std::swap(m_Data[1], m_Data[3]);
    std::swap(m_Data[2], m_Data[6]);
    std::swap(m_Data[5], m_Data[7]);
    return invertible;
}

// For the axis (0, 0, 1) and a quarter turn, c = 0, s = 1 and t = 1, so column 0 becomes (0, 1,
// 0): x turns to y.
void AxisAngleToMatrix3x3(const Vector3f& axis, float angle, Matrix3x3f& out)
{
    const float x = axis.x;
    const float y = axis.y;
    const float z = axis.z;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    out.Get(0, 0) = t * (x * x) + c;
    out.Get(1, 0) = t * (x * y) + z * s;
    out.Get(2, 0) = t * (z * x) - y * s;
    out.Get(0, 1) = t * (x * y) - z * s;
    out.Get(1, 1) = t * (y * y) + c;
    out.Get(2, 1) = t * (y * z) + x * s;
    out.Get(0, 2) = t * (z * x) + y * s;
    out.Get(1, 2) = t * (y * z) - x * s;
    out.Get(2, 2) = t * (z * z) + c;
}

void FromToRotationRows(const Vector3f& from, const Vector3f& to, float rows[3][3])
{
    const float e = Dot(from, to);
    // Nearly equal vectors have a cross product close to zero, and the general formula below
    // divides by its square.
    if (e > 0.999999)
    {
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rows[row][column] = row == column ? 1.0f : 0.0f;
        return;
    }
    if (e < -0.999999)
    {
        // Opposite vectors: a half turn about an axis perpendicular to from.
        Vector3f u(0.0f, from.z, -from.y);
        // When from lies almost along x, the first choice of u is too short to normalise. For from
        // = (1, 0, 0) the second gives u = (0, 0, 1), w = (0, -1, 0) and the diagonal (-1, 1, -1).
        if ((from.z * from.z + 0.0f) + from.y * from.y < 1e-6)
            u = Vector3f(-from.z, 0.0f, from.x);
        u = Normalize(u);
        const Vector3f w = Cross(from, u);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rows[row][column] = (w[row] * w[column] - from[row] * from[column]) - u[row] * u[column];
        return;
    }
    const Vector3f v = Cross(from, to);
    // For unit vectors this equals 1 / (1 + e). From x to y, e = 0, v = (0, 0, 1) and h = 1, which
    // gives the rows (0, -1, 0), (1, 0, 0), (0, 0, 1).
    const float h = (1.0f - e) / SqrMagnitude(v);
    rows[0][0] = e + (h * v.x) * v.x;
    rows[0][1] = (h * v.x) * v.y - v.z;
    rows[0][2] = (h * v.x) * v.z + v.y;
    rows[1][0] = (h * v.x) * v.y + v.z;
    rows[1][1] = e + (h * v.y) * v.y;
    rows[1][2] = (h * v.y) * v.z - v.x;
    rows[2][0] = (h * v.x) * v.z - v.y;
    rows[2][1] = (h * v.y) * v.z + v.x;
    rows[2][2] = e + (h * v.z) * v.z;
}

bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& euler)
{
    return EulerMath::RotationToEuler(m, euler);
}

bool LookRotationToMatrix3x3(const Vector3f& viewVector, const Vector3f& upVector, Matrix3x3f& out)
{
    const float viewLength = Magnitude(viewVector);
    if (viewLength < kEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f z = viewVector / viewLength;
    Vector3f x = Cross(upVector, z);
    const float xLength = Magnitude(x);
    // Reached when upVector is parallel to the view or almost zero; otherwise its length does not
    // matter, as x is normalised next.
    if (xLength < kEpsilon)
    {
        out.SetIdentity();
        return false;
    }
    x /= xLength;
    const Vector3f y = Cross(z, x);
    // Written as a negated comparison so that a NaN, which passes both length tests above, also
    // ends here.
    if (!(std::fabs(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;
    const Vector3f* columns[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            out.Get(row, column) = (*columns[column])[row];
    return true;
}
