#pragma once
// 3x3 float matrix, column-major: element (row r, column c) at index c * 3 + r. Used for
// rotations and rotation-and-scale; it never crosses to managed code.
#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    // Uninitialised, like a plain float array; every Set routine overwrites all nine elements.
    Matrix3x3f() {}

    float& Get(int row, int column) { return m_Data[column * 3 + row]; }
    const float& Get(int row, int column) const { return m_Data[column * 3 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Matrix3x3f& SetIdentity();
    // The upper-left 3x3 of a 4x4 matrix.
    Matrix3x3f& SetFromMatrix4x4(const Matrix4x4f& other);
    // Rows a, b, c: the inverse of the orthonormal basis with these axes.
    Matrix3x3f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    Matrix3x3f& SetScale(const Vector3f& scale);
    // Rotation by angle radians about a unit axis (the axis is not normalised here).
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);
    // The rotation R with R * from = to, for unit vectors.
    Matrix3x3f& SetFromToRotation(const Vector3f& from, const Vector3f& to);

    // this = this * other.
    Matrix3x3f& MultiplyInPlace(const Matrix3x3f& other);
    // In place; a singular matrix becomes all zeros and false is returned.
    bool Invert();
    // The transposed inverse (the matrix that transforms normals), in place; as Invert on failure.
    bool InvertTranspose();

    // (m00 x + m01 y) + m02 z and so on.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f((m_Data[0] * v.x + m_Data[3] * v.y) + m_Data[6] * v.z,
                        (m_Data[1] * v.x + m_Data[4] * v.y) + m_Data[7] * v.z,
                        (m_Data[2] * v.x + m_Data[5] * v.y) + m_Data[8] * v.z);
    }
};

void AxisAngleToMatrix3x3(const Vector3f& axis, float angle, Matrix3x3f& out);
// The rows of the rotation turning unit vector from onto unit vector to.
void FromToRotationRows(const Vector3f& from, const Vector3f& to, float rows[3][3]);
// Euler angles (radians, about 0..2 pi) of a rotation matrix, the inverse of
// EulerToQuaternion's composition; false in gimbal lock, where z is set to 0.
bool Matrix3x3ToEuler(const Matrix3x3f& m, Vector3f& euler);
// Columns x, y, z of the look rotation; see LookRotationToQuaternion. On a degenerate viewing
// or up vector out becomes the identity; when the result is not orthonormal it is left untouched.
bool LookRotationToMatrix3x3(const Vector3f& viewVector, const Vector3f& upVector, Matrix3x3f& out);
