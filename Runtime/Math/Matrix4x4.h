#pragma once
// 4x4 float matrix shared with managed code, column-major: element (row r, column c) at index
// c * 4 + r, translation in elements 12, 13, 14. Points are column vectors and a * b applies b
// first. Every Set routine overwrites all sixteen elements and returns the matrix.
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Quaternionf;

class Matrix4x4f
{
public:
    float m_Data[16];

    // Uninitialised, like a plain float array.
    Matrix4x4f() {}
    // The 3x3 in the upper left, zero translation, element 15 = 1.
    explicit Matrix4x4f(const Matrix3x3f& other) { SetFromMatrix3x3(other); }

    float& Get(int row, int column) { return m_Data[column * 4 + row]; }
    const float& Get(int row, int column) const { return m_Data[column * 4 + row]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }

    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    // Upper 3x3 rows a, b, c (the inverse of an orthonormal basis), no translation.
    Matrix4x4f& SetBasisTransposed(const Vector3f& a, const Vector3f& b, const Vector3f& c);
    // Columns 0..2 the axes, column 3 the position.
    Matrix4x4f& SetPositionAndBasis(const Vector3f& position, const Vector3f& xAxis, const Vector3f& yAxis,
                                    const Vector3f& zAxis);
    Matrix4x4f& SetFromMatrix3x3(const Matrix3x3f& other);
    Matrix4x4f& CopyFrom(const Matrix4x4f& other);
    // OpenGL-style projections: clip depth from -w at near to +w at far, looking down -z.
    // The field of view is vertical and in degrees. Arguments are not checked.
    Matrix4x4f& SetPerspective(float fovYDegrees, float aspect, float zNear, float zFar);
    // As SetPerspective with equal x and y scale given as the cotangent of half the field of view.
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Rotation with translation.
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // Translation * rotation * scale.
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR: transposed rotation * translation(-position).
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);

    // this = this * other.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& other);
    // this = this * scale(s): columns 0, 1, 2 (all four rows) times s.x, s.y, s.z.
    Matrix4x4f& Scale(const Vector3f& scale);
    // this = this * translation(t); row 3 is updated too, so projective matrices stay right.
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& Transpose();

    // True when every element differs from the identity's by strictly less than the tolerance.
    bool IsIdentity(float tolerance) const;
    // Evaluated in double precision.
    double GetDeterminant() const;

    // M * (p, 1), as TransformPoints3x4.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(((m_Data[0] * p.x + m_Data[4] * p.y) + m_Data[8] * p.z) + m_Data[12],
                        ((m_Data[1] * p.x + m_Data[5] * p.y) + m_Data[9] * p.z) + m_Data[13],
                        ((m_Data[2] * p.x + m_Data[6] * p.y) + m_Data[10] * p.z) + m_Data[14]);
    }
    // M * (v, 0).
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f((m_Data[0] * v.x + m_Data[4] * v.y) + m_Data[8] * v.z,
                        (m_Data[1] * v.x + m_Data[5] * v.y) + m_Data[9] * v.z,
                        (m_Data[2] * v.x + m_Data[6] * v.y) + m_Data[10] * v.z);
    }

    static const char* GetTypeString() { return "Matrix4x4f"; }
    // Streamed as "e00" .. "e33", row by row (eRC is row R, column C).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kNames[row * 4 + column]);
    }
};

// General inverse by Gauss-Jordan elimination with partial pivoting. source and destination may
// be the same matrix. A singular matrix gives false and sixteen zeros.
bool InvertMatrix4x4Full(const Matrix4x4f& source, Matrix4x4f& destination);
// Inverse of a matrix whose row 3 is (0, 0, 0, 1); source and destination must differ. False and
// zeros when the upper 3x3 is (nearly) singular.
bool InvertMatrix4x4Affine(const Matrix4x4f& source, Matrix4x4f& destination);
// out = a * b treating both as affine (row 3 never read); out must differ from a and b.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);

enum MatrixScaleClass
{
    kNoScaleMatrix = 0,
    kUniformScaleMatrix = 1,
    kNonUniformScaleMatrix = 2,
};
// Compares the lengths of the three axis columns with 1 and with each other. uniformScale is the
// common length for kUniformScaleMatrix and 1 otherwise.
MatrixScaleClass ClassifyMatrixScale(const Matrix4x4f& m, float& uniformScale, float tolerance);
// True when all sixteen elements differ by strictly less than the tolerance.
bool CompareMatrices(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance);

// destination[i] = M * (source[i], 1). A count of zero or less does nothing.
void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* source, Vector3f* destination, int count);
// destination[i] = upper 3x3 of M times source[i].
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* source, Vector3f* destination, int count);
// As above over arrays whose elements are the given number of bytes apart.
void TransformPoints3x4Strided(const Matrix4x4f& m, const void* source, int sourceStride, void* destination,
                               int destinationStride, int count);
void TransformPoints3x3Strided(const Matrix4x4f& m, const void* source, int sourceStride, void* destination,
                               int destinationStride, int count);
