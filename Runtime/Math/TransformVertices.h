#pragma once
// Strided vertex transform used by batching: whole vertices are copied from an interleaved
// source (stride bytes apart) into a packed destination while positions, normals and tangents
// are transformed. The destination vertex is position (3 floats), normal (3 floats, when
// present), the extra words copied bit for bit, then the tangent (4 floats, when present):
// 12 + 12 N + 4 E + 16 T bytes.
//   position' = ((M3 + M0 x) + M1 y) + M2 z (translation first), normal' = (M0 nx + M1 ny) + M2 nz,
//   tangent' = ((M0 tx + M1 ty) + M2 tz, tw), Mk being column k of the matrix.

class Matrix4x4f;

// sourceBegin holds the position, followed by the normal when normals are transformed;
// sourceEnd is sourceBegin + vertex count * stride. extraSource points at the first extra word
// and tangentSource at the tangent of the first vertex; both step by stride. tangentSource is
// read only by the routines that transform tangents.
using TransformVerticesStridedFunc = void (*)(const void* sourceBegin, const void* sourceEnd,
                                              const void* extraSource, const Matrix4x4f* matrix,
                                              void* destination, int stride, const void* tangentSource);

// Row 0 transforms positions, row 1 positions and normals, row 2 positions, normals and
// tangents; column E copies E extra 32-bit words (a colour is 1, each texture-coordinate pair 2).
enum { kTransformVerticesStridedRows = 3, kTransformVerticesStridedMaxExtraWords = 5 };
extern const TransformVerticesStridedFunc
    TransformVerticesStridedTable[kTransformVerticesStridedRows][kTransformVerticesStridedMaxExtraWords + 1];
