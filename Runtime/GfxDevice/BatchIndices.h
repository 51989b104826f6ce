#pragma once
// Joining the index lists of several meshes into the one list of a batch. Strips are joined by
// degenerate triangles and kept at an even length, so every strip keeps its winding.
#include <cstdint>

// Appends n source indices to dst[0, count). False, with nothing written, when the result
// would not fit capacity indices.
bool AppendBatchIndices(uint16_t* dst, int& count, int capacity, const uint16_t* src, int n, bool strip);

// Writes the n indices found byteOffset bytes into src at dst, each moved from the source's
// first vertex to the batch's base vertex; a strip after the first (base not 0) is joined to
// the index before dst. Answers the count written, or -1 (nothing written) when that exceeds
// room or an index leaves the 16-bit range.
int AppendBatchIndicesWithOffset(uint16_t* dst, int room, const void* src, int byteOffset, int n, int first, int base,
                                 bool strip);
