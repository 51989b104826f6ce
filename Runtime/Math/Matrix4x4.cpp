/*
 * Builds 4x4 transforms and projections, combines and inverts them, classifies their scale and
 * applies them to arrays of points. Setters fill the matrix in place and return it, and some start
 * from another setter and then overwrite single elements, so the order of those writes matters.
 * Products, copies and transposes are passed on to the routines of MatrixRoutines.h. There are two
 * inverses, a general one by elimination and a shorter one for affine matrices, and both zero the
 * destination when they fail.
 */
#include "Runtime/Math/Matrix4x4.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/MathUtilities.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/MatrixRoutines.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// Setters that write only the nonzero elements call this first, because the default constructor
// leaves the array uninitialised.
void SetZero(float* m)
{
    for (int i = 0; i < 16; ++i)
        m[i] = 0.0f;
}
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero(m_Data);
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetZero(m_Data);
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    SetZero(m_Data);
    const Vector3f* rows[3] = {&a, &b, &c};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (*rows[row])[column];
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndBasis(const Vector3f& position, const Vector3f& xAxis, const Vector3f& yAxis,
                                            const Vector3f& zAxis)
{
    // The axes are stored as given, without normalising, so any scale or skew in them stays in the
    // matrix.
    const Vector3f* columns[4] = {&xAxis, &yAxis, &zAxis, &position};
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
        Get(3, column) = column == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetFromMatrix3x3(const Matrix3x3f& other)
{
    SetZero(m_Data);
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = other.Get(row, column);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::CopyFrom(const Matrix4x4f& other)
{
    CopyMatrix4x4(&other, this);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    // The two steps together give half the field of view in radians: 90 degrees gives 0.125, then
    // 0.25 * pi, whose cotangent is 1.
    const float halfFraction = (fovYDegrees * 0.5f) / 360.0f;
    const float halfAngle = (halfFraction + halfFraction) * kPI;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which puts the plain cotangent here. With a cotangent of 1
    // and an aspect of 2, x is scaled by 0.5 and y by 1.
    m_Data[0] = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    // Element 15 stays 0 and element 11 is -1, so w becomes -z. With near 1 and far 3, elements 10
    // and 14 are -2 and -3: z = -1 gives depth -1 with w 1, and z = -3 gives depth 3 with w 3.
    SetZero(m_Data);
    const float depth = zNear - zFar;
    m_Data[0] = cotangent;
    m_Data[5] = cotangent;
    m_Data[10] = (zFar + zNear) / depth;
    m_Data[11] = -1.0f;
    m_Data[14] = ((zNear + zNear) * zFar) / depth;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero(m_Data);
    // Each axis is scaled to a length of 2 and then shifted to centre on 0. With left 0 and right
    // 10, element 0 is 0.2 and element 12 is -1, so x = 0 maps to -1 and x = 10 to 1. Equal bounds
    // on an axis would divide by zero.
    m_Data[0] = 2.0f / (right - left);
    m_Data[5] = 2.0f / (top - bottom);
    m_Data[10] = -2.0f / (zFar - zNear);
    m_Data[12] = -(right + left) / (right - left);
    m_Data[13] = -(top + bottom) / (top - bottom);
    m_Data[14] = -(zFar + zNear) / (zFar - zNear);
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // Only the translation is written here; the other elements, row 3 included, are left as
    // QuaternionToMatrix4x4 sets them.
    QuaternionToMatrix4x4(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    QuaternionToMatrix4x4(rotation, *this);
    // Scaling whole columns puts the scale to the right of the rotation, so it acts along the
    // object's own axes. Scaling rows would apply it after the rotation instead. The translation
    // is written afterwards and stays unscaled.
    for (int row = 0; row < 3; ++row)
    {
        m_Data[row] *= scale.x;
        m_Data[4 + row] *= scale.y;
        m_Data[8 + row] *= scale.z;
    }
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // The conjugate is the inverse only for a unit quaternion. Translate multiplies from the
    // right, so a point is first moved by -position and then turned back. For position (1, 0, 0)
    // and a quarter turn about z, column 3 becomes (0, 1, 0).
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& other)
{
    // The product goes to a separate matrix, so other may be this matrix itself.
    Matrix4x4f product;
    MultiplyMatrices4x4(this, &other, &product);
    return CopyFrom(product);
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // Column 3 is left alone: the scale applies to points before this matrix does, so it must not
    // stretch the translation.
    for (int row = 0; row < 4; ++row)
    {
        m_Data[row] *= scale.x;
        m_Data[4 + row] *= scale.y;
        m_Data[8 + row] *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& translation)
{
    // Adds to column 3 the translation as seen through columns 0 to 2. Those columns are not
    // changed, so the rows can be updated one after another in place.
    for (int row = 0; row < 4; ++row)
        m_Data[12 + row] = ((m_Data[row] * translation.x + m_Data[4 + row] * translation.y) +
                            m_Data[8 + row] * translation.z) +
                           m_Data[12 + row];
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Passing the same matrix twice works because the routine builds its result in a local array
    // first.
    TransposeMatrix4x4(this, this);
    return *this;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            const float identity = row == column ? 1.0f : 0.0f;
            // The negated form makes a NaN element fail the test. With a tolerance of 0 even an
            // exact identity is rejected, as the comparison is strict.
            if (!(std::fabs(Get(row, column) - identity) < tolerance))
                return false;
        }
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Leibniz expansion over the 24 permutations of the columns, in double precision.
    int columns[4] = {0, 1, 2, 3};
    // The permutations must start from the sorted order 0, 1, 2, 3, since next_permutation returns
    // false once the last one in order has been used.
    double determinant = 0.0;
    do
    {
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (columns[i] > columns[j])
                    ++inversions;
        double product = 1.0;
        for (int row = 0; row < 4; ++row)
            product *= static_cast<double>(Get(row, columns[row]));
        // An odd number of inversions makes the term negative: the columns 1, 0, 2, 3 have one, so
        // m01 * m10 * m22 * m33 is subtracted.
        determinant += (inversions & 1) ? -product : product;
    } while (std::next_permutation(columns, columns + 4));
    return determinant;
}

bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& destination)
{
    // Four rows of the matrix augmented by the identity; rows are swapped by pointer.
    float rowStorage[4][8];
    // The whole source is copied before anything is written to destination, which is what lets
    // both be the same matrix, also on the failure path.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            rowStorage[row][column] = source.Get(row, column);
            rowStorage[row][4 + column] = row == column ? 1.0f : 0.0f;
        }
    float* r0 = rowStorage[0];
    float* r1 = rowStorage[1];
    float* r2 = rowStorage[2];
    float* r3 = rowStorage[3];

    auto fail = [&destination]() {
        SetZero(destination.m_Data);
        return false;
    };
    // Subtracts f * pivot from row in columns first..3; the right half is skipped where the
    // pivot row holds a zero, unless always is set.
    auto eliminate = [](float* row, const float* pivot, int first, bool always) {
        // first - 1 is the pivot column. The entry below the pivot is not set to zero, because no
        // later step reads it.
        const float f = row[first - 1] / pivot[first - 1];
        for (int j = first; j < 4; ++j)
            row[j] -= f * pivot[j];
        for (int j = 4; j < 8; ++j)
            if (always || pivot[j] != 0.0f)
                row[j] -= f * pivot[j];
    };

    // One pass from the bottom up brings the entry of largest magnitude in column 0 to r0. With 1,
    // 2, 3, 4 in r0 to r3, the 4 moves up one row at each swap and r0 to r3 end as 4, 1, 2, 3.
    // Large pivots keep the factors in eliminate at 1 or below in magnitude, which limits rounding
    // error.
    if (std::fabs(r3[0]) > std::fabs(r2[0]))
        std::swap(r3, r2);
    if (std::fabs(r2[0]) > std::fabs(r1[0]))
        std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0]))
        std::swap(r1, r0);
    // The largest entry being zero means the whole column is zero, so no inverse exists. The test
    // is exact: a nearly singular matrix passes and can give very large results.
    if (r0[0] == 0.0f)
        return fail();
    eliminate(r1, r0, 1, false);
    eliminate(r2, r0, 1, false);
    eliminate(r3, r0, 1, false);

    // r0 is finished as a pivot row and takes no further part in the swaps; only r1 to r3 compete
    // for column 1.
    if (std::fabs(r3[1]) > std::fabs(r2[1]))
        std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1]))
        std::swap(r2, r1);
    if (r1[1] == 0.0f)
        return fail();
    eliminate(r2, r1, 2, false);
    eliminate(r3, r1, 2, false);

    if (std::fabs(r3[2]) > std::fabs(r2[2]))
        std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return fail();
    eliminate(r3, r2, 3, true);

    // No row is left to swap in, so a zero here also means a singular matrix.
    if (r3[3] == 0.0f)
        return fail();

    // Back substitution on the right halves.
    const float s3 = 1.0f / r3[3];
    // The rows are finished from the bottom up, since each needs the finished rows below it. After
    // this loop the right half of r3 is the last row of the inverse.
    for (int j = 4; j < 8; ++j)
        r3[j] *= s3;
    const float s2 = 1.0f / r2[2];
    for (int j = 4; j < 8; ++j)
        r2[j] = (r2[j] - r2[3] * r3[j]) * s2;
    // Removes the column 3 terms from both remaining rows; their column 2 terms follow once r1 and
    // r0 are each ready for r2.
    for (int j = 4; j < 8; ++j)
    {
        r1[j] -= r1[3] * r3[j];
        r0[j] -= r0[3] * r3[j];
    }
    const float s1 = 1.0f / r1[1];
    for (int j = 4; j < 8; ++j)
        r1[j] = (r1[j] - r1[2] * r2[j]) * s1;
    for (int j = 4; j < 8; ++j)
        r0[j] -= r0[2] * r2[j];
    const float s0 = 1.0f / r0[0];
    for (int j = 4; j < 8; ++j)
        r0[j] = (r0[j] - r0[1] * r1[j]) * s0;

    // The pointers are in pivot order, so r0 solves for row 0 of the inverse and so on, whichever
    // storage row each one points to. No swap has to be undone.
    const float* rows[4] = {r0, r1, r2, r3};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            destination.Get(row, column) = rows[row][4 + column];
    return true;
}

