#pragma once
// Merges vertices at equal positions for collision geometry.
#include <vector>

#include "Runtime/BaseClasses/BaseTypes.h"

class Vector3f;

// Keeps the first vertex of every position (positions compared as floats, so -0 and +0 are one
// position), compacts the positions and rewrites the indices to the kept vertices; remap gets
// the new index of every input vertex. False when nothing merged or an index is out of range
// (then positions and indices are untouched; the range error is reported).
bool WeldCollisionVertices(std::vector<Vector3f>& positions, std::vector<UInt16>& indices, std::vector<SInt32>& remap);
