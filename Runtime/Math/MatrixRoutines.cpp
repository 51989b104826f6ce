/*
 * Copies, transposes and multiplies 4x4 matrices, singly or over arrays. Results are built in
 * local arrays and then copied out, so an output may also be an input of the same call. The
 * products share one helper, which keeps their order of operations the same.
 */
#include "Runtime/Math/MatrixRoutines.h"

#include <cstring>

#include "Runtime/Math/Matrix4x4.h"

namespace
{
// The product rule of the whole library; written over columns so that the compiler can keep a
// column in one vector register.
inline void Multiply(const float* a, const float* b, float* out)
{
    // Each result column is a mix of a's columns weighted by one column of b. out must not overlap
    // a or b, as both are read throughout.
    for (int column = 0; column < 4; ++column)
    {
        const float* bColumn = b + column * 4;
        for (int row = 0; row < 4; ++row)
            out[column * 4 + row] = ((a[row] * bColumn[0] + a[4 + row] * bColumn[1]) + a[8 + row] * bColumn[2]) +
                                    a[12 + row] * bColumn[3];
    }
}
}

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    // memmove allows a matrix to be copied onto itself.
    std::memmove(destination->m_Data, source->m_Data, sizeof(source->m_Data));
}

void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination)
{
    float result[16];
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result[column * 4 + row] = source->m_Data[row * 4 + column];
    std::memcpy(destination->m_Data, result, sizeof(result));
}

void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    float result[16];
    Multiply(a->m_Data, b->m_Data, result);
    std::memcpy(out->m_Data, result, sizeof(result));
}

void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count)
{
    // A count of 0 does nothing.
    for (size_t i = 0; i < count; ++i)
        MultiplyMatrices4x4(&a[i], &b[i], &out[i]);
}

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Computes base * (a * b). The second buffer is needed because Multiply cannot write over
        // its own input.
        float product[16];
        Multiply(a[i].m_Data, b[i].m_Data, product);
        float result[16];
        Multiply(base->m_Data, product, result);
        std::memcpy(out[i].m_Data, result, sizeof(result));
    }
}