bool InvertMatrix4x4Affine(const Matrix4x4f& source, Matrix4x4f& destination)
{
    const Matrix4x4f& m = source;
    // One product with a factor from each of rows 0, 1 and 2, taken from the given columns.
    auto triple = [&m](int c0, int c1, int c2) { return (m.Get(0, c0) * m.Get(1, c1)) * m.Get(2, c2); };
    // Rule of Sarrus, positive and negative triple products summed apart.
    const float positive = (triple(0, 1, 2) + triple(1, 2, 0)) + triple(2, 0, 1);
    const float negative = (-triple(2, 1, 0) - triple(1, 0, 2)) - triple(0, 2, 1);
    const float determinant = positive + negative;
    // Squaring drops the sign, so mirrored matrices are treated alike; the limit on the
    // determinant is about 3.2e-13 in magnitude. A uniform scale of 1e-4 has determinant 1e-12 and
    // passes, while 1e-5 has 1e-15 and fails.
    if (static_cast<double>(determinant * determinant) < 1e-25)
    {
        SetZero(destination.m_Data);
        return false;
    }
    const float r = 1.0f / determinant;
    // The nine elements are the transposed cofactors divided by the determinant, with the sign of
    // each worked into the order of its two products. source is still read while these are
    // written, hence the need for two separate matrices.
    destination.Get(0, 0) = (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) * r;
    destination.Get(0, 1) = (m.Get(0, 2) * m.Get(2, 1) - m.Get(0, 1) * m.Get(2, 2)) * r;
    destination.Get(0, 2) = (m.Get(0, 1) * m.Get(1, 2) - m.Get(0, 2) * m.Get(1, 1)) * r;
    destination.Get(1, 0) = (m.Get(1, 2) * m.Get(2, 0) - m.Get(1, 0) * m.Get(2, 2)) * r;
    destination.Get(1, 1) = (m.Get(0, 0) * m.Get(2, 2) - m.Get(0, 2) * m.Get(2, 0)) * r;
    destination.Get(1, 2) = (m.Get(0, 2) * m.Get(1, 0) - m.Get(0, 0) * m.Get(1, 2)) * r;
    destination.Get(2, 0) = (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0)) * r;
    destination.Get(2, 1) = (m.Get(0, 1) * m.Get(2, 0) - m.Get(0, 0) * m.Get(2, 1)) * r;
    destination.Get(2, 2) = (m.Get(0, 0) * m.Get(1, 1) - m.Get(0, 1) * m.Get(1, 0)) * r;
    // The new translation is minus the inverted 3x3 times the old one, so the 3x3 in destination
    // must be complete by now. A scale of 2 with translation 6 inverts to 0.5 and -3.
    for (int row = 0; row < 3; ++row)
        destination.Get(row, 3) = -((destination.Get(row, 0) * m.Get(0, 3) + destination.Get(row, 1) * m.Get(1, 3)) +
                                    destination.Get(row, 2) * m.Get(2, 3));
    destination.Get(3, 0) = 0.0f;
    destination.Get(3, 1) = 0.0f;
    destination.Get(3, 2) = 0.0f;
    destination.Get(3, 3) = 1.0f;
    return true;
}

