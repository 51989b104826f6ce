#pragma once
// Bulk 4x4 matrix routines on the hot paths (transform hierarchy, cameras, renderers, skinning
// matrices). Each product column is ((a0 * b[4j] + a1 * b[4j+1]) + a2 * b[4j+2]) + a3 * b[4j+3],
// a_k being column k of a, so results are identical on every machine.
#include <cstddef>

class Matrix4x4f;

void CopyMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
// source and destination may be the same matrix.
void TransposeMatrix4x4(const Matrix4x4f* source, Matrix4x4f* destination);
// out = a * b; out may be a or b (every input is read before the first store).
void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out);
// out[i] = a[i] * b[i].
void MultiplyMatrixArray4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out, size_t count);
// out[i] = base * (a[i] * b[i]); the skinned mesh renderer passes world matrices and bind poses.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f* base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, size_t count);