void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
            out.Get(row, column) =
                (a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column)) + a.Get(row, 2) * b.Get(2, column);
        // The implied 1 at the bottom of b's column 3 brings in a's own translation; the other
        // columns have an implied 0 there and get none.
        out.Get(row, 3) = ((a.Get(row, 0) * b.Get(0, 3) + a.Get(row, 1) * b.Get(1, 3)) + a.Get(row, 2) * b.Get(2, 3)) +
                          a.Get(row, 3);
    }
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

// Only column lengths are examined, so a mirrored axis or skewed axes of unit length still count
// as no scale.
MatrixScaleClass ClassifyMatrixScale(const Matrix4x4f& m, float& uniformScale, float tolerance)
{
    float lengths[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        const float* column = m.m_Data + axis * 4;
        lengths[axis] = std::sqrt((column[0] * column[0] + column[1] * column[1]) + column[2] * column[2]);
    }
    uniformScale = 1.0f;
    const float minLength = std::min(std::min(lengths[0], lengths[1]), lengths[2]);
    const float maxLength = std::max(std::max(lengths[0], lengths[1]), lengths[2]);
    const double e = tolerance;
    if (minLength >= 1.0 - e && maxLength <= 1.0 + e)
        return kNoScaleMatrix;
    // Keeps a collapsed axis away from the division below.
    if (minLength == 0.0f)
        return kNonUniformScaleMatrix;
    // A ratio makes the tolerance relative to the size. Lengths 2, 2.01 and 2 with tolerance 0.01
    // give 1.005, which is uniform, and the shortest length, 2, is reported.
    if (maxLength / minLength < 1.0 + e)
    {
        uniformScale = minLength;
        return kUniformScaleMatrix;
    }
    return kNonUniformScaleMatrix;
}

bool CompareMatrices(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < tolerance))
            return false;
    return true;
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* source, Vector3f* destination, int count)
{
    TransformPoints3x4Strided(m, source, sizeof(Vector3f), destination, sizeof(Vector3f), count);
}

void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* source, Vector3f* destination, int count)
{
    TransformPoints3x3Strided(m, source, sizeof(Vector3f), destination, sizeof(Vector3f), count);
}

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* source, int sourceStride, void* destination,
                               int destinationStride, int count)
{
    const char* in = static_cast<const char*>(source);
    char* out = static_cast<char*>(destination);
    for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    {
        Vector3f p;
        // Copying bytes puts no alignment demand on the strided data. The point is read in full
        // before its result is written, so source and destination may be the same array with the
        // same stride.
        std::memcpy(&p, in, sizeof(p));
        const Vector3f result = m.MultiplyPoint3(p);
        std::memcpy(out, &result, sizeof(result));
    }
}

void TransformPoints3x3Strided(const Matrix4x4f& m, const void* source, int sourceStride, void* destination,
                               int destinationStride, int count)
{
    // The 3x3 is taken out once before the loop; it keeps any scale in m, and only the translation
    // and row 3 are dropped.
    Matrix3x3f rotation;
    rotation.SetFromMatrix4x4(m);
    const char* in = static_cast<const char*>(source);
    char* out = static_cast<char*>(destination);
    for (int i = 0; i < count; ++i, in += sourceStride, out += destinationStride)
    {
        Vector3f v;
        std::memcpy(&v, in, sizeof(v));
        const Vector3f result = rotation.MultiplyVector3(v);
        std::memcpy(out, &result, sizeof(result));
    }
}
